// What an office's day found in the windows, walked on a real display with a window manager (Xvfb
// and openbox, started by the test) as a user on the seeded database: the house tree and list with
// their footers, a new parking space, the discount dialog's balance and the receipt's remark, the
// shared-meter dialogs' Ctrl+A, and the desktop of an operator with few rights. Screenshots are
// kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"

#include "app/RegisterSeed.h"

#include "app/fees/FeeCollection.h"
#include "app/fees/uDLGFKman.h"
#include "app/fees/uDLGgtbXZ.h"
#include "app/fees/uDLGgtcltXZ.h"
#include "app/fees/uFrmGTFYinfoEdit.h"
#include "app/fees/uFrmGTFYinfoGL.h"
#include "app/fees/uFrmGTFYscEdit.h"
#include "app/fees/uFrmGTFYscgl.h"
#include "app/fees/uFrmWuyeFYjsgl.h"
#include "app/registers/uFrmCarPosEdit.h"
#include "app/registers/uFrmCarPosGL.h"
#include "app/registers/uFrmFCinfoGL.h"

#include "app/core/uFrmBtnImage.h"
#include "app/core/uFrmOperLogin.h"

#include "controls/WnPageControl.h"
#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"

namespace {

class OfficeDay : public FeesWalk {
protected:
    // Runs the action; the handler plays the window it opens, which is then closed.
    template <class T>
    void RunAction(int code, std::function<void(T*)> play, TStepPlace where = TStepPlace::current()) {
        User.Form([play, where](TCustomForm* form) {
            T* window = dynamic_cast<T*>(form);
            EXPECT_NE(window, nullptr);
            if (!window) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(window, true, where));
            play(window);
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(code, where);
        EXPECT_EQ(User.Pending(), 0);
    }
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

// 新增 of the parking list: the code and price typed, then 确定 clicked, Ctrl+S, or Enter on 确定:
// each time the space is saved and the dialog closes.
TEST_F(OfficeDay, ANewParkingSpaceClosesItsDialogWhenSaved) {
    StartSeeded();
    if (HasFatalFailure()) return;
    RunAction<TfrmCarPosGL>(306, [&](TfrmCarPosGL* list) {
        for (const char* how : {"click", "ctrl+s", "enter"}) {
            const String code = String("C1") + how;
            int result = mrNone;
            User.Form([&](TCustomForm* form) {
                auto* dialog = dynamic_cast<TfrmCarPosEdit*>(form);
                EXPECT_NE(dialog, nullptr);
                if (!dialog) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(dialog));
                EXPECT_TRUE(RealClickToFocus(dialog->edtCode));
                RealType(dialog->edtCode, code);
                RealKey(dialog->edtCode, VK_RETURN);
                RealType(dialog->ActiveControl(), "150000");
                WalkShot(String("day_space_new_") + how);
                if (String(how) == "click") RealClick(dialog->Button1, 10, 10);
                if (String(how) == "ctrl+s") RealKey(dialog->ActiveControl(), 'S', TShiftState{ssCtrl});
                if (String(how) == "enter") {
                    // Enter moves on to the remark, where it starts a new line; Tab leaves it for 确定.
                    for (int i = 0; i < 4 && dialog->ActiveControl() != dialog->Memo1; ++i)
                        RealKey(dialog->ActiveControl(), VK_RETURN);
                    RealKey(dialog->Memo1, VK_TAB);
                    EXPECT_EQ(dialog->ActiveControl(), dialog->Button1);
                    RealKey(dialog->Button1, VK_RETURN);
                }
                result = dialog->ModalResult();
                WalkShot(String("day_space_saved_") + how);
                return static_cast<int>(result == mrNone ? mrCancel : mrNone);
            });
            RealClick(list->tbNew, 10, 10);
            EXPECT_EQ(result, mrOk) << how << " " << list->QryTable->FieldByName("F_code")->AsString();
        }
    });
    EXPECT_EQ(Read("select F_code, F_YSprice from T_carPos where F_code like 'C1%'"),
              "C1click|150000|C1ctrl+s|150000|C1enter|150000");
}

// The same in the dialog's own modal loop, as the program runs it without a test's responder: a
// click on 确定 saves the space and the dialog is gone (within the walks' deadline).
TEST_F(OfficeDay, ANewParkingSpaceInTheRealLoop) {
    StartSeeded();
    if (HasFatalFailure()) return;
    RunAction<TfrmCarPosGL>(306, [&](TfrmCarPosGL* list) {
        TInteractionResponder* responder = Interaction::SetResponder(nullptr);
        bool stuck = false;
        TTimer play(nullptr);
        play.SetInterval(400);
        int step = 0;
        play.OnTimer = [&](TObject*) {
            auto* dialog = dynamic_cast<TfrmCarPosEdit*>(Screen()->ActiveForm());
            if (!dialog) return;
            ++step;
            if (step == 1) {
                EXPECT_TRUE(RealClickToFocus(dialog->edtCode));
                RealType(dialog->edtCode, "C201");
                RealClick(dialog->Button1, 10, 10);
            } else if (step > WalkDeadlineMs / 400) {
                stuck = true;
                WalkShot("day_space_stuck");
                dialog->SetModalResult(mrCancel);
            }
        };
        play.SetEnabled(true);
        RealClick(list->tbNew, 10, 10); // returns once the dialog's own loop has ended
        play.SetEnabled(false);
        Interaction::SetResponder(responder);
        EXPECT_FALSE(stuck);
    });
    EXPECT_EQ(Read("select F_code from T_carPos where F_code = 'C201'"), "C201");
}

// 优惠 of the collection window: the dialog shows the house's prepayment balance in 帐户余额, for a
// house with money in its account and for one without.
TEST_F(OfficeDay, TheDiscountDialogShowsTheBalance) {
    StartSeeded();
    if (HasFatalFailure()) return;
    for (const auto& [house, room] : {std::pair{1, seed::RoomCode(0)}, std::pair{3, seed::RoomCode(2)}})
        dmData->RunSQL(
            "insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_SFtype, F_SFname, F_amount, "
            "F_price, F_totalPrice) values (" +
            IntToStr(house) + ", '" + seed::EstateA + "', '" + room +
            "', '2026-03-31', '按自定义', '物业管理费', 1, 60, 60)");
    dmData->RunSQL(
        "insert into T_YSKrec (F_mainID, F_XQname, F_SFdate, F_price, F_memo1, F_OperFlag) values (3, '" +
        seed::EstateA + "', '2026-03-01', 100, '存入', 1)");
    RunAction<TfrmWuyeFYjsgl>(304, [&](TfrmWuyeFYjsgl* w) {
        EXPECT_TRUE(RealClickToFocus(w->cbbXQname));
        RealType(w->cbbXQname, seed::EstateA);
        for (const auto& [house, room, balance] :
             {std::tuple{1, seed::RoomCode(0), "￥0.00"}, std::tuple{3, seed::RoomCode(2), "￥100.00"}}) {
            TypeOver(w->edtQRYcode, room);
            RealClick(w->SpeedButton1, 5, 5);
            // The room is one of several buildings': the house's building clicked in the list.
            ClickCellShowing(w->DBGridGx1, seed::Building(house - 1));
            ASSERT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), house);
            RealClick(w->Button1, 10, 10); // 全选
            EXPECT_EQ(w->ceBankPrice->PaintedText(), balance);
            // The bindings by name: clang 14 captures no structured binding.
            User.Form([&, house = house, balance = String(balance)](TCustomForm* form) {
                auto* d = dynamic_cast<TdlgFKman*>(form);
                EXPECT_NE(d, nullptr);
                if (!d) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(d));
                WalkShot("day_discount_" + IntToStr(house));
                EXPECT_FALSE(d->ceZHprice->Focused()) << "a focused amount shows its plain text, empty for 0";
                EXPECT_EQ(d->ceZHprice->PaintedText(), balance);
                EXPECT_EQ(d->ceFKprice->PaintedText(), "￥60.00");
                // The one amount typed here has the focus.
                EXPECT_EQ(d->ActiveControl(), d->ceYHprice);
                RealClick(d->btnClose, 10, 10);
                return static_cast<int>(mrNone);
            });
            RealClick(w->bYH, 10, 10);
        }
    });
}

// Where on the tree the node shows: the middle of its row, where a user's click lands on it.
TPoint NodePoint(TTreeView* tree, TTreeNode* node) {
    int top = -1, bottom = -1;
    for (int y = 0; y < tree->ClientHeight(); ++y)
        if (tree->GetNodeAt(60, y) == node) {
            if (top < 0) top = y;
            bottom = y;
        }
    if (top < 0) {
        ADD_FAILURE() << "node not shown: " << node->Text();
        return Point(0, 0);
    }
    return Point(60, (top + bottom) / 2);
}

TTreeNode* TreeNode(TTreeView* tree, const String& estate, const String& building = String()) {
    for (TTreeNode* node = tree->Items()->Count() ? tree->Items()->Item(0) : nullptr; node;
         node = node->GetNext())
        if (node->Level() == 0 && node->Text() == estate) {
            if (building.empty()) return node;
            for (int i = 0; i < node->Count(); ++i)
                if (node->Item(i)->Text() == building) return node->Item(i);
        }
    return nullptr;
}

// The house tree chooses the list by a double click on an estate or a building, a single click
// selects the node and lists nothing new (as the house list is made); the footer of 合同金额 sums
// the contract amounts of the houses listed.
TEST_F(OfficeDay, TheHouseTreeAndTheContractFooter) {
    StartSeeded();
    if (HasFatalFailure()) return;
    RunAction<TfrmFCinfoGL>(301, [&](TfrmFCinfoGL* list) {
        TTreeView* tree = list->tvTree;
        TTreeNode* estate = TreeNode(tree, seed::EstateA);
        ASSERT_NE(estate, nullptr);
        TPoint at = NodePoint(tree, estate);
        RealClick(tree, at.X, at.Y);
        EXPECT_TRUE(estate->Selected());
        EXPECT_FALSE(list->QryTable->Active()) << "a single click lists nothing";
        RealDblClick(tree, at.X, at.Y);
        ASSERT_TRUE(list->QryTable->Active());
        EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：21");
        estate->SetExpanded(true);
        TTreeNode* building = TreeNode(tree, seed::EstateA, "1号楼");
        ASSERT_NE(building, nullptr);
        at = NodePoint(tree, building);
        RealDblClick(tree, at.X, at.Y);
        RealClick(list->RadioGroup1->Buttons(3), 6, 6); // 全  部
        EXPECT_EQ(list->RadioGroup1->ItemIndex(), 3);
        const String total = Read("select sum(F_HTprice) from T_FCinfo where F_XQname = '" + seed::EstateA +
                                  "' and F_LDcode = '1号楼'");
        EXPECT_EQ(list->StatusBar->Panels(2)->Text(),
                  "记录数：" + Read("select count(*) from T_FCinfo where F_XQname = '" + seed::EstateA +
                                    "' and F_LDcode = '1号楼'"));
        TDBGridGx* grid = list->DBGridGx1;
        WalkShot("day_house_list_footer");
        EXPECT_EQ(grid->FooterValueText(0, grid->ColumnByFieldName("F_HTprice")),
                  FormatCurr(FmtTotal, StrToCurr(total)));
    });
}

// Ctrl+A in the shared-meter dialog is its 新增 (the household picker) and in the shared-fee dialog
// its 编    辑 (the meter picker) wherever the focus is but in a text box, which selects its text
// instead: one press opens the picker once.
TEST_F(OfficeDay, CtrlAInTheSharedMeterDialogsOpensTheirPickerOnce) {
    StartSeeded();
    if (HasFatalFailure()) return;
    int pickers = 0;
    auto picker = [&](const String& name) {
        User.Form([&pickers, name](TCustomForm* form) {
            ++pickers;
            EXPECT_TRUE(AwaitWindow(form));
            WalkShot("day_ctrl_a_" + name);
            return static_cast<int>(mrCancel);
        });
    };
    RunAction<TfrmGTFYinfoGL>(208, [&](TfrmGTFYinfoGL* list) {
        User.Form([&](TCustomForm* form) {
            auto* dialog = dynamic_cast<TfrmGTFYinfoEdit*>(form);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(dialog));
            EXPECT_TRUE(RealClickToFocus(dialog->edtName));
            RealType(dialog->edtName, "二号楼水表");
            RealKey(dialog->edtName, 'A', TShiftState{ssCtrl});
            EXPECT_EQ(pickers, 0);
            EXPECT_EQ(dialog->edtName->SelText(), "二号楼水表");
            picker("households");
            EXPECT_TRUE(RealClickToFocus(dialog->DBGridGx2));
            RealKey(dialog->DBGridGx2, 'A', TShiftState{ssCtrl});
            EXPECT_EQ(pickers, 1);
            return static_cast<int>(mrCancel);
        });
        RealClick(list->tbNew, 10, 10);
    });
    RunAction<TfrmGTFYscgl>(309, [&](TfrmGTFYscgl* list) {
        User.Form([&](TCustomForm* form) {
            auto* dialog = dynamic_cast<TfrmGTFYscEdit*>(form);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(dialog));
            picker("meters");
            EXPECT_TRUE(RealClickToFocus(dialog->DBGridGx1));
            RealKey(dialog->DBGridGx1, 'A', TShiftState{ssCtrl});
            EXPECT_EQ(pickers, 2);
            return static_cast<int>(mrCancel);
        });
        RealClick(list->tbNew, 10, 10);
    });
    EXPECT_EQ(pickers, 2);
}

// The receipt's remark, the pay type and the collection date keep their values from one house to
// the next, as the collection window is made (only the amounts follow the house).
TEST_F(OfficeDay, TheRemarkStaysForTheNextHouseAsTheWindowKeepsIt) {
    StartSeeded();
    if (HasFatalFailure()) return;
    RunAction<TfrmWuyeFYjsgl>(304, [&](TfrmWuyeFYjsgl* w) {
        EXPECT_TRUE(RealClickToFocus(w->cbbXQname));
        RealType(w->cbbXQname, seed::EstateA);
        RealClick(w->SpeedButton1, 5, 5);
        // House 1 (1号楼, room 101) clicked in the house list, the remark typed, then house 3 (2号楼).
        const int first = ShownRowWith(w->DBGridGx1, {seed::Building(0), seed::RoomCode(0)});
        ASSERT_GE(first, 0);
        ClickCell(w->DBGridGx1, "F_code", first);
        ASSERT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), 1);
        EXPECT_TRUE(RealClickToFocus(w->Memo1));
        RealType(w->Memo1, "押金另收");
        const int third = ShownRowWith(w->DBGridGx1, {seed::Building(2), seed::RoomCode(2)});
        ASSERT_GE(third, 0);
        ClickCell(w->DBGridGx1, "F_code", third);
        ASSERT_EQ(w->QryTable->FieldByName("F_ID")->AsInteger(), 3);
        EXPECT_EQ(w->edtFZcode->Text(), seed::RoomCode(2));
        EXPECT_EQ(w->Memo1->Text(), "押金另收");
        EXPECT_EQ(w->cbbSKtype->Text(), "现  金");
    });
}

// An operator holding only 公司信息资料: the desktop's buttons of every other action are hidden, its
// pages stay with their tabs (the desktop hides buttons, not pages).
TEST_F(OfficeDay, AnOperatorWithOneRightSeesOneButtonOnTheDesktop) {
    StartSeeded();
    if (HasFatalFailure()) return;
    dmData->RunSQL("insert into OperList (F_Name, F_PassWord, F_Flag, F_XQflag, F_XQname) values ('li', '', "
                   "false, 0, '')");
    dmData->RunSQL(
        "insert into OperLimit (F_OperName, F_lmtName) select 'li', F_name from Limits where F_code = '101'");
    User.Form(Login("li", {""}));
    ASSERT_TRUE(ShowLogin(1));
    int shown = 0;
    for (TButton* b : FrmBtnImage->Buttons)
        shown += b->Visible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(FrmBtnImage->ButtonOf(101)->Visible());
    TWnPageControl* pages = FrmBtnImage->PageControl1;
    ASSERT_EQ(pages->PageCount(), 5);
    for (int i = 0; i < pages->PageCount(); ++i)
        EXPECT_TRUE(pages->Pages(i)->TabVisible()) << i;
    WalkShot("day_desktop_one_right");
}

} // namespace
