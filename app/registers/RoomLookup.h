// The house a record dialog's 房间编号 box names: typed there and looked up, or chosen in the house
// picker (TDLGfcinfoCX). The dialogs of records that belong to a house (a repair, a fee record, a
// prepayment) share it, so a room code is taken the same way in each:
//   - Enter in the box: the one house of the typed code within the operator's estate scope is
//     taken; a code naming none or several opens the picker (TEditDialog calls EnterInBox);
//   - leaving the box (Tab, a click elsewhere): the typed code is taken when it names one house
//     and differs from the house held; any other code keeps what was held;
//   - the picker ("…"): a house chosen there, not unsold and within the scope, is taken.
// A house taken fills the room code (as stored), the estate, building and owner boxes, and is told
// to the dialog (OnTaken) with its row.
#pragma once

#include "rtl/Types.h"

#include <functional>

class TADOQuery;
class TEdit;
class TForm;

struct TRoomBoxes {
    TEdit* Code = nullptr;     // 房间编号
    TEdit* Estate = nullptr;   // 小区名称
    TEdit* Building = nullptr; // 楼 幢 号 (nullptr: the dialog keeps the building itself)
    TEdit* Owner = nullptr;    // 业主姓名
};

class TRoomLookup {
public:
    // dialog: the picker's owner. The lookup takes the code box's OnExit.
    TRoomLookup(TForm* dialog, const TRoomBoxes& boxes);

    // House columns read beyond F_ID, F_code, F_XQname, F_LDcode and F_FZname (", F_buildArea").
    String ExtraColumns;
    // After a house was taken: its row, with the extra columns.
    std::function<void(TADOQuery& house)> OnTaken;

    TEdit* Box() const { return FBoxes.Code; }
    // The house held (-1 when none) and its room code as the box would show it typed.
    int HouseId() const { return FHouseId; }
    const String& HouseCode() const { return FHouseCode; }
    // A house is held and the box still shows its room code.
    bool HoldsShownRoom() const;
    // The house of a stored record (id <= 0: none); the box shows its code already.
    void Hold(int id, const String& code);
    void Forget() { Hold(-1, String()); }

    // Enter in the box: true when the house of the box's code is held afterwards (the focus may
    // move on). A read-only box takes nothing and lets the focus go.
    bool EnterInBox();
    // The box left: the typed code's house, when it names exactly one other than the one held.
    // False when the houses could not be read (the failure was told): a save stops there, with
    // nothing more to tell.
    bool TakeTypedRoom();
    // The picker; a house chosen there is taken.
    void PickHouse();

private:
    // The houses whose room code is the typed one, within the scope; false when the statement
    // failed (it was told).
    bool OpenTypedRoom(TADOQuery& houses) const;
    void TakeHouse(TADOQuery& house);
    String HouseColumns() const;
    TForm* FDialog;
    TRoomBoxes FBoxes;
    int FHouseId = -1;
    String FHouseCode;
};
