// List view (report style) over QTreeWidget, and the tool bar.
#include "gui/ComCtrls.h"

#include "gui/ActnList.h"
#include "gui/Docking.h"
#include "gui/Forms.h"
#include "gui/ImgList.h"
#include "gui/Menus.h"
#include "gui/qt/AccessibleCells.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/ImageListIcons.h"
#include "gui/qt/QtSupport.h"

#include "rtl/StringList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>

// ---------------------------------------------------------------------------------------------
// List view

struct TListViewAccess {
    static QTreeWidget* Tree(const TListView* v) { return TControlAccess::As<QTreeWidget>(v); }
    // Rows are matched by position: the item's place in FItems is the row's place in the tree. The
    // two lists must therefore change together, and an item that is not in the list gives null.
    static QTreeWidgetItem* Item(const TListItem* i) {
        QTreeWidget* t = Tree(i->FOwner);
        int idx = i->Index();
        return idx >= 0 ? t->topLevelItem(idx) : nullptr;
    }
};

TListItem::TListItem(TListView* owner) : FOwner(owner) {
    auto sub = std::make_unique<TStringList>();
    // Any edit of the sub-item strings redraws the row, so callers change SubItems directly
    // without a separate refresh.
    sub->OnChange = [this](TObject*) { Update(); };
    FSubItems = std::move(sub);
}
TListItem::~TListItem() = default;

void TListItem::SetCaption(const String& v) {
    FCaption = v;
    Update();
}
void TListItem::SetImageIndex(int v) {
    FImageIndex = v;
    Update();
}
// Linear search, and -1 for an item the view does not hold. Every row lookup goes through it, so
// refreshing all rows costs the square of the item count.
int TListItem::Index() const {
    for (int i = 0; i < FOwner->ItemCount(); ++i)
        if (FOwner->Items(i) == this) return i;
    return -1;
}
// The tick is kept only in the tree row, not in the item, so an item without a row reads as
// unchecked.
bool TListItem::Checked() const {
    QTreeWidgetItem* it = TListViewAccess::Item(this);
    return it && it->checkState(0) == Qt::Checked;
}
void TListItem::SetChecked(bool v) {
    if (QTreeWidgetItem* it = TListViewAccess::Item(this))
        it->setCheckState(0, v ? Qt::Checked : Qt::Unchecked);
}
bool TListItem::Selected() const {
    QTreeWidgetItem* it = TListViewAccess::Item(this);
    return it && it->isSelected();
}
void TListItem::SetSelected(bool v) {
    if (QTreeWidgetItem* it = TListViewAccess::Item(this)) {
        // In single selection the current row moves along with the selection. In multiple
        // selection this is skipped, because making a row current there would drop the other
        // selected rows.
        if (v && !FOwner->MultiSelect()) TListViewAccess::Tree(FOwner)->setCurrentItem(it);
        it->setSelected(v);
    }
}
// The item is destroyed inside this call, so neither the caller nor any code added here may touch
// it afterwards. An item that is not in the list passes -1, which DeleteItem rejects through
// Items.
void TListItem::Delete() {
    FOwner->DeleteItem(Index());
}
void TListItem::Update() {
    FOwner->UpdateItem(this);
}

void TListColumn::SetCaption(const String& v) {
    FCaption = v;
    FOwner->UpdateColumns();
}
void TListColumn::SetWidth(int v) {
    FWidth = v;
    FOwner->UpdateColumns();
}
void TListColumn::SetAlignment(TAlignment v) {
    FAlignment = v;
    FOwner->UpdateColumns();
}
int TListColumn::Index() const {
    for (int i = 0; i < FOwner->ColumnCount(); ++i)
        if (FOwner->Column(i) == this) return i;
    return -1;
}

TListView::TListView(TComponent* AOwner) : TWinControl(AOwner) {
    auto* tree = new QTreeWidget();
    tree->setRootIsDecorated(false);
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    TControlAccess::SetWidget(this, tree);
    TControlAccess::I(this).ClickEvents = true;
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
    // The row being left is reported first with false, then the new one with true. The tree is
    // also the context object, so the connection ends with the widget.
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [this](QTreeWidgetItem* cur, QTreeWidgetItem* prev) {
                         // Row changes made under TApplyGuard, as in InsertItem, DeleteItem and
                         // ClearItems, are not reported as selections.
                         if (IsApplying(this) || !OnSelectItem) return;
                         QTreeWidget* t = TListViewAccess::Tree(this);
                         try {
                             // The previous row may already be out of the tree. It then has index
                             // -1, which Items would reject.
                             if (prev && t->indexOfTopLevelItem(prev) >= 0)
                                 OnSelectItem(this, Items(t->indexOfTopLevelItem(prev)), false);
                             if (cur) OnSelectItem(this, Items(t->indexOfTopLevelItem(cur)), true);
                         } catch (...) {
                             // Exceptions from handlers are stopped here because they must not
                             // travel up through Qt's signal code.
                             Application()->HandleException(this);
                         }
                     });
}

TListView::~TListView() {
    Destroying();
    // Tearing the tree down can still change its current row. With signals blocked, the lambda
    // above cannot run on a view that is half destroyed.
    TControlAccess::Widget(this)->blockSignals(true);
}

TListColumn* TListView::Column(int Index) const {
    if (Index < 0 || Index >= ColumnCount()) ListIndexError(Index);
    return FColumns[static_cast<size_t>(Index)].get();
}

TListColumn* TListView::AddColumn() {
    FColumns.push_back(std::make_unique<TListColumn>(this));
    UpdateColumns();
    return FColumns.back().get();
}

void TListView::ClearColumns() {
    FColumns.clear();
    UpdateColumns();
}

void TListView::UpdateColumns() {
    QTreeWidget* t = TListViewAccess::Tree(this);
    // One column always remains, so captions still show when no columns are defined; the header is
    // hidden in that case.
    const int n = std::max(1, ColumnCount());
    t->setColumnCount(n);
    t->setHeaderHidden(FColumns.empty());
    QStringList labels;
    for (int i = 0; i < ColumnCount(); ++i) {
        labels << ToQString(FColumns[static_cast<size_t>(i)]->Caption());
        t->setColumnWidth(i, FColumns[static_cast<size_t>(i)]->Width());
    }
    t->setHeaderLabels(labels);
    // Each row's alignment and the number of cells it fills depend on the columns, so all rows are
    // written again.
    for (auto& item : FItems)
        UpdateItem(item.get());
}

TListItem* TListView::Items(int Index) const {
    if (Index < 0 || Index >= ItemCount()) ListIndexError(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

TListItem* TListView::AddItem() {
    return InsertItem(ItemCount());
}

TListItem* TListView::InsertItem(int Index) {
    // An index outside the list is moved to the nearest end instead of failing: with 3 items, 99
    // appends at 3 and -5 inserts at 0.
    Index = std::clamp(Index, 0, ItemCount());
    std::unique_ptr<TListItem> item(new TListItem(this));
    TListItem* raw = item.get();
    // The item goes into FItems before its row is made, and UpdateItem runs only after both exist,
    // because it finds the row through the item's index.
    FItems.insert(FItems.begin() + Index, std::move(item));
    {
        TApplyGuard guard(this);
        auto* qi = new QTreeWidgetItem(); // owned by the tree widget
        // Qt draws a check box only for a row that has a check state, so rows get none unless
        // check boxes are on.
        if (FCheckboxes) qi->setCheckState(0, Qt::Unchecked);
        TListViewAccess::Tree(this)->insertTopLevelItem(Index, qi);
    }
    UpdateItem(raw);
    return raw;
}

void TListView::DeleteItem(int Index) {
    // Called only for its range check, so that a bad index fails before anything is removed.
    Items(Index);
    {
        TApplyGuard guard(this);
        // Taking the row out passes its ownership here, hence the delete. Until the erase below,
        // rows and items are out of step by one from this index on, and the guard keeps
        // OnSelectItem from running in that state.
        delete TListViewAccess::Tree(this)->takeTopLevelItem(Index);
    }
    FItems.erase(FItems.begin() + Index);
}

void TListView::ClearItems() {
    // The guard covers both steps, since between them the tree is empty while FItems still holds
    // the old items.
    TApplyGuard guard(this);
    TListViewAccess::Tree(this)->clear();
    FItems.clear();
}

void TListView::SetSmallImages(TCustomImageList* v) {
    FollowImageList(FSmallImages, v, FImageLink, [this] { ImagesChanged(); });
}

void TListView::SetLargeImages(TCustomImageList* v) {
    FollowImageList(FLargeImages, v, FLargeImageLink, [this] { ImagesChanged(); });
}

void TListView::SetViewStyle(TViewStyle v) {
    if (FViewStyle == v) return;
    FViewStyle = v;
    ImagesChanged();
}

TCustomImageList* TListView::ShownImages() const {
    // The large images serve only vsIcon, and only when they are set. Every other case falls back
    // to the small images, which may be null.
    return FViewStyle == vsIcon && FLargeImages ? FLargeImages : FSmallImages;
}

void TListView::ImagesChanged() {
    // A change that arrives once destruction has begun must not touch the rows any more.
    if (ComponentState().Contains(csDestroying)) return;
    QTreeWidget* t = TListViewAccess::Tree(this);
    TCustomImageList* images = ShownImages();
    // An invalid size returns the tree to the icon size of its style.
    t->setIconSize(images ? QSize(images->Width(), images->Height()) : QSize());
    for (auto& item : FItems)
        UpdateItem(item.get());
}

// Copies the whole item to its row each time instead of tracking what changed. Setters, sub-item
// edits, column changes and image changes all end here.
void TListView::UpdateItem(TListItem* item) {
    QTreeWidgetItem* qi = TListViewAccess::Item(item);
    if (!qi) return;
    TApplyGuard guard(this);
    qi->setText(0, ToQString(item->Caption()));
    qi->setIcon(0, ImageListIcon(ShownImages(), item->ImageIndex()));
    for (int c = 1; c < std::max(1, ColumnCount()); ++c) {
        int s = c - 1;
        // Column 0 is the caption, so column c shows sub-item c - 1. With 4 columns and sub-items
        // "a" and "b", columns 1 and 2 show them and column 3 is blanked, which also clears text
        // left from a sub-item since removed.
        qi->setText(c, s < item->SubItems()->Count() ? ToQString(item->SubItems()->Strings(s)) : QString());
    }
    for (int c = 0; c < ColumnCount(); ++c) {
        TAlignment a = FColumns[static_cast<size_t>(c)]->Alignment();
        qi->setTextAlignment(c, (a == taRightJustify ? Qt::AlignRight
                                 : a == taCenter     ? Qt::AlignHCenter
                                                     : Qt::AlignLeft) |
                                    Qt::AlignVCenter);
    }
}

TListItem* TListView::Selected() const {
    QTreeWidget* t = TListViewAccess::Tree(this);
    auto sel = t->selectedItems();
    if (sel.isEmpty()) return nullptr;
    int idx = t->indexOfTopLevelItem(sel.first());
    // Qt does not promise the selected rows in display order, so the smallest index is searched
    // for: rows 5, 2 and 7 give item 2.
    for (QTreeWidgetItem* s : sel)
        idx = std::min(idx, t->indexOfTopLevelItem(s));
    return idx >= 0 ? Items(idx) : nullptr;
}

void TListView::SetSelected(TListItem* v) {
    QTreeWidget* t = TListViewAccess::Tree(this);
    // Clearing first makes null mean no selection, and leaves v as the only selected item under
    // multiple selection.
    t->clearSelection();
    if (v) v->SetSelected(true);
}

int TListView::SelCount() const {
    return static_cast<int>(TListViewAccess::Tree(this)->selectedItems().size());
}

int TListView::ItemIndex() const {
    TListItem* s = Selected();
    return s ? s->Index() : -1;
}

void TListView::SetItemIndex(int v) {
    // An index outside the list, such as -1, clears the selection instead of raising an error.
    SetSelected(v >= 0 && v < ItemCount() ? Items(v) : nullptr);
}

// Turning the boxes on sets each row to unchecked, whatever its state was. Turning them off
// removes the state itself, because an unchecked state would still draw a box.
void TListView::SetCheckboxes(bool v) {
    FCheckboxes = v;
    QTreeWidget* t = TListViewAccess::Tree(this);
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (v)
            t->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        else
            t->topLevelItem(i)->setData(0, Qt::CheckStateRole, QVariant());
}

void TListView::SetMultiSelect(bool v) {
    FMultiSelect = v;
    TListViewAccess::Tree(this)->setSelectionMode(v ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
}

// Qt reads the point in the coordinates of the tree's viewport, which begins below the header. A
// point on no row gives null.
TListItem* TListView::GetItemAt(int X, int Y) const {
    QTreeWidget* t = TListViewAccess::Tree(this);
    QTreeWidgetItem* qi = t->itemAt(X, Y);
    return qi ? Items(t->indexOfTopLevelItem(qi)) : nullptr;
}

bool TListView::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

// ---------------------------------------------------------------------------------------------
// Tool bar

struct TToolAccess {
    static QToolButton* Button(const TToolButton* b) { return TControlAccess::As<QToolButton>(b); }
};

namespace {

// The tool button's widget: a drop-down button hands a press on its arrow, and Alt+Down or F4
// while it has the keyboard, to the button, which shows its menu (the widget has no menu of its
// own: the button's drop-down menu is shown through the platform's popup road).
class TToolButtonWidget : public QToolButton {
public:
    // Set by TToolButton's constructor. The result tells whether a menu was shown; DropDown has no
    // use for it.
    std::function<bool()> OnDropDown;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && popupMode() == QToolButton::MenuButtonPopup && OnDropDown) {
            QStyleOptionToolButton option;
            initStyleOption(&option);
            // The style decides where the arrow lies, so it is asked on each press. A press
            // outside the arrow goes on to QToolButton and ends as a normal click.
            const QRect arrow =
                style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
            if (arrow.isValid() && arrow.contains(e->position().toPoint())) {
                e->accept();
                DropDown();
                return;
            }
        }
        QToolButton::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        const bool altDown = e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier);
        if ((altDown || e->key() == Qt::Key_F4) && popupMode() == QToolButton::MenuButtonPopup &&
            OnDropDown) {
            e->accept();
            DropDown();
            return;
        }
        QToolButton::keyPressEvent(e);
    }

private:
    void DropDown() {
        // The arrow looks pressed while the menu is open.
        setDown(true);
        // A command chosen from the menu may destroy the button. The pointer then becomes null,
        // and the widget is not touched after the call.
        QPointer<QToolButton> self(this);
        try {
            OnDropDown();
        } catch (...) {
            // No sender is passed: the widget knows its TToolButton only through the callback, and
            // the button may be gone by now.
            Application()->HandleException(nullptr);
        }
        if (self) setDown(false);
    }
};

} // namespace

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(TControlAccess::OwnWidgetFollows(AOwner)) {
    auto* b = new TToolButtonWidget();
    b->OnDropDown = [this] { return CheckMenuDropdown(); };
    TControlAccess::SetWidget(this, b);
    TControlAccess::I(this).ClickEvents = false;
    SetBounds(0, 0, 23, 22);
    QObject::connect(b, &QToolButton::clicked, b, [this] {
        if (IsApplying(this)) return;
        try {
            Click();
        } catch (...) {
            Application()->HandleException(this);
        }
    });
    Apply();
}

TToolButton::~TToolButton() = default;

TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(Parent());
}

// Counts tool buttons only, as Buttons does, so other controls on the bar do not shift the index.
// It is -1 without a tool bar.
int TToolButton::Index() const {
    TToolBar* bar = ToolBar();
    if (!bar) return -1;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i) == this) return i;
    return -1;
}

// Writes the complete state of the button and its bar to the widget, so it can be called after any
// change and repeated freely. The guard keeps the clicked handler from taking these writes for
// user input.
void TToolButton::Apply() {
    QToolButton* b = TToolAccess::Button(this);
    TApplyGuard guard(this);
    TToolBar* bar = ToolBar();
    const bool sep = FStyle == tbsSeparator || FStyle == tbsDivider;
    b->setText(sep ? QString() : ToQString(TControlAccess::TextField(this)));
    b->setEnabled(!sep && Enabled());
    // This must come before setChecked, which Qt ignores on a button that is not checkable. Other
    // styles show FDown through setDown instead.
    b->setCheckable(FStyle == tbsCheck);
    b->setChecked(FDown);
    b->setDown(FDown && FStyle != tbsCheck);
    // The hot button of a bar that has the keyboard stands raised.
    b->setAutoRaise(!bar || bar->HotButton() < 0 || bar->HotButton() != Index());
    b->setPopupMode(FStyle == tbsDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    TCustomImageList* images = bar ? bar->Images() : nullptr;
    // With images a button shows its image, and its caption under it only with ShowCaptions.
    QIcon icon;
    // The bar is not null here, since images can only have come from it.
    if (images && !sep && FImageIndex >= 0) icon = ImageListIcon(images, FImageIndex, bar->DisabledImages());
    b->setIcon(icon);
    if (images) b->setIconSize(QSize(images->Width(), images->Height()));
    const bool captions = bar && bar->ShowCaptions();
    // Without images the caption shows whatever ShowCaptions says, as the button would otherwise
    // be blank.
    b->setToolButtonStyle(images ? (captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly)
                                 : (captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextOnly));
    // Named by its caption, or by its hint where it has none.
    RefreshAccessibleName(this);
}

void TToolButton::SetParent(TWinControl* NewParent) {
    TGraphicControl::SetParent(NewParent);
    // Images, captions and the hot state come from the bar, so a new parent can change all of
    // them.
    Apply();
}

void TToolButton::SetWrap(bool v) {
    FWrap = v;
    if (ToolBar()) ToolBar()->ArrangeButtons();
}

void TToolButton::SetStyle(TToolButtonStyle v) {
    FStyle = v;
    // 8 is also the width ArrangeButtons gives separators.
    if ((v == tbsSeparator || v == tbsDivider) && Width() > 8) SetWidth(8);
    Apply();
    if (ToolBar()) ToolBar()->ArrangeButtons();
}
void TToolButton::SetImageIndex(int v) {
    FImageIndex = v;
    Apply();
}

void TToolButton::SetDown(bool v) {
    if (v == FDown) return;
    // The last down button of a group stays down unless AllowAllUp.
    if (!v && FGrouped && !FAllowAllUp && FStyle == tbsCheck) {
        // Qt may already have unchecked the widget after a click, so FDown is written back to it.
        Apply();
        return;
    }
    FDown = v;
    if (v && FGrouped && ToolBar()) {
        // Neighbouring grouped check buttons form one group.
        TToolBar* bar = ToolBar();
        int i = Index();
        // Releases one neighbour and tells whether the group goes on. With grouped check buttons
        // 0, 1, 3 and 4 and a separator at 2, pressing 4 releases 3 and stops at 2, leaving 0 and
        // 1 alone. FDown is set directly because SetDown would refuse to release a grouped button
        // without AllowAllUp.
        auto release = [&](int j) {
            TToolButton* o = bar->Buttons(j);
            if (!o->FGrouped || o->FStyle != tbsCheck) return false;
            if (o->FDown) {
                o->FDown = false;
                o->Apply();
            }
            return true;
        };
        for (int j = i - 1; j >= 0 && release(j); --j) {
        }
        for (int j = i + 1; j < bar->ButtonCount() && release(j); ++j) {
        }
    }
    Apply();
}

void TToolButton::SetDropdownMenu(TPopupMenu* v) {
    FDropdownMenu = v;
    // Asks the menu to report its destruction, on which Notification clears the pointer.
    if (v) v->FreeNotification(this);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropdownMenu) FDropdownMenu = nullptr;
}

// The down state changes before the inherited Click, so code run from there sees the new state.
// Mouse clicks and the tool bar's Space and Enter both come through here.
void TToolButton::Click() {
    if (FStyle == tbsCheck) {
        if (FGrouped && FDown && !FAllowAllUp) {
            Apply();
        } else {
            SetDown(!FDown);
        }
    }
    // A drop-down button with nothing else to do opens its menu below itself.
    if (FStyle == tbsDropDown && FDropdownMenu && !OnClick && !Action()) {
        CheckMenuDropdown();
        return;
    }
    TGraphicControl::Click();
}

bool TToolButton::CheckMenuDropdown() {
    if (FStyle != tbsDropDown || !FDropdownMenu || !Enabled()) return false;
    // The bottom left corner of the button in screen coordinates, so the menu opens directly
    // beneath it.
    const TPoint p = ClientToScreen(TPoint(0, Height()));
    FDropdownMenu->Popup(p.X, p.Y);
    return true;
}

void TToolButton::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
    TGraphicControl::ActionChange(Sender, CheckDefaults);
    if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
        // The image follows the action until the button is given its own. If the action set 3, the
        // button was then set to 7 and the action changes to 4, the 7 stays because it differs
        // from the remembered 3. A newly linked action always sets the image.
        if (Sender != FImageAction || FImageIndex == FActionImage) FImageIndex = a->ImageIndex();
        FImageAction = Sender;
        FActionImage = a->ImageIndex();
        if (FStyle == tbsCheck || a->Checked()) FDown = a->Checked();
        Apply();
    }
}

void TToolButton::SetTextValue(const String& v) {
    TControlAccess::SetTextField(this, v);
    Apply();
}

void TToolButton::EnabledChanged() {
    Apply();
    TGraphicControl::EnabledChanged();
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetColor(clBtnFace);
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

TToolBar::~TToolBar() {
    Destroying();
    // Dropping the links before the members go ensures that no image list change reaches a bar
    // being destroyed.
    FImageLink.reset();
    FDisabledImageLink.reset();
}

int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
    return n;
}

// Index runs over tool buttons only: with a button, an edit box and a button on the bar,
// Buttons(1) is the third control. The controls are walked again on each call.
TToolButton* TToolBar::Buttons(int Index) const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i))) {
            if (n == Index) return b;
            ++n;
        }
    ListIndexError(Index);
}

void TToolBar::SetShowCaptions(bool v) {
    FShowCaptions = v;
    // Captions alter both the face and the width of a button, so the faces are refreshed and then
    // the row is laid out again.
    UpdateButtons();
    ArrangeButtons();
}
void TToolBar::SetImages(TCustomImageList* v) {
    FollowImageList(FImages, v, FImageLink, [this] { UpdateButtons(); });
}
void TToolBar::SetDisabledImages(TCustomImageList* v) {
    FollowImageList(FDisabledImages, v, FDisabledImageLink, [this] { UpdateButtons(); });
}
void TToolBar::UpdateButtons() {
    if (ComponentState().Contains(csDestroying)) return;
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->Apply();
}
void TToolBar::SetButtonWidth(int v) {
    FButtonWidth = v;
    ArrangeButtons();
}
void TToolBar::SetButtonHeight(int v) {
    FButtonHeight = v;
    ArrangeButtons();
}

void TToolBar::SetArrangeControls(bool v) {
    FArrangeControls = v;
    ArrangeButtons();
}

// Places visible buttons from left to right in child order, starting at (0, 2), and records how
// far they reach. Rows break only after a button with Wrap set, never because the bar is too
// narrow.
void TToolBar::ArrangeButtons() {
    int x = 0, y = 2;
    TSize extent;
    auto reach = [&](const TControl* c) {
        extent.cx = std::max(extent.cx, c->Left() + c->Width());
        extent.cy = std::max(extent.cy, c->Top() + c->Height());
    };
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        auto* b = dynamic_cast<TToolButton*>(c);
        if (!b) {
            // Other controls keep their own place unless FArrangeControls is set, and then do not
            // count towards the extent.
            if (!FArrangeControls || !c->Visible()) continue;
            // Centred on the button row: at y 2 with buttons 22 high, a control 16 high lands at
            // 5. One 30 high would land at -2 and is held at 0.
            c->SetBounds(x, std::max(0, y + (FButtonHeight - c->Height()) / 2), c->Width(), c->Height());
            reach(c);
            x += c->Width();
            continue;
        }
        if (!b->Visible()) continue;
        const bool sep = b->Style() == tbsSeparator || b->Style() == tbsDivider;
        int w = sep ? 8 : FButtonWidth;
        if (!sep && FShowCaptions) {
            QFontMetrics fm(TControlAccess::Widget(b)->font());
            // Measured without the hotkey mark, plus 12 pixels of room: a text 40 wide needs 52,
            // unless FButtonWidth is larger.
            w = std::max(FButtonWidth, fm.horizontalAdvance(ToQString(StripHotkey(b->Caption()))) + 12);
        } else if (b->Style() == tbsDropDown && FImages) {
            // A drop-down button is as wide as a button and its arrow: its picture keeps the bar's
            // size beside the arrow instead of being shrunk into what the arrow leaves of it.
            QWidget* widget = TControlAccess::Widget(b);
            const int arrow = widget->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, widget);
            // A 16 pixel image with a 12 pixel arrow needs 16 + 7 + 12 = 35 pixels.
            w = std::max(w, FImages->Width() + 7 + arrow);
        }
        b->SetBounds(x, y, w, FButtonHeight);
        reach(b);
        x += w;
        if (b->Wrap()) {
            x = 0;
            y += FButtonHeight;
        }
    }
    FButtonsExtent = extent;
    // A band of a control bar is as wide as its buttons: the bar lays its bands out again.
    if (auto* bar = dynamic_cast<TControlBar*>(Parent()))
        if (HostDockSite() == bar && extent.cx > 0 && extent.cx != Width()) bar->ArrangeBands();
}

void TToolBar::Resize() {
    TWinControl::Resize();
    ArrangeButtons();
}

// The search starts one step past From, so -1 with direction 1 finds the first usable button and
// ButtonCount() with -1 the last. It does not wrap round: -1 means there is none that way.
// Direction must not be 0.
int TToolBar::NextHotButton(int From, int Direction) const {
    const int count = ButtonCount();
    for (int i = From + Direction; i >= 0 && i < count; i += Direction) {
        TToolButton* b = Buttons(i);
        if (b->Visible() && b->Enabled() && b->Style() != tbsSeparator && b->Style() != tbsDivider) return i;
    }
    return -1;
}

void TToolBar::SetHotButton(int Index) {
    const int old = FHotButton;
    // Set before the two Apply calls, because each button compares its index with this value to
    // decide whether it stands raised.
    FHotButton = Index;
    // Buttons may have left the bar since the old index was stored, so it is checked before use.
    if (old >= 0 && old < ButtonCount()) Buttons(old)->Apply();
    if (Index >= 0 && Index < ButtonCount()) Buttons(Index)->Apply();
}

void TToolBar::DoEnter() {
    // A hot button that is already chosen is kept.
    if (FHotButton < 0) SetHotButton(NextHotButton(-1, 1));
    TWinControl::DoEnter();
}

void TToolBar::DoExit() {
    SetHotButton(-1);
    TWinControl::DoExit();
}

bool TToolBar::WantsKey(Word Key, TShiftState Shift) const {
    // Enter presses the hot button instead of the form's default button.
    if (Key == VK_RETURN && FHotButton >= 0) return true;
    return TWinControl::WantsKey(Key, Shift);
}

void TToolBar::KeyDown(Word& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    // A zero key means the inherited handling has already used it up.
    if (Key == 0) return;
    // The keyboard came back without a hot button (a window it opened closed): the first one.
    if (FHotButton < 0 || FHotButton >= ButtonCount()) SetHotButton(NextHotButton(-1, 1));
    if (FHotButton < 0) return;
    TToolButton* hot = Buttons(FHotButton);
    const bool plain = Shift.Empty();
    const bool altOnly = Shift == TShiftState{ssAlt};
    // -2 means the key is not a navigation key, while -1 means there is no button in that
    // direction. Right on the last usable button gives -1: the hot button stays, but the key is
    // still consumed.
    int next = -2;
    if (plain && Key == VK_LEFT) next = NextHotButton(FHotButton, -1);
    else if (plain && Key == VK_RIGHT) next = NextHotButton(FHotButton, 1);
    else if (plain && Key == VK_HOME) next = NextHotButton(-1, 1);
    else if (plain && Key == VK_END) next = NextHotButton(ButtonCount(), -1);
    if (next != -2) {
        if (next >= 0) SetHotButton(next);
        Key = 0;
        return;
    }
    if (((plain && (Key == VK_DOWN || Key == VK_F4)) || (altOnly && Key == VK_DOWN)) && hot->Style() == tbsDropDown) {
        // The key is cleared before the menu opens, as the commands run from it may do anything,
        // even remove the bar. The same order is kept for Click below.
        Key = 0;
        hot->CheckMenuDropdown();
        return;
    }
    if (plain && (Key == VK_SPACE || Key == VK_RETURN)) {
        Key = 0;
        hot->Click();
    }
}
