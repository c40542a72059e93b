// The lines editor.
#include "report/designer/vrEditStrings.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/ImgList.h"
#include "gui/StdCtrls.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"

// Builds a modal window around one memo and closes it by setting the modal result, from a toolbar
// button or from the keyboard. The text is never read or written here, so the caller fills the
// memo before showing the form and must look at the result before taking the lines back.
ORV_META_IMPL(TvrStringsEditorForm)
void TvrStringsEditorForm::DeclareMeta(meta::Class<TvrStringsEditorForm>&) {}

TvrStringsEditorForm::TvrStringsEditorForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrStringsEditorForm");
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(260);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    // Lets the form's KeyDown see keys before the focused memo does; without it the memo would
    // take them first.
    SetKeyPreview(true);

    ToolBar = new TToolBar(this);
    ToolBar->SetParent(this);
    ToolBar->SetAlign(alTop);
    ToolBar->SetFlat(true);
    ToolBar->SetImages(GetResources().GetDesignerImages());
    CancelB = new TToolButton(this);
    CancelB->SetParent(ToolBar);
    CancelB->SetImageIndex(55);
    CancelB->SetHint(GetResourceStringById(2));
    CancelB->SetShowHint(true);
    CancelB->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    OkB = new TToolButton(this);
    OkB->SetParent(ToolBar);
    OkB->SetImageIndex(56);
    OkB->SetHint(GetResourceStringById(1));
    OkB->SetShowHint(true);
    OkB->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    ToolBar->ArrangeButtons();

    Memo = new TMemo(this);
    Memo->SetParent(this);
    Memo->SetAlign(alClient);
    Memo->SetScrollBars(ssBoth);
    // With wrapping off, a long line scrolls sideways, so each row on screen is one line of the
    // list.
    Memo->SetWordWrap(false);

    SetCaption(GetResourceStringById(4800));
    vrMirrorForReadingOrder(this);
}

void TvrStringsEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    // Ctrl is required because plain Enter must still start a new line in the memo. Setting the
    // key to 0 marks it as handled, so the memo does not act on it too.
    if (Key == VK_RETURN && Shift.Contains(ssCtrl)) {
        SetModalResult(mrOk);
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        SetModalResult(mrCancel);
        Key = 0;
    } else if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    }
}
