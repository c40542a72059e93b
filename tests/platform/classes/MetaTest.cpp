/*
 * Exercises property access by name at run time: the order, kinds and type names of property
 * records, stored and default rules, typed and Variant accessors, dotted paths, events, and the
 * errors for wrong names, types or classes. Dump and Restore form a small text format on top of
 * the same calls. Dump walks the property list, filters it and recurses into sub-objects, and
 * Restore resolves each path and sets the value. Together they show that values survive the way
 * out and back. The test classes come from TestClasses.h, apart from two small ones defined here
 * for classes without a record of their own.
 */
#include "TestClasses.h"

#include "classes/MetaBuilder.h"
#include "classes/MetaProps.h"
#include "classes/ObjectHandles.h"

#include <gtest/gtest.h>

#include <functional>

using meta::TPropInfo;
using meta::TPropKind;

namespace {

// Keeps the order of the list, so comparing the result checks the order of the properties as well
// as their presence.
std::vector<String> Names(const TPropList& list) {
    std::vector<String> names;
    for (const TPropInfo* p : list)
        names.push_back(p->Name);
    return names;
}

// A "Path = value" dump of every stored property that is not at its default; events are not
// written, sub-objects are written through their own properties, references by name, string
// lists as comma text.
void Dump(const TObject* obj, const String& prefix, std::vector<String>& out) {
    for (const TPropInfo* p : GetPropList(obj)) {
        // Read-only properties could not be restored, unstored ones are not meant to be written,
        // and defaults are already present in a new object. Testing for the default before the
        // switch also means that an unassigned reference never reaches the Component case, where
        // it would be followed for its name.
        if (!p->IsWritable() || !IsStoredProp(obj, *p) || IsDefaultPropValue(obj, *p)) continue;
        const String name = prefix + p->Name;
        switch (p->Kind) {
        case TPropKind::Method:
            break;
        case TPropKind::Object:
            // The prefix grows with each level, giving names such as "Font.Size" that FindPropPath
            // can resolve from the outermost object.
            Dump(GetObjectProp(obj, *p), name + ".", out);
            break;
        case TPropKind::Component:
            out.push_back(name + " = " + static_cast<TComponent*>(GetObjectProp(obj, *p))->Name());
            break;
        case TPropKind::Strings:
            out.push_back(name + " = " + static_cast<TStrings*>(GetObjectProp(obj, *p))->CommaText());
            break;
        case TPropKind::Char:
            // The ordinal is turned into a one-character string, so 'Z' is written as Z and not as
            // its number.
            out.push_back(name + " = " + String(1, static_cast<char>(GetOrdProp(obj, *p))));
            break;
        default:
            out.push_back(name + " = " + VarToStr(GetPropValue(obj, *p)));
        }
    }
}

// Reads a dump back; references are looked up among the root's components.
void Restore(TComponent* root, TObject* obj, const std::vector<String>& lines) {
    for (const String& line : lines) {
        // The first separator counts, so a value may itself contain " = ".
        size_t eq = line.find(" = ");
        // A failed ASSERT leaves only this function. The calling test goes on, and its own checks
        // then fail on the values that were not restored.
        ASSERT_NE(eq, String::npos) << line;
        // For "Left = 300" eq is 4, the name is the first four characters, and the value starts at
        // 7, after the three characters of the separator.
        String name = line.substr(0, eq), value = line.substr(eq + 3);
        TObject* holder = nullptr;
        // Sets holder to the object that really has the property. For "Font.Size" that is the
        // font, so the setters below take holder and not obj.
        const TPropInfo* prop = FindPropPath(obj, name, holder);
        ASSERT_NE(prop, nullptr) << name;
        // The referenced component must already exist under root with the dumped name;
        // FindComponent gives null for an unknown name, and the link would then be cleared.
        if (prop->Kind == TPropKind::Component)
            SetObjectProp(holder, *prop, root->FindComponent(value));
        else if (prop->Kind == TPropKind::Strings)
            static_cast<TStrings*>(GetObjectProp(holder, *prop))->SetCommaText(value);
        else
            SetPropValue(holder, *prop, Variant(value));
    }
}

} // namespace

TEST(Meta, PropertiesInDeclarationOrderBaseFirst) {
    EXPECT_EQ(Names(GetPropList(TTestFont::StaticClassInfo())),
              (std::vector<String>{"Name", "Size", "Style"}));
    // Name and Tag come first because TComponent, the base class, declares them.
    std::vector<String> thing{"Name",    "Tag",         "Left",  "Small",    "Letter",  "Align",
                              "Styles",  "Ratio",       "When",  "Amount",   "Caption", "WideCaption",
                              "Enabled", "Font",        "Link",  "Lines",    "Value",   "Big",
                              "Hidden",  "Conditional", "Count", "OnChange", "OnKey"};
    EXPECT_EQ(Names(GetPropList(TTestThing::StaticClassInfo())), thing);
    // A redeclared property keeps its place; new ones follow the base's.
    thing.push_back("Extra");
    // Left is published again by TTestDerived but is listed once, still in third place.
    EXPECT_EQ(Names(GetPropList(TTestDerived::StaticClassInfo())), thing);
    EXPECT_EQ(TTestDerived::StaticClassInfo().Parent(), &TTestThing::StaticClassInfo());
    EXPECT_EQ(TTestThing::StaticClassInfo().Parent()->Name(), "TComponent");
    // TObject's record is the root, so a walk up the Parent links ends here with null.
    EXPECT_EQ(meta::TObjectClassInfo().Parent(), nullptr);
}

TEST(Meta, KindsAndTypeNames) {
    // The kind selects how a value is accessed, and the type name keeps the declared type. Double,
    // TDateTime and Currency are all of kind Float and differ only by name here.
    struct Case {
        const char* name;
        TPropKind kind;
        const char* typeName;
    } cases[] = {
        {"Tag", TPropKind::Integer, "Integer"},
        {"Small", TPropKind::Integer, "Byte"},
        {"Letter", TPropKind::Char, "Char"},
        {"Align", TPropKind::Enumeration, "TTestAlign"},
        {"Styles", TPropKind::Set, "TTestStyles"},
        {"Ratio", TPropKind::Float, "Double"},
        {"When", TPropKind::Float, "TDateTime"},
        {"Amount", TPropKind::Float, "Currency"},
        {"Caption", TPropKind::String, "String"},
        {"WideCaption", TPropKind::WideString, "WideString"},
        {"Enabled", TPropKind::Boolean, "Boolean"},
        {"Font", TPropKind::Object, "TTestFont"},
        {"Link", TPropKind::Component, "TComponent"},
        {"Lines", TPropKind::Strings, "TStrings"},
        {"Value", TPropKind::Variant, "Variant"},
        {"Big", TPropKind::Int64, "Int64"},
        {"OnChange", TPropKind::Method, "TNotifyEvent"},
        {"OnKey", TPropKind::Method, "TTestKeyEvent"},
    };
    TTestThing thing(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPropInfo* p = GetPropInfo(&thing, c.name);
        // Fatal, because the pointer is followed in the next lines.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kind, c.kind);
        EXPECT_EQ(p->TypeName, c.typeName);
    }
    EXPECT_EQ(GetPropInfo(&thing, "Font")->PropClass(), &TTestFont::StaticClassInfo());
    EXPECT_EQ(GetPropInfo(&thing, "Align")->EnumInfo->NameOf(taClient), "taClient");
    EXPECT_EQ(GetPropInfo(&thing, "Styles")->EnumInfo->NameOf(1), "tsItalic"); // qualification dropped
    // A Boolean property carries enumeration data too, with False at 0 and True at 1.
    EXPECT_EQ(GetPropInfo(&thing, "Enabled")->EnumInfo->NameOf(1), "True");
    // Compares addresses: both spellings lead to the same record, not to equal copies.
    EXPECT_EQ(GetPropInfo(&thing, "enabled"), GetPropInfo(&thing, "ENABLED")); // case ignored
    EXPECT_EQ(GetPropInfo(&thing, "Missing"), nullptr);
    EXPECT_FALSE(GetPropInfo(&thing, "Count")->IsWritable());
}

TEST(Meta, EveryKindSurvivesADumpAndRestore) {
    TComponent form(nullptr);
    auto* target = new TComponent(&form);
    // The name is needed because the dump stores a reference as the name of its target.
    target->SetName("dsHouses");
    auto* source = new TTestThing(&form);
    source->SetName("Source");
    source->SetTag(-12);
    source->Left = 300;
    source->Small = 200;
    source->Letter = 'Z';
    source->Align = taClient;
    source->Styles = {TTestStyle::tsBold, TTestStyle::tsStrikeOut};
    source->Ratio = 0.375;
    source->When = 45000.5; // 2023-03-15 12:00
    // The raw value counts ten-thousandths: 12345678 is 1234.5678.
    source->Amount = Currency::FromRaw(12345678);
    source->Caption = "房号 A-1";
    source->WideCaption = u"楼栋 \u00e9";
    source->Enabled = false;
    source->Value = Variant(String("hello"));
    source->Big = 9000000000LL;
    // Never stored, so it is missing from the dump, and the copy keeps its initial 0.
    source->Hidden = 5;
    source->Conditional = 9; // not stored: Enabled is False
    source->Font()->FaceName = "宋体";
    source->Font()->Size = 9;
    source->Font()->Style = {TTestStyle::tsItalic};
    source->SetLink(target);
    // The second entry contains a space and must be quoted, or it would be split into two lines.
    source->Lines()->SetCommaText("one,\"two three\"");

    std::vector<String> lines;
    Dump(source, "", lines);
    // The lines follow the order of declaration, with the font's properties at the place of Font.
    // Name, Hidden, Conditional, Count and the events are left out.
    EXPECT_EQ(lines,
              (std::vector<String>{"Tag = -12", "Left = 300", "Small = 200", "Letter = Z", "Align = taClient",
                                   "Styles = [tsBold,tsStrikeOut]", "Ratio = 0.375",
                                   "When = 2023-03-15 12:00:00", "Amount = 1234.5678", "Caption = 房号 A-1",
                                   "WideCaption = 楼栋 \u00e9", "Enabled = False", "Font.Name = 宋体",
                                   "Font.Size = 9", "Font.Style = [tsItalic]", "Link = dsHouses",
                                   "Lines = one,\"two three\"", "Value = hello", "Big = 9000000000"}));

    // Joins the same form but stays unnamed. The dump carries no name, and "Source" would clash
    // with the original.
    auto* copy = new TTestThing(&form);
    Restore(&form, copy, lines);
    EXPECT_EQ(copy->Tag(), -12);
    EXPECT_EQ(copy->Left, 300);
    EXPECT_EQ(copy->Small, 200);
    EXPECT_EQ(copy->Letter, 'Z');
    EXPECT_EQ(copy->Align, taClient);
    EXPECT_EQ(copy->Styles, source->Styles);
    EXPECT_EQ(copy->Ratio, 0.375);
    EXPECT_EQ(copy->When, 45000.5);
    EXPECT_EQ(copy->Amount, source->Amount);
    EXPECT_EQ(copy->Caption, source->Caption);
    EXPECT_EQ(copy->WideCaption, source->WideCaption);
    EXPECT_FALSE(copy->Enabled);
    EXPECT_EQ(VarType(copy->Value), varString);
    EXPECT_EQ(copy->Value.AsString(), "hello");
    EXPECT_EQ(copy->Big, 9000000000LL);
    EXPECT_EQ(copy->Hidden, 0);
    EXPECT_EQ(copy->Conditional, 0);
    EXPECT_EQ(copy->Font()->FaceName, "宋体");
    EXPECT_EQ(copy->Font()->Size, 9);
    EXPECT_EQ(copy->Font()->Style, source->Font()->Style);
    EXPECT_EQ(copy->Link(), target);
    // Compares the contents, as each object has its own list.
    EXPECT_TRUE(copy->Lines()->Equals(*source->Lines()));

    // The copy dumps the same, and the default-valued object dumps nothing.
    std::vector<String> again;
    Dump(copy, "", again);
    // Equal dumps also cover properties that have no check of their own above.
    EXPECT_EQ(again, lines);
    // A fresh object writes only what has no default.
    TTestThing fresh(nullptr);
    std::vector<String> freshLines;
    Dump(&fresh, "", freshLines);
    EXPECT_EQ(freshLines, (std::vector<String>{"Small = 0", "Font.Name = Arial"}));
}

TEST(Meta, StoredAndDefaultRules) {
    TTestThing t(nullptr);
    // Captures t by reference, so each call judges the object as it is at that moment.
    auto isDefault = [&](const char* name) { return IsDefaultPropValue(&t, *GetPropInfo(&t, name)); };
    // Ordinal properties compare with their declared default; one without a default never is.
    EXPECT_TRUE(isDefault("Left"));
    EXPECT_TRUE(isDefault("Letter"));
    EXPECT_TRUE(isDefault("Enabled"));
    EXPECT_TRUE(isDefault("Styles"));
    EXPECT_FALSE(isDefault("Small"));
    t.Enabled = false;
    EXPECT_FALSE(isDefault("Enabled"));
    // Other kinds are at their default when empty, zero or unassigned.
    for (const char* name : {"Ratio", "Caption", "WideCaption", "Value", "Big", "Link", "Lines", "OnChange"})
        EXPECT_TRUE(isDefault(name)) << name;
    // A sub-object is at its default when all its stored properties are.
    EXPECT_FALSE(isDefault("Font")); // Name "Arial" is no empty string
    // Size and Style are still at their defaults, so clearing the name is enough to bring the
    // whole font to its default.
    t.Font()->FaceName.clear();
    EXPECT_TRUE(isDefault("Font"));
    // A Variant holding 0 has a value; only an unassigned one counts as default.
    t.Value = Variant(0);
    t.Lines()->Add("x");
    t.Font()->Size = 11;
    t.OnChange = [](TObject*) {};
    for (const char* name : {"Value", "Lines", "Font", "OnChange"})
        EXPECT_FALSE(isDefault(name)) << name;

    EXPECT_FALSE(IsStoredProp(&t, "Hidden"));
    EXPECT_FALSE(IsStoredProp(&t, "Name")); // written by streams on its own
    // Whether it is stored depends on the object's state: Enabled was set to false further up, and
    // switching it back to true below reverses the answer.
    EXPECT_FALSE(IsStoredProp(&t, "Conditional"));
    t.Enabled = true;
    EXPECT_TRUE(IsStoredProp(&t, "Conditional"));

    // A redeclared default: 5 is the default of TTestDerived's Left, 0 is not.
    TTestDerived d(nullptr);
    // The lookup goes through the object's class and gets the record published again by
    // TTestDerived, whose default is 5. The record of TTestThing keeps its own default of 0,
    // checked at the end.
    const TPropInfo* left = GetPropInfo(&d, "Left");
    EXPECT_TRUE(IsDefaultPropValue(&d, *left));
    d.Left = 0;
    EXPECT_FALSE(IsDefaultPropValue(&d, *left));
    EXPECT_TRUE(GetPropInfo(&t, "Left")->HasDefault);
    EXPECT_EQ(GetPropInfo(&t, "Left")->Default, 0);
}

TEST(Meta, EnumerationsAndSetsByName) {
    TTestThing t(nullptr);
    // Names are matched without regard to case, while reading gives back the declared spelling.
    SetPropValue(&t, "Align", Variant("TACLIENT"));
    EXPECT_EQ(t.Align, taClient);
    EXPECT_EQ(GetPropValue(&t, "Align").AsString(), "taClient");
    // With false as the last argument the value comes back as its ordinal instead of its name.
    EXPECT_EQ(GetPropValue(&t, "Align", false).AsInteger(), 3);
    SetEnumProp(&t, "Align", "taTop");
    EXPECT_EQ(GetEnumProp(&t, "Align"), "taTop");
    SetPropValue(&t, "Align", Variant(2));
    EXPECT_EQ(t.Align, taBottom);

    // Blanks, letter case and order are all free on input. The text read back is normalised: no
    // blanks, declared spelling, order of declaration.
    SetPropValue(&t, "Styles", Variant(" [ tsItalic , TSBOLD ] "));
    EXPECT_EQ(t.Styles, (TTestStyles{TTestStyle::tsBold, TTestStyle::tsItalic}));
    EXPECT_EQ(GetPropValue(&t, "Styles").AsString(), "[tsBold,tsItalic]");
    EXPECT_EQ(GetSetProp(&t, "Styles", false), "tsBold,tsItalic");
    // Each member sets the bit of its ordinal: tsBold is bit 0, worth 1, and tsItalic is bit 1,
    // worth 2, which gives 3.
    EXPECT_EQ(GetOrdProp(&t, "Styles"), 3);
    SetSetProp(&t, "Styles", "[]");
    EXPECT_TRUE(t.Styles.Empty());
    // A number is taken as the bit mask: 8 is bit 3, tsStrikeOut.
    SetPropValue(&t, "Styles", Variant(8));
    EXPECT_EQ(t.Styles, (TTestStyles{TTestStyle::tsStrikeOut}));

    SetEnumProp(&t, "Enabled", "false");
    EXPECT_FALSE(t.Enabled);
    SetPropValue(&t, "Enabled", Variant("True"));
    EXPECT_TRUE(t.Enabled);

    try {
        SetPropValue(&t, "Align", Variant("alClient"));
        FAIL();
    } catch (const EPropertyConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid property element: alClient");
    }
    // One valid and one unknown name: the text is refused as a whole, and the set keeps its former
    // value instead of taking tsBold.
    EXPECT_THROW(SetSetProp(&t, "Styles", "[tsBold,tsWavy]"), EPropertyConvertError);
    EXPECT_EQ(t.Styles, (TTestStyles{TTestStyle::tsStrikeOut}));
}

TEST(Meta, ValuesOutsideTheTypeAreRefused) {
    TTestThing t(nullptr);
    // Values just outside or well beyond each range. Align has ordinals 0 to 3, and the four
    // members of Styles allow masks 0 to 15. Small is a byte, 0 to 255, and Letter a single-byte
    // character. Left cannot hold 1 shifted by 40.
    struct Case {
        const char* name;
        Int64 value;
    } cases[] = {{"Align", 4},  {"Align", -1},       {"Styles", 16}, {"Small", 256},
                 {"Small", -1}, {"Left", 1LL << 40}, {"Letter", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SetOrdProp(&t, c.name, c.value);
            FAIL();
        } catch (const EPropertyConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid property value");
        }
    }
    // A refused value leaves the field as it was.
    EXPECT_EQ(t.Align, taNone);
    EXPECT_EQ(t.Small, 0);
    // The upper edge of the range is still accepted.
    SetOrdProp(&t, "Small", 255);
    EXPECT_EQ(t.Small, 255);
}

TEST(Meta, AccessErrors) {
    TTestThing t(nullptr);
    try {
        GetPropValue(&t, "Nope");
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Property Nope does not exist");
    }
    try {
        SetPropValue(&t, "Count", Variant(1));
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Property Count is read-only");
    }
    try {
        // The message names the type the property has, not the one the accessor wanted.
        GetStrProp(&t, "Left");
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Invalid property type: Integer");
    }
    // A handler has no Variant form, so events are reached only through the event functions.
    EXPECT_THROW(GetPropValue(&t, "OnChange"), EPropertyError);
    EXPECT_THROW(GetFloatProp(&t, "Caption"), EPropertyError);
    // A property record of one class used on an object of another.
    TTestFont font;
    // A record knows how to reach a field of its own class. The class check comes first, because
    // on an unrelated object that access would touch the wrong memory.
    EXPECT_THROW(GetOrdProp(&font, *GetPropInfo(&t, "Left")), EPropertyError);
    // An object of the wrong class for an object property.
    EXPECT_THROW(SetObjectProp(&t, "Font", &t), EPropertyConvertError);
    EXPECT_THROW(SetObjectProp(&t, "Link", &font), EPropertyConvertError);
    EXPECT_EQ(GetPropValue(&t, "Count").AsInteger(), 7);
}

namespace {
// A class without a record of its own: its objects show TTestDerived's.
class TTestUnrecorded : public TTestDerived {
public:
    using TTestDerived::TTestDerived;
};
} // namespace

// A property record reads the objects of its class and of classes below it, and no others.
TEST(Meta, PropertyRecordsReadObjectsOfTheirClassAndBelow) {
    TTestThing thing(nullptr);
    TTestDerived derived(nullptr);
    TTestUnrecorded unrecorded(nullptr);
    TTestFont font;
    TComponent plain(nullptr);
    const meta::TPropInfo* thingLeft = GetPropInfo(&thing, "Left");
    const meta::TPropInfo* derivedLeft = GetPropInfo(&derived, "Left"); // published again
    const meta::TPropInfo* extra = GetPropInfo(&derived, "Extra");
    const meta::TPropInfo* fontSize = GetPropInfo(&font, "Size");
    const meta::TPropInfo* tag = GetPropInfo(&plain, "Tag");
    // The table below follows these pointers, so a missing record has to stop the test here.
    ASSERT_TRUE(thingLeft && derivedLeft && extra && fontSize && tag);
    struct Case {
        const char* what;
        const TObject* object;
        const meta::TPropInfo* prop;
        bool reads;
    };
    // Each row pairs an object with a record. The record that TTestDerived publishes again for
    // Left still reads a plain TTestThing, because the property was first declared there. Extra
    // begins in TTestDerived, and so a TTestThing is refused.
    const Case cases[] = {
        {"own class", &thing, thingLeft, true},
        {"class below", &derived, thingLeft, true},
        {"two classes below", &unrecorded, thingLeft, true},
        {"class without a record", &unrecorded, extra, true},
        {"published again, own class", &derived, derivedLeft, true},
        {"published again, on the class above", &thing, derivedLeft, true},
        {"class above", &thing, extra, false},
        {"base component property", &derived, tag, true},
        {"other class", &font, thingLeft, false},
        {"other class the other way", &thing, fontSize, false},
        {"component property on a persistent", &font, tag, false},
    };
    for (const Case& c : cases) {
        if (c.reads)
            EXPECT_NO_THROW(GetOrdProp(const_cast<TObject*>(c.object), *c.prop)) << c.what;
        else
            EXPECT_THROW(GetOrdProp(const_cast<TObject*>(c.object), *c.prop), EPropertyError) << c.what;
    }
    derived.Extra = 3;
    unrecorded.Extra = 4;
    EXPECT_EQ(GetOrdProp(&derived, *extra), 3);
    EXPECT_EQ(GetOrdProp(&unrecorded, *extra), 4);
    // The older record reads 5, the value TTestDerived gives Left at the start, so both records
    // lead to the same field.
    EXPECT_EQ(GetOrdProp(&derived, *thingLeft), 5);
}

TEST(Meta, TypedAccessors) {
    TTestThing t(nullptr);
    SetStrProp(&t, "Caption", "abc");
    EXPECT_EQ(GetStrProp(&t, "caption"), "abc");
    // The text is converted from UTF-8 to UTF-16 on the way in and back again on the way out.
    SetStrProp(&t, "WideCaption", "宋体");
    EXPECT_EQ(t.WideCaption, u"宋体");
    EXPECT_EQ(GetStrProp(&t, "WideCaption"), "宋体");
    SetOrdProp(&t, "Letter", 'q');
    EXPECT_EQ(t.Letter, 'q');
    // A longer text gives its first character to a Char property.
    SetPropValue(&t, "Letter", Variant("xyz"));
    EXPECT_EQ(t.Letter, 'x');
    // 12.34567 is 123456.7 ten-thousandths and rounds up to 123457.
    SetFloatProp(&t, "Amount", 12.34567);
    EXPECT_EQ(t.Amount.Value, 123457); // rounded to ten-thousandths
    // Currency and TDateTime share the kind Float, but their Variants keep the finer type.
    EXPECT_EQ(VarType(GetPropValue(&t, "Amount")), varCurrency);
    EXPECT_EQ(VarType(GetPropValue(&t, "When")), varDate);
    SetInt64Prop(&t, "Big", -(1LL << 50));
    EXPECT_EQ(GetInt64Prop(&t, "Big"), -(1LL << 50));
    EXPECT_EQ(VarType(GetPropValue(&t, "Big")), varInt64);
    SetVariantProp(&t, "Value", Null());
    EXPECT_TRUE(VarIsNull(GetVariantProp(&t, "Value")));
    SetPropValue(&t, "Left", Variant("42"));
    EXPECT_EQ(t.Left, 42);
    SetPropValue(&t, "Tag", Variant(7));
    EXPECT_EQ(t.Tag(), 7);
    // Goes through SetName, so the naming rules of components also apply to access by property
    // name.
    SetPropValue(&t, "Name", Variant("Thing9"));
    EXPECT_EQ(t.Name(), "Thing9");
    EXPECT_THROW(SetPropValue(&t, "Name", Variant("9x")), EComponentError); // the setter's own check
}

TEST(Meta, ObjectPropertiesAndPaths) {
    TComponent form(nullptr);
    auto* t = new TTestThing(&form);
    auto* other = new TComponent(&form);
    SetObjectProp(t, "Link", other);
    EXPECT_EQ(t->Link(), other);
    EXPECT_EQ(GetObjectProp(t, "Link"), other);
    // Through Variants, objects travel as handles.
    Variant h = GetPropValue(t, "Link");
    // The Variant carries a number that is looked up again, not the address itself.
    EXPECT_EQ(HandleToObject(h.AsInteger()), other);
    // Zero is the handle of no object and clears the reference.
    SetPropValue(t, "Link", Variant(0));
    EXPECT_EQ(t->Link(), nullptr);
    SetPropValue(t, "Link", h);
    EXPECT_EQ(t->Link(), other);
    delete other;
    EXPECT_EQ(t->Link(), nullptr);
    // The handle outlives its object, but the lookup notices that the object is gone and raises
    // instead of giving back a dangling pointer.
    EXPECT_THROW(SetPropValue(t, "Link", h), EInvalidHandle);

    // Sub-object assignment copies into the owned object.
    TTestFont font;
    font.Size = 14;
    SetObjectProp(t, "Font", &font);
    // The font keeps its own object and takes over the values, so the local font may go out of
    // scope.
    EXPECT_NE(t->Font(), &font);
    EXPECT_EQ(t->Font()->Size, 14);

    // Dotted paths.
    SetPropValue(t, "Font.Style", Variant("[tsUnderline]"));
    EXPECT_EQ(t->Font()->Style, (TTestStyles{TTestStyle::tsUnderline}));
    EXPECT_EQ(GetPropValue(t, "font.size").AsInteger(), 14);
    SetStrProp(t, "Font.Name", "Tahoma");
    EXPECT_EQ(t->Font()->FaceName, "Tahoma");
    TObject* holder = nullptr;
    // The record belongs to the class of the last object on the path, and holder receives that
    // object. Both are needed to read or write the value.
    EXPECT_EQ(FindPropPath(t, "Font.Size", holder), GetPropInfo(t->Font(), "Size"));
    EXPECT_EQ(holder, t->Font());
    // The search reports a path it cannot follow with null, whereas the accessors raise for the
    // same path, as the last check shows.
    EXPECT_EQ(FindPropPath(t, "Font.Nope", holder), nullptr);
    EXPECT_EQ(FindPropPath(t, "Left.Size", holder), nullptr); // Left is no object
    EXPECT_EQ(FindPropPath(t, "Link.Name", holder), nullptr); // Link is nil
    EXPECT_THROW(GetPropValue(t, "Font.Nope"), EPropertyError);
}

// Every accessor by name reads and writes the object the name leads to: for a dotted path the
// sub-object, found before the value is handed to it whatever order the compiler evaluates a
// call's arguments in.
TEST(Meta, AccessorsByNameReachTheObjectTheNameLeadsTo) {
    TComponent form(nullptr);
    auto* t = new TTestThing(&form);
    auto* other = new TComponent(&form);
    // Write changes one property through the accessor under test. Read then looks at the field
    // directly as well as through the matching getter, so a pair that wrongly agreed on some other
    // object would still be caught.
    struct Case {
        const char* Name;
        std::function<void()> Write;
        std::function<bool()> Read;
    };
    // The rows share one object and run in order; each row reads right after its own write, so
    // later rows may overwrite earlier values. The row about stored properties has nothing to
    // write.
    const Case cases[] = {
        {"Font.Name", [&] { SetStrProp(t, "Font.Name", "Tahoma"); },
         [&] { return t->Font()->FaceName == "Tahoma" && GetStrProp(t, "font.name") == "Tahoma"; }},
        {"Font.Size", [&] { SetOrdProp(t, "Font.Size", 12); },
         [&] { return t->Font()->Size == 12 && GetOrdProp(t, "Font.Size") == 12; }},
        {"Font.Style", [&] { SetSetProp(t, "Font.Style", "[tsItalic]"); },
         [&] {
             return t->Font()->Style == TTestStyles{TTestStyle::tsItalic} &&
                    GetSetProp(t, "Font.Style") == "[tsItalic]";
         }},
        {"Font.Size as a Variant", [&] { SetPropValue(t, "Font.Size", Variant(14)); },
         [&] { return t->Font()->Size == 14 && GetPropValue(t, "Font.Size").AsInteger() == 14; }},
        {"Font.Size stored", [] {},
         [&] { return IsStoredProp(t, "Font.Size") && !IsStoredProp(t, "Hidden"); }},
        {"Align", [&] { SetEnumProp(t, "Align", "taClient"); },
         [&] { return t->Align == taClient && GetEnumProp(t, "Align") == "taClient"; }},
        {"Big", [&] { SetInt64Prop(t, "Big", Int64(1) << 40); },
         [&] { return t->Big == Int64(1) << 40 && GetInt64Prop(t, "Big") == Int64(1) << 40; }},
        {"Ratio", [&] { SetFloatProp(t, "Ratio", 2.5); },
         [&] { return t->Ratio == 2.5 && GetFloatProp(t, "Ratio") == 2.5; }},
        {"Value", [&] { SetVariantProp(t, "Value", Variant(5)); },
         [&] { return t->Value.AsInteger() == 5 && GetVariantProp(t, "Value").AsInteger() == 5; }},
        {"Link", [&] { SetObjectProp(t, "Link", other); },
         [&] { return t->Link() == other && GetObjectProp(t, "Link") == other; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NO_THROW(c.Write());
        // Starts as false, so a Read that throws also fails the check below.
        bool read = false;
        EXPECT_NO_THROW(read = c.Read());
        EXPECT_TRUE(read);
    }
}

TEST(Meta, EventsByName) {
    TTestThing t(nullptr);
    // Only properties of kind Method are listed, in the order of declaration.
    EXPECT_EQ(GetEventNames(TTestThing::StaticClassInfo()), (std::vector<String>{"OnChange", "OnKey"}));
    EXPECT_FALSE(IsEventAssigned(&t, "OnChange"));
    TObject* sender = nullptr;
    SetEvent(&t, "onchange", TNotifyEvent([&](TObject* s) { sender = s; }));
    EXPECT_TRUE(IsEventAssigned(&t, "OnChange"));
    t.OnChange(&t);
    EXPECT_EQ(sender, &t);

    // A handler read out can be put on another object.
    TTestThing other(nullptr);
    // The handler is copied with what it captured, so both objects now write to the same sender
    // variable.
    SetMethodProp(&other, "OnChange", GetMethodProp(&t, "OnChange"));
    other.OnChange(&other);
    EXPECT_EQ(sender, &other);

    int key = 0;
    // The key is passed by reference, which lets the handler change the caller's variable from 0
    // to 13. The plain function type is accepted because its signature is that of the event.
    SetEvent(&t, "OnKey", std::function<void(TObject*, int&)>([](TObject*, int& k) { k = 13; }));
    t.OnKey(&t, key);
    EXPECT_EQ(key, 13);
    try {
        // A notify handler has no key parameter. The type is checked before the old handler is
        // replaced, so the refusal does not leave the event empty.
        SetEvent(&t, "OnKey", TNotifyEvent([](TObject*) {}));
        FAIL();
    } catch (const EPropertyConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid handler type for event OnKey (TTestKeyEvent)");
    }
    EXPECT_TRUE(IsEventAssigned(&t, "OnKey")); // the old handler stays

    ClearEvent(&t, "OnChange");
    EXPECT_FALSE(IsEventAssigned(&t, "OnChange"));
    // A cleared event reads as an empty value, the same state that IsEventAssigned reports as
    // false.
    EXPECT_FALSE(GetMethodProp(&t, "OnChange").has_value());
    // Left exists but is no event, which counts as a property error and not as a wrong handler.
    EXPECT_THROW(SetEvent(&t, "Left", TNotifyEvent()), EPropertyError);
}

namespace {
// A runtime class without a class record, extended with a published property.
class TTestLines : public TStringList {
    ORV_META(TTestLines, TStringList)
    int Columns = 1;
};
} // namespace
ORV_META_IMPL(TTestLines)
void TTestLines::DeclareMeta(meta::Class<TTestLines>& c) {
    // The member pointer is given twice, as the way to read and the way to write. The default must
    // match the initialiser of Columns; if they differed, an unchanged object would not count as
    // being at its default.
    c.Property("Columns", &TTestLines::Columns, &TTestLines::Columns).Default(1);
}

TEST(Meta, ARuntimeClassCanBeExtended) {
    TTestLines lines;
    // TStringList has no record, so the parent is the nearest class above that has one, TObject.
    EXPECT_EQ(TTestLines::StaticClassInfo().Parent(), &meta::TObjectClassInfo());
    EXPECT_EQ(lines.ClassName(), "TTestLines");
    EXPECT_TRUE(lines.InheritsFrom("TObject"));
    SetOrdProp(&lines, "Columns", 3);
    EXPECT_EQ(lines.Columns, 3);
    // Only the property added here is listed, since neither TStringList nor TObject publishes one.
    EXPECT_EQ(Names(GetPropList(&lines)), (std::vector<String>{"Columns"}));
}
