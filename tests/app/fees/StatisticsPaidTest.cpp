// The paid-fee detail over receipts written by the fixture.
#include "StatisticsFixture.h"

#include "app/fees/uFrmZHJFdetailTJ.h"

#include "app/core/PubUnit.h"

#include "gui/StdCtrls.h"

#include <functional>

namespace {

// Writes three receipts of 100.5, 20.25 and 7, amounts whose sums differ for every combination, so
// the footer tells which receipts a filter kept: 127.75 for all three, 107.50 for R3 and R2,
// 120.75 for R3 and R1.
class PaidDetail : public OnEngines<Statistics> {
protected:
    void SetUp() override {
        Statistics::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked for here; otherwise the inserts would run against a fixture that is not ready.
        if (HasFatalFailure()) return;
        // Any receipt already in the table would enter the code lists, sums and counts expected
        // below.
        Exec("delete from T_wyFKrec");
        // Written out of date order: the list follows F_ID.
        AddReceipt("R3", seed::EstateA, "1", "0101", "王一", "现    金", "2027-05-20", "100.5");
        AddReceipt("R1", seed::EstateB, "2", "0202", "李二", "预收款", "2027-04-10", "20.25");
        AddReceipt("R2", seed::EstateA, "12", "1201", "王三", "现    金", "2027-06-01", "7");
    }
    void AddReceipt(const String& code, const String& estate, const String& building, const String& room,
                    const String& owner, const String& type, const String& date, const String& amount) {
        // The amount is joined into the statement as text and fills all three price columns, so it
        // must be a plain SQL number such as 20.25; the other values go in as parameters.
        Exec("insert into T_wyFKrec (F_code, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SKtype, F_JFdate, "
             "F_XDnum, F_FKprice, F_YSprice, F_SKprice) values (:p1, :p2, :p3, :p4, :p5, :p6, :p7, 1, " +
                 amount + ", " + amount + ", " + amount + ")",
             {code, estate, building, room, owner, type, date});
    }
};

} // namespace

// The expected codes are in insertion order (R3, R1, R2), not in code or date order, so a list
// sorted by either would fail. Building "1" keeps buildings 1 and 12 but not 2; room "02" is found
// in 0202 and in neither 0101 nor 1201.
TEST_P(PaidDetail, FiltersKeepTheWrittenOrder) {
    struct TCase {
        const char* Name;
        std::function<void(TfrmZHJFdetailTJ&)> Fill;
        std::vector<String> Codes;
        const char* Sum;
    };
    const TCase cases[] = {
        {"none", [](TfrmZHJFdetailTJ&) {}, {"R3", "R1", "R2"}, "￥127.75"},
        {"预收款 by contains", [](TfrmZHJFdetailTJ& w) { w.cbbSKtype->SetText("预收"); }, {"R1"}, "￥20.25"},
        {"cash", [](TfrmZHJFdetailTJ& w) { w.cbbSKtype->SetText("现"); }, {"R3", "R2"}, "￥107.50"},
        // Blanks inside a pay type only space it out: the option table's "现金" and the collection's
        // "现  金" find the receipts stored as "现    金".
        {"cash as the option table spells it",
         [](TfrmZHJFdetailTJ& w) { w.cbbSKtype->SetText("现金"); },
         {"R3", "R2"},
         "￥107.50"},
        {"cash as the collection spells it",
         [](TfrmZHJFdetailTJ& w) { w.cbbSKtype->SetText("现  金"); },
         {"R3", "R2"},
         "￥107.50"},
        {"building by prefix", [](TfrmZHJFdetailTJ& w) { w.edtLDcode->SetText("1"); }, {"R3", "R2"}, "￥107.50"},
        {"room by contains", [](TfrmZHJFdetailTJ& w) { w.edtFZcode->SetText("02"); }, {"R1"}, "￥20.25"},
        {"owner", [](TfrmZHJFdetailTJ& w) { w.edtFZname->SetText("王"); }, {"R3", "R2"}, "￥107.50"},
        {"payment dates", [](TfrmZHJFdetailTJ& w) {
             // The two bounds are exactly the dates of R1 and R3, so the case also holds both ends
             // of the range to be inclusive. R2, paid on 2027-06-01, drops out.
             Tick(w.dtpFromDate, 2027, 4, 10);
             Tick(w.dtptoDate, 2027, 5, 20);
         }, {"R3", "R1"}, "￥120.75"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new window per case keeps one case's filter text and ticked dates out of the next.
        auto window = Open<TfrmZHJFdetailTJ>();
        EXPECT_FALSE(window->tbFirst->Enabled()) << "navigation waits for the first 查询";
        c.Fill(*window);
        window->QueryClick();
        EXPECT_EQ(Column(*window, "F_code"), c.Codes);
        EXPECT_EQ(Footer(*window, "F_SKprice"), c.Sum);
        EXPECT_EQ(Footer(*window, "F_XQname"), "") << "no 合  计 in the footer";
        EXPECT_EQ(CountPanel(*window), "记录数/" + IntToStr(int(c.Codes.size())));
    }
}

// ---- business analysis ----------------------------------------------------------------------------

#include "app/fees/uFrmWYJYtotalTJ.h"

namespace {

// The water amounts are powers of two, so each expected total can be read back into the rows
// behind it: 38 is 2 + 4 + 32, the payments of 04-01 and 04-20 and the unpaid row due 04-30. A row
// added here should take the next power, 128.
class Analysis : public OnEngines<Statistics> {
protected:
    void SetUp() override {
        Statistics::SetUp();
        if (HasFatalFailure()) return;
        Exec("delete from T_wyFKrec");
        // Paid before, on, within and after April; unpaid due before, on its last day and after.
        Paid("水费", "A", "2027-03-15", "1");
        Paid("水费", "B", "2027-04-01", "2");
        Paid("水费", "C", "2027-04-20", "4");
        Paid("水费", "D", "2027-05-10", "8");
        Unpaid("水费", "2027-03-31", "16");
        Unpaid("水费", "2027-04-30", "32");
        Unpaid("水费", "2027-06-30", "64");
        const int row = Paid("电费", "E", "2027-04-10", "100");
        // The handler is set on the fee row alone; the receipt for it is inserted without one. A
        // filter that looked at the receipt would therefore find nothing.
        Exec("update T_wyFYrec set F_empName = '赵六' where F_ID = :p1", {row});
    }
    // Writes a paid fee row and its receipt, tied together by F_JFcode = F_code. The date goes
    // only to the receipt, since paid rows are expected in the block of their payment date. Use a
    // new receipt code per call, so that a fee row meets one payment date only.
    int Paid(const String& item, const String& receipt, const String& date, const String& total) {
        TFeeRow fee;
        fee.Item = item;
        fee.Total = total;
        fee.Paid = true;
        const int id = AddFee(fee);
        Exec("update T_wyFYrec set F_JFcode = :p1 where F_ID = :p2", {receipt, id});
        Exec("insert into T_wyFKrec (F_code, F_XQname, F_JFdate, F_SKprice) values (:p1, :p2, :p3, " + total + ")",
             {receipt, seed::EstateA, date});
        return id;
    }
    // No receipt is written, so the deadline is the only date this helper sets to place the row in
    // a block.
    void Unpaid(const String& item, const String& deadline, const String& total) {
        TFeeRow fee;
        fee.Item = item;
        fee.Total = total;
        fee.SFdate = deadline;
        AddFee(fee);
    }
    // The nine amounts of an item's row, as whole numbers; empty when the item has no row.
    static std::vector<int> Amounts(TStatisticsWindow& window, const String& item) {
        // Walks the whole result instead of stopping at the first match: an item listed twice
        // gives 18 numbers and fails the comparison. The query is left at its end afterwards.
        std::vector<int> amounts;
        TADOQuery* query = window.QryTable;
        for (query->First(); !query->Eof(); query->Next()) {
            if (query->FieldByName("F_name")->AsString() != item) continue;
            for (const char* field : {"F_beginYS", "F_beginSS", "F_beginWS", "F_enterYS", "F_enterSS", "F_enterWS",
                                      "F_endYS", "F_endSS", "F_endWS"})
                amounts.push_back(int(query->FieldByName(field)->AsCurrency().Trunc()));
        }
        return amounts;
    }
};

} // namespace

TEST_P(Analysis, BlocksByPaymentDateAndDeadlineForEachTickCombination) {
    struct TCase {
        bool From;
        bool To;
        // Three blocks of three, in the field order of Amounts: opening, period, closing, each as
        // due, paid, unpaid. With both dates ticked the opening is 1 paid + 16 unpaid = 17, the
        // period 6 + 32 = 38 and the closing 7 + 48 = 55. Without a start date the opening is 0
        // and earlier rows count in the period.
        std::vector<int> Water;
    };
    const TCase cases[] = {
        {true, true, {17, 1, 16, 38, 6, 32, 55, 7, 48}},
        {true, false, {17, 1, 16, 110, 14, 96, 127, 15, 112}},
        {false, true, {0, 0, 0, 55, 7, 48, 55, 7, 48}},
        {false, false, {0, 0, 0, 127, 15, 112, 127, 15, 112}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.From << " to " << c.To);
        auto window = Open<TfrmWYJYtotalTJ>();
        if (c.From) Tick(window->dtpFromDate, 2027, 4, 1);
        if (c.To) Tick(window->dtptoDate, 2027, 4, 30);
        window->QueryClick();
        const std::vector<int> water = Amounts(*window, "水费");
        EXPECT_EQ(water, c.Water);
        // Fatal, because the loop below indexes up to water[8], which an item without a row would
        // not have.
        ASSERT_EQ(water.size(), 9u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(water[6 + i], water[i] + water[3 + i]) << "closing = opening + period, column " << i;
        EXPECT_TRUE(Amounts(*window, "物业管理费").empty()) << "an item without rows has no row";
        // The two rows are 水费 and 电费; the latter's payment on 04-10 falls inside the period of
        // each tick combination.
        EXPECT_EQ(CountPanel(*window), "记录数/2");
    }
}

TEST_P(Analysis, HandlerFilterTestsTheFeeRowAndTitlesReadTwoLevels) {
    auto window = Open<TfrmWYJYtotalTJ>();
    EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_enterWS")->Title()->Caption(), "本期费用|未收");
    EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_endWS")->Title()->Caption(), "期末合计|未收");
    EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_endSS")->DisplayFormat(), FmtTotal) << "money";
    window->cbbEmpName->SetText("赵六");
    window->QueryClick();
    EXPECT_EQ(Column(*window, "F_name"), (std::vector<String>{"电费"}));
    // No date is ticked, so the opening block is 0 and the period equals the closing.
    EXPECT_EQ(Amounts(*window, "电费"), (std::vector<int>{0, 0, 0, 100, 100, 0, 100, 100, 0}));
    EXPECT_EQ(Footer(*window, "F_name"), "合  计");
}

// ---- receivable detail ------------------------------------------------------------------------------

#include "app/fees/uFrmYJFYdetailTJ.h"

#include "controls/kxCurrEdit.h"
#include "gui/ExtCtrls.h"

namespace {

// Four fee rows give three list rows, because rows of one house and deadline are added up: 10 + 5
// = 15 and 3 for house 1, 7 for house 2. Against today the deadlines are 0, 31 and 21 days past.
class ReceivableDetail : public OnEngines<Statistics> {
protected:
    void SetUp() override {
        Statistics::SetUp();
        if (HasFatalFailure()) return;
        // The seed's items in order: 物业费, 水费, 卫生费. Today is 2027-05-31.
        Charge(1, "物业费", "2027-05-31", "10");
        // Paid, and on the same house and deadline as the 10 above: it must still be counted,
        // making that row 15.
        Charge(1, "水费", "2027-05-31", "5", true);
        Charge(1, "水费", "2027-04-30", "3");
        Charge(2, "卫生费", "2027-05-10", "7");
    }
    void Charge(int house, const String& item, const String& deadline, const String& total, bool paid = false) {
        TFeeRow fee;
        fee.House = house;
        fee.Item = item;
        fee.SFdate = deadline;
        fee.Total = total;
        fee.Paid = paid;
        AddFee(fee);
    }
    static void Choose(TfrmYJFYdetailTJ& window, int choice) {
        window.RadioGroup1->SetItemIndex(choice);
        // The checks on ceS, rceT and lblT depend on this handler having run for the new choice.
        window.ChoiceChanged();
    }
};

} // namespace

TEST_P(ReceivableDetail, ChoicesAndDeadlines) {
    struct TCase {
        const char* Name;
        std::function<void(TfrmYJFYdetailTJ&)> Fill;
        std::vector<String> Totals; // by estate (house 2's estate first), building, room, deadline
    };
    // The limits are inclusive: a limit of 7 keeps the total of 7, and 21 days keeps the deadline
    // of 05-10, exactly 21 days back. The amount limit is held against the summed row, not the
    // single fee: the 5 is below 7, yet its row still reads 15.
    const TCase cases[] = {
        {"all rows, paid or not", [](TfrmYJFYdetailTJ&) {}, {"7", "3", "15"}},
        {"应交费用超过 0", [](TfrmYJFYdetailTJ& w) { Choose(w, 1); }, {"7", "3", "15"}},
        {"应交费用超过 7", [](TfrmYJFYdetailTJ& w) {
             Choose(w, 1);
             w.ceS->SetValue(7);
         }, {"7", "15"}},
        {"交费期限超过 0", [](TfrmYJFYdetailTJ& w) { Choose(w, 2); }, {"7", "3", "15"}},
        {"交费期限超过 21", [](TfrmYJFYdetailTJ& w) {
             Choose(w, 2);
             w.rceT->SetValue(21);
         }, {"7", "3"}},
        {"交费期限超过 30", [](TfrmYJFYdetailTJ& w) {
             Choose(w, 2);
             w.rceT->SetValue(30);
         }, {"3"}},
        {"deadline range", [](TfrmYJFYdetailTJ& w) { Tick(w.dtptoDate, 2027, 5, 10); }, {"7", "3"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto window = Open<TfrmYJFYdetailTJ>();
        c.Fill(*window);
        window->QueryClick();
        std::vector<String> totals;
        for (window->QryTable->First(); !window->QryTable->Eof(); window->QryTable->Next())
            totals.push_back(IntToStr(int(window->QryTable->FieldByName("F_totalPrice")->AsCurrency().Trunc())));
        EXPECT_EQ(totals, c.Totals);
        EXPECT_EQ(CountPanel(*window), "记录数/" + IntToStr(int(c.Totals.size())));
    }
}

TEST_P(ReceivableDetail, TwoItemsOnOneDeadlineShareARowAndColumnsFollowTheItems) {
    auto window = Open<TfrmYJFYdetailTJ>();
    EXPECT_EQ(window->FeeItems(), (std::vector<String>{"物业费", "水费", "卫生费"}));
    TDBGridGx* grid = window->DBGridGx1;
    EXPECT_EQ(grid->ColumnByFieldName("F_SZ3")->Title()->Caption(), "卫生费");
    EXPECT_TRUE(grid->ColumnByFieldName("F_SZ3")->Visible());
    // The grid has fifteen item columns, filled from the first by list position; those past the
    // three items stay hidden.
    for (int i = 4; i <= 15; ++i) EXPECT_FALSE(grid->ColumnByFieldName("F_SZ" + IntToStr(i))->Visible()) << i;
    EXPECT_FALSE(window->ceS->Visible());
    Choose(*window, 1);
    EXPECT_TRUE(window->ceS->Visible());
    EXPECT_EQ(window->lblT->Caption(), "元");
    Choose(*window, 2);
    EXPECT_FALSE(window->ceS->Visible());
    EXPECT_TRUE(window->rceT->Visible());
    EXPECT_EQ(window->lblT->Caption(), "天");
    // Back to the first choice, so that no amount or day limit applies to the query.
    Choose(*window, 0);
    window->QueryClick();
    // Only house 1's row of 05-31 has this total; its parts, 10 and 5, must stand in the columns
    // of the first and second item.
    window->QryTable->Locate("F_totalPrice", Currency::FromInt(15));
    EXPECT_EQ(window->QryTable->FieldByName("F_SZ1")->AsCurrency(), Currency::FromInt(10));
    EXPECT_EQ(window->QryTable->FieldByName("F_SZ2")->AsCurrency(), Currency::FromInt(5));
    EXPECT_EQ(Footer(*window, "F_FZcode"), "合  计");
    Variant value;
    EXPECT_TRUE(window->vrReport1GetValue("Csz2", value));
    EXPECT_EQ(value.AsString(), "水费");
}

// Covers both edges of the fifteen item columns. With sixteen items the list stops at 15 and the
// message names 费项16, the last one written; sorting the codes as text would leave out 费项9 instead.
TEST_P(ReceivableDetail, NoFifteenAndSixteenFeeItems) {
    struct TCase {
        int Items;
        size_t Listed;
        bool Told;
    };
    for (const TCase c : {TCase{0, 0, false}, TCase{15, 15, false}, TCase{16, 15, true}}) {
        SCOPED_TRACE(c.Items);
        Exec("delete from T_FYinfo");
        for (int i = 1; i <= c.Items; ++i)
            Exec("insert into T_FYinfo (F_code, F_name) values (:p1, :p2)", {IntToStr(i), "费项" + IntToStr(i)});
        // Must come before the window opens, as the message about left-out items is expected from
        // opening it; an earlier message would break the check for none.
        Messages.clear();
        auto window = Open<TfrmYJFYdetailTJ>();
        EXPECT_EQ(window->FeeItems().size(), c.Listed);
        EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_SZ15")->Visible(), c.Items >= 15);
        EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_SZ1")->Visible(), c.Items >= 1);
        if (c.Told)
            EXPECT_EQ(LastMessage(), MsgPivotItemsLeftOut + "\n费项16");
        else
            EXPECT_TRUE(Messages.empty());
        window->QueryClick();
        // The charges from SetUp carry the seed's item names, none of which is in the new list.
        EXPECT_EQ(CountPanel(*window), "记录数/0") << "no fee rows of these items";
    }
}

// A TEST_P body runs only for a suite that is instantiated, so a fixture class added to these
// tests needs a line of its own here.
ORV_APP_ON_BOTH_ENGINES(PaidDetail);
ORV_APP_ON_BOTH_ENGINES(Analysis);
ORV_APP_ON_BOTH_ENGINES(ReceivableDetail);
