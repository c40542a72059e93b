// The designer window's alignment palette, spacing, centring and stacking order.
#include "DesignerFormFixture.h"

#include <algorithm>

namespace {

// Puts memos on the title and data bands of a designer window, selects them, triggers a tool
// button or command and checks where they end up. The order of selection matters for alignment,
// which takes the first object as its reference, but not for spacing, which goes by position.
// Coordinates are relative to the object's band unless read through AbsTop. The modified flag
// lives in the form and stays set, so tests clear it before checking that a later step sets it or
// leaves it alone.
class DesignerArrangeTest : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        Title = Band("ReportTitle1");
        Data = Band("MasterData1");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // bands without checking them.
        ASSERT_TRUE(Title && Data);
        // Room for the objects: an object whose top leaves its band goes to the band it lies on.
        Data->SetHeight(200);
        Form->RebuildObjectLists();
    }
    TvrBand *Title = nullptr, *Data = nullptr;
};

TEST_F(DesignerArrangeTest, AlignmentMovesTheOthersToTheFirst) {
    // The first selected object (left 100, top 5, 80 x 20) is the reference; the other is 40 x 10.
    struct Case {
        // A pointer to member, so that one loop can press a different button of the form in each
        // case.
        TToolButton* TvrDesignerForm::*Button;
        Extended Left, Top, Width, Height;
    } cases[] = {
        {&TvrDesignerForm::AlignLeftsB, 100, 12, 40, 10},       {&TvrDesignerForm::AlignRightsB, 140, 12, 40, 10},
        {&TvrDesignerForm::AlignHorzCentersB, 120, 12, 40, 10}, {&TvrDesignerForm::AlignVertCentersB, 300, 10, 40, 10},
        {&TvrDesignerForm::SameWidthB, 300, 12, 80, 10},        {&TvrDesignerForm::SameHeightB, 300, 12, 40, 20},
        {&TvrDesignerForm::AlignTopsB, 300, 5, 40, 10},         {&TvrDesignerForm::AlignBottomsB, 300, 15, 40, 10},
    };
    // The reference spans 100 to 180 across and 5 to 25 down. Aligned right, the other starts at
    // 180 - 40 = 140; centred across, at 140 - 20 = 120; centred down, at 15 - 5 = 10; aligned at
    // the bottom, at 25 - 10 = 15.
    for (const Case& c : cases) {
        TvrMemoView* ref = Add(Data, 100, 5, 80, 20);
        TvrMemoView* other = Add(Data, 300, 12, 40, 10);
        Select({ref, other});
        (Form->*c.Button)->Click();
        EXPECT_DOUBLE_EQ(other->Left(), c.Left) << (Form->*c.Button)->Name();
        EXPECT_DOUBLE_EQ(other->Top(), c.Top) << (Form->*c.Button)->Name();
        EXPECT_DOUBLE_EQ(other->Width(), c.Width) << (Form->*c.Button)->Name();
        EXPECT_DOUBLE_EQ(other->Height(), c.Height) << (Form->*c.Button)->Name();
        EXPECT_DOUBLE_EQ(ref->Left(), 100);
        EXPECT_DOUBLE_EQ(ref->Top(), 5);
        EXPECT_TRUE(Form->Modified());
        // Both go before the next case, which starts again from untouched positions and sizes.
        delete ref;
        delete other;
    }
}

TEST_F(DesignerArrangeTest, AligningTopsOnTwoBandsAlignsTheAbsoluteTops) {
    TvrMemoView* ref = Add(Title, 10, 6, 50, 10);
    TvrMemoView* other = Add(Data, 80, 2, 50, 10);
    ASSERT_NE(Title->AbsTop(), Data->AbsTop());
    Select({ref, other});
    Form->AlignTopsB->Click();
    // Top counts from each object's own band, and the bands start at different heights, so only
    // the absolute tops can be compared.
    EXPECT_NEAR(other->AbsTop(), ref->AbsTop(), 1e-9);
    Form->AlignBottomsB->Click();
    EXPECT_NEAR(other->AbsTop() + other->Height(), ref->AbsTop() + ref->Height(), 1e-9);
}

TEST_F(DesignerArrangeTest, RestrictedObjectsStayPut) {
    TvrMemoView* ref = Add(Data, 100, 5, 80, 20);
    TvrMemoView* fixedPlace = Add(Data, 300, 12, 40, 10);
    TvrMemoView* fixedSize = Add(Data, 400, 12, 40, 10);
    // The two restrictions are independent: an object that may not move can still be resized, and
    // one that may not be resized can still move.
    fixedPlace->Restrictions.Include(rfDontMove);
    fixedSize->Restrictions.Include(rfDontSize);
    Select({ref, fixedPlace, fixedSize});
    Form->AlignLeftsB->Click();
    EXPECT_DOUBLE_EQ(fixedPlace->Left(), 300);
    EXPECT_DOUBLE_EQ(fixedSize->Left(), 100);
    Form->SameWidthB->Click();
    EXPECT_DOUBLE_EQ(fixedPlace->Width(), 80);
    EXPECT_DOUBLE_EQ(fixedSize->Width(), 40);
}

TEST_F(DesignerArrangeTest, SpacingMovesOnlyTheMiddleOnes) {
    // Selected out of order; ordered by position the middle one goes halfway.
    TvrMemoView* right = Add(Data, 400, 0, 20, 10);
    TvrMemoView* left = Add(Data, 10, 0, 20, 10);
    TvrMemoView* middle = Add(Data, 50, 30, 20, 10);
    Select({right, left, middle});
    Form->SpaceHorzB->Click();
    EXPECT_DOUBLE_EQ(left->Left(), 10);
    // Halfway between 10 and 400 is 205. With equal widths of 20 this also makes the gaps equal:
    // 30 to 205 and 225 to 400 are both 175.
    EXPECT_DOUBLE_EQ(middle->Left(), 205);
    EXPECT_DOUBLE_EQ(right->Left(), 400);
    TvrMemoView* top = Add(Data, 0, 2, 20, 10);
    TvrMemoView* bottom = Add(Data, 0, 40, 20, 10);
    TvrMemoView* between = Add(Data, 0, 30, 20, 10);
    Select({bottom, between, top});
    Form->SpaceVertB->Click();
    // (2 + 40) / 2 = 21, which leaves 9 above and below.
    EXPECT_DOUBLE_EQ(between->Top(), 21);
    EXPECT_DOUBLE_EQ(top->Top(), 2);
    EXPECT_DOUBLE_EQ(bottom->Top(), 40);
    // A coordinate of 1000 sorts after 200 (numeric, not text, order).
    TvrMemoView* far = Add(Data, 1000, 0, 20, 10);
    TvrMemoView* near = Add(Data, 200, 0, 20, 10);
    TvrMemoView* mid = Add(Data, 300, 0, 20, 10);
    Select({far, near, mid});
    Form->SpaceHorzB->Click();
    // In text order 1000 would come before 200 and 300, and the object at 200 would be taken for
    // the middle one; in numeric order the one at 300 goes to (200 + 1000) / 2.
    EXPECT_DOUBLE_EQ(mid->Left(), 600);
    // Two selected: nothing moves and nothing is marked.
    Select({left, middle});
    // The spacing above has set the flag, so it is cleared to show that this click does not set
    // it.
    Form->SetModified(false);
    Form->SpaceHorzB->Click();
    EXPECT_DOUBLE_EQ(middle->Left(), 205);
    EXPECT_FALSE(Form->Modified());
}

TEST_F(DesignerArrangeTest, CentringInTheBand) {
    // As wide as the printable width of A4 with margins of 10 mm, as the page lays its bands out.
    Data->SetWidth(718.1107);
    TvrMemoView* m = Add(Data, 3, 1, 100, 20);
    TvrMemoView* n = Add(Data, 40, 2, 50, 10);
    Select({m, n});
    Form->CenterHorzB->Click();
    // (718.1107 - 100) / 2. Each object is centred by its own width, so the narrower one ends up
    // further right, at about 334.06.
    EXPECT_NEAR(m->Left(), 309.05535, 1e-4);
    EXPECT_NEAR(n->Left(), (Data->Width() - 50) / 2, 1e-9) << "every selected view is centred";
    Form->CenterVertB->Click();
    // The fixture made the band 200 high, which gives (200 - 20) / 2 = 90.
    EXPECT_NEAR(m->Top(), (Data->Height() - 20) / 2, 1e-9);
}

TEST_F(DesignerArrangeTest, StackingReordersTheParentsList) {
    TvrMemoView* a = Add(Data, 0, 0, 20, 10);
    TvrMemoView* b = Add(Data, 30, 0, 20, 10);
    TvrMemoView* c = Add(Data, 60, 0, 20, 10);
    Select({a});
    Form->BringToFrontCmd->Execute();
    // The end of the list is the front and its start the back, so a moves behind c in the list and
    // the others keep their order.
    EXPECT_EQ(Data->Children(), (std::vector<TvrComponent*>{b, c, a}));
    EXPECT_TRUE(Form->Modified());
    Select({c});
    Form->SendToBackCmd->Execute();
    EXPECT_EQ(Data->Children(), (std::vector<TvrComponent*>{c, b, a}));
    b->Restrictions.Include(rfDontMove);
    Select({b});
    Form->SendToBackCmd->Execute();
    // Without the restriction b would have gone to the start, giving b, c, a.
    EXPECT_EQ(Data->Children(), (std::vector<TvrComponent*>{c, b, a}));
}

TEST_F(DesignerArrangeTest, GroupingIsAChangeAndAClickOnAMemberTakesTheGroup) {
    TvrMemoView* a = Add(Data, 0, 0, 20, 10);
    TvrMemoView* b = Add(Data, 30, 0, 20, 10);
    TvrMemoView* c = Add(Data, 60, 0, 20, 10);
    Select({a, b});
    Form->GroupCmd->Execute();
    // A group index of 0 means that the object belongs to no group.
    EXPECT_NE(a->GroupIndex, 0);
    EXPECT_EQ(a->GroupIndex, b->GroupIndex);
    EXPECT_TRUE(Form->Modified());
    EXPECT_TRUE(Form->UndoCmd->Enabled());
    // What a click on b ends in: the workspace widens the selection to the group.
    Form->DesignerSelection = {b};
    // The selection was assigned directly, with b alone, so this call is what has to bring in a.
    Form->Workspace->SelectionChanged();
    EXPECT_EQ(Form->DesignerSelection.size(), 2u);
    EXPECT_NE(std::find(Form->DesignerSelection.begin(), Form->DesignerSelection.end(), a),
              Form->DesignerSelection.end());
    EXPECT_EQ(c->GroupIndex, 0);
    Form->SetModified(false);
    // Ungrouping works on the current selection, which by now holds both members again.
    Form->UngroupCmd->Execute();
    EXPECT_EQ(a->GroupIndex, 0);
    EXPECT_TRUE(Form->Modified());
}

} // namespace
