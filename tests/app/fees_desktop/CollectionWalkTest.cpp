// Fee collection walked through on a real display with a window manager (Xvfb and openbox,
// started by the test), as a new cashier on the seeded database: open 收取物业费 from the main
// window, find a house, tick its rows, grant a discount, take cash with change, print the receipt
// from its preview to the PDF printer and collect; then pay another house from its prepayment
// account; and yesterday's cash entered today, whose receipt reads yesterday. Screenshots are kept
// in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "PdfInfo.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/desktop/DesktopButton.h"
#include "app/desktop/RealInput.h"
#include "app/desktop/XServer.h"

#include "app/fees/FeeCollection.h"
#include "app/fees/uDLGFKman.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/Printers.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "report/vrPrintDialog.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"

#include <algorithm>

namespace {

class CollectionWalk : public FeesWalk {
protected:
    void StartAsNewCashier() {
        StartSeeded();
        if (HasFatalFailure()) return;
        // House 1 owes 100.50 and 20.25; house 3 owes 60.00 and holds 100.00 in prepayment.
        for (const auto& [house, room, item, total] :
             {std::tuple{1, seed::RoomCode(0), "物业管理费", "100.5"}, std::tuple{1, seed::RoomCode(0), "卫生费", "20.25"},
              std::tuple{3, seed::RoomCode(2), "物业管理费", "60"}})
            dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, F_SFname, F_amount, "
                           "F_price, F_totalPrice) values (" +
                           IntToStr(house) + ", '" + seed::EstateA + "', '" + room + "', '2026-03-31', '按自定义', '" +
                           item + "', 1, " + total + ", " + total + ")");
        dmData->RunSQL("insert into T_YSKrec (F_mainID, F_XQname, F_SFdate, F_price, F_memo1, F_OperFlag) values (3, '" +
                       seed::EstateA + "', '2026-03-01', 100, '存入', 1)");
    }
    // The estate and the room typed over the search boxes, and the search button clicked.
    static void Find(TfrmWuyeFYjsgl* w, const String& room, TStepPlace where = TStepPlace::current()) {
        TypeOver(w->cbbXQname, seed::EstateA, where);
        RealKey(w->cbbXQname, VK_TAB, TShiftState(), where); // out of the box, its completion list closed
        TypeOver(w->edtQRYcode, room, where);
        RealClick(w->SpeedButton1, where);
    }
    // The printer chosen from the box's list as a user does: the box clicked, the list moved to it
    // with the arrow keys, Enter.
    static void ChoosePrinter(TComboBox* printers, const String& printer, TStepPlace where = TStepPlace::current()) {
        const int index = printers->Items()->IndexOf(printer);
        EXPECT_GE(index, 0) << printer << " is not offered";
        if (index < 0 || printers->ItemIndex() == index) return;
        RealClick(printers, where);
        if (!Await("the list of printers to drop down", [printers] { return printers->DroppedDown(); },
                   WalkDeadlineMs, where))
            return;
        for (int i = printers->ItemIndex(); i < index; ++i)
            RealKey(VK_DOWN, TShiftState(), where);
        for (int i = printers->ItemIndex(); i > index; --i)
            RealKey(VK_UP, TShiftState(), where);
        RealKey(VK_RETURN, TShiftState(), where);
        Await(printer + " to be chosen", [printers, index] { return printers->ItemIndex() == index; },
              WalkDeadlineMs, where);
    }
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(CollectionWalk, CashWithChangeThenFromThePrepaymentAccount) {
    StartAsNewCashier();
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        EXPECT_EQ(w->Caption(), "物业交费管理");
        EXPECT_EQ(frmWuyeFYjsgl, w);
        WalkShot("collection_open");
        Find(w, seed::RoomCode(0));
        EXPECT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), 1);
        EXPECT_EQ(w->QFnum(), 2);
        EXPECT_FALSE(w->bSK->Enabled());
        RealClick(w->Button1); // 全选
        EXPECT_EQ(w->FKprice(), StrToCurr("120.75"));
        User.Form([&](TCustomForm* inner) {
            auto* d = dynamic_cast<TdlgFKman*>(inner);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(d));
            TypeOver(d->ceYHprice, "5");
            RealKey(d->ceYHprice, VK_TAB);
            WalkShot("collection_discount");
            RealClick(d->btnOk);
            return static_cast<int>(mrNone);
        });
        RealClick(w->bYH);
        EXPECT_EQ(w->YSprice(), StrToCurr("115.75"));
        TypeOver(w->ceSKprice, "300");
        RealKey(w->ceSKprice, VK_TAB);
        EXPECT_EQ(w->ZLprice(), StrToCurr("184.25"));
        WalkShot("collection_cash");
        // The receipt's preview, printed from it to the PDF printer into the file named.
        User.Form(BuildAndClosePreview([&](TvrPreviewForm* preview) {
            EXPECT_GT(PreparedPageCount(preview->Report()), 0);
            User.Form([](TCustomForm* form) {
                auto* dialog = dynamic_cast<TvrPrintDialog*>(form);
                EXPECT_NE(dialog, nullptr);
                if (!dialog) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(dialog));
                ChoosePrinter(dialog->PrintersCB, TPrinter::PdfPrinterName);
                RealClick(dialog->OkB);
                return static_cast<int>(mrNone);
            });
            User.File(ScreenshotFolder() + "collection_receipt.pdf");
            EXPECT_TRUE(AwaitWindow(preview));
            RealClick(preview->PrintB, 8, 8);
        }));
        RealClick(w->bPrint);
        User.Answer(IDYES); // 实际收款金额为“￥300.00”，真的确认收费吗？
        User.Answer(IDNO);  // 打印此收款单据吗？ (printed above)
        RealClick(w->bSK);
        EXPECT_EQ(w->LastReceipt(), "20260315001");
        EXPECT_EQ(w->QFnum(), 0);
        WalkShot("collection_cash_done");

        // The next house pays from its prepayment account: the same room code in another building,
        // chosen in the house list.
        Find(w, seed::RoomCode(2));
        ClickCellShowing(w->DBGridGx1, seed::Building(2)); // house 3's building
        EXPECT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), 3);
        EXPECT_EQ(w->BankPrice(), StrToCurr("100"));
        RealClick(w->Button1);
        TypeOver(w->cbbSKtype, PrepaymentPayType);
        WalkShot("collection_prepaid");
        User.Answer(IDYES);
        User.Answer(IDNO);
        RealClick(w->bSK);
        EXPECT_EQ(w->LastReceipt(), "20260315002");
        EXPECT_EQ(w->BankPrice(), StrToCurr("40"));
        WalkShot("collection_prepaid_done");
        RealClick(w->Button6);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(FrmMain->ActionOf(304)->Enabled());
    ASSERT_TRUE(ClickDesktopButton(304));
    EXPECT_EQ(frmWuyeFYjsgl, nullptr);
    EXPECT_EQ(Read("select F_code, F_FKprice, F_YHprice, F_YSprice, F_SKprice, F_ZLprice, F_SKtype from T_wyFKrec "
                   "order by F_code"),
              "20260315001|120.75|5|115.75|300|184.25|现  金|20260315002|60|0|60|60|0|预收款");
    EXPECT_EQ(Read("select sum(F_price * F_OperFlag) from T_YSKrec where F_mainID = 3"), "40");
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_TRUE(FileExists(ScreenshotFolder() + "collection_receipt.pdf"));
}

// A cashier types "%" (or "_", "*", "?") into 房间编号或业主姓名 and searches: no house holds it,
// so the house list stays empty instead of listing every house.
TEST_F(CollectionWalk, TypingAWildcardIntoTheSearchListsNoHouse) {
    StartAsNewCashier();
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        Find(w, seed::RoomCode(0));
        EXPECT_FALSE(w->QryTable->IsEmpty());
        for (const char* typed : {"%", "_", "*", "?"}) {
            SCOPED_TRACE(typed);
            Find(w, typed);
            EXPECT_TRUE(w->QryTable->IsEmpty());
            EXPECT_EQ(w->edtQRYcode->Text(), typed);
            EXPECT_EQ(w->QFnum(), 0);
            if (String(typed) == "%") WalkShot("collection_search_percent");
        }
        RealClick(w->Button6);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(304));
    EXPECT_EQ(User.Pending(), 0);
}

// Yesterday's cash entered today: 收款日期 typed as yesterday, the receipt printed from its preview
// to the PDF printer once collected. The paper reads yesterday, as stored, beside the number
// taken today; 交费收款单查询 lists the receipt under yesterday.
TEST_F(CollectionWalk, YesterdaysCashPrintsItsStoredDateAndNumber) {
    StartAsNewCashier();
    const String pdf = ScreenshotFolder() + "collection_yesterday_receipt.pdf";
    DeleteFile(pdf);
    String printed;
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        Find(w, seed::RoomCode(0));
        RealClick(w->Button1); // 全选
        TypeDate(w->dtpJFdate, "2026-03-14");
        RealKey(w->dtpJFdate, VK_TAB);
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd", w->dtpJFdate->Date()), "2026-03-14");
        WalkShot("collection_yesterday");
        User.Answer(IDYES); // 实际收款金额为“￥120.75”，真的确认收费吗？
        User.Answer(IDYES); // 打印此收款单据吗？
        User.Form(BuildAndClosePreview([&](TvrPreviewForm* preview) {
            printed = PreparedText(preview->Report());
            WalkShot("collection_yesterday_receipt");
            User.Form([](TCustomForm* form) {
                auto* dialog = dynamic_cast<TvrPrintDialog*>(form);
                EXPECT_NE(dialog, nullptr);
                if (!dialog) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(dialog));
                ChoosePrinter(dialog->PrintersCB, TPrinter::PdfPrinterName);
                RealClick(dialog->OkB);
                return static_cast<int>(mrNone);
            });
            User.File(pdf);
            EXPECT_TRUE(AwaitWindow(preview));
            RealClick(preview->PrintB, 8, 8);
        }));
        RealClick(w->bSK);
        EXPECT_EQ(w->LastReceipt(), "20260315001");
        RealClick(w->Button6);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(304));
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_NE(printed.find("收款单号：20260315001 "), String::npos) << printed;
    EXPECT_NE(printed.find("收款日期：2026-03-14 "), String::npos) << printed;
    EXPECT_EQ(printed.find("2026-03-15"), String::npos) << "today's date is nowhere on it\n" << printed;
    EXPECT_EQ(Read("select F_code, F_JFdate from T_wyFKrec"), "20260315001|2026-03-14");
    ASSERT_TRUE(Await("the receipt's PDF", [&] { return FileExists(pdf); }));
    const String paper = CommandOutput("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(paper.find("2026-03-14"), String::npos) << paper;
    EXPECT_NE(paper.find("20260315001"), String::npos) << paper;

    // 交费收款单查询 by 交款日期: yesterday, ticked and typed.
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmJFSKbillTJ*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        for (TDateTimePicker* picker : {w->dtpFromDate, w->dtptoDate}) {
            TickDate(picker);
            TypeDate(picker, "2026-03-14");
        }
        RealClick(w->tbQuery);
        EXPECT_EQ(w->QryTable->RecordCount(), 1);
        EXPECT_GE(ScrollToRowWith(w->DBGridGx1, {"20260315001", "2026-03-14"}), 0);
        WalkShot("collection_yesterday_listed");
        RealClick(w->tbExit);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(402));
    EXPECT_EQ(User.Pending(), 0);
}

// Collect with the pay type the window offers, find the receipt by 现金 in 交费收款单查询, void it
// there and collect again: the new receipt takes a number of its own. The same with a receipt
// paid from the prepayment account, whose void refunds the account under the voided number.
class CollectVoidCollect : public CollectionWalk {
protected:
    // 收取物业费: finds the room, chooses the house among those listed, ticks every row, collects with the
    // pay type shown (or the one typed) without printing; answers the receipt number taken.
    String CollectAll(const String& room, int house, const String& typedPayType = String(),
                      TStepPlace where = TStepPlace::current()) {
        String code;
        User.Form([&](TCustomForm* form) {
            auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
            EXPECT_NE(w, nullptr);
            if (!w) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(w, true, where));
            Find(w, room);
            // The room code is one of several buildings': the house's building clicked in the list.
            ClickCellShowing(w->DBGridGx1, seed::Building(house - 1), TShiftState(), where);
            EXPECT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), house);
            RealClick(w->Button1, where); // 全选
            if (!typedPayType.empty()) TypeOver(w->cbbSKtype, typedPayType, where);
            User.Answer(IDYES); // 实际收款金额为…，真的确认收费吗？
            User.Answer(IDNO);  // 打印此收款单据吗？
            RealClick(w->bSK);
            code = w->LastReceipt();
            WalkShot("walk_void_collected_" + code);
            RealClick(w->Button6);
            return static_cast<int>(mrCancel);
        });
        EXPECT_TRUE(ClickDesktopButton(304, where));
        EXPECT_EQ(User.Pending(), 0);
        return code;
    }
    // 交费收款单查询: types the pay type, 查询, and voids the receipt of that number when listed;
    // answers the numbers 查询 listed.
    std::vector<String> FindAndVoid(const String& payType, const String& code,
                                    TStepPlace where = TStepPlace::current()) {
        std::vector<String> listed;
        User.Form([&](TCustomForm* form) {
            auto* w = dynamic_cast<TfrmJFSKbillTJ*>(form);
            EXPECT_NE(w, nullptr);
            if (!w) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(w, true, where));
            TypeOver(w->cbbSKtype, payType, where);
            RealClick(w->tbQuery);
            TADOQuery* q = w->QryTable;
            for (q->First(); q->Active() && !q->Eof(); q->Next())
                listed.push_back(q->FieldByName("F_code")->AsString());
            WalkShot("walk_void_found_" + code);
            if (std::find(listed.begin(), listed.end(), code) != listed.end()) {
                ClickCellShowing(w->DBGridGx1, code, TShiftState(), where);
                EXPECT_EQ(q->FieldByName("F_code")->AsString(), code);
                User.Answer(IDYES); // 真的要删除当前交款单 “…”吗？
                RealClick(w->tbDel);
                WalkShot("walk_void_voided_" + code);
            }
            RealClick(w->tbExit);
            return static_cast<int>(mrCancel);
        });
        EXPECT_TRUE(ClickDesktopButton(402, where));
        EXPECT_EQ(User.Pending(), 0);
        return listed;
    }
};

TEST_F(CollectVoidCollect, AVoidedReceiptsNumberIsNotTakenAgain) {
    StartAsNewCashier();
    const String cash = CollectAll(seed::RoomCode(0), 1);
    EXPECT_EQ(cash, "20260315001");
    EXPECT_EQ(Read("select F_SKtype from T_wyFKrec where F_code = '" + cash + "'"), "现  金");
    // The query's cash choice, as the option table spells it, finds the receipt.
    EXPECT_EQ(FindAndVoid("现金", cash), std::vector<String>{cash});
    EXPECT_EQ(Read("select count(*) from T_wyFKrec"), "0");
    const String again = CollectAll(seed::RoomCode(0), 1);
    EXPECT_EQ(again, "20260315002");

    // Paid from the prepayment account: the void refunds it under the voided receipt's number, and
    // the next receipt of the house has another number.
    const String prepaid = CollectAll(seed::RoomCode(2), 3, PrepaymentPayType);
    EXPECT_EQ(prepaid, "20260315003");
    EXPECT_EQ(FindAndVoid(PrepaymentPayType, prepaid), std::vector<String>{prepaid});
    EXPECT_EQ(Read("select F_billCode, F_price, F_OperFlag from T_YSKrec where F_memo1 = '作废收款单退回'"),
              prepaid + "|60|1");
    const String prepaidAgain = CollectAll(seed::RoomCode(2), 3, PrepaymentPayType);
    EXPECT_EQ(prepaidAgain, "20260315004");
    EXPECT_NE(Read("select F_billCode from T_YSKrec where F_memo1 = '作废收款单退回'"), prepaidAgain);
    EXPECT_EQ(Read("select F_code from T_wyFKrec order by F_code"), again + "|" + prepaidAgain);
    EXPECT_EQ(Read("select sum(F_price * F_OperFlag) from T_YSKrec where F_mainID = 3"), "40");
}

} // namespace
