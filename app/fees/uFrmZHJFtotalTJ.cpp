/*
 * Supplies the base totals window with a join of fee rows and receipts, and with the conditions on
 * that join. PivotFrom introduces the aliases FY and FK, and AddPivotConditions depends on them,
 * so the two must change together.
 */
#include "app/fees/uFrmZHJFtotalTJ.h"

#include "gui/StdCtrls.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

TfrmZHJFtotalTJ::TfrmZHJFtotalTJ(TComponent* AOwner)
    : TStatisticsTotals(AOwner, "TfrmZHJFtotalTJ",
                        {TTotalsPage{"frZHJFtotalTJ.di3", "住户交费(按用户)汇总统计列表", "ZHJFtotalTJ"},
                         TTotalsPage{"frZHJFtotalTJ1.di3", "住户交费(按楼幢)汇总统计列表", "ZHJFtotalTJ1"},
                         TTotalsPage{"frZHJFtotalTJ2.di3", "住户交费(按小区)汇总统计列表", "ZHJFtotalTJ2"}}) {
    SetName("frmZHJFtotalTJ");
    dtpFromDate = AddDatePicker("dtpFromDate", "交费日期：自", 10, 16, true);
    dtptoDate = AddDatePicker("dtptoDate", "至", 194, 16, false);
    cbbXQname = AddEstateCombo(390, 16);
    edtLDcode = AddEdit("edtLDcode", "楼 幢 号：", 580, 16);
    edtFZcode = AddEdit("edtFZcode", "房间编号：", 10, 42);
    edtFZname = AddEdit("edtFZname", "业主姓名：", 200, 42);
    PeriodFrom = dtpFromDate;
    PeriodTo = dtptoDate;
}

String TfrmZHJFtotalTJ::PivotFrom() const {
    // The join yields one row per fee row, not per receipt: a receipt that covers three fee rows
    // appears three times, so its own amounts would be counted three times if summed here.
    return "T_wyFYrec as FY inner join T_wyFKrec as FK on FY.F_JFcode = FK.F_code";
}

void TfrmZHJFtotalTJ::AddPivotConditions(TSqlStatement& statement) {
    statement.Add("and (FY.F_JFflag = true) ");
    AddContains(statement, "FK.F_XQname", cbbXQname->Text());
    AddPrefix(statement, "FK.F_LDcode", edtLDcode->Text());
    AddPrefix(statement, "FK.F_FZcode", edtFZcode->Text());
    AddContains(statement, "FK.F_FZname", edtFZname->Text());
    // Both joined tables have F_XQname, so the estate scope needs the alias to be unambiguous.
    statement.Add(QualifiedScope("FY."));
    AddDateBound(statement, "and FK.F_JFdate >=", dtpFromDate);
    AddDateBound(statement, "and FK.F_JFdate <=", dtptoDate);
}
