// The receipt query on the collection scenario, headless: each filter's rule, the settled rows
// following the receipt at the cursor, and 删除 voiding through the void unit (the question, the
// refund of a "预收款" receipt, rows back in collection and arrears, a failure changing nothing),
// on the file and on the server; the causes of a failed save, which the file's own states make, on
// the file.
#include "CollectionFixture.h"
#include "TickAllUnpaid.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/fees/FeeTables.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWYQKbillTJ.h"

#include "db/SqliteDatabase.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/FileUtils.h"
#include "rtl/ScopeGuards.h"

#include <functional>

namespace {

class ReceiptQuery : public OnEngines<Collection> {
protected:
    void SetUp() override {
        Collection::SetUp();
        if (HasFatalFailure()) return;
        Deposit(House301, "10");
        Cash = Collect(House101, "1号楼", "现  金", EncodeDate(2027, 3, 1));
        Prepaid = Collect(House301, "21号楼", PrepaymentPayType, EncodeDate(2027, 4, 5));
        ASSERT_EQ(Cash, "20270405001");
        ASSERT_EQ(Prepaid, "20270405002");
        ASSERT_EQ(Balance(House301), "6.97");
    }
    // Collects every unpaid row of the house under a receipt of that building, pay type and date.
    String Collect(int house, const String& building, const String& payType, TDateTime day) {
        TADOQuery rows;
        TFeeReceipt receipt;
        TickAllUnpaid(rows, Dm->ADOcnn(), house, receipt);
        receipt.XQname = "绿园";
        receipt.LDcode = building;
        receipt.FZcode = house == House101 ? "1-0101" : "2-0301";
        receipt.FZname = house == House101 ? "王一" : "王三";
        receipt.SKtype = payType;
        receipt.SKprice = receipt.YSprice();
        receipt.JFdate = day;
        String code;
        EXPECT_TRUE(CollectFees(&rows, receipt, code)) << LastMessage();
        return code;
    }
    std::unique_ptr<TfrmJFSKbillTJ> OpenQuery() {
        auto window = std::make_unique<TfrmJFSKbillTJ>(nullptr);
        window->Show();
        return window;
    }
    static std::vector<String> Codes(TfrmJFSKbillTJ& window) {
        std::vector<String> codes;
        TADOQuery* query = window.QryTable;
        if (!query->Active()) return codes;
        for (query->First(); !query->Eof(); query->Next())
            codes.push_back(query->FieldByName("F_code")->AsString());
        query->First();
        return codes;
    }
    int Questions() const {
        int count = 0;
        for (const auto& [text, kind] : Messages)
            count += kind == 1;
        return count;
    }
    String Cash, Prepaid;
};

TEST_P(ReceiptQuery, EachFilterKeepsToItsRule) {
    auto window = OpenQuery();
    EXPECT_EQ(window->Caption(), "交费收款单查询统计");
    window->QueryClick();
    EXPECT_EQ(Codes(*window), (std::vector<String>{Cash, Prepaid}));
    EXPECT_EQ(window->StatusBar->Panels(2)->Text(), "记录数/2");
    struct TCase {
        const char* Name;
        std::function<void(TfrmJFSKbillTJ&)> Set;
        std::vector<String> Expected;
    };
    const TCase cases[] = {
        {"building from the start", [](TfrmJFSKbillTJ& w) { w.edtLDcode->SetText("1"); }, {"20270405001"}},
        {"building not inside", [](TfrmJFSKbillTJ& w) { w.edtLDcode->SetText("号楼"); }, {}},
        {"room anywhere", [](TfrmJFSKbillTJ& w) { w.edtFZcode->SetText("030"); }, {"20270405002"}},
        {"owner anywhere", [](TfrmJFSKbillTJ& w) { w.edtFZname->SetText("三"); }, {"20270405002"}},
        {"estate anywhere", [](TfrmJFSKbillTJ& w) { w.cbbXQname->SetText("园"); }, {"20270405001", "20270405002"}},
        {"operator", [](TfrmJFSKbillTJ& w) { w.cbbOperName->SetText("dmi"); }, {"20270405001", "20270405002"}},
        {"pay type contained", [](TfrmJFSKbillTJ& w) { w.cbbSKtype->SetText("收款"); }, {"20270405002"}},
        {"pay type 预收款", [](TfrmJFSKbillTJ& w) { w.cbbSKtype->SetText("预收款"); }, {"20270405002"}},
        // The cash receipt is stored as the collection offers it, "现  金"; the option table's "现金",
        // the list's "现    金" and a full-width blank find it alike.
        {"cash as the option table spells it",
         [](TfrmJFSKbillTJ& w) { w.cbbSKtype->SetText("现金"); },
         {"20270405001"}},
        {"cash as the list spells it",
         [](TfrmJFSKbillTJ& w) { w.cbbSKtype->SetText("现    金"); },
         {"20270405001"}},
        {"cash with a full-width blank",
         [](TfrmJFSKbillTJ& w) { w.cbbSKtype->SetText("现\u3000金"); },
         {"20270405001"}},
        {"blanks alone filter nothing", [](TfrmJFSKbillTJ& w) { w.cbbSKtype->SetText("  "); },
         {"20270405001", "20270405002"}},
        {"a wildcard is a character", [](TfrmJFSKbillTJ& w) { w.cbbSKtype->SetText("现%"); }, {}},
        {"paid from", [](TfrmJFSKbillTJ& w) {
             w.dtpFromDate->SetDate(EncodeDate(2027, 4, 5));
             w.dtpFromDate->SetChecked(true);
         }, {"20270405002"}},
        {"paid to", [](TfrmJFSKbillTJ& w) {
             w.dtptoDate->SetDate(EncodeDate(2027, 4, 4));
             w.dtptoDate->SetChecked(true);
         }, {"20270405001"}},
    };
    for (const TCase& c : cases) {
        auto fresh = OpenQuery();
        c.Set(*fresh);
        fresh->QueryClick();
        EXPECT_EQ(Codes(*fresh), c.Expected) << c.Name;
        EXPECT_EQ(fresh->StatusBar->Panels(2)->Text(), "记录数/" + IntToStr(static_cast<int>(c.Expected.size())))
            << c.Name;
    }
}

// What is typed into the query's filters is taken as typed: "%", "_", "*" and "?" list no receipt
// (none holds them), instead of every receipt.
TEST_P(ReceiptQuery, WildcardsTypedIntoTheFiltersListNoReceipt) {
    const std::vector<std::function<TCustomEdit*(TfrmJFSKbillTJ&)>> edits = {
        [](TfrmJFSKbillTJ& w) { return static_cast<TCustomEdit*>(w.edtFZname); },
        [](TfrmJFSKbillTJ& w) { return static_cast<TCustomEdit*>(w.edtFZcode); },
        [](TfrmJFSKbillTJ& w) { return static_cast<TCustomEdit*>(w.edtLDcode); },
    };
    for (const auto& edit : edits)
        for (const char* text : {"%", "_", "*", "?", "王%", "%三"}) {
            auto window = OpenQuery();
            edit(*window)->SetText(text);
            window->QueryClick();
            EXPECT_TRUE(Codes(*window).empty()) << edit(*window)->Name() << " " << text;
        }
    for (const char* text : {"%", "_", "*"}) {
        auto window = OpenQuery();
        window->cbbXQname->SetText(text);
        window->cbbSKtype->SetText("");
        window->QueryClick();
        EXPECT_TRUE(Codes(*window).empty()) << text;
        auto byType = OpenQuery();
        byType->cbbSKtype->SetText(text);
        byType->QueryClick();
        EXPECT_TRUE(Codes(*byType).empty()) << text;
    }
}

TEST_P(ReceiptQuery, TheSettledRowsFollowTheReceiptAtTheCursor) {
    auto window = OpenQuery();
    window->QueryClick();
    auto footer = [&] { return window->DBGridGx2->FooterValueText(0, window->DBGridGx2->ColumnByFieldName("F_totalPrice")); };
    EXPECT_EQ(window->QryDetail->RecordCount(), 5);
    EXPECT_EQ(footer(), "￥254.35");
    window->NextClick();
    EXPECT_EQ(window->QryTable->FieldByName("F_code")->AsString(), Prepaid);
    EXPECT_EQ(window->QryDetail->RecordCount(), 4);
    EXPECT_EQ(footer(), "￥103.03");
    for (window->QryDetail->First(); !window->QryDetail->Eof(); window->QryDetail->Next())
        EXPECT_EQ(window->QryDetail->FieldByName("F_JFcode")->AsString(), Prepaid);
    window->FirstClick();
    EXPECT_EQ(window->QryDetail->RecordCount(), 5);
}

TEST_P(ReceiptQuery, VoidingAsksThenReturnsTheRowsAndTheRefund) {
    auto window = OpenQuery();
    // An empty list asks nothing.
    window->edtFZcode->SetText("no such room");
    window->QueryClick();
    window->tbDelClick();
    EXPECT_EQ(Questions(), 0);

    window->edtFZcode->SetText("2-0301");
    window->QueryClick();
    ASSERT_EQ(Codes(*window), (std::vector<String>{Prepaid}));
    // No: nothing changes.
    Answer = 2;
    window->tbDelClick();
    EXPECT_EQ(Messages.back(), (std::pair<String, int>{"真的要删除当前交款单 “20270405002”吗？", 1}));
    EXPECT_EQ(One("select count(*) from T_wyFKrec"), "2");
    // Yes: the receipt goes, its rows are unpaid, the prepayment comes back.
    Answer = 1;
    window->tbDelClick();
    EXPECT_EQ(Codes(*window), std::vector<String>{});
    EXPECT_EQ(window->StatusBar->Panels(2)->Text(), "记录数/0");
    EXPECT_EQ(window->QryDetail->RecordCount(), 0);
    EXPECT_EQ(One("select count(*) from T_wyFKrec where F_code = '" + Prepaid + "'"), "0");
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_JFcode <> '' and F_mainID = " + IntToStr(House301)), "0");
    EXPECT_EQ(PrepaymentBalance(House301), StrToCurr("110"));
    // Back in collection and in the arrears, all four rows.
    auto collection = OpenCollection();
    FindHouse(*collection, "2-0301");
    EXPECT_EQ(collection->QFnum(), 4);
    EXPECT_EQ(collection->QFprice(), Money("103.03"));
    auto arrears = std::make_unique<TfrmWYQKbillTJ>(nullptr);
    arrears->Show();
    arrears->edtFZcode->SetText("2-0301");
    arrears->QueryClick();
    EXPECT_EQ(arrears->QryDetail->RecordCount(), 4);
    // The other receipt stands.
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_JFflag = true and F_JFcode = '" + Cash + "'"), "5");
}

// Two stations void the same receipt at once: the one that comes second is told that the receipt
// was voided meanwhile, its list no longer shows it, and the prepayment comes back once.
TEST_P(ReceiptQuery, TheSecondStationToVoidAReceiptIsToldItWasVoidedMeanwhile) {
    auto window = OpenQuery();
    window->edtFZcode->SetText("2-0301");
    window->QueryClick();
    ASSERT_EQ(Codes(*window), (std::vector<String>{Prepaid}));
    {
        // The other station, on its own connection to the file, voids it first.
        TdmData other(nullptr);
        ASSERT_TRUE(other.DataModuleCreate());
        TdmData* const here = dmData;
        dmData = &other;
        TScopeExit back([&] { dmData = here; });
        ASSERT_TRUE(VoidReceipt(Prepaid)) << LastMessage();
    }
    Messages.clear();
    Answer = 1;
    window->tbDelClick();
    EXPECT_EQ(Messages,
              (std::vector<std::pair<String, int>>{{"真的要删除当前交款单 “20270405002”吗？", 1},
                                                   {"交款单 “20270405002” 已被其他用户删除！", 2}}));
    EXPECT_EQ(Codes(*window), std::vector<String>{});
    EXPECT_EQ(One("select count(*) from T_YSKrec where F_billCode = '" + Prepaid + "'"), "1");
    EXPECT_EQ(PrepaymentBalance(House301), StrToCurr("110"));
}

TEST_P(ReceiptQuery, AVoidReopensRowsOutsideTheFilter) {
    // A row of the receipt now bearing another estate's text: the filter does not show it, the
    // void reopens it all the same.
    Dm->RunSQL("update T_wyFYrec set F_XQname = '绿园二期' where F_JFcode = '" + Cash + "' and F_SFname = '水费'");
    auto window = OpenQuery();
    window->cbbXQname->SetText("绿园");
    window->edtFZcode->SetText("1-0101");
    window->QueryClick();
    ASSERT_EQ(Codes(*window), (std::vector<String>{Cash}));
    window->tbDelClick();
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_JFflag = true or F_JFcode <> ''"), "4")
        << "only the other receipt's rows stay paid";
}

TEST_P(ReceiptQuery, AFailingVoidShowsTheSaveMessageAndChangesNothing) {
    RefuseWrites("refuse_refund", "INSERT", "T_YSKrec");
    auto window = OpenQuery();
    window->QueryClick();
    window->LastClick();
    ASSERT_EQ(window->QryTable->FieldByName("F_code")->AsString(), Prepaid);
    Messages.clear();
    window->tbDelClick();
    EXPECT_EQ(LastMessage(), "保存失败：" + MsgCauseRefused);
    EXPECT_EQ(Codes(*window), (std::vector<String>{Cash, Prepaid}));
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_JFflag = true and F_JFcode = '" + Prepaid + "'"), "4");
    EXPECT_EQ(Balance(House301), "6.97");
}

// A collection that cannot be saved says why in the program's words, first: a pay type longer
// than its 50 characters, an amount a money column does not hold, a lock of another program, a
// read-only file, a full disk; the connection is blamed only for a file that can no longer be
// reached. Nothing is written.
class SaveFailureCauses : public Collection {
protected:
    // Collects every unpaid row of 1-0101 with that pay type and amount received; true when saved.
    bool CollectHouse101(const String& payType, Currency received) {
        TADOQuery rows;
        TFeeReceipt receipt;
        TickAllUnpaid(rows, Dm->ADOcnn(), House101, receipt);
        receipt.XQname = "绿园";
        receipt.LDcode = "1";
        receipt.FZcode = "1-0101";
        receipt.FZname = "王一";
        receipt.SKtype = payType;
        receipt.SKprice = received;
        receipt.JFdate = EncodeDate(2027, 4, 5);
        String code;
        return CollectFees(&rows, receipt, code);
    }
    String Written() {
        return One("select count(*) from T_wyFKrec where F_FZcode <> 'filler'") + "|" +
               One("select count(*) from T_wyFYrec where F_JFflag = true");
    }
};

TEST_F(SaveFailureCauses, EachFailureNamesItsCause) {
    const Currency due = Money("254.35");
    struct TCase {
        const char* Name;
        String PayType;
        Currency Received;
        std::function<void()> Before, After;
        String Cause;
    };
    std::unique_ptr<TSqliteDatabase> other;
    const TCase cases[] = {
        {"a pay type of 51 characters", String(51, 'x'), due, {}, {}, MsgCauseTextTooLong},
        {"a Chinese pay type of 51 characters",
         [] {
             String t;
             for (int i = 0; i < 51; ++i)
                 t += "现";
             return t;
         }(),
         due,
         {},
         {},
         MsgCauseTextTooLong},
        {"an amount of 1e11", "现金", StrToCurr("100000000000"), {}, {}, MsgCauseAmountTooLarge},
        {"another program writing", "现金", due,
         [&] {
             other = std::make_unique<TSqliteDatabase>();
             other->Open(Prog() + "data/wuyegl.mdb", DatabasePassword);
             other->ExecuteSql("BEGIN IMMEDIATE");
             other->ExecuteSql("UPDATE SysInfo SET F_Mem = F_Mem");
             Dm->ADOcnn()->Database().SetBusyTimeout(50);
         },
         [&] {
             other.reset();
             Dm->ADOcnn()->Database().SetBusyTimeout(8000);
         },
         MsgCauseLocked},
        {"a read-only file", "现金", due, [&] { Dm->ADOcnn()->Database().ExecuteSql("PRAGMA query_only=1"); },
         [&] { Dm->ADOcnn()->Database().ExecuteSql("PRAGMA query_only=0"); }, MsgCauseReadOnly},
        // The file gone away is the cause, named first.
        {"the database file moved away", "现金", due,
         [&] { ASSERT_TRUE(RenameFile(Prog() + "data/wuyegl.mdb", Prog() + "data/away.mdb")); },
         [&] {
             Dm->ADOcnn()->Close();
             ASSERT_TRUE(RenameFile(Prog() + "data/away.mdb", Prog() + "data/wuyegl.mdb"));
         },
         MsgCauseFileMoved},
        {"a full disk", "现金", due,
         [&] {
             // The file may grow no more, and its pages are filled up to the last few bytes.
             auto count = Dm->ADOcnn()->Database().Prepare("PRAGMA page_count");
             count->Step();
             const Int64 pages = count->ColumnInt64(0);
             count.reset();
             Dm->ADOcnn()->Database().ExecuteSql("PRAGMA max_page_count=" + std::to_string(pages));
             for (int size : {4000, 1000, 200, 40, 1})
                 try {
                     for (;;)
                         Dm->ADOcnn()->Execute("insert into T_wyFKrec (F_FZcode, F_memo1) values ('filler', '" +
                                               String(static_cast<size_t>(size), 'f') + "')");
                 } catch (const EDatabaseError&) {
                 }
         },
         [&] { Dm->ADOcnn()->Database().ExecuteSql("PRAGMA max_page_count=1073741823"); }, MsgCauseDiskFull},
    };
    const String before = Written();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        if (c.Before) c.Before();
        EXPECT_FALSE(CollectHouse101(c.PayType, c.Received));
        if (c.After) c.After();
        ASSERT_FALSE(Messages.empty());
        const String& told = Messages.back().first;
        EXPECT_EQ(told, "保存失败：" + c.Cause);
        EXPECT_EQ(Messages.back().second, 3);
        EXPECT_EQ(Written(), before);
    }
    // What fits is saved: the largest amount at the money places.
    Messages.clear();
    EXPECT_TRUE(CollectHouse101(String(50, 'x'), StrToCurr("99999999999.99")));
    EXPECT_TRUE(Messages.empty());
}

ORV_APP_ON_BOTH_ENGINES(ReceiptQuery);

} // namespace
