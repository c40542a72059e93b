// What the statistics members share: the member table, navigation, title sorting, keys, the row
// count, the period line, failures of the result and of the work-table statements, printing.
#include "StatisticsFixture.h"
#include "app/PreviewAnswer.h"

#include "app/fees/FeeWindows.h"
#include "app/fees/uFrmBXdetailTj.h"
#include "app/fees/uFrmJFTZbillTJ.h"
#include "app/fees/uFrmKCPJdetailTJ.h"
#include "app/registers/RegisterStatement.h"

#include "app/core/AppErrors.h"
#include "app/core/uFrmMain.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Menus.h"
#include "gridprint/PrvFrmGx.h"
#include "gui/Metafile.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"

namespace {

// Holds three repairs whose codes, report dates and totals all rise together: 001, 002, 003 with
// 15, 20 and 37.5. The counts of 3 and the row numbers in the tests below rest on these rows, and
// a fourth one would change them all. Repair 002 is the one stored as not yet done.
class StatisticsFamily : public Statistics {
protected:
    void SetUp() override {
        Statistics::SetUp();
        AddRepair("001", seed::EstateA, "101", "王一", "2027-05-02", "2027-05-03", "10", "5");
        AddRepair("002", seed::EstateB, "102", "赵二", "2027-05-04", "1900-08-14", "20", "0");
        AddRepair("003", seed::EstateA, "201", "孙三", "2027-05-06", "2027-05-08", "30", "7.5");
    }
    // A key sent to the filter panel; the window sees it first.
    static void Press(TStatisticsWindow& window, Word key, TShiftState shift = {}) {
        // The key goes to the panel rather than to the grid or a button, so the tests cover the
        // window's own key handling and not what a focused control would do with the key.
        SimulateKeyDown(window.GroupBox1, key, shift);
    }
};

} // namespace

// Compares the member table with a written-out copy, entry by entry. Lookup goes by class name, so
// the order of the entries is free, while a changed action number, caption or flag fails with the
// class name in the message.
TEST_F(StatisticsFamily, TheMemberTableIsData) {
    struct TRow {
        const char* Class;
        int Action;
        const char* Caption;
        bool GridPrint;
        bool Descending;
        bool SortsMemo;
    };
    const TRow rows[] = {
        {"TfrmJFTZbillTJ", 401, "缴费通知单查询统计", false, true, false},
        {"TfrmJFSKbillTJ", 402, "交费收款单查询统计", false, true, false},
        {"TfrmWYQKbillTJ", 403, "个人欠费查询统计列表", false, true, false},
        {"TfrmKCPJdetailTJ", 404, "库存配件查询汇总统计", false, false, false},
        {"TfrmYJFYdetailTJ", 501, "应交费用明细统计", true, false, false},
        {"TfrmYJFYtotalTJ", 502, "应交费用汇总统计", true, false, false},
        {"TfrmZHJFdetailTJ", 503, "住户交费明细统计", true, true, false},
        {"TfrmZHJFtotalTJ", 504, "住户交费汇总统计", true, false, false},
        {"TfrmWYJYtotalTJ", 506, "物业收费经营分析统计", true, false, false},
        {"TfrmBXdetailTj", 505, "住户报修统计列表", true, false, true},
    };
    // The loop looks up just the classes listed here, so an additional member would pass it
    // unnoticed; comparing the sizes first catches that.
    ASSERT_EQ(StatisticsMembers().size(), std::size(rows));
    for (const TRow& row : rows) {
        const TStatisticsMember& member = StatisticsMember(row.Class);
        EXPECT_EQ(member.Action, row.Action) << row.Class;
        EXPECT_EQ(member.Caption, row.Caption) << row.Class;
        EXPECT_EQ(member.GridPrint, row.GridPrint) << row.Class;
        EXPECT_EQ(member.FirstClickDescending, row.Descending) << row.Class;
        EXPECT_EQ(member.SortsMemo, row.SortsMemo) << row.Class;
    }
    EXPECT_FALSE(StatisticsMember("TfrmKCPJdetailTJ").ReportVariables);
    // An unknown class name raises an exception instead of returning a default entry, so a
    // misspelt name cannot pass for a member without features.
    EXPECT_THROW(StatisticsMember("TfrmNone"), std::out_of_range);
    // The members that have come open from their actions.
    RegisterFeeWindows();
    for (int action : {401, 403, 404, 505})
        EXPECT_TRUE(HasActionWindow(action)) << action;
}

// Walks the three rows in both directions and checks the row number together with the buttons. On
// the first row First and Prior go off, on the last row Next and Last, and on row 2 all four are
// on.
TEST_F(StatisticsFamily, NavigationEndStates) {
    auto window = Open<TfrmBXdetailTj>();
    window->QueryClick();
    ASSERT_EQ(CountPanel(*window), "记录数/3");
    // Writes the four buttons as one text with fixed places, a dash for a disabled one: "--NL" is
    // the state on the first row, "FP--" the one on the last. The buttons are read anew at each
    // call.
    auto states = [&] {
        return String(window->tbFirst->Enabled() ? "F" : "-") + (window->tbPrior->Enabled() ? "P" : "-") +
               (window->tbNext->Enabled() ? "N" : "-") + (window->tbLast->Enabled() ? "L" : "-");
    };
    window->FirstClick();
    EXPECT_EQ(states(), "--NL");
    window->NextClick();
    EXPECT_EQ(window->QryTable->RecNo(), 2);
    EXPECT_EQ(states(), "FPNL");
    window->PriorClick();
    window->PriorClick(); // at the first row: the beginning reached, the row stays
    window->PriorClick();
    EXPECT_EQ(window->QryTable->RecNo(), 1);
    EXPECT_EQ(states(), "--NL");
    window->LastClick();
    EXPECT_EQ(window->QryTable->RecNo(), 3);
    EXPECT_EQ(states(), "FP--");
    // LastClick has switched the button off. It is switched on by hand so that the closing "FP--"
    // shows that NextClick itself turns it off at the end, and is not a state left over from
    // LastClick.
    window->tbNext->SetEnabled(true);
    window->NextClick();
    window->NextClick();
    EXPECT_EQ(window->QryTable->RecNo(), 3);
    EXPECT_EQ(states(), "FP--");
}

// Two members with opposite rules are clicked in turn: the repairs begin ascending and sort memo
// columns, the payment notices begin descending and leave memo columns unsorted. A second click on
// the same title reverses the order in both.
TEST_F(StatisticsFamily, TitleClicksSortByTheMembersRule) {
    auto repairs = Open<TfrmBXdetailTj>();
    repairs->QueryClick();
    // Both column pointers are used again after the second QueryClick, so the test relies on a
    // query keeping the grid's column objects.
    TColumnGx* code = repairs->DBGridGx1->ColumnByFieldName("F_code");
    TColumnGx* fault = repairs->DBGridGx1->ColumnByFieldName("F_memo1");
    repairs->TitleClick(code);
    EXPECT_EQ(code->Title()->SortMarker(), smUpGx);
    EXPECT_EQ(Column(*repairs, "F_code"), (std::vector<String>{"001", "002", "003"})) << "first click ASC";
    repairs->TitleClick(code);
    EXPECT_EQ(code->Title()->SortMarker(), smDownGx);
    EXPECT_EQ(Column(*repairs, "F_code"), (std::vector<String>{"003", "002", "001"}));
    // Another column clears the marker; the repair statistics sort memo columns too.
    Exec("update T_ZHBX set F_memo1 = 'c' where F_code = '001'");
    Exec("update T_ZHBX set F_memo1 = 'a' where F_code = '002'");
    Exec("update T_ZHBX set F_memo1 = 'b' where F_code = '003'");
    // The updates go straight to the database, past the open result, so the query has to run again
    // before the new memo texts can be sorted.
    repairs->QueryClick();
    repairs->TitleClick(fault);
    EXPECT_EQ(code->Title()->SortMarker(), smNoneGx);
    EXPECT_EQ(fault->Title()->SortMarker(), smUpGx);
    // The texts a, b, c belong to 002, 003, 001. Sorting by code gives neither this order nor its
    // reverse, so the list must have been sorted by the memo.
    EXPECT_EQ(Column(*repairs, "F_code"), (std::vector<String>{"002", "003", "001"}));

    // The payment notices: the first click sorts descending; a memo column is marked, not sorted.
    TFeeRow row;
    // The rooms are added in an order that is neither rising nor falling, so a list left in the
    // order of insertion fails both checks below.
    for (const char* room : {"B2", "A1", "C3"}) {
        row.Room = room;
        row.Memo = String("memo ") + room;
        AddFee(row);
    }
    auto notices = Open<TfrmJFTZbillTJ>();
    notices->edtFZcode->SetText("");
    notices->QueryClick();
    const std::vector<String> listed = Column(*notices, "F_FZcode");
    TColumnGx* room = notices->DBGridGx1->ColumnByFieldName("F_FZcode");
    notices->TitleClick(room);
    std::vector<String> rooms = Column(*notices, "F_FZcode");
    // Read from its end, a descending list rises: C3, B2, A1 backwards is A1, B2, C3.
    EXPECT_TRUE(std::is_sorted(rooms.rbegin(), rooms.rend())) << "first click DESC";
    notices->TitleClick(room);
    rooms = Column(*notices, "F_FZcode");
    EXPECT_TRUE(std::is_sorted(rooms.begin(), rooms.end()));
    TColumnGx* memo = notices->DBGridGx1->ColumnByFieldName("F_memo1");
    notices->TitleClick(memo);
    EXPECT_EQ(memo->Title()->SortMarker(), smUpGx);
    // The memos repeat the room codes, so they would sort in the same order as the rooms. A first
    // click that did sort would go descending and turn A1, B2, C3 round, which is why the
    // unchanged list is enough to show that no sort took place.
    EXPECT_EQ(Column(*notices, "F_FZcode"), rooms) << "a memo column does not sort";
}

// A member that prints its grid starts with everything but the query disabled. The test follows it
// from there through the first query, run by Ctrl+Q, to the keys that move through the rows and
// the one that closes the window.
TEST_F(StatisticsFamily, GridPrintMembersWaitForTheFirstQuery) {
    auto window = Open<TfrmBXdetailTj>();
    for (TToolButton* button : {window->tbFirst, window->tbPrior, window->tbNext, window->tbLast, window->tbPrint,
                                window->tbSet, window->tbExpert})
        EXPECT_FALSE(button->Enabled()) << button->Name();
    EXPECT_TRUE(window->tbQuery->Enabled());
    Press(*window, VK_NEXT);
    Press(*window, VK_END);
    EXPECT_FALSE(window->QryTable->Active()) << "keys do nothing meanwhile";
    Press(*window, 'Q', TShiftState{ssCtrl});
    EXPECT_EQ(CountPanel(*window), "记录数/3");
    EXPECT_TRUE(window->tbPrint->Enabled());
    Press(*window, VK_END);
    EXPECT_EQ(window->QryTable->RecNo(), 3);
    Press(*window, VK_HOME);
    EXPECT_EQ(window->QryTable->RecNo(), 1);
    // Page Down moves by one record and not by a screenful, here from row 1 to row 2.
    Press(*window, VK_NEXT);
    EXPECT_EQ(window->QryTable->RecNo(), 2);
    // Esc closes whatever the buttons' state.
    EnableNavButtons(window.get(), false);
    window->tbExit->SetEnabled(false);
    Press(*window, VK_ESCAPE);
    EXPECT_FALSE(window->Visible());

    // The other members keep every button enabled from the start.
    auto notices = Open<TfrmJFTZbillTJ>();
    // The member table gives this class GridPrint false, and the test has run no query in the
    // window before reading its buttons.
    EXPECT_TRUE(notices->tbPrint->Enabled());
    EXPECT_TRUE(notices->tbFirst->Enabled());
}

// The period line has two halves, one per picker. An unticked picker is replaced by words for an
// open start or end, whatever date it holds, so the line is checked with no bound, with the lower
// one and with both.
TEST_F(StatisticsFamily, MemDateFollowsThePickers) {
    auto window = Open<TfrmBXdetailTj>();
    Variant value;
    ASSERT_TRUE(window->vrReport1GetValue("memDate", value));
    EXPECT_EQ(VarToStr(value), "统计日期：自 启用系统 至 记帐最后一天");
    Tick(window->dtpFromDate, 2027, 5, 1);
    EXPECT_EQ(window->MemDate(), "统计日期：自 2027-05-01 至 记帐最后一天");
    Tick(window->dtpToDate, 2027, 5, 31);
    EXPECT_EQ(window->MemDate(), "统计日期：自 2027-05-01 至 2027-05-31");
    // The handler's result tells whether it supplied the value: true for memDate, false for a name
    // it does not fill in.
    EXPECT_FALSE(window->vrReport1GetValue("sCaption", value));
    // The pickers start unticked on the month's first day and today.
    auto fresh = Open<TfrmBXdetailTj>();
    EXPECT_FALSE(fresh->dtpFromDate->Checked());
    EXPECT_EQ(fresh->dtpFromDate->Date(), EncodeDate(2027, 5, 1));
    // Today is 2027-05-31 in these tests, as the print date in the last test shows too. Another
    // test date would need new expected values here and there.
    EXPECT_EQ(fresh->dtpToDate->Date(), EncodeDate(2027, 5, 31));
}

// The count does not stay over the emptied grid: it says the result was not read.
TEST_F(StatisticsFamily, AFailingResultEmptiesTheGridAndTheCountSaysSo) {
    auto window = Open<TfrmBXdetailTj>();
    window->QueryClick();
    ASSERT_EQ(CountPanel(*window), "记录数/3");
    // Renaming the table makes the next opening of the result fail at the database, after a first
    // query that succeeded and left rows and a count to be cleared away.
    Exec("ALTER TABLE T_ZHBX RENAME TO T_ZHBXgone");
    window->QueryClick();
    EXPECT_EQ(LastMessage(), "打开失败：" + MsgCauseTableNotFound("T_ZHBX"));
    EXPECT_EQ(LastMessageParts.Details, "no such table: T_ZHBX");
    EXPECT_FALSE(window->QryTable->Active());
    EXPECT_EQ(CountPanel(*window), "记录数/" + MsgListUnread);
}

// The stock summary fills the work table tempDepot before it opens its result. When one of those
// statements fails, the run stops before the listed result is touched, so the earlier rows stay
// open.
TEST_F(StatisticsFamily, AFailingWorkStatementEndsTheRunWithTheGridAsItWas) {
    auto window = Open<TfrmKCPJdetailTJ>();
    window->QueryClick();
    ASSERT_TRUE(window->QryTable->Active());
    const int listed = window->QryTable->RecordCount();
    // Without rows the later comparison of the two counts would be 0 against 0 and would show
    // nothing.
    ASSERT_GT(listed, 0);
    Exec("ALTER TABLE T_pjJHrec RENAME TO T_pjJHgone");
    // Drops the requests made so far, so that the count of one below belongs to the failing run.
    // The answer is queued before the click because the message appears while QueryClick is still
    // running.
    User.Clear();
    User.Answer(1);
    window->QueryClick();
    ASSERT_EQ(User.Requests().size(), 1u);
    EXPECT_NE(User.Requests()[0].Text.find("T_pjJHrec"), String::npos) << User.Requests()[0].Text;
    EXPECT_TRUE(window->QryTable->Active());
    EXPECT_EQ(window->QryTable->RecordCount(), listed);
    // The statements before the failing one ran: the work table holds the parts alone.
    EXPECT_EQ(One("select count(*) from tempDepot where F_flag = 0"), One("select count(*) from T_PJinfo"));
}

TEST_F(StatisticsFamily, PrintingNeedsRowsAndToleratesAMissingLayout) {
    auto window = Open<TfrmBXdetailTj>();
    // The start lies after all three report dates, which gives a result that is open but empty.
    window->dtpFromDate->SetDate(EncodeDate(2030, 1, 1));
    window->dtpFromDate->SetChecked(true);
    window->QueryClick();
    ASSERT_EQ(CountPanel(*window), "记录数/0");
    window->PrintClick();
    EXPECT_EQ(window->vrReport1->PreparedPages()->GetPageCount(), 0) << "an empty result prints nothing";
    window->dtpFromDate->SetChecked(false);
    window->QueryClick();
    // Has to be queued before PrintClick, which opens the preview and needs it closed again to
    // return.
    User.Form(BuildAndClosePreview());
    window->PrintClick(); // no layouts installed: an empty report's preview, no message
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(User.Requests().size(), 1u);
    EXPECT_EQ(User.Requests()[0].FormClass, "TvrPreviewForm");
}

// The second print format draws the grid itself. The test reads the texts recorded for its first
// page and looks for the caption, the period line, the print date and an owner from the rows.
TEST_F(StatisticsFamily, TheSecondFormatPrintsTheGridWithCaptionAndPeriod) {
    auto window = Open<TfrmBXdetailTj>();
    Tick(window->dtpFromDate, 2027, 5, 1);
    window->QueryClick();
    ASSERT_NE(window->PopupMenu2, nullptr);
    EXPECT_EQ(window->PopupMenu2->Items()->Count(), 2);
    window->PrintSecondClick();
    std::vector<String> texts;
    TPrinterPreview* recorder = SharedPrinterPreview();
    ASSERT_GT(recorder->RecordedPageCount(), 0);
    for (const TMetaTextRecord& r : recorder->RecordedPage(1)->TextRecords())
        texts.push_back(r.Text);
    // Whole recorded texts are compared, not parts of them, so the caption, period and date must
    // each be printed as one piece.
    for (const String& expected : {String("住户报修统计列表"), String("统计日期：自 2027-05-01 至 记帐最后一天"),
                                   String("打印日期：2027-05-31"), String("孙三")})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    // The preview form is shared and not owned by this window, so it is hidden here instead of
    // staying open after the test. There may be none, hence the check.
    if (TPreviewFormGx* preview = SharedPreviewForm()) preview->Hide();
}
