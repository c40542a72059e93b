// The combo edit: embedded button, text area, drop-down placement, opening and closing, keys.
#include "controls/kxToolEdit.h"

#include "classes/MetaBuilder.h"
#include "controls/kxVclutils.h"
#include "gui/Colors.h"
#include "gui/Forms.h"
#include "gui/SystemMetrics.h"

// ---------------------------------------------------------------------------------------------
// The button

TEditButton::TEditButton(TComponent* AOwner) : TKxSpeedButton(AOwner) {
    SetParentShowHint(true);
}

void TEditButton::Paint() {
    TKxSpeedButton::Paint();
    // Unless the button is down, two vertical lines are drawn over its left edge after the
    // inherited painting, which would otherwise cover them.
    if (FState != rbsDown) {
        TCanvas* c = Canvas();
        c->Pen()->SetColor(Style() == bsWin31 ? clBtnShadow : clBtnFace);
        c->MoveTo(0, 0);
        c->LineTo(0, Height() - 1);
        c->Pen()->SetColor(clBtnHighlight);
        c->MoveTo(1, 1);
        c->LineTo(1, Height() - 2);
    }
}

void TEditButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        auto* edit = dynamic_cast<TCustomComboEdit*>(Owner());
        if (edit) {
            // Worked out before the drop-down is closed, because ClosePopup resets the state it
            // reads. Click then swallows the click that ends this press.
            FNoAction = edit->Popup() && edit->PopupVisible();
            if (edit->PopupVisible())
                edit->ClosePopup(edit, FStandard);
            else if (edit->TabStop() && edit->CanFocus() && !edit->Focused())
                edit->SetFocus();
        }
    }
    TKxSpeedButton::MouseDown(Button, Shift, X, Y);
}

void TEditButton::Click() {
    // The press closed the drop-down: its click does not open it again.
    if (FNoAction) {
        FNoAction = false;
        return;
    }
    TKxSpeedButton::Click();
}

// ---------------------------------------------------------------------------------------------
// The drop-down window

TPopupWindow::TPopupWindow(TCustomComboEdit* AOwner) : TCustomPopupControl(AOwner), FEditor(AOwner) {
    SetColor(clBtnFace);
}

// The window does not hide itself here: it only reports the outcome, and without a handler nothing
// happens.
void TPopupWindow::CloseUp(bool Accept) {
    if (OnPopupClosed) OnPopupClosed(this, Accept);
}

void TPopupWindow::Show(const TPoint& Origin) {
    ShowAt(Origin);
}

void TPopupWindow::Hide() {
    HidePopup();
}

void TPopupWindow::InvalidateEditor() {
    if (FEditor) {
        FEditor->Invalidate();
        // Update paints the editor at once instead of waiting for the next paint message.
        FEditor->Update();
    }
}

void TPopupWindow::CancelMode(TControl*) {
    if (FEditor) FEditor->ClosePopup(this, false);
}

void TPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomPopupControl::MouseUp(Button, Shift, X, Y);
    // Releasing the left button inside the client area accepts the choice; releasing it outside,
    // after a drag, cancels.
    if (Button == mbLeft) CloseUp(PtInRect(ClientRect(), Point(X, Y)));
}

// ---------------------------------------------------------------------------------------------
// The edit

TCustomComboEdit::TCustomComboEdit(TComponent* AOwner) : TCustomPaintEdit(AOwner) {
    // While this is set, Resize skips the minimum height and SetButtonWidth writes straight to the
    // holder and the button. The LayoutButton call at the end places both once the height is set.
    FCreating = true;
    // The button's holder is a plain window that never takes the keyboard: a click on the button
    // leaves the focus in the edit, so the drop-down it closes is not closed again by the edit's exit.
    FBtnControl = new TWinControl(this);
    FBtnControl->SetBounds(0, 0, 21, 17);
    FBtnControl->SetColor(clBtnFace);
    FBtnControl->SetParent(this);
    // Owned by the edit, because TEditButton::MouseDown finds the edit through Owner(), but placed
    // inside the holder.
    FButton = new TEditButton(this);
    FButton->SetBounds(0, 0, FBtnControl->Width(), FBtnControl->Height());
    FButton->SetParent(FBtnControl);
    FButton->OnClick = [this](TObject* s) { EditButtonClick(s); };
    SetHeight(21);
    FDefNumGlyphs = 1;
    FGlyphKind = gkCustom;
    FCreating = false;
    LayoutButton();
}

TCustomComboEdit::~TCustomComboEdit() {
    // The handler captures this edit, so it is dropped before the button outlives the edit's own
    // part of the object.
    if (FButton) FButton->OnClick = nullptr;
}

int TCustomComboEdit::ButtonWidth() const {
    return FButton->Width();
}

void TCustomComboEdit::SetButtonWidth(int v) {
    if (v == ButtonWidth()) return;
    // A width of 1 or less hides the holder, and with it the button.
    FBtnControl->SetVisible(v > 1);
    if (FCreating) {
        FBtnControl->SetWidth(v);
        FButton->SetWidth(v);
    } else {
        // A width that does not fit inside the edit is not applied. Only the button is resized
        // here, since LayoutButton takes the holder's width from it.
        const int limit = Parent() ? ClientWidth() : Width();
        if (v < limit) {
            FButton->SetWidth(v);
            LayoutButton();
        }
    }
    // The ellipsis is drawn to fit the button, so a new width needs a new glyph.
    BuildButtonGlyph();
}

String TCustomComboEdit::ButtonHint() const {
    return FButton->Hint();
}

void TCustomComboEdit::SetButtonHint(const String& v) {
    FButton->SetHint(v);
}

TBitmap* TCustomComboEdit::Glyph() const {
    return FButton->Glyph();
}

void TCustomComboEdit::SetGlyph(TBitmap* v) {
    FButton->SetGlyph(v);
    // Marks the picture as the caller's, so BuildButtonGlyph leaves it alone. That method sets its
    // own pictures on FButton directly, which keeps the kind unchanged.
    FGlyphKind = gkCustom;
}

int TCustomComboEdit::NumGlyphs() const {
    return FButton->NumGlyphs();
}

// The count asked for is used only with a custom glyph: the drawn arrow and dots are one image,
// and the default glyph has its own count in FDefNumGlyphs.
void TCustomComboEdit::SetNumGlyphs(int v) {
    if (FGlyphKind == gkDropDown || FGlyphKind == gkEllipsis)
        FButton->SetNumGlyphs(1);
    else if (FGlyphKind == gkDefault)
        FButton->SetNumGlyphs(FDefNumGlyphs);
    else
        FButton->SetNumGlyphs(v);
}

void TCustomComboEdit::SetGlyphKind(TGlyphKind v) {
    if (v == FGlyphKind) return;
    FGlyphKind = v;
    if (v == gkCustom && ComponentState().Contains(csLoading)) FButton->SetGlyph(nullptr);
    BuildButtonGlyph();
    // The arrow button is as wide as a vertical scroll bar, as in a combo box.
    if (v == gkDropDown) SetButtonWidth(GetSystemMetrics(SM_CXVSCROLL));
}

TBitmap* TCustomComboEdit::DefaultGlyphBitmap(bool& DestroyAfterUse) {
    DestroyAfterUse = false;
    return nullptr;
}

void TCustomComboEdit::BuildButtonGlyph() {
    switch (FGlyphKind) {
    case gkDefault: {
        bool destroy = false;
        TBitmap* b = DefaultGlyphBitmap(destroy);
        FButton->SetGlyph(b);
        FButton->SetNumGlyphs(FDefNumGlyphs);
        if (destroy) delete b;
        break;
    }
    case gkDropDown: {
        // The combo-box arrow: a small downward triangle on the button face.
        TBitmap arrow(7, 4);
        arrow.Canvas()->Brush()->SetColor(clFuchsia);
        arrow.Canvas()->FillRect(Rect(0, 0, 7, 4));
        arrow.Canvas()->Pen()->SetColor(clBlack);
        for (int row = 0; row < 4; ++row) {
            // Each row starts one pixel further in and ends one earlier: row 0 runs from 0 to 7,
            // row 3 from 3 to 4.
            arrow.Canvas()->MoveTo(row, row);
            arrow.Canvas()->LineTo(7 - row, row);
        }
        arrow.SetTransparentColor(clFuchsia);
        FButton->SetGlyph(&arrow);
        FButton->SetNumGlyphs(1);
        break;
    }
    case gkEllipsis: {
        const int w = std::max(1, ButtonWidth() - 6);
        TBitmap dots(w, 4);
        dots.Canvas()->Brush()->SetColor(clWhite);
        dots.Canvas()->FillRect(Rect(0, 0, w, 4));
        // With a button 21 wide, w is 15, the gap is 9 / 2 = 4 cut to 3, and x is (15 - 6 - 6) / 2
        // = 1, so the dots start at 1, 6 and 11.
        const int gap = std::clamp((w - 6) / 2, 1, 3);
        const int x = (w - 6 - 2 * gap) / 2;
        dots.Canvas()->Brush()->SetColor(clBlack);
        for (int i = 0; i < 3; ++i)
            dots.Canvas()->FillRect(Bounds(x + i * (2 + gap), 1, 2, 2));
        dots.SetTransparentColor(clWhite);
        FButton->SetGlyph(&dots);
        FButton->SetNumGlyphs(1);
        break;
    }
    case gkCustom:
        break;
    }
    if (FGlyphKind == gkDefault && Glyph() && !Glyph()->Empty()) {
        // One image plus 6 pixels: a 28-pixel strip of 2 images needs 14 + 6 = 20. The button is
        // only ever widened to this, and one hidden by a width of 1 stays hidden. The width is set
        // on FButton because SetButtonWidth would call back into this method.
        const int natural = Glyph()->Width() / std::max(1, NumGlyphs()) + 6;
        if (ButtonWidth() < natural && ButtonWidth() > 1) {
            FButton->SetWidth(natural);
            LayoutButton();
        }
    }
}

// The platform edit is read-only when either flag asks for it, while FReadOnly keeps what the
// caller set. There is no early return for an unchanged value, because ClosePopup passes the
// current one to undo the read-only state set by OpenPopup.
void TCustomComboEdit::SetDirectInput(bool v) {
    FDirectInput = v;
    TCustomEdit::SetReadOnly(!v || FReadOnly);
}

void TCustomComboEdit::SetReadOnly(bool v) {
    if (v == FReadOnly) return;
    FReadOnly = v;
    TCustomEdit::SetReadOnly(v || !FDirectInput);
}

int TCustomComboEdit::MinimumHeight() {
    TCanvas measure;
    measure.Font()->Assign(*Font());
    // The font's height plus 5 pixels: 13 gives 18.
    return measure.TextMetrics().tmHeight + 4 * 1 + 1;
}

void TCustomComboEdit::LayoutButton() {
    if (!FBtnControl) return;
    const int w = FButton->Width();
    const int f = FrameWidth();
    // The holder sits inside the frame at the right edge: in an edit 121 wide and 21 high, with a
    // 21-pixel button and a frame of 2, it starts at 98 and is 17 high.
    FBtnControl->SetBounds(Width() - w - f, f, w, std::max(0, Height() - 2 * f));
    FButton->SetBounds(0, 0, w, FBtnControl->Height());
    LimitTextArea();
}

void TCustomComboEdit::LimitTextArea() {
    // The right margin keeps the text from running under the button; a hidden holder takes no
    // room, except that a button width of 1 still reserves one pixel.
    const int w = FBtnControl->Visible() ? FBtnControl->Width() : (ButtonWidth() == 1 ? 1 : 0);
    SetTextMargins(0, 0, w, 0);
}

void TCustomComboEdit::Resize() {
    if (!FCreating && !ComponentState().Contains(csLoading)) {
        const int minimum = MinimumHeight();
        if (Height() < minimum) {
            SetHeight(minimum);
            // The layout is left to the resize that the new height causes.
            return;
        }
    }
    LayoutButton();
    TCustomPaintEdit::Resize();
}

void TCustomComboEdit::FontChanged() {
    TCustomPaintEdit::FontChanged();
    LimitTextArea();
}

void TCustomComboEdit::EnabledChanged() {
    TCustomPaintEdit::EnabledChanged();
    FButton->SetEnabled(Enabled());
}

// OnButtonClick runs first, and also without a drop-down. The drop-down's state is read only
// afterwards, so a handler that opens or closes it decides which branch follows. Closing it this
// way accepts its value.
void TCustomComboEdit::EditButtonClick(TObject*) {
    if (FReadOnly) return;
    if (OnButtonClick) OnButtonClick(this);
    if (!FPopup) return;
    if (FPopupVisible)
        ClosePopup(FPopup, true);
    else
        OpenPopup(true);
}

void TCustomComboEdit::DoClick() {
    EditButtonClick(this);
}

void TCustomComboEdit::OpenPopup(bool DisableEdit) {
    if (!FPopup || FReadOnly || FPopupVisible) return;
    const TPoint p = ClientToScreen(Point(0, 0));
    const TRect screen = MonitorRectAt(p);
    int y = p.Y + Height();
    // Flips above the edit when there is no room below: with the edit at 700, 21 high, a drop-down
    // of 200 would end at 921, so on a screen ending at 900 it goes to 500.
    if (y + FPopup->Height() > screen.Bottom) y = p.Y - FPopup->Height();
    int x;
    if (FPopupAlign == epaRight) {
        x = p.X + Width() - FPopup->Width();
        if (x < screen.Left) x = p.X;
    } else {
        x = p.X;
        if (x + FPopup->Width() > screen.Right) x = p.X + Width() - FPopup->Width();
    }
    if (x < screen.Left)
        x = screen.Left;
    else if (x + FPopup->Width() > screen.Right)
        x = screen.Right - FPopup->Width();
    const String text = Text();
    // The drop-down gets its starting value before it is shown; an empty text is passed as Null,
    // not as an empty string.
    WritePopupValue(text.empty() ? Null() : Variant(text));
    if (CanFocus()) SetFocus();
    PlacePopup(Point(x, y));
    FPopupVisible = true;
    // Only the platform edit is locked, not FReadOnly, so ClosePopup can restore the state from
    // the unchanged flags.
    if (DisableEdit) TCustomEdit::SetReadOnly(true);
    Invalidate();
}

// Does nothing unless the drop-down is open. FPopupVisible stays set until the value has been
// taken, so a Change raised meanwhile goes to PopupTextChanged and not to the program's change
// event.
void TCustomComboEdit::ClosePopup(TObject*, bool Accept) {
    if (!FPopup || !FPopupVisible) return;
    if (TControl* capture = GetCaptureControl()) capture->SetMouseCapture(false);
    // Read before the window is hidden, and used only after the focus and the edit's state are
    // restored.
    const Variant v = ReadPopupValue();
    RemovePopup();
    try {
        if (CanFocus()) SetFocus();
    } catch (...) {
    }
    SetDirectInput(FDirectInput);
    Invalidate();
    try {
        if (Accept && PopupValueAcceptable(v) && !FReadOnly) {
            TakePopupValue(v);
            if (Focused() && FDirectInput) SelectAll();
        }
    } catch (...) {
        // Without this, an exception while taking the value would leave the edit believing it is
        // open, and OpenPopup would refuse from then on.
        FPopupVisible = false;
        throw;
    }
    FPopupVisible = false;
}

void TCustomComboEdit::PlacePopup(const TPoint& Origin) {
    FPopup->Show(Origin);
}

void TCustomComboEdit::RemovePopup() {
    FPopup->Hide();
}

void TCustomComboEdit::NotifyChange() {
    // Calls the inherited Change directly; the override here would divert it while the drop-down
    // is open.
    TCustomPaintEdit::Change();
}

void TCustomComboEdit::TakePopupValue(const Variant& Value) {
    const String s = VarToStr(Value);
    if (s != Text()) {
        SetText(s);
        SetModified(true);
        // Brought in line with the window before notifying, so a change handler sees whether the
        // drop-down is really showing. An equal text skips all of this and leaves the modified
        // flag alone.
        FPopupVisible = FPopup && FPopup->PopupShowing();
        NotifyChange();
    }
}

void TCustomComboEdit::WritePopupValue(const Variant& Value) {
    if (FPopup) FPopup->SetValue(Value);
}

Variant TCustomComboEdit::ReadPopupValue() {
    return FPopup ? FPopup->GetValue() : Variant(String());
}

void TCustomComboEdit::Change() {
    if (FPopupVisible)
        PopupTextChanged();
    else
        NotifyChange();
}

void TCustomComboEdit::DoPaste() {
    if (FDirectInput && !FReadOnly) PlatformPaste();
}

void TCustomComboEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FPopup) {
        if (CanFocus() && !Focused()) SetFocus();
        // When the focus could not be moved here, the press is dropped.
        if (!Focused()) return;
        if (FPopupVisible) ClosePopup(FPopup, false);
    }
    TCustomPaintEdit::MouseDown(Button, Shift, X, Y);
}

bool TCustomComboEdit::WantsKey(Word Key, TShiftState Shift) const {
    // Claims Enter and Esc while the drop-down is open, so they reach KeyPress and close it
    // instead of serving the form's default and cancel buttons.
    if (FPopupVisible && (Key == VK_RETURN || Key == VK_ESCAPE)) return true;
    return TCustomPaintEdit::WantsKey(Key, Shift);
}

void TCustomComboEdit::KeyDown(Word& Key, TShiftState Shift) {
    if (Shift.Contains(ssCtrl) && (Key == VK_TAB || Key == VK_RETURN)) {
        if (TCustomForm* form = GetParentForm()) {
            form->KeyDown(Key, Shift);
            Key = 0;
            return;
        }
    }
    TCustomPaintEdit::KeyDown(Key, Shift);
    // The inherited handler may have set Key to 0 to consume it, and then the shortcut must not
    // act as well.
    if (Key != 0 && ShortCut(Key, Shift) == FClickKey && ButtonWidth() > 0) {
        EditButtonClick(this);
        Key = 0;
    }
}

void TCustomComboEdit::KeyPress(char16_t& Key) {
    if (Key == 13 || Key == 27 || (Key == 10 && FPopupVisible)) {
        if (FPopupVisible) {
            // Enter and line feed (10) accept the value, Esc (27) cancels.
            ClosePopup(FPopup, Key != 27);
            Key = 0;
            return;
        }
        if (Key == 13) {
            TCustomPaintEdit::KeyPress(Key);
            // The inherited handler sees Enter first; clearing it afterwards ends its processing.
            // Esc with no open drop-down goes on to the last line instead.
            Key = 0;
            return;
        }
    }
    if (Key == 9 || Key == 10) {
        Key = 0;
        if (TCustomForm* form = GetParentForm()) form->KeyPress(Key);
        return;
    }
    TCustomPaintEdit::KeyPress(Key);
}

void TCustomComboEdit::DoEnter() {
    FFocused = true;
    // Text that cannot be typed over is not selected on entry.
    if (AutoSelect() && FDirectInput) SelectAll();
    TWinControl::DoEnter();
}

void TCustomComboEdit::DoExit() {
    FFocused = false;
    // Leaving the edit discards the drop-down's value, and does so before the inherited exit
    // handling runs.
    ClosePopup(FPopup, false);
    TWinControl::DoExit();
}

// The DeclareMeta bodies below are empty: these classes declare no members of their own there.
ORV_META_IMPL(TEditButton)
void TEditButton::DeclareMeta(meta::Class<TEditButton>&) {}
ORV_META_IMPL(TPopupWindow)
void TPopupWindow::DeclareMeta(meta::Class<TPopupWindow>&) {}
ORV_META_IMPL(TCustomComboEdit)
void TCustomComboEdit::DeclareMeta(meta::Class<TCustomComboEdit>&) {}
