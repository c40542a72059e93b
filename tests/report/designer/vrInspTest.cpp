// The object inspector and the designer's property editors, played by simulated input offscreen.
#include "report/designer/vrDesgnHost.h"

#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/ExtCtrls.h"
#include "gui/HintWindow.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrPropEditors.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrrcDesign.h"
#include "report/vrClass.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "report/vrUnicodeUtils.h"
#include "classes/MetaProps.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"
#include "rtl/TickCount.h"
#include "script/vs_iinterpreter.h"

#include <gtest/gtest.h>

namespace {

// The stand-in designer with the report's script as its code page.
class TInspDesigner : public TvrDesignerHost {
public:
    // With preview set, the inspector must refuse the events tab; the fixture passes false.
    TInspDesigner(TvrReport* report, bool preview) : TvrDesignerHost(nullptr, report, preview) {}
    Extended Scale() const override { return 1; }
    void SetScale(Extended) override {}
    String InsertExpression(const String& e) override { return e; }
    void LockDesigner() override {}
    void ReloadPages(Integer) override {}
    void ReloadReport() override {}
    void UpdateDataTree() override {}
    void UpdatePage() override {}
    // Hands out a copy that the caller owns, so changing it does not touch the report's script.
    std::unique_ptr<TStringList> GetCode() override {
        auto lines = std::make_unique<TStringList>();
        lines->Assign(Report()->ReportScript()->Lines());
        return lines;
    }
    // The host's own handling runs first, then the call is recorded. CodeShown counts the calls,
    // which lets a test prove that none came.
    void ShowCode(const TStrings* lines, Integer line, Integer column, bool focus) override {
        TvrDesignerHost::ShowCode(lines, line, column, focus);
        CodeLine = line;
        CodeColumn = column;
        ++CodeShown;
    }
    Integer CodeLine = 0, CodeColumn = 0, CodeShown = 0;
};

class InspectorTest : public ::testing::Test {
protected:
    // Runs before each test, so the registrations at the top are repeated within one process and
    // have to bear that.
    void SetUp() override {
        vrStartUp();
        vrrcDesignStartUp();
        RegisterScriptTemplates();
        vrRegisterCustomEditors();
        Report = std::make_unique<TvrReport>(nullptr);
        // Comes before Page1 is created, so that GetPage(0) is not Page1; the test of hidden
        // properties inspects both the page at 0 and ordinary objects.
        Report->CheckDataPage();
        Page = new TvrReportPage(Report.get());
        Page->SetName("Page1");
        Band = new TvrBand(Page);
        Band->SetName("Band1");
        Band->SetBounds(0, 20, 700, 60);
        Memo = new TvrMemoView(Band);
        Memo->SetName("Memo1");
        // Several tests count on these numbers: a Left of 96 is one inch at 96 pixels per inch,
        // and it is the value a rejected entry must fall back to.
        Memo->SetBounds(96, 20, 96, 34);
        Picture = new TvrPictureView(Band);
        Picture->SetName("Picture1");
        Designer = std::make_unique<TInspDesigner>(Report.get(), false);
        Designer->SelectPage(Page);
        // Owned by the designer, so TearDown does not delete it separately.
        Insp = new TvrObjectInspector(Designer.get());
        Insp->SetBounds(0, 0, 260, 600);
        Insp->Show();
        // Fills the combo's choices. This is separate from the selection, which Inspect passes.
        Insp->FillObjectList(TvrObjectList{Band, Memo, Picture});
    }
    void TearDown() override {
        // The designer goes first because it and its inspector refer to the report and its
        // objects.
        Designer.reset();
        Report.reset();
    }
    // InspectList takes a pointer, and the inspector later writes the combo's choice through it.
    // The list is therefore a member and not a local of this method.
    void Inspect(TvrObjectList objects) {
        Selection = std::move(objects);
        Insp->InspectList(&Selection);
    }
    std::vector<String> Names() {
        std::vector<String> names;
        for (Integer i = 0; i < Insp->RowCount(); ++i) names.push_back(Insp->RowName(i));
        return names;
    }
    bool Has(const String& name) { return Insp->RowOf(name) >= 0; }
    // The vertical middle of the row: row 3 at a height of 16 gives 3 * 16 + 8 = 56.
    int RowY(const String& name) { return Insp->RowOf(name) * Insp->RowHeight() + Insp->RowHeight() / 2; }
    // Selecting the whole text first makes the typing replace the old value. Nothing is written to
    // the object yet; the caller has to follow with a committing action such as Enter.
    void Type(const String& row, const String& text) {
        Insp->SelectRow(Insp->RowOf(row));
        Insp->Edit1->SelectAll();
        SimulateTyping(Insp->Edit1, text);
    }

    std::unique_ptr<TvrReport> Report;
    TvrReportPage* Page = nullptr;
    TvrBand* Band = nullptr;
    TvrMemoView* Memo = nullptr;
    TvrPictureView* Picture = nullptr;
    std::unique_ptr<TInspDesigner> Designer;
    TvrObjectInspector* Insp = nullptr;
    TvrObjectList Selection;
};

} // namespace

TEST_F(InspectorTest, OwnerMustBeTheDesigner) {
    TForm form(nullptr);
    try {
        TvrObjectInspector bad(&form);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The Owner of the object inspector should be TvrCustomDesigner");
    }
}

TEST_F(InspectorTest, EmptySelectionShowsNoRowsNoEditAndABlankCombo) {
    // A filled inspector comes first, so the empty selection has rows and an edit box to take
    // away.
    Inspect({Memo});
    Inspect({});
    EXPECT_EQ(Insp->RowCount(), 0);
    EXPECT_FALSE(Insp->Edit1->Visible());
    EXPECT_EQ(Insp->ObjectsCB->ItemIndex(), -1);
}

TEST_F(InspectorTest, TwoObjectsShowOnlyTheSharedMultiObjectRows) {
    Inspect({Memo});
    // The rows of each object alone are the reference. A row shown for both has to occur in both
    // lists and carry the MultiObject attribute.
    const std::vector<String> memoRows = Names();
    Inspect({Picture});
    const std::vector<String> pictureRows = Names();
    Inspect({Memo, Picture});
    // Without this the loop below would pass on an empty inspector.
    ASSERT_GT(Insp->RowCount(), 0);
    for (const String& n : Names()) {
        EXPECT_NE(std::find(memoRows.begin(), memoRows.end(), n), memoRows.end()) << n;
        EXPECT_NE(std::find(pictureRows.begin(), pictureRows.end(), n), pictureRows.end()) << n;
        EXPECT_TRUE(Insp->RowAttributes(Insp->RowOf(n)) & TvrPropertyEditor::MultiObject) << n;
    }
    EXPECT_TRUE(Has("Left"));
    EXPECT_FALSE(Has("Name")) << "names are not shared";
    EXPECT_FALSE(Has("Memo"));
    EXPECT_EQ(Insp->ObjectsCB->ItemIndex(), -1);
}

TEST_F(InspectorTest, RenamingThroughNameShowsInTheComboAtOnce) {
    Inspect({Memo});
    Type("Name", "Memo9");
    // Enter commits the name. The combo must show it without a new FillObjectList, in its form of
    // name, colon and class.
    SimulateKey(Insp->Edit1, VK_RETURN);
    EXPECT_EQ(Memo->Name(), "Memo9");
    EXPECT_EQ(Insp->ObjectsCB->Text(), "Memo9: TvrMemoView");
}

TEST_F(InspectorTest, RememberedPropertyIsSelectedAgainOnAnObjectThatHasIt) {
    Inspect({Memo});
    Insp->SelectRow(Insp->RowOf("HAlign"));
    // Setting the index from code does not stand for a click, so the handler is called by hand
    // after it.
    Insp->ObjectsCB->SetItemIndex(Insp->ObjectsCB->Items()->IndexOfObject(Band));
    Insp->ObjectsCB->OnClick(Insp->ObjectsCB);
    ASSERT_EQ(Selection, TvrObjectList{Band}) << "the combo's choice replaces the caller's list";
    // The band has no "HAlign", so the first row is selected, but the remembered name stays. That
    // is why going back to the memo finds the row again.
    EXPECT_EQ(Insp->SelectedRow(), 0);
    EXPECT_EQ(Insp->LastPropertyName(), "HAlign");
    Inspect({Memo});
    EXPECT_EQ(Insp->RowName(Insp->SelectedRow()), "HAlign");
}

TEST_F(InspectorTest, HiddenPropertiesHaveNoRows) {
    Inspect({Report.get()});
    EXPECT_FALSE(Has("Name"));
    Inspect({Report->GetPage(0)});
    for (const char* n : {"Left", "Top", "Tag", "Visible"}) EXPECT_FALSE(Has(n)) << n;
    Inspect({Picture});
    EXPECT_FALSE(Has("ImageIndex"));
    // A row that must be there, so the absence above is not just an empty inspector.
    EXPECT_TRUE(Has("Width"));
}

TEST_F(InspectorTest, TypedValueIsWrittenByEachCommittingAction) {
    // In pixels the typed number is stored without conversion, which keeps the comparison with
    // Left exact.
    Designer->SetUnits(ruPixels);
    struct TCase {
        const char* Name;
        std::function<void(TvrObjectInspector*)> Commit;
    };
    // Each case is one way to leave a typed value. The last one selects the row that is already
    // selected, and even that has to write the text.
    const TCase cases[] = {
        {"Enter", [](TvrObjectInspector* i) { SimulateKey(i->Edit1, VK_RETURN); }},
        {"Up", [](TvrObjectInspector* i) { SimulateKey(i->Edit1, VK_UP); }},
        {"Down", [](TvrObjectInspector* i) { SimulateKey(i->Edit1, VK_DOWN); }},
        {"PgDn", [](TvrObjectInspector* i) { SimulateKey(i->Edit1, VK_NEXT); }},
        {"deactivation", [](TvrObjectInspector* i) { static_cast<TCustomForm*>(i)->Deactivate(); }},
        {"SelectRow", [](TvrObjectInspector* i) { i->SelectRow(i->SelectedRow()); }},
    };
    int n = 0;
    for (const TCase& c : cases) {
        Inspect({Memo});
        // A new value for each case, 51 up to 56, so a value left by the case before cannot pass
        // for a commit.
        const String value = IntToStr(50 + ++n);
        Type("Left", value);
        c.Commit(Insp);
        EXPECT_EQ(Memo->Left(), 50 + n) << c.Name;
    }
    Inspect({Memo});
    Type("Left", "77");
    SimulateKey(Insp->Edit1, VK_ESCAPE);
    // Enter after Esc commits whatever the box holds by then. Left staying at 56 shows that Esc
    // had put the old text back and not merely postponed the 77.
    SimulateKey(Insp->Edit1, VK_RETURN);
    EXPECT_EQ(Memo->Left(), 50 + n) << "Esc takes the typing back";
}

TEST_F(InspectorTest, RejectedValueShowsTheErrorAndTheOldValue) {
    Designer->SetUnits(ruPixels);
    Inspect({Memo});
    TScriptedResponder user;
    TInteractionScope scope(user);
    // Queued before the commit, because the error message appears while Enter is being handled.
    user.Answer(mrOk);
    Type("Left", "abc");
    SimulateKey(Insp->Edit1, VK_RETURN);
    // Fatal, since the next line reads the first request.
    ASSERT_EQ(user.Requests().size(), 1u);
    EXPECT_NE(user.Requests()[0].Text.find("abc"), String::npos) << user.Requests()[0].Text;
    // The box returns to the stored value and the row stays selected, so the user can type again
    // at once.
    EXPECT_EQ(Insp->Edit1->Text(), "96");
    EXPECT_EQ(Memo->Left(), 96);
    EXPECT_EQ(Insp->RowName(Insp->SelectedRow()), "Left");
}

TEST_F(InspectorTest, OneClickRightOfTheSplitterTogglesABooleanWithoutSelectingIt) {
    Inspect({Memo});
    const Integer row = Insp->RowOf("WordWrap");
    ASSERT_GE(row, 0);
    // The row must not be selected beforehand, or the check that toggling does not select it would
    // mean nothing.
    ASSERT_NE(Insp->SelectedRow(), row);
    const bool before = Memo->WordWrap();
    int changed = 0;
    Insp->OnValueChanged = [&](TObject*) { ++changed; };
    // Five pixels right of the splitter lies on the check box: the value flips, one change is
    // reported and the selection stays. At 40 pixels, further down, the click falls beside the box
    // and only selects.
    SimulateClick(Insp->PB, Insp->NameColumnWidth() + 5, RowY("WordWrap"));
    EXPECT_NE(Memo->WordWrap(), before);
    EXPECT_EQ(changed, 1);
    EXPECT_NE(Insp->SelectedRow(), row);
    SimulateClick(Insp->PB, Insp->NameColumnWidth() + 40, RowY("WordWrap"));
    EXPECT_EQ(Insp->SelectedRow(), row);
    EXPECT_NE(Memo->WordWrap(), before) << "a click further right selects only";
}

TEST_F(InspectorTest, SplitterStopsThirtyPixelsFromEitherEdge) {
    Inspect({Memo});
    const int w = Insp->PB->Width();
    const int x0 = Insp->NameColumnWidth();
    // The press on the column boundary starts the drag that the following moves continue.
    SimulateMouseDown(Insp->PB, mbLeft, x0, 5);
    // A position out of range is ignored and not clamped: a move to 20 leaves the old width
    // instead of setting 31. Both limits are exclusive, so 31 and w - 31 are the outermost widths,
    // while w - 30 is refused.
    SimulateMouseMove(Insp->PB, 20, 5, TShiftState{ssLeft});
    EXPECT_EQ(Insp->NameColumnWidth(), x0);
    SimulateMouseMove(Insp->PB, 31, 5, TShiftState{ssLeft});
    EXPECT_EQ(Insp->NameColumnWidth(), 31);
    SimulateMouseMove(Insp->PB, w - 30, 5, TShiftState{ssLeft});
    EXPECT_EQ(Insp->NameColumnWidth(), 31);
    SimulateMouseMove(Insp->PB, w - 31, 5, TShiftState{ssLeft});
    EXPECT_EQ(Insp->NameColumnWidth(), w - 31);
    SimulateMouseUp(Insp->PB, mbLeft, w - 31, 5);
}

TEST_F(InspectorTest, EventsTabShowsEventRowsAndCannotBeChosenInThePreviewDesigner) {
    Inspect({Memo});
    // The events stand on tab 1 and the properties on tab 0, each without the rows of the other.
    EXPECT_FALSE(Has("OnBeforePrint"));
    Insp->SetTabIndex(1);
    EXPECT_TRUE(Has("OnBeforePrint"));
    EXPECT_FALSE(Has("Left"));
    Insp->SelectRow(Insp->RowOf("OnBeforePrint"));
    EXPECT_EQ(Insp->DescrL->Caption(), GetResources().GetString("propOnBeforePrint")) << "events are described too";
    EXPECT_FALSE(Insp->DescrL->Caption().empty());
    // A second designer over the same report, this time as a preview. It owns its inspector and
    // goes at the end of the test, before TearDown frees the report.
    TInspDesigner preview(Report.get(), true);
    auto* insp = new TvrObjectInspector(&preview);
    TvrObjectList list{Memo};
    insp->InspectList(&list);
    // The request is dropped without an error: the tab stays 0 and the property rows remain.
    insp->SetTabIndex(1);
    EXPECT_EQ(insp->TabIndex(), 0);
    EXPECT_GE(insp->RowOf("Left"), 0);
}

TEST_F(InspectorTest, HintPanelPrefersTheClassKeyAndShowsTheKeyWithoutHint) {
    Inspect({Memo});
    const Integer font = Insp->RowOf("Font");
    ASSERT_GE(font, 0);
    // The sub-rows exist only while the row is expanded.
    Insp->ToggleExpanded(font);
    Integer color = -1;
    // Sub-rows follow their parent directly at level 1, so the walk ends at the first row of
    // another level.
    for (Integer i = font + 1; i < Insp->RowCount() && Insp->RowLevel(i) == 1; ++i)
        if (Insp->RowName(i) == "Color") color = i;
    ASSERT_GE(color, 0);
    Insp->SelectRow(color);
    EXPECT_EQ(Insp->PropL->Caption(), "Color");
    // For a sub-row of the font the key with the class, "propColor.TFont", wins over the plain
    // "propColor".
    EXPECT_EQ(Insp->DescrL->Caption(), GetResources().GetString("propColor.TFont"));
    // Two rows are called "Color" now. RowOf gives the memo's own, which is described by the plain
    // key.
    Insp->SelectRow(Insp->RowOf("Color"));
    EXPECT_EQ(Insp->DescrL->Caption(), GetResources().GetString("propColor"));
    // If both texts were equal, the two checks above could not tell the keys apart.
    EXPECT_NE(GetResources().GetString("propColor"), GetResources().GetString("propColor.TFont"));
    GetResources().AddAnsiString("propNoHint", "");
    // A property without a hint of its own shows its key.
    Integer bare = -1;
    // GetString gives back the key itself when there is no text for it, which is how a property
    // without a hint is recognised. The loop stops at the first one.
    for (Integer i = 0; i < Insp->RowCount() && bare < 0; ++i)
        if (GetResources().GetString("prop" + Insp->RowName(i)) == "prop" + Insp->RowName(i)) bare = i;
    ASSERT_GE(bare, 0);
    Insp->SelectRow(bare);
    EXPECT_EQ(Insp->DescrL->Caption(), "prop" + Insp->RowName(bare));
}

TEST_F(InspectorTest, RowsAreDrawnAtTheirCoordinates) {
    Inspect({Memo});
    // The row height is measured in the inspector's font, so the canvas needs that font before
    // TextHeight is asked.
    Insp->Canvas()->Font()->Assign(*Insp->Font());
    EXPECT_EQ(Insp->RowHeight(), Insp->Canvas()->TextHeight("Wg") + 3);
    // No row is selected, so neither a selection mark nor an edit box interferes with the pixels.
    Insp->SelectRow(-1);
    // The rows are drawn into the back bitmap, so the pixels can be read without a visible window.
    Insp->PaintRows();
    TCanvas* c = Insp->BackBitmap()->Canvas();
    const int h = Insp->RowHeight();
    // The expand box of the collapsed "Font" row: grey frame, white inside, a plus.
    const Integer font = Insp->RowOf("Font");
    const int top = font * h;
    // Left edge for the expand box. Its frame runs from x + 1 to x + 9 and from top + 3 to top +
    // 11, which puts the centre, where the strokes cross, at x + 5 and top + 7.
    const int x = 1;
    EXPECT_EQ(c->Pixels(x + 1, top + 3), TColor(0x808080));
    EXPECT_EQ(c->Pixels(x + 9, top + 11), TColor(0x808080));
    EXPECT_EQ(c->Pixels(x + 2, top + 4), clWhite);
    EXPECT_EQ(c->Pixels(x + 5, top + 7), clBlack) << "the minus stroke";
    EXPECT_EQ(c->Pixels(x + 5, top + 5), clBlack) << "the plus stroke of a collapsed row";
    // The sub-rows go in below "Font", so its own row number stays valid while later rows move
    // down. That is why "Left" is looked up again after this.
    Insp->ToggleExpanded(font);
    Insp->PaintRows();
    EXPECT_EQ(c->Pixels(x + 5, top + 5), clWhite) << "no plus when expanded";
    // The row line and the column line in the button face colour.
    EXPECT_EQ(c->Pixels(5, h - 1), TColor(ColorToRGB(clBtnFace)));
    // The column line takes the last pixel column of the name column.
    EXPECT_EQ(c->Pixels(Insp->NameColumnWidth() - 1, 2), TColor(ColorToRGB(clBtnFace)));
    // "Left" bold at level 0, from x 13: its ink ends where the bold text's does.
    auto lastInk = [&](TCanvas* canvas, int y0) {
        // Finds the rightmost column holding a pixel in the text colour. The scan leaves out the
        // last two columns and the bottom of the row, where the separating lines run.
        int last = 0;
        for (int px = 0; px < Insp->NameColumnWidth() - 2; ++px)
            for (int py = y0 + 1; py < y0 + h - 2; ++py)
                if (canvas->Pixels(px, py) == TColor(ColorToRGB(clWindowText))) last = px;
        return last;
    };
    // The row's ink must end where the bold reference ends and must not end where the plain one
    // does. The second pass proves that the width really tells the two styles apart.
    for (const bool boldStyle : {true, false}) {
        TBitmap ref(Insp->NameColumnWidth(), h);
        ref.Canvas()->Brush()->SetColor(clWhite);
        ref.Canvas()->FillRect(Rect(0, 0, Insp->NameColumnWidth(), h));
        ref.Canvas()->Font()->Assign(*Insp->Font());
        ref.Canvas()->Font()->SetColor(clWindowText);
        if (boldStyle) ref.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
        // A clear brush lets the text be drawn without filling its background.
        ref.Canvas()->Brush()->SetStyle(bsClear);
        ref.Canvas()->TextOut(13, 1, "Left");
        if (boldStyle)
            EXPECT_EQ(lastInk(c, Insp->RowOf("Left") * h), lastInk(ref.Canvas(), 0));
        else
            EXPECT_NE(lastInk(c, Insp->RowOf("Left") * h), lastInk(ref.Canvas(), 0)) << "not plain";
    }
}

TEST_F(InspectorTest, ButtonsAreFifteenWideAtTheRow) {
    Inspect({Memo});
    Insp->SelectRow(Insp->RowOf("HAlign"));
    const Integer row = Insp->SelectedRow();
    // A property with a list of values gets the drop-down button in place of the edit button.
    EXPECT_TRUE(Insp->ComboPanel->Visible());
    EXPECT_FALSE(Insp->EditPanel->Visible());
    EXPECT_EQ(Insp->ComboPanel->Width(), 15);
    // One pixel less than the row, so the line under the row stays visible.
    EXPECT_EQ(Insp->ComboPanel->Height(), Insp->RowHeight() - 1);
    EXPECT_EQ(Insp->ComboPanel->Top(), row * Insp->RowHeight());
    EXPECT_EQ(Insp->ComboPanel->Left(), Insp->PB->Width() - 15);
    EXPECT_EQ(Insp->Edit1->Left(), Insp->NameColumnWidth() + 2);
    // The box fills the value column between a gap of 2 and the button of 15. With a width of 240
    // and a name column of 100 it runs from 102 for 123 pixels, up to the button at 225.
    EXPECT_EQ(Insp->Edit1->Width(), Insp->PB->Width() - Insp->NameColumnWidth() - 2 - 15);
    EXPECT_EQ(Insp->Edit1->Top(), row * Insp->RowHeight() + 1);
}

TEST_F(InspectorTest, DropDownListsAndThePressThatClosedOne) {
    Inspect({Memo});
    // The clock stands still at 100000, so the time since a list closed is exact and does not
    // depend on the speed of the machine.
    TTickOverride clock([] { return Cardinal(100000); });
    // Far enough back that the first press is not taken for the one that closed a list.
    PopupCloseTime = 0;
    Insp->SelectRow(Insp->RowOf("Cursor"));
    SimulateMouseDown(Insp->ComboBtn, mbLeft, 5, 5);
    ASSERT_NE(Insp->ListForm(), nullptr);
    TListBox* list = Insp->ListBox();
    // More than eight entries are needed, or the height below would not show the limit of eight
    // rows.
    ASSERT_GE(list->Items()->Count(), 9);
    // Eight rows plus 2 pixels for the border; the remaining entries are reached by scrolling.
    EXPECT_EQ(Insp->ListForm()->Height(), 8 * Insp->RowHeight() + 2);
    const TPoint edit = Insp->Edit1->ClientToScreen(Point(0, 0));
    EXPECT_EQ(Insp->ListForm()->Top(), edit.Y + Insp->Edit1->Height());
    // Picking an entry writes it.
    const int pick = list->Items()->IndexOf("crHandPoint") >= 0 ? list->Items()->IndexOf("crHandPoint") : 1;
    const String text = list->Items()->Strings(pick);
    list->SetItemIndex(pick);
    // The click handler writes the chosen entry and closes the list, so ListForm is null
    // afterwards.
    list->OnClick(list);
    EXPECT_EQ(Insp->RowValue(Insp->SelectedRow()), text);
    EXPECT_EQ(Insp->ListForm(), nullptr);
    // A press within 100 ms of a list closing only focuses the edit box.
    PopupCloseTime = 100000 - 50;
    // The last close now lies 50 ms back, inside the 100 ms, so this press must not open the list
    // again.
    SimulateMouseDown(Insp->ComboBtn, mbLeft, 5, 5);
    EXPECT_EQ(Insp->ListForm(), nullptr);
    // A short list of a narrow column is the column wide, from 3 pixels left of the edit.
    PopupCloseTime = 0;
    Insp->SelectRow(Insp->RowOf("WordWrap"));
    SimulateMouseDown(Insp->ComboBtn, mbLeft, 5, 5);
    ASSERT_NE(Insp->ListForm(), nullptr);
    const int column = Insp->PB->Width() - Insp->NameColumnWidth();
    EXPECT_EQ(Insp->ListForm()->Width(), column + 1);
    EXPECT_EQ(Insp->ListForm()->Left(), Insp->Edit1->ClientToScreen(Point(0, 0)).X - 3);
    // "WordWrap" has two entries, and a list shorter than eight rows is just as high as its
    // entries need.
    EXPECT_EQ(Insp->ListForm()->Height(), 2 * Insp->RowHeight() + 2);
    Insp->ListForm()->Close();
}

// --- the property editors --------------------------------------------------------------------------

TEST_F(InspectorTest, PositionsSizesAndPaperInTheDesignersUnits) {
    // OnPage selects the page instead of the memo as the object. Stored is the raw property value
    // and Shown the text expected in the row.
    struct TCase {
        TvrRulerUnits Units;
        const char* Row;
        bool OnPage;
        Extended Stored;
        const char* Shown;
    };
    Page->SetPaperWidth(210);
    Page->TopMargin = 10;
    // The memo stores pixels and the page millimetres. So 100 / 96 shows as 1.04 inches, a width
    // of 96 / 9.6 as 10 characters and a height of 34 / 17 as 2 lines. For the paper, 210 / 25.4 *
    // 10 gives 82.68 characters, and a margin of 10 is 1 cm.
    const TCase cases[] = {
        {ruInches, "Left", false, 96, "1"},       {ruInches, "Left", false, 100, "1.04"},
        {ruChars, "Width", false, 96, "10"},      {ruChars, "Height", false, 34, "2"},
        {ruChars, "PaperWidth", true, 210, "82.68"}, {ruCM, "TopMargin", true, 10, "1"},
        {ruPixels, "Left", false, 100, "100"},
    };
    for (const TCase& c : cases) {
        Designer->SetUnits(c.Units);
        if (!c.OnPage) {
            // Written directly to the property, then inspected anew so that the row reads the
            // fresh value.
            SetFloatProp(Memo, c.Row, c.Stored);
            Inspect({Memo});
        } else {
            SetFloatProp(Page, c.Row, c.Stored);
            Inspect({Page});
        }
        EXPECT_EQ(Insp->RowValue(Insp->RowOf(c.Row)), c.Shown) << c.Row;
    }
    Designer->SetUnits(ruInches);
    Inspect({Memo});
    // A comma is accepted as the decimal sign, as is the point further down: 2.5 inches * 96 = 240
    // pixels.
    Type("Left", "2,5");
    SimulateKey(Insp->Edit1, VK_RETURN);
    EXPECT_DOUBLE_EQ(static_cast<double>(Memo->Left()), 240);
    Designer->SetUnits(ruCM);
    Inspect({Page});
    Type("TopMargin", "1.5");
    SimulateKey(Insp->Edit1, VK_RETURN);
    // Compared with a tolerance because the conversion from centimetres to millimetres works in
    // floating point.
    EXPECT_NEAR(static_cast<double>(Page->TopMargin), 15, 1e-9);
}

TEST_F(InspectorTest, PapersOfTheCurrentPrinterAndPrinterNames) {
    TvrCustomPrinter* printer = GetPrinters().CurrentPrinter();
    ASSERT_NE(printer, nullptr);
    // The paper list is read below, so the printer's data has to be loaded first.
    printer->LoadPrinterInfo();
    Inspect({Page});
    // The editor belongs to its row, so this pointer is used without inspecting anything else in
    // between.
    TvrPropertyEditor* paper = Insp->RowItem(Insp->RowOf("PaperSize"))->Editor.get();
    Page->SetPaperSize(9);
    const Integer a4 = printer->IndexOfPaper(9);
    ASSERT_GE(a4, 0);
    EXPECT_EQ(paper->ValueText(), printer->PaperList()->Strings(a4));
    // A number that the printer does not list is shown under the name of paper 256, the same entry
    // an unknown name falls back to further down.
    Page->SetPaperSize(4711);
    EXPECT_EQ(paper->ValueText(), printer->PaperList()->Strings(printer->IndexOfPaper(256)));
    paper->GetValues();
    EXPECT_EQ(paper->Values().Count(), printer->PaperList()->Count());
    paper->ApplyValueText("no such paper");
    EXPECT_EQ(Page->PaperSize(), 256);

    TvrPrinterProperty names(Designer.get());
    names.GetValues();
    ASSERT_GE(names.Values().Count(), 1);
    EXPECT_EQ(names.Values().Strings(0), "预设");
    // One entry stands in front of the printers' own names, hence the count plus one.
    EXPECT_EQ(names.Values().Count(), GetPrinters().PrinterNames().Count() + 1);
}

TEST_F(InspectorTest, DataSetsAndFieldsRewriteABoundTextOnly) {
    // Owns both data sets, which therefore live until the end of this test.
    TComponent module(nullptr);
    auto* ds = new TvrUserDataSet(&module);
    ds->SetName("vrDM");
    auto* other = new TvrUserDataSet(&module);
    other->SetName("vrDD");
    Report->Datasets()->Add(ds);
    Report->Datasets()->Add(other);
    Inspect({Memo});
    TvrPropertyEditor* set = Insp->RowItem(Insp->RowOf("DataSet"))->Editor.get();
    EXPECT_EQ(set->ValueText(), "(未设置)");
    set->GetValues();
    EXPECT_EQ(set->Values().Count(), 2);
    // An unbound text keeps its text.
    Memo->Memo()->SetText(u"plain");
    // The memo has no DataField yet, so only its data set changes. The line break at the end comes
    // from reading the text of a string list.
    set->ApplyValueText("vrDD");
    EXPECT_EQ(Memo->DataSet(), other);
    EXPECT_EQ(Memo->Memo()->Text(), WideString(u"plain\r\n"));
    // An unknown data set changes nothing.
    try {
        // A name that matches no data set raises an exception, and the check after it shows that
        // the old data set stays.
        set->ApplyValueText("nothing");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "无效属性值");
    }
    EXPECT_EQ(Memo->DataSet(), other);
    Memo->DataField = "F_code";
    // With a field set, choosing a data set rewrites the text from both names, as [vrDM."F_code"].
    // Choosing another field below does the same.
    set->ApplyValueText("vrDM");
    EXPECT_EQ(Memo->Memo()->Text(), Utf8ToWide("[vrDM.\"F_code\"]\r\n"));
    TvrPropertyEditor* field = Insp->RowItem(Insp->RowOf("DataField"))->Editor.get();
    field->ApplyValueText("F_name");
    EXPECT_EQ(Memo->Memo()->Text(), Utf8ToWide("[vrDM.\"F_name\"]\r\n"));
    // A data set's own property does not offer itself.
    TvrDataSetProperty own(Designer.get());
    // The check applies only if the class publishes a property of this name and type.
    const meta::TPropInfo* prop = GetPropInfo(meta::ClassInfoOf(*ds), "DataSet");
    if (prop && prop->TypeName == "TvrDataSet") {
        own.AddObject(ds, prop);
        own.GetValues();
        EXPECT_EQ(own.Values().IndexOf("vrDM"), -1);
    }
    // The data sets go with the module when this test returns, which is before TearDown frees the
    // report. The report's list therefore lets go of them here.
    Report->Datasets()->Clear();
}

TEST_F(InspectorTest, DoubleClickOnAnEmptyEventWritesItsHandler) {
    Report->ReportScript()->Lines().SetText("begin\r\n\r\nend.");
    Inspect({Memo});
    Insp->SetTabIndex(1);
    Insp->SelectRow(Insp->RowOf("OnBeforePrint"));
    TvrPropertyEditor* ev = Insp->RowItem(Insp->SelectedRow())->Editor.get();
    // Edit stands for the double click and returns true because it changed the property. The
    // handler's name is the object's name followed by that of the event.
    EXPECT_TRUE(ev->Edit());
    EXPECT_EQ(Memo->OnBeforePrint, "Memo1OnBeforePrint");
    const TStringList& lines = Report->ReportScript()->Lines();
    ASSERT_GE(FindEventHandler(lines, "PascalScript", "Memo1OnBeforePrint"), 0);
    EXPECT_EQ(Designer->CodeColumn, 3);
    // CodeLine counts from 1 and Strings from 0, so CodeLine - 2 is the line above the cursor. The
    // cursor thus stands on the first line of the body, in column 3.
    EXPECT_EQ(lines.Strings(Designer->CodeLine - 2).find("begin") != String::npos, true);
    EXPECT_EQ(Designer->Page(), nullptr) << "the code page shows";
    // The list holds the handlers that fit.
    ev->GetValues();
    EXPECT_EQ(ev->Values().IndexOf("Memo1OnBeforePrint") >= 0, true);
    // A set name goes to its line, column 1, and changes nothing.
    const Integer at = FindEventHandler(lines, "PascalScript", "Memo1OnBeforePrint");
    // The property already has a handler, so nothing is changed and the result is false.
    EXPECT_FALSE(ev->Edit());
    EXPECT_EQ(Designer->CodeLine, at + 3);
    EXPECT_EQ(Designer->CodeColumn, 1);
}

TEST_F(InspectorTest, EventHandlerThatCannotBeWrittenEmptiesTheName) {
    // With no "end." there is no main block to be found, so there is no place for a handler before
    // it.
    Report->ReportScript()->Lines().SetText("begin\r\n");
    Inspect({Memo});
    Insp->SetTabIndex(1);
    TvrPropertyEditor* ev = Insp->RowItem(Insp->RowOf("OnBeforePrint"))->Editor.get();
    try {
        ev->Edit();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "找不到主过程");
    }
    // The property must not keep the name of a handler that was never written into the script.
    EXPECT_EQ(Memo->OnBeforePrint, "");
}

TEST_F(InspectorTest, EventListHoldsOnlyFittingHandlersAndTheScriptRestrictionStopsTheDoubleClick) {
    Report->ReportScript()->Lines().SetText("begin\r\n\r\nend.");
    Inspect({Memo});
    Insp->SetTabIndex(1);
    TvrPropertyEditor* ev = Insp->RowItem(Insp->RowOf("OnBeforePrint"))->Editor.get();
    ASSERT_TRUE(ev->Edit());
    // A reference to the script's own lines, so the insertions below are seen by the editor.
    TStringList& lines = Report->ReportScript()->Lines();
    const Integer at = FindEventHandler(lines, "PascalScript", "Memo1OnBeforePrint");
    ASSERT_GE(at, 0);
    // A twin with the same parameters, and a procedure whose parameters do not fit.
    String twin = lines.Strings(at);
    // "Memo1OnBeforePrint" has 18 characters. Only the name is exchanged, so the parameters stay
    // exactly those of the event.
    twin.replace(twin.find("Memo1OnBeforePrint"), 18, "Twin");
    // Inserted at rising indexes from 0, so the six lines keep their order and push the existing
    // script down.
    lines.Insert(0, "procedure Odd(A, B: Integer);");
    lines.Insert(1, "begin");
    lines.Insert(2, "end;");
    lines.Insert(3, twin);
    lines.Insert(4, "begin");
    lines.Insert(5, "end;");
    // Asks for the list again after the script has changed. Handlers are chosen by their
    // parameters, which is why "Twin" is in and "Odd" is not.
    ev->GetValues();
    EXPECT_GE(ev->Values().IndexOf("Memo1OnBeforePrint"), 0);
    EXPECT_GE(ev->Values().IndexOf("Twin"), 0);
    EXPECT_EQ(ev->Values().IndexOf("Odd"), -1);

    // With the script closed to the user a double click on an empty event does nothing.
    Memo->OnBeforePrint = "";
    // The script and the count of ShowCode calls are noted first, to show that the refused double
    // click neither writes nor jumps anywhere.
    const String script = lines.Text();
    const Integer shown = Designer->CodeShown;
    // As it is not passed to the editor, the restriction takes effect just by this component being
    // alive. It has to exist during the call to Edit.
    TvrDesigner component(nullptr);
    component.Restrictions.Include(drDontEditReportScript);
    EXPECT_FALSE(ev->Edit());
    EXPECT_EQ(Memo->OnBeforePrint, "");
    EXPECT_EQ(lines.Text(), script);
    EXPECT_EQ(Designer->CodeShown, shown);
}

TEST_F(InspectorTest, LongListIsRightAlignedToTheValueColumn) {
    Inspect({Memo});
    TTickOverride clock([] { return Cardinal(100000); });
    PopupCloseTime = 0;
    // A wide name column leaves the values less room than the list needs, which brings about the
    // right alignment.
    Insp->SetNameColumnWidth(200);
    Insp->SelectRow(Insp->RowOf("Cursor"));
    SimulateMouseDown(Insp->ComboBtn, mbLeft, 5, 5);
    ASSERT_NE(Insp->ListForm(), nullptr);
    const int column = Insp->PB->Width() - Insp->NameColumnWidth();
    const int width = Insp->ListForm()->Width();
    // The position below is the one for a list at least as wide as the column.
    ASSERT_GE(width, column);
    const TPoint edit = Insp->Edit1->ClientToScreen(Point(0, 0));
    // The right edge lies 2 pixels inside that of the column. With the edit at 202, a column of 56
    // and a list of 120 it starts at 202 + 56 - 120 - 2 = 136. It never starts left of 0.
    EXPECT_EQ(Insp->ListForm()->Left(), std::max(0, edit.X + column - width - 2));
    EXPECT_GE(Insp->ListForm()->Left(), 0);
    Insp->ListForm()->Close();
}

TEST_F(InspectorTest, OwnerDrawnValuesAndEntries) {
    Inspect({Memo});
    TBitmap bmp(200, 40);
    TCanvas* c = bmp.Canvas();
    // Wipes the bitmap before each drawing, so ink from the one before cannot be mistaken for the
    // new one.
    auto clear = [&] {
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 200, 40));
    };
    // The check mark of True.
    Memo->SetWordWrap(true);
    TvrPropertyEditor* ww = Insp->RowItem(Insp->RowOf("WordWrap"))->Editor.get();
    clear();
    // Set by hand because the editor is painted here on its own, outside the inspector's drawing
    // of rows.
    ww->RowHeight = 16;
    ww->PaintValue(c, Rect(0, 0, 200, 16));
    EXPECT_EQ(c->Pixels(4, 7), clBlack) << "the mark through (4, 7)";
    // The stroke is repeated one pixel lower each time, so from 7 it also covers 8 and 9.
    EXPECT_EQ(c->Pixels(4, 9), clBlack) << "drawn three times";
    EXPECT_EQ(c->Pixels(0, 5), TColor(0x808080)) << "the grey box";
    Memo->SetWordWrap(false);
    clear();
    ww->PaintValue(c, Rect(0, 0, 200, 16));
    EXPECT_EQ(c->Pixels(4, 7), clWhite);
    // The brush swatch: solid black inside the grey outline.
    Memo->SetBrushStyle(bsSolid);
    TvrPropertyEditor* brush = Insp->RowItem(Insp->RowOf("BrushStyle"))->Editor.get();
    clear();
    brush->PaintValue(c, Rect(0, 0, 200, 16));
    EXPECT_EQ(c->Pixels(5, 6), clBlack);
    // Frame styles: a list 36 wider, a 32-pixel sample, two lines for fsDouble.
    const Integer font = Insp->RowOf("Frame");
    Insp->ToggleExpanded(font);
    Integer style = -1;
    // The sub-rows of "Frame" follow it at level 1, and the walk ends where that level does.
    for (Integer i = font + 1; i < Insp->RowCount() && Insp->RowLevel(i) == 1; ++i)
        if (Insp->RowName(i) == "Style") style = i;
    ASSERT_GE(style, 0);
    TvrPropertyEditor* fs = Insp->RowItem(style)->Editor.get();
    // The room for the sample line that is drawn beside each entry.
    EXPECT_EQ(fs->GetExtraListWidth(), 36);
    Memo->Frame()->SetStyle(fsSolid);
    clear();
    fs->PaintValue(c, Rect(0, 0, 200, 20));
    // Integer division gives 17 / 2 = 8, the row of pixels in the middle of the sample box.
    const int mid = (1 + 16) / 2;
    EXPECT_EQ(c->Pixels(1, mid), clBlack);
    EXPECT_EQ(c->Pixels(32, mid), clBlack);
    EXPECT_EQ(c->Pixels(33, 3), TColor(0x808080)) << "the box right edge";
    EXPECT_EQ(c->Pixels(10, 3), clWhite);
    Memo->Frame()->SetStyle(fsDouble);
    clear();
    fs->PaintValue(c, Rect(0, 0, 200, 20));
    // fsDouble draws at 7 and 9 and leaves the middle row 8 white, where fsSolid had its line.
    EXPECT_EQ(c->Pixels(10, mid - 1), clBlack);
    EXPECT_EQ(c->Pixels(10, mid), clWhite);
    EXPECT_EQ(c->Pixels(10, mid + 1), clBlack);
}

TEST_F(InspectorTest, PageKeysWheelDoubleClickAndKeysForTheDesigner) {
    Inspect({Memo});
    Insp->SelectRow(0);
    // The number of whole rows that fit in the visible area, which is how far a page key moves.
    const int page = Insp->Box->ClientRect().Height() / Insp->RowHeight();
    ASSERT_GT(page, 1);
    SimulateKey(Insp->Edit1, VK_NEXT);
    // From row 0 one page down lands on row number page, or on the last row if there are fewer.
    EXPECT_EQ(Insp->SelectedRow(), std::min(page, Insp->RowCount() - 1));
    for (int i = 0; i < 5; ++i) SimulateKey(Insp->Edit1, VK_NEXT);
    EXPECT_EQ(Insp->SelectedRow(), Insp->RowCount() - 1) << "clamped to the last row";
    SimulateKey(Insp->Edit1, VK_DOWN);
    EXPECT_EQ(Insp->SelectedRow(), Insp->RowCount() - 1);
    for (int i = 0; i < 5; ++i) SimulateKey(Insp->Edit1, VK_PRIOR);
    EXPECT_EQ(Insp->SelectedRow(), 0);
    SimulateKey(Insp->Edit1, VK_UP);
    EXPECT_EQ(Insp->SelectedRow(), 0);
    // A double click on a row with sub-rows opens and closes it; a press on its box does so at once.
    const Integer font = Insp->RowOf("Font");
    const int y = font * Insp->RowHeight() + 3;
    // A real double click begins with a single one, so both are played. At x = 60 they miss the
    // expand box.
    SimulateClick(Insp->PB, 60, y);
    SimulateDblClick(Insp->PB, 60, y);
    EXPECT_TRUE(Insp->RowItem(font)->Expanded);
    // At x = 5 the press falls on the expand box, and a single press is enough to close the row.
    SimulateMouseDown(Insp->PB, mbLeft, 5, y);
    SimulateMouseUp(Insp->PB, mbLeft, 5, y);
    EXPECT_FALSE(Insp->RowItem(font)->Expanded);
    // Keys of the window go on to the designer's own handler.
    std::vector<Word> keys;
    Designer->OnKeyDown = [&](TObject*, Word& key, TShiftState) { keys.push_back(key); };
    // The key is pressed in the edit box and must still reach the designer's handler.
    SimulateKey(Insp->Edit1, VK_DELETE, TShiftState{ssCtrl});
    EXPECT_NE(std::find(keys.begin(), keys.end(), VK_DELETE), keys.end());
}

TEST_F(InspectorTest, LockedInspectorDrawsNoRowsAndPlacesNoEditors) {
    Inspect({Memo});
    Insp->Lock();
    // While locked, painting leaves just the background colour. The scan samples every second
    // column of the first three rows and stops at the first pixel of another colour.
    Insp->PaintRows();
    TCanvas* c = Insp->BackBitmap()->Canvas();
    bool ink = false;
    for (int x = 0; x < Insp->BackBitmap()->Width() && !ink; x += 2)
        for (int yy = 0; yy < 3 * Insp->RowHeight(); ++yy)
            if (c->Pixels(x, yy) != TColor(ColorToRGB(Insp->Box->Color()))) ink = true;
    EXPECT_FALSE(ink);
    // Noted before the selection changes, since a locked inspector must leave the edit box where
    // it is.
    const int top = Insp->Edit1->Top();
    Insp->SelectRow(Insp->RowOf("Width"));
    EXPECT_EQ(Insp->Edit1->Top(), top) << "editors stay where they were";
    Insp->Unlock();
    // Selecting the same row again after unlocking puts the edit box in place, one pixel below the
    // top of the row.
    Insp->SelectRow(Insp->RowOf("Width"));
    EXPECT_EQ(Insp->Edit1->Top(), Insp->RowOf("Width") * Insp->RowHeight() + 1);
}

