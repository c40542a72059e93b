// The receipt a cashier is handed, and what 收款 and 删除 tell, on the collection scenario
// (CollectionFixture.h):
//   - two stations on one database (the same file, or one server) collect at the same moment (the
//     second while the first waits for its cashier's answer, or between the first's save and its
//     print): every receipt printed carries the number, amounts and rows stored for it; the same
//     house on both, the second is told the rows changed and prints nothing;
//   - through a relay between station and server that passes the COMMIT and its answer, then
//     drops the station's connection and refuses new ones: a collection and a void are told saved
//     (the collection with its number) in one box that says the list could not be refreshed; the
//     lists show they were not read (blank amounts, "未能读取"), never an answer of zero, and read
//     again at the next click once the server can be reached;
//   - while the server cannot be reached, 收款 tells one box, whether or not the click came from
//     the display (the reloads after it tell nothing more);
//   - a collection entered for another day prints the day stored with it beside its number, and
//     the receipt query lists it under that day.
#include "CollectionFixture.h"
#include "PgRelay.h"
#include "StationThroughRelay.h"
#include "app/PreviewAnswer.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/FollowingSteps.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWYyskGL.h"
#include "app/registers/RegisterStatement.h"

#include "db/DbEngine.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrDBSet.h"
#include "rtl/IniFiles.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace {

// ---- two stations ------------------------------------------------------------------------------

class ReceiptStations : public OnEngines<Collection> {
protected:
    void SetUp() override {
        OnEngines<Collection>::SetUp();
        if (HasFatalFailure()) return;
        InstallLayouts();
        // The other station: a data module of its own on the same database (config.ini's server,
        // or the program folder's file).
        Other = std::make_unique<TdmData>(nullptr);
        ASSERT_TRUE(Other->DataModuleCreate());
        SetShowMessHandler([this](const String& text, int kind) {
            Messages.emplace_back(text, kind);
            Told[Station].push_back(text);
            if (kind == 1 && text == MsgPrintReceipt && Station == 0 && AtPrintQuestion) {
                const std::function<void()> hook = std::move(AtPrintQuestion);
                AtPrintQuestion = nullptr;
                hook();
            }
            // 是 to every question, but the other station's cashier may decline its receipt.
            return Station == 1 && text == MsgPrintReceipt && !OtherPrints ? 2 : 1;
        });
    }
    void TearDown() override {
        TDbEngine::SetStatementObserver(nullptr);
        dmData = Dm.get();
        Other.reset();
        OnEngines<Collection>::TearDown();
    }

    // Runs play as the other station: its data module is the program's meanwhile. A report finds
    // its data sets (vrDM, vrDD) by name among the process's: this station's are renamed meanwhile,
    // so the other's prints find its own, as in a program of its own.
    void AsOther(const std::function<void()>& play) {
        TdmData* const own = dmData;
        const int station = Station;
        dmData = Other.get();
        Station = 1;
        Dm->vrDBDataSet1->SetUserName("vrDM of this station");
        Dm->vrDBDataset2->SetUserName("vrDD of this station");
        const TScopeExit back([own, station, this] {
            Dm->vrDBDataSet1->SetUserName(Other->vrDBDataSet1->UserName());
            Dm->vrDBDataset2->SetUserName(Other->vrDBDataset2->UserName());
            dmData = own;
            Station = station;
        });
        play();
    }
    // A collection window on the station's database, with the house's every row ticked.
    std::unique_ptr<TfrmWuyeFYjsgl> ReadyToCollect(const String& room) {
        auto window = OpenCollection();
        FindHouse(*window, room);
        window->SelectAllClick();
        EXPECT_GT(window->XDnum(), 0) << room;
        return window;
    }

    // The receipt stored for the house ("" when none).
    String StoredCode(int house) {
        const std::vector<String> codes = Rows("select F_code from T_wyFKrec where F_mainID = " + IntToStr(house));
        EXPECT_LE(codes.size(), 1u);
        return codes.empty() ? String() : codes.front();
    }
    // What the receipt printed in the report must read: its number, amounts and rows as stored.
    void ExpectPrintsStored(TvrReport* report, int house) {
        const String code = StoredCode(house);
        ASSERT_FALSE(code.empty()) << "house " << house;
        const String printed = PreparedText(report);
        EXPECT_EQ(PreparedPageCount(report), 1) << printed;
        EXPECT_NE(printed.find("收款单号：" + code + " "), String::npos) << code << "\n" << printed;
        const auto money = [](const String& stored) { return FormatCurr(FmtTotal, StrToCurr(stored)); };
        const std::vector<String> receipt =
            Rows("select F_FKprice, F_YHprice, F_YSprice, F_XDnum from T_wyFKrec where F_code = '" + code + "'");
        ASSERT_EQ(receipt.size(), 1u);
        const std::vector<String> amounts = SplitString(receipt.front(), "|");
        ASSERT_EQ(amounts.size(), 4u);
        for (const String& expected : {"本次交款：" + money(amounts[0]), "优惠金额：" + money(amounts[1]),
                                       "应收金额：" + money(amounts[2]), "选定笔数：" + amounts[3]})
            EXPECT_NE(printed.find(expected), String::npos) << expected << "\n" << printed;
        // Its rows, each by its amount, and no row of another receipt.
        const std::vector<String> rows =
            Rows("select F_SFname, F_totalPrice from T_wyFYrec where F_JFcode = '" + code + "' and F_JFflag <> 0");
        EXPECT_EQ(static_cast<int>(rows.size()), StrToInt(amounts[3]));
        for (const String& row : rows) {
            const std::vector<String> fields = SplitString(row, "|");
            EXPECT_NE(printed.find(fields[0] + "\n"), String::npos) << row << "\n" << printed;
            EXPECT_NE(printed.find(money(fields[1]) + "\n"), String::npos) << row << "\n" << printed;
        }
        for (const String& other : Rows("select F_totalPrice from T_wyFYrec where F_JFcode <> '" + code +
                                        "' and F_JFcode <> '' and F_mainID <> " + IntToStr(house)))
            EXPECT_EQ(printed.find(money(other) + "\n"), String::npos) << other << "\n" << printed;
    }

    std::unique_ptr<TdmData> Other; // the second station
    int Station = 0;                // the station playing now (0 this one, 1 the other)
    std::vector<String> Told[2];    // the boxes each station showed
    // Run once when this station asks 打印此收款单据吗？.
    std::function<void()> AtPrintQuestion;
    bool OtherPrints = true; // the other station's answer to 打印此收款单据吗？
};

// Where the other station collects while this one collects.
enum class TMeanwhile { AtThePrintQuestion, BetweenTheSaveAndThePrint, WhileTheReceiptIsPreviewed };

// This station answers 是 to the print question; the other collects its own house while this one
// waits for its cashier's answer, between this one's save and its print (as it reads its receipt
// back), or while this one's receipt is previewed (the other then declines its own receipt). Each
// receipt printed is its own stored receipt.
TEST_P(ReceiptStations, TwoStationsCollectingAtOncePrintOnlyTheirOwnStoredReceipts) {
    for (const TMeanwhile meanwhile :
         {TMeanwhile::AtThePrintQuestion, TMeanwhile::BetweenTheSaveAndThePrint, TMeanwhile::WhileTheReceiptIsPreviewed}) {
        const bool atQuestion = meanwhile == TMeanwhile::AtThePrintQuestion;
        const bool inPreview = meanwhile == TMeanwhile::WhileTheReceiptIsPreviewed;
        SCOPED_TRACE(atQuestion ? "at the print question" : inPreview ? "in the preview" : "between the save and the print");
        Dm->RunSQL("update T_wyFYrec set F_JFflag = False, F_JFcode = ''");
        ForgetReceipts();
        auto mine = ReadyToCollect("1-0101");
        std::unique_ptr<TfrmWuyeFYjsgl> theirs;
        AsOther([&] { theirs = ReadyToCollect("1-0102"); });
        frmWuyeFYjsgl = mine.get();
        const auto otherCollects = [&] {
            AsOther([&] {
                theirs->CollectClick();
                EXPECT_FALSE(theirs->LastReceipt().empty());
            });
        };
        OtherPrints = !inPreview;
        if (atQuestion) {
            AtPrintQuestion = otherCollects;
        } else if (!inPreview) {
            // As this station reads back the receipt it saved.
            TDbEngine::SetStatementObserver([&, done = false](const String& sql) mutable {
                if (done || Station != 0 || LowerCase(sql).find("from t_wyfkrec where f_code") == String::npos) return;
                done = true;
                otherCollects();
            });
        }
        if (inPreview) {
            User.Form(BuildAndClosePreview([&](TvrPreviewForm*) { otherCollects(); }));
        } else {
            User.Form(BuildAndClosePreview()); // the other's receipt
            User.Form(BuildAndClosePreview()); // this one's
        }
        mine->CollectClick();
        TDbEngine::SetStatementObserver(nullptr);
        EXPECT_EQ(User.Pending(), 0) << "every receipt asked for previewed";
        EXPECT_EQ(mine->LastReceipt(), StoredCode(House101));
        EXPECT_EQ(theirs->LastReceipt(), StoredCode(House102));
        EXPECT_NE(mine->LastReceipt(), theirs->LastReceipt());
        ExpectPrintsStored(mine->vrReport1, House101);
        if (OtherPrints)
            ExpectPrintsStored(theirs->vrReport1, House102);
        else
            EXPECT_EQ(PreparedPageCount(theirs->vrReport1), 0);
        // The receipt taken first is the first of the day; the other one's is taken while this one
        // waits for its answer, or once it has saved.
        EXPECT_EQ((atQuestion ? theirs : mine)->LastReceipt(), "20270405001");
        for (const std::vector<String>& told : Told)
            for (const String& text : told)
                EXPECT_TRUE(text == MsgPrintReceipt || StartsStr("实际收款金额为", text)) << text;
        AsOther([&] { theirs.reset(); });
        for (std::vector<String>& told : Told)
            told.clear();
    }
}

// The same house on both: the other station collects it while this one is asked to print; this
// one's collection is then refused with the rows-changed message, prints nothing and stores
// nothing; the other's receipt is its stored one.
TEST_P(ReceiptStations, TheSameHouseOnTwoStationsTheSecondIsToldAndPrintsNothing) {
    auto mine = ReadyToCollect("1-0101");
    std::unique_ptr<TfrmWuyeFYjsgl> theirs;
    AsOther([&] { theirs = ReadyToCollect("1-0101"); });
    AtPrintQuestion = [&] { AsOther([&] { theirs->CollectClick(); }); };
    User.Form(BuildAndClosePreview()); // the other's receipt, and no other preview
    mine->CollectClick();
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(User.Requests().size(), 1u) << "one receipt previewed";
    EXPECT_EQ(PreparedPageCount(mine->vrReport1), 0) << PreparedText(mine->vrReport1);
    EXPECT_TRUE(mine->LastReceipt().empty());
    EXPECT_EQ(Told[0], (std::vector<String>{"实际收款金额为“￥254.35”，真的确认收费吗？", MsgPrintReceipt,
                                            MsgFeeRowsChanged}));
    EXPECT_EQ(One("select count(*) from T_wyFKrec"), "1");
    ExpectPrintsStored(theirs->vrReport1, House101);
    EXPECT_EQ(mine->QFnum(), 0) << "the house's rows read again: paid by the other";
    EXPECT_FALSE(mine->Unread());
    AsOther([&] { theirs.reset(); });
}

ORV_APP_ON_BOTH_ENGINES(ReceiptStations);

// ---- the paper: what was saved ------------------------------------------------------------------

class ReceiptPaper : public OnEngines<Collection> {
protected:
    void SetUp() override {
        OnEngines<Collection>::SetUp();
        if (HasFatalFailure()) return;
        InstallLayouts();
    }
};

// A cashier enters another day's cash: 收款日期 set to that day before 收款. The receipt printed
// from what was saved reads that day, as stored, beside its number (taken today); the preview
// before collecting reads it too; and 交费收款单查询 lists the receipt under that day, so paper
// and record agree. Today's date is 2027-04-05.
TEST_P(ReceiptPaper, AReceiptEnteredForAnotherDayPrintsItsStoredDayAndNumber) {
    struct TCase {
        const char* Room;
        TDateTime Day; // 收款日期 as entered
        const char* Shown;
        const char* Code;
    };
    const TCase cases[] = {
        {"1-0101", EncodeDate(2027, 4, 4), "2027-04-04", "20270405001"},   // yesterday's cash
        {"1-0102", EncodeDate(2026, 12, 31), "2026-12-31", "20270405002"}, // last year's
        {"2-0301", EncodeDate(2027, 4, 5), "2027-04-05", "20270405003"},   // today's
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        auto window = OpenCollection();
        FindHouse(*window, c.Room);
        window->SelectAllClick();
        window->dtpJFdate->SetDate(c.Day);
        User.Form(BuildAndClosePreview());
        window->PrintClick();
        EXPECT_NE(PreparedText(window->vrReport1).find("收款日期：" + String(c.Shown) + " "), String::npos)
            << "the preview: " << PreparedText(window->vrReport1);
        User.Form(BuildAndClosePreview());
        window->CollectClick(); // 是 to every question: the receipt printed
        ASSERT_EQ(window->LastReceipt(), c.Code);
        EXPECT_EQ(User.Pending(), 0);
        const String printed = PreparedText(window->vrReport1);
        EXPECT_NE(printed.find("收款单号：" + String(c.Code) + " "), String::npos) << printed;
        EXPECT_NE(printed.find("收款日期：" + String(c.Shown) + " "), String::npos) << printed;
        EXPECT_EQ(One("select F_JFdate from T_wyFKrec where F_code = '" + String(c.Code) + "'"), c.Shown);
    }
    // The receipt query by 交款日期: yesterday's receipt alone.
    auto query = Open<TfrmJFSKbillTJ>();
    for (TDateTimePicker* picker : {query->dtpFromDate, query->dtptoDate}) {
        picker->SetDate(EncodeDate(2027, 4, 4));
        picker->SetChecked(true);
    }
    query->QueryClick();
    ASSERT_EQ(query->QryTable->RecordCount(), 1);
    EXPECT_EQ(query->QryTable->FieldByName("F_code")->AsString(), "20270405001");
}

ORV_APP_ON_BOTH_ENGINES(ReceiptPaper);

// ---- the server going away after the commit ------------------------------------------------------

// The COMMIT and its answer pass; the receipt read back to print it, and the list, cannot be read:
// one box says the collection was saved with its number, and that neither the receipt nor the
// list could be done, never that nothing was saved. The window shows no figure until it can read
// again; a click on the house then reads the rows.
TEST_F(ThroughRelay, ACollectionSavedJustBeforeTheServerGoesIsToldSavedWithItsNumber) {
    auto window = OpenCollection();
    FindHouse(*window, "1-0101");
    TickWhere(*window, "F_SFname", "物业管理费");
    CutOffAt("from T_wyFKrec where F_code");
    Messages.clear();
    window->CollectClick();
    ASSERT_EQ(Messages.size(), 3u) << "two questions and one box";
    EXPECT_EQ(Messages[2].second, 2);
    EXPECT_EQ(Messages[2].first, MsgCollected("20270405001") + "\n" + MsgReceiptNotPrinted + "，" +
                                     MsgListNotRefreshed + "：" + MsgServerWhyUnreached + "。" +
                                     MsgServerAwayReconnects);
    // What libpq said, for whoever helps, behind 详细信息 (the relay closed the connection).
    EXPECT_NE(LastMessageParts.Details.find("server closed the connection"), String::npos)
        << LastMessageParts.Details;
    for (const char* never : {"没有完成", "没有保存", "保存失败"})
        EXPECT_EQ(Messages[2].first.find(never), String::npos) << never;
    EXPECT_TRUE(User.Requests().empty()) << "nothing printed";
    EXPECT_EQ(window->LastReceipt(), "20270405001");
    EXPECT_EQ(Held("select F_code, F_XDnum, F_FKprice from T_wyFKrec"), "20270405001|1|129.7500");
    // No list reads as an answer.
    EXPECT_TRUE(window->Unread());
    EXPECT_TRUE(window->lblUnread->Visible());
    EXPECT_EQ(window->lblUnread->Caption(), MsgHouseFeesUnread);
    EXPECT_FALSE(window->bSK->Enabled());
    for (TCustomNumEdit* box : std::initializer_list<TCustomNumEdit*>{window->rceQFnum, window->ceQFprice,
                                                                      window->ceBankPrice, window->ceFKprice})
        EXPECT_EQ(box->PaintedText(), "") << box->Name();
    EXPECT_FALSE(window->QryTable1->Active());
    // The server can be reached again: a click on the house reads its rows.
    Relay->SetRefusing(false);
    Messages.clear();
    window->DBGridGx1->OnCellClick(nullptr);
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(window->Unread());
    EXPECT_FALSE(window->lblUnread->Visible());
    EXPECT_EQ(window->QFnum(), UnpaidRows(House101));
    EXPECT_EQ(window->ceQFprice->PaintedText(), "￥124.60");
    EXPECT_EQ(window->rceQFnum->PaintedText(), IntToStr(UnpaidRows(House101)));
}

// While the server cannot be reached, 收款 tells one box (the collection's), and the rows it reads
// again after it tell nothing more, also for a click that did not come from the display; the
// house does not read as paid.
TEST_F(ThroughRelay, WhileTheServerCannotBeReachedACollectionTellsOneBox) {
    auto window = OpenCollection();
    FindHouse(*window, "1-0101");
    window->SelectAllClick();
    CutOff();
    Messages.clear();
    window->CollectClick();
    ASSERT_EQ(Messages.size(), 3u) << "two questions and one box";
    EXPECT_EQ(Messages[2].first, "保存失败：" + MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone);
    EXPECT_TRUE(User.Requests().empty()) << "nothing printed";
    EXPECT_TRUE(window->Unread());
    EXPECT_EQ(window->rceQFnum->PaintedText(), "");
    EXPECT_EQ(window->ceQFprice->PaintedText(), "");
    EXPECT_FALSE(window->bSK->Enabled());
    EXPECT_EQ(Held("select count(*) from T_wyFKrec"), "0");
    Relay->SetRefusing(false);
    window->DBGridGx1->OnCellClick(nullptr);
    EXPECT_FALSE(window->Unread());
    EXPECT_EQ(window->QFnum(), UnpaidRows(House101));
    EXPECT_EQ(window->ceQFprice->PaintedText(), "￥254.35");
    EXPECT_EQ(Messages.size(), 3u);
    // A search tells its own failure; the emptied house list is no answer either.
    CutOff();
    window->QueryHouses();
    ASSERT_EQ(Messages.size(), 4u);
    EXPECT_EQ(Messages[3].first, "打开失败：" + MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone);
    EXPECT_EQ(window->lblUnread->Caption(), MsgHousesUnread);
    EXPECT_EQ(window->ceQFprice->PaintedText(), "");
    Relay->SetRefusing(false);
    window->QueryHouses();
    EXPECT_FALSE(window->Unread());
    EXPECT_EQ(window->ceQFprice->PaintedText(), "￥254.35");
    EXPECT_EQ(Messages.size(), 4u);
}

// The network loses the collection's COMMIT on its way, so the server never commits it: the
// collection is looked up on the connection opened again, not found, and the cashier is told in
// one box, every line in the program's words, that it was looked up and nothing was saved, what
// the engine said behind 详细信息; the house owes its rows still.
TEST_F(ThroughRelay, ACollectionWhoseCommitNeverReachedTheServerIsToldNotSaved) {
    auto window = OpenCollection();
    FindHouse(*window, "1-0101");
    window->SelectAllClick();
    Relay->DropNextMessageWith("COMMIT");
    Messages.clear();
    window->CollectClick();
    EXPECT_EQ(Relay->MessagesDropped(), 1);
    ASSERT_EQ(Messages.size(), 3u) << "two questions and one box";
    EXPECT_EQ(Messages[2].first, "保存失败：" + MsgServerWhyClosed + "。\n" + MsgCommitNotFound);
    EXPECT_NE(LastMessageParts.Details.find("it was not committed"), String::npos)
        << LastMessageParts.Details;
    EXPECT_TRUE(User.Requests().empty()) << "nothing printed";
    EXPECT_TRUE(window->LastReceipt().empty());
    EXPECT_EQ(Held("select count(*) from T_wyFKrec"), "0");
    EXPECT_EQ(window->QFnum(), UnpaidRows(House101));
}

// A void whose list cannot be read again afterwards is told done, in one box; the receipts' count
// says the list was not read. A void that fails tells its own failure only.
TEST_F(ThroughRelay, AVoidSavedJustBeforeTheServerGoesIsToldDone) {
    auto window = OpenCollection();
    FindHouse(*window, "1-0101");
    window->SelectAllClick();
    Answer = 1;
    SetShowMessHandler([this](const String& text, int kind) {
        Messages.emplace_back(text, kind);
        return kind == 1 && text == MsgPrintReceipt ? 2 : 1;
    });
    window->CollectClick();
    ASSERT_EQ(window->LastReceipt(), "20270405001");
    window.reset();

    auto query = Open<TfrmJFSKbillTJ>();
    query->QueryClick();
    ASSERT_EQ(query->QryTable->RecordCount(), 1);
    EXPECT_EQ(query->StatusBar->Panels(2)->Text(), "记录数/1");
    CutOffAt("from T_wyFKrec Where (F_code <> '')");
    Messages.clear();
    query->tbDelClick();
    ASSERT_EQ(Messages.size(), 2u) << "the question and one box";
    EXPECT_EQ(Messages[1].first, MsgReceiptVoided("20270405001") + "\n" + MsgListNotRefreshed + "：" +
                                     MsgServerWhyUnreached + "。" + MsgServerAwayReconnects);
    EXPECT_EQ(Held("select count(*) from T_wyFKrec"), "0");
    EXPECT_EQ(Held("select count(*) from T_wyFYrec where F_JFcode <> ''"), "0");
    EXPECT_FALSE(query->QryTable->Active());
    EXPECT_EQ(query->StatusBar->Panels(2)->Text(), "记录数/" + MsgListUnread);
    // 查询 once the server can be reached: the list as it is.
    TDbEngine::SetStatementObserver(nullptr);
    Relay->SetRefusing(false);
    query->QueryClick();
    EXPECT_EQ(query->StatusBar->Panels(2)->Text(), "记录数/0");
    EXPECT_EQ(Messages.size(), 2u);
}

// A list window's row deleted just before the server goes: one box says it was deleted and that
// the list could not be refreshed; the count says the list was not read.
TEST_F(ThroughRelay, ARegistersDeletionWhoseListCannotBeReadAgainIsToldDone) {
    auto list = Open<TfrmWYyskGL>();
    ASSERT_TRUE(list->QryTable->Locate("F_mainID", House301));
    EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：1");
    CutOffAt("F_empName,F_memo1,F_operFlag");
    Messages.clear();
    User.Answer(IDOK); // 真的要删除……吗？
    list->DeleteClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, MsgRowDeleted + "\n" + MsgListNotRefreshed + "：" + MsgServerWhyUnreached +
                                     "。" + MsgServerAwayReconnects);
    EXPECT_EQ(Held("select count(*) from T_YSKrec"), "0");
    EXPECT_FALSE(list->QryTable->Active());
    EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：" + MsgListUnread);
}

} // namespace
