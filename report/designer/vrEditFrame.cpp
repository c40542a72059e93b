// The frame editor.
#include "report/designer/vrEditFrame.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/ImgList.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnCtrls.h"
#include "report/vrClassView.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/SysUtils.h"

namespace {

// Edits a frame's sides, line colours, styles and widths, and its drop shadow, on a TvrFrame that
// the form owns. Each tool button and width box carries a command number in its tag; its handler
// passes that to Command, which changes the frame at once and ends by calling RefreshControls.
// Colours and line styles take a detour through a drop-down selector, which writes its choice and
// then issues a command of its own. Since changes go straight into the form's frame, Cancel does
// not undo them there, and the caller must copy the frame back only after OK.
TToolBar* MakeBar(TForm* form, int top, int width) {
    auto* bar = new TToolBar(form);
    bar->SetParent(form);
    bar->SetAlign(alNone);
    bar->SetBounds(8, top, width, 26);
    bar->SetFlat(true);
    bar->SetImages(GetResources().GetDesignerImages());
    return bar;
}

// The tag is the command number that the click handler passes to Command, so it must match a case
// there. The bar's owner also owns the button, while the bar is only its parent.
TToolButton* MakeButton(TToolBar* bar, int tag, int image, TToolButtonStyle style, const String& hint) {
    auto* b = new TToolButton(bar->Owner());
    b->SetParent(bar);
    b->SetTag(tag);
    b->SetImageIndex(image);
    b->SetStyle(style);
    b->SetHint(hint);
    b->SetShowHint(true);
    return b;
}

// As with the buttons, the tag is the box's command number. The style is left alone, so widths
// outside the list can be typed.
TComboBox* MakeBox(TToolBar* bar, int tag, int width, std::initializer_list<const char*> entries) {
    auto* box = new TComboBox(bar->Owner());
    box->SetParent(bar);
    box->SetTag(tag);
    box->SetWidth(width);
    for (const char* e : entries) box->Items()->Add(e);
    return box;
}

} // namespace

ORV_META_IMPL(TvrFrameEditorForm)
void TvrFrameEditorForm::DeclareMeta(meta::Class<TvrFrameEditorForm>&) {}

TvrFrameEditorForm::TvrFrameEditorForm(TComponent* AOwner)
    : TForm(AOwner), FFrame(std::make_unique<TvrFrame>()) {
    SetName("vrFrameEditorForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(260);
    SetClientHeight(158);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    SetKeyPreview(true);
    auto res = [](int id) { return GetResourceStringById(id); };

    ToolBar1 = MakeBar(this, 8, 244);
    TopB = MakeButton(ToolBar1, 1, 32, tbsCheck, res(5201));
    BottomB = MakeButton(ToolBar1, 2, 33, tbsCheck, res(5202));
    LeftB = MakeButton(ToolBar1, 3, 34, tbsCheck, res(5203));
    RightB = MakeButton(ToolBar1, 4, 35, tbsCheck, res(5209));
    AllB = MakeButton(ToolBar1, 5, 36, tbsButton, res(5210));
    NoneB = MakeButton(ToolBar1, 6, 37, tbsButton, res(5211));

    ToolBar2 = MakeBar(this, 38, 244);
    ColorB = MakeButton(ToolBar2, 7, 39, tbsButton, res(5212));
    StyleB = MakeButton(ToolBar2, 8, 40, tbsButton, res(5213));
    WidthCB = MakeBox(ToolBar2, 9, 60, {"0,1", "0,5", "1", "1,5", "2", "3", "4", "5", "6", "7", "8", "9", "10"});

    ToolBar3 = MakeBar(this, 68, 244);
    ShadowB = MakeButton(ToolBar3, 10, 60, tbsCheck, res(5214));
    ShadowColorB = MakeButton(ToolBar3, 11, 39, tbsButton, res(5215));
    ShadowWidthCB = MakeBox(ToolBar3, 12, 60, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    for (TToolBar* bar : {ToolBar1, ToolBar2, ToolBar3}) {
        bar->ArrangeButtons();
        for (int i = 0; i < bar->ButtonCount(); ++i) {
            TToolButton* b = bar->Buttons(i);
            // The button pointer is captured by value, so each handler keeps its own button rather
            // than the loop's last one.
            b->OnClick = [this, b](TObject*) { Command(static_cast<int>(b->Tag())); };
        }
    }
    // The width boxes sit after the buttons of their bars.
    WidthCB->SetBounds(54, 2, 60, 21);
    ShadowWidthCB->SetBounds(54, 2, 60, 21);
    // A width takes effect when chosen from the list, or left after typing.
    for (TComboBox* box : {WidthCB, ShadowWidthCB}) {
        // RefreshControls also sets the text of these boxes. The flag keeps any event raised by
        // that from starting a command, which would end in another refresh.
        box->OnSelect = [this, box](TObject*) {
            if (!FRefreshing) Command(static_cast<int>(box->Tag()));
        };
        box->OnExit = box->OnSelect;
    }

    LineCB = new TComboBox(this);
    LineCB->SetParent(this);
    LineCB->SetBounds(8, 100, 150, 21);
    LineCB->SetStyle(csDropDownList);
    // The order fixes the meaning of the index in SelectedLine and RefreshControls: 0 all lines, 1
    // left, 2 right, 3 top, 4 bottom.
    for (int id : {5208, 5206, 5207, 5204, 5205}) LineCB->Items()->Add(res(id));
    // Starts on the left line, not on "all lines": with index 0 the first refresh would already
    // copy the left line over the other three.
    LineCB->SetItemIndex(1);
    // Brings up the width of the newly chosen line. Choosing index 0 also changes the frame right
    // away, because the refresh then evens out all four lines.
    LineCB->OnSelect = [this](TObject*) { RefreshControls(); };

    OkB = new TButton(this);
    OkB->SetParent(this);
    OkB->SetBounds(96, 128, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB = new TButton(this);
    CancelB->SetParent(this);
    CancelB->SetBounds(177, 128, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    SetCaption(res(5200));
    OkB->SetCaption(res(1));
    CancelB->SetCaption(res(2));
    vrMirrorForReadingOrder(this);
}

TvrFrameEditorForm::~TvrFrameEditorForm() = default;

TvrFrameLine* TvrFrameEditorForm::SelectedLine() const {
    switch (LineCB->ItemIndex()) {
    case 2:
        return FFrame->RightLine();
    case 3:
        return FFrame->TopLine();
    case 4:
        return FFrame->BottomLine();
    // Covers index 0 and 1, and also -1 when nothing is selected, so the result is always one of
    // the frame's four lines.
    default:
        return FFrame->LeftLine();
    }
}

void TvrFrameEditorForm::RefreshControls() {
    FRefreshing = true;
    // Clears the flag on every way out, an exception included; if it stayed set, the width boxes
    // would stop reacting.
    TScopeExit done([this] { FRefreshing = false; });
    TopB->SetDown(FFrame->Typ().Contains(ftTop));
    BottomB->SetDown(FFrame->Typ().Contains(ftBottom));
    LeftB->SetDown(FFrame->Typ().Contains(ftLeft));
    RightB->SetDown(FFrame->Typ().Contains(ftRight));
    ShadowB->SetDown(FFrame->DropShadow());
    WidthCB->SetText(FloatToStr(SelectedLine()->Width));
    ShadowWidthCB->SetText(FloatToStr(FFrame->ShadowWidth()));
    // This makes the "all lines" choice work: commands change only the left line, and the refresh
    // after them spreads it. Typing 2 as the width sets the left line to 2 here in Command, and
    // then all four lines become 2.
    if (LineCB->ItemIndex() == 0) {
        const TvrFrameLine* left = FFrame->LeftLine();
        // The values are copied out first, so that the setters, which change the frame this line
        // belongs to, cannot alter what is still to be read.
        const TvrFrameStyle style = left->Style;
        const TColor color = left->Color;
        const Extended width = left->Width;
        FFrame->SetStyle(style);
        FFrame->SetColor(color);
        FFrame->SetWidth(width);
    }
}

void TvrFrameEditorForm::OpenSelector(TToolButton* button, bool colors) {
    if (colors) {
        auto* selector = new TvrColorSelector(button);
        selector->OnSelected = [this, selector](TObject*) {
            const TColor color = selector->SelectedColor;
            // Tag 11 is the shadow colour button; the other colour button, 7, applies to the line
            // selected at the moment of the choice, not at the moment of opening.
            if (selector->Tag() == 11)
                FFrame->SetShadowColor(color);
            else
                SelectedLine()->Color = color;
            // Ten times the tag gives 70 or 110. Command has no case for either, so the call only
            // refreshes the controls, which also spreads the colour when all lines are chosen.
            Command(static_cast<int>(selector->Tag()) * 10);
        };
        Selector = selector;
    } else {
        auto* selector = new TvrLineSelector(button);
        selector->OnSelected = [this, selector](TObject*) {
            SelectedLine()->Style = static_cast<TvrFrameStyle>(selector->SelectedStyle);
            Command(80);
        };
        Selector = selector;
    }
}

void TvrFrameEditorForm::Command(int tag) {
    // Set up before the switch so that it also runs when a width text fails to convert; the box
    // then goes back to showing the stored width.
    TScopeExit refresh([this] { RefreshControls(); });
    // Changes one side and leaves the others: the current set is read, altered and written back
    // whole.
    auto setType = [this](TvrFrameType type, bool on) {
        TvrFrameTypes sides = FFrame->Typ();
        if (on)
            sides.Include(type);
        else
            sides.Exclude(type);
        FFrame->SetTyp(sides);
    };
    switch (tag) {
    case 1:
        setType(ftTop, TopB->Down());
        break;
    case 2:
        setType(ftBottom, BottomB->Down());
        break;
    case 3:
        setType(ftLeft, LeftB->Down());
        break;
    case 4:
        setType(ftRight, RightB->Down());
        break;
    case 5:
        // Only the frame is changed here; the refresh then presses or releases the four side
        // buttons to match.
        FFrame->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
        break;
    case 6:
        FFrame->SetTyp(TvrFrameTypes());
        break;
    case 7:
        OpenSelector(ColorB, true);
        break;
    case 8:
        OpenSelector(StyleB, false);
        break;
    case 9:
        SelectedLine()->Width = StrToFloatLoose(WidthCB->Text());
        break;
    case 10:
        FFrame->SetDropShadow(ShadowB->Down());
        break;
    case 11:
        OpenSelector(ShadowColorB, true);
        break;
    case 12:
        FFrame->SetShadowWidth(StrToFloatLoose(ShadowWidthCB->Text()));
        break;
    default:
        // 70, 80 and 110: the selectors have set their choice already.
        break;
    }
}

void TvrFrameEditorForm::DoShow() {
    TForm::DoShow();
    // The caller has filled Frame by now, so the controls set up in the constructor first get
    // their real values here.
    RefreshControls();
}

void TvrFrameEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    }
}
