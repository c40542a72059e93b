/*
 * Sets up three totals pages, each with its own layout file and title, over one shared set of
 * filters. The constructor keeps the filter controls in FFilters, and AddPivotConditions later
 * hands that same struct over to be turned into SQL conditions.
 */
#include "app/fees/uFrmYJFYtotalTJ.h"

TfrmYJFYtotalTJ::TfrmYJFYtotalTJ(TComponent* AOwner)
    : TStatisticsTotals(AOwner, "TfrmYJFYtotalTJ",
                        {TTotalsPage{"frYJFYtotalTJ.di3", "应交费用(按用户)汇总统计列表", "yjfytotaltj"},
                         TTotalsPage{"frYJFYtotalTJ1.di3", "应交费用(按楼幢)汇总统计列表", "yjfytotaltj1"},
                         TTotalsPage{"frYJFYtotalTJ2.di3", "应交费用(按小区)汇总统计列表", "yjfytotaltj2"}}) {
    SetName("frmYJFYtotalTJ");
    FFilters = AddReceivableFilters();
    // These fields are second names for the controls held in FFilters.
    cbbXQname = FFilters.Estate;
    edtLDcode = FFilters.Building;
    edtFZcode = FFilters.Room;
    edtFZname = FFilters.Owner;
    cbbEmpName = FFilters.Handler;
    edtMemo1 = FFilters.Memo;
    dtpFromDate = FFilters.From;
    dtptoDate = FFilters.To;
}

void TfrmYJFYtotalTJ::SetClick() {
    if (ResultEmpty()) return;
    TStatisticsTotals::SetClick();
}

void TfrmYJFYtotalTJ::AddPivotConditions(TSqlStatement& statement) {
    AddReceivableConditions(statement, FFilters);
}
