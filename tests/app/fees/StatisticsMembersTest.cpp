// The four members over fixtures: payment notices, arrears per household, the stock summary and
// the repair statistics.
#include "StatisticsFixture.h"

#include "app/fees/uFrmBXdetailTj.h"
#include "app/fees/uFrmJFTZbillTJ.h"
#include "app/fees/uFrmKCPJdetailTJ.h"
#include "app/fees/uFrmWYQKbillTJ.h"

#include "gui/Accessibility.h"
#include "gui/StdCtrls.h"

#include <functional>

namespace {

// Fixture for the payment notices. Its tests are TEST_P, so they run once for each engine that the
// lines at the end of the file supply, and both engines must list the same rows.
class Notices : public OnEngines<Statistics> {
protected:
    // A fee row of house 1 with its period; the room names it.
    void AddPeriod(const String& room, const String& from, const String& to) {
        // The row is added with the fixture's default period and then given its own by an update
        // that finds it by room. The room must therefore be unique within a test, or earlier rows
        // would get the new dates too.
        TFeeRow row;
        row.Room = room;
        AddFee(row);
        Exec("update T_wyFYrec set F_fromDate = :p1, F_toDate = :p2 where F_FZcode = :p3", {from, to, room});
    }
    // Sorts the codes, so that comparisons state which rows are listed without depending on their
    // order.
    std::vector<String> Rooms(TStatisticsWindow& window) {
        std::vector<String> rooms = Column(window, "F_FZcode");
        std::sort(rooms.begin(), rooms.end());
        return rooms;
    }
};

} // namespace

// A period belongs to a month when it starts by the month's last day and ends on or after its
// first. The rows sit right at those edges: for May 2027 one ends on 04-30 and one starts on
// 06-01, each a day outside, while one starting on 05-31 is still in. In February 2028 the row of
// the 29th would be lost if the month were taken to end on the 28th.
TEST_P(Notices, TheMonthKeepsPeriodsThatOverlapIt) {
    AddPeriod("ends-before", "2027-04-01", "2027-04-30");
    AddPeriod("ends-inside", "2027-04-15", "2027-05-10");
    AddPeriod("starts-inside", "2027-05-31", "2027-06-30");
    AddPeriod("starts-after", "2027-06-01", "2027-06-30");
    AddPeriod("leap-day", "2028-02-29", "2028-03-31");
    AddPeriod("march", "2028-03-01", "2028-03-31");
    auto window = Open<TfrmJFTZbillTJ>();
    EXPECT_TRUE(window->dtpMonth->Enabled()) << "enabled until the box is first clicked";
    EXPECT_EQ(window->dtpMonth->DateMode(), dmUpDown);
    EXPECT_EQ(window->dtpMonth->Format(), "yyyy-MM");
    window->QueryClick();
    EXPECT_EQ(CountPanel(*window), "记录数/6") << "the month counts only while ticked";
    window->CheckBox1->SetChecked(true);
    window->CheckBox1->Click();
    // Compared with the box's own state and not with a fixed value, because the click may itself
    // change the tick. The box is then ticked again, as the month filters only in that state.
    EXPECT_EQ(window->dtpMonth->Enabled(), window->CheckBox1->Checked());
    window->CheckBox1->SetChecked(true);
    // Neither expected period contains the 17th: one ends on 05-10, the other starts on 05-31. The
    // filter has to use the whole month and disregard the day the picker holds.
    window->dtpMonth->SetDate(EncodeDate(2027, 5, 17));
    window->QueryClick();
    EXPECT_EQ(Rooms(*window), (std::vector<String>{"ends-inside", "starts-inside"}));
    window->dtpMonth->SetDate(EncodeDate(2028, 2, 3));
    window->QueryClick();
    EXPECT_EQ(Rooms(*window), (std::vector<String>{"leap-day"}));
}

// A screen reader names the month picker by the box that switches it on and is told that box is
// its label, before the group 查询条件 it stands in (which alone labelled it before).
TEST_P(Notices, TheMonthPickerIsLabelledByItsBox) {
    auto window = Open<TfrmJFTZbillTJ>();
    const TAccessibleNode picker = AccessibleTree(window->dtpMonth);
    EXPECT_EQ(picker.Name, "指定月份");
    EXPECT_EQ(picker.LabelledBy, (std::vector<String>{"指定月份", "查询条件"}));
}

// Runs each filter alone against two rows whose texts contain one another, so that matching at the
// start of a field can be told from matching anywhere in it.
TEST_P(Notices, EachFilterMatchesByItsRule) {
    TFeeRow row;
    row.Room = "A101";
    row.Memo = "first floor";
    row.Item = "水费";
    AddFee(row);
    // XA101 contains A101 but does not start with it. The memo carries quotes for the case that
    // types them, and house 2 sets the row apart by estate and owner.
    row.Room = "XA101";
    row.Memo = "it's 'quoted'";
    row.Item = "物业费";
    row.House = 2;
    AddFee(row);
    Exec("update T_wyFYrec set F_empName = '王经手', F_LDcode = '1号楼' where F_FZcode = 'A101'");
    // 21号楼 contains 1号 without starting with it, so the building case finds A101 alone only if it
    // matches from the start.
    Exec("update T_wyFYrec set F_LDcode = '21号楼' where F_FZcode = 'XA101'");
    struct TCase {
        const char* Name;
        std::function<void(TfrmJFTZbillTJ&)> Fill;
        std::vector<String> Rooms;
    };
    // In the estate case substr(3, 6) counts bytes: with three bytes to a Chinese character in
    // UTF-8 it takes the second and third characters, text from inside the name. In the quote case
    // the memo it's 'quoted' contains 's 'q but has no blank before it, so the row is found only
    // if the outer blanks are trimmed and the quotes reach the database as plain text.
    const std::vector<TCase> cases = {
        {"room prefix", [](auto& w) { w.edtFZcode->SetText("A10"); }, {"A101"}},
        {"room not inside", [](auto& w) { w.edtFZcode->SetText("101"); }, {}},
        {"building prefix", [](auto& w) { w.edtLDcode->SetText("1号"); }, {"A101"}},
        {"estate contains", [](auto& w) { w.cbbXQname->SetText(seed::EstateB.substr(3, 6)); }, {"XA101"}},
        {"owner contains", [](auto& w) { w.edtFZname->SetText("主2"); }, {"XA101"}},
        {"handler contains", [](auto& w) { w.cbbEmpName->SetText("经"); }, {"A101"}},
        {"item contains", [](auto& w) { w.cbbSFname->SetText("业"); }, {"XA101"}},
        {"memo contains, a quote typed", [](auto& w) { w.edtMemo1->SetText(" 's 'q "); }, {"XA101"}},
        {"blanks add nothing", [](auto& w) { w.edtMemo1->SetText("   "); }, {"A101", "XA101"}},
    };
    for (const TCase& c : cases) {
        // A new window for each case keeps the filter text of one case out of the next.
        auto window = Open<TfrmJFTZbillTJ>();
        c.Fill(*window);
        window->QueryClick();
        EXPECT_EQ(Rooms(*window), c.Rooms) << c.Name;
        // A filter text that broke the statement would end in a message, and for a case that
        // expects no rows the empty list alone would not reveal it.
        EXPECT_TRUE(Messages.empty()) << c.Name;
    }
}

TEST_P(Notices, PaidRowsShowTheirReceiptNumberAndUnsetDatesShowEmpty) {
    TFeeRow row;
    row.Room = "P1";
    row.Paid = true;
    AddFee(row);
    row.Room = "U1";
    // The same row object is used again, so the paid mark has to be taken back for U1.
    row.Paid = false;
    AddFee(row);
    // 1900-08-14 is the stored form of a date that is not set; the list must show it as empty
    // text.
    Exec("update T_wyFYrec set F_fromDate = '1900-08-14' where F_FZcode = 'U1'");
    auto window = Open<TfrmJFTZbillTJ>();
    window->QueryClick();
    // This member sorts descending on the first click and ascending on the second, so it takes two
    // clicks to bring P1 before U1.
    window->TitleClick(window->DBGridGx1->ColumnByFieldName("F_FZcode")); // U1 first
    window->TitleClick(window->DBGridGx1->ColumnByFieldName("F_FZcode")); // P1 first
    EXPECT_EQ(Column(*window, "F_FZcode"), (std::vector<String>{"P1", "U1"}));
    EXPECT_EQ(Column(*window, "F_JFcode"), (std::vector<String>{"20270520001", ""}));
    EXPECT_EQ(Column(*window, "F_fromDate"), (std::vector<String>{"2027-04-30", ""}));
}

// ---- arrears ---------------------------------------------------------------------------------------

namespace {

// Fixture with three households: house 1 owes two fees, house 3 has paid, and house 5 owes one fee
// under the same room, owner and estate texts as house 1.
class Arrears : public OnEngines<Statistics> {
protected:
    // One row object is changed from fee to fee, so whatever is not set again carries over. Houses
    // 3 and 5 thus keep the item 水费 and the deadline 2027-04-30 of house 1's second fee, which the
    // item and deadline filters in the test depend on.
    void SetUp() override {
        Statistics::SetUp();
        TFeeRow row;
        row.Method = "按面积";
        row.Item = "物业费";
        row.Amount = "65.35";
        row.Price = "1.5";
        row.Total = "98.025";
        row.SFdate = "2027-05-31";
        AddFee(row); // house 1 owes 98.025
        row.Item = "水费";
        row.Amount = "10";
        row.Total = "32";
        row.SFdate = "2027-04-30";
        row.EditDate = "2027-04-01";
        AddFee(row); // and 32 more
        row.House = 3;
        row.Total = "15";
        row.Paid = true;
        AddFee(row); // house 3 has paid everything
        row.House = 5;
        row.Paid = false;
        row.Total = "7";
        row.Room = seed::RoomCode(0);
        row.Owner = "业主1";
        row.Estate = seed::EstateA;
        AddFee(row); // house 5 bears house 1's texts
    }
};

} // namespace

// Checks the household list, its totals and the detail rows together, first without filters, then
// with a fee item, then with a deadline range. A filter must act on the sums and the detail as
// well as on the choice of households.
TEST_P(Arrears, HouseholdsTotalTheirUnpaidRowsAndTheDetailFollows) {
    auto window = Open<TfrmWYQKbillTJ>();
    window->QueryClick();
    EXPECT_EQ(CountPanel(*window), "欠费住户数/2") << "two houses with the same texts stay two rows";
    // Identified by F_mainID, since room, owner and estate are equal. Grouping by those texts
    // would merge the two households into one of 137.025.
    EXPECT_EQ(Column(*window, "F_mainID"), (std::vector<String>{"1", "5"}));
    // 98.025 + 32 = 130.025, shown with two decimals as ￥130.03. With the 7 of house 5 the footer
    // stands at 137.025, shown as ￥137.03.
    EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_totalPrice")->CurrentCellText(), "￥130.03");
    EXPECT_EQ(Footer(*window, "F_totalPrice"), "￥137.03");
    // Reading a column puts the list back on its first row, so the detail shown here is that of
    // house 1.
    EXPECT_EQ(window->QryDetail->RecordCount(), 2);
    // 水费 was added second but was edited on 2027-04-01, which puts it ahead of 物业费.
    EXPECT_EQ(window->QryDetail->FieldByName("F_SFname")->AsString(), "水费") << "by edit date";
    window->NextClick();
    EXPECT_EQ(window->QryDetail->RecordCount(), 1);
    EXPECT_EQ(window->QryDetail->FieldByName("F_totalPrice")->AsCurrency(), Currency::FromInt(7));

    // A fee item lowers the totals to that item and lists its rows alone.
    window->cbbSFname->SetText("物业");
    window->QueryClick();
    // House 5 owes 水费 alone and drops out; house 1 remains with its 物业费 of 98.025.
    EXPECT_EQ(CountPanel(*window), "欠费住户数/1");
    EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_totalPrice")->CurrentCellText(), "￥98.03");
    EXPECT_EQ(Footer(*window, "F_totalPrice"), "￥98.03");
    EXPECT_EQ(window->QryDetail->RecordCount(), 1);

    // A deadline range keeps households with an unpaid row inside it, summing only those rows.
    window->cbbSFname->SetText("");
    Tick(window->dtpFromDate, 2027, 4, 1);
    // The 水费 rows fall due on 2027-04-30 itself, so the upper bound has to include its own day for
    // them to be found.
    Tick(window->dtptoDate, 2027, 4, 30);
    window->QueryClick();
    EXPECT_EQ(Column(*window, "F_mainID"), (std::vector<String>{"1", "5"}));
    // The 物业费 of house 1 is due on 2027-05-31, outside the range, which leaves 32 of the 130.025.
    // House 5 stays listed with its 7.
    EXPECT_EQ(window->QryTable->FieldByName("F_totalprice")->AsCurrency(), Currency::FromInt(32));
    EXPECT_EQ(window->QryDetail->RecordCount(), 1);
    EXPECT_EQ(window->MemDate(), "统计日期：自 2027-04-01 至 2027-04-30");
}

// ---- stock summary ---------------------------------------------------------------------------------

namespace {

// Fixture of parts, stock movements and repair lines for the stock summary. It covers a code kept
// in two estates, a part without an estate, a presale price of 0 and a code that has movements and
// a repair line but no part row.
class StockSummary : public OnEngines<Statistics> {
protected:
    void SetUp() override {
        Statistics::SetUp();
        Exec("delete from T_PJinfo");
        AddPart("P1", seed::EstateA, "10", "8", 5);
        // The presale price of 0 would make the divisor of the rate 0 once the part is used, as it
        // is by a line of repair 001.
        AddPart("P2", seed::EstateA, "0", "4", 1);
        AddPart("S1", seed::EstateA, "2", "1", 2);
        AddPart("S1", seed::EstateB, "2", "1", 3);
        AddPart("E1", "", "1", "1", 0);
        Move("P1", seed::EstateA, 10, 1);
        Move("P1", seed::EstateA, 5, 1);
        Move("P1", seed::EstateA, 2, -1);
        Move("S1", seed::EstateA, 4, 1);
        Move("S1", seed::EstateB, 6, 1);
        Move("E1", "", 2, 1);
        // If this code were listed, the intake footer would be 34 instead of 27, and its repair
        // line would raise the pieces used from 6 to 7.
        Move("P9", seed::EstateA, 7, 1); // a code gone from the parts
        AddRepair("001", seed::EstateA, "101", "王一", "2027-05-02", "2027-05-03", "0", "39");
        // A repair line stores no estate. The S1 line of repair 002 gets estate B through this
        // repair, and that decides which of the two S1 rows it counts for.
        AddRepair("002", seed::EstateB, "102", "赵二", "2027-05-04", "2027-05-05", "0", "5");
        Line("001", "P1", 3, "30");
        Line("001", "P2", 2, "9");
        Line("002", "S1", 1, "5");
        Line("001", "P9", 1, "1");
    }
    void AddPart(const String& code, const String& estate, const String& presale, const String& purchase,
                 int stock) {
        Exec("insert into T_PJinfo (F_code, F_name, F_type, F_XQname, F_price1, F_price2, F_amount) values "
             "(:p1, :p2, '五金', :p3, " + presale + ", " + purchase + ", " + IntToStr(stock) + ")",
             {code, "件" + code, estate});
    }
    // The amount is given as a positive number and the flag carries the direction: 1 for stock
    // coming in, -1 for stock going out.
    void Move(const String& code, const String& estate, int amount, int flag) {
        Exec("insert into T_pjJHrec (F_PJcode, F_amount, F_OperFlag, F_XQname) values (:p1, " +
                 IntToStr(amount) + ", " + IntToStr(flag) + ", :p2)",
             {code, estate});
    }
    // Leaves F_PJid unset, so a line made here is matched to its part by code and by the estate of
    // its repair.
    void Line(const String& repair, const String& code, int amount, const String& total) {
        Exec("insert into t_ZHBXdetail (F_code, F_PJcode, F_amount, F_totalprice) values (:p1, :p2, " +
                 IntToStr(amount) + ", " + total + ")",
             {repair, code});
    }
    // code|estate|stock|value|in|out|used|used value|rate per listed part, sorted.
    static std::vector<String> Figures(TStatisticsWindow& window) {
        std::vector<String> rows;
        TADOQuery* q = window.QryTable;
        for (q->First(); !q->Eof(); q->Next()) {
            String row = q->FieldByName("F_code")->AsString() + "|" + q->FieldByName("F_XQname")->AsString();
            for (const char* f : {"F_amount", "F_totalprice", "F_enter", "F_out", "F_sale", "F_salePrice", "F_rate"})
                row += "|" + FloatToStr(q->FieldByName(f)->AsFloat());
            rows.push_back(row);
        }
        // The fixed order lets a test address a row by its index, with P1 at 1 and the two S1 rows
        // at 3 and 4. Unlike Column, this helper leaves the query behind its last row.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

} // namespace

TEST_P(StockSummary, TheStatementsSumEachPartsOwnMovementsAndRepairLines) {
    auto window = Open<TfrmKCPJdetailTJ>();
    window->QueryClick();
    const String a = seed::EstateA, b = seed::EstateB;
    // For P1 the value is 5 in stock at a purchase price of 8, so 40; intake is 10 + 5 = 15, and 2
    // went out. The rate is the used value divided by pieces used times presale price: 30 / (3 ×
    // 10) = 1 for P1, and 5 / (1 × 2) = 2.5 for S1 in estate B. Parts with nothing used have a
    // rate of 0.
    EXPECT_EQ(Figures(*window), (std::vector<String>{
                                    "E1||0|0|2|0|0|0|0",
                                    "P1|" + a + "|5|40|15|2|3|30|1",
                                    "P2|" + a + "|1|4|0|0|2|9|0", // presale 0: the rate stays 0
                                    "S1|" + b + "|3|3|6|0|1|5|2.5", // 翠 sorts before 阳
                                    "S1|" + a + "|2|2|4|0|0|0|0",
                                }));
    EXPECT_EQ(CountPanel(*window), "记录数/5");
    // The quantities in the money format; one code in two estates counted once each.
    EXPECT_EQ(Footer(*window, "F_enter"), "￥27.00");
    EXPECT_EQ(Footer(*window, "F_out"), "￥2.00");
    // 3 of P1, 2 of P2 and 1 of S1. The S1 line counts for one estate; matched by code alone it
    // would count twice and give 7.
    EXPECT_EQ(Footer(*window, "F_sale"), "￥6.00");
    EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_sale")->DisplayFormat(), FmtTotal);
    // The gone code was summed into the work table but is not listed.
    EXPECT_EQ(One("select count(*) from tempDepot"), "5");
}

TEST_P(StockSummary, RepairLinesKeepingTheirPartRowCountForThatRow) {
    // The line of S1 names the row of estate A although its repair is in estate B.
    Exec("update t_ZHBXdetail set F_PJid = (select F_ID from T_PJinfo where F_code = 'S1' and F_XQname = :p1) "
         "where F_PJcode = 'S1'",
         {seed::EstateA});
    auto window = Open<TfrmKCPJdetailTJ>();
    window->QueryClick();
    const std::vector<String> figures = Figures(*window);
    // The line's use, value and rate move over to the row of estate A, while stock and intake stay
    // where they were.
    EXPECT_EQ(figures[3], "S1|" + seed::EstateB + "|3|3|6|0|0|0|0");
    EXPECT_EQ(figures[4], "S1|" + seed::EstateA + "|2|2|4|0|1|5|2.5");
    EXPECT_EQ(figures[1], "P1|" + seed::EstateA + "|5|40|15|2|3|30|1") << "lines without a row: by code and estate";
}

TEST_P(StockSummary, ARestrictedOperatorSeesItsEstatesAndPartsWithout) {
    // The argument is a list of quoted names, so the quotes belong to the text that is passed.
    RestrictTo("'" + seed::EstateA + "'");
    auto window = Open<TfrmKCPJdetailTJ>();
    window->QueryClick();
    // P1, P2 and S1 of estate A, and E1, whose estate is empty. An equality test on the estate
    // alone would lose E1.
    EXPECT_EQ(Column(*window, "F_code").size(), 4u);
    EXPECT_EQ(Footer(*window, "F_enter"), "￥21.00") << "estate B's intake is not listed";
    // The part code is matched anywhere in the text: none of the three codes found starts with 1.
    // P2 drops out.
    window->edtPJcode->SetText("1");
    window->QueryClick();
    EXPECT_EQ(Figures(*window).size(), 3u) << "E1, P1, S1 of estate A";
}

// ---- repair statistics -----------------------------------------------------------------------------

namespace {

// Fixture of three repairs whose texts are chosen to separate the matching rules: 小张 contains 张
// without starting with it, and 很满意 does the same with 满. Repair 002 is not yet done and has no
// result text.
class RepairStatistics : public OnEngines<Statistics> {
protected:
    void SetUp() override {
        Statistics::SetUp();
        AddRepair("001", seed::EstateA, "101", "王一", "2027-05-02", "2027-05-03", "10", "5", "张三", "李四",
                  "水管漏水", "更换水管", "满意");
        AddRepair("002", seed::EstateB, "102", "赵二", "2027-05-04", "1900-08-14", "20", "0", "小张", "老李",
                  "灯不亮", "", "");
        AddRepair("003", seed::EstateA, "201", "孙三", "2027-05-20", "2027-05-25", "30", "7.5", "张三", "李四",
                  "门锁坏", "修好门锁", "很满意");
    }
    // Gives the codes as the window lists them, unsorted, so the expected lists check the default
    // order too.
    std::vector<String> Codes(TfrmBXdetailTj& window) { return Column(window, "F_code"); }
};

} // namespace

TEST_P(RepairStatistics, DateBoundsAndTheRepairNotYetDone) {
    struct TCase {
        const char* Name;
        std::function<void(TfrmBXdetailTj&)> Fill;
        std::vector<String> Codes;
    };
    // Repair 002 was reported on 2027-05-04 and is found from that day as well as up to it, so
    // both bounds include their own day. The upper repair bound needs more than a comparison: the
    // stored 1900-08-14 of repair 002 lies before 2027-05-10, and the row must still stay out
    // because nothing has been repaired.
    const std::vector<TCase> cases = {
        {"none", [](auto&) {}, {"001", "002", "003"}},
        {"report from", [](auto& w) { Tick(w.dtpFromDate, 2027, 5, 4); }, {"002", "003"}},
        {"report to", [](auto& w) { Tick(w.dtpToDate, 2027, 5, 4); }, {"001", "002"}},
        {"repair from", [](auto& w) { Tick(w.dtpFromDate1, 2027, 5, 1); }, {"001", "003"}},
        {"repair to keeps repaired records only", [](auto& w) { Tick(w.dtptoDate1, 2027, 5, 10); }, {"001"}},
    };
    for (const TCase& c : cases) {
        auto window = Open<TfrmBXdetailTj>();
        c.Fill(*window);
        window->QueryClick();
        EXPECT_EQ(Codes(*window), c.Codes) << c.Name;
    }
}

TEST_P(RepairStatistics, TextFiltersTitlesAndTheUnsetRepairDate) {
    struct TCase {
        const char* Name;
        std::function<void(TfrmBXdetailTj&)> Fill;
        std::vector<String> Codes;
    };
    // The receptionist, repairer, room and satisfaction match from the start of the text, while
    // fault, result and owner match anywhere. So 三 finds the owner 孙三 but not the receptionist 张三.
    const std::vector<TCase> cases = {
        {"receptionist prefix", [](auto& w) { w.cbbJDemp->SetText("张"); }, {"001", "003"}},
        {"receptionist not inside", [](auto& w) { w.cbbJDemp->SetText("三"); }, {}},
        {"repairer prefix", [](auto& w) { w.cbbWXemp->SetText("老"); }, {"002"}},
        {"fault contains", [](auto& w) { w.edtMemo1->SetText("漏"); }, {"001"}},
        {"result contains", [](auto& w) { w.edtMemo2->SetText("门"); }, {"003"}},
        {"room prefix", [](auto& w) { w.edtFZcode->SetText("10"); }, {"001", "002"}},
        {"owner contains", [](auto& w) { w.edtFZname->SetText("三"); }, {"003"}},
        {"satisfaction prefix", [](auto& w) { w.cbbMYtype->SetText("满"); }, {"001"}},
    };
    for (const TCase& c : cases) {
        auto window = Open<TfrmBXdetailTj>();
        c.Fill(*window);
        window->QueryClick();
        EXPECT_EQ(Codes(*window), c.Codes) << c.Name;
    }
    auto window = Open<TfrmBXdetailTj>();
    window->QueryClick();
    EXPECT_EQ(Column(*window, "F_xfDate"), (std::vector<String>{"2027-05-03", "", "2027-05-25"}));
    std::vector<String> titles;
    for (const char* field : {"F_xfDate", "F_totalprice", "F_memo2", "F_MYtype"})
        titles.push_back(window->DBGridGx1->ColumnByFieldName(field)->Title()->Caption());
    EXPECT_EQ(titles, (std::vector<String>{"修复日期", "费用合计", "处理结果", "满 意 度"}));
    // The three totals are 15, 20 and 37.5.
    EXPECT_EQ(Footer(*window, "F_totalprice"), "￥72.50");
}

// A TEST_P suite runs only through an instantiation, so a further fixture of this kind needs its
// own line here.
ORV_APP_ON_BOTH_ENGINES(Notices);
ORV_APP_ON_BOTH_ENGINES(Arrears);
ORV_APP_ON_BOTH_ENGINES(StockSummary);
ORV_APP_ON_BOTH_ENGINES(RepairStatistics);
