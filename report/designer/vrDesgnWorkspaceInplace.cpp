// The in-place editor of the page workspace: a memo over a text object, in the object's font at
// the workspace's scale, growing with its text and writing it back when closed.
#include "report/designer/vrDesgnWorkspace.h"

#include "classes/MetaBuilder.h"
#include "rtl/Format.h"

#include "rtl/CodePage.h"

#include <algorithm>
#include <cmath>

ORV_META_IMPL(TInplaceMemo)
void TInplaceMemo::DeclareMeta(meta::Class<TInplaceMemo>& c) { (void)c; }

TInplaceMemo::TInplaceMemo(TComponent* AOwner) : TUnicodeMemo(AOwner) {
    SetBorderStyle(bsNone);
    SetWordWrap(false);
    SetWantTabs(false);
    OnChange = [this](TObject*) { Grow(); };
}

void TInplaceMemo::Open(TvrCustomMemoView* Memo) {
    // Closing first writes the pending text back to the previous object before Target is replaced.
    if (IsOpen()) Close();
    Target = Memo;
    const Extended s = Workspace->Scale;
    auto rnd = [](Extended v) { return static_cast<int>(std::nearbyint(v)); };
    // The starting size is kept so that Close can tell whether the editor has grown.
    StartWidth = rnd(Memo->Width() * s + 1);
    StartHeight = rnd(Memo->Height() * s + 1);
    SetBounds(rnd(Memo->AbsLeft() * s), rnd(Memo->AbsTop() * s), StartWidth, StartHeight);
    TFont font;
    font.Assign(*Memo->Font());
    font.SetHeight(rnd(Memo->Font()->Height() * s));
    SetFont(&font);
    SetColor(Memo->Color() == clTransparent ? clWhite : Memo->Color());
    // The text, lines joined with CR LF, without the final line break.
    WideString text = Memo->Text();
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, u"\r\n") == 0) text.erase(text.size() - 2);
    // The change handler is taken off while the text is loaded, so that filling the editor doesn't
    // run Grow. Modified is reset afterwards so that only the user's edits count.
    const TNotifyEvent change = OnChange;
    OnChange = nullptr;
    SetWideText(this, text);
    OnChange = change;
    SetModified(false);
    SetVisible(true);
    BringToFront();
    if (CanFocus()) SetFocus();
    SelectAll();
}

void TInplaceMemo::Grow() {
    if (!IsOpen()) return;
    const int n = std::max(1, Lines()->Count());
    // The font height may have either sign; h is made negative, so 3 - h is the line height plus
    // 3. With h at -13, two lines need 2 * 16 + 4 = 36 pixels. The editor grows but doesn't shrink
    // again.
    const int h = Font()->Height() < 0 ? Font()->Height() : -Font()->Height();
    const int needed = n * (3 - h) + 4;
    if (Height() - h < needed) SetBounds(Left(), Top(), Width(), needed);
    TCanvas* canvas = Workspace->Canvas();
    canvas->Font()->Assign(*Font());
    int widest = 0;
    for (int i = 0; i < Lines()->Count(); ++i) widest = std::max(widest, canvas->TextWidth(Lines()->Strings(i)));
    if (widest + 6 > Width()) SetBounds(Left(), Top(), widest + 6, Height());
}

void TInplaceMemo::Close() {
    if (!IsOpen()) return;
    TvrCustomMemoView* target = Target;
    // Clearing Target first makes a nested call of Close return at once, for instance if hiding
    // the editor triggers one.
    Target = nullptr;
    const bool changed = Modified();
    if (changed) {
        target->SetText(GetWideText(this));
        const Extended s = Workspace->Scale;
        // An unchanged dimension isn't written, which spares the object rounding errors from the
        // scale. A width grown to 145 at scale 1.5 gives (145 + 5) / 1.5 = 100.
        if (Width() != StartWidth) target->SetWidth((Width() + 5) / s);
        if (Height() != StartHeight) target->SetHeight((Height() + 5) / s);
    }
    SetModified(false);
    SetVisible(false);
    Workspace->InplaceEditDone(changed);
}

void TInplaceMemo::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        // With Modified cleared, Close leaves the object as it was.
        SetModified(false);
        Key = 0;
        Close();
        return;
    }
    TMemo::KeyDown(Key, Shift);
}

void TInplaceMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TMemo::MouseDown(Button, Shift, X, Y);
    Close();
}
