// The designer window's text and frame tool bars: what their controls do to the selected objects,
// what they show for the selection, the dot-matrix style menu and the sample format.
#include "DesignerFormFixture.h"

#include "gui/Forms.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "report/designer/vrDesgnCtrls.h"
#include "report/designer/vrEditHighlight.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrReportTree.h"
#include "gui/ComCtrls.h"
#include "report/vrClassLine.h"
#include "report/vrCtrls.h"
#include "report/vrDMPClass.h"
#include "rtl/SysUtils.h"
#include "rtl/Streams.h"

#include <functional>

namespace {

// Works the designer's formatting controls and checks both directions: what a control does to the
// selected objects, and what the controls, the inspector and the report tree show afterwards.
// Select brings the controls in line with the selection; a button is then clicked, while a box or
// a picked colour is set first and applied by ToolButtonClick with that control as sender. Menus
// and dialogs take answers queued in a responder before the click. The dot-matrix tests set up a
// report and designer of their own.
class DesignerFormatTest : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        Data = Band("MasterData1");
        ASSERT_TRUE(Data);
    }
    TvrBand* Data = nullptr;
};

TEST_F(DesignerFormatTest, HintsComeFromTheStringTable) {
    struct Case {
        TControl* Control;
        const char* Hint;
    } cases[] = {{Form->AlignLeftsB, "齐左"}, {Form->BoldB, "粗体"}, {Form->ShadowB, "阴影"},
                 {Form->SetToGridB, "Fit to Grid"}, {Form->FrameWidthCB, "外框宽度"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.Control->Hint(), c.Hint) << c.Control->Name();
    // Menu items are reached by position. The rotation and printer style tests below rely on the
    // same places, so a reordered menu has to be followed there as well.
    EXPECT_EQ(Form->DMPPopup->Items()->Items(6)->Caption(), "宽");
    EXPECT_EQ(Form->RotationPopup->Items()->Items(2)->Caption(), "90度");
}

TEST_F(DesignerFormatTest, TheStyleListOpensWiderThanTheBox) {
    Report->Styles()->Add()->SetName("Heading");
    Form->FillStyleList();
    ASSERT_GE(Form->StyleCB->Items()->Count(), 2);
    EXPECT_EQ(Form->StyleCB->Width(), 96);
    Form->TextTB->Show();
    Form->StyleCB->SetDroppedDown(true);
    // The open list measures 120 against the box's 96, so it has a width of its own and doesn't
    // take over the box's.
    EXPECT_EQ(Form->StyleCB->DroppedListRect().Width(), 120);
    Form->StyleCB->SetDroppedDown(false);
}

// What a formatting button changes shows in the inspector at once; what the inspector changes
// shows in the report tree and, for the page's name, on its tab.
TEST_F(DesignerFormatTest, TheToolWindowsFollowAChange) {
    TvrMemoView* a = Add(Data, 0, 0, 100, 20, u"a");
    Select({a});
    TvrObjectInspector* insp = Form->ObjectInspector;
    ASSERT_GE(insp->RowOf("HAlign"), 0);
    EXPECT_EQ(insp->RowValue(insp->RowOf("HAlign")), "haLeft");
    Form->TextAlignRightB->Click();
    // The object is checked before the inspector, so a failure tells a button that did nothing
    // from an inspector that wasn't refreshed.
    ASSERT_EQ(a->HAlign(), TvrHAlign::haRight);
    EXPECT_EQ(insp->RowValue(insp->RowOf("HAlign")), "haRight");
    Form->FrameAllB->Click();
    ASSERT_EQ(a->Frame()->Typ(), (TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
    EXPECT_NE(insp->RowValue(insp->RowOf("Frame")), "");

    // Enters a value as a user would: SelectAll makes the typing replace the old value instead of
    // adding to it, and Enter commits it.
    auto typeInto = [insp](const String& row, const String& text) {
        insp->SelectRow(insp->RowOf(row));
        insp->Edit1->SelectAll();
        SimulateTyping(insp->Edit1, text);
        SimulateKey(insp->Edit1, VK_RETURN);
    };
    typeInto("Name", "Renamed");
    ASSERT_EQ(a->Name(), "Renamed");
    TTreeNode* node = Form->ReportTreeForm->NodeOf(a);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), "Renamed");

    Select({Form->Page()});
    // Renaming the page must change the tab's text without moving the tab or choosing another one,
    // so its index is kept for comparison.
    const int tab = Form->PageTabs->TabIndex();
    typeInto("Name", "Listing");
    ASSERT_EQ(Form->Page()->Name(), "Listing");
    EXPECT_EQ(Form->PageTabs->Tab(tab), "Listing");
    EXPECT_EQ(Form->PageTabs->TabIndex(), tab);
    EXPECT_EQ(Form->DesignerSelection, TvrObjectList{Form->Page()});
}

TEST_F(DesignerFormatTest, BoldSkipsAnUnmodifiableObjectAndTheSampleTakesTheLast) {
    Report->Styles()->Add()->SetName("Heading");
    TvrMemoView* a = Add(Data, 0, 0, 100, 20, u"a");
    TvrMemoView* locked = Add(Data, 120, 0, 100, 20, u"b");
    TvrMemoView* last = Add(Data, 240, 0, 100, 20, u"c");
    // All three start with the named style, so that losing it can be seen on the changed objects
    // and keeping it on the locked one.
    for (TvrMemoView* m : {a, locked, last})
        m->SetStyle("Heading");
    locked->Restrictions.Include(rfDontModify);
    last->SetHAlign(TvrHAlign::haRight);
    Select({a, locked, last});
    ASSERT_FALSE(Form->Modified());
    Form->BoldB->Click();
    EXPECT_TRUE(a->Font()->Style().Contains(fsBold));
    EXPECT_TRUE(last->Font()->Style().Contains(fsBold));
    EXPECT_FALSE(locked->Font()->Style().Contains(fsBold));
    // Formatting an object directly detaches it from its named style; the locked object is skipped
    // altogether and stays attached.
    EXPECT_EQ(a->Style(), "");
    EXPECT_EQ(last->Style(), "");
    EXPECT_EQ(locked->Style(), "Heading");
    EXPECT_TRUE(Form->Modified());
    // Just the last object was set to haRight, so this value in the sample shows which of the
    // three it was taken from.
    EXPECT_EQ(Form->SampleFormat()->Sample()->HAlign(), TvrHAlign::haRight);
    EXPECT_TRUE(Form->SampleFormat()->Sample()->Font()->Style().Contains(fsBold));
    // Raising the button again takes the bold off.
    Form->BoldB->Click();
    EXPECT_FALSE(a->Font()->Style().Contains(fsBold));
}

TEST_F(DesignerFormatTest, EachButtonSetsItsAttribute) {
    struct Case {
        // A member pointer names the button, and Form->*Button picks it from the test's own form.
        // Holds reads the attribute back from a memo.
        TToolButton* TvrDesignerForm::*Button;
        std::function<bool(TvrMemoView*)> Holds;
    } cases[] = {
        {&TvrDesignerForm::ItalicB, [](TvrMemoView* m) { return m->Font()->Style().Contains(fsItalic); }},
        {&TvrDesignerForm::UnderlineB, [](TvrMemoView* m) { return m->Font()->Style().Contains(fsUnderline); }},
        {&TvrDesignerForm::TextAlignRightB, [](TvrMemoView* m) { return m->HAlign() == TvrHAlign::haRight; }},
        {&TvrDesignerForm::TextAlignBlockB, [](TvrMemoView* m) { return m->HAlign() == TvrHAlign::haBlock; }},
        {&TvrDesignerForm::TextAlignCenterB, [](TvrMemoView* m) { return m->HAlign() == TvrHAlign::haCenter; }},
        {&TvrDesignerForm::TextAlignMiddleB, [](TvrMemoView* m) { return m->VAlign() == TvrVAlign::vaCenter; }},
        {&TvrDesignerForm::TextAlignBottomB, [](TvrMemoView* m) { return m->VAlign() == TvrVAlign::vaBottom; }},
        {&TvrDesignerForm::FrameLeftB, [](TvrMemoView* m) { return m->Frame()->Typ() == TvrFrameTypes{ftLeft}; }},
        {&TvrDesignerForm::ShadowB, [](TvrMemoView* m) { return m->Frame()->DropShadow(); }},
    };
    for (const Case& c : cases) {
        // Each round needs untouched objects: the FrameLeftB case expects exactly {ftLeft}, which
        // a frame left by an earlier button would spoil.
        TvrMemoView* a = Add(Data, 0, 0, 100, 20);
        TvrMemoView* b = Add(Data, 120, 0, 100, 20);
        Select({a, b});
        (Form->*c.Button)->Click();
        EXPECT_TRUE(c.Holds(a)) << (Form->*c.Button)->Name();
        EXPECT_TRUE(c.Holds(b)) << (Form->*c.Button)->Name();
        delete a;
        delete b;
    }
    TvrMemoView* m = Add(Data, 0, 0, 100, 20);
    Select({m});
    // The box's text is set first; ToolButtonClick then applies it, with the box as sender telling
    // which attribute is meant.
    Form->FontNameCB->SetText("Courier New");
    Form->ToolButtonClick(Form->FontNameCB);
    EXPECT_EQ(m->Font()->Name(), "Courier New");
}

TEST_F(DesignerFormatTest, ControlsShowTheOneSelectedObject) {
    TvrMemoView* m = Add(Data, 0, 0, 100, 20);
    m->SetHAlign(TvrHAlign::haCenter);
    m->SetVAlign(TvrVAlign::vaBottom);
    m->Frame()->SetTyp(TvrFrameTypes{ftTop, ftLeft});
    m->Frame()->SetWidth(1.5);
    m->Frame()->SetDropShadow(true);
    // The font is changed on a copy and handed back through SetFont. Assign comes first so that
    // the name and the other attributes stay as they were.
    TFont f;
    f.Assign(*m->Font());
    f.SetStyle(TFontStyles{fsItalic});
    f.SetSize(14);
    m->SetFont(&f);
    Select({m});
    EXPECT_EQ(Form->FontSizeCB->Text(), "14");
    EXPECT_FALSE(Form->BoldB->Down());
    EXPECT_TRUE(Form->ItalicB->Down());
    EXPECT_TRUE(Form->TextAlignCenterB->Down());
    EXPECT_FALSE(Form->TextAlignLeftB->Down());
    EXPECT_TRUE(Form->TextAlignBottomB->Down());
    EXPECT_TRUE(Form->FrameTopB->Down());
    EXPECT_TRUE(Form->FrameLeftB->Down());
    EXPECT_FALSE(Form->FrameBottomB->Down());
    EXPECT_TRUE(Form->ShadowB->Down());
    EXPECT_EQ(Form->FrameWidthCB->Text(), "1.5");
    // Index 0 is the entry for no style, which is what an object without a named style shows.
    EXPECT_EQ(Form->StyleCB->ItemIndex(), 0);
    // Two selected: the boxes are empty and every check button is raised.
    TvrMemoView* other = Add(Data, 200, 0, 100, 20);
    Select({m, other});
    EXPECT_EQ(Form->FontSizeCB->Text(), "");
    EXPECT_EQ(Form->FrameWidthCB->Text(), "");
    for (TToolButton* b : {Form->ItalicB, Form->TextAlignCenterB, Form->FrameTopB, Form->ShadowB})
        EXPECT_FALSE(b->Down()) << b->Name();
    // Showing the state runs none of the commands.
    EXPECT_FALSE(Form->Modified());
}

TEST_F(DesignerFormatTest, WhatIsEnabledFollowsTheFirstSelectedObject) {
    auto* line = Add<TvrLineView>(Data, 0, 0, 100, 0);
    Select({line});
    // Buttons and a combo box have different classes; the casts give the braced list one element
    // type to loop over.
    for (TControl* c : {static_cast<TControl*>(Form->FrameTopB), static_cast<TControl*>(Form->FrameAllB),
                        static_cast<TControl*>(Form->ShadowB), static_cast<TControl*>(Form->TextAlignLeftB),
                        static_cast<TControl*>(Form->StyleCB)})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    // A line still takes a frame colour and width, although the buttons for the frame's sides are
    // off for it.
    for (TControl* c : {static_cast<TControl*>(Form->FrameColorB), static_cast<TControl*>(Form->FrameWidthCB)})
        EXPECT_TRUE(c->Enabled()) << c->Name();
    TvrMemoView* m = Add(Data, 0, 30, 100, 20);
    Select({m});
    for (TControl* c : {static_cast<TControl*>(Form->FrameTopB), static_cast<TControl*>(Form->TextAlignLeftB),
                        static_cast<TControl*>(Form->StyleCB), static_cast<TControl*>(Form->FillColorB),
                        static_cast<TControl*>(Form->FontNameCB), static_cast<TControl*>(Form->FontB)})
        EXPECT_TRUE(c->Enabled()) << c->Name();
    EXPECT_TRUE(Form->BringToFrontCmd->Enabled());
    EXPECT_TRUE(Form->EditCmd->Enabled());
    // The page itself: nothing to stack, no text buttons.
    Select({Form->Page()});
    EXPECT_FALSE(Form->BringToFrontCmd->Enabled());
    EXPECT_FALSE(Form->SetToGridB->Enabled());
    EXPECT_FALSE(Form->TextAlignLeftB->Enabled());
    EXPECT_FALSE(Form->TabOrderMI->Visible());
}

TEST_F(DesignerFormatTest, FrameButtonsAndWidth) {
    TvrMemoView* m = Add(Data, 0, 0, 100, 20);
    Select({m});
    Form->FrameAllB->Click();
    EXPECT_EQ(m->Frame()->Typ(), (TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
    EXPECT_TRUE(Form->FrameBottomB->Down()) << "the buttons follow at once";
    // The button is already down after FrameAllB, so this click takes the bottom side away and
    // leaves the other three.
    Form->FrameBottomB->Click();
    EXPECT_EQ(m->Frame()->Typ(), (TvrFrameTypes{ftLeft, ftRight, ftTop}));
    Form->FrameNoB->Click();
    EXPECT_EQ(m->Frame()->Typ(), TvrFrameTypes());
    struct Case {
        const char* Text;
        Extended Width;
    } cases[] = {{"0,5", 0.5}, {" 1.5 ", 1.5}, {"2", 2}, {"0,1", 0.1}};
    for (const Case& c : cases) {
        Form->FrameWidthCB->SetText(c.Text);
        Form->ToolButtonClick(Form->FrameWidthCB);
        EXPECT_DOUBLE_EQ(m->Frame()->Width(), c.Width) << c.Text;
        // The width has to reach the single lines of the frame as well as the frame itself.
        EXPECT_DOUBLE_EQ(m->Frame()->TopLine()->Width, c.Width) << c.Text;
    }
    Form->FrameWidthCB->SetText("thin");
    EXPECT_THROW(Form->ToolButtonClick(Form->FrameWidthCB), EConvertError);
    // 0.1 is left from the last case of the table: the text that failed to convert changed
    // nothing.
    EXPECT_DOUBLE_EQ(m->Frame()->Width(), 0.1);
}

TEST_F(DesignerFormatTest, AFontSizeThatIsNoNumberRaisesAndChangesNothing) {
    TvrMemoView* a = Add(Data, 0, 0, 100, 20);
    TvrMemoView* b = Add(Data, 120, 0, 100, 20);
    Select({a, b});
    // Both memos are new and have the same default size, so one value serves for both.
    const int before = a->Font()->Size();
    Form->FontSizeCB->SetText("big");
    EXPECT_THROW(Form->ToolButtonClick(Form->FontSizeCB), EConvertError);
    EXPECT_EQ(a->Font()->Size(), before);
    EXPECT_EQ(b->Font()->Size(), before);
    EXPECT_FALSE(Form->Modified());
    // Enter in the box applies what it holds.
    Form->FontSizeCB->SetText("16");
    // KeyDown gets a key but no sender, so the focus is what tells it which box Enter applies to.
    Form->FontSizeCB->SetFocus();
    ASSERT_TRUE(Form->FontSizeCB->Focused());
    Word key = VK_RETURN;
    Form->KeyDown(key, TShiftState());
    // A key set to 0 counts as handled and goes no further.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(a->Font()->Size(), 16);
    EXPECT_EQ(b->Font()->Size(), 16);
}

TEST_F(DesignerFormatTest, FitToGridRoundsToTheGridSteps) {
    Form->Workspace->GridX = Form->Workspace->GridY = 4;
    // With steps of 4, left 5 is 1.25 steps and goes to 4, top 7 is 1.75 steps and goes to 8.
    // Height 1 is a quarter step, which would round to nothing and is raised to one step.
    TvrMemoView* m = Add(Data, 5, 7, 2, 1);
    Select({m});
    Form->SetToGridB->Click();
    EXPECT_DOUBLE_EQ(m->Left(), 4);
    EXPECT_DOUBLE_EQ(m->Top(), 8);
    EXPECT_DOUBLE_EQ(m->Width(), 4) << "2 is rounded to 4";
    EXPECT_DOUBLE_EQ(m->Height(), 4) << "a height of 0 becomes one step";
}

TEST_F(DesignerFormatTest, RotationTurnsTextObjectsOnly) {
    TvrMemoView* m = Add(Data, 0, 0, 100, 20);
    auto* picture = Add<TvrShapeView>(Data, 120, 0, 50, 50);
    // The shape comes first in the selection, so the command must look past the first object to
    // find the text object it can turn.
    Select({picture, m});
    // The rotation button opens its menu.
    TScriptedResponder user;
    TInteractionScope scope(user);
    // The menu opens inside Click, so the choice has to be queued before it; the item is picked by
    // its caption.
    user.MenuItem("90度");
    Form->RotateB->Click();
    EXPECT_EQ(user.Pending(), 0);
    EXPECT_EQ(m->Rotation(), 90);
    EXPECT_DOUBLE_EQ(picture->Width(), 50);
    EXPECT_TRUE(Form->Modified());
    Form->RotationPopup->Items()->Items(4)->Click();
    // The angle is set, not added: 270 after 90 gives 270 and not 360.
    EXPECT_EQ(m->Rotation(), 270);
}

TEST_F(DesignerFormatTest, StyleBoxAppliesAndClearsANamedStyle) {
    TvrStyleItem* style = Report->Styles()->Add();
    style->SetName("Heading");
    style->Color = clYellow;
    // The style was added straight to the report, so the box's list has to be filled again before
    // it can offer it.
    Form->FillStyleList();
    // The entry for no style and "Heading", which puts the new style at index 1.
    ASSERT_EQ(Form->StyleCB->Items()->Count(), 2);
    EXPECT_EQ(Form->StyleCB->Items()->Strings(0), "没有样式");
    TvrMemoView* m = Add(Data, 0, 0, 100, 20);
    Select({m});
    Form->StyleCB->SetItemIndex(1);
    Form->ToolButtonClick(Form->StyleCB);
    EXPECT_EQ(m->Style(), "Heading");
    EXPECT_EQ(m->Color(), clYellow);
    // Selecting the memo again makes the box read the style back from the object instead of
    // keeping the index set above.
    Select({m});
    EXPECT_EQ(Form->StyleCB->ItemIndex(), 1);
    Form->StyleCB->SetItemIndex(0);
    Form->ToolButtonClick(Form->StyleCB);
    EXPECT_EQ(m->Style(), "");
}

TEST_F(DesignerFormatTest, ColoursPickedFromTheDropDowns) {
    TvrMemoView* m = Add(Data, 0, 0, 100, 20);
    Select({m});
    struct Case {
        TToolButton* Button;
        TColor Color;
    } cases[] = {{Form->FillColorB, clAqua}, {Form->FrameColorB, clRed}, {Form->FontColorB, clBlue}};
    for (const Case& c : cases) {
        // The three buttons share PickedColor, and the sender decides whether it becomes the fill,
        // frame or font colour. It must be set anew before each call.
        Form->PickedColor = c.Color;
        Form->ToolButtonClick(c.Button);
    }
    EXPECT_EQ(m->Color(), clAqua);
    EXPECT_EQ(m->Frame()->Color(), clRed);
    EXPECT_EQ(m->Font()->Color(), clBlue);
}

// The drop-down a colour or line-style button has just opened.
template <class T> T* OpenSelector() {
    // Goes from the last form to the first and passes over hidden ones. The result is null when no
    // visible form owns a T, so callers check it before use.
    for (int i = Screen()->FormCount() - 1; i >= 0; --i)
        if (Screen()->Forms(i)->Visible())
            for (int j = 0; j < Screen()->Forms(i)->ComponentCount(); ++j)
            if (auto* s = dynamic_cast<T*>(Screen()->Forms(i)->Components(j))) return s;
    return nullptr;
}

TEST_F(DesignerFormatTest, DropDownsStartFromTheFirstViewAndApplyWhatIsPicked) {
    TvrMemoView* m = Add(Data, 0, 0, 100, 20);
    m->SetColor(clLime);
    m->Frame()->SetColor(clMaroon);
    // The page is selected first, yet the drop-downs must take their starting colours from the
    // memo, the first view in the selection.
    Select({Form->Page(), m});
    struct Case {
        TToolButton* Button;
        TColor Preset;
    } cases[] = {{Form->FillColorB, clLime}, {Form->FrameColorB, clMaroon}, {Form->FontColorB, clBlack}};
    for (const Case& c : cases) {
        c.Button->Click();
        auto* selector = OpenSelector<TvrColorSelector>();
        ASSERT_TRUE(selector) << c.Button->Name();
        EXPECT_EQ(selector->SelectedColor, c.Preset) << c.Button->Name();
        // The equal tag ties the drop-down to the button that opened it.
        EXPECT_EQ(selector->Tag(), c.Button->Tag());
        // The third colour of the first row.
        SimulateMouseUp(selector, mbLeft, 5 + 2 * 18 + 4, 9);
    }
    // The click was at x = 5 + 2 * 18 + 4 = 45, which is 4 pixels into the third cell when cells
    // of 18 start at 5; the third colour has index 2.
    const TColor third = vrColorPalette()[2];
    EXPECT_EQ(m->Color(), third);
    EXPECT_EQ(m->Frame()->Color(), third);
    EXPECT_EQ(m->Font()->Color(), third);
    Form->FrameStyleB->Click();
    auto* lines = OpenSelector<TvrLineSelector>();
    ASSERT_TRUE(lines);
    // y = 5 + 2 * 16 + 4 = 41 falls in the third row of 16 pixels, the dotted line.
    SimulateMouseUp(lines, mbLeft, 20, 5 + 2 * 16 + 4);
    EXPECT_EQ(m->Frame()->Style(), fsDot);
}

TEST_F(DesignerFormatTest, HighlightOkCopiesToTheOtherTextObjects) {
    TvrMemoView* first = Add(Data, 0, 0, 100, 20);
    TvrMemoView* other = Add(Data, 120, 0, 100, 20);
    Select({first, other});
    ASSERT_TRUE(Form->HighlightB->Enabled());
    TScriptedResponder user;
    TInteractionScope scope(user);
    // One editor answer is queued for two selected objects, so the second can get its condition
    // only by the copying after OK.
    user.Form([](TCustomForm* f) {
        static_cast<TvrHighlightEditorForm*>(f)->ConditionE->SetText("Value > 1");
        return mrOk;
    });
    Form->HighlightB->Click();
    EXPECT_EQ(first->Highlight()->Condition(), "Value > 1");
    EXPECT_EQ(other->Highlight()->Condition(), "Value > 1");
    EXPECT_TRUE(Form->Modified());
}

TEST_F(DesignerFormatTest, TheFontDialogStartsWithTheFirstObjectsFontAndSetsAll) {
    TvrMemoView* a = Add(Data, 0, 0, 100, 20);
    TvrMemoView* b = Add(Data, 120, 0, 100, 20);
    TFont f;
    f.Assign(*a->Font());
    // Only the first memo gets size 13, so this size in the dialog's request shows whose font it
    // started from.
    f.SetSize(13);
    a->SetFont(&f);
    Select({a, b});
    TScriptedResponder user;
    TInteractionScope scope(user);
    TInteractionAnswer chosen;
    chosen.Result = mrOk;
    chosen.FontName = "Courier New";
    chosen.FontSize = 15;
    user.Add(chosen);
    Form->FontB->Click();
    // One dialog serves the whole selection.
    ASSERT_EQ(user.Requests().size(), 1u);
    EXPECT_EQ(user.Requests()[0].Kind, TInteractionKind::Font);
    EXPECT_EQ(user.Requests()[0].FontSize, 13);
    for (TvrMemoView* m : {a, b}) {
        EXPECT_EQ(m->Font()->Name(), "Courier New");
        EXPECT_EQ(m->Font()->Size(), 15);
    }
    // Cancelled: no font changes, yet the objects count as handled.
    Form->SetModified(false);
    // Modified was cleared just before, so the flag found set below comes from the cancelled run
    // alone.
    user.Cancel();
    Form->FontB->Click();
    EXPECT_EQ(a->Font()->Size(), 15);
    EXPECT_TRUE(Form->Modified());
}

// Every formatting step undone, one at a time, gives back the report's text before that step, and
// in the end the text of the report as it was opened.
TEST_F(DesignerFormatTest, FormattingUndoneStepByStepReturnsTheOpenedReport) {
    // The tops 2 and 4 and the widths 100 and 60 differ on purpose: aligning tops and making
    // widths equal would otherwise change nothing, and the check after each step would fail.
    Add(Data, 10, 2, 100, 20, u"总计 \U0001F600");
    Add(Data, 150, 4, 60, 16, u"second");
    Form->ReloadReport();
    // The whole report as saved text is the measure here, so a difference in any stored property
    // shows up.
    auto saved = [this] {
        TStringStream stream;
        Report->SaveToStream(stream);
        return stream.DataString();
    };
    // The memos are looked up by name each time instead of being kept as pointers, which need not
    // outlive a reload of the report.
    auto memos = [this]() -> std::vector<TvrComponent*> {
        return {Report->FindObject("Memo2"), Report->FindObject("Memo3")};
    };
    const std::vector<std::function<void()>> steps = {
        [&] { Form->BoldB->Click(); },
        [&] { Form->FrameAllB->Click(); },
        [&] {
            Form->PickedColor = clYellow;
            Form->ToolButtonClick(Form->FillColorB);
        },
        [&] { Form->RotationPopup->Items()->Items(2)->Click(); },
        [&] { Form->AlignTopsB->Click(); },
        [&] { Form->SameWidthB->Click(); },
    };
    // texts[0] is the opened report and texts[i] the report after step i; six steps make seven
    // texts.
    std::vector<String> texts{saved()};
    for (const auto& step : steps) {
        Select(memos());
        ASSERT_EQ(Form->DesignerSelection.size(), 2u);
        step();
        texts.push_back(saved());
        // A step without effect would make its undo look right even if the undo did nothing.
        ASSERT_NE(texts.back(), texts[texts.size() - 2]) << "each step changes the report";
    }
    // Runs from the last step down to 1, comparing with the text before each: undoing step 6 must
    // give texts[5]. Stopping above 0 also keeps the unsigned index from wrapping round.
    for (size_t i = texts.size() - 1; i > 0; --i) {
        ASSERT_TRUE(Form->UndoCmd->Enabled()) << i;
        Form->Undo();
        EXPECT_EQ(saved(), texts[i - 1]) << "undoing step " << i;
    }
    // Six undos use up the history; nothing from before the reload, such as adding the memos, can
    // be undone.
    EXPECT_FALSE(Form->UndoCmd->Enabled());
}

// Replaces the base SetUp instead of extending it, so the report and the designer are created
// here. DotMatrixReport is set before the designer is made, and the test then expects a TvrDMPPage
// as the page it shows.
class DesignerDMPFormatTest : public DesignerFormFixture {
protected:
    void SetUp() override {
        vrDesignerStartUp();
        Report = std::make_unique<TvrReport>(nullptr);
        Report->DotMatrixReport = true;
        Form = new TvrDesignerForm(nullptr, Report.get(), false);
        Form->Show();
    }
};

TEST_F(DesignerDMPFormatTest, FontButtonOpensThePrinterStyles) {
    auto* page = dynamic_cast<TvrDMPPage*>(Form->Page());
    ASSERT_TRUE(page);
    // This report starts without the MasterData1 band the other tests use, so a band is built by
    // hand, with a name and a size, before a memo is put on it.
    auto* band = new TvrMasterData(page);
    band->CreateUniqueName();
    band->SetBounds(0, 50, 700, 40);
    auto* m = Add<TvrDMPMemoView>(band, 0, 0, 100, 20);
    Select({m});
    EXPECT_FALSE(Form->FontNameCB->Enabled());
    EXPECT_FALSE(Form->FontSizeCB->Enabled());
    EXPECT_TRUE(Form->FontB->Enabled());
    EXPECT_EQ(Form->FontB->DropdownMenu(), Form->DMPPopup);
    // Without a click handler the button does nothing but open its drop-down menu, so no font
    // dialog can come up for a dot-matrix object.
    EXPECT_FALSE(Form->FontB->OnClick);
    TMenuItem* wide = Form->DMPPopup->Items()->Items(6);
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.MenuItem("宽");
    Form->FontB->Click();
    EXPECT_EQ(user.Pending(), 0);
    EXPECT_TRUE(m->FontStyle().Contains(fsxWide));
    // The item's check mark has to follow the object's style after each change.
    EXPECT_TRUE(wide->Checked());
    // Clicked directly this time, without the button's menu: a second choice of the same style
    // takes it off again.
    wide->Click();
    EXPECT_FALSE(m->FontStyle().Contains(fsxWide));
    EXPECT_FALSE(wide->Checked());
}

} // namespace
