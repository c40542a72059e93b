// The prepayment dialog ("用户预收款管理记录"): adds a movement or edits the register's current one.
// The house is looked up by its room code (Enter in 房间编号, within the operator's estate scope;
// the house picker when the code names no single house; leaving the box or 确定 takes a code that
// names one house) or chosen in the picker; only a house looked up so, whose room code is still
// the one shown, can be saved. The amount is entered positive and 收款 or 支取 gives its
// direction; it is stored at the office's money places. A continuous add shows the movement just
// saved, still adding, so 确定 again adds the same movement once more.
#pragma once

#include "app/registers/EditDialog.h"

#include "app/registers/RoomLookup.h"

#include "rtl/Currency.h"

#include <memory>

class TfrmWYyskGL;
class TComboBox;
class TCurrencyEdit;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TMemo;
class TRadioGroup;
class TSpeedButton;

class TfrmWYyskEdit : public TEditDialog {
public:
    explicit TfrmWYyskEdit(TfrmWYyskGL* list);
    String ClassName() const override { return "TfrmWYyskEdit"; }

    TGroupBox* GroupBox1;
    TEdit* edtFZcode;
    TSpeedButton* sbFind;
    TEdit* edtXQname;
    TEdit* edtLDcode;
    TEdit* edtFZname;
    TDateTimePicker* dtpSFdate;
    TEdit* edtBillCode;
    TMemo* Memo1;
    TCurrencyEdit* cePrice;
    TDateTimePicker* dtpEditDate;
    TComboBox* cbbEmpname;
    TRadioGroup* RadioGroup1; // 收款, 支取

    void LoadEditorFields(bool fromList) override;
    // Enter in 房间编号: the house of that room code, else the picker.
    void LookUpRoomCode() { FRoom->EnterInBox(); }
    // The house picker; a house chosen there (not unsold) becomes the movement's house.
    void PickHouse() { FRoom->PickHouse(); }
    int HouseId() const { return FRoom->HouseId(); }

protected:
    void DoShow() override;
    bool CheckFields() override;
    int WriteRecord() override;
    void AfterSave(int id) override;
    TWinControl* FirstField() const override;

private:
    void LoadFromList();
    // 金额 as money at the office's places: what is checked and stored (300.005 is 300.01).
    Currency Amount() const;
    std::unique_ptr<TRoomLookup> FRoom; // the house of 房间编号
    bool FShowSaved = false; // a continuous add shows the movement just saved
};
