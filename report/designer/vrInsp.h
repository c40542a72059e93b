// The object inspector: the dockable tool window that lists the properties, or the events, of the
// selected objects as rows of name and value, each served by a property editor, and lets the user
// type a value, pick one from a drop-down, toggle a Boolean or open the property's dialog. A hint
// panel below the rows describes the selected property.
#pragma once

#include "gui/Forms.h"
#include "report/designer/vrDesgnWorkspace.h"
#include "report/vrDsgnIntf.h"

#include <memory>
#include <variant>
#include <vector>

class TBitmap;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TPageControl;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TSpeedButton;
class TSplitter;
class THintWindow;
class TvrCustomDesigner;
class TvrPopupForm;

class TvrObjectInspector : public TForm {
    ORV_META(TvrObjectInspector, TForm)
    // The owner must be the designer window.
    explicit TvrObjectInspector(TComponent* AOwner);
    ~TvrObjectInspector() override;

    // The combo's entries: "Name: ClassName" for every object, sorted.
    void FillObjectList(const std::vector<TPersistent*>& List);
    void FillObjectList(const TvrObjectList& List);
    // Shows the properties of the list's objects; the list is kept (not copied), and choosing an
    // object in the combo replaces its contents by that object.
    void InspectList(TvrObjectList* List);
    void InspectList(std::vector<TPersistent*>* List);
    void RefreshProperties();
    void SetInspectedObjects(std::initializer_list<TPersistent*> Objects);
    // Selects the row (clamped; -1 none), writing a value typed into the previous row first.
    void SelectRow(Integer Row);
    void Lock() { FLocked = true; }
    void Unlock() { FLocked = false; }
    bool Locked() const { return FLocked; }
    Integer HintPanelHeight() const;
    void SetHintPanelHeight(Integer Value);
    Integer NameColumnWidth() const { return FNameColumnWidth; }
    void SetNameColumnWidth(Integer Value);
    void SetPanelColor(TColor Value);

    TNotifyEvent OnValueChanged;
    TNotifyEvent OnObjectChosen;

    // The rows as shown: the items of the current list, each followed by its expanded sub-rows.
    Integer RowCount() const { return static_cast<Integer>(FRows.size()); }
    TvrPropertyItem* RowItem(Integer Row) const;
    Integer RowLevel(Integer Row) const;
    String RowName(Integer Row) const;
    Integer RowAttributes(Integer Row) const;
    String RowValue(Integer Row) const;
    Integer RowOf(const String& Name) const;
    // Expands or collapses a row with sub-rows as the expand box does.
    void ToggleExpanded(Integer Row);

    Integer RowHeight() const { return FRowHeight; }
    Integer SelectedRow() const { return FSelectedRow; }
    const String& LastPropertyName() const { return FLastPropName; }
    // 0 properties, 1 events.
    Integer TabIndex() const;
    void SetTabIndex(Integer Index);
    // The rows as last painted, before they were copied to the paint box.
    TBitmap* BackBitmap() const { return FBackBitmap.get(); }
    // Paints the rows into the back bitmap and onto the paint box.
    void PaintRows();
    // The open value drop-down and its list; nullptr when none shows.
    TvrPopupForm* ListForm() const { return FListForm; }
    TListBox* ListBox() const { return FListBox; }
    // The hint window of clipped names and values; shown while a clipped text is under the mouse.
    THintWindow* HintWindow() const { return FHintWindow; }
    bool HintShowing() const { return FHintShowing; }
    TvrCustomDesigner* Designer() const { return FDesigner; }

    // The form resource's controls.
    TComboBox* ObjectsCB = nullptr;
    TPanel* BackPanel = nullptr;
    TScrollBox* Box = nullptr;
    TPaintBox* PB = nullptr;
    TEdit* Edit1 = nullptr;
    TPanel* EditPanel = nullptr;
    TSpeedButton* EditBtn = nullptr;
    TPanel* ComboPanel = nullptr;
    TSpeedButton* ComboBtn = nullptr;
    TSplitter* Splitter1 = nullptr;
    TScrollBox* HintPanel = nullptr;
    TLabel* PropL = nullptr;
    TLabel* DescrL = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TPageControl* TabControl = nullptr;
    TPanel* InnerPanel = nullptr;

    // Lays the window out (also after docking).
    void FormResize();
    void PlaceEditors();

protected:
    void Deactivate() override;
    void Resize() override;
    void DoShow() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TRow {
        TvrPropertyItem* Item;
        Integer Level;
    };
    void BuildLists();
    void UpdateRows();
    void AddRows(TvrPropertyList* List, Integer Level);
    std::vector<TPersistent*> InspectedObjects() const;
    void ReplaceInspected(TPersistent* Object);
    void ShowInspected();
    void SelectComboEntry();
    String DescriptionOf(Integer Row) const;
    void SetRowValue(Integer Row, const String& Text);
    void ValueChanged();
    void DrawRow(TCanvas* Canvas, Integer Row, bool Selected);
    void ScrollRowIntoView(Integer Top);
    void EditDialog();

    // Input handlers.
    void PBMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void PBMouseMove(TShiftState Shift, int X, int Y);
    void PBMouseUp();
    void PBDblClick();
    void PBWheel(int Delta);
    void EditKeyDown(Word& Key, TShiftState Shift);
    void EditMouseDown();
    void FormKeyDown(Word& Key, TShiftState Shift);
    void ComboBtnClick();
    void AcceptListValue(Integer Index);
    void ObjectChosen();
    void TabChange();
    void ShowHintFor(int X, int Y);
    void HideHint();

    TvrCustomDesigner* FDesigner;
    bool FExpandClicked = false;
    bool FLocked = false;
    bool FSplitterDragging = false;
    std::unique_ptr<TvrPropertyList> FEventList;
    THintWindow* FHintWindow = nullptr;
    bool FHintShowing = false;
    Integer FSelectedRow = -1;
    String FLastPropName;
    TvrPropertyList* FCurrentList = nullptr;
    TvrPopupForm* FListForm = nullptr;
    TListBox* FListBox = nullptr;
    std::unique_ptr<TvrPropertyList> FPropertyList;
    Integer FRowHeight = 16;
    std::variant<std::monostate, TvrObjectList*, std::vector<TPersistent*>*> FInspected;
    Integer FNameColumnWidth = 0;
    std::unique_ptr<TBitmap> FBackBitmap;
    std::vector<TPersistent*> FOwnObjects;
    Cardinal FLastPressTick = 0;
    bool FUpdating = false;
    bool FPlacing = false;
    std::vector<TRow> FRows;
};
