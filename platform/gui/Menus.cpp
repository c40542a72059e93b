// Menus over Qt actions: each item has a QAction (a QMenu when it has sub-items); a main menu
// fills its form's menu bar; a popup menu runs through the Interaction service.
#include "gui/Menus.h"

#include "gui/ActnList.h"
#include "gui/Forms.h"
#include "gui/ImgList.h"
#include "gui/Interaction.h"
#include "gui/qt/Disconnect.h"
#include "gui/qt/ImageListIcons.h"
#include "gui/qt/MenuAccess.h"
#include "gui/qt/QtSupport.h"

#include "classes/MetaBuilder.h"
#include "rtl/StrUtils.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

// The Qt side of an item. Action exists from the constructor on; SubMenu is made by Rebuild when
// the item first has children and is kept when they leave. Display therefore tests the count as
// well: an item that lost its last child is shown by its plain Action again.
struct TMenuItem::Impl {
    std::unique_ptr<QAction> Action;
    std::unique_ptr<QMenu> SubMenu;
    std::function<void(QMenu*)> ShowHook;
    // Set once the item is about to show: from then on it carries its image.
    bool ImageRevealed = false;
    QAction* Display(const TMenuItem* item) const {
        return item->Count() > 0 && SubMenu ? SubMenu->menuAction() : Action.get();
    }
};

// Removes the hotkey marks: "&File" gives "File", and "Save && Exit" gives "Save & Exit". A single
// '&' at the end is dropped.
String StripHotkey(const String& Text) {
    String r;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '&') {
            if (i + 1 < Text.size() && Text[i + 1] == '&') {
                r += '&';
                ++i;
            }
            continue;
        }
        r += Text[i];
    }
    return r;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {
    EnsureQtApp();
    FImpl->Action = std::make_unique<QAction>();
    // Qt does not support exceptions that leave a slot, so the handler catches everything Click
    // lets through.
    QObject::connect(FImpl->Action.get(), &QAction::triggered, FImpl->Action.get(), [this] {
        try {
            Click();
        } catch (...) {
            // Errors of a menu command end here, shown by the application.
            Application()->HandleException(this);
        }
    });
    UpdateAction();
}

TMenuItem::~TMenuItem() {
    Destroying();
    LinkActionClient(this, FAction, nullptr);
    // A child is unlinked before it is deleted, so its destructor finds no FParent and does not
    // call Remove on this half-destroyed item.
    while (!FItems.empty()) {
        TMenuItem* c = FItems.back();
        FItems.pop_back();
        c->FParent = nullptr;
        delete c;
    }
    // The parent drops this item while the QAction still exists, since Remove may refill the
    // parent's drop-down.
    if (FParent) FParent->Remove(this);
    if (FImpl->SubMenu) DisconnectAllButDestroyed(FImpl->SubMenu.get());
    DisconnectAllButDestroyed(FImpl->Action.get());
}

// Copies the item's fields to its QAction, and to the drop-down's own action if there is one.
// Setters change a field first and then come here, so the fields are the source and Qt's state
// follows.
void TMenuItem::UpdateAction() {
    QAction* a = FImpl->Action.get();
    // A "-" caption makes the item a separator line; it shows no text (a separator with a text
    // would show as a titled section).
    QString text;
    if (!IsLine()) {
        text = ToQString(FCaption);
        // Qt shows what follows the tab in the shortcut column. This is text only: the QAction
        // gets no key here, and TMenu::IsShortCut is what runs an item by its key.
        if (FShortCut != scNone) text += "\t" + ToQString(ShortCutToText(FShortCut));
    }
    a->setText(text);
    a->setSeparator(IsLine());
    a->setCheckable(FChecked || FRadioItem || FAutoCheck);
    a->setChecked(FChecked);
    a->setEnabled(FEnabled);
    a->setVisible(FVisible);
    QFont f = a->font();
    f.setBold(FDefault);
    a->setFont(f);
    // The image from the menu's list; items on a menu bar show their caption only. It is made
    // when the item is first about to show, not for every item of a menu that may never open.
    QIcon icon;
    if (FImpl->ImageRevealed) {
        TMenu* menu = GetParentMenu();
        // An item is on the bar when its parent is the root item of a main menu: "File" is, "Open"
        // below it is not.
        const bool onBar = dynamic_cast<TMainMenu*>(menu) && FParent && !FParent->FParent;
        if (menu && menu->Images() && FImageIndex >= 0 && !onBar && !IsLine())
            icon = ImageListIcon(menu->Images(), FImageIndex);
    }
    a->setIcon(icon);
    if (QMenu* m = FImpl->SubMenu.get()) {
        m->setIcon(icon);
        m->setTitle(ToQString(FCaption));
        m->menuAction()->setEnabled(FEnabled);
        m->menuAction()->setVisible(FVisible);
    }
}

// Refreshes the item and tells its menu. For a main menu this is cheap, as TMainMenu::MenuChanged
// leaves the bar alone while its entries are the same.
void TMenuItem::Changed() {
    UpdateAction();
    if (TMenu* m = GetParentMenu()) m->MenuChanged();
}

void TMenuItem::UpdateImages() {
    UpdateAction();
    for (TMenuItem* c : FItems)
        c->UpdateImages();
}

// Takes effect once per item. It calls UpdateAction and not Changed, because
// TMainMenu::MenuChanged itself gets here through TMenuAccess::Display.
void TMenuItem::RevealImage() {
    if (FImpl->ImageRevealed) return;
    FImpl->ImageRevealed = true;
    if (FImageIndex >= 0) UpdateAction();
}

void TMenuItem::SetImageIndex(int v) {
    if (v == FImageIndex) return;
    FImageIndex = v;
    Changed();
}

// Refills the drop-down from FItems, then goes up parent by parent to the root, which notifies the
// menu. The way up is needed because gaining the first child or losing the last changes which
// action stands for this item in its parent's menu.
void TMenuItem::Rebuild() {
    if (!FItems.empty()) {
        if (!FImpl->SubMenu) {
            FImpl->SubMenu = std::make_unique<QMenu>();
            // The order matters: the children's images and actions are brought up to date first,
            // then OnClick may adjust the items, and the hook runs last and sees the result. A
            // root item has no parent, so its OnClick is not called here.
            QObject::connect(FImpl->SubMenu.get(), &QMenu::aboutToShow, FImpl->SubMenu.get(), [this] {
                for (TMenuItem* c : FItems) {
                    c->RevealImage();
                    c->InitiateAction();
                }
                if (FParent && OnClick) OnClick(this);
                if (FImpl->ShowHook) FImpl->ShowHook(FImpl->SubMenu.get());
            });
        }
        QMenu* m = FImpl->SubMenu.get();
        // The QActions have no Qt parent and belong to their items, so clear() takes them out of
        // the menu without deleting them.
        m->clear();
        for (TMenuItem* c : FItems)
            m->addAction(c->FImpl->Display(c));
    }
    UpdateAction();
    if (FParent)
        FParent->Rebuild();
    else if (TMenu* menu = GetParentMenu())
        menu->MenuChanged();
}

void TMenuItem::SetCaption(const String& v) {
    FCaption = v;
    Changed();
}
void TMenuItem::SetShortCut(TShortCut v) {
    FShortCut = v;
    Changed();
}
// Checking a radio item unchecks the checked radio siblings with the same FGroupIndex. Their
// fields are written directly, and the menu is notified once, by the Changed at the end.
void TMenuItem::SetChecked(bool v) {
    FChecked = v;
    if (v && FRadioItem && FParent)
        for (TMenuItem* s : FParent->FItems)
            if (s != this && s->FRadioItem && s->FGroupIndex == FGroupIndex && s->FChecked) {
                s->FChecked = false;
                s->UpdateAction();
            }
    Changed();
}
void TMenuItem::SetRadioItem(bool v) {
    FRadioItem = v;
    Changed();
}
void TMenuItem::SetEnabled(bool v) {
    FEnabled = v;
    Changed();
}
void TMenuItem::SetVisible(bool v) {
    FVisible = v;
    Changed();
}
void TMenuItem::SetDefault(bool v) {
    FDefault = v;
    Changed();
}

void TMenuItem::SetAction(TBasicAction* v) {
    if (LinkActionClient(this, FAction, v)) ActionChange(v, false);
}

// Takes over the properties of a linked action. With CheckDefaults, a property is taken only while
// the item still has its default, so a caption already set on the item stays.
void TMenuItem::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a) return;
    if (!CheckDefaults || FCaption.empty()) FCaption = a->Caption();
    if (!CheckDefaults || !FChecked) FChecked = a->Checked();
    if (!CheckDefaults || FEnabled) FEnabled = a->Enabled();
    if (!CheckDefaults || FHint.empty()) FHint = a->Hint();
    // An image set on the item itself survives later changes of the same action. If the action
    // gave 3 and the item was then set to 7, an action image of 4 leaves the item at 7; had it
    // still been 3, it would become 4.
    if ((!CheckDefaults || FImageIndex == -1) && (Sender != FImageAction || FImageIndex == FActionImage))
        FImageIndex = a->ImageIndex();
    FImageAction = Sender;
    FActionImage = a->ImageIndex();
    if (!CheckDefaults || FShortCut == scNone) FShortCut = a->ShortCut();
    if (!CheckDefaults || FVisible) FVisible = a->Visible();
    if (!CheckDefaults || FGroupIndex == 0) FGroupIndex = a->GroupIndex();
    if (!CheckDefaults || !FAutoCheck) FAutoCheck = a->AutoCheck();
    Changed();
}

// Forgets the action when it is removed, so that Click and InitiateAction do not use a dangling
// pointer.
void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAction) FAction = nullptr;
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
    return FItems[static_cast<size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i] == Item) return static_cast<int>(i);
    return -1;
}

int TMenuItem::MenuIndex() const {
    return FParent ? FParent->IndexOf(this) : -1;
}

// The new index counts in the list without this item, as it is removed first. In a menu of three,
// 9 is clamped to 2, which is the end. The parent is held in p because Remove clears FParent.
void TMenuItem::SetMenuIndex(int v) {
    if (!FParent) return;
    TMenuItem* p = FParent;
    p->Remove(this);
    p->Insert(std::clamp(v, 0, p->Count()), this);
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(Count(), Item);
}

// Links an item in at Index, where Count() appends. A null item is ignored; an item that already
// has a parent must be removed from it first, or this throws.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent) throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // Through its new parent the item may now reach a menu and its image list, so its icons and
    // those of its children are worked out again.
    Item->UpdateImages();
    // A drop-down that already shows entries takes the new one in its place; the menus above it
    // show the same entries as before. (Rebuilding every menu up to the bar for each item made
    // building a menu of n items take n * n steps.)
    if (FImpl->SubMenu && Count() > 1) {
        // FItems already holds the new item, so its successor is at Index + 1, and a null
        // successor makes insertAction append. The first child does not come this way: it turns
        // this item into a drop-down, which needs the full Rebuild.
        TMenuItem* next = Index + 1 < Count() ? FItems[Index + 1] : nullptr;
        FImpl->SubMenu->insertAction(next ? next->FImpl->Display(next) : nullptr, Item->FImpl->Display(Item));
        // A menu's top level: the menu bar takes the new entry.
        if (!FParent)
            if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
        return;
    }
    Rebuild();
}

void TMenuItem::Delete(int Index) {
    TMenuItem* c = Items(Index);
    delete c; // leaves this item's list
}

// Unlinks the item without deleting it. The rebuild is skipped while this item is being destroyed.
void TMenuItem::Remove(TMenuItem* Item) {
    int i = IndexOf(Item);
    if (i < 0) throw EMenuError("Sub-menu is not in menu");
    FItems.erase(FItems.begin() + i);
    Item->FParent = nullptr;
    if (!ComponentState().Contains(csDestroying)) Rebuild();
}

// The loop ends because a deleted child takes itself out of FItems through Remove in its
// destructor.
void TMenuItem::Clear() {
    while (!FItems.empty())
        delete FItems.back();
}

// Looks at direct children only and ignores hotkey marks on both sides and case, so "open" finds
// "&Open". The first match wins.
TMenuItem* TMenuItem::Find(const String& ACaption) const {
    const String want = StripHotkey(ACaption);
    for (TMenuItem* c : FItems)
        if (AnsiSameText(StripHotkey(c->FCaption), want)) return c;
    return nullptr;
}

// Only a root item has FMenu set, by the TMenu constructor, so the search climbs to the top. The
// result is null for items not yet in a menu.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* i = this;
    while (i->FParent)
        i = i->FParent;
    return i->FMenu;
}

void TMenuItem::InitiateAction() {
    if (FAction) FAction->Update();
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    // The item toggles its own check mark unless its action has AutoCheck on; then the toggling is
    // left to the action.
    if (FAutoCheck && !(FAction && dynamic_cast<TCustomAction*>(FAction) &&
                        static_cast<TCustomAction*>(FAction)->AutoCheck()))
        SetChecked(!FChecked);
    // A handler on the item takes the place of the action: Execute runs only when OnClick is
    // empty.
    if (OnClick)
        OnClick(this);
    else if (FAction)
        FAction->Execute();
}

// ---------------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    Destroying();
    // The callback given to FollowImageList uses FItems, so the link goes before the items do.
    FImageLink.reset();
    FItems.reset();
}

void TMenu::SetImages(TCustomImageList* v) {
    FollowImageList(FImages, v, FImageLink, [this] { FItems->UpdateImages(); });
}

namespace {

// Searches depth first, testing an item before its children; the first match in menu order wins.
TMenuItem* FindShortCut(TMenuItem* item, TShortCut sc) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* c = item->Items(i);
        if (c->ShortCut() == sc && !c->IsLine()) return c;
        if (TMenuItem* f = FindShortCut(c, sc)) return f;
    }
    return nullptr;
}

// Lists the items as paths such as "File" and "File/Open", in the form FindItemByPath reads. A
// hidden item is left out together with everything below it.
void CollectPaths(const TMenuItem* item, const String& prefix, std::vector<String>& out) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* c = item->Items(i);
        if (!c->Visible() || c->IsLine()) continue;
        String path = prefix + StripHotkey(c->Caption());
        out.push_back(path);
        CollectPaths(c, path + "/", out);
    }
}

} // namespace

TMenuItem* TMenu::FindItemByShortCut(TShortCut ShortCut) const {
    if (ShortCut == scNone) return nullptr;
    return FindShortCut(FItems.get(), ShortCut);
}

// Descends one caption per step: "File/Open" finds "File" in the root, then "Open" in that. A part
// that is not found ends the loop with null, and an empty path also gives null, not the root.
TMenuItem* TMenu::FindItemByPath(const String& Path) const {
    TMenuItem* item = FItems.get();
    String rest = Path;
    while (item && !rest.empty()) {
        size_t p = rest.find('/');
        String part = rest.substr(0, p);
        rest = p == String::npos ? String() : rest.substr(p + 1);
        item = item->Find(part);
    }
    return item == FItems.get() ? nullptr : item;
}

// Returns true when an item has the key, even if it does not run because it or a parent is
// disabled.
bool TMenu::IsShortCut(TShortCut ShortCut) {
    TMenuItem* item = FindItemByShortCut(ShortCut);
    if (!item) return false;
    // An item under a disabled parent does not run.
    for (TMenuItem* p = item->Parent(); p; p = p->Parent())
        if (!p->Enabled()) return true;
    // The action is updated first, because it may change the enabled state that Click tests.
    item->InitiateAction();
    item->Click();
    return true;
}

TMainMenu::~TMainMenu() {
    // The bar is emptied here, while the items and their QActions still exist; the base destructor
    // deletes them afterwards.
    SetWindowMenuBar(nullptr);
}

void TMainMenu::SetWindowMenuBar(void* bar) {
    if (FBar && FBar != bar) static_cast<QMenuBar*>(FBar)->clear();
    FBar = bar;
    MenuChanged();
}

void TMainMenu::MenuChanged() {
    auto* bar = static_cast<QMenuBar*>(FBar);
    if (!bar) return;
    QList<QAction*> entries;
    entries.reserve(Items()->Count());
    for (int i = 0; i < Items()->Count(); ++i)
        entries.push_back(TMenuAccess::Display(Items()->Items(i)));
    // A change within the menus leaves the bar's entries as they are (the bar shows a changed
    // caption by itself): it is filled again only when they differ.
    if (bar->actions() == entries) return;
    bar->clear();
    for (QAction* a : entries)
        bar->addAction(a);
}

QAction* TMenuAccess::Display(TMenuItem* item) {
    item->RevealImage();
    return item->FImpl->Display(item);
}

namespace {
unsigned GPopupMenusShown = 0;
} // namespace

unsigned PopupMenusShown() {
    return GPopupMenusShown;
}

// Prepares the items and then either asks the registered responder or shows a real menu. OnPopup
// comes first so that its changes to the items are seen by the action updates and by both ways of
// showing.
void TPopupMenu::Popup(int X, int Y) {
    ++GPopupMenusShown;
    if (OnPopup) OnPopup(this);
    for (int i = 0; i < Items()->Count(); ++i)
        Items()->Items(i)->InitiateAction();
    if (Interaction::HasResponder()) {
        TInteractionRequest r;
        r.Kind = TInteractionKind::PopupMenu;
        r.Caption = Name();
        r.Position = TPoint(X, Y);
        CollectPaths(Items(), String(), r.Items);
        TInteractionAnswer a = Interaction::Ask(r);
        // An empty answer means that nothing was chosen; a path that matches no item is an error.
        if (a.Text.empty()) return;
        TMenuItem* item = FindItemByPath(a.Text);
        if (!item) throw EMenuError("No menu item \"" + a.Text + "\" in " + Name());
        item->Click();
        return;
    }
    // This menu just borrows the items' actions until exec returns. The chosen QAction reaches
    // Click through the connection made in the item's constructor.
    QMenu menu;
    for (int i = 0; i < Items()->Count(); ++i)
        menu.addAction(TMenuAccess::Display(Items()->Items(i)));
    menu.exec(QPoint(X, Y));
}

TMenuItem* NewItem(TComponent* AOwner, const String& ACaption, TShortCut AShortCut, bool AChecked,
                   bool AEnabled, TNotifyEvent AOnClick, const String& AName) {
    auto* item = new TMenuItem(AOwner); // owned by AOwner (or by the caller when it has none)
    if (!AName.empty()) item->SetName(AName);
    item->SetCaption(ACaption);
    item->SetShortCut(AShortCut);
    item->SetChecked(AChecked);
    item->SetEnabled(AEnabled);
    item->OnClick = std::move(AOnClick);
    return item;
}

TMenuItem* NewLine(TComponent* AOwner) {
    return NewItem(AOwner, "-", scNone, false, true, nullptr);
}

// Tests the count because the QMenu outlives the last child; an item without children gives null.
QMenu* TMenuAccess::SubMenu(TMenuItem* item) {
    if (item->Count() == 0) return nullptr;
    // Whoever asks for the drop-down shows or draws it: its items carry their images.
    for (TMenuItem* c : item->FItems)
        c->RevealImage();
    return item->FImpl->SubMenu.get();
}

// The hook is looked up each time the drop-down is about to show, so it can be set before the
// QMenu exists.
void TMenuAccess::SetShowHook(TMenuItem* item, std::function<void(QMenu*)> hook) {
    item->FImpl->ShowHook = std::move(hook);
}
