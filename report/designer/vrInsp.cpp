// The object inspector: its controls, the property and event lists of the inspected objects, the
// rows, the selected row and the layout.
#include "report/designer/vrInsp.h"

#include "classes/MetaBuilder.h"
#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/HintWindow.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "gui/SystemMetrics.h"
#include "report/designer/vrDesgnCtrls.h"
#include "report/designer/vrPropEditors.h"
#include "report/vrClassDesigner.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/ErrorWording.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StringList.h"

// Shows the properties or events of the inspected objects as rows and writes edited values back
// through each row's property editor. InspectList stores a pointer to the caller's list;
// ShowInspected then builds the property list, splits the events off, flattens the expanded items
// into rows and selects the property used last. A single set of edit controls is moved onto the
// selected row by PlaceEditors, and SelectRow first writes what was typed in the row being left.
// The rows hold bare pointers into the two lists, so they must be rebuilt whenever a list is
// replaced.
ORV_META_IMPL(TvrObjectInspector)
void TvrObjectInspector::DeclareMeta(meta::Class<TvrObjectInspector>&) {}

namespace vrinsp {

// A panel whose background the paint box covers: it erases and paints nothing.
class TInspPanel : public TPanel {
public:
    explicit TInspPanel(TComponent* owner) : TPanel(owner) {
        SetBevelOuter(bvNone);
        PaintWithBackground(false);
    }

protected:
    void Paint() override {}
};

// The paint box of the rows; leaving it hides the hint window.
class TInspPaintBox : public TPaintBox {
public:
    TInspPaintBox(TComponent* owner, std::function<void()> onLeave) : TPaintBox(owner), FOnLeave(std::move(onLeave)) {}

protected:
    void MouseLeave() override {
        TPaintBox::MouseLeave();
        if (FOnLeave) FOnLeave();
    }

private:
    std::function<void()> FOnLeave;
};

// The event rows: type names that begin with "Tvr" and whose first "Event" ends them.
bool IsEventType(const String& typeName) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (typeName.rfind("Tvr", 0) != 0) return false;
    const size_t at = typeName.find("Event");
    // 5 is the length of "Event". In TvrNotifyEvent it is found at 9 and 9 + 5 is the full length
    // of 14, so the type counts; in TvrEventList it is found at 3 and 8 is short of 12, so it does
    // not.
    return at != String::npos && at + 5 == typeName.size();
}

// An object that is not a component gives an empty text. The combo is filled with this text and
// SelectComboEntry compares against it, so both must come from here for a rename to be noticed.
String EntryText(TPersistent* obj) {
    if (auto* c = dynamic_cast<TComponent*>(obj)) return c->Name() + ": " + c->ClassName();
    return String();
}

} // namespace vrinsp

TvrObjectInspector::TvrObjectInspector(TComponent* AOwner) : TForm(AOwner) {
    FDesigner = dynamic_cast<TvrCustomDesigner*>(AOwner);
    // Later code, such as TabChange, uses the designer without testing it, so no inspector may
    // exist without one.
    if (!FDesigner) throw Exception("The Owner of the object inspector should be TvrCustomDesigner");
    // The designer's editors are in the registry before the first row is made (once per registry).
    vrRegisterCustomEditors();
    SetName("ObjectInspector");
    SetBounds(0, 0, 198, 474);
    SetBorderStyle(bsSizeToolWin);
    SetDragKind(dkDock);
    SetDragMode(dmAutomatic);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);

    ObjectsCB = new TComboBox(this);
    ObjectsCB->SetParent(this);
    ObjectsCB->SetStyle(csOwnerDrawFixed);
    ObjectsCB->SetItemHeight(Screen()->PixelsPerInch() > 96 ? 19 : 15);
    ObjectsCB->SetSorted(true);
    ObjectsCB->OnDrawItem = [this](TWinControl*, int index, TRect r, TOwnerDrawState) {
        // An owner-drawn combo can be asked to draw when it has no item, with an index of -1.
        if (FLocked || index < 0 || index >= ObjectsCB->Items()->Count()) return;
        TCanvas* c = ObjectsCB->Canvas();
        c->FillRect(r);
        c->TextOut(r.Left + 2, r.Top + 1, ObjectsCB->Items()->Strings(index));
    };
    ObjectsCB->OnClick = [this](TObject*) { ObjectChosen(); };
    ObjectsCB->SetHint(GetResources().GetString("oiObjects")); // what a screen reader calls the list

    TabControl = new TPageControl(this);
    TabControl->SetParent(this);
    // The order fixes the page indexes that TabIndex, TabChange and BuildLists compare with: 0 for
    // properties, 1 for events.
    for (const char* key : {"oiProp", "oiEvent"}) {
        auto* sheet = new TTabSheet(TabControl);
        sheet->SetPageControl(TabControl);
        sheet->SetCaption(GetResources().GetString(key));
    }
    TabControl->SetActivePageIndex(0);
    TabControl->OnChange = [this](TObject*) { TabChange(); };

    BackPanel = new TPanel(this);
    BackPanel->SetParent(this);
    BackPanel->SetBevelOuter(bvNone);
    HintPanel = new TScrollBox(BackPanel);
    HintPanel->SetParent(BackPanel);
    HintPanel->SetAlign(alBottom);
    HintPanel->SetHeight(65);
    HintPanel->HorzScrollBar()->SetVisible(false);
    HintPanel->VertScrollBar()->SetVisible(false);
    HintPanel->SetColor(clWhite);
    PropL = new TLabel(HintPanel);
    PropL->SetParent(HintPanel);
    PropL->SetAlign(alTop);
    PropL->SetAutoSize(false);
    PropL->SetHeight(16);
    PropL->Font()->SetStyle(TFontStyles{fsBold});
    PropL->SetColor(clInfoBk);
    DescrL = new TLabel(HintPanel);
    DescrL->SetParent(HintPanel);
    DescrL->SetAlign(alClient);
    DescrL->SetAutoSize(false);
    DescrL->SetWordWrap(true);
    DescrL->SetColor(clWhite);
    Splitter1 = new TSplitter(BackPanel);
    Splitter1->SetParent(BackPanel);
    Splitter1->SetAlign(alBottom);
    Box = new TScrollBox(BackPanel);
    Box->SetParent(BackPanel);
    Box->SetAlign(alClient);
    Box->HorzScrollBar()->SetVisible(false);
    Box->SetColor(clWindow);
    // FormResize sets the scroll range itself from the number of rows.
    Box->SetAutoScroll(false);
    Box->SetBorderStyle(bsSingle);

    // The paint box and the edit controls share this panel, so they scroll together and a row's
    // top is simply its number times the row height.
    InnerPanel = new vrinsp::TInspPanel(Box);
    InnerPanel->SetParent(Box);
    PB = new vrinsp::TInspPaintBox(InnerPanel, [this] { HideHint(); });
    PB->SetParent(InnerPanel);
    PB->SetAlign(alClient);
    PB->OnPaint = [this](TObject*) { PaintRows(); };
    PB->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { PBMouseDown(b, s, x, y); };
    PB->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { PBMouseMove(s, x, y); };
    PB->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { PBMouseUp(); };
    PB->OnDblClick = [this](TObject*) { PBDblClick(); };
    // One handler serves the paint box and the scroll box; reporting the wheel as handled keeps
    // the default scrolling from being added to it.
    auto wheel = [this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        PBWheel(delta);
        handled = true;
    };
    PB->OnMouseWheel = wheel;
    Box->OnMouseWheel = wheel;

    Edit1 = new TEdit(InnerPanel);
    Edit1->SetParent(InnerPanel);
    Edit1->SetBorderStyle(bsNone);
    Edit1->SetVisible(false);
    Edit1->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) { EditKeyDown(key, shift); };
    Edit1->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { EditMouseDown(); };
    EditPanel = new TPanel(InnerPanel);
    EditPanel->SetParent(InnerPanel);
    EditPanel->SetBevelOuter(bvNone);
    EditPanel->SetVisible(false);
    EditBtn = new TSpeedButton(EditPanel);
    EditBtn->SetParent(EditPanel);
    EditBtn->SetAlign(alClient);
    EditBtn->SetCaption("...");
    EditBtn->SetHint(GetResources().GetString("oiEditValue")); // what a screen reader calls it
    EditBtn->OnClick = [this](TObject*) { EditDialog(); };
    ComboPanel = new TPanel(InnerPanel);
    ComboPanel->SetParent(InnerPanel);
    ComboPanel->SetBevelOuter(bvNone);
    ComboPanel->SetVisible(false);
    ComboBtn = new TSpeedButton(ComboPanel);
    ComboBtn->SetParent(ComboPanel);
    ComboBtn->SetAlign(alClient);
    ComboBtn->SetCaption(String("\xE2\x96\xBE"));
    ComboBtn->SetHint(GetResources().GetString("oiListValues")); // what a screen reader calls it
    ComboBtn->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
        if (b == mbLeft) ComboBtnClick();
    };

    PopupMenu1 = new TPopupMenu(this);
    // The menu does not open by itself on a right click; it is there for its shortcuts. A menu
    // item holds one shortcut, so each command appears twice.
    PopupMenu1->SetAutoPopup(false);
    struct TClipItem {
        const char* Caption;
        TShortCut Key;
        int Action; // 0 cut, 1 paste, 2 copy
    };
    const TClipItem items[] = {{"Cut", ShortCut('X', TShiftState{ssCtrl}), 0},
                               {"Cut", ShortCut(VK_DELETE, TShiftState{ssShift}), 0},
                               {"Paste", ShortCut('V', TShiftState{ssCtrl}), 1},
                               {"Paste", ShortCut(VK_INSERT, TShiftState{ssShift}), 1},
                               {"Copy", ShortCut('C', TShiftState{ssCtrl}), 2},
                               {"Copy", ShortCut(VK_INSERT, TShiftState{ssCtrl}), 2}};
    for (const TClipItem& it : items) {
        auto* item = new TMenuItem(PopupMenu1);
        item->SetCaption(it.Caption);
        item->SetShortCut(it.Key);
        // Captured by value, because the items array is gone once the constructor returns.
        const int action = it.Action;
        item->OnClick = [this, action](TObject*) {
            if (!Edit1->Visible()) return;
            if (action == 0) Edit1->CutToClipboard();
            if (action == 1) Edit1->PasteFromClipboard();
            if (action == 2) Edit1->CopyToClipboard();
        };
        PopupMenu1->Items()->Add(item);
    }
    SetPopupMenu(PopupMenu1);

    FBackBitmap = std::make_unique<TBitmap>();
    FHintWindow = new THintWindow(this);
    FHintWindow->SetColor(clInfoBk);
    Box->SetBorderStyle(bsSingle);
    HintPanel->SetBorderStyle(bsSingle);
    // The canvas must have the form's font before the text is measured, or the row height would
    // belong to another font. A text 13 pixels high gives rows of 16.
    Canvas()->Font()->Assign(*Font());
    FRowHeight = Canvas()->TextHeight("Wg") + 3;
    Box->VertScrollBar()->SetIncrement(FRowHeight);
    FormResize();
    // FormResize has just given the paint box its width, so half of it can be taken here. If the
    // layout left it no width, half of the client area is used instead.
    FNameColumnWidth = PB->Width() / 2;
    if (FNameColumnWidth <= 0) FNameColumnWidth = ClientWidth() / 2;
    SetAutoScroll(false);
    OnKeyDown = [this](TObject*, Word& key, TShiftState shift) { FormKeyDown(key, shift); };
    SetCaption(GetResourceStringById(2000));
}

TvrObjectInspector::~TvrObjectInspector() {
    if (FListForm) {
        // Cleared first, so that deleting the drop-down runs no handler while the inspector is
        // being destroyed.
        FListForm->OnDestroy = nullptr;
        delete FListForm;
    }
    FPropertyList.reset();
    FEventList.reset();
}

// --- the inspected objects ------------------------------------------------------------------------

std::vector<TPersistent*> TvrObjectInspector::InspectedObjects() const {
    // Copies either kind of list into one form, so callers need not know which was given. Before
    // the first InspectList the result is empty.
    std::vector<TPersistent*> out;
    if (auto* l = std::get_if<TvrObjectList*>(&FInspected))
        for (TvrComponent* c : **l) out.push_back(c);
    if (auto* l = std::get_if<std::vector<TPersistent*>*>(&FInspected)) out = **l;
    return out;
}

void TvrObjectInspector::ReplaceInspected(TPersistent* Object) {
    // This changes the caller's own list, since FInspected is only a pointer to it. A component
    // list ends up empty when the object is not a TvrComponent.
    if (auto* l = std::get_if<TvrObjectList*>(&FInspected)) {
        (*l)->clear();
        if (auto* c = dynamic_cast<TvrComponent*>(Object)) (*l)->push_back(c);
    }
    if (auto* l = std::get_if<std::vector<TPersistent*>*>(&FInspected)) {
        (*l)->clear();
        (*l)->push_back(Object);
    }
}

void TvrObjectInspector::FillObjectList(const std::vector<TPersistent*>& List) {
    // Puts back the earlier value rather than false, so that a call made during another update
    // does not end that update's mark.
    const TScopeExit restore([this, was = FUpdating] { FUpdating = was; });
    FUpdating = true;
    ObjectsCB->Clear();
    // Each entry carries its object, by which SelectComboEntry finds it again even after the text
    // has changed.
    TStringList entries;
    for (TPersistent* obj : List)
        entries.AddObject(vrinsp::EntryText(obj), obj);
    ObjectsCB->Items()->AddStrings(entries);
}

void TvrObjectInspector::FillObjectList(const TvrObjectList& List) {
    FillObjectList(std::vector<TPersistent*>(List.begin(), List.end()));
}

void TvrObjectInspector::InspectList(TvrObjectList* List) {
    // The list must live for as long as it is inspected: RefreshProperties and ValueChanged read
    // it again through this pointer.
    FInspected = List;
    ShowInspected();
}

void TvrObjectInspector::InspectList(std::vector<TPersistent*>* List) {
    FInspected = List;
    ShowInspected();
}

void TvrObjectInspector::RefreshProperties() {
    ShowInspected();
}

void TvrObjectInspector::SetInspectedObjects(std::initializer_list<TPersistent*> Objects) {
    // InspectList keeps a pointer, so the objects are copied into a member first; the initializer
    // list does not outlive the call.
    FOwnObjects.assign(Objects.begin(), Objects.end());
    FillObjectList(FOwnObjects);
    InspectList(&FOwnObjects);
}

void TvrObjectInspector::BuildLists() {
    // The current list pointer and the rows point into the two lists, so they are cleared before
    // the lists are freed.
    FCurrentList = nullptr;
    FRows.clear();
    FPropertyList.reset();
    FEventList.reset();
    FPropertyList = BuildSelectionPropertyList(InspectedObjects(), FDesigner);
    if (FPropertyList) {
        FEventList = std::make_unique<TvrPropertyList>(FDesigner);
        // Moving an item to the event list takes it out of this one, so the index advances only
        // when the item stays. With A, an event and B, the event leaves at index 1 and B is then
        // examined at the same index.
        for (int i = 0; i < FPropertyList->Count();) {
            TvrPropertyItem* item = FPropertyList->Items(i);
            const meta::TPropInfo* prop = item->Editor ? item->Editor->EditedPropertyInfo() : nullptr;
            if (prop && vrinsp::IsEventType(prop->TypeName))
                item->SetCollection(FEventList.get());
            else
                ++i;
        }
    }
    // Without a property list both pointers are null, and UpdateRows then leaves no rows.
    FCurrentList = TabIndex() == 1 ? FEventList.get() : FPropertyList.get();
    UpdateRows();
}

void TvrObjectInspector::SelectComboEntry() {
    const TScopeExit restore([this, was = FUpdating] { FUpdating = was; });
    FUpdating = true;
    const std::vector<TPersistent*> objects = InspectedObjects();
    // The combo can name one object only, so with none or several it shows no entry.
    if (objects.size() != 1) {
        ObjectsCB->SetItemIndex(-1);
        return;
    }
    TStrings* items = ObjectsCB->Items();
    Integer index = items->IndexOfObject(objects[0]);
    const String text = vrinsp::EntryText(objects[0]);
    if (index >= 0 && items->Strings(index) != text) {
        // A renamed object: its entry is written again (and sorted into place).
        items->Delete(index);
        index = -1;
    }
    // Also reached by an object that FillObjectList was not given: it is added to the combo here.
    if (index < 0) index = items->AddObject(text, objects[0]);
    ObjectsCB->SetItemIndex(index);
}

void TvrObjectInspector::ShowInspected() {
    BuildLists();
    SelectComboEntry();
    // The old number must go before the new rows are selected. Otherwise SelectRow would take text
    // still in the edit box for an entry in that row and write it to the newly inspected object.
    FSelectedRow = -1;
    FormResize();
    if (RowCount() == 0) {
        SelectRow(-1);
        return;
    }
    // Copied, because SelectRow overwrites FLastPropName with the name of the row it selects.
    const String remembered = FLastPropName;
    const Integer row = RowOf(remembered);
    SelectRow(row >= 0 ? row : 0);
    // The remembered property stays, to be selected again on an object that has it.
    if (row < 0 && !remembered.empty()) FLastPropName = remembered;
}

// --- rows ------------------------------------------------------------------------------------------

void TvrObjectInspector::AddRows(TvrPropertyList* List, Integer Level) {
    // Goes depth first: an expanded Font at level 0 with Name and Size below it gives the rows
    // Font 0, Name 1 and Size 1. A collapsed item hides everything beneath it, whatever the state
    // of its sub-items.
    for (int i = 0; i < List->Count(); ++i) {
        TvrPropertyItem* item = List->Items(i);
        FRows.push_back({item, Level});
        if (item->Expanded && item->SubProperties) AddRows(item->SubProperties.get(), Level + 1);
    }
}

// Has to be called after any change of FCurrentList or of an item's Expanded flag, because the
// rows are a flat copy of that state.
void TvrObjectInspector::UpdateRows() {
    FRows.clear();
    if (FCurrentList) AddRows(FCurrentList, 0);
}

TvrPropertyItem* TvrObjectInspector::RowItem(Integer Row) const {
    // A row out of range, -1 included, gives null; the name, value and attribute getters turn that
    // into an empty text or 0.
    return Row >= 0 && Row < RowCount() ? FRows[static_cast<size_t>(Row)].Item : nullptr;
}

Integer TvrObjectInspector::RowLevel(Integer Row) const {
    return Row >= 0 && Row < RowCount() ? FRows[static_cast<size_t>(Row)].Level : 0;
}

String TvrObjectInspector::RowName(Integer Row) const {
    TvrPropertyItem* item = RowItem(Row);
    return item ? item->Editor->GetName() : String();
}

Integer TvrObjectInspector::RowAttributes(Integer Row) const {
    TvrPropertyItem* item = RowItem(Row);
    return item ? item->Editor->GetAttributes() : 0;
}

String TvrObjectInspector::RowValue(Integer Row) const {
    TvrPropertyItem* item = RowItem(Row);
    return item ? item->Editor->ValueText() : String();
}

Integer TvrObjectInspector::RowOf(const String& Name) const {
    // Searches the visible rows only and returns the first match, so a sub-property under a
    // collapsed row is not found.
    for (Integer i = 0; i < RowCount(); ++i)
        if (RowName(i) == Name) return i;
    return -1;
}

void TvrObjectInspector::ToggleExpanded(Integer Row) {
    TvrPropertyItem* item = RowItem(Row);
    if (!item || !item->SubProperties) return;
    item->Expanded = !item->Expanded;
    UpdateRows();
    // The number of rows has changed, so the scroll range and the panel's height must be worked
    // out again.
    FormResize();
}

// --- the selected row ------------------------------------------------------------------------------

String TvrObjectInspector::DescriptionOf(Integer Row) const {
    const TvrPropertyItem* item = RowItem(Row);
    auto* list = item ? dynamic_cast<TvrPropertyList*>(item->Collection()) : nullptr;
    if (!list) return String();
    // The event list was made without an object: its rows describe the inspected object's events.
    // Set elements have no description of their own.
    TPersistent* obj = list == FEventList.get() ? item->Editor->EditedObject() : list->Component();
    if (!obj || dynamic_cast<TvrSetElementProperty*>(item->Editor.get())) return String();
    const String name = RowName(Row);
    const TvrResources& res = GetResources();
    // The text for the object's class is tried before the general one: for the property Name of a
    // TvrReport, "propName.TvrReport" and then "propName". A result equal to the key means that no
    // text exists for it.
    const String classKey = "prop" + name + "." + obj->ClassName();
    const String classText = res.GetString(classKey);
    if (classText != classKey) return classText;
    return res.GetString("prop" + name);
}

void TvrObjectInspector::SelectRow(Integer Row) {
    PropL->SetCaption(String());
    DescrL->SetCaption(String());
    // Of 5 rows, 9 becomes 4, and any negative number becomes -1.
    if (Row > RowCount() - 1) Row = RowCount() - 1;
    if (Row < 0) Row = -1;
    Edit1->SetVisible(RowCount() > 0);
    if (RowCount() == 0) {
        FSelectedRow = -1;
        PlaceEditors();
        return;
    }
    // This must come before FSelectedRow changes, because the typed text belongs to the row being
    // left. Selecting the current row again therefore also writes its text.
    if (FSelectedRow >= 0 && Edit1->Modified()) {
        // Cleared before the write, so that a handler of the change that selects a row does not
        // write the same text a second time.
        Edit1->SetModified(false);
        SetRowValue(FSelectedRow, Edit1->Text());
    }
    FSelectedRow = Row;
    if (Row != -1) {
        FLastPropName = RowName(Row);
        PropL->SetCaption(FLastPropName);
        DescrL->SetCaption(DescriptionOf(Row));
    }
    PlaceEditors();
}

void TvrObjectInspector::SetRowValue(Integer Row, const String& Text) {
    TvrPropertyItem* item = RowItem(Row);
    if (!item) return;
    try {
        item->Editor->ApplyValueText(Text);
    } catch (const Exception& e) {
        // An editor refuses a text by throwing. The box then goes back to the property's present
        // value, unmodified so that it is not written again, and OnValueChanged is not raised.
        ShowErrorMessage(ErrorWording(e));
        Edit1->SetText(item->Editor->ValueText());
        Edit1->SetModified(false);
        Edit1->SelectAll();
        PB->Invalidate();
        return;
    }
    ValueChanged();
    PB->Invalidate();
}

void TvrObjectInspector::ValueChanged() {
    // The property just written may be the object's name, which is part of its combo entry.
    if (InspectedObjects().size() == 1) SelectComboEntry();
    if (OnValueChanged) OnValueChanged(this);
}

// --- tabs, panels, layout --------------------------------------------------------------------------

Integer TvrObjectInspector::TabIndex() const {
    return TabControl->ActivePageIndex();
}

void TvrObjectInspector::SetTabIndex(Integer Index) {
    TabControl->SetActivePageIndex(Index);
    // Called directly, so that the rows follow a change made from code without relying on
    // OnChange.
    TabChange();
}

void TvrObjectInspector::TabChange() {
    // A preview designer has no events page to offer: choosing it leads straight back to the
    // properties.
    if (FDesigner->PreviewDesigner() && TabControl->ActivePageIndex() != 0) TabControl->SetActivePageIndex(0);
    FCurrentList = TabIndex() == 1 ? FEventList.get() : FPropertyList.get();
    UpdateRows();
    // The old number counted rows of the other list, so no row stays selected after a change of
    // tab.
    FSelectedRow = -1;
    FormResize();
}

Integer TvrObjectInspector::HintPanelHeight() const {
    return HintPanel->Height();
}

void TvrObjectInspector::SetHintPanelHeight(Integer Value) {
    HintPanel->SetHeight(Value);
    FormResize();
}

void TvrObjectInspector::SetNameColumnWidth(Integer Value) {
    // The edit box starts at this column, so it has to be placed again.
    FNameColumnWidth = Value;
    PlaceEditors();
}

void TvrObjectInspector::SetPanelColor(TColor Value) {
    ObjectsCB->SetColor(Value);
    Box->SetColor(Value);
    PB->Invalidate();
}

void TvrObjectInspector::Resize() {
    TForm::Resize();
    // SetBounds in the constructor can bring a resize before the controls exist.
    if (ObjectsCB && Box) FormResize();
}

void TvrObjectInspector::DoShow() {
    TForm::DoShow();
    PlaceEditors();
}

void TvrObjectInspector::FormResize() {
    const TRect client = ClientRect();
    const int width = client.Width();
    ObjectsCB->SetBounds(0, 0, width, ObjectsCB->Height());
    const int tabHeight = Screen()->PixelsPerInch() > 96 ? 26 : 22;
    TabControl->SetBounds(0, ObjectsCB->Top() + ObjectsCB->Height() + 4, width, tabHeight);
    // The rows lie beside the tab sheets, not in them, so both tabs share one set of controls, and
    // the panel overlaps the tab strip by 2 pixels. With a combo 21 high at 96 pixels per inch the
    // tabs start at 25, are 22 high, and the panel starts at 45.
    const int backTop = TabControl->Top() + TabControl->Height() - 2;
    BackPanel->SetBounds(0, backTop, width, std::max(0, client.Height() - backTop));
    // The rows scroll in the box: its vertical bar shows when they are taller than it, and the rows
    // leave the bar its width.
    const int rowsHeight = RowCount() * FRowHeight;
    const TRect view = Box->ClientRect();
    const int rowsWidth = view.Width() - (rowsHeight > view.Height() ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    Box->VertScrollBar()->SetRange(rowsHeight);
    // Top is kept because the scroll box scrolls by moving the panel; setting it to 0 would put
    // the rows out of step with the bar.
    InnerPanel->SetBounds(0, InnerPanel->Top(), std::max(0, rowsWidth), rowsHeight);
    PlaceEditors();
}

void TvrObjectInspector::ScrollRowIntoView(Integer Top) {
    TControlScrollBar* bar = Box->VertScrollBar();
    const int visible = Box->ClientRect().Height();
    const int pos = bar->Position();
    // Scrolls no further than needed. With rows of 16, a view of 100 and the bar at 0, a row at
    // 160 ends at 177, so the bar moves to 77; a row above the view is brought to its top edge.
    if (Top + 1 + FRowHeight > pos + visible)
        bar->SetPosition(Top + 1 + FRowHeight - visible);
    else if (Top + 1 < pos)
        bar->SetPosition(Top);
}

void TvrObjectInspector::PlaceEditors() {
    // While locked the controls stay as they are, since the rows may be in the middle of a change.
    if (FLocked) return;
    if (FSelectedRow < 0) {
        Edit1->SetVisible(false);
        EditPanel->SetVisible(false);
        ComboPanel->SetVisible(false);
        PB->Invalidate();
        return;
    }
    {
        // The guard clears the flag even if an editor throws while its attributes or value are
        // read.
        const TScopeExit done([this] { FPlacing = false; });
        FPlacing = true;
        const Integer attrs = RowAttributes(FSelectedRow);
        EditPanel->SetVisible((attrs & TvrPropertyEditor::HasDialog) != 0);
        ComboPanel->SetVisible((attrs & TvrPropertyEditor::HasValueList) != 0);
        Edit1->SetReadOnly((attrs & TvrPropertyEditor::ReadOnlyText) != 0);
        const int pbWidth = PB->Width();
        // The value takes what the name column leaves, less a gap of 2 pixels. A paint box of 190
        // with a name column of 95 gives 93, or 78 when one 15-pixel button shows.
        int w = pbWidth - FNameColumnWidth - 2;
        const int top = FSelectedRow * FRowHeight;
        if (EditPanel->Visible()) {
            EditPanel->SetBounds(pbWidth - 15, top, 15, FRowHeight - 1);
            w -= 15;
        }
        if (ComboPanel->Visible()) {
            ComboPanel->SetBounds(pbWidth - 15, top, 15, FRowHeight - 1);
            w -= 15;
        }
        Edit1->SetVisible(true);
        // A screen reader names the value's box by the property it edits.
        Edit1->SetHint(RowName(FSelectedRow));
        Edit1->SetText(RowValue(FSelectedRow));
        // Only what the user types afterwards may count as modified; otherwise SelectRow would
        // write back the value that was just loaded.
        Edit1->SetModified(false);
        Edit1->SetBounds(FNameColumnWidth + 2, top + 1, std::max(0, w), FRowHeight - 2);
        Edit1->SelectAll();
        ScrollRowIntoView(top);
    }
    PB->Invalidate();
}

void TvrObjectInspector::Deactivate() {
    TForm::Deactivate();
    // Selecting the same row again writes a typed value when the user leaves the window, then
    // loads the property's value afresh.
    if (!FLocked) SelectRow(FSelectedRow);
}
