// TvrDesignerForm: a dialog page edited as its form. The page's form is shown inside the scroll
// box as a framed child (its caption on a title bar, its border with size handles) at the page's
// place, the workspace fills its client area and draws the controls there; moving or sizing the
// form by its frame changes the page's Left, Top, Width and Height.
#include "report/designer/vrDesgnForm.h"

#include "report/vrClassDialogPage.h"

void TvrDesignerForm::AttachDialogForm(bool Attach) {
    if (!Attach) {
        TvrDialogForm* form = FDialogForm;
        if (!form) return;
        FDialogForm = nullptr;
        Workspace->SetAlign(alNone);
        Workspace->SetParent(ScrollBox);
        form->OnLayoutChanged = nullptr;
        form->OnDestroy = nullptr;
        form->Hide();
        form->SetParent(nullptr);
        form->SetFramedChild(false);
        form->SetBorderIcons(FDialogFormIcons);
        return;
    }
    auto* page = dynamic_cast<TvrDialogPage*>(Page());
    if (!page || FDialogForm == page->Form()) return;
    AttachDialogForm(false);
    TvrDialogForm* form = page->Form();
    FDialogForm = form;
    // A design surface: a title bar without buttons (nothing to close, minimise or maximise).
    FDialogFormIcons = form->BorderIcons();
    form->SetBorderIcons(TBorderIcons());
    form->SetFramedChild(true);
    form->SetParent(ScrollBox);
    form->OnLayoutChanged = [this, page](TObject*) {
        page->TakeWindowBounds();
        SetModified(true);
    };
    // A page freed while it is shown (not through the designer, which lets the form go first)
    // would free the workspace with the controls on its form: the workspace goes back first.
    form->OnDestroy = [this](TObject*) {
        FDialogForm = nullptr;
        Workspace->SetAlign(alNone);
        Workspace->SetParent(ScrollBox);
    };
}

void TvrDesignerForm::RefreshDialogForm() {
    auto* page = dynamic_cast<TvrDialogPage*>(Page());
    if (!FDialogForm || !page) return;
    Workspace->SetWorkspaceColor(page->Color());
    Workspace->BringToFront();
}
