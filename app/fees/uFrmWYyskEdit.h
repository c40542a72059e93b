// The prepayment dialog ("用户预收款管理记录"): adds a movement or edits the register's current one.
// The house is looked up by its room code (Enter in 房间编号, within the operator's estate scope;
// the house picker when the code names no single house) or chosen in the picker; only a house
// looked up so, whose room code is still the one shown, can be saved. The amount is entered
// positive and 收款 or 支取 gives its direction. A continuous add shows the movement just saved,
// still adding, so 确定 again adds the same movement once more.
#pragma once

#include "app/registers/EditDialog.h"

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
    void LookUpRoomCode();
    // The house picker; a house chosen there (not unsold) becomes the movement's house.
    void PickHouse();
    int HouseId() const { return FHouseId; }

protected:
    void DoShow() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    bool CheckFields() override;
    int WriteRecord() override;
    void AfterSave(int id) override;
    TWinControl* FirstField() const override;

private:
    // The house's boxes and id from a row of T_FCinfo (F_ID, F_code, F_XQname, F_LDcode, F_FZname).
    void TakeHouse(class TDataSet& house);
    void LoadFromList();
    int FHouseId = -1;
    String FHouseCode;       // the room code of the house looked up
    bool FShowSaved = false; // a continuous add shows the movement just saved
};
