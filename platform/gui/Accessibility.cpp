// The accessible objects of controls that draw their own cells, and the reading back of what the
// toolkit's accessibility tells the desktop's service.
#include "gui/Accessibility.h"

#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "gui/qt/AccessibleCells.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/QtSupport.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <utility>

namespace {

using TCellKey = std::pair<int, int>; // row, column

class TCellsTable;

// One cell of the table, found again by its row and column each time it is asked.
class TCellAccessible : public QAccessibleInterface {
public:
    TCellAccessible(TCellsTable* table, TCellKey key) : FTable(table), FKey(key) {}
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    const TAccessibleCell* Cell() const;
    TCellsTable* FTable;
    TCellKey FKey;
};

// A control that draws its cells, described as a table: its own child widgets (scroll bars, an
// editor) first, then the cells it shows. The cells are read from the control again after it
// repainted (what it shows changes only with a repaint).
class TCellsTable : public QAccessibleWidget, public QObject {
public:
    explicit TCellsTable(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Table) {
        widget->installEventFilter(this);
    }
    ~TCellsTable() override {
        for (const auto& [key, id] : FIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(Cells().size()); }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const std::vector<TAccessibleCell>& cells = Cells();
        if (index - widgets >= static_cast<int>(cells.size())) return nullptr;
        const TAccessibleCell& cell = cells[static_cast<size_t>(index - widgets)];
        return CellInterface({cell.Row, cell.Column});
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && child->object()) return QAccessibleWidget::indexOfChild(child);
        const std::vector<TAccessibleCell>& cells = Cells();
        for (size_t i = 0; i < cells.size(); ++i)
            if (FIds.count({cells[i].Row, cells[i].Column}) &&
                QAccessible::accessibleInterface(FIds.at({cells[i].Row, cells[i].Column})) == child)
                return QAccessibleWidget::childCount() + static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (const TAccessibleCell& cell : Cells())
            if (QRect(cell.Bounds.Left, cell.Bounds.Top, cell.Bounds.Width(), cell.Bounds.Height()).contains(at))
                return CellInterface({cell.Row, cell.Column});
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        for (const TAccessibleCell& cell : Cells())
            if (cell.Current) return CellInterface({cell.Row, cell.Column});
        return nullptr;
    }

    const TAccessibleCell* CellAt(TCellKey key) const {
        for (const TAccessibleCell& cell : Cells())
            if (cell.Row == key.first && cell.Column == key.second) return &cell;
        return nullptr;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) FStale = true;
        return false;
    }

private:
    const std::vector<TAccessibleCell>& Cells() const {
        if (FStale) {
            FStale = false;
            FCells.clear();
            TControl* control = TControlAccess::FromWidget(widget());
            if (auto* cells = dynamic_cast<const TAccessibleCells*>(control);
                cells && !control->ComponentState().Contains(csDestroying))
                FCells = cells->AccessibleCells();
        }
        return FCells;
    }
    QAccessibleInterface* CellInterface(TCellKey key) const {
        auto it = FIds.find(key);
        if (it == FIds.end()) {
            auto* cell = new TCellAccessible(const_cast<TCellsTable*>(this), key);
            it = FIds.emplace(key, QAccessible::registerAccessibleInterface(cell)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }

    mutable bool FStale = true;
    mutable std::vector<TAccessibleCell> FCells;
    mutable std::map<TCellKey, QAccessible::Id> FIds;
};

bool TCellAccessible::isValid() const {
    return FTable->isValid();
}
QWindow* TCellAccessible::window() const {
    return FTable->window();
}
QAccessibleInterface* TCellAccessible::parent() const {
    return FTable;
}
const TAccessibleCell* TCellAccessible::Cell() const {
    return FTable->CellAt(FKey);
}
QString TCellAccessible::text(QAccessible::Text t) const {
    const TAccessibleCell* cell = Cell();
    if (!cell || (t != QAccessible::Name && t != QAccessible::Value)) return QString();
    return ToQString(cell->Text);
}
QRect TCellAccessible::rect() const {
    const TAccessibleCell* cell = Cell();
    QWidget* w = qobject_cast<QWidget*>(FTable->object());
    if (!cell || !w) return QRect();
    const QRect local(cell->Bounds.Left, cell->Bounds.Top, cell->Bounds.Width(), cell->Bounds.Height());
    return QRect(w->mapToGlobal(local.topLeft()), local.size());
}
QAccessible::Role TCellAccessible::role() const {
    const TAccessibleCell* cell = Cell();
    return cell && cell->Title ? QAccessible::ColumnHeader : QAccessible::Cell;
}
QAccessible::State TCellAccessible::state() const {
    QAccessible::State s;
    const TAccessibleCell* cell = Cell();
    if (!cell) {
        s.invisible = true;
        return s;
    }
    s.focusable = !cell->Title;
    s.selectable = !cell->Title;
    s.selected = cell->Current;
    s.focused = cell->Current && FTable->state().focused;
    return s;
}

// A control's own widget described with the role and name the control gives it.
class TControlAccessible : public QAccessibleWidget {
public:
    TControlAccessible(QWidget* widget, QAccessible::Role role, std::function<QString()> name)
        : QAccessibleWidget(widget, role), FName(std::move(name)) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && FName) return FName();
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> FName;
};

// The status bar's name: the texts of its panels (or its simple text).
QString StatusText(const TStatusBar* bar) {
    if (bar->SimplePanel()) return ToQString(bar->SimpleText());
    QStringList texts;
    for (int i = 0; i < bar->PanelCount(); ++i)
        if (!bar->Panels(i)->Text().empty()) texts << ToQString(bar->Panels(i)->Text()).trimmed();
    return texts.join(QStringLiteral("  "));
}

// The controls the toolkit cannot tell apart by their widgets: a grid drawing its cells, the tool
// bar holding its buttons and their separators, labels and the status bar drawing their texts.
QAccessibleInterface* ControlsFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    TControl* control = widget ? TControlAccess::FromWidget(widget) : nullptr;
    if (!control || TControlAccess::Widget(control) != widget) return nullptr;
    if (dynamic_cast<TAccessibleCells*>(control)) return new TCellsTable(widget);
    if (dynamic_cast<TToolBar*>(control)) return new QAccessibleWidget(widget, QAccessible::ToolBar);
    if (auto* button = dynamic_cast<TToolButton*>(control);
        button && (button->Style() == tbsSeparator || button->Style() == tbsDivider))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (auto* label = dynamic_cast<TLabel*>(control))
        return new TControlAccessible(widget, QAccessible::StaticText, [label] {
            QString text = ToQString(label->Caption());
            return text.remove(QLatin1Char('&'));
        });
    if (auto* bar = dynamic_cast<TStatusBar*>(control))
        return new TControlAccessible(widget, QAccessible::StatusBar, [bar] { return StatusText(bar); });
    return nullptr;
}

String RoleName(QAccessible::Role role) {
    static const std::map<QAccessible::Role, const char*> names = {
        {QAccessible::Window, "window"},       {QAccessible::Dialog, "dialog"},
        {QAccessible::Client, "client"},       {QAccessible::ToolBar, "tool bar"},
        {QAccessible::StatusBar, "status bar"}, {QAccessible::MenuBar, "menu bar"},
        {QAccessible::PopupMenu, "menu"},      {QAccessible::MenuItem, "menu item"},
        {QAccessible::PushButton, "push button"}, {QAccessible::ButtonMenu, "menu button"},
        {QAccessible::ButtonDropDown, "drop-down button"}, {QAccessible::CheckBox, "check box"},
        {QAccessible::RadioButton, "radio button"}, {QAccessible::ComboBox, "combo box"},
        {QAccessible::EditableText, "text"},   {QAccessible::StaticText, "label"},
        {QAccessible::Table, "table"},         {QAccessible::Cell, "cell"},
        {QAccessible::ColumnHeader, "column header"}, {QAccessible::RowHeader, "row header"},
        {QAccessible::ScrollBar, "scroll bar"}, {QAccessible::Separator, "separator"},
        {QAccessible::PageTabList, "page tab list"}, {QAccessible::PageTab, "page tab"},
        {QAccessible::Grouping, "grouping"},   {QAccessible::Pane, "pane"},
        {QAccessible::List, "list"},           {QAccessible::ListItem, "list item"},
        {QAccessible::Tree, "tree"},           {QAccessible::TreeItem, "tree item"},
    };
    auto it = names.find(role);
    return it != names.end() ? String(it->second) : "role " + std::to_string(static_cast<int>(role));
}

TAccessibleNode NodeOf(QAccessibleInterface* iface, int depth) {
    TAccessibleNode node;
    if (!iface || !iface->isValid()) return node;
    node.Role = RoleName(iface->role());
    node.Name = FromQString(iface->text(QAccessible::Name));
    const QRect r = iface->rect();
    node.Bounds = TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    const QAccessible::State state = iface->state();
    node.Shown = !state.invisible && !state.offscreen;
    node.Enabled = !state.disabled;
    if (depth > 64) return node; // a cycle would never end
    for (int i = 0; i < iface->childCount(); ++i)
        node.Children.push_back(NodeOf(iface->child(i), depth + 1));
    return node;
}

void Collect(const TAccessibleNode& node, const String& role, std::vector<const TAccessibleNode*>& out) {
    if (node.Role == role) out.push_back(&node);
    for (const TAccessibleNode& child : node.Children)
        Collect(child, role, out);
}

} // namespace

void InstallAccessibleCells() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlsFactory);
        return true;
    }();
    (void)installed;
}

const TAccessibleNode* TAccessibleNode::Find(const String& role, const String& name) const {
    for (const TAccessibleNode* node : All(role))
        if (node->Name == name) return node;
    return nullptr;
}

std::vector<const TAccessibleNode*> TAccessibleNode::All(const String& role) const {
    std::vector<const TAccessibleNode*> out;
    Collect(*this, role, out);
    return out;
}

TAccessibleNode AccessibleTree(TControl* Control) {
    InstallAccessibleCells();
    QWidget* widget = TControlAccess::Widget(Control);
    if (!widget) return TAccessibleNode();
    return NodeOf(QAccessible::queryAccessibleInterface(widget), 0);
}
