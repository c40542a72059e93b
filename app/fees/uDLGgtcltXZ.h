// The household picker of the meter dialog ("房屋信息选择"): the houses of the pool (tempCode, the
// connection's own work table: two stations picking at once keep their own pools) within the
// operator's estate scope, narrowed by estate, building and "只显示有住户房间". A click marks a
// house, Ctrl+click one more. A double click adds the houses marked (or the current one) to the
// meter and moves on to the next one; "确定" adds the houses marked, or the current house when none
// was added before (after an add it only closes: the house it would add is merely the one the
// picker moved on to), and closes the picker.
#pragma once

#include "gui/Forms.h"

class TADOQuery;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TDataSource;
class TDBGridGx;
class TEdit;
class TfrmGTFYinfoEdit;
class TPanel;

class TDLGgtcltXZ : public TForm {
public:
    explicit TDLGgtcltXZ(TfrmGTFYinfoEdit* meter);
    ~TDLGgtcltXZ() override;
    String ClassName() const override { return "TDLGgtcltXZ"; }

    TPanel* PanelFilter;
    TComboBox* cbbXQname;
    TEdit* edtLDcode;
    TBitBtn* BitBtn3;    // 查询
    TCheckBox* CheckBox1; // 只显示有住户房间
    TDBGridGx* DBGridGx1;
    TADOQuery* QryTable;
    TDataSource* dsTable;
    TPanel* PanelButtons;
    TBitBtn* BitBtn1; // 确定
    TBitBtn* BitBtn2; // 关闭

    // The houses of the pool as filtered. A list that cannot be read says so (its grid's note)
    // and its failure is told; typed (a change of 小区名称 or 楼幢号, every keystroke): only when
    // the list was read before, so typing while the server is away tells one box.
    void QueryMeterHouses(bool typed = false);
    // The houses marked in the list (the current one when none is) onto the meter, out of the
    // pool, and the next one current.
    void AddPickedHousehold();

private:
    TfrmGTFYinfoEdit* FMeter;
    bool FPicked = false; // a house was added since the picker opened
};
