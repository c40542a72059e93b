// The tab order editor.
#include "report/designer/vrTabOrder.h"

#include "classes/MetaBuilder.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/vrClassBase.h"
#include "report/vrClassDialogPage.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"

#include <algorithm>

namespace {

// Runs a dialog that reorders the windowed children of a container, changing the container at
// every move and not only on OK. DoShow picks the container, saves its complete child order in
// FBackup and fills the list box, whose entries carry the child pointers. MoveUp and MoveDown
// check the range and call Exchange, which keeps child list, list box and tab orders in step.
// DoHide replays FBackup unless the dialog ended with OK. The saved pointers are used until then,
// so the children must outlive the showing of the form.
template <class T> T* TabOrderControl(TWinControl* parent, TComponent* owner, int l, int t, int w, int h) {
    auto* c = new T(owner);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

// Null for a child that is not a dialog control, and for one whose control has no window; DoShow
// leaves both out of the list box.
TWinControl* WindowedControlOf(TvrComponent* Child) {
    auto* control = dynamic_cast<TvrDialogControl*>(Child);
    return control ? dynamic_cast<TWinControl*>(control->Control()) : nullptr;
}

} // namespace

ORV_META_IMPL(TvrTabOrderEditorForm)
void TvrTabOrderEditorForm::DeclareMeta(meta::Class<TvrTabOrderEditorForm>&) {}

TvrTabOrderEditorForm::TvrTabOrderEditorForm(TvrDesignerForm* Designer) : TForm(Designer), FDesigner(Designer) {
    SetName("vrTabOrderEditorForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(282);
    SetClientHeight(236);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    // Lets the form's KeyDown see F1 while the list box or a button has the focus.
    SetKeyPreview(true);

    Label1 = TabOrderControl<TLabel>(this, this, 8, 8, 180, 13);
    ControlsLB = TabOrderControl<TListBox>(this, this, 8, 24, 185, 204);
    UpB = TabOrderControl<TButton>(this, this, 200, 24, 75, 25);
    DownB = TabOrderControl<TButton>(this, this, 200, 54, 75, 25);
    OkB = TabOrderControl<TButton>(this, this, 200, 172, 75, 25);
    OkB->SetDefault(true);
    // DoHide reads this result to decide whether the new order stays.
    OkB->SetModalResult(mrOk);
    CancelB = TabOrderControl<TButton>(this, this, 200, 203, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    UpB->OnClick = [this](TObject*) { MoveUp(); };
    DownB->OnClick = [this](TObject*) { MoveDown(); };

    SetCaption(GetResourceStringById(5400));
    Label1->SetCaption(GetResourceStringById(5401));
    OkB->SetCaption(GetResourceStringById(1));
    CancelB->SetCaption(GetResourceStringById(2));
    UpB->SetCaption(GetResourceStringById(5402));
    DownB->SetCaption(GetResourceStringById(5403));
    vrMirrorForReadingOrder(this);
}

void TvrTabOrderEditorForm::DoShow() {
    TForm::DoShow();
    // The container is chosen afresh at each showing: the first selected object, or the page when
    // nothing is selected. It stays null without a designer.
    FContainer = nullptr;
    if (FDesigner) FContainer = FDesigner->DesignerSelection.empty() ? FDesigner->Page()
                                                                     : FDesigner->DesignerSelection.front();
    // Cleared before the early return, so that no entries of an earlier showing remain.
    FBackup.clear();
    ControlsLB->Clear();
    if (!FContainer) return;
    for (TvrComponent* child : FContainer->Children()) {
        // Children without a window are saved too, since DoHide restores positions in the complete
        // child list.
        FBackup.push_back(child);
        if (WindowedControlOf(child))
            ControlsLB->Items()->AddObject(child->Name() + ": " + GetResources().GetString(child->GetDescription()),
                                           child);
    }
    if (ControlsLB->Count() > 0) ControlsLB->SetItemIndex(0);
}

void TvrTabOrderEditorForm::MoveUp() {
    const int i = ControlsLB->ItemIndex();
    // Rejects the first entry and also -1, the index when nothing is current.
    if (i > 0) Exchange(i, i - 1);
}

void TvrTabOrderEditorForm::MoveDown() {
    const int i = ControlsLB->ItemIndex();
    // The test for i >= 0 is needed because -1 would pass the upper bound. Exchange thus runs only
    // with two listed entries, which also means that FContainer is set.
    if (i >= 0 && i < ControlsLB->Count() - 1) Exchange(i, i + 1);
}

// The two entries' children swap places in the container's child list and in the list box; the
// moved entry stays current, and the listed controls take the tab orders 0, 1, 2 ... of the list.
void TvrTabOrderEditorForm::Exchange(int Index, int Other) {
    TStrings* items = ControlsLB->Items();
    auto* a = static_cast<TvrComponent*>(items->Objects(Index));
    auto* b = static_cast<TvrComponent*>(items->Objects(Other));
    const auto& children = FContainer->Children();
    // List box indices cannot serve here, because unlisted children may stand between the listed
    // ones. Both positions are taken before the first move changes the child list.
    const int ia = static_cast<int>(std::find(children.begin(), children.end(), a) - children.begin());
    const int ib = static_cast<int>(std::find(children.begin(), children.end(), b) - children.begin());
    TvrComponent* first = ia < ib ? a : b;
    TvrComponent* second = ia < ib ? b : a;
    // Swaps through two moves and leaves the children between in place: A, x, B becomes x, B, A
    // and then B, x, A.
    FContainer->MoveChild(first, std::max(ia, ib));
    FContainer->MoveChild(second, std::min(ia, ib));
    items->Exchange(Index, Other);
    ControlsLB->SetItemIndex(Other);
    // Through numbers no control holds, so that no two controls share one on the way.
    for (int i = 0; i < items->Count(); ++i)
        if (TWinControl* w = WindowedControlOf(static_cast<TvrComponent*>(items->Objects(i)))) w->SetTabOrder(1000 + i);
    for (int i = 0; i < items->Count(); ++i)
        if (TWinControl* w = WindowedControlOf(static_cast<TvrComponent*>(items->Objects(i)))) w->SetTabOrder(i);
}

void TvrTabOrderEditorForm::DoHide() {
    TForm::DoHide();
    // Every result other than mrOk restores the order, so closing the window by other means counts
    // as Cancel.
    if (ModalResult() == mrOk || !FContainer) return;
    // Ascending order matters: after step i the places 0 to i are final, and later moves only take
    // children from behind them. With A, x, B saved, B, x, A becomes A, B, x and then A, x, B.
    for (size_t i = 0; i < FBackup.size(); ++i)
        FContainer->MoveChild(FBackup[i], static_cast<int>(i));
}

void TvrTabOrderEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        // Zero marks the key as handled, so it goes no further.
        Key = 0;
    }
}
