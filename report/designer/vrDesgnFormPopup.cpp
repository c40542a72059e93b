// TvrDesignerForm: the workspace's popup menu with the component editor's own items, the child
// band it can add, and the find commands.
#include "report/designer/vrDesgnForm.h"

#include "report/designer/vrAbout.h"
#include "report/designer/vrTabOrder.h"

#include "report/vrClassBand.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassPage.h"
#include "report/vrDsgnIntf.h"

// Completes the popup menu and connects the commands. What depends on the selection or the page is
// left to PagePopupPopup, which runs each time the menu opens.
void TvrDesignerForm::CreatePagePopup() {
    // An item takes its text from an action or from a caption id; with neither it becomes a
    // separator line.
    auto newItem = [this](const char* name, TAction* action, int captionId) {
        auto* mi = new TMenuItem(this);
        mi->SetName(name);
        if (action) mi->SetAction(action);
        if (captionId) FLocalTexts.push_back({mi, captionId, 0});
        if (!action && !captionId) mi->SetCaption("-");
        return mi;
    };
    // Before the clipboard items: edit, add child band and the editor's items between two lines.
    TMenuItem* items = PagePopup->Items();
    EditMI1 = newItem("EditMI1", EditCmd, 0);
    AddChildMI = newItem("AddChildMI", nullptr, 2478);
    AddChildMI->OnClick = [this](TObject*) { AddChildBand(); };
    SepMI12 = newItem("SepMI12", nullptr, 0);
    SepMI8 = newItem("SepMI8", nullptr, 0);
    // Inserting at 0 to 3 pushes the items already there down. SepMI8 comes last of the four and
    // marks the end of the place for the component editor's items.
    int at = 0;
    for (TMenuItem* mi : {EditMI1, AddChildMI, SepMI12, SepMI8})
        items->Insert(at++, mi);
    items->Add(newItem("N10", nullptr, 0));
    items->Add(newItem("BringtoFrontMI1", BringToFrontCmd, 0));
    items->Add(newItem("SendtoBackMI1", SendToBackCmd, 0));
    TabOrderMI = newItem("TabOrderMI", nullptr, 2404);
    TabOrderMI->OnClick = [this](TObject*) { EditTabOrder(); };
    TabOrderMI->SetVisible(false);
    items->Add(TabOrderMI);
    PagePopup->OnPopup = [this](TObject*) { PagePopupPopup(); };

    FindCmd->OnExecute = [this](TObject*) { Find(false); };
    ReplaceCmd->OnExecute = [this](TObject*) { Find(true); };
    // FindNextCmd is not enabled here; Find does that once there is a text to search for.
    FindNextCmd->OnExecute = [this](TObject*) { FindNext(); };
    FindCmd->SetEnabled(true);
    ReplaceCmd->SetEnabled(true);
    NewItemCmd->OnExecute = [this](TObject*) { NewItem(); };
    AboutCmd->OnExecute = [this](TObject*) { ShowAbout(); };
    AboutCmd->SetEnabled(true);
}

// The former editor items are taken out of the menu before they are deleted, so that it keeps no
// pointer to them. As this waits for the next opening, no click handler frees the item it runs
// from.
void TvrDesignerForm::PagePopupPopup() {
    for (TMenuItem* mi : FEditorItems) {
        PagePopup->Items()->Remove(mi);
        delete mi;
    }
    FEditorItems.clear();
    TvrComponent* first = DesignerSelection.empty() ? nullptr : DesignerSelection.front();
    // With nothing selected the casts give null and the item is hidden. Column footers and
    // overlays are bands that are offered no child.
    AddChildMI->SetVisible(dynamic_cast<TvrBand*>(first) && !dynamic_cast<TvrColumnFooter*>(first) &&
                           !dynamic_cast<TvrOverlay*>(first));
    TabOrderMI->SetVisible(dynamic_cast<TvrDialogPage*>(Page()) != nullptr);

    // The editor writes its items into a temporary menu, which dies with this call, so they are
    // copied below. The menu is declared before the editor and therefore outlives it.
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    std::unique_ptr<TObject> made = ComponentEditorRegistry()->MakeComponentEditor(first, this, menu.get());
    auto* editor = dynamic_cast<TvrComponentEditor*>(made.get());
    if (!editor) {
        EditMI1->SetEnabled(false);
        EditMI1->SetDefault(false);
        SepMI12->SetVisible(false);
        return;
    }
    editor->GetMenuItems();
    const bool canEdit = editor->HasEditor();
    EditMI1->SetEnabled(canEdit);
    EditMI1->SetDefault(canEdit);
    TMenuItem* source = menu->Items();
    SepMI12->SetVisible(source->Count() > 0);
    // Inserting from the place of SepMI8 onwards pushes that line down and keeps the editor's
    // order.
    int at = PagePopup->Items()->IndexOf(SepMI8);
    for (int i = 0; i < source->Count(); ++i) {
        const TMenuItem* from = source->Items(i);
        auto* mi = new TMenuItem(this);
        mi->SetCaption(from->Caption());
        mi->SetTag(from->Tag());
        mi->SetChecked(from->Checked());
        mi->SetImageIndex(from->ImageIndex());
        // The editor that supplied the item is gone by the time of the click, so another is made
        // for the first selected object. The item is known by its tag, and the opposite of its
        // check mark is passed: a checked item sends false.
        mi->OnClick = [this, mi](TObject*) {
            TvrComponent* o = DesignerSelection.empty() ? nullptr : DesignerSelection.front();
            std::unique_ptr<TObject> again = ComponentEditorRegistry()->MakeComponentEditor(o, this, nullptr);
            auto* e = dynamic_cast<TvrComponentEditor*>(again.get());
            if (e && e->Execute(static_cast<Integer>(mi->Tag()), !mi->Checked())) SetModified(true);
        };
        PagePopup->Items()->Insert(at++, mi);
        FEditorItems.push_back(mi);
    }
}

// Puts a new child band directly under the selected one. A child that was there moves down: A with
// child B becomes A, new band, B. The former child is read first, since SetChild replaces it; if
// there was none, the new band ends the chain.
void TvrDesignerForm::AddChildBand() {
    auto* band = DesignerSelection.empty() ? nullptr : dynamic_cast<TvrBand*>(DesignerSelection.front());
    if (!band) return;
    TvrChild* former = band->Child();
    // Kind 14 is the child band, as in the list of CreatePalette. InsertBand returns nothing, so
    // the band is picked up from the selection.
    InsertBand(14);
    auto* child = DesignerSelection.empty() ? nullptr : dynamic_cast<TvrChild*>(DesignerSelection.front());
    if (!child) return;
    band->SetChild(child);
    child->SetChild(former);
    SetModified(true);
}

void TvrDesignerForm::EditTabOrder() {
    if (!dynamic_cast<TvrDialogPage*>(Page())) return;
    TvrTabOrderEditorForm editor(this);
    if (editor.ShowModal() == mrOk) SetModified(true);
    // The page's objects keep their places, in the child list's new order.
    TvrComponent* first = DesignerSelection.empty() ? nullptr : DesignerSelection.front();
    // The lists are rebuilt after a cancel too. Of the selection only the first object is put
    // back, and not when it is the page itself.
    RebuildObjectLists();
    if (first && first != Page()) {
        DesignerSelection = {first};
        SelectionChanged(this);
    }
    UpdatePage();
}

void TvrDesignerForm::ShowAbout() {
    TvrAboutForm about(this);
    about.ShowModal();
}
