// Every date picker with a check box, on a real display with a window manager (Xvfb and openbox,
// started by the test): it opens unticked, a click on its box ticks it and its date takes input,
// Space unticks and ticks it again, and the date ticked reaches what the window does with it: the
// record its dialog saves (house contract and move-in, parking space, repair, company) or the rows
// a statistics window lists (every date filter: they change with the tick and come back without
// it).
#include "FeesWalkFixture.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/core/uFrmUserInfo.h"
#include "app/fees/StatisticsWindow.h"
#include "app/fees/uFrmCltBXedit.h"
#include "app/registers/ListWindow.h"
#include "app/registers/uFrmCarPosEdit1.h"
#include "app/registers/uFrmCarPosGL.h"
#include "app/registers/uFrmFCinfoEdit.h"
#include "app/registers/uFrmFCinfoGL.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <functional>

namespace {

TDateTimePicker* PickerOf(TCustomForm* form, const String& name) {
    auto* picker = dynamic_cast<TDateTimePicker*>(form->FindComponent(name));
    EXPECT_NE(picker, nullptr) << name;
    return picker;
}

// A click of the mouse where the picker shows its check box: at its left edge, in the middle.
void ClickBox(TDateTimePicker* picker) {
    RealClick(picker, 10, picker->Height() / 2);
}

// Unticked at first; a click on the box ticks it and the date typed at once, key by key with its
// separators, is the date it holds (it then takes the arrow keys too: one day up and back down);
// Space on the keyboard unticks and ticks it again. Returns the date it holds, as "yyyy-mm-dd".
String TickByClickAndSpace(TCustomForm* form, const String& name, const String& typed = "2024-03-15") {
    TDateTimePicker* picker = PickerOf(form, name);
    if (!picker) return String();
    ShowPageOf(picker);
    EXPECT_TRUE(picker->ShowCheckbox()) << name;
    EXPECT_FALSE(picker->Checked()) << name << " opens unticked";
    ClickBox(picker);
    EXPECT_TRUE(picker->Checked()) << name;
    EXPECT_TRUE(picker->Focused()) << name;
    RealType(picker, typed);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", picker->Date()), typed) << name;
    EXPECT_EQ(picker->Text(), typed) << name;
    const TDateTime shown = picker->Date();
    RealKey(picker, VK_UP);
    EXPECT_NE(picker->Date(), shown) << name << ": a ticked date takes input";
    RealKey(picker, VK_DOWN);
    EXPECT_EQ(picker->Date(), shown) << name;
    RealKey(picker, VK_SPACE);
    EXPECT_FALSE(picker->Checked()) << name;
    RealKey(picker, VK_SPACE);
    EXPECT_TRUE(picker->Checked()) << name;
    return FormatDateTime("yyyy-mm-dd", picker->Date());
}

class DatePickersWalk : public FeesWalk {
protected:
    void StartWithDatedRows() {
        StartSeeded();
        if (HasFatalFailure()) return;
        // Rows inside this month and on either side of it: a month before its first day and after
        // today (the filters' first dates).
        for (const char* values : {"(1, '阳光小区', '1号楼', 'A101', '业主1', '按面积', '物业费', 1, 98, 98, "
                                   "'2026-02-03', '2026-01-01', "
                                   "'2026-01-31', '2026-02-10', False, '')",
                                   "(3, '阳光小区', '2号楼', 'A102', '业主3', '按面积', '物业费', 1, 120, "
                                   "120, '2026-03-04', '2026-02-01', "
                                   "'2026-02-28', '2026-03-10', True, '20260312001')",
                                   "(3, '阳光小区', '2号楼', 'A102', '业主3', '按面积', '物业费', 1, 110, "
                                   "110, '2026-02-04', '2026-01-01', "
                                   "'2026-01-31', '2026-02-10', True, '20260220001')",
                                   "(5, '阳光小区', '3号楼', 'A103', '业主5', '按用量', '水费', 1, 17, 17, "
                                   "'2026-03-05', '2026-03-01', "
                                   "'2026-03-31', '2026-04-30', False, '')",
                                   "(5, '阳光小区', '3号楼', 'A103', '业主5', '按用量', '水费', 1, 19, 19, "
                                   "'2026-03-05', '2026-02-01', "
                                   "'2026-02-28', '2026-03-12', False, '')",
              "(3, '阳光小区', '2号楼', 'A102', '业主3', '按面积', '卫生费', 1, 50, 50, '2026-03-04', '2026-02-01', "
              "'2026-02-28', '2026-03-10', True, '20260320001')"})
            dmData->RunSQL(
                "insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, "
                "F_SFname, F_amount, F_price, F_totalPrice, F_editDate, F_fromDate, F_toDate, "
                "F_SFdate, F_JFflag, F_JFcode) values " +
                String(values));
        dmData->RunSQL("delete from T_wyFKrec");
        for (const char* values : {"'20260312001', '2026-03-12', 120", "'20260220001', '2026-02-20', 110",
                                   "'20260320001', '2026-03-20', 50"})
            dmData->RunSQL(
                "insert into T_wyFKrec (F_code, F_JFdate, F_SKprice, F_XQname, F_LDcode, F_FZcode, "
                "F_FZname, F_SKtype, F_XDnum) values (" +
                String(values) + ", '阳光小区', '2号楼', 'A102', '业主3', '现    金', 1)");
        for (const char* values : {"'001', '2026-02-05', '2026-02-06'", "'002', '2026-03-05', '2026-03-06'",
                                   "'003', '2026-03-08', '2026-03-25'", "'004', '2026-03-09', '1900-08-14'",
                                   "'005', '2026-03-20', '1900-08-14'"})
            dmData->RunSQL(
                "insert into T_ZHBX (F_code, F_bxDate, F_xfDate, F_XQname, F_FZcode, F_FZname, F_JDemp, "
                "F_WXemp, F_memo1, F_MYtype, F_fwPrice, F_wlPrice, F_totalprice) values (" +
                String(values) + ", '阳光小区', 'A101', '业主1', '张三', '李四', '漏水', '满意', 10, 0, 10)");
    }
    // Rows of a statement on the program's connection, columns joined by "|", rows by "/".
    static String Read(const String& sql) {
        TADOQuery q;
        q.SetConnection(dmData->ADOcnn());
        q.SQL()->SetText(sql);
        q.Open();
        String rows;
        for (q.First(); !q.Eof(); q.Next()) {
            if (!rows.empty()) rows += "/";
            for (int i = 0; i < q.FieldCount(); ++i)
                rows += (i ? "|" : "") + q.Fields()[i]->AsString();
        }
        return rows;
    }
    // Opens an action's window from the desktop; the handler plays it (its own dialogs included).
    void Run(int action, const std::function<void(TCustomForm*)>& play,
             TStepPlace where = TStepPlace::current()) {
        User.Form([play, where](TCustomForm* form) {
            EXPECT_TRUE(AwaitWindow(form, true, where));
            play(form);
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(action, where);
        EXPECT_EQ(User.Pending(), 0) << action;
    }
    // A dialog opened by open(), played by play.
    template <class T>
    void Dialog(const std::function<void(T*)>& play, const std::function<void()>& open,
                TStepPlace where = TStepPlace::current()) {
        User.Form([play, where](TCustomForm* form) {
            T* dialog = dynamic_cast<T*>(form);
            EXPECT_NE(dialog, nullptr) << form->ClassName();
            if (dialog) {
                EXPECT_TRUE(AwaitWindow(dialog, true, where));
                play(dialog);
            }
            return static_cast<int>(mrNone);
        });
        open();
    }
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(DatePickersWalk, ATickedDateReachesTheRecordItsDialogSaves) {
    StartWithDatedRows();
    String contract, movedIn, from, to, repaired, founded;
    int house = 0;
    Run(301, [&](TCustomForm* form) {
        auto* houses = dynamic_cast<TfrmFCinfoGL*>(form);
        ASSERT_NE(houses, nullptr);
        // The estate's houses listed: its node double-clicked, 全  部 clicked.
        ClickNode(houses->tvTree, seed::EstateA, true);
        RealClick(houses->RadioGroup1->Buttons(3), 6, 6);
        Await("the list to show every house", [houses] { return houses->RadioGroup1->ItemIndex() == 3; });
        Dialog<TfrmFCinfoEdit>(
            [&](TfrmFCinfoEdit* d) {
                TypeOver(d->cbbXQname, seed::EstateA);
                RealKey(d->cbbXQname, VK_TAB); // out of the box, its completion list closed
                for (auto [edit, text] : {std::pair{d->edtLDcode, "8号楼"}, std::pair{d->edtDYcode, "1单元"},
                                          std::pair{d->edtcode, "801"}})
                    TypeOver(edit, text);
                contract = TickByClickAndSpace(d, "dtpHTDate");
                WalkShot("date_pickers_house_contract");
                RealClick(d->Button1);
            },
            [&] { RealClick(houses->tbNew); });
        house = houses->QryTable->FieldByName("F_ID")->AsInteger();
        Dialog<TfrmFCinfoEdit>(
            [&](TfrmFCinfoEdit* d) {
                TypeOver(d->edtZHname, "李明");
                movedIn = TickByClickAndSpace(d, "dtpRZdate");
                WalkShot("date_pickers_house_movein");
                RealClick(d->Button1);
            },
            [&] { RealClick(houses->tbRZ); }); // 入住
        RealClick(houses->tbExit);
    });
    EXPECT_EQ(contract, "2024-03-15");
    EXPECT_EQ(Read("select F_HTdate from T_FCinfo where F_code = '801'"), contract);
    EXPECT_EQ(movedIn, "2024-03-15");
    EXPECT_EQ(Read("select F_RZdate, F_curStatus from T_FCinfo where F_ID = " + IntToStr(house)),
              movedIn + "|已入住");

    Run(306, [&](TCustomForm* form) {
        auto* spaces = dynamic_cast<TfrmCarPosGL*>(form);
        ASSERT_NE(spaces, nullptr);
        Dialog<TfrmCarPosEdit1>(
            [&](TfrmCarPosEdit1* d) {
                ChooseEntry(d->cbbCQstatus, String("空闲"));
                from = TickByClickAndSpace(d, "dtpFromDate");
                to = TickByClickAndSpace(d, "dtpToDate");
                WalkShot("date_pickers_parking");
                RealClick(d->Button1);
            },
            [&] {
                // The free space's row clicked (C002, 空闲), then 销售.
                ClickCellShowing(spaces->DBGridGx1, "C002");
                EXPECT_EQ(spaces->QryTable->FieldByName("F_CQstatus")->AsString(), "空闲");
                RealClick(spaces->tbPZ);
            });
        house = spaces->QryTable->FieldByName("F_ID")->AsInteger();
        RealClick(spaces->tbExit);
    });
    EXPECT_EQ(Read("select F_fromDate, F_toDate from T_carPos where F_ID = " + IntToStr(house)),
              from + "|" + to);

    Run(307, [&](TCustomForm* form) {
        auto* repairs = dynamic_cast<TListWindow*>(form);
        ASSERT_NE(repairs, nullptr);
        Dialog<TfrmCltBXedit>(
            [&](TfrmCltBXedit* d) {
                if (d->CheckBox1->Checked())
                    RealClick(d->CheckBox1, 6, d->CheckBox1->Height() / 2); // 连续新增 off
                TypeOver(d->edtFZname, "张三");
                repaired = TickByClickAndSpace(d, "dtpXFdate");
                WalkShot("date_pickers_repair");
                RealClick(d->Button1);
            },
            [&] { RealClick(repairs->tbNew); });
        RealClick(repairs->tbExit);
    });
    EXPECT_EQ(Read("select F_xfDate from t_ZHBX where F_FZname = '张三' and F_code > '005'"), repaired);

    Run(101, [&](TCustomForm* form) {
        auto* company = dynamic_cast<TFrmUserInfo*>(form);
        ASSERT_NE(company, nullptr);
        RealClick(company->btnEdit);
        founded = TickByClickAndSpace(company, "dtpBuildDate");
        WalkShot("date_pickers_company");
        User.Answer(IDOK);
        RealClick(company->btnSave);
    });
    EXPECT_EQ(Read("select F_buildDate from SysInfo"), founded);
    for (const String& date : {from, to, repaired, founded})
        EXPECT_EQ(date, "2024-03-15");
}

// The statistics windows' date filters: the rows listed change when a filter is ticked, go back
// when Space unticks it, and change again when Space ticks it.
TEST_F(DatePickersWalk, EveryDateFilterOfTheStatisticsWindowsReachesTheirRows) {
    StartWithDatedRows();
    struct TFilter {
        int Action;
        const char* Picker;
    };
    const TFilter filters[] = {
        {401, "dtpFromDate"},  {401, "dtptoDate"},  {402, "dtpFromDate"}, {402, "dtptoDate"},
        {403, "dtpFromDate"},  {403, "dtptoDate"},  {503, "dtpFromDate"}, {503, "dtptoDate"},
        {504, "dtpFromDate"},  {504, "dtptoDate"},  {505, "dtpFromDate"}, {505, "dtpToDate"},
        {505, "dtpFromDate1"}, {505, "dtptoDate1"}, {506, "dtpFromDate"}, {506, "dtptoDate"},
    };
    for (const TFilter& filter : filters) {
        const String name = IntToStr(filter.Action) + "." + filter.Picker;
        Run(filter.Action, [&](TCustomForm* form) {
            auto* window = dynamic_cast<TStatisticsWindow*>(form);
            ASSERT_NE(window, nullptr) << name;
            TDateTimePicker* picker = PickerOf(window, filter.Picker);
            ASSERT_NE(picker, nullptr);
            // The rows as listed after 查询 (Ctrl+Q in the grid, clicked first).
            auto listed = [window] {
                TDBGridGx* grid = window->ActiveGrid();
                RealClickToFocus(grid);
                RealKey(grid, 'Q', TShiftState{ssCtrl});
                TADOQuery* rows = window->ActiveQuery();
                String text;
                for (rows->First(); !rows->Eof(); rows->Next())
                    for (int i = 0; i < rows->FieldCount(); ++i)
                        text += rows->Fields()[i]->AsString() + (i + 1 < rows->FieldCount() ? "|" : "\n");
                return text;
            };
            const String all = listed();
            EXPECT_FALSE(picker->Checked()) << name;
            // Ticked by a click, a date typed at once with its separators.
            ClickBox(picker);
            EXPECT_TRUE(picker->Checked()) << name;
            RealType(picker, "2026-03-05");
            EXPECT_EQ(FormatDateTime("yyyy-mm-dd", picker->Date()), "2026-03-05") << name;
            const String bounded = listed();
            EXPECT_NE(bounded, all) << name;
            // The rows of that date's bound, listed again alike.
            EXPECT_EQ(listed(), bounded) << name;
            WalkShot("date_pickers_statistics_" + IntToStr(filter.Action) + "_" + filter.Picker);
            // Back in the picker (a click on its date, past the box), Space unticks and ticks it.
            RealClick(picker, 36, picker->Height() / 2);
            EXPECT_TRUE(picker->Checked()) << name;
            RealKey(picker, VK_SPACE);
            EXPECT_FALSE(picker->Checked()) << name;
            EXPECT_EQ(listed(), all) << name;
            RealClick(picker, 36, picker->Height() / 2);
            RealKey(picker, VK_SPACE);
            EXPECT_EQ(listed(), bounded) << name;
            RealKey(window->ActiveGrid(), VK_ESCAPE);
        });
    }
}

// The month picker of 缴费通知单查询 (指定月份): a click on its year and the month typed with its
// separator, "2026-02": the fee rows whose period overlaps February.
TEST_F(DatePickersWalk, AMonthTypedWithItsSeparatorReachesTheRows) {
    StartWithDatedRows();
    Run(401, [&](TCustomForm* form) {
        auto* window = dynamic_cast<TStatisticsWindow*>(form);
        ASSERT_NE(window, nullptr);
        auto* box = dynamic_cast<TCheckBox*>(window->FindComponent("CheckBox1"));
        TDateTimePicker* month = PickerOf(window, "dtpMonth");
        ASSERT_TRUE(box && month);
        RealClick(box);
        EXPECT_TRUE(box->Checked());
        RealClick(month, 14, month->Height() / 2);
        RealType(month, "2026-02");
        EXPECT_EQ(FormatDateTime("yyyy-mm", month->Date()), "2026-02");
        EXPECT_EQ(month->Text(), "2026-02");
        TDBGridGx* grid = window->ActiveGrid();
        RealClickToFocus(grid);
        RealKey(grid, 'Q', TShiftState{ssCtrl});
        String periods;
        TADOQuery* rows = window->ActiveQuery();
        for (rows->First(); !rows->Eof(); rows->Next())
            periods += FormatDateTime("yyyy-mm-dd", rows->FieldByName("F_fromDate")->AsDateTime()) + " ";
        EXPECT_EQ(periods, "2026-02-01 2026-02-01 2026-02-01 ");
        WalkShot("date_pickers_month");
        RealKey(grid, VK_ESCAPE);
    });
}

} // namespace
