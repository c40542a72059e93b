/*
 * Supplies what the fee-item pivot windows share: grid columns, the filter panel and the SQL that
 * fills and sums tempFYrec. Opened reads the item names into FFeeItems, and the position in that
 * list ties the rest together: it decides which F_SZ column an item fills, what that column is
 * titled and whether it shows. HouseStatements therefore needs Opened to have run first, while
 * PivotSums and PivotFields name all fifteen columns whatever the list holds.
 */
#include "app/fees/StatisticsPivot.h"

#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <utility>
#include <vector>

TStatisticsPivot::TStatisticsPivot(TComponent* AOwner, const String& memberClass)
    : TStatisticsWindow(AOwner, memberClass) {
    PivotGrids.push_back(DBGridGx1);
}

std::vector<TGridColumnSpec> TStatisticsPivot::PivotColumns(std::vector<TGridColumnSpec> keys) {
    for (int i = 1; i <= PivotColumnCount; ++i)
        keys.push_back({"F_SZ" + IntToStr(i), "", 80, fvtSum});
    keys.push_back({"F_totalPrice", "费用合计", 90, fvtSum});
    return keys;
}

// The list is read first because TitleColumns takes captions and visibility from it. A grid must
// be in PivotGrids before this runs, or its pivot columns keep the empty captions PivotColumns
// gave them.
void TStatisticsPivot::Opened() {
    ReadFeeItems();
    for (TDBGridGx* grid : PivotGrids) TitleColumns(grid);
}

void TStatisticsPivot::ReadFeeItems() {
    FFeeItems.clear();
    std::vector<String> leftOut;
    TADOQuery* query = dmData->QryPub();
    query->Close();
    // Without an order by, an item's position is the order in which the database returns the rows,
    // and that order also decides which items fall beyond the fifteenth.
    query->SQL()->SetText("select * from t_FYinfo ");
    query->Open();
    for (query->First(); !query->Eof(); query->Next()) {
        const String name = query->FieldByName("F_name")->AsString();
        if (static_cast<int>(FFeeItems.size()) < PivotColumnCount)
            FFeeItems.push_back(name);
        else
            leftOut.push_back(name);
    }
    query->Close();
    if (!leftOut.empty()) {
        String text = MsgPivotItemsLeftOut;
        for (const String& name : leftOut) text += "\n" + name;
        ShowMess(text, 2);
    }
}

void TStatisticsPivot::TitleColumns(TDBGridGx* grid) const {
    for (int i = 0; i < grid->Columns()->Count(); ++i) {
        TColumnGx* column = grid->Columns()->ColumnAt(i);
        for (int position = 1; position <= PivotColumnCount; ++position) {
            // The whole name is compared, ignoring case, so F_SZ1 does not match F_SZ12. Key
            // columns and F_totalPrice match no position and stay as they are.
            if (!SameText(column->FieldName(), "f_sz" + IntToStr(position))) continue;
            const bool listed = position <= static_cast<int>(FFeeItems.size());
            // With 8 items, F_SZ8 is titled FFeeItems[7], while F_SZ9 gets an empty title and is
            // hidden.
            column->Title()->SetCaption(listed ? FFeeItems[position - 1] : String());
            column->SetVisible(listed);
        }
    }
}

String TStatisticsPivot::PivotSums() {
    String sums;
    String total;
    for (int i = 1; i <= PivotColumnCount; ++i) {
        const String field = "F_SZ" + IntToStr(i);
        sums += "sum(" + field + ") as " + field + ",";
        total += (i > 1 ? " + " : "") + field;
    }
    return sums + "sum(" + total + ") as F_totalPrice";
}

// Because of the leading comma the result can only follow another select item.
String TStatisticsPivot::PivotFields() {
    String fields;
    for (int i = 1; i <= PivotColumnCount; ++i) fields += ",F_SZ" + IntToStr(i);
    return fields;
}

TStatisticsPivot::TReceivableFilters TStatisticsPivot::AddReceivableFilters() {
    TReceivableFilters filters;
    filters.Estate = AddEstateCombo(10, 16);
    filters.Building = AddEdit("edtLDcode", "楼 幢 号：", 200, 16);
    filters.Room = AddEdit("edtFZcode", "房间编号：", 390, 16);
    filters.Owner = AddEdit("edtFZname", "业主姓名：", 580, 16);
    filters.Handler = AddCombo("cbbEmpName", "经 手 人：", 10, 42, [] {
        return String("select distinct F_name from t_code where (F_name <> '') and F_type = 'empname' ");
    });
    filters.Memo = AddEdit("edtMemo1", "备    注：", 200, 42);
    filters.From = AddDatePicker("dtpFromDate", "交费限期：自", 390, 42, true);
    filters.To = AddDatePicker("dtptoDate", "至", 574, 42, false);
    // The inherited period members point at the same two pickers as the filters, so both read the
    // same dates.
    PeriodFrom = filters.From;
    PeriodTo = filters.To;
    return filters;
}

// The pieces continue a where clause that must already hold a condition. Field names carry no
// qualifier, so they suit a statement where each is unambiguous, as with the default PivotFrom.
void TStatisticsPivot::AddReceivableConditions(TSqlStatement& statement, const TReceivableFilters& filters,
                                               const String& extra) {
    statement.Add(XQScopeSQL);
    AddContains(statement, "F_XQname", filters.Estate->Text());
    AddPrefix(statement, "F_LDcode", filters.Building->Text());
    AddPrefix(statement, "F_FZcode", filters.Room->Text());
    AddContains(statement, "F_FZname", filters.Owner->Text());
    AddContains(statement, "F_empName", filters.Handler->Text());
    AddContains(statement, "F_memo1", filters.Memo->Text());
    statement.Add(extra);
    AddDateBound(statement, "and F_SFdate >=", filters.From);
    AddDateBound(statement, "and F_SFdate <=", filters.To);
}

std::vector<TSqlStatement> TStatisticsPivot::HouseStatements(bool byDeadline) {
    // The delete comes first so that rows of an earlier run do not mix with the new ones. With no
    // fee items it is the only statement: the table is just emptied, and no empty "in ()" list is
    // built.
    std::vector<TSqlStatement> statements{TSqlStatement{"delete from tempFYrec", {}}};
    if (FFeeItems.empty()) return statements;
    const String q = PivotQualifier();
    std::vector<String> keys{"F_MainID", "F_XQname", "F_LDcode", "F_FZcode", "F_FZname"};
    if (byDeadline) keys.push_back("F_SFdate");
    // Grouped by "+F_MainID", the house id as a value rather than the column: the groups are the
    // same, but SQLite then reads the fee rows in their stored order and sorts them, instead of
    // walking them in house order through the index that starts with F_mainID, which costs a
    // random read of the table for every fee row.
    String into, selected, grouped;
    // One loop builds all three lists, which keeps the insert columns and the selected values in
    // the same order. With the qualifier "FY." the first key adds "F_MainID,", "FY.F_MainID," and
    // "+FY.F_MainID".
    for (const String& key : keys) {
        into += key + ",";
        selected += q + key + ",";
        grouped += (grouped.empty() ? "+" : ",") + q + key;
    }
    TSqlStatement statement;
    // Column i sums the amounts of the item at position i, each as the fee rows show it; the same
    // sum written again in the total is computed once.
    String fields, sums, total, items;
    // Each name is bound once and its parameter is used in the column's sum, in the total and in
    // the in list. A house with 100 for the first item and 30.50 for the second gets F_SZ1 100,
    // F_SZ2 30.50 and F_totalPrice 130.50.
    for (size_t i = 0; i < FFeeItems.size(); ++i) {
        const String item = ":" + statement.NewParam(FFeeItems[i]);
        const String sum =
            "sum(IIf(" + q + "F_SFname = " + item + ", " + ShownMoneySql(q + "F_totalPrice") + ", 0))";
        const String field = "F_SZ" + IntToStr(static_cast<int>(i) + 1);
        fields += field + ",";
        sums += sum + " as " + field + ",";
        total += (i > 0 ? " + " : "") + sum;
        items += (i > 0 ? "," : "") + item;
    }
    // The in list keeps out houses whose fee rows all belong to unlisted items; they would
    // otherwise appear with zeros in every column.
    statement.Add("insert into tempFYrec(" + into + fields + "F_totalPrice,F_flag) select " + selected + sums +
                  total + " as F_totalPrice,1 from " + PivotFrom() + " where (" + q + "F_SFname in (" + items +
                  ")) ");
    // Has to stand between the where clause and the group by, since the member's conditions extend
    // the where.
    AddPivotConditions(statement);
    statement.Add("group by " + grouped);
    statements.push_back(std::move(statement));
    return statements;
}
