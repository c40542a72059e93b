// What users type, typed key by key on a real display with a window manager (Xvfb and openbox,
// started by the test) into the program's boxes: a rare character («𠀀», beyond the basic plane)
// at the end of a full box and sixty of them into a box of fifty characters; full-width digits as
// an input method's full-width mode types them; a second decimal point, too many decimals and a
// minus zero in the money boxes; a shared meter's reading below the last one; and numbers no cell
// of the fee ledger's grid can hold. Each box holds what its column holds, or says why not in one
// message naming it; what the user confirms is what is saved.
#include "FeesWalkFixture.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/core/FormControls.h"
#include "app/fees/uFrmCltBXedit.h"
#include "app/fees/uFrmGTFYscEdit.h"
#include "app/fees/uFrmGTFYscgl.h"
#include "app/fees/uDLGgtbXZ.h"
#include "app/fees/uFrmWYFYscgl.h"
#include "app/fees/uFrmWYyskEdit.h"
#include "app/fees/uFrmWuyeFYjsgl.h"
#include "app/registers/ListWindow.h"
#include "app/registers/uFrmFCinfoEdit.h"
#include "app/registers/uFrmFYinfoEdit.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Clipbrd.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <functional>

namespace {

const String Rare = "𠀀";

String Repeat(const String& s, int n) {
    String r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

class TypedInputWalk : public FeesWalk {
protected:
    void Start() {
        StartSeeded();
        if (HasFatalFailure()) return;
        // A house whose room code no other house has: Enter in a dialog's 房间编号 finds it alone.
        dmData->RunSQL("insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_curStatus) values ('" +
                       seed::EstateA + "', '9号楼', '9-0901', '赵六', '已入住')");
        // An unpaid fee of house 1, for the counter.
        dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, F_SFname, F_amount, "
                       "F_price, F_totalPrice) values (1, '" + seed::EstateA + "', '" + seed::RoomCode(0) +
                       "', '2026-03-31', '按自定义', '物业管理费', 1, 100.5, 100.5)");
        ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    }
    // The list window of the action, its 新增 dialog played by the test, then both closed.
    template <class TDialog>
    void NewDialog(int action, const std::function<void(TDialog*)>& play,
                   TStepPlace where = TStepPlace::current()) {
        User.Form([&](TCustomForm* list) {
            EXPECT_TRUE(AwaitWindow(list, true, where));
            User.Form([&](TCustomForm* form) {
                auto* dialog = dynamic_cast<TDialog*>(form);
                EXPECT_NE(dialog, nullptr);
                if (!dialog) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(dialog, true, where));
                play(dialog);
                // A dialog the test left open is closed; one it saved closed itself.
                return static_cast<int>(dialog->ModalResult() == mrNone ? mrCancel : mrNone);
            });
            RealClick(dynamic_cast<TListWindow&>(*list).tbNew, where);
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action, where);
        EXPECT_EQ(User.Pending(), 0);
    }
    // The collection window with house 1 found, played by the test.
    void AtTheCounter(const std::function<void(TfrmWuyeFYjsgl*)>& play,
                      TStepPlace where = TStepPlace::current()) {
        User.Form([&](TCustomForm* form) {
            auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
            EXPECT_NE(w, nullptr);
            if (!w) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(w, true, where));
            // The house found as at the counter each day: the estate and the room code typed.
            TypeOver(w->cbbXQname, seed::EstateA, where);
            RealKey(w->cbbXQname, VK_TAB, TShiftState(), where); // out of the box, its completion list closed
            TypeOver(w->edtQRYcode, seed::RoomCode(0), where);
            RealClick(w->SpeedButton1, where);
            RealClick(w->Button1, where); // 全选
            play(w);
            RealClick(w->Button6, where);
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(304, where);
        EXPECT_EQ(User.Pending(), 0);
    }
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

// 房产住户: 49 letters and a rare character in 房间编号, sixty rare characters in 业主姓名 (a column of
// fifty), saved: the database holds both whole, the second cut at fifty characters. The same
// boxes of 报修, 费用项目 and 预收款, and 收款方式 at the counter, hold fifty characters.
TEST_F(TypedInputWalk, ARareCharacterAtTheEndOfAFullBoxIsKeptWhole) {
    Start();
    if (HasFatalFailure()) return;
    const String code = Repeat("a", 49) + Rare;
    NewDialog<TfrmFCinfoEdit>(301, [&](TfrmFCinfoEdit* d) {
        Untick(d->CheckBox1); // 连续新增
        TypeOver(d->cbbXQname, seed::EstateA);
        TypeOver(d->edtcode, code);
        EXPECT_EQ(d->edtcode->Text(), code);
        TypeOver(d->edtFZname, Repeat(Rare, 60));
        EXPECT_EQ(d->edtFZname->Text(), Repeat(Rare, 50));
        WalkShot("typed_rare_characters_house");
        RealClick(d->Button1);
        EXPECT_EQ(d->ModalResult(), mrOk);
    });
    EXPECT_EQ(Read("select F_FZname from T_FCinfo where F_code = '" + code + "'"), Repeat(Rare, 50));

    NewDialog<TfrmCltBXedit>(307, [](TfrmCltBXedit* d) {
        TypeOver(d->edtFZname, Repeat(Rare, 60));
        EXPECT_EQ(d->edtFZname->Text(), Repeat(Rare, 50));
    });
    NewDialog<TfrmFYinfoEdit>(207, [](TfrmFYinfoEdit* d) {
        TypeOver(d->edtName, Repeat("a", 49) + Rare + "b");
        EXPECT_EQ(d->edtName->Text(), Repeat("a", 49) + Rare);
    });
    NewDialog<TfrmWYyskEdit>(305, [](TfrmWYyskEdit* d) {
        TypeOver(d->edtBillCode, Repeat(Rare, 60));
        EXPECT_EQ(d->edtBillCode->Text(), Repeat(Rare, 50));
    });
    AtTheCounter([](TfrmWuyeFYjsgl* w) {
        TypeOver(w->cbbSKtype, Repeat("现", 60));
        EXPECT_EQ(w->cbbSKtype->Text(), Repeat("现", 50));
    });
    EXPECT_TRUE(MessageTexts().empty());
}

// Full-width digits, point and sign as the input method's full-width mode types them: each number
// box takes them as the number they are, and a prepayment of "１２３" saves 123.
TEST_F(TypedInputWalk, FullWidthDigitsAreTheNumberTheyStandFor) {
    Start();
    if (HasFatalFailure()) return;
    const auto typeNumber = [](TCustomNumEdit* box, const String& text, long double value) {
        TypeOver(box, text);
        EXPECT_EQ(box->Value(), value) << box->Name();
        RealKey(box, VK_TAB);
        EXPECT_FALSE(box->Focused()) << box->Name();
        EXPECT_EQ(box->Value(), value) << box->Name();
    };
    NewDialog<TfrmWYyskEdit>(305, [&](TfrmWYyskEdit* d) {
        Untick(d->CheckBox1); // 连续新增
        TypeOver(d->edtFZcode, "9-0901");
        RealKey(d->edtFZcode, VK_RETURN);
        EXPECT_EQ(d->edtFZname->Text(), "赵六");
        typeNumber(d->cePrice, "１２３", 123);
        WalkShot("typed_full_width_prepayment");
        RealClick(d->Button1);
        EXPECT_EQ(d->ModalResult(), mrOk);
    });
    EXPECT_EQ(Read("select F_price from T_YSKrec"), "123");
    NewDialog<TfrmFCinfoEdit>(301, [&](TfrmFCinfoEdit* d) { typeNumber(d->rcebuildarea, "１２３．５", 123.5L); });
    NewDialog<TfrmCltBXedit>(307, [&](TfrmCltBXedit* d) { typeNumber(d->ceFWprice, "８８．８", 88.8L); });
    AtTheCounter([&](TfrmWuyeFYjsgl* w) { typeNumber(w->ceSKprice, "１５０．５", 150.5L); });
    NewDialog<TfrmGTFYscEdit>(309, [&](TfrmGTFYscEdit* d) { typeNumber(d->rceEamount, "１３１．２５", 131.25L); });
    EXPECT_TRUE(MessageTexts().empty());
}

// A second decimal point in 预收款's 金额 is refused with one message naming the box and the text;
// a fifth decimal or a minus zero in 收款金额 leaves the amount the question names.
TEST_F(TypedInputWalk, ANumberBoxSaysWhyItRefusesAKey) {
    Start();
    if (HasFatalFailure()) return;
    NewDialog<TfrmWYyskEdit>(305, [&](TfrmWYyskEdit* d) {
        User.Answer(IDOK);
        TypeOver(d->cePrice, "12.34.5");
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_EQ(d->cePrice->Text(), "12.345") << "the user was told the point was not taken";
    });
    EXPECT_EQ(MessageTexts(), std::vector<String>{"金额：\"12.34.\" 不是有效的数字，请检查输入！"});
    AtTheCounter([&](TfrmWuyeFYjsgl* w) {
        User.Answer(IDOK);
        TypeOver(w->ceSKprice, "0.00001");
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_EQ(w->ceSKprice->Text(), "0.0000");
        RealKey(w->ceSKprice, VK_TAB);
        User.Answer(IDNO); // 实际收款金额为“￥0.00”，真的确认收费吗？
        RealClick(w->bSK);
        TypeOver(w->ceSKprice, "-0");
        RealKey(w->ceSKprice, VK_TAB);
        User.Answer(IDNO);
        RealClick(w->bSK);
        EXPECT_EQ(User.Pending(), 0);
    });
    const std::vector<String> messages = MessageTexts();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[1], "收款金额：最多只能输入4位小数！");
    EXPECT_EQ(messages[2], "实际收款金额为“￥0.00”，真的确认收费吗？");
    EXPECT_EQ(messages[3], "实际收款金额为“￥0.00”，真的确认收费吗？");
    EXPECT_EQ(Read("select count(*) from T_wyFKrec"), "0");
}

// 生成公摊费: a reading of 90 below the meter's last 100 is asked about before saving; "no" keeps the
// dialog open with nothing saved, "yes" (a new meter) saves the negative usage.
TEST_F(TypedInputWalk, ASharedMeterReadingBelowTheLastOneIsAskedAboutBeforeSaving) {
    Start();
    if (HasFatalFailure()) return;
    dmData->RunSQL("insert into t_GTinfo (F_code, F_name, F_type, F_amount, F_XQname) values ('M9', '九号楼水表', "
                   "'水费', 100, '" + seed::EstateA + "')");
    for (int house = 1; house <= 3; ++house)
        dmData->RunSQL("insert into t_GTdetail (F_code, F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname) select "
                       "'M9', F_ID, F_XQname, F_LDcode, F_code, F_FZname from T_FCinfo where F_ID = " +
                       IntToStr(house));
    NewDialog<TfrmGTFYscEdit>(309, [&](TfrmGTFYscEdit* d) {
        Untick(d->CheckBox1); // 连续新增
        User.Form([](TCustomForm* form) {
            auto* picker = dynamic_cast<TDLGgtbXZ*>(form);
            EXPECT_NE(picker, nullptr);
            if (picker && AwaitWindow(picker)) RealClick(picker->BitBtn1);
            return static_cast<int>(mrNone);
        });
        RealClick(d->sbFind);
        EXPECT_EQ(d->rceBamount->Value(), 100);
        TypeOver(d->rceEamount, "90");
        RealKey(d->rceEamount, VK_TAB);
        EXPECT_EQ(d->rceAmount->Value(), -10);
        WalkShot("typed_reading_below_last");
        User.Answer(IDNO);
        RealClick(d->Button1);
        EXPECT_EQ(d->ModalResult(), mrNone);
        EXPECT_EQ(Read("select count(*) from t_wyGTrec"), "0");
        User.Answer(IDYES);
        RealClick(d->Button1);
        EXPECT_EQ(d->ModalResult(), mrOk);
    });
    const String question = SharedReadingBelowLastQuestion("100", "90");
    EXPECT_EQ(MessageTexts(), (std::vector<String>{question, question}));
    EXPECT_EQ(Read("select F_Bamount, F_Eamount, F_amount from t_wyGTrec"), "100|90|-10");
}

// 生成物业费 → 网格编辑记录: a quantity or price beyond what money holds, "1e400" and "12.34.5" are each
// answered with one message naming the cell (and the limit), and nothing reaches the save; a
// quantity in full-width digits is saved as the number; 70,000 characters pasted into 备注 keep
// what a memo holds, and the user is told.
TEST_F(TypedInputWalk, TheLedgerGridSaysWhichCellCannotTakeWhatWasTyped) {
    Start();
    if (HasFatalFailure()) return;
    dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, F_SFname, "
                   "F_Bamount, F_Eamount, F_amount, F_price, F_totalPrice, F_editDate, F_fromDate, F_toDate, "
                   "F_SFdate) values (1, '" + seed::EstateA + "', '1号楼', 'A101', '业主1', '按面积', '物业费', 0, 0, "
                   "10, 1.5, 15, '2026-03-10', '2026-02-01', '2026-02-28', '2026-03-31')");
    const String tooLarge = "输入的数值超出范围，最大为 99,999,999,999.9999！";
    User.Form([&](TCustomForm* form) {
        auto* ledger = dynamic_cast<TfrmWYFYscgl*>(form);
        EXPECT_NE(ledger, nullptr);
        if (!ledger) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(ledger));
        ChooseEntry(ledger->cbbListType, 1); // 按面积
        EXPECT_EQ(ledger->QryTable->RecordCount(), 1);
        ClickNamed(ledger, "btnAction3"); // 网格编辑记录
        TDBGridGx* grid = ledger->DBGridGx2;
        // A click on the cell of the field in the row (the first click into the grid may only give it
        // the focus, as it does for a user, who clicks again), what its editor holds selected, the
        // text typed and Tab.
        const auto goToCell = [&](const String& field) {
            const int col = grid->IndicatorOffset() + grid->ColumnByFieldName(field)->Index();
            const TRect r = grid->CellScreenRect(col, grid->TitleOffset());
            const auto inCell = [&] {
                return SameText(grid->SelectedField()->FieldName(), field) && grid->CellEditor() &&
                       grid->CellEditor()->Focused();
            };
            for (int i = 0; i < 2 && !inCell(); ++i)
                RealClick(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            EXPECT_TRUE(inCell()) << field;
            if (!inCell()) return false;
            RealKey(grid->CellEditor(), VK_END);
            RealKey(grid->CellEditor(), VK_HOME, TShiftState{ssShift});
            return true;
        };
        const auto typeInto = [&](const String& field, const String& text) {
            if (!goToCell(field)) return;
            RealType(grid->CellEditor(), text);
            RealKey(grid->CellEditor(), VK_TAB);
        };
        const auto save = [&] {
            RealClick(dynamic_cast<TControl*>(ledger->FindComponent("btnAction4")));
            return !ledger->Pending();
        };
        const struct {
            const char* Field;
            String Typed;
            String Message;
        } refused[] = {
            {"F_amount", "1000000000000000", "计费单位：" + tooLarge},
            {"F_amount", "100000000000000000000", "计费单位：" + tooLarge},
            {"F_amount", "1e400", "计费单位：" + tooLarge},
            {"F_price", "1000000000000000", "单位价格：" + tooLarge},
            {"F_price", "12.34.5", "单位价格：\"12.34.5\" 不是有效的数字，请检查输入！"},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.Typed);
            User.Answer(IDOK);
            typeInto(c.Field, c.Typed);
            EXPECT_EQ(User.Pending(), 0);
            // Trying to save says the same once more, and saves nothing.
            User.Answer(IDOK);
            EXPECT_FALSE(save());
            EXPECT_EQ(User.Pending(), 0);
            RealKey(grid, VK_ESCAPE); // the typed text given up
            RealKey(grid, VK_ESCAPE);
            EXPECT_EQ(MessageTexts(), (std::vector<String>{c.Message, c.Message}));
            User.Clear();
        }
        WalkShot("typed_ledger_grid_refused");
        EXPECT_EQ(Read("select F_amount, F_price from T_wyFYrec where F_FZcode = 'A101'"), "10|1.5");

        typeInto("F_amount", "６５．３５");
        Clipboard()->SetAsText(String(70000, 'm'));
        if (!goToCell("F_memo1")) return static_cast<int>(mrCancel);
        User.Answer(IDOK);
        RealKey(grid->CellEditor(), 'V', TShiftState{ssCtrl});
        EXPECT_EQ(MessageTexts(), std::vector<String>{MsgMemoTooLong});
        RealKey(grid, VK_TAB);
        EXPECT_TRUE(save());
        RealClick(ledger->tbExit); // 退出
        EXPECT_NE(ledger->ModalResult(), mrNone) << "退出 left the ledger open";
        return static_cast<int>(ledger->ModalResult() != mrNone ? mrNone : mrCancel);
    });
    ClickDesktopButton(303);
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(Read("select F_amount, Len(F_memo1) from T_wyFYrec where F_FZcode = 'A101'"), "65.35|65535");
}

// The amount received typed into 收款金额 and 收款 clicked: the question names it in the money
// format every amount of the window shows, at the money places, grouped in thousands.
TEST_F(TypedInputWalk, TheCollectionQuestionNamesTheAmountAsMoney) {
    Start();
    if (HasFatalFailure()) return;
    const std::pair<const char*, const char*> cases[] = {
        {"1999898.99", "￥1,999,898.99"},
        {"300", "￥300.00"},
        {"12.345", "￥12.35"},
    };
    AtTheCounter([&](TfrmWuyeFYjsgl* w) {
        for (const auto& [typed, shown] : cases) {
            TypeOver(w->ceSKprice, typed);
            RealKey(w->ceSKprice, VK_TAB);
            User.Answer(IDNO); // not collected
            RealClick(w->bSK);
            EXPECT_EQ(User.Pending(), 0) << typed;
        }
    });
    std::vector<String> expected;
    for (const auto& [typed, shown] : cases)
        expected.push_back("实际收款金额为“" + String(shown) + "”，真的确认收费吗？");
    EXPECT_EQ(MessageTexts(), expected);
    EXPECT_EQ(Read("select count(*) from T_wyFKrec"), "0");
}

} // namespace
