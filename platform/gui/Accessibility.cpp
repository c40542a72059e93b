// The accessible objects of controls that draw their own cells, and the reading back of what the
// toolkit's accessibility tells the desktop's service.
#include "gui/Accessibility.h"
#include "gui/AccessibleName.h"

#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "gui/qt/AccessibleCells.h"
#include "gui/qt/AccessibleItems.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/QtSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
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

// A control that draws its cells, described as a table (or a page tab list): its own child
// widgets (scroll bars, an editor) first, then the cells it shows. The cells are read from the
// control again after it repainted (what it shows changes only with a repaint).
class TCellsTable : public QAccessibleWidget, public QObject {
public:
    TCellsTable(QWidget* widget, bool tabs)
        : QAccessibleWidget(widget, tabs ? QAccessible::PageTabList : QAccessible::Table), Tabs(tabs) {
        widget->installEventFilter(this);
    }
    const bool Tabs;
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
    if (FTable->Tabs) return QAccessible::PageTab;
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

// The properties a box's widget carries while a label names it: the label's caption, the label's
// widget (compared, never followed) and whether the label's FocusControl tied it (a tie guessed
// from where the label stands gives way to it).
const char* const LabelTextProperty = "orvLabelText";
const char* const LabelWidgetProperty = "orvLabelWidget";
const char* const LabelExplicitProperty = "orvLabelExplicit";
const QString BuddyStandInName = QStringLiteral("orv_label_buddy");
// The name a list takes after its window where nothing else names it (NameUnlabelledLists).
const char* const ListNameProperty = "orvListName";

QString LabelCaption(const TLabel* label) {
    return ToQString(label->ShowAccelChar() ? StripHotkey(label->Caption()) : label->Caption()).trimmed();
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

// A label: named by its caption, and telling the boxes it names (each is labelled by it).
class TLabelAccessible : public TControlAccessible {
public:
    using TControlAccessible::TControlAccessible;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found =
            QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Labelled) || !widget()->parentWidget()) return found;
        const QVariant self = QVariant::fromValue(static_cast<QObject*>(widget()));
        for (QWidget* box : widget()->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (box->property(LabelWidgetProperty) == self)
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box))
                    found.append(qMakePair(iface, QAccessible::Labelled));
        return found;
    }
};

// A button's caption that says nothing of what the button does: none, or signs alone without a
// letter or a digit (an ellipsis "…", arrows "|◀", a symbol "≡"). Such a button is named by its hint.
bool CaptionSaysNothing(const QString& caption) {
    for (const QChar c : caption)
        if (c.isLetterOrNumber()) return false;
    return true;
}

// A tool bar, named by its caption.
QString ToolBarName(const TToolBar* bar) {
    return ToQString(StripHotkey(bar->Caption())).trimmed();
}

// A speed button's name: its caption (without the "&" of its key), else, for a caption that says
// nothing (CaptionSaysNothing), its short hint.
QString SpeedButtonName(const TSpeedButton* button) {
    const QString caption = ToQString(StripHotkey(button->Caption())).trimmed();
    const QString hint = ToQString(GetShortHint(button->Hint())).trimmed();
    return CaptionSaysNothing(caption) && !hint.isEmpty() ? hint : caption;
}

// The status bar's name: the texts of its panels (or its simple text).
QString StatusText(const TStatusBar* bar) {
    if (bar->SimplePanel()) return ToQString(bar->SimpleText());
    QStringList texts;
    for (int i = 0; i < bar->PanelCount(); ++i)
        if (!bar->Panels(i)->Text().empty()) texts << ToQString(bar->Panels(i)->Text()).trimmed();
    return texts.join(QStringLiteral("  "));
}

// The controls the toolkit cannot tell apart by their widgets: a grid drawing its cells, the tool
// bar holding its buttons and their separators, labels and the status bar drawing their texts,
// and the speed buttons the program draws; and the toolkit's lists, whose current items are told
// as focused only while the list has the focus (ListWithItemFocus).
QAccessibleInterface* ControlsFactory(const QString&, QObject* object) {
    if (QAccessibleInterface* list = ListWithItemFocus(object)) return list;
    auto* widget = qobject_cast<QWidget*>(object);
    TControl* control = widget ? TControlAccess::FromWidget(widget) : nullptr;
    if (!control || TControlAccess::Widget(control) != widget) return nullptr;
    if (auto* cells = dynamic_cast<TAccessibleCells*>(control))
        return new TCellsTable(widget, cells->AccessibleTabs());
    if (auto* bar = dynamic_cast<TToolBar*>(control))
        return new TControlAccessible(widget, QAccessible::ToolBar, [bar] { return ToolBarName(bar); });
    if (auto* button = dynamic_cast<TToolButton*>(control);
        button && (button->Style() == tbsSeparator || button->Style() == tbsDivider))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (auto* label = dynamic_cast<TLabel*>(control))
        return new TLabelAccessible(widget, QAccessible::StaticText, [label] { return LabelCaption(label); });
    if (auto* bar = dynamic_cast<TStatusBar*>(control))
        return new TControlAccessible(widget, QAccessible::StatusBar, [bar] { return StatusText(bar); });
    if (auto* button = dynamic_cast<TSpeedButton*>(control))
        return new TControlAccessible(widget, QAccessible::PushButton, [button] { return SpeedButtonName(button); });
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
    node.Focusable = state.focusable;
    node.Focused = state.focused;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
        if (other && relation.testFlag(QAccessible::Label))
            node.LabelledBy.push_back(FromQString(other->text(QAccessible::Name)));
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

// A list: a list box, a tree, a list view or a control drawing its cells (a grid, not a row of
// tabs).
bool IsList(const TControl* control) {
    auto* cells = dynamic_cast<const TAccessibleCells*>(control);
    return dynamic_cast<const TCustomListBox*>(control) || dynamic_cast<const TTreeView*>(control) ||
           dynamic_cast<const TListView*>(control) || (cells && !cells->AccessibleTabs());
}

// A control a label names: one that holds or chooses a value and shows no caption of its own.
bool IsBox(const TControl* control) {
    return dynamic_cast<const TCustomEdit*>(control) || dynamic_cast<const TCustomComboBox*>(control) ||
           dynamic_cast<const TDateTimePicker*>(control) || IsList(control);
}

// Whether the point's height lies within the control's.
bool OnLineOf(const TControl* control, int y) {
    return y >= control->Top() && y <= control->Top() + control->Height();
}

// The label that names the box among the labels and boxes of its parent: the nearest label left
// of it on its line (at most 100 pixels away) with no other box between them, that is not the
// unit hugging another box ("mm" of the box before: at most 6 pixels after it, and nearer to it
// than to this box; a row of label, box, label, box keeps its labels a few pixels further from
// the box before than from their own); else the label just above it (left edges within 8 pixels,
// at most 10 pixels between). Labels without a caption name nothing.
TLabel* LabelBeside(const TControl* box, const std::vector<TLabel*>& labels,
                    const std::vector<TControl*>& boxes) {
    TLabel* beside = nullptr;
    TLabel* above = nullptr;
    int besideGap = 101, aboveGap = 11;
    for (TLabel* label : labels) {
        if (!label->Visible() || LabelCaption(label).isEmpty()) continue;
        const int left = label->Left(), right = left + label->Width();
        const int middle = label->Top() + label->Height() / 2, bottom = label->Top() + label->Height();
        if (OnLineOf(box, middle) && right <= box->Left() + 2 && box->Left() - right < besideGap) {
            bool between = false, unitOfAnother = false;
            for (const TControl* other : boxes) {
                if (other == box || !OnLineOf(other, middle)) continue;
                const int otherRight = other->Left() + other->Width();
                between = between || (other->Left() >= right - 2 && otherRight <= box->Left() + 2);
                unitOfAnother = unitOfAnother || (otherRight <= left + 2 && left - otherRight <= 6 &&
                                                  left - otherRight < box->Left() - right);
            }
            if (!between && !unitOfAnother) {
                besideGap = std::max(box->Left() - right, 0);
                beside = label;
            }
        }
        if (std::abs(left - box->Left()) <= 8 && label->Top() < box->Top() && bottom <= box->Top() + 6 &&
            box->Top() - bottom < aboveGap) {
            aboveGap = std::max(box->Top() - bottom, 0);
            above = label;
        }
    }
    return beside ? beside : above;
}

// The toolkit's own label that stands in for the control's label beside the box, hidden: the
// toolkit tells every kind of box as labelled by a label of its own whose buddy it is (a combo
// box is named by its value and tied to its label only so). nullptr when there is none.
QLabel* BuddyStandIn(QWidget* box) {
    QWidget* parent = box->parentWidget();
    if (!parent) return nullptr;
    for (QLabel* standIn : parent->findChildren<QLabel*>(BuddyStandInName, Qt::FindDirectChildrenOnly))
        if (standIn->buddy() == box) return standIn;
    return nullptr;
}

// Ties the box to the caption of the label's widget (a label, or a check box that says what the
// box holds).
void SetLabel(QWidget* box, const QString& caption, QWidget* labelWidget, bool explicitTie) {
    box->setProperty(LabelTextProperty, caption);
    box->setProperty(LabelWidgetProperty, QVariant::fromValue(static_cast<QObject*>(labelWidget)));
    box->setProperty(LabelExplicitProperty, explicitTie);
    QLabel* standIn = BuddyStandIn(box);
    if (!standIn && box->parentWidget()) {
        standIn = new QLabel(box->parentWidget());
        standIn->setObjectName(BuddyStandInName);
        standIn->hide();
        standIn->setBuddy(box);
    }
    if (standIn) standIn->setText(caption);
}

void ClearLabel(QWidget* box) {
    box->setProperty(LabelTextProperty, QVariant());
    box->setProperty(LabelWidgetProperty, QVariant());
    box->setProperty(LabelExplicitProperty, QVariant());
    delete BuddyStandIn(box);
}

// A combo box is named by its value and by nothing else: where no label names it, its hint stands
// in as the label it is told to be labelled by (none without a hint).
void HintAsLabel(QComboBox* box, const QString& hint) {
    if (!box->property(LabelTextProperty).toString().isEmpty() || !box->parentWidget()) return;
    QLabel* standIn = BuddyStandIn(box);
    if (hint.isEmpty()) {
        delete standIn;
        return;
    }
    if (!standIn) {
        standIn = new QLabel(box->parentWidget());
        standIn->setObjectName(BuddyStandInName);
        standIn->hide();
        standIn->setBuddy(box);
    }
    standIn->setText(hint);
}

} // namespace

void RefreshAccessibleName(TControl* Control) {
    QWidget* w = TControlAccess::Widget(Control);
    if (!w || dynamic_cast<TLabel*>(Control)) return;
    QString name = w->property(AccessibleGivenNameProperty).toString();
    if (name.isEmpty()) name = w->property(LabelTextProperty).toString();
    const QString hint = ToQString(GetShortHint(Control->Hint())).trimmed();
    auto* combo = qobject_cast<QComboBox*>(w);
    if (combo) HintAsLabel(combo, hint);
    // A button says its caption; one without (a picture alone), or with signs alone, its hint.
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (name.isEmpty() && !(button && !CaptionSaysNothing(button->text()))) name = hint;
    // A list no label or hint names: after its window (UnlabelledListName).
    if (name.isEmpty()) name = w->property(ListNameProperty).toString();
    if (w->accessibleName() != name) w->setAccessibleName(name);
    // The text box of an editable combo box takes the focus on its own: it says what the box holds.
    if (QLineEdit* edit = combo ? combo->lineEdit() : nullptr; edit && edit->accessibleName() != name)
        edit->setAccessibleName(name);
}

void TieLabelToBox(TLabel* Label, TWinControl* Box) {
    QWidget* w = TControlAccess::Widget(Box);
    if (!w || !Label) return;
    SetLabel(w, LabelCaption(Label), TControlAccess::Widget(Label), true);
    RefreshAccessibleName(Box);
}

void TieCaptionToBox(TControl* captioned, TWinControl* box) {
    QWidget* w = TControlAccess::Widget(box);
    if (!w || !captioned) return;
    SetLabel(w, ToQString(StripHotkey(captioned->Caption())).trimmed(), TControlAccess::Widget(captioned), true);
    RefreshAccessibleName(box);
}

void UntieLabelFromBox(TWinControl* Box) {
    QWidget* w = TControlAccess::Widget(Box);
    if (!w || Box->ComponentState().Contains(csDestroying)) return;
    ClearLabel(w);
    RefreshAccessibleName(Box);
}

namespace {

void TieLabelsIn(TWinControl* Root) {
    std::vector<TLabel*> labels;
    std::vector<TControl*> boxes;
    for (int i = 0; i < Root->ControlCount(); ++i) {
        TControl* control = Root->Controls(i);
        if (auto* label = dynamic_cast<TLabel*>(control)) labels.push_back(label);
        if (IsBox(control) && control->Visible()) boxes.push_back(control);
        if (auto* child = dynamic_cast<TWinControl*>(control)) TieLabelsIn(child);
    }
    for (TControl* box : boxes) {
        QWidget* w = TControlAccess::Widget(box);
        if (!w || w->property(LabelExplicitProperty).toBool()) continue;
        if (TLabel* label = LabelBeside(box, labels, boxes))
            SetLabel(w, LabelCaption(label), TControlAccess::Widget(label), false);
        else
            ClearLabel(w);
        RefreshAccessibleName(box);
    }
}

// Every list below the parent, in the order of the controls.
void CollectLists(TWinControl* parent, std::vector<TControl*>& lists) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (IsList(control)) lists.push_back(control);
        if (auto* child = dynamic_cast<TWinControl*>(control)) CollectLists(child, lists);
    }
}

// Names the lists of the window that no label, hint or given name names after the window's
// caption: a list (a grid, a list box) and a tree each by the caption alone where the window has
// one such, else by the caption and their place among them ("预收款管理 2").
void NameUnlabelledLists(TWinControl* Root) {
    std::vector<TControl*> lists;
    CollectLists(Root, lists);
    std::vector<TControl*> unnamed[2]; // lists, trees
    for (TControl* list : lists) {
        QWidget* w = TControlAccess::Widget(list);
        if (!w) continue;
        w->setProperty(ListNameProperty, QVariant());
        RefreshAccessibleName(list);
        if (w->accessibleName().isEmpty() && list->Visible())
            unnamed[dynamic_cast<TTreeView*>(list) ? 1 : 0].push_back(list);
    }
    const QString caption = ToQString(StripHotkey(Root->Caption())).trimmed();
    for (const std::vector<TControl*>& kind : unnamed)
        for (size_t i = 0; i < kind.size(); ++i) {
            const QString name = kind.size() == 1 ? caption : caption + QStringLiteral(" %1").arg(i + 1);
            TControlAccess::Widget(kind[i])->setProperty(ListNameProperty, name);
            RefreshAccessibleName(kind[i]);
        }
}

} // namespace

void TieLabelsToBoxes(TWinControl* Root) {
    if (!Root) return;
    TieLabelsIn(Root);
    NameUnlabelledLists(Root);
}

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
