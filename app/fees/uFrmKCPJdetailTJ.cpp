/*
 * Builds a stock summary per spare part in the work table tempDepot and joins it to the part list.
 * WorkStatements collects stock, movements and repair use as separate rows, sums them into one row
 * per part and then works out the values and the rate. ResultStatement reads that table, so the
 * work statements must have run first, in their given order. Opened and PrintClick share the
 * MoneyQuantities list, which keeps grid and print in the same format.
 */
#include "app/fees/uFrmKCPJdetailTJ.h"

#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/ReportFieldFormats.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/StdCtrls.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <iterator>

namespace {

// The rate at the end has no footer, since ratios of single parts cannot be added up. The unit
// prices are left without a sum for the same reason.
std::vector<TGridColumnSpec> StockColumns() {
    return {
        {"F_code", "商品编号", 80, fvtStaticText, "合  计"},
        {"F_name", "商品名称", 100},
        {"F_type", "类型", 60},
        {"F_spec", "规格", 60},
        {"F_address", "产地", 70},
        {"F_unit", "单位", 40},
        {"F_price1", "预售单价", 70},
        {"F_price2", "进货单价", 70},
        {"F_amount", "库存总量", 70, fvtSum},
        {"F_totalprice", "库存总价", 80, fvtSum},
        {"F_enter", "进货总量", 70, fvtSum},
        {"F_out", "退货总量", 70, fvtSum},
        {"F_sale", "使用总量", 70, fvtSum},
        {"F_salePrice", "使用总价", 80, fvtSum},
        {"F_rate", "折扣比率", 60},
    };
}

// The quantities taken in, returned and used, which the list shows as money, as their total is.
const char* const MoneyQuantities[] = {"F_enter", "F_out", "F_sale"};

// Each select put behind this text must yield ten values in this order. The last one, F_flag, is 0
// for a collected row and 1 for a summed row, which is how the two kinds are told apart while they
// share the table.
const String DepotColumns =
    "insert into tempDepot(F_PJid,F_PJcode,F_amount,F_totalprice,F_enter, F_out,F_sale,F_salePrice,F_rate,F_flag) ";
// A movement or repair belongs to the part of its code in its estate; no estate matches a part
// without one.
String EstateMatch(const String& qualifier) {
    // Nz turns a Null estate into an empty string, so Null and '' count as equal. A plain
    // comparison with Null would not be true and would drop the row. The enclosing statement must
    // use the alias g for T_PJinfo.
    return "(Nz(" + qualifier + ".F_XQname,'') = Nz(g.F_XQname,'')) ";
}

// Whether the repair lines keep the row of their part (F_PJid), as the repairs write them.
bool LinesKeepPartRow() {
    // The condition 1=0 fetches no rows, so opening the query tests just whether the column can be
    // selected.
    TADOQuery probe;
    probe.SetConnection(dmData->ADOcnn());
    probe.SQL()->SetText("select F_PJid from t_ZHBXdetail where 1=0");
    try {
        probe.Open();
        return true;
    } catch (const std::exception&) {
        // An exception on opening is taken as "no such column", and WorkStatements then matches
        // the repair lines by code and estate.
        return false;
    }
}

} // namespace

TfrmKCPJdetailTJ::TfrmKCPJdetailTJ(TComponent* AOwner) : TStatisticsWindow(AOwner, "TfrmKCPJdetailTJ") {
    SetName("frmKCPJdetailTJ");
    cbbPJtype = AddCombo("cbbPJtype", "配件类型：", 10, 22, [] {
        return String("select distinct F_name from t_code where (F_name <> '') and F_type = 'pjtype' ");
    });
    edtPJcode = AddEdit("edtPJcode", "配件编号：", 200, 22);
    edtPJname = AddEdit("edtPJname", "配件名称：", 390, 22);
    cbbXQname = AddEstateCombo(580, 22);
    Panel1->SetHeight(64);
    BuildColumns(StockColumns());
}

void TfrmKCPJdetailTJ::Opened() {
    // Quantities taken in, returned and used show in the money format, and so does the value
    // used (no "_price" or "totalprice" of mode 1 names it).
    for (int i = 0; i < DBGridGx1->Columns()->Count(); ++i) {
        TColumnGx* column = DBGridGx1->Columns()->ColumnAt(i);
        // SameText ignores case, so the spelling of the field name in the column list may differ
        // in case from the names here.
        const bool money = SameText(column->FieldName(), "F_salePrice") ||
                           std::any_of(std::begin(MoneyQuantities), std::end(MoneyQuantities),
                                       [&](const char* field) { return SameText(column->FieldName(), field); });
        if (!money) continue;
        column->SetDisplayFormat(FmtTotal);
        column->Footer()->SetDisplayFormat(FmtTotal);
    }
}

void TfrmKCPJdetailTJ::PrintClick() {
    // The print shows those quantities and their totals in the money format too, as the list does
    // (the value used is money by its name already).
    ShowLayout(ActivePrintLayout(), nullptr, [](TvrReport* report) {
        // Extending MoneyQuantities changes the print and the list together; a format set in one
        // place alone would make them differ.
        for (const char* field : MoneyQuantities)
            SetReportFieldFormat(report, "vrDM", field, FmtTotal);
    });
}

std::vector<TSqlStatement> TfrmKCPJdetailTJ::WorkStatements() {
    // The table is emptied first, or the figures of the last query would be added to the new ones.
    // The part list then gives a starting row for every part, so a part without movements still
    // gets a summed row. F_operFlag 1 feeds F_enter and -1 feeds F_out.
    std::vector<String> texts = {
        "delete from tempDepot",
        DepotColumns + "select F_ID,F_code,F_amount,0,0,0,0,0,0,0 from T_PJinfo order by F_code",
        DepotColumns + "select g.F_ID,j.F_PJcode,0,0,j.F_Amount,0,0,0,0,0 from T_pjJHrec as j inner join "
                       "T_PJinfo as g on j.F_PJcode = g.F_code where (j.F_operFlag=1) and " +
            EstateMatch("j"),
        DepotColumns + "select g.F_ID,j.F_PJcode,0,0,0,j.F_Amount,0,0,0,0 from T_pjJHrec as j inner join "
                       "T_PJinfo as g on j.F_PJcode = g.F_code where (j.F_operFlag=-1) and " +
            EstateMatch("j"),
    };
    // The answer is kept because it decides two things that must agree: whether lines are added by
    // part row, and whether the match by code leaves those lines out.
    const bool byRow = LinesKeepPartRow();
    if (byRow)
        texts.push_back(DepotColumns + "select d.F_PJid,d.F_PJcode,0,0,0,0,d.F_amount,d.F_totalprice,0,0 "
                                       "from t_ZHBXdetail as d where d.F_PJid > 0");
    // With byRow set, a line whose F_PJid is 7 was already added above and is excluded here, while
    // a line with Null or 0 is taken here by code and estate. Without that condition the first
    // line would count twice.
    texts.push_back(DepotColumns +
                    "select g.F_ID,d.F_PJcode,0,0,0,0,d.F_amount,d.F_totalprice,0,0 from (t_ZHBXdetail as d "
                    "inner join T_ZHBX as r on d.F_code = r.F_code) inner join T_PJinfo as g on d.F_PJcode = "
                    "g.F_code where " +
                    EstateMatch("r") + (byRow ? "and (d.F_PJid Is Null or d.F_PJid <= 0) " : ""));
    // The sums go into the table they are read from, so the rows with F_flag 0 must be deleted
    // before anything reads the result. With stock 10, purchase price 3, presale price 5 and 4
    // used for 18 in total, F_totalprice becomes 30, F_beginPrice 20 and F_rate 18/20 = 0.9. The
    // rate needs F_beginPrice from the update before it; where that is 0, the division is skipped
    // and the rate stays 0.
    texts.insert(texts.end(),
                 {DepotColumns + "select F_PJid,F_PJcode,sum(F_amount) as F_amount,0,sum(F_enter) as F_enter, "
                                 "sum(F_out) as F_out,sum(F_sale) as F_sale,sum(F_salePrice) as F_salePrice, 0,1 "
                                 "from tempDepot group by F_PJid,F_PJcode",
                  "delete from tempDepot where F_flag = 0",
                  "update (tempDepot as td inner join T_PJinfo as g on td.F_PJid = g.F_ID) set td.F_totalprice = "
                  "td.F_amount * g.F_price2,td.F_beginPrice = td.F_sale*g.F_price1 ",
                  "update tempDepot set F_rate = F_salePrice/F_beginPrice where F_beginPrice <> 0 "});
    // The search boxes play no part in these texts, so the figures are built for the whole part
    // list and narrowed in ResultStatement.
    std::vector<TSqlStatement> statements;
    for (const String& text : texts)
        statements.push_back(TSqlStatement{text, {}});
    return statements;
}

TSqlStatement TfrmKCPJdetailTJ::ResultStatement() {
    TSqlStatement statement;
    // The left join keeps a part in the list even if tempDepot has no row for it. The stock
    // quantity comes from T_PJinfo itself, while the computed figures come from td.
    statement.Add("select g.F_code,g.F_name,g.F_type,g.F_spec,g.F_address,g.F_unit, g.F_price1,g.F_price2,"
                  "g.F_amount,g.F_XQname, td.F_totalprice,td.F_begin,td.F_beginPrice,td.F_enter,td.F_out,"
                  "td.F_sale, td.F_salePrice,td.F_rate from T_PJinfo as g Left join tempDepot as td on g.F_ID = "
                  "td.F_PJid Where (1=1) ");
    // Both joined tables have an F_amount and other like names, so the scope and the filters name
    // their columns through g.
    statement.Add(QualifiedScope("g."));
    AddContains(statement, "g.F_code", edtPJcode->Text());
    AddContains(statement, "g.F_Name", edtPJname->Text());
    AddContains(statement, "g.F_type", cbbPJtype->Text());
    AddContains(statement, "g.F_XQname", cbbXQname->Text());
    statement.Add(" ");
    return statement;
}
