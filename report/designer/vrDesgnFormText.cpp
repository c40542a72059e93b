// TvrDesignerForm: the text and frame tool bars, the rotation and dot-matrix style menus, one
// handler for all their controls, the state the controls show for the selection, and the list of
// the report's styles.
#include "report/designer/vrDesgnForm.h"

#include "classes/MetaProps.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrEditHighlight.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassLine.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrCtrls.h"
#include "report/vrDMPClass.h"
#include "report/vrRes.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The style box: its list opens 120 pixels wide, wider than the box, as style names run long.
class TvrStyleComboBox : public TComboBox {
public:
    using TComboBox::TComboBox;
    static constexpr int ListWidth = 120;

protected:
    // This only ever widens: a placement 96 pixels wide becomes 120, one of 200 stays 200.
    void PlaceList(TListPlacement& Placement) override { Placement.Width = std::max(Placement.Width, ListWidth); }
};

// The frame of a view or of a report page (nullptr for other objects).
TvrFrame* FormatFrameOf(TvrComponent* o) {
    if (auto* v = dynamic_cast<TvrView*>(o)) return v->Frame();
    if (auto* p = dynamic_cast<TvrReportPage*>(o)) return p->Frame();
    // ToolButtonClick asks for the frame of whatever is selected, so the cases that use it have to
    // test for nullptr first.
    return nullptr;
}

// The printer style of a dot-matrix text, line or page; false for other objects.
bool FormatDMPStyleOf(TvrComponent* o, TvrDMPFontStyles& style) {
    // When the result is false, style is left as the caller passed it, so it has to be read
    // together with the result.
    if (auto* m = dynamic_cast<TvrDMPMemoView*>(o)) style = m->FontStyle();
    else if (auto* l = dynamic_cast<TvrDMPLineView*>(o)) style = l->FontStyle();
    else if (auto* p = dynamic_cast<TvrDMPPage*>(o)) style = p->FontStyle();
    else return false;
    return true;
}

// The counterpart of FormatDMPStyleOf, for the same three classes; other objects are passed over
// silently. A class added to one of the two has to be added to the other, or its style would be
// read and never written back.
void FormatSetDMPStyle(TvrComponent* o, const TvrDMPFontStyles& style) {
    if (auto* m = dynamic_cast<TvrDMPMemoView*>(o)) m->SetFontStyle(style);
    else if (auto* l = dynamic_cast<TvrDMPLineView*>(o)) l->SetFontStyle(style);
    else if (auto* p = dynamic_cast<TvrDMPPage*>(o)) p->SetFontStyle(style);
}

// A TvrDMPCommand counts here although FormatDMPStyleOf finds no printer style on it: the font
// button is enabled for it, while the items of the printer style menu stay unchecked.
bool FormatIsDMPObject(TvrComponent* o) {
    TvrDMPFontStyles unused;
    return FormatDMPStyleOf(o, unused) || dynamic_cast<TvrDMPCommand*>(o);
}

// A frame width typed with "," or "." as the decimal separator; blanks do not count.
Extended FormatFrameWidth(const String& text) {
    // The text is brought to one form before it is converted: " 1,5" and "1.5" both become "1.5"
    // and give 1.5.
    String s;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        s += c == ',' ? '.' : c;
    }
    // The separator is changed in a local copy of the settings, so the conversion does not depend
    // on the user's locale and the program's own settings stay as they are.
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = '.';
    return StrToFloat(s, fs);
}

// The rotation of each item of the rotation menu.
constexpr int vrRotations[5] = {0, 45, 90, 180, 270};

} // namespace

// The tag is what ToolButtonClick goes by to choose the action, so it has to match a case there
// unless the button gets a handler of its own. A hintId of 0 means no hint and a negative image
// means no picture.
TToolButton* TvrDesignerForm::AddToolButton(TToolBar* bar, const char* name, int tag, int hintId, int image,
                                            TToolButtonStyle style) {
    auto* b = new TToolButton(this);
    if (name && *name) b->SetName(name);
    b->SetStyle(style);
    b->SetTag(tag);
    if (image >= 0) b->SetImageIndex(image);
    b->SetShowHint(true);
    b->SetParent(bar);
    // The text itself is not set here: the entry notes the control with the id of its caption and
    // the id of its hint, 0 standing for none. Menu items fill the caption id instead.
    if (hintId) FLocalTexts.push_back({b, 0, hintId});
    // A drop-down button gets no handler because its menu items carry the click themselves.
    if (style != tbsSeparator && style != tbsDropDown) b->OnClick = [this](TObject* s) { ToolButtonClick(s); };
    return b;
}

// Builds the controls of the text and frame bars and the two popup menus. The tool bars, ScaleCB
// and DockTop have to exist already. The tags given here are the case numbers of ToolButtonClick;
// changing one means changing both places.
void TvrDesignerForm::CreateFormatBars() {
    auto combo = [this](TToolBar* bar, const char* name, int tag, int hintId, int width) {
        auto* cb = new TComboBox(this);
        cb->SetName(name);
        cb->SetTag(tag);
        cb->SetParent(bar);
        cb->SetWidth(width);
        cb->SetShowHint(true);
        FLocalTexts.push_back({cb, 0, hintId});
        return cb;
    };
    auto sep = [this](TToolBar* bar) { AddToolButton(bar, nullptr, 0, 0, -1, tbsSeparator); };

    StyleCB = new TvrStyleComboBox(this);
    StyleCB->SetName("StyleCB");
    StyleCB->SetTag(33);
    StyleCB->SetParent(TextTB);
    StyleCB->SetWidth(96);
    StyleCB->SetShowHint(true);
    FLocalTexts.push_back({StyleCB, 0, 2321});
    StyleCB->SetStyle(csDropDownList);
    StyleCB->OnClick = [this](TObject* s) { ToolButtonClick(s); };
    FontNameCB = new TvrFontComboBox(this);
    // No tag is set, so it stays 0, which is the font name case of ToolButtonClick. RotateB has
    // tag 0 as well, but as a drop-down button it has no click handler and does not reach that
    // case.
    FontNameCB->SetName("FontNameCB");
    FontNameCB->SetParent(TextTB);
    FontNameCB->SetWidth(120);
    FontNameCB->SetDropDownCount(12);
    FontNameCB->SetShowHint(true);
    FLocalTexts.push_back({FontNameCB, 0, 2322});
    FontNameCB->OnClick = [this](TObject* s) { ToolButtonClick(s); };
    FontSizeCB = combo(TextTB, "FontSizeCB", 1, 2323, 42);
    for (const char* s : {"5", "6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                          "36", "48", "72"})
        FontSizeCB->Items()->Add(s);
    FontSizeCB->OnClick = [this](TObject* s) { ToolButtonClick(s); };
    sep(TextTB);
    BoldB = AddToolButton(TextTB, "BoldB", 2, 2324, 20, tbsCheck);
    ItalicB = AddToolButton(TextTB, "ItalicB", 3, 2325, 21, tbsCheck);
    UnderlineB = AddToolButton(TextTB, "UnderlineB", 4, 2326, 22, tbsCheck);
    FontB = AddToolButton(TextTB, "FontB", 43, 2461, 59, tbsButton);
    sep(TextTB);
    FontColorB = AddToolButton(TextTB, "FontColorB", 5, 2327, 23, tbsButton);
    // This replaces the handler set by AddToolButton: the click first opens the colour list, and
    // ToolButtonClick runs with this button as the sender once a colour has been picked.
    FontColorB->OnClick = [this](TObject*) { ShowColorSelector(FontColorB); };
    HighlightB = AddToolButton(TextTB, "HighlightB", 6, 2328, 24, tbsButton);
    // EditHighlight does the whole job itself, which is why tag 6 has no case in ToolButtonClick.
    HighlightB->OnClick = [this](TObject*) { EditHighlight(); };
    RotateB = AddToolButton(TextTB, "RotateB", 0, 2329, 64, tbsDropDown);
    sep(TextTB);
    TextAlignLeftB = AddToolButton(TextTB, "TextAlignLeftB", 7, 2330, 25, tbsCheck);
    TextAlignCenterB = AddToolButton(TextTB, "TextAlignCenterB", 8, 2331, 26, tbsCheck);
    TextAlignRightB = AddToolButton(TextTB, "TextAlignRightB", 9, 2332, 27, tbsCheck);
    TextAlignBlockB = AddToolButton(TextTB, "TextAlignBlockB", 10, 2333, 28, tbsCheck);
    sep(TextTB);
    TextAlignTopB = AddToolButton(TextTB, "TextAlignTopB", 11, 2334, 29, tbsCheck);
    TextAlignMiddleB = AddToolButton(TextTB, "TextAlignMiddleB", 12, 2335, 30, tbsCheck);
    TextAlignBottomB = AddToolButton(TextTB, "TextAlignBottomB", 13, 2336, 31, tbsCheck);
    // Grouped check buttons that stand side by side release one another. The separator before
    // TextAlignTopB splits the seven into a horizontal group of four and a vertical group of
    // three, so one of each can be down at a time.
    for (TToolButton* b : {TextAlignLeftB, TextAlignCenterB, TextAlignRightB, TextAlignBlockB, TextAlignTopB,
                           TextAlignMiddleB, TextAlignBottomB})
        b->SetGrouped(true);
    TextTB->SetArrangeControls(true);

    FrameTopB = AddToolButton(FrameTB, "FrameTopB", 20, 2338, 32, tbsCheck);
    FrameBottomB = AddToolButton(FrameTB, "FrameBottomB", 21, 2339, 33, tbsCheck);
    FrameLeftB = AddToolButton(FrameTB, "FrameLeftB", 22, 2340, 34, tbsCheck);
    FrameRightB = AddToolButton(FrameTB, "FrameRightB", 23, 2341, 35, tbsCheck);
    sep(FrameTB);
    FrameAllB = AddToolButton(FrameTB, "FrameAllB", 24, 2342, 36, tbsButton);
    FrameNoB = AddToolButton(FrameTB, "FrameNoB", 25, 2343, 37, tbsButton);
    sep(FrameTB);
    ShadowB = AddToolButton(FrameTB, "ShadowB", 32, 2344, 60, tbsCheck);
    sep(FrameTB);
    FillColorB = AddToolButton(FrameTB, "FillColorB", 26, 2345, 38, tbsButton);
    FillColorB->OnClick = [this](TObject*) { ShowColorSelector(FillColorB); };
    FrameColorB = AddToolButton(FrameTB, "FrameColorB", 27, 2346, 39, tbsButton);
    FrameColorB->OnClick = [this](TObject*) { ShowColorSelector(FrameColorB); };
    FrameStyleB = AddToolButton(FrameTB, "FrameStyleB", 28, 2347, 40, tbsButton);
    FrameStyleB->OnClick = [this](TObject*) { ShowLineSelector(); };
    FrameWidthCB = combo(FrameTB, "FrameWidthCB", 29, 2348, 48);
    for (const char* s : {"0,1", "0,5", "1", "1,5", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
        FrameWidthCB->Items()->Add(s);
    FrameWidthCB->OnClick = [this](TObject* s) { ToolButtonClick(s); };
    FrameTB->SetArrangeControls(true);

    // "Fit to Grid" stands after the grid buttons of the standard tool bar.
    SetToGridB = AddToolButton(StandardTB, "SetToGridB", 31, 2369, 57, tbsButton);
    // The scale box stands last, after the buttons rather than over the first of them.
    ScaleCB->SetParent(nullptr);
    ScaleCB->SetParent(StandardTB);
    StandardTB->SetArrangeControls(true);

    auto menuItem = [this](TPopupMenu* menu, const char* name, int tag, int captionId) {
        auto* mi = new TMenuItem(this);
        mi->SetName(name);
        mi->SetTag(tag);
        mi->OnClick = [this](TObject* s) { ToolButtonClick(s); };
        menu->Items()->Add(mi);
        FLocalTexts.push_back({mi, captionId, 0});
        return mi;
    };
    RotationPopup = new TPopupMenu(this);
    RotationPopup->SetName("RotationPopup");
    static const char* const rotationNames[5] = {"R0MI", "R45MI", "R90MI", "R180MI", "R270MI"};
    // All five items share tag 30, so ToolButtonClick finds the angle by the item's position in
    // the menu. The names, the caption ids from 2456 to 2460 and vrRotations therefore have to
    // keep the same order.
    for (int i = 0; i < 5; ++i)
        menuItem(RotationPopup, rotationNames[i], 30, 2456 + i);
    RotateB->SetDropdownMenu(RotationPopup);
    DMPPopup = new TPopupMenu(this);
    DMPPopup->SetName("DMPPopup");
    static const char* const dmpNames[9] = {"BoldMI",      "ItalicMI", "UnderlineMI", "SuperScriptMI", "SubScriptMI",
                                            "CondensedMI", "WideMI",   "N12cpiMI",    "N15cpiMI"};
    // The tags run from 34 to 42, and tag minus 34 is both the item's position and the
    // TvrDMPFontStyle value it stands for. The order of the names has to follow that enumeration;
    // a new item in the middle would shift the styles after it.
    for (int i = 0; i < 9; ++i)
        menuItem(DMPPopup, dmpNames[i], 34 + i, 2462 + i);

    // The built-in arrangement shows both formatting bars under the standard one.
    TextTB->SetVisible(true);
    FrameTB->SetVisible(true);
    DockTop->SetHeight(StandardTB->Height() * 3);
}

// The entry for "no style" takes index 0 even without a report, and the report's own styles start
// at 1. ToolButtonClick relies on this when it turns index 0 into an empty style name.
void TvrDesignerForm::FillStyleList() {
    TStringList names;
    if (Report()) Report()->Styles()->GetList(names);
    StyleCB->Items()->Clear();
    StyleCB->Items()->Add(GetResources().GetString("dsNoStyle"));
    for (int i = 0; i < names.Count(); ++i)
        StyleCB->Items()->Add(names.Strings(i));
}

void TvrDesignerForm::ShowColorSelector(TToolButton* button) {
    // The first view in the selection gives the colour the selector starts with; with no view
    // selected, as when a page is, it starts with 0.
    TColor preset = 0;
    for (TvrComponent* o : DesignerSelection)
        if (auto* v = dynamic_cast<TvrView*>(o)) {
            preset = button == FontColorB ? v->Font()->Color() : button == FrameColorB ? v->Frame()->Color() : v->Color();
            break;
        }
    auto* selector = new TvrColorSelector(button);
    selector->SelectedColor = preset;
    // PickedColor has to be stored before ToolButtonClick is called, which reads it for the text
    // (5), fill (26) and frame (27) colours.
    selector->OnSelected = [this, selector, button](TObject*) {
        PickedColor = selector->SelectedColor;
        ToolButtonClick(button);
    };
}

void TvrDesignerForm::ShowLineSelector() {
    auto* selector = new TvrLineSelector(FrameStyleB);
    // Takes the same path as the colours: the picked style is kept in PickedFrameStyle, and case
    // 28 of ToolButtonClick applies it to the selection.
    selector->OnSelected = [this, selector](TObject*) {
        PickedFrameStyle = selector->SelectedStyle;
        ToolButtonClick(FrameStyleB);
    };
}

// The dialog works on the first selected object, and its highlight is then copied to the other
// selected memos. If the first object is not a memo nothing opens, even when memos follow it in
// the selection.
void TvrDesignerForm::EditHighlight() {
    auto* first = DesignerSelection.empty() ? nullptr : dynamic_cast<TvrCustomMemoView*>(DesignerSelection.front());
    if (!first) return;
    std::unique_ptr<TvrHighlightEditorForm> editor(new TvrHighlightEditorForm(this));
    editor->MemoView = first;
    // Leaving the dialog any other way than with OK copies nothing and does not mark the report as
    // modified.
    if (editor->ShowModal() != mrOk) return;
    for (TvrComponent* o : DesignerSelection)
        if (auto* m = dynamic_cast<TvrMemoView*>(o); m && m != first) m->SetHighlight(first->Highlight());
    SetModified(true);
}

// One handler for the formatting controls, working in three steps: it reads what the controls
// hold, applies the change chosen by the tag to each selected object that may be modified, and
// then does what concerns all of them together, such as clearing style names and marking the
// report as modified.
void TvrDesignerForm::ToolButtonClick(TObject* sender) {
    // Clicks raised while FUpdating is set are dropped, so that controls being set from code under
    // that flag do not write their values back into the objects.
    if (FUpdating) return;
    auto* component = dynamic_cast<TComponent*>(sender);
    if (!component) return;
    const int t = static_cast<int>(component->Tag());

    // What the controls hold, read once so that a text that is no number changes nothing.
    Integer fontSize = 0;
    Extended frameWidth = 0;
    // The boxes are read for their own tags only. With several objects selected
    // RefreshFormatControls leaves them empty, and converting an empty text would raise an
    // exception on a click of some unrelated button.
    if (t == 1) fontSize = StrToInt(Trim(FontSizeCB->Text()));
    if (t == 29) frameWidth = FormatFrameWidth(FrameWidthCB->Text());
    int rotation = 0;
    if (t == 30)
        for (int i = 0; i < RotationPopup->Items()->Count(); ++i)
            if (RotationPopup->Items()->Items(i) == sender) rotation = vrRotations[i];
    bool dmpChecked = false;
    // The check mark shows the state before the click, taken from the first selected object. It
    // decides for the whole selection: if bold is checked, it is removed from all the objects,
    // otherwise it is added to all.
    if (t >= 34 && t <= 42) dmpChecked = DMPPopup->Items()->Items(t - 34)->Checked();
    std::unique_ptr<TFont> chosenFont;
    bool fontChosen = false;
    // The dialog is shown once, before the loop, starting from the first object's font. The result
    // is copied because the dialog is gone by the time the objects are changed.
    if (t == 43 && !DesignerSelection.empty()) {
        TFontDialog dialog(this);
        dialog.SetFont(DesignerSelection.front()->Font());
        if (dialog.Execute()) {
            chosenFont = std::make_unique<TFont>();
            chosenFont->Assign(*dialog.Font());
            fontChosen = true;
        }
    }

    // Changes one attribute of an object's font and keeps the rest: the font is copied, the copy
    // is changed and handed back through SetFont. Objects that do not publish a Font are passed
    // over, so a mixed selection does no harm.
    auto changeFont = [](TvrComponent* o, const std::function<void(TFont&)>& change) {
        if (!IsPublishedProp(o, "Font")) return;
        TFont font;
        font.Assign(*o->Font());
        change(font);
        o->SetFont(&font);
    };
    auto setFontStyle = [&](TvrComponent* o, TFontStyle style, bool on) {
        changeFont(o, [&](TFont& f) {
            TFontStyles s = f.Style();
            if (on) s.Include(style);
            else s.Exclude(style);
            f.SetStyle(s);
        });
    };

    std::vector<TvrCustomMemoView*> memos;
    // Stays false when nothing is selected or every selected object has rfDontModify; the report
    // is then not marked as modified.
    bool handled = false;
    for (TvrComponent* o : DesignerSelection) {
        if (o->Restrictions.Contains(rfDontModify)) continue;
        handled = true;
        auto* memo = dynamic_cast<TvrCustomMemoView*>(o);
        TvrFrame* frame = FormatFrameOf(o);
        switch (t) {
        case 0: changeFont(o, [&](TFont& f) { f.SetName(FontNameCB->Text()); }); break;
        case 1: changeFont(o, [&](TFont& f) { f.SetSize(fontSize); }); break;
        case 2: setFontStyle(o, fsBold, BoldB->Down()); break;
        case 3: setFontStyle(o, fsItalic, ItalicB->Down()); break;
        case 4: setFontStyle(o, fsUnderline, UnderlineB->Down()); break;
        case 5: changeFont(o, [&](TFont& f) { f.SetColor(PickedColor); }); break;
        case 7: case 8: case 9: case 10:
            // The state of the group is read rather than the sender, so the four tags share one
            // case. Block is what remains when none of the other three buttons is down.
            if (memo)
                memo->SetHAlign(TextAlignLeftB->Down()     ? TvrHAlign::haLeft
                                : TextAlignCenterB->Down() ? TvrHAlign::haCenter
                                : TextAlignRightB->Down()  ? TvrHAlign::haRight
                                                           : TvrHAlign::haBlock);
            break;
        case 11: case 12: case 13:
            if (memo)
                memo->SetVAlign(TextAlignTopB->Down() ? TvrVAlign::vaTop : TextAlignMiddleB->Down() ? TvrVAlign::vaCenter : TvrVAlign::vaBottom);
            break;
        case 20: case 21: case 22: case 23: {
            if (!frame) break;
            // Tag minus 20 indexes both arrays, so they have to keep the same order: tag 22 gives
            // FrameLeftB and ftLeft. One side is changed in the set read from the frame, which
            // leaves the object's other sides as they were.
            static const TvrFrameType sides[4] = {ftTop, ftBottom, ftLeft, ftRight};
            TToolButton* const buttons[4] = {FrameTopB, FrameBottomB, FrameLeftB, FrameRightB};
            TvrFrameTypes typ = frame->Typ();
            if (buttons[t - 20]->Down()) typ.Include(sides[t - 20]);
            else typ.Exclude(sides[t - 20]);
            frame->SetTyp(typ);
            break;
        }
        case 24:
            if (frame) frame->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
            break;
        case 25:
            if (frame) frame->SetTyp(TvrFrameTypes());
            break;
        case 26:
            if (auto* v = dynamic_cast<TvrView*>(o)) v->SetColor(PickedColor);
            else if (auto* rp = dynamic_cast<TvrReportPage*>(o)) rp->SetColor(PickedColor);
            else if (auto* dp = dynamic_cast<TvrDialogPage*>(o)) {
                dp->SetColor(PickedColor);
                // A dialog page shows in its own colour and SetWorkspaceColor leaves the workspace
                // alone for it, so the new colour is passed on here.
                Workspace->SetColor(PickedColor);
            } else if (auto* dc = dynamic_cast<TvrDialogControl*>(o)) dc->SetColor(PickedColor);
            break;
        case 27:
            if (frame) frame->SetColor(PickedColor);
            break;
        case 28:
            if (frame) frame->SetStyle(static_cast<TvrFrameStyle>(PickedFrameStyle));
            break;
        case 29:
            if (frame) frame->SetWidth(frameWidth);
            break;
        case 30:
            if (memo) memo->SetRotation(rotation);
            break;
        case 31: {
            // Position and size go to the nearest grid step. With a step of 4, a left edge at 10
            // gives 2.5, rounded to 3, and moves to 12. Both steps have to be other than 0, as
            // they are divisors.
            const Extended x = Workspace->GridX, y = Workspace->GridY;
            o->SetLeft(std::round(o->Left() / x) * x);
            o->SetTop(std::round(o->Top() / y) * y);
            Extended w = std::round(o->Width() / x) * x, h = std::round(o->Height() / y) * y;
            // A size that rounds to 0 becomes one full step, so the object does not vanish: with a
            // step of 4, a width of 1 becomes 4.
            o->SetWidth(w == 0 ? x : w);
            o->SetHeight(h == 0 ? y : h);
            break;
        }
        case 32:
            if (frame) frame->SetDropShadow(ShadowB->Down());
            break;
        case 33:
            // Index 0 is the "no style" entry and -1 means nothing is chosen; both take the memo
            // out of its style.
            if (memo) memo->SetStyle(StyleCB->ItemIndex() <= 0 ? String() : StyleCB->Text());
            break;
        case 43:
            if (fontChosen) changeFont(o, [&](TFont& f) { f.Assign(*chosenFont); });
            break;
        default:
            if (t >= 34 && t <= 42) {
                TvrDMPFontStyles style;
                // Objects without a printer style are left alone, so the menu can be used on a
                // mixed selection.
                if (!FormatDMPStyleOf(o, style)) break;
                const auto s = static_cast<TvrDMPFontStyle>(t - 34);
                if (dmpChecked) style.Exclude(s);
                else style.Include(s);
                FormatSetDMPStyle(o, style);
            }
            break;
        }
        if (memo) memos.push_back(memo);
    }
    // These tags change the font, the frame, the fill or the shadow, and a memo formatted by hand
    // like this no longer belongs to its named style. Bold (2) clears the style name, for example,
    // while alignment (7 to 13) and rotation (30) keep it.
    const bool losesStyle = (t >= 0 && t <= 5) || (t >= 20 && t <= 29) || t == 32;
    if (losesStyle && !memos.empty()) {
        for (TvrCustomMemoView* m : memos)
            m->SetStyle(String());
        // The style box is set by hand because most of these tags do not lead to
        // RefreshControlStates below.
        StyleCB->SetItemIndex(0);
    }
    // This comes after the style names are cleared, so the sample format takes the memos in their
    // final state.
    for (TvrCustomMemoView* m : memos)
        SampleFormat()->TakeFrom(m);
    if (!handled) return;
    ModifyOriginator = this;
    SetModified(true);
    // These actions change what other controls show: "all" and "none" (24 and 25) move the four
    // side buttons, the printer styles their check marks, and the font dialog the name, size and
    // style controls. For the other tags the clicked control already shows the new state.
    if (t == 24 || t == 25 || (t >= 34 && t <= 43)) RefreshControlStates();
}

// --- the state of the controls ----------------------------------------------------------------------

void TvrDesignerForm::RefreshFormatControls() {
    // Works in two steps: first the controls take the values of a single selected object, or are
    // emptied and raised for none or several; then each group is enabled or disabled to suit the
    // page and the first object.
    TvrPage* p = Page();
    TvrComponent* first = DesignerSelection.empty() ? nullptr : DesignerSelection.front();
    const bool many = DesignerSelection.size() > 1;
    // Raised even when it is the one down button of its group.
    auto raise = [](TToolButton* b) {
        // A grouped button refuses to come up while it is the one that is down, unless AllowAllUp
        // is set. The old value is put back so that the user's own clicks still leave one button
        // of the group down.
        const bool allowAllUp = b->AllowAllUp();
        b->SetAllowAllUp(true);
        b->SetDown(false);
        b->SetAllowAllUp(allowAllUp);
    };
    // The check buttons of both bars; one missing here would keep showing the last object's state
    // when the selection is empty or has several objects.
    TToolButton* const checks[15] = {BoldB,           ItalicB,          UnderlineB,       TextAlignLeftB,
                                     TextAlignCenterB, TextAlignRightB, TextAlignBlockB,  TextAlignTopB,
                                     TextAlignMiddleB, TextAlignBottomB, FrameTopB,       FrameBottomB,
                                     FrameLeftB,       FrameRightB,      ShadowB};
    if (DesignerSelection.size() == 1 && first) {
        FontNameCB->SetText(first->Font()->Name());
        FontSizeCB->SetText(IntToStr(first->Font()->Size()));
        const TFontStyles fs = first->Font()->Style();
        BoldB->SetDown(fs.Contains(fsBold));
        ItalicB->SetDown(fs.Contains(fsItalic));
        UnderlineB->SetDown(fs.Contains(fsUnderline));
        // For an object that is no memo the alignment buttons are not touched here; they come up
        // further down, when they are disabled.
        if (auto* m = dynamic_cast<TvrCustomMemoView*>(first)) {
            TextAlignLeftB->SetDown(m->HAlign() == TvrHAlign::haLeft);
            TextAlignCenterB->SetDown(m->HAlign() == TvrHAlign::haCenter);
            TextAlignRightB->SetDown(m->HAlign() == TvrHAlign::haRight);
            TextAlignBlockB->SetDown(m->HAlign() == TvrHAlign::haBlock);
            TextAlignTopB->SetDown(m->VAlign() == TvrVAlign::vaTop);
            TextAlignMiddleB->SetDown(m->VAlign() == TvrVAlign::vaCenter);
            TextAlignBottomB->SetDown(m->VAlign() == TvrVAlign::vaBottom);
            if (!dynamic_cast<TvrDMPMemoView*>(m)) {
                const int i = m->Style().empty() ? 0 : StyleCB->Items()->IndexOf(m->Style());
                // A style name that is not in the list gives -1 and shows as "no style".
                StyleCB->SetItemIndex(i < 0 ? 0 : i);
            }
        }
        if (TvrFrame* frame = FormatFrameOf(first)) {
            FrameTopB->SetDown(frame->Typ().Contains(ftTop));
            FrameBottomB->SetDown(frame->Typ().Contains(ftBottom));
            FrameLeftB->SetDown(frame->Typ().Contains(ftLeft));
            FrameRightB->SetDown(frame->Typ().Contains(ftRight));
            ShadowB->SetDown(frame->DropShadow());
            // The number may be written with either decimal separator, depending on the locale;
            // FormatFrameWidth reads both back.
            FrameWidthCB->SetText(FloatToStr(frame->Width()));
        }
    } else {
        FontNameCB->SetText(String());
        FontSizeCB->SetText(String());
        FrameWidthCB->SetText(String());
        for (TToolButton* b : checks)
            raise(b);
    }

    // These flags describe the page and the first object. With several objects selected, most
    // groups are enabled whatever the first one is, since ToolButtonClick passes over objects an
    // attribute does not fit.
    const bool P = p != nullptr;
    // Without a page this is true as well, which is why P is tested beside it for a single object.
    const bool N = !dynamic_cast<TvrDMPPage*>(p);
    const bool dmpPage = dynamic_cast<TvrDMPPage*>(first) != nullptr;
    const bool F = first && IsPublishedProp(first, "Font") && !dmpPage;
    const bool M = dynamic_cast<TvrCustomMemoView*>(first) != nullptr;
    const bool hasFrame = first && IsPublishedProp(first, "Frame") && !dmpPage;
    // Lines and shapes have a frame colour, style and width but no separate sides or shadow: for a
    // selected TvrLineView, FrameColorB is enabled and FrameTopB is not.
    const bool L = hasFrame && !dynamic_cast<TvrLineView*>(first) && !dynamic_cast<TvrShapeView*>(first);
    const bool R = hasFrame;
    const bool C = first && IsPublishedProp(first, "Color") && !dmpPage;
    const bool D = first && FormatIsDMPObject(first);
    auto enable = [&raise](std::initializer_list<TControl*> controls, bool on) {
        for (TControl* c : controls) {
            c->SetEnabled(on);
            // A disabled check button is also raised, so it does not go on showing a state that
            // does not apply to the selected object.
            if (auto* b = dynamic_cast<TToolButton*>(c); b && !on && b->Style() == tbsCheck) raise(b);
        }
    };
    enable({FontNameCB, FontSizeCB, BoldB, ItalicB, UnderlineB, FontColorB}, ((F && P) || many) && N);
    // N is left out here, unlike for the other font controls: on a dot-matrix page this button is
    // the way to the printer styles.
    enable({FontB}, (F && P) || D || many);
    enable({TextAlignLeftB, TextAlignCenterB, TextAlignRightB, TextAlignBlockB, TextAlignTopB, TextAlignMiddleB,
            TextAlignBottomB},
           (M && P) || many);
    enable({StyleCB, HighlightB, RotateB}, ((M && P) || many) && N);
    enable({FrameTopB, FrameBottomB, FrameLeftB, FrameRightB, FrameAllB, FrameNoB, ShadowB}, (L && P) || many);
    enable({FrameColorB, FrameStyleB, FrameWidthCB}, ((R && P) || many) && N);
    // The first object decides here even when several are selected, as many is not part of the
    // condition.
    enable({FillColorB}, C && P && N);

    // In a dot-matrix report the font button drops down the printer styles.
    if (Report() && Report()->DotMatrixReport) {
        FontB->SetStyle(tbsDropDown);
        FontB->SetDropdownMenu(DMPPopup);
        // Without this the button would also run case 43 of ToolButtonClick, which opens the font
        // dialog.
        FontB->OnClick = nullptr;
    } else {
        // The menu, the style and the handler are all set back, because an earlier refresh may
        // have switched the button over for a dot-matrix report.
        FontB->SetDropdownMenu(nullptr);
        FontB->SetStyle(tbsButton);
        FontB->OnClick = [this](TObject* s) { ToolButtonClick(s); };
    }
    TvrDMPFontStyles dmpStyle;
    const bool hasDmp = first && FormatDMPStyleOf(first, dmpStyle);
    // Item i stands for printer style i, the same numbering as tag minus 34 in ToolButtonClick.
    // Without a printer style on the first object all the marks are cleared.
    for (int i = 0; i < DMPPopup->Items()->Count(); ++i)
        DMPPopup->Items()->Items(i)->SetChecked(hasDmp && dmpStyle.Contains(static_cast<TvrDMPFontStyle>(i)));

    // The page can itself be the selected object, but it has no place among other objects and no
    // position on the grid, so these commands need something other than the page.
    const bool S = first && first != p;
    for (TAction* a : {BringToFrontCmd, SendToBackCmd})
        a->SetEnabled(S);
    SetToGridB->SetEnabled(S);
    EditCmd->SetEnabled(DesignerSelection.size() == 1 && P);
    TabOrderMI->SetVisible(dynamic_cast<TvrDialogPage*>(p) != nullptr);
}
