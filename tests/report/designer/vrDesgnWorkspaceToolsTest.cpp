// The designer window's workspace: hand, zoom, edit-text and copy-format tools, page guides and
// alignment lines, drops from the data tree and the rulers, the field drop-down and the paste
// drag.
#include "DesignerHostFixture.h"

#include "gui/Bitmap.h"
#include "gui/ControlShot.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/vrClassBand.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassMemo.h"
#include "report/vrDMPClass.h"
#include "rtl/CodePage.h"

namespace {

// Drives the workspace with simulated mouse, key and drag events at pixel positions, then checks
// the page's objects, the workspace's mode and the count of reported modifications. Tests on the
// plain fixture use the tools and guides; those on Drops add a data set and a panel that acts as
// the source of tree drags. A tree drop takes two calls: DragOver accepts or refuses and sizes the
// insertion from Designer->Text, then DragDrop creates the object and selects it, so results are
// read through Selected(). This data set knows one field's width and throws for the others, which
// exercises both ways of sizing.
class TWidthDataSet : public TvrUserDataSet {
public:
    using TvrUserDataSet::TvrUserDataSet;
    Integer DisplayWidth(const String& field) override {
        if (field == "total") return 80;
        throw Exception("no width");
    }
};

// Masks the pixel to its low 24 bits, so that the top byte of a TColor plays no part in a
// comparison.
TColor ToolsPixel(TBitmap& b, int x, int y) { return b.Canvas()->Pixels(x, y) & 0xFFFFFF; }

} // namespace

using Tools = HostDesignerTest;

// The page follows the hand, so the scroll positions grow against the mouse's movement: 300 - 250
// = 50 across and 300 - 270 = 30 down.
TEST_F(Tools, TheHandScrollsThePageByTheMovement) {
    Ws->SetTool(vtHand);
    Down(300, 300);
    Move(250, 270);
    Up(250, 270);
    EXPECT_EQ(Box->HorzScrollBar()->Position(), 50);
    EXPECT_EQ(Box->VertScrollBar()->Position(), 30);
}

TEST_F(Tools, ZoomClicksStepTheScale) {
    // The steps differ in size: from 0.5 a left click adds 0.25, from 1 it adds 1. The last row
    // holds the lower end, where a right click at 0.25 changes nothing.
    struct Case {
        Extended from;
        TMouseButton button;
        Extended to;
    } cases[] = {{0.5, mbLeft, 0.75}, {1, mbLeft, 2}, {2, mbRight, 1}, {0.5, mbRight, 0.25}, {0.25, mbRight, 0.25}};
    Ws->SetTool(vtZoom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Designer->SetScale(c.from);
        Click(100, 100, c.button);
        EXPECT_DOUBLE_EQ(Designer->Scale(), c.to);
    }
}

// The box is 200 by 100 in a client of 800 by 600, which would allow 800 / 200 = 4 across and 600
// / 100 = 6 down. The smaller factor governs, and 3.92 makes the box 784 pixels wide, a little
// under the client's width. The size is asserted first because the expected numbers depend on it.
TEST_F(Tools, AZoomBoxFillsTheClient) {
    ASSERT_EQ(Box->ClientRect().Width(), 800);
    ASSERT_EQ(Box->ClientRect().Height(), 600);
    Ws->SetTool(vtZoom);
    Drag(100, 50, 300, 150);
    EXPECT_NEAR(Designer->Scale(), 3.92, 1e-9);
    EXPECT_EQ(Box->HorzScrollBar()->Position(), 540);
    EXPECT_EQ(Ws->Mode, wmNone);
}

TEST_F(Tools, TheTextToolDrawsATextOpenForTyping) {
    for (bool dotMatrix : {false, true}) {
        SCOPED_TRACE(dotMatrix);
        // The class of the new text follows the current page, so the page is switched before the
        // tool draws.
        if (dotMatrix) UsePage(new TvrDMPPage(Report.get()));
        Ws->SetTool(vtEditText);
        Drag(100, 100, 200, 120);
        ASSERT_EQ(Selected().size(), 1u);
        auto* memo = dynamic_cast<TvrCustomMemoView*>(Selected()[0]);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->ClassName(), dotMatrix ? "TvrDMPMemoView" : "TvrMemoView");
        if (!dotMatrix) {
            EXPECT_NEAR(memo->Width(), 100, Eps);
            EXPECT_NEAR(memo->Height(), 20, Eps);
        }
        // The drawn object goes straight into in-place editing. The text is read back after
        // Close(), and it comes out with a line end although none was typed.
        ASSERT_TRUE(Ws->InplaceMemo->IsOpen());
        SimulateTyping(Ws->InplaceMemo, "合计");
        Ws->InplaceMemo->Close();
        EXPECT_EQ(WideToUtf8(memo->Text()), "合计\r\n");
    }
}

TEST_F(Tools, TheFormatToolCopiesTheLookOfTheSelectedText) {
    auto* from = Add<TvrMemoView>(Page, 10, 10, 100, 20);
    auto* to = Add<TvrMemoView>(Page, 10, 100, 100, 20);
    auto* locked = Add<TvrMemoView>(Page, 10, 200, 100, 20);
    locked->Restrictions.Include(rfDontModify);
    from->SetColor(clRed);
    from->Font()->SetStyle(TFontStyles{fsBold});
    from->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftTop});
    from->SetBrushStyle(bsCross);
    from->SetHAlign(TvrHAlign::haCenter);
    from->SetVAlign(TvrVAlign::vaBottom);
    Ws->SetTool(vtCopyFormat);
    // The source is selected again for each target because the format is taken from the selection
    // at the click. Each click lands 5 units inside the target's top left corner.
    for (TvrComponent* target : {static_cast<TvrComponent*>(to), static_cast<TvrComponent*>(locked)}) {
        Select({from});
        Click(static_cast<int>(target->Left()) + 5, static_cast<int>(target->Top()) + 5);
    }
    EXPECT_EQ(to->Color(), clRed);
    EXPECT_TRUE(to->Font()->Style().Contains(fsBold));
    EXPECT_TRUE(to->Frame()->Typ().Contains(ftTop));
    EXPECT_EQ(to->BrushStyle(), bsCross);
    EXPECT_EQ(to->HAlign(), TvrHAlign::haCenter);
    EXPECT_EQ(to->VAlign(), TvrVAlign::vaBottom);
    EXPECT_EQ(locked->Color(), clTransparent) << "rfDontModify keeps its look";
    EXPECT_EQ(locked->HAlign(), TvrHAlign::haLeft);
    // Two clicks but one modification: the click on the locked object neither changes it nor
    // reports a change.
    EXPECT_EQ(Modified, 1);
    // With the page selected there is no format to take.
    Select({Page});
    Click(15, 205);
    EXPECT_EQ(locked->HAlign(), TvrHAlign::haLeft);
    EXPECT_EQ(Modified, 1);
}

TEST_F(Tools, ARulerDropAddsAGuide) {
    Ws->SetShowGuides(true);
    Designer->SetScale(2);
    struct Case {
        bool grid;
        const char* text;
    } cases[] = {{false, "50"}, {true, "49.13389"}};
    // At scale 2 the drop at y = 100 is 50 page units down, and x plays no part in a horizontal
    // guide. With the grid on, 50 / 3.77953 is about 13.2, which goes to 13 steps: 13 * 3.77953 =
    // 49.13389.
    for (const Case& c : cases) {
        Ws->GridAlign = c.grid;
        TStringList* guides = Ws->HGuides();
        guides->Clear();
        bool accept = false;
        Ws->DragOver(TopRuler, 300, 100, dsDragEnter, accept);
        EXPECT_TRUE(accept);
        Ws->DragDrop(TopRuler, 300, 100);
        ASSERT_EQ(guides->Count(), 1);
        EXPECT_EQ((*guides)[0], c.text);
        EXPECT_EQ(Ws->InsertionState, 0);
    }
    // Hidden guides take no drop, nor does a page other than a report page.
    Ws->SetShowGuides(false);
    // Starts as true so that the check proves DragOver clears it; the loop above starts from false
    // to prove the opposite.
    bool accept = true;
    Ws->DragOver(TopRuler, 300, 100, dsDragEnter, accept);
    EXPECT_FALSE(accept);
}

TEST_F(Tools, AGuideDraggedToTheEdgeIsGone) {
    Ws->SetShowGuides(true);
    Ws->HGuides()->Add("100");
    Ws->VGuides()->Add("200");
    // Hovering over a guide is enough to enter guide mode, before any button is pressed. The point
    // lies on the horizontal guide at y = 100 and well clear of the vertical one at x = 200.
    Move(300, 100);
    EXPECT_EQ(Ws->Mode, wmGuide);
    Down(300, 100);
    Move(300, 60);
    Up(300, 60);
    EXPECT_EQ((*Ws->HGuides())[0], "60") << "moved with the mouse";
    // The height of 400 keeps this grab away from the horizontal guide, now at 60, so the vertical
    // one is picked up.
    Move(200, 400);
    ASSERT_EQ(Ws->Mode, wmGuide);
    Down(200, 400);
    Move(2, 400);
    Up(2, 400);
    EXPECT_EQ(Ws->VGuides()->Count(), 0) << "within 3 units of the edge";
    EXPECT_GE(Modified, 2);
}

TEST_F(Tools, AnObjectMovedNearAGuideLandsOnIt) {
    Ws->SetShowGuides(true);
    Ws->VGuides()->Add("100");
    auto* memo = Add<TvrMemoView>(Page, 80, 200, 50, 20);
    // The mouse moves 16 units, which alone would put the left edge at 80 + 16 = 96; the guide
    // pulls it the last 4 units to 100.
    Drag(90, 210, 106, 210);
    EXPECT_NEAR(memo->Left(), 100, Eps);
}

TEST_F(Tools, AMatchingEdgeShowsALineWhileTheMouseIsDown) {
    Ws->SetShowGuides(true);
    Add<TvrMemoView>(Page, 40, 40, 50, 20);
    auto* moving = Add<TvrMemoView>(Page, 80, 300, 50, 20);
    TBitmap shot;
    // The drag is sent in separate steps so that a picture can be taken while the button is still
    // down. Moving by -40 brings the left edge from 80 to 40, level with the object above.
    Move(90, 310);
    Down(90, 310);
    Move(50, 310);
    EXPECT_NEAR(moving->Left(), 40, Eps);
    GrabControl(Ws, shot);
    // The sample at y = 150 lies in the gap between the objects, which cover 40 to 60 and 300 to
    // 320, so neither object's own drawing is read.
    EXPECT_EQ(ToolsPixel(shot, 40, 150), static_cast<TColor>(0xFFCC00)) << "the line between the left edges";
    Up(50, 310);
    GrabControl(Ws, shot);
    EXPECT_NE(ToolsPixel(shot, 40, 150), static_cast<TColor>(0xFFCC00));
}

TEST_F(Tools, GuidesAreSavedWithThePage) {
    Ws->HGuides()->Add("50");
    Ws->VGuides()->Add("49.13389");
    TMemoryStream stream;
    Report->SaveToStream(stream);
    // Saving leaves the stream at its end, so it is rewound before the copy reads it.
    stream.SetPosition(0);
    TvrReport copy(nullptr);
    copy.LoadFromStream(stream);
    auto* page = dynamic_cast<TvrReportPage*>(copy.GetPage(copy.GetPagesCount() - 1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->HGuides()->Text(), "50\r\n");
    EXPECT_EQ(page->VGuides()->Text(), "49.13389\r\n");
}

class Drops : public HostDesignerTest {
protected:
    // The base set-up runs first because the data set and the panel need its report and designer.
    // FieldBox starts on, so a dropped field gives a bound text object unless a test changes the
    // boxes.
    void SetUp() override {
        HostDesignerTest::SetUp();
        Orders = new TWidthDataSet(Report.get());
        Orders->SetUserName("Orders");
        Orders->Fields()->Add("total");
        Orders->Fields()->Add("count");
        Report->Datasets()->Add(Orders);
        Tree = new TPanel(Designer.get());
        Tree->SetParent(Designer.get());
        Designer->Tree = Tree;
        Designer->FieldBox = true;
    }
    // Drags the insertion text over the page and drops it at (x, y).
    bool DropText(const String& text, int x = 200, int y = 200) {
        Designer->Text = text;
        bool accept = false;
        Ws->DragOver(Tree, x, y, dsDragEnter, accept);
        // A refused drag is never dropped, so the page stays as it was and the caller learns of
        // the refusal from the result.
        if (accept) Ws->DragDrop(Tree, x, y);
        return accept;
    }
    // The index follows the order of the selection. The result is null when the object there is
    // not a TvrMemoView.
    TvrMemoView* Memo(size_t i) { return dynamic_cast<TvrMemoView*>(Selected().at(i)); }

    TWidthDataSet* Orders = nullptr;
    TPanel* Tree = nullptr;
};

TEST_F(Drops, AFieldBecomesATextObjectOfItsDisplayWidth) {
    Designer->Text = "<Orders.\"total\">";
    bool accept = false;
    Ws->DragOver(Tree, 200, 200, dsDragEnter, accept);
    ASSERT_TRUE(accept);
    // The size is known while the drag is still over the page, before the object exists. It is 106
    // by 5 steps of 3.77953, and the dropped object keeps that width.
    EXPECT_NEAR(Ws->Insertion.Width, 400.63018, 1e-5);
    EXPECT_NEAR(Ws->Insertion.Height, 18.89765, 1e-5);
    Ws->DragDrop(Tree, 200, 200);
    ASSERT_EQ(Selected().size(), 1u);
    TvrMemoView* memo = Memo(0);
    EXPECT_EQ(memo->Name(), "Orderstotal");
    EXPECT_EQ(memo->DataSet(), Orders);
    EXPECT_EQ(memo->DataField, "total");
    EXPECT_NEAR(memo->Width(), 400.63018, 1e-5);
    EXPECT_EQ(Ws->InsertionState, 0);
    EXPECT_EQ(Modified, 1);
    // A field whose width is unknown is 10 characters wide.
    Ws->DragOver(Tree, 200, 300, dsDragLeave, accept);
    Designer->Text = "<Orders.\"count\">";
    Ws->DragOver(Tree, 200, 300, dsDragEnter, accept);
    // DisplayWidth throws for "count", yet the exception does not reach the caller: the drag goes
    // on with the fallback width.
    EXPECT_NEAR(Ws->Insertion.Width, 21 * fr01cm, 1e-5);
}

// A field as wide as 50 characters dropped near the right edge of a band ends at the band's edge.
TEST_F(Drops, AFieldEndsAtTheRightEdgeOfItsBand) {
    auto* band = Add<TvrMasterData>(Page, 0, 100, 718.1107, 200);
    Designer->Text = "<Orders.\"total\">";
    bool accept = false;
    const int x = 500, y = 250;
    Ws->DragOver(Tree, x, y, dsDragEnter, accept);
    ASSERT_TRUE(accept);
    Ws->DragDrop(Tree, x, y);
    ASSERT_EQ(Selected().size(), 1u);
    TvrMemoView* memo = Memo(0);
    // A field of full width that ends at 718.1107 would start at about 317.48. The left edge is
    // checked only loosely; the right edge is the exact rule. The band starts at 0, so both sums
    // are measured from the same place.
    EXPECT_GT(memo->Left(), 300);
    EXPECT_NEAR(memo->Left() + memo->Width(), band->Left() + band->Width(), 1e-6);
    // Away from the edge it keeps the width of its characters.
    ASSERT_TRUE(DropText("<Orders.\"total\">", 60, y));
    EXPECT_NEAR(Memo(0)->Width(), 400.63018, 1e-5);
}

TEST_F(Drops, NamesAndTextsOfDroppedObjects) {
    struct Case {
        const char* text;
        const char* name;
        const char* memoText;
    } cases[] = {{"<vrDM.\"金额\">", "Memo1", "[vrDM.\"金额\"]\r\n"}, {"<Total>", "Total", "[Total]\r\n"},
                 {"[Date]", "Date", "[[Date]]\r\n"},
                 // A name may not begin with a digit: the base name takes its place.
                 {"<9abc>", "Memo2", "[9abc]\r\n"}};
    // Dropped objects stay on the page from row to row, so the order of the table matters: the
    // last row gets Memo2 because the first has taken Memo1. Angle brackets are replaced by square
    // ones, while square brackets in the dropped text are kept and wrapped again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(DropText(c.text));
        ASSERT_EQ(Selected().size(), 1u);
        EXPECT_EQ(Memo(0)->Name(), c.name);
        EXPECT_EQ(WideToUtf8(Memo(0)->Text()), c.memoText);
    }
}

TEST_F(Drops, FieldAndCaptionBoxes) {
    Designer->FieldBox = false;
    Designer->CaptionBox = true;
    ASSERT_TRUE(DropText("<Orders.\"total\">"));
    ASSERT_EQ(Selected().size(), 1u);
    EXPECT_EQ(WideToUtf8(Memo(0)->Text()), "total\r\n");
    // A caption is plain text made from the field's name and has no link to the data set.
    EXPECT_EQ(Memo(0)->DataSet(), nullptr);
    Designer->FieldBox = true;
    ASSERT_TRUE(DropText("<Orders.\"total\">", 200, 400));
    ASSERT_EQ(Selected().size(), 2u);
    // With both boxes on, one drop creates two objects, and the selection lists the field first
    // and its caption second.
    EXPECT_EQ(Memo(0)->DataField, "total");
    EXPECT_EQ(WideToUtf8(Memo(1)->Text()), "total\r\n");
    EXPECT_NEAR(Memo(1)->Top() + Memo(1)->Height(), Memo(0)->Top(), Eps) << "the caption sits above the field";
}

TEST_F(Drops, RefusedOnDialogAndDataPagesAndByTheRestriction) {
    UsePage(new TvrDialogPage(Report.get()));
    EXPECT_FALSE(DropText("<Total>"));
    UsePage(Report->GetPage(0));
    ASSERT_NE(dynamic_cast<TvrDataPage*>(Page), nullptr);
    EXPECT_FALSE(DropText("<Total>"));
    UsePage(new TvrReportPage(Report.get()));
    {
        // The designer component is handed to nothing, yet its restriction applies while it
        // exists. The drop after this block succeeds because the component is gone by then.
        TvrDesigner designer(nullptr);
        designer.Restrictions.Include(drDontInsertObject);
        EXPECT_FALSE(DropText("<Total>"));
    }
    EXPECT_TRUE(DropText("<Total>"));
}

TEST_F(Drops, TheFieldDropDownBindsTheChosenField) {
    auto* band = Add<TvrMasterData>(Page, 0, 100, 700, 40);
    band->SetDataSet(Orders);
    auto* memo = Add<TvrMemoView>(band, 100, 10, 200, 20);
    memo->DataField = "count";
    Reload();
    Ws->AdjustBands(true);
    // Taken after the bands are adjusted, since that can move the band and the text with it.
    // AbsTop is used because the text's own Top counts from the band.
    const int y = static_cast<int>(memo->AbsTop()) + 5;
    Move(150, y);
    EXPECT_EQ(Ws->FieldListMemo, memo);
    Designer->DropFields = false;
    // The text spans 100 to 300, so x = 295 is 5 pixels inside its right edge, where the drop-down
    // opens.
    Click(295, y);
    EXPECT_EQ(Ws->FieldListForm, nullptr) << "no drop-down with the option off";
    Designer->DropFields = true;
    Move(150, y);
    Click(295, y);
    ASSERT_NE(Ws->FieldListForm, nullptr);
    EXPECT_EQ(Ws->FieldListForm->Width(), 140);
    EXPECT_EQ(Ws->FieldListForm->Height(), 162);
    // The text has no data set of its own here, so the list comes from the band's. "count" is the
    // second field of Orders, hence index 1; choosing a field also binds the text to Orders.
    EXPECT_EQ(Ws->FieldList->ItemIndex(), 1);
    const int modified = Modified;
    Ws->FieldChosen(0);
    EXPECT_EQ(memo->DataSet(), Orders);
    EXPECT_EQ(memo->DataField, "total");
    EXPECT_EQ(Modified, modified + 1);
}

TEST_F(Tools, PastedObjectsFollowTheMouseUntilTheClick) {
    auto* memo = Add<TvrMemoView>(Page, 100, 100, 50, 20);
    Select({memo});
    TvrClipboard clipboard(Designer.get());
    const String text = clipboard.CopyText();
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        clipboard.PasteText(text);
        ASSERT_EQ(Selected().size(), 1u);
        TvrComponent* pasted = Selected()[0];
        EXPECT_NEAR(pasted->Left(), 0, Eps);
        Ws->StartPasteDrag();
        EXPECT_TRUE(Ws->PasteDragging);
        Move(120, 320);
        EXPECT_NEAR(pasted->Left(), 100, Eps);
        EXPECT_NEAR(pasted->Top(), 300, Eps);
        // The name is kept because Escape deletes the object, after which the pointer may no
        // longer be used. The report is then searched by name.
        const String name = pasted->Name();
        if (escape) {
            Ws->SetFocus();
            SimulateKey(Ws, VK_ESCAPE);
            EXPECT_EQ(Report->FindObject(name), nullptr);
        } else {
            Down(120, 320);
            Up(120, 320);
            EXPECT_NE(Report->FindObject(name), nullptr);
            Move(300, 500);
            EXPECT_NEAR(pasted->Left(), 100, Eps) << "the click ended the move";
        }
        EXPECT_FALSE(Ws->PasteDragging);
    }
}
