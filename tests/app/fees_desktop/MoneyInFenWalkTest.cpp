// Amounts in whole fen, walked on a real display with a window manager (Xvfb and openbox, started
// by the test), as an office does it: 生成物业费 bills an estate whose houses measure 89.5 and
// 93.07 m² at 1.55 a square metre, and its residents at 14.3758 each; 收取物业费 then collects
// one house in cash and one from its prepayment account, the cashier typing the total the window
// shows key by key; a row an older database keeps with four decimals is collected by the amount it
// shows. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/fees/FeeCollection.h"
#include "app/fees/uDLGwyfySCedit.h"
#include "app/fees/uFrmWYFYscgl.h"
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"
#include "report/vrPreview.h"
#include "rtl/DateUtils.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

namespace {

const String Estate = "滨江苑";

// The amount a text shows ("￥1,234.56" or "本次交款：￥181.86 ..."): the digits after the first
// "￥" up to the next blank, without separators.
Currency ShownAmount(const String& text) {
    const size_t sign = text.find("￥");
    if (sign == String::npos) return Currency::FromInt(-1);
    String digits;
    for (size_t i = sign + String("￥").size(); i < text.size() && text[i] != ' '; ++i)
        if (text[i] != ',') digits += text[i];
    return StrToCurr(digits);
}

// Whether every stored amount is a whole number of fen.
bool WholeFen(const String& amounts) {
    TStringList list;
    list.SetDelimiter('|');
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(amounts);
    for (int i = 0; i < list.Count(); ++i)
        if (StrToCurr(list.Strings(i)).Value % 100 != 0) return false;
    return list.Count() > 0;
}

class MoneyInFenWalk : public FeesWalk {
protected:
    void StartTheOffice() {
        StartSeeded();
        if (HasFatalFailure()) return;
        dmData->RunSQL("insert into T_XQinfo (F_code, F_name) values ('095', '" + Estate + "')");
        for (const char* house : {"'1', 'B-101', '赵一', 89.5, 3", "'1', 'B-102', '赵二', 93.07, 1"})
            dmData->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_buildArea, F_ZHnum, "
                           "F_curStatus) values ('" + Estate + "', " + house + ", '已入住')");
        // The seed's area item at 1.55 a square metre, its resident item at 14.3758 a resident.
        dmData->RunSQL("update T_FYinfo set F_SFprice = 1.55 where F_name = '物业费'");
        dmData->RunSQL("update T_FYinfo set F_SFprice = 14.3758 where F_name = '卫生费'");
        dmData->RunSQL("insert into T_YSKrec (F_mainID, F_XQname, F_SFdate, F_price, F_memo1, F_OperFlag) "
                       "select F_ID, '" + Estate + "', '2027-03-01', 500, '存入', 1 from T_FCinfo where F_code = 'B-102'");
        // A row an older database keeps with four decimals (shown ￥43.13), and 50.00 in prepayment.
        dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, F_SFname, F_amount, "
                       "F_price, F_totalPrice) values (1, '" + seed::EstateA + "', '" + seed::RoomCode(0) +
                       "', '2027-03-31', '按自定义', '车位费', 1, 43.1275, 43.1275)");
        dmData->RunSQL("insert into T_YSKrec (F_mainID, F_XQname, F_SFdate, F_price, F_memo1, F_OperFlag) values (1, '" +
                       seed::EstateA + "', '2027-03-01', 50, '存入', 1)");
    }

    // 批量增加记录 of the method chosen in 收费方式's list (the box clicked, Down pressed downs
    // times, Enter), for the estate typed, saved.
    void GenerateAndSave(TfrmWYFYscgl* ledger, int downs, TStepPlace where = TStepPlace::current()) {
        TComboBox* methods = ledger->cbbListType;
        RealClick(methods);
        ASSERT_TRUE(Await(
            "the list of methods to drop down", [methods] { return methods->DroppedDown(); }, WalkDeadlineMs,
            where));
        for (int i = 0; i < downs; ++i)
            RealKey(VK_DOWN);
        RealKey(VK_RETURN);
        User.Form([where](TCustomForm* form) {
            auto* dialog = dynamic_cast<TDLGwyfySCedit*>(form);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(dialog, true, where));
            EXPECT_TRUE(RealClickToFocus(dialog->cbbXQname));
            RealType(dialog->cbbXQname, Estate, where);
            RealKey(dialog->cbbXQname, VK_TAB); // out of the box, its completion list closed
            RealClick(dialog->btnOk);
            return static_cast<int>(mrNone);
        });
        RealClick(static_cast<TControl*>(ledger->FindComponent("btnAction1")));
        EXPECT_TRUE(ledger->Pending());
        RealClick(static_cast<TControl*>(ledger->FindComponent("btnAction4"))); // 保存当前编辑
        EXPECT_FALSE(ledger->Pending());
    }

    // The estate and room typed into the search, searched; the house's rows are listed.
    static void Find(TfrmWuyeFYjsgl* w, const String& estate, const String& room) {
        TypeOver(w->cbbXQname, estate);
        RealKey(w->cbbXQname, VK_TAB); // out of the box, its completion list closed
        TypeOver(w->edtQRYcode, room);
        RealClick(w->SpeedButton1);
    }

    // 全选, then the total 应收金额 shows typed key by key into 收款金额.
    static void TickAllAndTypeTheShownTotal(TfrmWuyeFYjsgl* w) {
        RealClick(w->Button1);
        const String shown = w->ceYSprice->PaintedText();
        RealClick(w->ceSKprice);
        RealKey(w->ceSKprice, VK_END);
        RealKey(w->ceSKprice, VK_HOME, TShiftState{ssShift});
        String typed;
        for (char c : shown.substr(shown.find("￥") + String("￥").size()))
            if (c != ',') typed += c;
        RealType(w->ceSKprice, typed);
        RealKey(w->ceSKprice, VK_TAB);
        EXPECT_EQ(w->ceSKprice->PaintedText(), shown);
    }

    // The receipt's preview: its fee lines (应交费用 of each row) added, and its 本次交款.
    struct TReceiptFigures {
        Currency Lines;
        Currency Total;
        int LineCount = 0;
    };
    static TReceiptFigures ReadReceipt(TvrPreviewForm* preview) {
        TStringList texts;
        texts.SetText(PreparedText(preview->Report()));
        TReceiptFigures figures;
        // After the column titles every row prints seven texts, 应交费用 the last of them.
        const int titles = texts.IndexOf("应交费用");
        for (int i = 0; i < texts.Count(); ++i) {
            if (StartsStr("本次交款：", texts.Strings(i))) figures.Total = ShownAmount(texts.Strings(i));
            if (titles >= 0 && i > titles && (i - titles) % 7 == 0 && StartsStr("￥", texts.Strings(i))) {
                figures.Lines += ShownAmount(texts.Strings(i));
                ++figures.LineCount;
            }
        }
        return figures;
    }

    TClockOverride Clock{EncodeDate(2027, 3, 31) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(MoneyInFenWalk, GeneratedInFenCollectedByTheShownTotalInCashAndFromPrepayment) {
    StartTheOffice();
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();

    // 生成物业费: 物业费 by area, then 卫生费 by residents, for 滨江苑.
    OnActionWindow<TfrmWYFYscgl>(303, [&](TfrmWYFYscgl* ledger) {
        GenerateAndSave(ledger, 1); // 按面积
        EXPECT_EQ(ledger->Caption(), "应交物业费用管理-->物业费");
        WalkShot("money_in_fen_area_generated");
        GenerateAndSave(ledger, 1); // 按住户
        EXPECT_EQ(ledger->Caption(), "应交物业费用管理-->卫生费");
        RealClick(ledger->tbExit);
    });
    EXPECT_EQ(Read("select F_FZcode, F_SFname, F_totalPrice from T_wyFYrec where F_XQname = '" + Estate +
                   "' order by F_FZcode, F_SFname"),
              "B-101|卫生费|43.13|B-101|物业费|138.73|B-102|卫生费|14.38|B-102|物业费|144.26");
    EXPECT_TRUE(WholeFen(Read("select F_totalPrice from T_wyFYrec where F_XQname = '" + Estate + "'")));

    // 收取物业费: B-101 in cash, B-102 from its prepayment, the older row from its prepayment.
    OnActionWindow<TfrmWuyeFYjsgl>(304, [&](TfrmWuyeFYjsgl* w) {
        Find(w, Estate, "B-101");
        TickAllAndTypeTheShownTotal(w);
        EXPECT_EQ(w->ceFKprice->PaintedText(), "￥181.86");
        EXPECT_EQ(w->ceZLprice->PaintedText(), "￥0.00");
        WalkShot("money_in_fen_cash_typed");
        TReceiptFigures receipt;
        User.Answer(IDYES); // 实际收款金额为“181.86”，真的确认收费吗？
        User.Answer(IDYES); // 打印此收款单据吗？
        User.Form(BuildAndClosePreview([&](TvrPreviewForm* preview) {
            receipt = ReadReceipt(preview);
            WalkShot("money_in_fen_receipt");
        }));
        RealClick(w->bSK);
        EXPECT_EQ(receipt.LineCount, 2);
        EXPECT_EQ(receipt.Lines, receipt.Total);
        EXPECT_EQ(receipt.Total, StrToCurr("181.86"));
        EXPECT_EQ(w->QFnum(), 0);

        Find(w, Estate, "B-102");
        TypeOver(w->cbbSKtype, PrepaymentPayType);
        TickAllAndTypeTheShownTotal(w);
        EXPECT_EQ(w->ceYSprice->PaintedText(), "￥158.64");
        WalkShot("money_in_fen_prepayment_typed");
        User.Answer(IDYES); // 实际收款金额为“158.64”，真的确认收费吗？
        User.Answer(IDNO);  // 打印此收款单据吗？
        RealClick(w->bSK);
        EXPECT_EQ(w->QFnum(), 0);
        EXPECT_EQ(w->ceBankPrice->PaintedText(), "￥341.36");

        Find(w, seed::EstateA, seed::RoomCode(0));
        ClickCellShowing(w->DBGridGx1, seed::Building(0)); // house 1's building
        EXPECT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), 1);
        TypeOver(w->cbbSKtype, PrepaymentPayType);
        TickAllAndTypeTheShownTotal(w);
        EXPECT_EQ(w->ceYSprice->PaintedText(), "￥43.13");
        User.Answer(IDYES); // 实际收款金额为“43.13”，真的确认收费吗？
        User.Answer(IDNO);  // 打印此收款单据吗？
        RealClick(w->bSK);
        EXPECT_EQ(w->QFnum(), 0);
        WalkShot("money_in_fen_older_row_collected");
        RealClick(w->Button6);
    });
    EXPECT_EQ(User.Pending(), 0);
    for (const String& text : MessageTexts()) {
        EXPECT_FALSE(StartsStr("实际收款比实际应收金额少", text)) << text;
        EXPECT_NE(text, MsgPrepaymentAmount);
        EXPECT_NE(text, MsgFeeRowsChanged);
    }
    EXPECT_EQ(Read("select F_FZcode, F_FKprice, F_YSprice, F_SKprice, F_ZLprice from T_wyFKrec order by F_code"),
              "B-101|181.86|181.86|181.86|0|B-102|158.64|158.64|158.64|0|" + seed::RoomCode(0) + "|43.13|43.13|43.13|0");
    EXPECT_EQ(Read("select count(*) from T_wyFYrec where F_JFflag = False and F_SFname in ('物业费', '卫生费', '车位费') "
                   "and (F_XQname = '" + Estate + "' or F_mainID = 1)"),
              "0");
    // The prepayment balances are whole fen: 500 - 158.64, 50 - 43.13.
    EXPECT_EQ(Read("select sum(F_price * F_OperFlag) from T_YSKrec where F_mainID = (select F_ID from T_FCinfo "
                   "where F_code = 'B-102')"),
              "341.36");
    EXPECT_EQ(Read("select sum(F_price * F_OperFlag) from T_YSKrec where F_mainID = 1"), "6.87");
}

} // namespace
