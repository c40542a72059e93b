#include "TestClasses.h"

#include "classes/ClassRegistry.h"
#include "classes/MetaBuilder.h"

#include <gtest/gtest.h>

namespace {
// Another class under a name that differs from TTestThing's only in case.
class TTESTTHING2 : public TComponent {
    ORV_META(TTESTTHING2, TComponent)
    using TComponent::TComponent;
};
} // namespace
ORV_META_IMPL(TTESTTHING2)
void TTESTTHING2::DeclareMeta(meta::Class<TTESTTHING2>&) {}

namespace {
// Classes registered to be made on first use, each counting how often its record is asked for.
class TLazyOne : public TComponent {
    ORV_META(TLazyOne, TComponent)
    using TComponent::TComponent;
};
class TLazyTwo : public TComponent {
    ORV_META(TLazyTwo, TComponent)
    using TComponent::TComponent;
};
class TLazyThree : public TComponent {
    ORV_META(TLazyThree, TComponent)
    using TComponent::TComponent;
};
int LazyMade = 0;
const meta::TClassInfo& CountedLazyOne() {
    ++LazyMade;
    return TLazyOne::StaticClassInfo();
}
const meta::TClassInfo& CountedLazyTwo() {
    ++LazyMade;
    return TLazyTwo::StaticClassInfo();
}
// A record under TLazyThree's name that is not TLazyThree's.
const meta::TClassInfo& ClashingLazyThree() {
    static const meta::TClassInfo clash("TLAZYTHREE", &TComponent::StaticClassInfo(), meta::TFactory{}, nullptr);
    return clash;
}
} // namespace
ORV_META_IMPL(TLazyOne)
void TLazyOne::DeclareMeta(meta::Class<TLazyOne>&) {}
ORV_META_IMPL(TLazyTwo)
void TLazyTwo::DeclareMeta(meta::Class<TLazyTwo>&) {}
ORV_META_IMPL(TLazyThree)
void TLazyThree::DeclareMeta(meta::Class<TLazyThree>&) {}

// A class registered for first use is made only when the registry is used, once, and then found
// like any other; each use of the registry (lookup, registration, removal) takes the waiting ones
// first, in their order.
TEST(ClassRegistry, ClassesRegisteredForFirstUseAreMadeWhenTheRegistryIsUsed) {
    LazyMade = 0;
    RegisterClassOnFirstUse(&CountedLazyOne);
    RegisterClassOnFirstUse(&CountedLazyTwo);
    EXPECT_EQ(LazyMade, 0);
    EXPECT_EQ(GetClass("tlazyone"), &TLazyOne::StaticClassInfo());
    EXPECT_EQ(LazyMade, 2);
    EXPECT_EQ(&FindClass("TLazyTwo"), &TLazyTwo::StaticClassInfo());
    EXPECT_EQ(LazyMade, 2);

    // Removed before anything looked it up: the removal takes it first, so it is gone.
    RegisterClassOnFirstUse(&CountedLazyOne);
    UnRegisterClass(TLazyOne::StaticClassInfo());
    EXPECT_EQ(GetClass("TLazyOne"), nullptr);
    UnRegisterClass(TLazyTwo::StaticClassInfo());

    // A waiting record whose name another class has: the use that meets it says so, and the one
    // registered after it is still taken by the next use.
    RegisterClass<TLazyThree>();
    RegisterClassOnFirstUse(&ClashingLazyThree);
    RegisterClassOnFirstUse(&CountedLazyTwo);
    try {
        GetClass("TLazyTwo");
        FAIL();
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message(), "A class named TLAZYTHREE already exists");
    }
    EXPECT_EQ(GetClass("TLazyTwo"), &TLazyTwo::StaticClassInfo());
    EXPECT_EQ(GetClass("TLazyThree"), &TLazyThree::StaticClassInfo());
    UnRegisterClass(TLazyTwo::StaticClassInfo());
    UnRegisterClass(TLazyThree::StaticClassInfo());
}

TEST(ClassRegistry, FindsRegisteredClassesWithoutRegardToCase) {
    RegisterClass<TTestThing>();
    RegisterClasses({&TTestFont::StaticClassInfo(), &TTestItem::StaticClassInfo()});
    RegisterClass<TTestThing>(); // again: nothing happens
    EXPECT_EQ(GetClass("TTestThing"), &TTestThing::StaticClassInfo());
    EXPECT_EQ(GetClass("ttestthing"), &TTestThing::StaticClassInfo());
    EXPECT_EQ(&FindClass("TTESTFONT"), &TTestFont::StaticClassInfo());
    EXPECT_EQ(GetClass("TTestNothing"), nullptr);
    try {
        FindClass("TTestNothing");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TTestNothing not found");
    }
}

TEST(ClassRegistry, ADifferentClassOfTheSameNameIsRefused) {
    RegisterClass<TTESTTHING2>();
    // A class record under the registered name, as two libraries might both declare.
    meta::TClassInfo clash("tTestThing2", &TComponent::StaticClassInfo(), meta::TFactory{}, nullptr);
    try {
        RegisterClass(clash);
        FAIL();
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message(), "A class named tTestThing2 already exists");
    }
    UnRegisterClass(clash); // not the registered one: nothing happens
    EXPECT_EQ(GetClass("TTestThing2"), &TTESTTHING2::StaticClassInfo());
    UnRegisterClass(TTESTTHING2::StaticClassInfo());
    EXPECT_EQ(GetClass("TTestThing2"), nullptr);
}

TEST(ClassRegistry, CreatesByName) {
    RegisterClasses({&TTestThing::StaticClassInfo(), &TTestFont::StaticClassInfo(),
                     &TTestItem::StaticClassInfo(), &TTestAbstract::StaticClassInfo()});
    TComponent owner(nullptr);
    TComponent* c = FindClass("ttestthing").CreateComponent(&owner);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassName(), "TTestThing");
    EXPECT_EQ(c->Owner(), &owner);
    EXPECT_EQ(owner.ComponentCount(), 1);

    std::unique_ptr<TObject> font = FindClass("TTestFont").CreateInstance();
    EXPECT_NE(dynamic_cast<TTestFont*>(font.get()), nullptr);
    std::unique_ptr<TObject> loose = FindClass("TTestThing").CreateInstance(); // a component without owner
    EXPECT_NE(dynamic_cast<TTestThing*>(loose.get()), nullptr);

    TCollection items(TTestItem::StaticClassInfo());
    TCollectionItem* item = FindClass("TTestItem").CreateItem(&items);
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(item->Collection(), &items);

    EXPECT_FALSE(FindClass("TTestAbstract").CanCreate());
    EXPECT_THROW(FindClass("TTestAbstract").CreateInstance(), EPropertyError);
    EXPECT_THROW(FindClass("TTestFont").CreateComponent(&owner), EPropertyError);
    EXPECT_THROW(FindClass("TTestThing").CreateItem(&items), EPropertyError);
}
