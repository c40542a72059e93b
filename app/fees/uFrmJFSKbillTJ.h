// The receipt query (action 402, 交费收款单查询统计): the receipts of T_wyFKrec chosen by payment
// date, estate, building, room, owner, operator and pay type, and below them the fee rows the
// receipt at the cursor settled. "删除" voids the receipt at the cursor through VoidReceipt (one
// transaction: the receipt gone, every row it settled unpaid again, a "预收款" receipt refunded).
#pragma once

#include "app/fees/StatisticsWindow.h"

inline const String ReceiptListLayout = "frJFSKbillTJ.di3";
inline const String ReceiptTableLayout = "frJFSKbillTJ1.di3";

class TfrmJFSKbillTJ : public TStatisticsWindow {
public:
    explicit TfrmJFSKbillTJ(TComponent* AOwner);
    ~TfrmJFSKbillTJ() override;

    TDateTimePicker* dtpFromDate;
    TDateTimePicker* dtptoDate;
    TComboBox* cbbXQname;
    TEdit* edtLDcode;
    TEdit* edtFZcode;
    TEdit* edtFZname;
    TComboBox* cbbOperName;
    TComboBox* cbbSKtype;
    TToolButton* tbDel; // 删除
    TDBGridGx* DBGridGx2;
    TADOQuery* QryDetail;
    TDataSource* dsDetail;
    TPopupMenu* PopupMenu4;
    TMenuItem* MenuItem1; // 显示字段列表
    TMenuItem* MenuItem2; // 保存当前设置

    // "删除": asks "真的要删除当前交款单 “<code>”吗？" and, unless the answer is no, voids the
    // receipt and opens both lists again. Nothing on an empty list.
    void tbDelClick();
    // "打印" and "打印交费收款单列表"; "打印交费收款单表格"; the two design entries.
    void tbprint1Click();
    void tbprint2Click();
    void tbset1Click();
    void tbset2Click();
    void PrintClick() override { tbprint1Click(); }
    void SetClick() override { tbset1Click(); }

protected:
    TSqlStatement ResultStatement() override;
    void ResultOpened() override;
    void Opened() override;
};
