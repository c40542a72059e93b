#include "app/registers/RoomLookup.h"

#include "app/registers/RegisterStatement.h"
#include "app/registers/TypedText.h"
#include "app/registers/uDLGfcinfoCX.h"

#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"

#include "db/ADODB.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

TRoomLookup::TRoomLookup(TForm* dialog, const TRoomBoxes& boxes) : FDialog(dialog), FBoxes(boxes) {
    // The room typed is the room used, however the box is left.
    FBoxes.Code->OnExit = [this](TObject*) { TakeTypedRoom(); };
}

String TRoomLookup::HouseColumns() const {
    return "select F_ID,F_code,F_XQname,F_LDcode,F_FZname" + ExtraColumns + " from T_FCinfo where ";
}

bool TRoomLookup::HoldsShownRoom() const {
    return FHouseId > 0 && !FHouseCode.empty() && TypedText(FBoxes.Code->Text()) == FHouseCode;
}

void TRoomLookup::Hold(int id, const String& code) {
    FHouseId = id > 0 ? id : -1;
    FHouseCode = FHouseId > 0 ? TypedText(code) : String();
}

void TRoomLookup::TakeHouse(TADOQuery& house) {
    FHouseId = house.FieldByName("F_ID")->AsInteger();
    FHouseCode = TypedText(house.FieldByName("F_code")->AsString());
    FBoxes.Code->SetText(house.FieldByName("F_code")->AsString());
    FBoxes.Estate->SetText(house.FieldByName("F_XQname")->AsString());
    if (FBoxes.Building) FBoxes.Building->SetText(house.FieldByName("F_LDcode")->AsString());
    FBoxes.Owner->SetText(house.FieldByName("F_FZname")->AsString());
    if (OnTaken) OnTaken(house);
}

bool TRoomLookup::OpenTypedRoom(TADOQuery& houses) const {
    TSqlStatement statement;
    statement.Add(HouseColumns() + "F_code = :code " + XQScopeSQL).Param("code", TypedText(FBoxes.Code->Text()));
    houses.SetConnection(dmData->ADOcnn());
    return OpenStatement(&houses, statement);
}

bool TRoomLookup::EnterInBox() {
    if (FBoxes.Code->ReadOnly()) return true;
    TADOQuery houses;
    if (!OpenTypedRoom(houses)) return false;
    if (houses.RecordCount() == 1) {
        if (houses.FieldByName("F_ID")->AsInteger() != FHouseId || !HoldsShownRoom()) TakeHouse(houses);
        return true;
    }
    // None, or the code in several estates or buildings: the operator chooses.
    PickHouse();
    return HoldsShownRoom();
}

bool TRoomLookup::TakeTypedRoom() {
    if (FBoxes.Code->ReadOnly()) return true;
    const String typed = TypedText(FBoxes.Code->Text());
    if (typed.empty() || HoldsShownRoom()) return true;
    // Only a code naming one house is taken here; any other keeps what was held, so the dialog's
    // save tells what is missing and Enter in the box opens the picker.
    TADOQuery houses;
    if (!OpenTypedRoom(houses)) return false;
    if (houses.RecordCount() == 1) TakeHouse(houses);
    return true;
}

void TRoomLookup::PickHouse() {
    TDLGfcinfoCX picker(FDialog);
    const int id = picker.SelectHouse(FHouseId);
    if (id == FHouseId || id <= 0) return;
    TSqlStatement statement;
    statement.Add(HouseColumns() + "(F_curStatus <> '未销售') and F_ID = :id " + XQScopeSQL).Param("id", id);
    TADOQuery house;
    house.SetConnection(dmData->ADOcnn());
    // A house sold back meanwhile is not taken: the record keeps what it held.
    if (!OpenStatement(&house, statement) || house.IsEmpty()) return;
    TakeHouse(house);
}
