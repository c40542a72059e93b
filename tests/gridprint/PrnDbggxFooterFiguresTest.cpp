// The printed footer totals follow the grid's own footer rule: a quantity summed with its fee item
// as its unit prints a total only while every printed row is of one unit (89.5 m² and 12.5 m³ add
// up to no figure), and a money total is the sum of the amounts as their column shows them (an
// older database's 12.3456 shown and counted as ￥12.35).
#include "GridPrintFixture.h"

#include <gtest/gtest.h>

namespace {

class PrintedFooterFigures : public GridPrintTest {
protected:
    void SetUp() override {
        GridPrintTest::SetUp();
        Run("create table T_fees (F_ID counter, F_qty double, F_item text(20), F_fee currency)");
    }
    struct TRow {
        const char* Qty;
        const char* Item; // nullptr: Null
        const char* Fee;
    };
    void Rows(const std::vector<TRow>& rows) {
        Run("delete from T_fees");
        for (const TRow& r : rows)
            Run(String("insert into T_fees (F_qty, F_item, F_fee) values (") + r.Qty + ", " +
                (r.Item ? "'" + String(r.Item) + "'" : String("Null")) + ", " + r.Fee + ")");
    }
    // The grid's columns over T_fees: the quantity summed per fee item, 合  计, the fee summed.
    void Open() {
        Source.SetDataSet(nullptr);
        const char* fields[] = {"F_qty", "F_item", "F_fee"};
        for (int i = 0; i < 3; ++i)
            Grid->Columns()->ColumnAt(i)->SetFieldName(fields[i]);
        Q = Query("select F_qty, F_item, F_fee from T_fees order by F_ID");
        Q->Open();
        Source.SetDataSet(Q.get());
        Grid->SetDataSource(&Source);
        Grid->SetFooterRowCount(1);
        Grid->SumList()->SetActive(true);
        TColumnGx* qty = Grid->Columns()->ColumnAt(0);
        qty->Footer()->SetValueType(fvtSum);
        qty->Footer()->SetUnitFieldName("F_item");
        Grid->Columns()->ColumnAt(1)->Footer()->SetValueType(fvtStaticText);
        Grid->Columns()->ColumnAt(1)->Footer()->SetValue("合  计");
        TColumnGx* fee = Grid->Columns()->ColumnAt(2);
        fee->SetDisplayFormat("￥,0.00");
        fee->Footer()->SetDisplayFormat("￥,0.00");
        fee->Footer()->SetValueType(fvtSum);
    }
    // The grid's own footer row as it shows it, cells joined by "|".
    String OnScreen() {
        String out;
        for (int i = 0; i < 3; ++i)
            out += (i ? "|" : "") + Grid->FooterValueText(0, Grid->Columns()->ColumnAt(i));
        return out;
    }
};

} // namespace

TEST_F(PrintedFooterFigures, TotalsPrintAsTheGridShowsThem) {
    const struct {
        const char* Name;
        std::vector<TRow> Rows;
        String Footer; // printed (texts after the last row's fee) and on screen
    } cases[] = {
        {"one unit", {{"89.5", "m²", "12.3456"}, {"10.5", "m²", "10.005"}}, "100|合  计|￥22.36"},
        {"two units", {{"89.5", "m²", "12.3456"}, {"12.5", "m³", "10.005"}}, "|合  计|￥22.36"},
        {"a unit and none", {{"89.5", "m²", "1"}, {"12.5", nullptr, "2"}}, "|合  计|￥3.00"},
        {"no unit in any row", {{"89.5", nullptr, "0.0049"}, {"12.5", nullptr, "0.0049"}}, "102|合  计|￥0.00"},
    };
    for (const auto& c : cases) {
        Rows(c.Rows);
        Open();
        EXPECT_EQ(OnScreen(), c.Footer) << c.Name;
        Print();
        const String texts = Joined(1);
        // The last row's fee cell, then the footer's texts (an empty total writes none).
        Q->Last();
        const String lastFee = Grid->Columns()->ColumnAt(2)->CurrentCellText();
        const size_t at = texts.rfind(lastFee + "|");
        ASSERT_NE(at, String::npos) << c.Name << ": " << texts;
        String footer = texts.substr(at + lastFee.size() + 1);
        if (footer.rfind("合  计", 0) == 0) footer = "|" + footer;
        EXPECT_EQ(footer, c.Footer) << c.Name << ": " << texts;
    }
}

// A total is printed as the sum of the printed rows or not at all: a sum beyond the money range of
// a total (about 922 trillion), or a row's figure beyond it, leaves the cell empty instead of
// wrapping round into another number; a large sum that fits prints whole.
TEST_F(PrintedFooterFigures, ATotalBeyondWhatAFooterHoldsPrintsNothing) {
    const struct {
        const char* Name;
        std::vector<TRow> Rows;
        const char* QuantityTotal;
    } cases[] = {
        {"one row of 838,860,700,000,000", {{"838860700000000", nullptr, "1"}}, "838860700000000"},
        {"four rows of 838,860,700,000,000",
         {{"838860700000000", nullptr, "1"},
          {"838860700000000", nullptr, "1"},
          {"838860700000000", nullptr, "1"},
          {"838860700000000", nullptr, "1"}},
         ""},
        {"four rows of -838,860,700,000,000",
         {{"-838860700000000", nullptr, "1"},
          {"-838860700000000", nullptr, "1"},
          {"-838860700000000", nullptr, "1"},
          {"-838860700000000", nullptr, "1"}},
         ""},
        {"rows of 8.4E24", {{"8.4E24", nullptr, "1"}, {"8.4E24", nullptr, "1"}}, ""},
        {"a row of 8.4E24 among small ones", {{"1", nullptr, "1"}, {"8.4E24", nullptr, "1"}, {"2", nullptr, "1"}}, ""},
        {"the largest sum that fits", {{"461168601842738", nullptr, "1"}, {"461168601842738", nullptr, "1"}},
         "922337203685476"},
    };
    for (const auto& c : cases) {
        Rows(c.Rows);
        Open();
        Print();
        const String texts = Joined(1);
        Q->Last();
        const String lastFee = Grid->Columns()->ColumnAt(2)->CurrentCellText();
        const size_t at = texts.rfind(lastFee + "|");
        ASSERT_NE(at, String::npos) << c.Name << ": " << texts;
        // The footer's texts after the last row's fee: the quantity's total (none when empty), 合  计
        // and the fees' sum.
        const String fees = "￥" + IntToStr(static_cast<int>(c.Rows.size())) + ".00";
        const String total = String(c.QuantityTotal);
        EXPECT_EQ(texts.substr(at + lastFee.size() + 1), (total.empty() ? "" : total + "|") + "合  计|" + fees)
            << c.Name;
    }
}
