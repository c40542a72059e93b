// A list's accessible object as the toolkit makes it, standing behind one of ours that tells its
// items (the objects without a widget of their own) as focused only while the list has the focus.
#include "gui/qt/AccessibleItems.h"

#include "rtl/ScopeGuards.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QColor>
#include <QHeaderView>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

#include <map>
#include <utility>

namespace {

// The list the toolkit makes its own object for while ListWithItemFocus asks it for one.
QObject* MakingToolkitsOwnFor = nullptr;

class TListObject;

// One item of the list: the toolkit's item, found again by its id each time it is asked, told as
// focused only while the list holds the focus.
class TItemObject : public QAccessibleInterface {
public:
    TItemObject(const TListObject* list, QAccessible::Id item) : FList(list), FItem(item) {}
    QAccessibleInterface* Item() const { return QAccessible::accessibleInterface(FItem); }

    bool isValid() const override {
        QAccessibleInterface* item = Item();
        return item && item->isValid();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* item = Item();
        return item ? item->window() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        QAccessibleInterface* item = Item();
        return item ? item->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    }
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override {
        QAccessibleInterface* item = Item();
        return item ? item->childCount() : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override {
        QAccessibleInterface* item = Item();
        return item ? item->text(t) : QString();
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (QAccessibleInterface* item = Item()) item->setText(t, text);
    }
    QRect rect() const override {
        QAccessibleInterface* item = Item();
        return item ? item->rect() : QRect();
    }
    QAccessible::Role role() const override {
        QAccessibleInterface* item = Item();
        return item ? item->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override;
    QColor foregroundColor() const override {
        QAccessibleInterface* item = Item();
        return item ? item->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override {
        QAccessibleInterface* item = Item();
        return item ? item->backgroundColor() : QColor();
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        QAccessibleInterface* item = Item();
        return item ? item->interface_cast(type) : nullptr;
    }

private:
    const TListObject* FList;
    QAccessible::Id FItem;
};

// The list: everything the toolkit's object tells, its items through TItemObject, and its table
// (a tree's, a list's) with the cells so too.
class TListObject : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    TListObject(QWidget* list, QAccessibleInterface* own)
        : FList(list), FOwn(own), FOwnId(QAccessible::uniqueId(own)) {}
    ~TListObject() override {
        for (const auto& [item, object] : FItems)
            QAccessible::deleteAccessibleInterface(object);
        QAccessible::deleteAccessibleInterface(FOwnId);
    }

    bool HasFocus() const { return FList && FList->hasFocus(); }

    // The item told through an object of ours; a part that is a widget of its own (a scroll
    // button) as the toolkit tells it.
    QAccessibleInterface* Wrap(QAccessibleInterface* item) const {
        if (!item || item->object()) return item;
        const QAccessible::Id id = QAccessible::uniqueId(item);
        auto found = FItems.find(id);
        if (found == FItems.end()) {
            DropGoneItems();
            found =
                FItems.emplace(id, QAccessible::registerAccessibleInterface(new TItemObject(this, id))).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    static const QAccessibleInterface* Unwrap(const QAccessibleInterface* object) {
        auto* item = dynamic_cast<const TItemObject*>(object);
        return item ? item->Item() : object;
    }

    bool isValid() const override { return FList && FOwn->isValid(); }
    QObject* object() const override { return FOwn->object(); }
    QWindow* window() const override { return FOwn->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        return FOwn->relations(match);
    }
    // The current item holds the focus only while the list does.
    QAccessibleInterface* focusChild() const override {
        return HasFocus() ? Wrap(FOwn->focusChild()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override { return Wrap(FOwn->childAt(x, y)); }
    QAccessibleInterface* parent() const override { return FOwn->parent(); }
    QAccessibleInterface* child(int index) const override { return Wrap(FOwn->child(index)); }
    int childCount() const override { return FOwn->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return FOwn->indexOfChild(Unwrap(child));
    }
    QString text(QAccessible::Text t) const override { return FOwn->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { FOwn->setText(t, text); }
    QRect rect() const override { return FOwn->rect(); }
    QAccessible::Role role() const override { return FOwn->role(); }
    QAccessible::State state() const override { return FOwn->state(); }
    QColor foregroundColor() const override { return FOwn->foregroundColor(); }
    QColor backgroundColor() const override { return FOwn->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return Table() ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
        return FOwn->interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return Table()->caption(); }
    QAccessibleInterface* summary() const override { return Table()->summary(); }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return Wrap(Table()->cellAt(row, column));
    }
    int selectedCellCount() const override { return Table()->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells = Table()->selectedCells();
        for (QAccessibleInterface*& cell : cells)
            cell = Wrap(cell);
        return cells;
    }
    QString columnDescription(int column) const override { return Table()->columnDescription(column); }
    QString rowDescription(int row) const override { return Table()->rowDescription(row); }
    int selectedColumnCount() const override { return Table()->selectedColumnCount(); }
    int selectedRowCount() const override { return Table()->selectedRowCount(); }
    int columnCount() const override { return Table()->columnCount(); }
    int rowCount() const override { return Table()->rowCount(); }
    QList<int> selectedColumns() const override { return Table()->selectedColumns(); }
    QList<int> selectedRows() const override { return Table()->selectedRows(); }
    bool isColumnSelected(int column) const override { return Table()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return Table()->isRowSelected(row); }
    bool selectRow(int row) override { return Table()->selectRow(row); }
    bool selectColumn(int column) override { return Table()->selectColumn(column); }
    bool unselectRow(int row) override { return Table()->unselectRow(row); }
    bool unselectColumn(int column) override { return Table()->unselectColumn(column); }
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        Table()->modelChange(event);
        DropGoneItems();
    }

private:
    QAccessibleTableInterface* Table() const { return FOwn->tableInterface(); }
    // Our objects of items the toolkit's list has let go (rows removed, the model reset).
    void DropGoneItems() const {
        for (auto it = FItems.begin(); it != FItems.end();) {
            if (QAccessible::accessibleInterface(it->first)) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            it = FItems.erase(it);
        }
    }

    QPointer<QWidget> FList;
    QAccessibleInterface* FOwn;
    QAccessible::Id FOwnId;
    mutable std::map<QAccessible::Id, QAccessible::Id> FItems; // the toolkit's item → ours
};

QAccessibleInterface* TItemObject::focusChild() const {
    QAccessibleInterface* item = Item();
    return item && FList->HasFocus() ? FList->Wrap(item->focusChild()) : nullptr;
}
QAccessibleInterface* TItemObject::childAt(int x, int y) const {
    QAccessibleInterface* item = Item();
    return item ? FList->Wrap(item->childAt(x, y)) : nullptr;
}
QAccessibleInterface* TItemObject::parent() const {
    QAccessibleInterface* item = Item();
    return item ? item->parent() : nullptr;
}
QAccessibleInterface* TItemObject::child(int index) const {
    QAccessibleInterface* item = Item();
    return item ? FList->Wrap(item->child(index)) : nullptr;
}
int TItemObject::indexOfChild(const QAccessibleInterface* child) const {
    QAccessibleInterface* item = Item();
    return item ? item->indexOfChild(TListObject::Unwrap(child)) : -1;
}
QAccessible::State TItemObject::state() const {
    QAccessibleInterface* item = Item();
    if (!item) {
        QAccessible::State gone;
        gone.invisible = true;
        return gone;
    }
    QAccessible::State state = item->state();
    state.focused = state.focused && FList->HasFocus();
    return state;
}

} // namespace

QAccessibleInterface* ListWithItemFocus(QObject* object) {
    if (object == MakingToolkitsOwnFor) return nullptr;
    auto* list = qobject_cast<QWidget*>(object);
    const bool itemView = qobject_cast<QAbstractItemView*>(object) && !qobject_cast<QHeaderView*>(object);
    if (!list || !(itemView || qobject_cast<QTabBar*>(object))) return nullptr;
    // The toolkit's own object, made by asking for the list's object while this factory stands
    // aside. The toolkit keeps it under its id (deleted with ours) and then finds ours by the
    // widget: its cache takes the second object of one widget over the first (a debug build of
    // the toolkit asserts that it never gets two).
    QObject* const outer = std::exchange(MakingToolkitsOwnFor, object);
    const TScopeExit restore([outer] { MakingToolkitsOwnFor = outer; });
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
    return own ? new TListObject(list, own) : nullptr;
}
