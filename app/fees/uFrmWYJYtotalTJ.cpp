/*
 * Totals the fee rows per fee item into what was due, received and still open before, within and
 * at the end of a period. WorkStatements gives the SQL that fills tempJYrec: first a line for each
 * fee row in each block it belongs to, then one summed line per item, after which the single lines
 * are deleted. ResultStatement reads what is left, so the statements work only in the order they
 * are listed. F_flag tells the two kinds of line apart, 0 for single and 1 for summed.
 */
#include "app/fees/uFrmWYJYtotalTJ.h"

#include "app/core/PubUnit.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/StdCtrls.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace {

// The part of a title before the bar is the heading its three columns share, which the grid draws
// once multi-titles are switched on in the constructor. The field names must match the columns of
// tempJYrec that WorkStatements fills.
std::vector<TGridColumnSpec> AnalysisColumns() {
    return {
        {"F_name", "费项名称", 110, fvtStaticText, "合  计"},
        {"F_beginYS", "期初费用|应收", 80, fvtSum},
        {"F_beginSS", "期初费用|已收", 80, fvtSum},
        {"F_beginWS", "期初费用|未收", 80, fvtSum},
        {"F_enterYS", "本期费用|应收", 80, fvtSum},
        {"F_enterSS", "本期费用|已收", 80, fvtSum},
        {"F_enterWS", "本期费用|未收", 80, fvtSum},
        {"F_endYS", "期末合计|应收", 80, fvtSum},
        {"F_endSS", "期末合计|已收", 80, fvtSum},
        {"F_endWS", "期末合计|未收", 80, fvtSum},
    };
}

// Stops after the item's name and a comma, so exactly ten values have to follow: the nine figures
// in the order of the column list, then F_flag.
const char* const InsertHead =
    "insert into tempJYrec(F_name,F_beginYS,F_beginSS,F_beginWS,F_enterYS, F_enterSS,F_enterWS,F_endYS,"
    "F_endSS,F_endWS,F_flag) select FY.F_SFname,";

String DateText(const TDateTimePicker* picker) {
    return "#" + FormatDateTime("yyyy-mm-dd", picker->Date()) + "#";
}

} // namespace

TfrmWYJYtotalTJ::TfrmWYJYtotalTJ(TComponent* AOwner) : TStatisticsWindow(AOwner, "TfrmWYJYtotalTJ") {
    SetName("frmWYJYtotalTJ");
    cbbXQname = AddEstateCombo(10, 16);
    edtLDcode = AddEdit("edtLDcode", "楼 幢 号：", 200, 16);
    edtFZcode = AddEdit("edtFZcode", "房间编号：", 390, 16);
    edtFZname = AddEdit("edtFZname", "业主姓名：", 580, 16);
    cbbEmpName = AddCombo("cbbEmpName", "经 手 人：", 10, 42, [] {
        return String("select distinct F_name from t_code where (F_name <> '') and F_type = 'empname' ");
    });
    dtpFromDate = AddDatePicker("dtpFromDate", "交费日期：自", 200, 42, true);
    dtptoDate = AddDatePicker("dtptoDate", "至", 384, 42, false);
    PeriodFrom = dtpFromDate;
    PeriodTo = dtptoDate;
    DBGridGx1->SetUseMultiTitle(true);
    BuildColumns(AnalysisColumns());
    AddPrintEntry("nPrint", "打印格式一", [this] { PrintClick(); });
    AddPrintEntry("nPrint1", "打印格式二", [this] { PrintSecondClick(); });
}

void TfrmWYJYtotalTJ::Opened() {
    // Every figure of the analysis is money: shown as its print shows it ("￥94.90").
    for (int i = 0; i < DBGridGx1->Columns()->Count(); ++i) {
        TColumnGx* column = DBGridGx1->Columns()->ColumnAt(i);
        // Lower case makes the test independent of how the field name is written: "F_beginYS" is
        // found by its "ys", while "F_name" holds none of the three and keeps its plain format.
        const String field = LowerCase(column->FieldName());
        if (field.find("ys") == String::npos && field.find("ss") == String::npos && field.find("ws") == String::npos)
            continue;
        column->SetDisplayFormat(FmtTotal);
        column->Footer()->SetDisplayFormat(FmtTotal);
    }
}

// Added to each of the block inserts, so all blocks count the same selection of rows. The FY
// prefix ties the columns to the fee table, as the receipts are joined in the same statement.
void TfrmWYJYtotalTJ::AddFilters(TSqlStatement& statement) const {
    AddContains(statement, "FY.F_XQname", cbbXQname->Text());
    AddPrefix(statement, "FY.F_LDcode", edtLDcode->Text());
    AddPrefix(statement, "FY.F_FZcode", edtFZcode->Text());
    AddContains(statement, "FY.F_FZname", edtFZname->Text());
    AddContains(statement, "FY.F_empName", cbbEmpName->Text());
    statement.Add(QualifiedScope("FY."));
}

// With 1 to 31 March ticked, an unpaid 100 due on 10 February and a 40 paid on 5 March under the
// same item give 100, 0, 100 for the opening, 40, 40, 0 for the period and 140, 40, 100 for the
// closing, each as receivable, received, unreceived.
std::vector<TSqlStatement> TfrmWYJYtotalTJ::WorkStatements() {
    std::vector<TSqlStatement> statements;
    // The summed lines of the previous query are still in the table, as the last statement deletes
    // only those flagged 0. Left there, they would show beside the new ones.
    statements.push_back(TSqlStatement{"delete from tempJYrec", {}});
    const bool from = dtpFromDate->Checked();
    const bool to = dtptoDate->Checked();
    // The blocks by the date of a row: the receipt's payment date of a paid row, the deadline of
    // an unpaid one. A block that has no bound still asks for the date, so a row without one
    // counts nowhere rather than in one block alone.
    enum TBlock { Opening, Period, Closing };
    // The closing takes no notice of "from". With neither date ticked the period and the closing
    // get the same condition, and both take in every row that has a date.
    auto bounds = [&](TBlock block, const String& date) -> String {
        String text = "and (" + date + " is not null) ";
        if (block == Opening) return from ? text + "and " + date + " < " + DateText(dtpFromDate) + " " : String();
        if (block == Period && from) text += "and " + date + " >= " + DateText(dtpFromDate) + " ";
        if (to) text += "and " + date + " <= " + DateText(dtptoDate) + " ";
        return text;
    };
    // The amount of each block's columns: "A" where the row's amount goes, as it shows it.
    struct TClass {
        TBlock Block;
        bool Paid;
        // Ten entries for the ten columns after the name: receivable, received and unreceived for
        // the opening, the period and the closing, then the 0 of F_flag.
        const char* Values;
    };
    // In each block the amount goes to receivable, and a second time to received for a paid row or
    // to unreceived for an unpaid one. That keeps receivable equal to the sum of the other two.
    const TClass classes[] = {
        {Opening, false, "A,0,A,0,0,0,0,0,0,0"}, {Opening, true, "A,A,0,0,0,0,0,0,0,0"},
        {Period, false, "0,0,0,A,0,A,0,0,0,0"},  {Period, true, "0,0,0,A,A,0,0,0,0,0"},
        {Closing, false, "0,0,0,0,0,0,A,0,A,0"}, {Closing, true, "0,0,0,0,0,0,A,A,0,0"},
    };
    const String amount = ShownMoneySql("FY.F_totalPrice");
    for (const TClass& c : classes) {
        // Without "from" the opening holds nothing.
        if (c.Block == Opening && !from) continue;
        String values;
        // Only the letter is replaced; zeros and commas are copied. With X for the amount's SQL,
        // "A,0,A,0" becomes "X,0,X,0".
        for (const char* v = c.Values; *v; ++v)
            values += *v == 'A' ? amount : String(1, *v);
        TSqlStatement statement;
        statement.Add(String(InsertHead) + values + " ");
        // The left join is needed for unpaid rows, which must come through without a receipt. A
        // paid row whose receipt is not found gets a null payment date and drops out at the date
        // test.
        statement.Add("from T_wyFYrec as FY left join T_wyFKrec as FK on FY.F_JFcode = FK.F_code where (FY.F_JFflag = ");
        statement.Add(c.Paid ? "true) " : "false) ");
        statement.Add(bounds(c.Block, c.Paid ? "FK.F_JFdate" : "FY.F_SFdate"));
        AddFilters(statement);
        statements.push_back(statement);
    }
    // Reads the single lines and writes their sums back into the same table flagged 1, so the
    // delete that follows can tell them apart.
    statements.push_back(TSqlStatement{
        "insert into tempJYrec(F_name,F_beginYS,F_beginSS,F_beginWS,F_enterYS, F_enterSS,F_enterWS,F_endYS,F_endSS,"
        "F_endWS,F_flag) select F_name,sum(F_beginYS) as F_beginYS1,sum(F_beginSS) as F_beginSS1, sum(F_beginWS) "
        "as F_beginWS1,sum(F_enterYS) as F_enterYS1,sum(F_enterSS) as F_enterSS1, sum(F_enterWS) as F_enterWS1,"
        "sum(F_endYS) as F_endYS1,sum(F_endSS) as F_endSS1, sum(F_endWS) as F_endWS1,1 from tempJYrec where "
        "F_flag = 0 group by F_name ",
        {}});
    statements.push_back(TSqlStatement{"delete from tempJYrec where F_flag =0", {}});
    return statements;
}

TSqlStatement TfrmWYJYtotalTJ::ResultStatement() {
    return TSqlStatement{"select * from tempJYrec order by F_name ", {}};
}
