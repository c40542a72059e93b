/*
 * Sets up the filters of a pivoted fee statistic and supplies its SQL, while the TStatisticsPivot
 * base provides the shared machinery. The three-way choice takes effect in two places: the
 * deadline limit joins the receivable conditions, and the amount limit is put on the finished rows
 * of tempFYrec, where the total can be compared. Both read the controls when their statement is
 * built, so ChoiceChanged only has to switch the boxes.
 */
#include "app/fees/uFrmYJFYdetailTJ.h"

#include "app/core/FormControls.h"
#include "app/core/PubUnit.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

namespace {

std::vector<TGridColumnSpec> DetailKeys() {
    return {
        {"F_FZcode", "房间编号", 70, fvtStaticText, "合  计"},
        {"F_FZname", "业主姓名", 70},
        {"F_XQname", "小区名称", 90},
        {"F_LDcode", "楼幢号", 60},
        {"F_SFdate", "交费期限", 80},
    };
}

} // namespace

TfrmYJFYdetailTJ::TfrmYJFYdetailTJ(TComponent* AOwner) : TStatisticsPivot(AOwner, "TfrmYJFYdetailTJ") {
    SetName("frmYJFYdetailTJ");
    FFilters = AddReceivableFilters();
    cbbXQname = FFilters.Estate;
    edtLDcode = FFilters.Building;
    edtFZcode = FFilters.Room;
    edtFZname = FFilters.Owner;
    cbbEmpName = FFilters.Handler;
    edtMemo1 = FFilters.Memo;
    dtpFromDate = FFilters.From;
    dtptoDate = FFilters.To;
    RadioGroup1 = new TRadioGroup(this);
    RadioGroup1->SetName("RadioGroup1");
    RadioGroup1->SetParent(GroupBox1);
    RadioGroup1->SetBounds(10, 64, 330, 28);
    RadioGroup1->SetCaption("");
    RadioGroup1->SetColumns(3);
    RadioGroup1->Items()->Add("所有应交费用");
    RadioGroup1->Items()->Add("应交费用超过");
    RadioGroup1->Items()->Add("交费期限超过");
    RadioGroup1->SetItemIndex(0);
    RadioGroup1->OnClick = [this](TObject*) { ChoiceChanged(); };
    // The amount box and the day box share one position; ChoiceChanged shows at most one of them.
    ceS = AddCurrencyEdit(this, GroupBox1, "ceS", "", 350, 68, 90);
    ceS->SetDecimalPlaces(4);
    ceS->SetDisplayFormat(PriceEditFormat);
    rceT = AddCalcEdit(this, GroupBox1, "rceT", "", 350, 68, 90);
    lblT = new TLabel(this);
    lblT->SetName("lblT");
    lblT->SetParent(GroupBox1);
    lblT->SetBounds(446, 72, 20, 16);
    // Called once by hand, since no click has yet hidden the boxes that the initial choice does
    // not use.
    ChoiceChanged();
    BuildColumns(PivotColumns(DetailKeys()));
    AddPrintEntry("nPrint", "打印格式一", [this] { PrintClick(); });
    AddPrintEntry("nPrint1", "打印格式二", [this] { PrintSecondClick(); });
}

void TfrmYJFYdetailTJ::ChoiceChanged() {
    const int choice = RadioGroup1->ItemIndex();
    ceS->SetVisible(choice == 1);
    rceT->SetVisible(choice == 2);
    lblT->SetVisible(choice == 1 || choice == 2);
    if (choice == 1) {
        ceS->SetValue(0);
        lblT->SetCaption("元");
    } else if (choice == 2) {
        rceT->SetValue(0);
        lblT->SetCaption("天");
    }
}

void TfrmYJFYdetailTJ::AddPivotConditions(TSqlStatement& statement) {
    String overdue;
    if (RadioGroup1->ItemIndex() == 2) {
        // A fraction of a day is cut off. On 2024-03-10, 30 days keeps deadlines up to and
        // including 2024-02-09, and 0 days includes today's.
        const int days = static_cast<int>(rceT->Value());
        overdue = "And F_SFdate <= #" + FormatDateTime("yyyy-mm-dd", Date() - days) + "# ";
    }
    AddReceivableConditions(statement, FFilters, overdue);
}

std::vector<TSqlStatement> TfrmYJFYdetailTJ::WorkStatements() {
    return HouseStatements(true);
}

TSqlStatement TfrmYJFYdetailTJ::ResultStatement() {
    TSqlStatement statement;
    statement.Add("select * from tempFYrec where (1=1) ");
    // The amount bound as a number: a value of 0 keeps every row.
    if (RadioGroup1->ItemIndex() == 1) statement.Add("And F_totalPrice >= :" + statement.NewParam(MoneyOf(ceS)) + " ");
    statement.Add("order by F_XQname,F_LDcode,F_FZcode,F_SFdate");
    return statement;
}
