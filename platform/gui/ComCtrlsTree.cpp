// Tree view over QTreeWidget: nodes with text, images, data and children; selection events;
// in-place editing of a node's text.
#include "gui/ComCtrls.h"

#include "gui/Forms.h"
#include "gui/ImgList.h"
#include "gui/TreeNodeRect.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/ImageListIcons.h"
#include "gui/qt/QtSupport.h"
#include "rtl/ScopeGuards.h"

#include <QFocusEvent>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {
// The in-place editor of a node's text: Enter ends the editing, Esc cancels it, losing the focus
// ends it.
class TTreeNodeEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // EditText sets this to call TTreeAccess::EndEdit, which empties it again before hiding the
    // editor, so the loss of focus that follows cannot end the editing a second time.
    std::function<void(bool Cancel)> Finish;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const int k = e->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) && Finish) {
            e->accept();
            // The call goes through a copy because EndEdit empties Finish while it runs, which
            // would destroy the function being executed.
            auto finish = Finish;
            finish(k == Qt::Key_Escape);
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        // A popup such as the editor's own context menu takes the focus only for a while, so the
        // editing goes on under it.
        if (e->reason() != Qt::PopupFocusReason && Finish) {
            auto finish = Finish;
            finish(false);
        }
    }
};
} // namespace

// Ties the nodes to their Qt items in both directions: a node keeps its item in FItem, and the
// item keeps the node's address in column 0 under Qt::UserRole. FEditor and FEditing are set and
// cleared together, and both are null when nothing is being edited.
struct TTreeAccess {
    static QTreeWidgetItem* Item(const TTreeNode* n) { return static_cast<QTreeWidgetItem*>(n->FItem); }
    static QTreeWidget* Tree(const TTreeView* t) { return TControlAccess::As<QTreeWidget>(t); }
    static TTreeNode* NodeOf(const TTreeView* t, QTreeWidgetItem* item) {
        if (!item) return nullptr;
        return static_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<void*>());
        (void)t;
    }
    // Compares the widget's selection with FLastSelected and reports only a difference. It can
    // therefore be called from the Qt signal and again directly after a change, and OnChange still
    // comes once.
    static void SelectionChanged(TTreeView* t) {
        TTreeNode* n = t->Selected();
        if (n == t->FLastSelected) return;
        // Another node chosen ends the editing of the one being edited.
        if (t->FEditing && n != t->FEditing) EndEdit(t, false);
        // Recorded before OnChange runs, so a handler that gets back here with the same selection
        // returns at once.
        t->FLastSelected = n;
        if (t->OnChange) t->OnChange(t, n);
    }
    static TTreeNodeEditor* Editor(const TTreeView* t) { return static_cast<TTreeNodeEditor*>(t->FEditor); }
    static void BeginEdit(TTreeView* t, TTreeNode* node, TTreeNodeEditor* editor) {
        t->FEditor = editor;
        t->FEditing = node;
    }
    // Ends the editing of the tree's node, if any.
    static void EndEdit(TTreeView* t, bool cancel) {
        TTreeNodeEditor* editor = Editor(t);
        TTreeNode* node = t->FEditing;
        if (!editor) return;
        // Both fields are cleared before the steps that move the focus or call handlers, so a
        // nested call finds no editor and returns.
        t->FEditor = nullptr;
        t->FEditing = nullptr;
        editor->Finish = nullptr;
        String text = FromQString(editor->text());
        // Read before hide(), which takes the focus away from the editor.
        const bool hadFocus = editor->hasFocus();
        editor->hide();
        // Deletion waits for the event loop because this may be running inside the editor's own
        // key or focus handler.
        editor->deleteLater();
        if (hadFocus) Tree(t)->setFocus();
        if (cancel || !node) return;
        // The handler runs before SetText, so the node still holds its old text at that moment.
        if (t->OnEdited) t->OnEdited(t, node, text);
        node->SetText(text);
    }
    // True when the node is the edited one or holds it.
    static bool HoldsEditing(const TTreeView* t, const TTreeNode* n) {
        // Climbs from the edited node to its root. With C edited in A > B > C, the answer is true
        // for A, B and C and false for a sibling of C. With nothing edited the loop does not
        // start.
        for (const TTreeNode* e = t->FEditing; e; e = e->FParent)
            if (e == n) return true;
        return false;
    }
    // The node's image, and its selected image while selected, from the tree's Images.
    static void ApplyIcon(TTreeNode* n) {
        if (QTreeWidgetItem* item = Item(n))
            item->setIcon(0, ImageListIcon(n->FTree->Images(), n->FImageIndex, nullptr, n->FSelectedIndex));
    }
};

// ---------------------------------------------------------------------------------------------
// Nodes

void TTreeNode::SetText(const String& v) {
    // The text is kept twice, in the node and in the item. EditText measures and loads FText while
    // the view paints the item's copy, so both must change together.
    FText = v;
    TTreeAccess::Item(this)->setText(0, ToQString(v));
}

void TTreeNode::SetImageIndex(int v) {
    FImageIndex = v;
    TTreeAccess::ApplyIcon(this);
}

void TTreeNode::SetSelectedIndex(int v) {
    FSelectedIndex = v;
    TTreeAccess::ApplyIcon(this);
}

TTreeNode* TTreeNode::Item(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    return FChildren[static_cast<size_t>(Index)].get();
}

// Gives the node's rectangle in the coordinates of the whole tree widget, with right and bottom
// exclusive. An item at 0,20 in the viewport, 100 by 16, with the viewport 1 pixel inside the
// widget, gives 1,21,101,37. A node under a collapsed parent has no place in the view and gives an
// empty rectangle.
TRect TreeNodeRect(const TTreeNode* Node) {
    const QTreeWidget* tree = TTreeAccess::Tree(Node->TreeView());
    const QRect r = tree->visualItemRect(TTreeAccess::Item(Node));
    if (r.isEmpty()) return TRect{};
    const QPoint at = tree->viewport()->mapTo(tree, r.topLeft());
    return TRect{at.x(), at.y(), at.x() + r.width(), at.y() + r.height()};
}

QWidget* TreeNodeEditorWidget(const TTreeView* Tree) {
    return TTreeAccess::Editor(Tree);
}

TTreeNodes* TTreeNode::Owner() const {
    return FTree->Items();
}

// Searches the list that owns the node, so the cost grows with the number of siblings. A node not
// found there gives -1, which both sibling functions treat as having no neighbour.
int TTreeNode::Index() const {
    auto& sib = FTree->Items()->SiblingsOf(FParent);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

TTreeNode* TTreeNode::GetNextSibling() const {
    auto& sib = FTree->Items()->SiblingsOf(FParent);
    int i = Index();
    return i >= 0 && i + 1 < static_cast<int>(sib.size()) ? sib[static_cast<size_t>(i + 1)].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    auto& sib = FTree->Items()->SiblingsOf(FParent);
    int i = Index();
    return i > 0 ? sib[static_cast<size_t>(i - 1)].get() : nullptr;
}

// Steps through the tree with parents before their children, whether or not they are expanded.
// With roots A and D, and B and C under A, the order is A, B, C, D: from C the loop climbs to A
// and takes its next sibling. The last node gives null.
TTreeNode* TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front().get();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* s = n->GetNextSibling()) return s;
    return nullptr;
}

// A root node has level 0, its children level 1.
int TTreeNode::Level() const {
    int l = 0;
    for (TTreeNode* p = FParent; p; p = p->FParent)
        ++l;
    return l;
}

// The place of the node in the GetNext order, the same number that TTreeNodes::Item takes. Nodes
// under collapsed parents count too.
int TTreeNode::AbsoluteIndex() const {
    int i = 0;
    for (TTreeNode* n = FTree->Items()->GetFirstNode(); n; n = n->GetNext(), ++i)
        if (n == this) return i;
    return -1;
}

bool TTreeNode::Expanded() const {
    return TTreeAccess::Item(this)->isExpanded();
}
void TTreeNode::SetExpanded(bool v) {
    if (v == Expanded()) return;
    TTreeAccess::Item(this)->setExpanded(v);
}
void TTreeNode::Expand(bool Recurse) {
    // The node opens before its children are visited, so children that an OnExpanding handler adds
    // are included in the loop.
    SetExpanded(true);
    if (Recurse)
        for (auto& c : FChildren)
            c->Expand(true);
}
void TTreeNode::Collapse(bool Recurse) {
    SetExpanded(false);
    if (Recurse)
        for (auto& c : FChildren)
            c->Collapse(true);
}

bool TTreeNode::Selected() const {
    return FTree->Selected() == this;
}
void TTreeNode::SetSelected(bool v) {
    if (v)
        FTree->SetSelected(this);
    else if (Selected())
        FTree->SetSelected(nullptr);
}

void TTreeNode::MakeVisible() {
    // The parents open first, since an item under a collapsed one has no position to scroll to.
    for (TTreeNode* p = FParent; p; p = p->FParent)
        p->SetExpanded(true);
    TTreeAccess::Tree(FTree)->scrollToItem(TTreeAccess::Item(this));
}

// Puts an editor over the node's text and returns true once it is there. An edit already in
// progress is ended first and its text kept, even if OnEditing then refuses the new one.
bool TTreeNode::EditText() {
    TTreeView* t = FTree;
    if (t->ReadOnly()) return false;
    if (t->IsEditing()) TTreeAccess::EndEdit(t, false);
    if (t->OnEditing) {
        bool allow = true;
        t->OnEditing(t, this, allow);
        if (!allow) return false;
    }
    // Must come before visualItemRect, which gives an empty rectangle for an item under a
    // collapsed parent.
    MakeVisible();
    QTreeWidget* tree = TTreeAccess::Tree(t);
    QRect r = tree->visualItemRect(TTreeAccess::Item(this));
    // The editor starts after the image, so that only the text is covered. For images 16 pixels
    // wide the left edge moves by 20.
    const int iconWidth = TTreeAccess::Item(this)->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
    r.setLeft(r.left() + iconWidth);
    const int textWidth = tree->fontMetrics().horizontalAdvance(ToQString(FText));
    // Leaves room to type, with a lower limit: a text 40 pixels wide gets an editor of 80, one of
    // 100 gets 124.
    r.setWidth(std::max(textWidth + 24, 80));
    // The viewport is the parent because the rectangle is in its coordinates.
    auto* editor = new TTreeNodeEditor(tree->viewport());
    editor->setText(ToQString(FText));
    editor->setGeometry(r);
    editor->selectAll();
    // Captures the view and not the node: EndEdit takes the node from FEditing. The view's
    // destructor empties Finish, as the captured pointer is no longer valid after that.
    editor->Finish = [t](bool cancel) { TTreeAccess::EndEdit(t, cancel); };
    TTreeAccess::BeginEdit(t, this, editor);
    editor->show();
    if (tree->isVisible()) editor->setFocus();
    return true;
}

void TTreeNode::EndEdit(bool Cancel) {
    if (FTree->EditingNode() == this) TTreeAccess::EndEdit(FTree, Cancel);
}

void TTreeNode::Delete() {
    FTree->Items()->Delete(this);
}

void TTreeNode::DeleteChildren() {
    // Each Delete removes the node from FChildren, which is what ends the loop. Going from the
    // back means no remaining child has to be moved.
    while (!FChildren.empty())
        FTree->Items()->Delete(FChildren.back().get());
}

// ---------------------------------------------------------------------------------------------
// The node list

TTreeNodes::~TTreeNodes() = default;

// The list that owns the nodes of one level, with null standing for the roots. Adding and deleting
// go through it, and its order must match the order of the Qt items.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::SiblingsOf(TTreeNode* parent) {
    return parent ? parent->FChildren : FRoots;
}

int TTreeNodes::Count() const {
    int n = 0;
    for (TTreeNode* x = GetFirstNode(); x; x = x->GetNext())
        ++n;
    return n;
}

TTreeNode* TTreeNodes::Item(int Index) const {
    int i = 0;
    for (TTreeNode* x = GetFirstNode(); x; x = x->GetNext(), ++i)
        if (i == Index) return x;
    // There is no return after this call, so the function relies on ListIndexError not returning.
    ListIndexError(Index);
}

// The common path of the Add functions and Insert. It makes the node and its item and puts both at
// the same index under the parent.
TTreeNode* TTreeNodes::InsertNode(TTreeNode* parent, int index, const String& s, void* ptr) {
    auto& sib = SiblingsOf(parent);
    // An index outside the list is moved to its nearest end: with 3 siblings, 7 becomes 3 and -1
    // becomes 0.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    std::unique_ptr<TTreeNode> node(new TTreeNode(FTree, parent));
    node->FText = s;
    node->FData = ptr;
    auto* item = new QTreeWidgetItem(QStringList(ToQString(s))); // owned by the tree widget
    // Set before the item enters the widget, so that NodeOf finds the node from any signal after
    // that.
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(node.get())));
    node->FItem = item;
    QTreeWidget* tree = TTreeAccess::Tree(FTree);
    {
        TApplyGuard guard(FTree);
        if (parent)
            TTreeAccess::Item(parent)->insertChild(index, item);
        else
            tree->insertTopLevelItem(index, item);
    }
    // The plain pointer is taken before the move, which leaves the unique_ptr empty.
    TTreeNode* raw = node.get();
    sib.insert(sib.begin() + index, std::move(node));
    TTreeAccess::ApplyIcon(raw);
    return raw;
}

// Adds a whole set of nodes, described in a flat list, and returns them in the order of that list.
// Parent is an index into the list, and a negative one means Under, or the roots if Under is null.
// Parents -1, 0, 0, 2 put the first node under Under, the second and third under the first, and
// the fourth under the third.
std::vector<TTreeNode*> TTreeNodes::AddChildObjects(TTreeNode* Under, const std::vector<TNewNode>& Nodes) {
    // Checked for the whole list before anything is made, so a refused list leaves the tree as it
    // was. A parent must come earlier because made[Parent] is read while the child is built.
    for (size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i].Parent >= static_cast<int>(i)) throw std::out_of_range("AddChildObjects: a parent after its child");
    std::vector<TTreeNode*> made;
    made.reserve(Nodes.size());
    // The items are put together away from the widget, which then takes those under Under in
    // one insertion: one by one, each would have the model and the view follow it.
    QList<QTreeWidgetItem*> outer;
    for (const TNewNode& spec : Nodes) {
        TTreeNode* parent = spec.Parent >= 0 ? made[static_cast<size_t>(spec.Parent)] : Under;
        std::unique_ptr<TTreeNode> node(new TTreeNode(FTree, parent));
        node->FText = spec.Text;
        node->FData = spec.Data;
        node->FImageIndex = spec.ImageIndex;
        node->FSelectedIndex = spec.SelectedIndex;
        auto* item = new QTreeWidgetItem(QStringList(ToQString(spec.Text))); // owned by the tree widget
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(node.get())));
        node->FItem = item;
        TTreeNode* raw = node.get();
        TTreeAccess::ApplyIcon(raw);
        // An inner item joins its parent's item, which may still be outside the widget, and enters
        // along with it. The outermost ones wait in outer.
        if (spec.Parent >= 0)
            TTreeAccess::Item(parent)->addChild(item);
        else
            outer.append(item);
        SiblingsOf(parent).push_back(std::move(node));
        made.push_back(raw);
    }
    if (!outer.isEmpty()) {
        TApplyGuard guard(FTree);
        if (Under)
            TTreeAccess::Item(Under)->addChildren(outer);
        else
            TTreeAccess::Tree(FTree)->addTopLevelItems(outer);
    }
    return made;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const String& S) {
    return AddObject(Sibling, S, nullptr);
}
// Adds at the end of Sibling's level, not right after Sibling. A null Sibling means the roots.
TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const String& S, void* Ptr) {
    TTreeNode* parent = Sibling ? Sibling->Parent() : nullptr;
    return InsertNode(parent, static_cast<int>(SiblingsOf(parent).size()), S, Ptr);
}
TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const String& S) {
    return AddChildObject(Parent, S, nullptr);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const String& S, void* Ptr) {
    return InsertNode(Parent, static_cast<int>(SiblingsOf(Parent).size()), S, Ptr);
}
TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const String& S) {
    return InsertNode(Sibling ? Sibling->Parent() : nullptr, 0, S, nullptr);
}
TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const String& S) {
    return InsertNode(Parent, 0, S, nullptr);
}
// The new node takes Sibling's index and so comes just before it. Without a Sibling it goes to the
// end of the roots.
TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const String& S) {
    if (!Sibling) return Add(nullptr, S);
    return InsertNode(Sibling->Parent(), Sibling->Index(), S, nullptr);
}

void TTreeNodes::Delete(TTreeNode* Node) {
    if (!Node) return;
    // An edit inside the branch is cancelled first, since FEditing would otherwise point to a
    // freed node.
    if (TTreeAccess::HoldsEditing(FTree, Node)) TTreeAccess::EndEdit(FTree, true);
    const bool wasSelected = FTree->FLastSelected && (FTree->FLastSelected == Node);
    // Children go one by one through Delete, each with its own item, before the item that holds
    // them.
    Node->DeleteChildren();
    auto& sib = SiblingsOf(Node->Parent());
    auto it = std::find_if(sib.begin(), sib.end(), [Node](auto& p) { return p.get() == Node; });
    if (it == sib.end()) return;
    QTreeWidgetItem* item = TTreeAccess::Item(Node);
    // Keeps the node alive until the function returns, after its item is gone. The list no longer
    // shows it by then.
    std::unique_ptr<TTreeNode> owned = std::move(*it);
    sib.erase(it);
    // The dying node must not be the one that SelectionChanged compares with once the item is
    // deleted.
    if (FTree->FLastSelected == Node) FTree->FLastSelected = nullptr;
    delete item; // leaves the tree widget; the selection may move
    if (wasSelected || FTree->Selected() != FTree->FLastSelected) TTreeAccess::SelectionChanged(FTree);
}

// Empties the tree in one go and raises at most one OnChange, after the nodes are gone and with
// null as the node.
void TTreeNodes::Clear() {
    if (FRoots.empty()) return;
    const TUpdateGuard updating(*this);
    // An edit in progress ends with its node, taken back.
    if (TTreeAccess::Editor(FTree)) TTreeAccess::EndEdit(FTree, true);
    // The widget lets go of every item at once: deleted one by one, each would have the model
    // move the rows and indexes after it, which grows with the square of a large tree.
    const bool hadSelection = FTree->FLastSelected != nullptr;
    FTree->FLastSelected = nullptr;
    QTreeWidget* tree = TTreeAccess::Tree(FTree);
    {
        // Without this the selection signal would run SelectionChanged in the middle of the
        // clearing.
        const QSignalBlocker quiet(tree);
        tree->clear();
    }
    // Freed after the items, which hold plain pointers to the nodes. Each root takes its
    // descendants with it through FChildren.
    FRoots.clear();
    // A selected node going away is a selection change to none.
    if (hadSelection && FTree->OnChange) FTree->OnChange(FTree, nullptr);
}

void TTreeNodes::BeginUpdate() {
    // Holds back painting only. Nodes and items still change at once.
    TTreeAccess::Tree(FTree)->setUpdatesEnabled(false);
}
void TTreeNodes::EndUpdate() {
    TTreeAccess::Tree(FTree)->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// The view

namespace {
// While the view is dragged as a drag-and-drop source the pointer no longer selects the nodes it
// passes: the node pressed is the one dragged.
class TTreeViewWidget : public QTreeWidget {
public:
    explicit TTreeViewWidget(TTreeView* view) : FView(view) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        FDragged = false;
        // Kept in viewport coordinates for the release that may end a drag.
        FPressed = event->position();
        QTreeWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (FView->Dragging()) {
            // The move is not passed on, because QTreeWidget would select the nodes under the
            // pointer. The flag tells the release handler that a drag took place.
            FDragged = true;
            return;
        }
        QTreeWidget::mouseMoveEvent(event);
    }
    // The release that ends a drag counts where the press was: a node pressed while selected
    // stays selected rather than giving way to what lies under the drop.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!FDragged) {
            QTreeWidget::mouseReleaseEvent(event);
            return;
        }
        FDragged = false;
        // The release is repeated with the position of the press. The global position is computed
        // from the same point so that the two agree.
        QMouseEvent atPress(event->type(), FPressed, viewport()->mapToGlobal(FPressed), event->button(), event->buttons(),
                            event->modifiers());
        QTreeWidget::mouseReleaseEvent(&atPress);
    }

private:
    TTreeView* FView;
    bool FDragged = false;
    QPointF FPressed;
};
} // namespace

bool TTreeView::AutoDragOnPress(TShiftState Shift) {
    // The second press of a double click does not start a drag.
    return !Shift.Contains(ssDouble) && TWinControl::AutoDragOnPress(Shift);
}

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(TControlAccess::OwnWidgetFollows(AOwner)) {
    auto* tree = new TTreeViewWidget(this);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    TControlAccess::SetWidget(this, tree);
    TControlAccess::I(this).ClickEvents = true;
    FItems = std::make_unique<TTreeNodes>(this);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [this] {
        // Exceptions from handlers are caught here because they must not travel through Qt's
        // signal code.
        try {
            TTreeAccess::SelectionChanged(this);
        } catch (...) {
            Application()->HandleException(this);
        }
    });
    // Qt sends this after the item has opened, so a refusal by OnExpanding has to close it again.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this, tree](QTreeWidgetItem* i) {
        TTreeNode* node = TTreeAccess::NodeOf(this, i);
        if (OnExpanding) {
            bool allow = true;
            OnExpanding(this, node, allow);
            if (!allow) {
                // Closing the item again would otherwise raise OnCollapsed for a node that never
                // counted as expanded.
                const QSignalBlocker quiet(tree);
                i->setExpanded(false);
                return;
            }
        }
        if (OnExpanded) OnExpanded(this, node);
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [this](QTreeWidgetItem* i) {
        if (OnCollapsed) OnCollapsed(this, TTreeAccess::NodeOf(this, i));
    });
}

TTreeView::~TTreeView() {
    Destroying();
    // The editor may lose the focus while the widget is torn down, and Finish would then call into
    // a view that is half gone.
    if (TTreeNodeEditor* editor = TTreeAccess::Editor(this)) editor->Finish = nullptr;
    FEditor = nullptr;
    FEditing = nullptr;
    // The connected functions use this view and its nodes, so the signals stop before FItems frees
    // them.
    TControlAccess::Widget(this)->blockSignals(true);
    FImageLink.reset();
    FItems.reset();
}

void TTreeView::SetImages(TCustomImageList* v) {
    FollowImageList(FImages, v, FImageLink, [this] { UpdateImages(); });
}

void TTreeView::UpdateImages() {
    if (ComponentState().Contains(csDestroying)) return;
    // Without an image list an invalid size returns the view to the icon size of the style.
    TTreeAccess::Tree(this)->setIconSize(FImages ? QSize(FImages->Width(), FImages->Height()) : QSize());
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNext())
        TTreeAccess::ApplyIcon(n);
}

TTreeNode* TTreeView::Selected() const {
    QTreeWidget* tree = TTreeAccess::Tree(this);
    auto sel = tree->selectedItems();
    return sel.isEmpty() ? nullptr : TTreeAccess::NodeOf(this, sel.first());
}

// Asks OnChanging before a node is selected, and a refusal leaves the selection untouched.
// Clearing the selection with null is not asked about.
void TTreeView::SetSelected(TTreeNode* v) {
    QTreeWidget* tree = TTreeAccess::Tree(this);
    if (v && OnChanging) {
        bool allow = true;
        OnChanging(this, v, allow);
        if (!allow) return;
    }
    if (v) {
        tree->setCurrentItem(TTreeAccess::Item(v));
        // Current and selected are separate states in Qt: the keyboard starts from the current
        // item, while Selected() reads the selected ones.
        TTreeAccess::Item(v)->setSelected(true);
    } else {
        tree->clearSelection();
    }
    // The signal may already have reported the change, in which case this call finds FLastSelected
    // equal and does nothing.
    TTreeAccess::SelectionChanged(this);
}

void TTreeView::SetShowRoot(bool v) {
    FShowRoot = v;
    TTreeAccess::Tree(this)->setRootIsDecorated(v);
}

void TTreeView::FullExpand() {
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling())
        n->Expand(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling())
        n->Collapse(true);
}

// The point is in viewport coordinates, and an empty area gives null.
TTreeNode* TTreeView::GetNodeAt(int X, int Y) const {
    return TTreeAccess::NodeOf(this, TTreeAccess::Tree(this)->itemAt(X, Y));
}

TTreeNode* TTreeView::TopItem() const {
    return GetNodeAt(1, 1);
}

void TTreeView::SetTopItem(TTreeNode* v) {
    if (!v) return;
    // Parents are opened first, as a hidden item cannot be scrolled to the top.
    for (TTreeNode* p = v->Parent(); p; p = p->Parent())
        p->SetExpanded(true);
    TTreeAccess::Tree(this)->scrollToItem(TTreeAccess::Item(v), QAbstractItemView::PositionAtTop);
}

String TTreeView::EditorText() const {
    TTreeNodeEditor* editor = TTreeAccess::Editor(this);
    return editor ? FromQString(editor->text()) : String();
}

// Changes only the open editor. The node takes the text when the editing ends without being
// cancelled.
void TTreeView::SetEditorText(const String& v) {
    if (TTreeNodeEditor* editor = TTreeAccess::Editor(this)) editor->setText(ToQString(v));
}

bool TTreeView::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}
