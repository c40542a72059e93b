/*
 * Checks the two directions between a component and its dotted path: FindComponentByPath turns a
 * path into a component, and ComponentPathName gives the path that leads back to it from a report.
 * Both work on a small tree of owned components that TFixture builds anew for each test. The
 * fixture also registers the global lookup through which paths beginning with a form's name are
 * resolved.
 */
#include "report/vrUtils.h"

#include "classes/Component.h"
#include "classes/MetaBuilder.h"

#include <gtest/gtest.h>

namespace {

// Stand-ins carrying the class names the lookup recognises, in a namespace of their own so that
// they never meet the real classes of those names.
namespace standin {

class TCustomForm : public TComponent {
    ORV_META(TCustomForm, TComponent)
    using TComponent::TComponent;
};
class TCustomFrame : public TComponent {
    ORV_META(TCustomFrame, TComponent)
    using TComponent::TComponent;
};
class TvrReport : public TComponent {
    ORV_META(TvrReport, TComponent)
    using TComponent::TComponent;
};
ORV_META_IMPL(TCustomForm)
void TCustomForm::DeclareMeta(meta::Class<TCustomForm>&) {}
ORV_META_IMPL(TCustomFrame)
void TCustomFrame::DeclareMeta(meta::Class<TCustomFrame>&) {}
ORV_META_IMPL(TvrReport)
void TvrReport::DeclareMeta(meta::Class<TvrReport>&) {}

} // namespace standin

template <class T> T* Make(TComponent* owner, const String& name) {
    auto* c = new T(owner); // owned by owner
    c->SetName(name);
    return c;
}

// Two forms: Form1 holds a report, a table and a frame with a query; Form2 holds a database.
struct TFixture {
    // The two forms own the whole tree and free it with the fixture; the pointers below only refer
    // into it.
    standin::TCustomForm form1{nullptr}, form2{nullptr};
    standin::TvrReport* report;
    TComponent *table, *query, *database, *plain;
    standin::TCustomFrame* frame;
    int procId;
    TFixture() {
        form1.SetName("Form1");
        form2.SetName("Form2");
        report = Make<standin::TvrReport>(&form1, "vrReport1");
        table = Make<TComponent>(&form1, "Table1");
        frame = Make<standin::TCustomFrame>(&form1, "Frame1");
        query = Make<TComponent>(frame, "Query1");
        database = Make<TComponent>(&form2, "Database1");
        plain = Make<TComponent>(report, "Memo1");
        // The lookup captures this, so the destructor has to unregister it before the forms go.
        procId = RegisterFindGlobalComponentProc([this](const String& name) -> TComponent* {
            if (name == "Form1") return &form1;
            if (name == "Form2") return &form2;
            if (name == "Broken") throw Exception("lookup failed");
            return nullptr;
        });
    }
    ~TFixture() { UnregisterFindGlobalComponentProc(procId); }
};

} // namespace

// A name without a dot is looked up in the given component and, for a report, in its owner: the
// report finds Table1, but the table does not find Memo1. In a dotted path the global lookup
// resolves the first name.
TEST(vrUtilsComponents, FindComponentByPathFollowsOwnersFormsAndFrames) {
    TFixture f;
    EXPECT_EQ(FindComponentByPath(f.report, "Memo1"), f.plain);
    EXPECT_EQ(FindComponentByPath(f.report, "Table1"), f.table); // a report looks in its owner too
    EXPECT_EQ(FindComponentByPath(f.table, "Memo1"), nullptr);
    EXPECT_EQ(FindComponentByPath(nullptr, "Table1"), nullptr);
    EXPECT_EQ(FindComponentByPath(f.report, "Form2.Database1"), f.database);
    EXPECT_EQ(FindComponentByPath(nullptr, "Form1.Frame1.Query1"), f.query);
    EXPECT_EQ(FindComponentByPath(nullptr, "Form3.Database1"), nullptr);
    EXPECT_EQ(FindComponentByPath(nullptr, "Form1.Frame9.Query1"), nullptr);
    // An unknown name gives nullptr, but an exception inside the lookup comes out as
    // EClassNotFound with the whole path.
    try {
        FindComponentByPath(nullptr, "Broken.X");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Missing Broken.X");
    }
}

// What the report can reach directly gets its bare name; anything else gets a path from its form
// down.
TEST(vrUtilsComponents, ComponentPathNameResolvesBack) {
    TFixture f;
    const std::pair<TComponent*, const char*> cases[] = {
        {f.plain, "Memo1"},
        {f.table, "Table1"},
        {f.database, "Form2.Database1"},
        {f.query, "Form1.Frame1.Query1"},
        {nullptr, ""},
    };
    for (auto [component, path] : cases) {
        EXPECT_EQ(ComponentPathName(f.report, component), path);
        if (component) {
            EXPECT_EQ(FindComponentByPath(f.report, path), component) << path;
        }
    }
    TComponent loose(nullptr);
    loose.SetName("Loose");
    EXPECT_EQ(ComponentPathName(f.report, &loose), "Loose");
    TComponent holder(nullptr);
    TComponent* inner = Make<TComponent>(&holder, "Inner");
    EXPECT_EQ(ComponentPathName(f.report, inner), ""); // an owner that is no form, frame or report
    standin::TCustomFrame lone(nullptr);
    lone.SetName("LoneFrame");
    // The fixture's lookup does not know LoneFrame, so this path is not resolved back.
    EXPECT_EQ(ComponentPathName(f.report, Make<TComponent>(&lone, "X")), "LoneFrame.X");
}
