// Combo box and list box over Qt's, with their entries kept in the widget.
#include "gui/StdCtrls.h"

#include "gui/Forms.h"
#include "gui/qt/ComboWidget.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/ItemStrings.h"
#include "gui/qt/LineEditLimit.h"
#include "gui/qt/QtSupport.h"
#include "rtl/ScopeGuards.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Draws one owner-drawn entry of a list or combo box on the control's canvas: the handler's
// drawing, or the entry's text on the entry's colour when there is none.
void DrawOwnerItem(TWinControl* control, TCanvas* controlCanvas, const TDrawItemEvent& handler,
                   const String& text, QPainter* p, const QRect& rect, int index, TOwnerDrawState state) {
    // The cast is unchecked. It holds because both list controls create their FCanvas as a
    // TControlCanvas, and any new caller has to do the same.
    auto* canvas = static_cast<TControlCanvas*>(controlCanvas);
    // The canvas is shared by all entries of the control, so font and brush are set again for each
    // one. Otherwise a colour set for a selected entry, or by a handler, would carry over to the
    // next.
    canvas->Font()->Assign(*control->Font());
    const bool selected = state.Contains(odSelected);
    canvas->Brush()->SetColor(selected ? clHighlight : control->Color());
    // This has to follow the Assign above, which would overwrite the highlight colour with the
    // control's own.
    if (selected) canvas->Font()->SetColor(clHighlightText);
    const TRect r = Bounds(rect.x(), rect.y(), rect.width(), rect.height());
    canvas->AttachPainter(p);
    // The painter belongs to the paint call in progress. Detaching on scope exit means the canvas
    // lets go of it even when the handler throws.
    const TScopeExit detach([canvas] { canvas->DetachPainter(); });
    if (handler) {
        // The background is not filled before the call: the handler finds font and brush ready for
        // the entry's state and has to fill the rectangle itself.
        handler(control, index, r, state);
    } else {
        canvas->FillRect(r);
        canvas->TextOut(r.Left + 2, r.Top, text);
    }
}

// The flags are independent of each other, so a selected entry in a disabled list yields both
// odSelected and odDisabled.
TOwnerDrawState StateOf(const QStyle::State& s) {
    TOwnerDrawState state;
    if (s & QStyle::State_Selected) state << odSelected;
    if (s & QStyle::State_HasFocus) state << odFocused;
    if (!(s & QStyle::State_Enabled)) state << odDisabled;
    return state;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Combo box

namespace {

// Puts the entries of a list control that has just become sorted in order: they are cleared and
// added again, and the control inserts each at its place. Objects stay with their strings.
void ReinsertSorted(TStrings& items) {
    // Strings and object pointers are copied out before Clear, which drops them from the list. The
    // caller must have turned sorting on already, since the list asks for it at each insertion: b,
    // a, c are added one by one and end up as a, b, c.
    std::vector<std::pair<String, TObject*>> entries;
    for (int i = 0; i < items.Count(); ++i)
        entries.emplace_back(items.Strings(i), items.Objects(i));
    const TUpdateGuard updating(items);
    items.Clear();
    for (auto& [s, o] : entries)
        items.AddObject(s, o);
}

} // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(TControlAccess::OwnWidgetFollows(AOwner)) {
    auto* box = new TOrvComboBox(this);
    // By default Qt adds text typed into an editable box as a new entry on Return; NoInsert keeps
    // the list as the program filled it.
    box->setInsertPolicy(QComboBox::NoInsert);
    TControlAccess::SetWidget(this, box);
    FCanvas = std::make_unique<TControlCanvas>(this);
    FCanvas->Font()->Assign(*Font());
    auto items = std::make_unique<TComboItemStrings>(box);
    // The list asks for FSorted at the time it needs it, so SetSorted takes effect without the
    // callback being set again.
    items->IsSorted = [this] { return FSorted; };
    FItems = std::move(items);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
    // This comes after SetWidget because it works on the combo box widget. It also makes the box
    // editable and attaches the length limit to its line edit.
    SetStyle(csDropDown);
    // Qt emits activated for the user's choice, not when the index is set from code. Exceptions
    // are caught here and handed to the application, because they must not travel through Qt's
    // signal code.
    QObject::connect(box, &QComboBox::activated, box, [this](int) {
        if (IsApplying(this)) return;
        try {
            TComboAccess::Selected(this);
        } catch (...) {
            Application()->HandleException(this);
        }
    });
}

TCustomComboBox::~TCustomComboBox() = default;

void TCustomComboBox::SetItems(TStrings* v) {
    if (v) FItems->Assign(*v);
}

void TCustomComboBox::SetItemHeight(int v) {
    FItemHeight = std::max(1, v);
    // An owner-drawn box is 6 higher than one entry: an item height of 16 makes it 22 high. The
    // popup's layout is redone below so that it picks up the new height too.
    if (TComboAccess::OwnerDrawnStyle(this)) SetHeight(FItemHeight + 6);
    if (QAbstractItemView* view = TControlAccess::As<QComboBox>(this)->view()) view->doItemsLayout();
}

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
    // FStyle is set first because OwnerDrawnStyle is given the control and not v.
    FStyle = v;
    if (TComboAccess::OwnerDrawnStyle(this)) SetHeight(FItemHeight + 6);
    auto* box = TControlAccess::As<QComboBox>(this);
    const bool editable = v == csDropDown || v == csSimple;
    TApplyGuard guard(this);
    // Qt creates the line edit when the box becomes editable and deletes it when it stops being
    // so. That is why the text and selection methods below check lineEdit() for null.
    box->setEditable(editable);
    if (QLineEdit* e = box->lineEdit()) {
        TControlAccess::Watch(this, e);
        // Qt emits textEdited for typing and not for setText, so the correction inside does not
        // trigger it again. setText moves the cursor to the end, hence the saved position: with
        // ecUpperCase, an x typed into the middle of AB leaves the cursor at 2, and it is put back
        // there after the text becomes AXB.
        QObject::connect(e, &QLineEdit::textEdited, e, [this, e](const QString& s) {
            if (FCharCase != ecNormal && CharCaseOf(s, FCharCase) != s) {
                int pos = e->cursorPosition();
                e->setText(CharCaseOf(s, FCharCase));
                e->setCursorPosition(pos);
            }
            try {
                TComboAccess::Change(this);
            } catch (...) {
                Application()->HandleException(this);
            }
        });
        auto* limit = new TLineEditLimit(e, FMaxLength);
        // While a TApplyGuard is held on this control, the limit is told that the change comes
        // from the program and not from the user.
        limit->ProgramSetting = [this] { return IsApplying(this); };
        static_cast<TOrvComboBox*>(box)->PlaceEdit();
    }
}

int TCustomComboBox::ItemIndex() const {
    auto* box = TControlAccess::As<QComboBox>(this);
    // Qt keeps the current index while the user types. If entry 2 is Blue and the text has been
    // changed to Blu, currentIndex() is still 2 but no entry matches what is shown, so -1 is
    // returned.
    if (box->isEditable() && box->currentIndex() >= 0 &&
        box->currentText() != box->itemText(box->currentIndex()))
        return -1;
    return box->currentIndex();
}

void TCustomComboBox::SetItemIndex(int v) {
    auto* box = TControlAccess::As<QComboBox>(this);
    TApplyGuard guard(this);
    // An index outside the entries present now becomes -1: with three entries, 3 selects nothing.
    // The entries therefore have to be added before the index is set.
    box->setCurrentIndex(v < 0 || v >= box->count() ? -1 : v);
    if (v < 0 && box->isEditable()) box->setEditText(QString());
}

void TCustomComboBox::SetDropDownCount(int v) {
    FDropDownCount = v;
    // Just the widget's value is raised to at least 1; the field keeps what was set.
    TControlAccess::As<QComboBox>(this)->setMaxVisibleItems(std::max(1, v));
}

void TCustomComboBox::SetSorted(bool v) {
    FSorted = v;
    if (!v) return;
    const String text = Text(); // the current text stays
    // FSorted is already true, so each entry goes in at its sorted place. Clearing loses the
    // current entry, and SetTextValue finds it again by its text: with b, a and b current at 0, it
    // is current at 1 afterwards.
    ReinsertSorted(*FItems);
    SetTextValue(text);
}

void TCustomComboBox::SetMaxLength(int v) {
    FMaxLength = std::max(0, v);
    // A box that is not editable has no line edit; the length then waits in FMaxLength until
    // SetStyle builds the limit from it. The cast is needed because Qt hands out the validator as
    // const.
    if (QLineEdit* e = TControlAccess::As<QComboBox>(this)->lineEdit())
        if (auto* limit = dynamic_cast<TLineEditLimit*>(const_cast<QValidator*>(e->validator()))) {
            TApplyGuard guard(this);
            limit->SetLimit(FMaxLength);
        }
}

bool TCustomComboBox::DroppedDown() const {
    return TControlAccess::As<QComboBox>(this)->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool v) {
    auto* box = TControlAccess::As<QComboBox>(this);
    if (v)
        box->showPopup();
    else
        box->hidePopup();
}

String TCustomComboBox::GetText() const {
    return FromQString(TControlAccess::As<QComboBox>(this)->currentText());
}

void TCustomComboBox::SetTextValue(const String& v) {
    auto* box = TControlAccess::As<QComboBox>(this);
    TApplyGuard guard(this);
    if (box->isEditable()) {
        // The entry with that text becomes current (none when no entry has it).
        int i = box->findText(ToQString(v), Qt::MatchFixedString);
        // setCurrentIndex writes the entry's own text into the edit, so the requested text has to
        // be set after it. MatchFixedString ignores case: asking for blue makes the entry Blue
        // current, and the edit then shows blue as requested.
        box->setCurrentIndex(i);
        box->setEditText(ToQString(v));
    } else {
        box->setCurrentIndex(box->findText(ToQString(v), Qt::MatchFixedString));
    }
}

int TCustomComboBox::SelStart() const {
    QLineEdit* e = TControlAccess::As<QComboBox>(this)->lineEdit();
    // Qt reports -1 as the selection start when nothing is selected, so the cursor position stands
    // in for it.
    return e ? (e->hasSelectedText() ? e->selectionStart() : e->cursorPosition()) : 0;
}
void TCustomComboBox::SetSelStart(int v) {
    if (QLineEdit* e = TControlAccess::As<QComboBox>(this)->lineEdit()) e->setCursorPosition(v);
}
int TCustomComboBox::SelLength() const {
    QLineEdit* e = TControlAccess::As<QComboBox>(this)->lineEdit();
    return e ? static_cast<int>(e->selectedText().size()) : 0;
}
void TCustomComboBox::SetSelLength(int v) {
    // The selection starts at the current SelStart, and setting the start drops any selection.
    // Callers therefore set the start first and the length second.
    if (QLineEdit* e = TControlAccess::As<QComboBox>(this)->lineEdit()) e->setSelection(SelStart(), v);
}
String TCustomComboBox::SelText() const {
    QLineEdit* e = TControlAccess::As<QComboBox>(this)->lineEdit();
    return e ? FromQString(e->selectedText()) : String();
}
void TCustomComboBox::SelectAll() {
    if (QLineEdit* e = TControlAccess::As<QComboBox>(this)->lineEdit()) e->selectAll();
}

void TCustomComboBox::Clear() {
    FItems->Clear();
    SetTextValue(String());
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}
// Change is the fallback and not an addition: a control with an OnSelect handler does not get
// OnChange from here.
void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}
void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}
void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

bool TCustomComboBox::WantsKey(Word Key, TShiftState) const {
    // Return and Escape are claimed while the list is open, where they accept or close it. With
    // the list closed they are left to whoever else handles them.
    if (Key == VK_RETURN || Key == VK_ESCAPE) return DroppedDown();
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

// ---------------------------------------------------------------------------------------------
// List box

struct TListBoxAccess {
    static void DrawItem(TCustomListBox* l, QPainter* p, const QStyleOptionViewItem& opt, int index) {
        DrawOwnerItem(l, l->FCanvas.get(), l->OnDrawItem, l->Items()->Strings(index), p, opt.rect, index,
                      StateOf(opt.state));
    }
};

namespace {

// The style is asked for at each paint and each size request, so one delegate serves all styles
// and SetStyle needs no new one. Standard lists go to Qt's drawing, the others to the control's
// canvas.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    TOwnerDrawDelegate(TCustomListBox* list, QObject* owner) : QStyledItemDelegate(owner), FList(list) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        if (FList->Style() == lbStandard) {
            QStyledItemDelegate::paint(p, opt, index);
            return;
        }
        TListBoxAccess::DrawItem(FList, p, opt, index.row());
    }
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        if (FList->Style() == lbStandard) return QStyledItemDelegate::sizeHint(opt, index);
        return QSize(opt.rect.width(), FList->ItemHeight());
    }

private:
    TCustomListBox* FList;
};

} // namespace

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner) {
    auto* list = new QListWidget();
    // The list widget does not own its delegate: the delegate is made its child so it goes with it.
    list->setItemDelegate(new TOwnerDrawDelegate(this, list));
    TControlAccess::SetWidget(this, list);
    FCanvas = std::make_unique<TControlCanvas>(this);
    FCanvas->Font()->Assign(*Font());
    auto items = std::make_unique<TListItemStrings>(list);
    items->IsSorted = [this] { return FSorted; };
    // Entries added or removed may change whether the columns need the horizontal bar.
    items->Changed = [this] { ApplyColumnScrollBar(); };
    FItems = std::move(items);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    // Unlike the combo box's activated, this signal also comes for changes made by code. The
    // IsApplying check keeps those from being reported as clicks, so methods that change the
    // selection take a TApplyGuard first.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this] {
        if (IsApplying(this)) return;
        try {
            Click();
        } catch (...) {
            Application()->HandleException(this);
        }
    });
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::FontChanged() {
    TWinControl::FontChanged();
    // The constructor calls SetWidget before it creates FCanvas, and the check covers a font
    // change arriving in between. Columns are laid out again because their row height depends on
    // the font.
    if (FCanvas) FCanvas->Font()->Assign(*Font());
    if (FColumns > 0) ApplyColumns();
}

void TCustomListBox::Resize() {
    TWinControl::Resize();
    if (FColumns > 0) ApplyColumns();
}

void TCustomListBox::SetColumns(int v) {
    v = std::max(0, v);
    if (v == FColumns) return;
    FColumns = v;
    ApplyColumns();
}

void TCustomListBox::ApplyColumns() {
    auto* list = TControlAccess::As<QListWidget>(this);
    if (FColumns == 0) {
        list->setWrapping(false);
        // An empty size switches the grid off, so entries go back to the size the delegate gives
        // them.
        list->setGridSize(QSize());
        list->setFlow(QListView::TopToBottom);
        return;
    }
    // Every entry gets one cell of the grid: a column's width, and a row as high as an entry's
    // text or its check box.
    QStyle* style = list->style();
    // The tallest need wins: with an item height of 16, a font height of 15 and a check box of 13,
    // the candidates are 16, 19 and 17, and a row becomes 19.
    const int rowHeight = std::max({FItemHeight, list->fontMetrics().height() + 4,
                                    style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, list) + 4});
    const int frame = 2 * list->frameWidth();
    // The frame is taken off both sides before dividing: a width of 121 with a frame of 1 leaves
    // 119, so three columns get 39 each and the remainder stays unused. The lower bound of 1 keeps
    // the grid in force in a very narrow box.
    const int width = std::max(1, (Width() - frame) / FColumns);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    // Entries that do not fit wrap into further columns to the right, so scrolling is sideways.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setGridSize(QSize(width, rowHeight));
    ApplyColumnScrollBar();
}

// As the platform's multi-column list: the horizontal bar shows only when the entries need more
// columns than the box shows, counting the rows of the whole height. Left to the view, the bar
// takes a row's height first and then is needed for the entries it pushed into another column.
void TCustomListBox::ApplyColumnScrollBar() {
    if (FColumns == 0) return;
    auto* list = TControlAccess::As<QListWidget>(this);
    const int rowHeight = std::max(1, list->gridSize().height());
    // A height of 97 with a frame of 1 leaves 95, which is 5 rows of 19. With three columns 15
    // entries fit, and the 16th brings up the bar. The grid size must be set before this runs, as
    // the row height is read from it.
    const int rows = std::max(1, (list->height() - 2 * list->frameWidth()) / rowHeight);
    const bool fits = list->count() <= rows * FColumns;
    list->setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    list->doItemsLayout();
}

void TCustomListBox::SetItems(TStrings* v) {
    if (v) FItems->Assign(*v);
}

int TCustomListBox::Count() const {
    return FItems->Count();
}

int TCustomListBox::ItemIndex() const {
    return TControlAccess::As<QListWidget>(this)->currentRow();
}

void TCustomListBox::SetItemIndex(int v) {
    auto* list = TControlAccess::As<QListWidget>(this);
    TApplyGuard guard(this);
    if (v < 0 || v >= list->count()) {
        list->setCurrentRow(-1);
        // With multiple selection the current row and the selected entries are separate things, so
        // clearing the index leaves the selection alone.
        if (!FMultiSelect) list->clearSelection();
        return;
    }
    if (FMultiSelect)
        list->setCurrentRow(v, QItemSelectionModel::NoUpdate);
    else
        list->setCurrentRow(v);
}

void TCustomListBox::SetMultiSelect(bool v) {
    FMultiSelect = v;
    TControlAccess::As<QListWidget>(this)->setSelectionMode(
        v ? (FExtendedSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::MultiSelection)
          : QAbstractItemView::SingleSelection);
}

void TCustomListBox::SetExtendedSelect(bool v) {
    FExtendedSelect = v;
    // Runs the mode choice again with the new flag. In a single-select list this changes nothing
    // yet, but the flag is kept for when MultiSelect is turned on.
    SetMultiSelect(FMultiSelect);
}

bool TCustomListBox::Selected(int Index) const {
    auto* list = TControlAccess::As<QListWidget>(this);
    // ListIndexError is relied on not to return, since the next line uses the item without
    // checking it for null.
    if (Index < 0 || Index >= list->count()) ListIndexError(Index);
    return list->item(Index)->isSelected();
}

void TCustomListBox::SetSelected(int Index, bool v) {
    auto* list = TControlAccess::As<QListWidget>(this);
    if (Index < 0 || Index >= list->count()) ListIndexError(Index);
    TApplyGuard guard(this);
    // In a single-select list the current row moves along, so that ItemIndex agrees with the
    // selected entry.
    if (!FMultiSelect && v) list->setCurrentRow(Index);
    list->item(Index)->setSelected(v);
}

int TCustomListBox::SelCount() const {
    // -1 tells a single-select list apart from a multi-select one in which nothing is selected,
    // which gives 0.
    if (!FMultiSelect) return -1;
    return static_cast<int>(TControlAccess::As<QListWidget>(this)->selectedItems().size());
}

void TCustomListBox::SetSorted(bool v) {
    FSorted = v;
    if (!v) return;
    ReinsertSorted(*FItems);
}

void TCustomListBox::SetStyle(TListBoxStyle v) {
    FStyle = v;
    auto* list = TControlAccess::As<QListWidget>(this);
    // Uniform sizes let the view measure one entry and use the result for the rest, which holds
    // when every entry has the same fixed height.
    list->setUniformItemSizes(v == lbOwnerDrawFixed);
    list->doItemsLayout();
    list->viewport()->update();
}

void TCustomListBox::SetItemHeight(int v) {
    FItemHeight = std::max(1, v);
    TControlAccess::As<QListWidget>(this)->doItemsLayout();
}

int TCustomListBox::TopIndex() const {
    auto* list = TControlAccess::As<QListWidget>(this);
    // The entry at the top left corner of the viewport is the first visible one; an empty list has
    // none there and gives 0.
    QListWidgetItem* item = list->itemAt(0, 0);
    return item ? list->row(item) : 0;
}

void TCustomListBox::SetTopIndex(int v) {
    auto* list = TControlAccess::As<QListWidget>(this);
    // For an index outside the list item() gives null, and the call does nothing.
    if (QListWidgetItem* item = list->item(v)) list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
    auto* list = TControlAccess::As<QListWidget>(this);
    if (QListWidgetItem* item = list->itemAt(Pos.X, Pos.Y)) return list->row(item);
    // Below the last entry the result depends on Existing: with three entries it is -1 when an
    // entry is required, and otherwise 3, the place after the last one.
    return Existing ? -1 : list->count();
}

TRect TCustomListBox::ItemRect(int Index) const {
    auto* list = TControlAccess::As<QListWidget>(this);
    QListWidgetItem* item = list->item(Index);
    // An index without an entry gives an empty rectangle and not an error, unlike Selected.
    if (!item) return {};
    QRect r = list->visualItemRect(item);
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

void TCustomListBox::Clear() {
    FItems->Clear();
}

void TCustomListBox::ClearSelection() {
    TApplyGuard guard(this);
    TControlAccess::As<QListWidget>(this)->clearSelection();
}

void TCustomListBox::SelectAll() {
    // A single-select list ignores the call. In the other case the guard keeps the selection
    // change from being reported as a click.
    if (!FMultiSelect) return;
    TApplyGuard guard(this);
    TControlAccess::As<QListWidget>(this)->selectAll();
}

bool TCustomListBox::WantsKey(Word Key, TShiftState) const {
    // Return and Escape are not claimed here, since this list has no popup to close.
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}
