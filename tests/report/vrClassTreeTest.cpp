// The object tree: names, lookup, positions, the font cascade, alignment, Diff, print bounds.
#include "report/vrClass.h"
#include "report/vrRes.h"
#include "vrClassTestObjects.h"

#include <gtest/gtest.h>

namespace {

struct Tree : ::testing::Test {
    // The tests also build objects with a null owner on the stack; those stand outside the report.
    void SetUp() override { RegisterTestObjects(); }
    TvrReport report{nullptr};
    TTestReportPage* NewPage() { return new TTestReportPage(&report); }
};

TEST_F(Tree, UniqueNamesIgnoreCaseAndFindObjectNeverFindsItself) {
    auto* page = NewPage();
    auto* a = new TTestView(page);
    a->NamePrefix = "Memo";
    a->CreateUniqueName();
    EXPECT_EQ(a->Name(), "Memo1");
    auto* b = new TTestView(page);
    b->SetName("memo2");
    auto* c = new TTestView(page);
    c->NamePrefix = "Memo";
    // Numbers are tried until one is free. 1 belongs to Memo1 and 2 to memo2, which counts as
    // taken despite its case, so c becomes Memo3.
    c->CreateUniqueName();
    EXPECT_EQ(c->Name(), "Memo3");
    EXPECT_EQ(report.FindObject("MEMO1"), a);
    // The search covers the objects below the one it is called on, which is why the report finds a
    // but a does not find itself.
    EXPECT_EQ(a->FindObject("Memo1"), nullptr);
    EXPECT_EQ(report.FindObject("Nothing"), nullptr);
    // Without a prefix of its own, the class name less "Tvr"/"View" is the stem.
    auto* d = new TTestView(page);
    d->CreateUniqueName();
    EXPECT_EQ(d->Name(), "TTest1");
}

TEST_F(Tree, RenameToAnotherObjectsNameFailsWithPrDupl) {
    auto* page = NewPage();
    auto* a = new TTestView(page);
    a->SetName("Memo1");
    auto* b = new TTestView(page);
    b->SetName("Memo2");
    try {
        // The name differs from Memo1 only in case and is still a duplicate. The check comes
        // before the change, so b keeps its old name.
        b->SetName("MEMO1");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), GetResources().GetString("prDupl"));
    }
    EXPECT_EQ(b->Name(), "Memo2");
    b->SetName("memo2"); // a change of case alone is not applied
    EXPECT_EQ(b->Name(), "Memo2");
    // An object from the ancestor report refuses a new name even when that name is free.
    b->FromAncestor = true;
    try {
        b->SetName("Memo9");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Could not rename Memo2, it was introduced in the ancestor report");
    }
}

// AbsPosition gives AbsLeft and AbsTop to the last bit, however deep the object lies: positions of
// far apart sizes, whose sum depends on the order they are added in, down chains shorter and longer
// than the depths written out, on a report page and on a dialog page.
TEST_F(Tree, AbsPositionAddsAsAbsLeftAndAbsTop) {
    TvrPage* pages[] = {NewPage(), new TTestDialogPage(&report)};
    for (TvrPage* page : pages) {
        page->SetLeft(0.1L);
        // The page's top cancels the first view's: -1e19 plus 1e19 is 0, then 5e18 and -2.1
        // follow. On the dialog page neither of these two page values is added.
        page->SetTop(-1e19L);
        TvrComponent* parent = page;
        for (int depth = 1; depth <= 20; ++depth) {
            auto* view = new TTestView(parent);
            // Odd depths get a huge value and even depths a small one: 1e18 at depth 1, 0.6 at
            // depth 2, a third of 1e18 at depth 3. Top alternates in threes, so the two axes do
            // not round alike.
            view->SetLeft(depth % 2 ? 1e18L / depth : 0.3L * depth);
            view->SetTop(depth % 3 ? 1e19L / depth : -0.7L * depth);
            Extended left = 0, top = 0;
            view->AbsPosition(left, top);
            SCOPED_TRACE(depth);
            // The comparison is exact on purpose. A tolerance would hide sums made in a different
            // order.
            EXPECT_EQ(left, view->AbsLeft());
            EXPECT_EQ(top, view->AbsTop());
            // Nesting each view in the one before makes the chain one level deeper per pass, up to
            // 20.
            parent = view;
        }
    }
}

TEST_F(Tree, AbsLeftAddsParentsButNotADialogPage) {
    auto* page = NewPage();
    page->SetLeft(5);
    auto* band = new TTestBand(page);
    band->SetLeft(7);
    band->SetTop(100);
    auto* memo = new TTestView(band);
    memo->SetLeft(11);
    memo->SetTop(3);
    // 5 of the page, 7 of the band and 11 of the view make 23. For the top it is 0 + 100 + 3.
    EXPECT_DOUBLE_EQ(static_cast<double>(memo->AbsLeft()), 23);
    EXPECT_DOUBLE_EQ(static_cast<double>(memo->AbsTop()), 103);
    auto* dialog = new TTestDialogPage(&report);
    dialog->SetLeft(300);
    auto* control = new TTestView(dialog);
    control->SetLeft(11);
    // The dialog page lies at 300, but AddsPositionToChildren is false for it, so only the
    // control's own 11 counts.
    EXPECT_DOUBLE_EQ(static_cast<double>(control->AbsLeft()), 11);
    // The start values show that AbsPosition overwrites its arguments: adding to them would give
    // 10 and -1.
    Extended left = -1, top = -1;
    control->AbsPosition(left, top);
    EXPECT_EQ(left, 11);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(memo->GetReport(), &report);
    EXPECT_EQ(memo->Page(), page);
    // The list leaves out the report itself and puts a parent before its children: page, band,
    // memo, then the dialog page and its control.
    std::vector<TvrComponent*> all = report.AllObjects();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], page);
    EXPECT_EQ(all[1], band);
    EXPECT_EQ(all[2], memo);
}

TEST_F(Tree, FontCascadesToChildrenThatFollowTheirParent) {
    auto* page = NewPage();
    auto* band = new TTestBand(page);
    auto* follows = new TTestView(band);
    auto* own = new TTestView(band);
    TFont mine;
    mine.SetName("Courier New");
    // Giving a view a font of its own switches ParentFont off, which shields it from the band's
    // change below.
    own->SetFont(&mine);
    EXPECT_FALSE(own->ParentFont());
    // Sits one level further down, to check that a change passes through a view that follows its
    // parent.
    auto* grandchild = new TTestView(follows);

    TFont big;
    big.SetName("Tahoma");
    big.SetSize(20);
    band->SetFont(&big);
    EXPECT_FALSE(band->ParentFont());
    EXPECT_EQ(follows->Font()->Name(), "Tahoma");
    EXPECT_EQ(follows->Font()->Size(), 20);
    EXPECT_TRUE(follows->ParentFont());
    EXPECT_EQ(grandchild->Font()->Name(), "Tahoma");
    EXPECT_EQ(own->Font()->Name(), "Courier New");

    // Moving under a new parent takes that parent's font.
    auto* other = new TTestBand(page);
    TFont arialBlack;
    arialBlack.SetName("Arial Black");
    other->SetFont(&arialBlack);
    // The move alone triggers the cascade: no font is set on follows, yet both it and its child
    // change.
    follows->SetParent(other);
    EXPECT_EQ(follows->Font()->Name(), "Arial Black");
    EXPECT_EQ(grandchild->Font()->Name(), "Arial Black");
}

// Out is parallel to In, and In is in order of creation. Only left and width are compared.
struct TAlignCase {
    const char* Name;
    std::vector<std::tuple<TvrBandAlign, double, double, double, double>> In; // align, l, t, w, h
    std::vector<std::pair<double, double>> Out;                               // l, w
};

TEST_F(Tree, AlignChildrenCases) {
    // The band is 200 wide. A width view between 30 and 120 gets 90; a centred 50 lands at (200 -
    // 50) / 2 = 75; two right views of 40 and 30 end at 160 and 130. Results that would leave the
    // band are pulled back: a right view of 40 before a neighbour at 20 would start at -20 and
    // gets 0, a left view of 40 after one ending at 190 gets 160, and a centred 300 gets 0 instead
    // of -50.
    const std::vector<TAlignCase> cases = {
        {"left views follow each other", {{baLeft, 50, 0, 10, 10}, {baLeft, 80, 0, 20, 10}}, {{0, 10}, {10, 20}}},
        {"left view alone moves to 0", {{baLeft, 50, 0, 10, 10}, {baNone, 5, 100, 10, 10}}, {{0, 10}, {5, 10}}},
        {"width fills the gap", {{baNone, 0, 0, 30, 10}, {baWidth, 40, 0, 10, 10}, {baNone, 120, 0, 30, 10}},
         {{0, 30}, {30, 90}, {120, 30}}},
        {"right view to the parent's edge", {{baRight, 10, 0, 20, 10}}, {{180, 20}}},
        {"center", {{baCenter, 0, 0, 50, 10}}, {{75, 50}}},
        {"client", {{baClient, 5, 5, 5, 5}}, {{0, 200}}},
        // An object at a right view's own left is beside it, not its neighbour on the right (the
        // view went to -40 once, off the band).
        {"right view beside one at its own left", {{baNone, 0, 0, 100, 10}, {baRight, 0, 0, 40, 10}},
         {{0, 100}, {160, 40}}},
        {"right views line up from the edge", {{baRight, 0, 0, 40, 10}, {baRight, 0, 0, 30, 10}}, {{160, 40}, {130, 30}}},
        {"right view stops at a view on its right", {{baRight, 0, 0, 40, 10}, {baNone, 100, 0, 50, 10}},
         {{60, 40}, {100, 50}}},
        {"right view before a neighbour too close", {{baRight, 0, 0, 40, 10}, {baNone, 20, 0, 50, 10}},
         {{0, 40}, {20, 50}}},
        {"left view after a wide one stays on the band", {{baNone, 0, 0, 190, 10}, {baLeft, 50, 0, 40, 10}},
         {{0, 190}, {160, 40}}},
        {"center view wider than the band", {{baCenter, 0, 0, 300, 10}}, {{0, 300}}},
    };
    for (const TAlignCase& c : cases) {
        // A new band per case keeps the views of one case from being neighbours in the next.
        TTestBand band(nullptr);
        band.SetWidth(200);
        band.SetHeight(100);
        std::vector<TTestView*> views;
        for (const auto& [a, l, t, w, h] : c.In) {
            auto* v = new TTestView(&band);
            v->Align = a;
            v->SetBounds(l, t, w, h);
            views.push_back(v);
        }
        band.AlignChildren();
        for (size_t i = 0; i < views.size(); ++i) {
            EXPECT_DOUBLE_EQ(static_cast<double>(views[i]->Left()), c.Out[i].first) << c.Name << " #" << i;
            EXPECT_DOUBLE_EQ(static_cast<double>(views[i]->Width()), c.Out[i].second) << c.Name << " #" << i;
        }
    }
}

TEST_F(Tree, DiffAgainstEqualTemplateIsEmptyExceptABandsTop) {
    TTestView a(nullptr), b(nullptr);
    a.SetBounds(1, 2, 3, 4);
    b.SetBounds(1, 2, 3, 4);
    EXPECT_EQ(a.Diff(&b), "");
    TTestBand band(nullptr), bandTemplate(nullptr);
    band.SetTop(7.5);
    bandTemplate.SetTop(7.5);
    // A band writes its top even when it equals the template's, while left, width and height are
    // still left out when equal.
    EXPECT_EQ(band.Diff(&bandTemplate), " t=\"7.5\"");
    a.SetLeft(10);
    a.SetVisible(false);
    a.SetTag(3);
    // The text is compared whole, so the order of the attributes matters: bounds first, Tag last.
    EXPECT_EQ(a.Diff(&b), " l=\"10\" Visible=\"False\" Tag=\"3\"");
    TFont bold;
    bold.SetName("Arial");
    bold.SetSize(10);
    bold.SetColor(0);
    bold.SetStyle(TFontStyles{fsBold});
    a.SetFont(&bold);
    // Name, size and colour are set as well but match the template's font, so only the style is
    // written, with bold as bit 1. ParentFont follows because SetFont switched it off.
    EXPECT_EQ(a.Diff(&b), " l=\"10\" Visible=\"False\" Font.Style=\"1\" ParentFont=\"False\" Tag=\"3\"");
}

TEST_F(Tree, PrintBracketRestoresTheLayoutBounds) {
    TTestView v(nullptr);
    v.SetBounds(1, 2, 3, 4);
    // Remembers the bounds, so that whatever printing does to them in between is undone by
    // AfterPrint.
    v.BeforePrint();
    v.SetBounds(10, 20, 30, 40);
    v.AfterPrint();
    EXPECT_DOUBLE_EQ(static_cast<double>(v.Left()), 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(v.Top()), 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(v.Width()), 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(v.Height()), 4);
    const TvrFloatRect r = v.GetRealBounds();
    // The right edge is computed from the restored bounds: left 1 plus width 3.
    EXPECT_DOUBLE_EQ(static_cast<double>(r.Right), 4);
}

TEST_F(Tree, ClearKeepsInheritedObjectsAndCopyFromDuplicates) {
    auto* page = NewPage();
    page->SetName("Page1");
    auto* kept = new TTestView(page);
    kept->SetName("Kept");
    kept->FromAncestor = true;
    // A child that was not inherited, under one that was. Clear must go down into kept objects,
    // not just skip them.
    auto* gone = new TTestView(kept);
    gone->SetName("Gone");
    auto* other = new TTestView(page);
    other->SetName("Other");
    page->Clear();
    ASSERT_EQ(page->Children().size(), 1u);
    EXPECT_EQ(page->Children()[0], kept);
    EXPECT_TRUE(kept->Children().empty());

    TTestView source(nullptr);
    source.SetName("Src");
    source.Caption = "hello";
    source.Number = 42;
    new TTestView(&source);
    TTestView copy(nullptr);
    // CopyFrom takes the children along, whereas Assign further down copies the properties alone.
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.Caption, "hello");
    EXPECT_EQ(copy.Number, 42);
    EXPECT_EQ(copy.Children().size(), 1u);
    TTestView assigned(nullptr);
    assigned.Assign(&source);
    EXPECT_EQ(assigned.Number, 42);
    EXPECT_TRUE(assigned.Children().empty());
}

TEST_F(Tree, DrawOfTheBaseIsAnAbstractCall) {
    // This class leaves Draw as it is, so the call reaches the base implementation.
    class TPlain : public TvrReportComponent {
    public:
        using TvrReportComponent::TvrReportComponent;
    } plain(nullptr);
    EXPECT_THROW(plain.Draw(nullptr, 1, 1, 0, 0), EAbstractError);
}

} // namespace
