// String lists kept in widgets: combo box and list box entries with their objects, memo lines.
#include "gui/qt/ItemStrings.h"

#include "gui/qt/QtSupport.h"
#include "rtl/ScopeGuards.h"

#include <algorithm>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTextBlock>

namespace {
// The variant carries only the address, as void*, and DataObject must read it back as that same
// type. The object is not owned by the entry: removing a row does not free it.
QVariant ObjectData(TObject* obj) {
    return QVariant::fromValue(static_cast<void*>(obj));
}
// An invalid variant, as from a row that never had data set, reads as no object.
TObject* DataObject(const QVariant& v) {
    return v.isValid() ? static_cast<TObject*>(v.value<void*>()) : nullptr;
}
} // namespace

// Accepts 0 to Count() - 1, so an empty list refuses every index. Insertion has its own test,
// because there Count() itself is allowed.
void TWidgetItemStrings::CheckIndex(Integer index) const {
    if (index < 0 || index >= Count()) StringListIndexError(index);
}

// Returns the place where the entry landed: the end of an unsorted list, or the place found by
// binary search in a sorted one. The search relies on the entries being in CompareStrings order
// already.
Integer TWidgetItemStrings::AddObject(const String& s, TObject* obj) {
    Integer index = Count();
    if (IsSorted && IsSorted()) {
        // The first position whose entry sorts after s.
        Integer lo = 0, hi = Count();
        // Entries before lo sort no later than s, entries from hi on sort after it. Adding "b" to
        // a, b, b, d: mid 2 is "b", so lo becomes 3; mid 3 is "d", so hi becomes 3, and the new
        // entry goes in at 3, behind its equals.
        while (lo < hi) {
            Integer mid = (lo + hi) / 2;
            if (CompareStrings(Get(mid), s) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        index = lo;
    }
    // DoInsert does not notify by itself, so the single notification follows once the row is in
    // place.
    DoInsert(index, s, obj);
    NotifyChanged();
    return index;
}

// Fills an empty list in one go. With entries already present, each new one might belong at a
// different place, so those cases go through the inherited method. Passing the list to itself also
// ends there: it either has entries or gives n as 0.
void TWidgetItemStrings::AddStrings(const TStrings& strings) {
    const Integer n = strings.Count();
    if (n < 2 || Count() != 0) {
        TStrings::AddStrings(strings);
        return;
    }
    // Text and object travel as a pair, so sorting cannot part an object from its entry.
    TEntries entries;
    entries.reserve(static_cast<size_t>(n));
    for (Integer i = 0; i < n; ++i)
        entries.emplace_back(strings.Strings(i), strings.Objects(i));
    // One by one, a sorted list puts each entry after those that sort equal to it.
    if (IsSorted && IsSorted())
        std::stable_sort(entries.begin(), entries.end(),
                         [this](const auto& a, const auto& b) { return CompareStrings(a.first, b.first) < 0; });
    // Declared before the insertion so that it covers all of it; this path makes no NotifyChanged
    // call of its own.
    const TUpdateGuard updating(*this);
    DoInsertMany(0, entries);
}

// The general way, for widgets without a faster one. The index rises with each entry, which keeps
// their order: three entries at 0 land at 0, 1 and 2.
void TWidgetItemStrings::DoInsertMany(Integer index, const TEntries& entries) {
    for (const auto& [s, obj] : entries)
        DoInsert(index++, s, obj);
}

// Puts the entry exactly where asked, without looking at IsSorted. An index equal to Count()
// appends.
void TWidgetItemStrings::InsertObject(Integer index, const String& s, TObject* obj) {
    if (index < 0 || index > Count()) StringListIndexError(index);
    DoInsert(index, s, obj);
    NotifyChanged();
}

// ---------------------------------------------------------------------------------------------

Integer TComboItemStrings::Count() const {
    return FBox->count();
}
// Changing the entries never changes what the box shows: an editable box keeps its text, and
// entries added to an empty box select none of them (the toolkit would select the first).
void TComboItemStrings::Clear() {
    // Read before clear(), which empties the edit field too.
    const QString text = FBox->currentText();
    FBox->clear();
    if (FBox->isEditable()) FBox->setEditText(text);
    NotifyChanged();
}
void TComboItemStrings::Delete(Integer index) {
    CheckIndex(index);
    FBox->removeItem(index);
    NotifyChanged();
}
void TComboItemStrings::DoInsert(Integer index, const String& s, TObject* obj) {
    // Both values must be taken before the insertion, since adding the first row makes the toolkit
    // select it and overwrite the text.
    const bool wasEmpty = FBox->count() == 0;
    const QString text = FBox->currentText();
    FBox->insertItem(index, ToQString(s), ObjectData(obj));
    if (!wasEmpty) return;
    // Dropping the selection also blanks the edit field, so the text is put back after this and
    // not before.
    FBox->setCurrentIndex(-1);
    if (FBox->isEditable()) FBox->setEditText(text);
}
// The box's own model takes all the rows in one insertion (as many single ones would leave it).
void TComboItemStrings::DoInsertMany(Integer index, const TEntries& entries) {
    auto* model = qobject_cast<QStandardItemModel*>(FBox->model());
    // The box applies maxCount in its own insertItem, not in its model, so rows that would pass
    // the limit take the slow path: five entries for an empty box limited to three go in one by
    // one. A model of another class goes that way too.
    if (!model || entries.empty() || FBox->count() + static_cast<qsizetype>(entries.size()) > FBox->maxCount()) {
        TWidgetItemStrings::DoInsertMany(index, entries);
        return;
    }
    const bool wasEmpty = FBox->count() == 0;
    const QString text = FBox->currentText();
    QList<QStandardItem*> rows;
    rows.reserve(static_cast<qsizetype>(entries.size()));
    for (const auto& [s, obj] : entries) {
        auto* item = new QStandardItem(ToQString(s)); // the model owns it
        // The role that insertItem and itemData use by default, so GetObject finds the object
        // whichever path added the row.
        item->setData(ObjectData(obj), Qt::UserRole);
        rows.append(item);
    }
    // The children of the invisible root are the top-level rows, which are what the box lists.
    model->invisibleRootItem()->insertRows(index, rows);
    if (!wasEmpty) return;
    FBox->setCurrentIndex(-1);
    if (FBox->isEditable()) FBox->setEditText(text);
}
String TComboItemStrings::Get(Integer index) const {
    CheckIndex(index);
    return FromQString(FBox->itemText(index));
}
// The row keeps its object and its place, even in a sorted list, and NotifyChanged is not called.
void TComboItemStrings::Put(Integer index, const String& s) {
    CheckIndex(index);
    FBox->setItemText(index, ToQString(s));
}
TObject* TComboItemStrings::GetObject(Integer index) const {
    CheckIndex(index);
    return DataObject(FBox->itemData(index));
}
void TComboItemStrings::PutObject(Integer index, TObject* obj) {
    CheckIndex(index);
    FBox->setItemData(index, ObjectData(obj));
}

// ---------------------------------------------------------------------------------------------

Integer TListItemStrings::Count() const {
    return FList->count();
}
void TListItemStrings::Clear() {
    FList->clear();
    NotifyChanged();
}
void TListItemStrings::Delete(Integer index) {
    CheckIndex(index);
    // takeItem only detaches the row and hands it over, so it must be deleted here.
    delete FList->takeItem(index);
    NotifyChanged();
}
void TListItemStrings::DoInsert(Integer index, const String& s, TObject* obj) {
    // Built outside the list, so that data, flags and check state are complete before the view
    // hears of the row.
    auto* item = new QListWidgetItem(ToQString(s)); // the list widget owns it
    item->setData(Qt::UserRole, ObjectData(obj));
    // The box shows; toggling it is left to the control (check list boxes toggle by their rules),
    // so the view must not toggle it as well.
    if (FCheckable) {
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so an unchecked entry
        // needs the value set as well.
        item->setCheckState(Qt::Unchecked);
    }
    FList->insertItem(index, item);
}
String TListItemStrings::Get(Integer index) const {
    CheckIndex(index);
    // item() gives nullptr outside the range, hence the index check first.
    return FromQString(FList->item(index)->text());
}
void TListItemStrings::Put(Integer index, const String& s) {
    CheckIndex(index);
    FList->item(index)->setText(ToQString(s));
}
TObject* TListItemStrings::GetObject(Integer index) const {
    CheckIndex(index);
    return DataObject(FList->item(index)->data(Qt::UserRole));
}
void TListItemStrings::PutObject(Integer index, TObject* obj) {
    CheckIndex(index);
    FList->item(index)->setData(Qt::UserRole, ObjectData(obj));
}

// ---------------------------------------------------------------------------------------------

QStringList TMemoStrings::Lines() const {
    // The lines are not stored: each call splits the whole text again, so a caller should keep the
    // result rather than ask for line after line.
    QString text = FEdit->toPlainText();
    if (text.isEmpty()) return {};
    QStringList lines = text.split('\n');
    // A final line break ends the last line and does not start another: "a\nb\n" splits into a, b
    // and an empty piece, and counts as two lines.
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Replaces the whole text, which in Qt also clears the undo history. Delete, Insert and Put all
// end here.
void TMemoStrings::SetLines(const QStringList& lines) {
    FEdit->setPlainText(lines.join('\n'));
}

Integer TMemoStrings::Count() const {
    return static_cast<Integer>(Lines().size());
}
void TMemoStrings::Clear() {
    FEdit->clear();
}
void TMemoStrings::Delete(Integer index) {
    QStringList l = Lines();
    // Tested against the list just split, which saves splitting the text again for Count().
    if (index < 0 || index >= l.size()) StringListIndexError(index);
    l.removeAt(index);
    SetLines(l);
}
void TMemoStrings::Insert(Integer index, const String& s) {
    QStringList l = Lines();
    if (index < 0 || index > l.size()) StringListIndexError(index);
    // A line holding line breaks becomes several lines, as in the edit control.
    QString text = ToQString(s);
    // Pairs go first. In the other order "a\r\nb" would become "a\n\nb", with an extra empty line.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    // Goes in as one element even with breaks inside; joining and splitting again makes the
    // separate lines.
    l.insert(index, text);
    SetLines(l);
}
String TMemoStrings::Get(Integer index) const {
    QStringList l = Lines();
    if (index < 0 || index >= l.size()) StringListIndexError(index);
    return FromQString(l[index]);
}
void TMemoStrings::Put(Integer index, const String& s) {
    QStringList l = Lines();
    if (index < 0 || index >= l.size()) StringListIndexError(index);
    l[index] = ToQString(s);
    SetLines(l);
}
// Every line gets a break, the last one included: a and b give "a\r\nb\r\n", and an empty memo
// gives an empty string.
String TMemoStrings::Text() const {
    String r;
    for (const QString& line : Lines())
        r += FromQString(line) + "\r\n";
    return r;
}
void TMemoStrings::SetText(const String& text) {
    QString t = ToQString(text);
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    // Text() ends the last line with a break that the edit does not need: "a\r\nb\r\n" is set as
    // "a\nb".
    if (t.endsWith('\n')) t.chop(1);
    FEdit->setPlainText(t);
}
