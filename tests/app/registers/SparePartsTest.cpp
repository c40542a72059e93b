// The spare parts: stock in and returns by function keys with their movements, the quantity checks,
// the card's six checks in order, one code in two estates, a card edit leaving the stock alone,
// a failing movement leaving the stock as it was, and the list's search and category filter. The
// stock's writes run on the file and on the server (StockMoves); the list's keys and search, on the
// file.
#include "RegistersFixture.h"

#include "app/registers/SaveTransaction.h"
#include "app/registers/uDLGpjDepotJTH.h"
#include "app/registers/uFrmPJdepotEdit.h"
#include "app/registers/uFrmPJdepotGL.h"

#include "controls/kxCurrEdit.h"
#include "db/DbEngine.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/ExtCtrls.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"

namespace {

// Adds the part P001 with a stock of 5 to the seeded ones; the figures in the tests below start
// from it.
class SpareParts : public Registers {
protected:
    void SetUp() override {
        Registers::SetUp();
        Dm->RunSQL("insert into T_PJinfo (F_code, F_name, F_type, F_unit, F_address, F_price1, F_price2, F_amount, "
                   "F_XQname) values ('P001', '水管', '管材', '米', '宁波', 12.5, 8.25, 5, '" +
                   seed::EstateA + "')");
        // Comes after the base SetUp, which sets "admin"; the movements are expected to carry this
        // name.
        OperName = "小王";
    }
    // The stock and edit dialogs work on the current row, so the part has to be located before a
    // key or action is used.
    std::unique_ptr<TfrmPJdepotGL> OpenOn(const String& code) {
        auto list = Open<TfrmPJdepotGL>();
        EXPECT_TRUE(list->QryTable->Locate("F_code", code));
        return list;
    }
    // Plays the stock dialog: the choice (0 进货, 1 退货), the quantity; true when it closed saved.
    void Move(TfrmPJdepotGL& list, int choice, double quantity, bool saved, const String& memo = String()) {
        // Only queues the handler; the F5 at the end opens the dialog in which it runs.
        Play<TDLGpjDepotJTH>([=](TDLGpjDepotJTH* dialog) {
            dialog->RadioGroup1->SetItemIndex(choice);
            dialog->RadioGroup1->OnClick(dialog->RadioGroup1);
            EXPECT_EQ(dialog->lblflag->Caption(), choice == 0 ? "进货数量：" : "退货数量：");
            dialog->rceAddAmount->SetValue(quantity);
            dialog->Memo1->SetText(memo);
            dialog->Button1->Click();
            EXPECT_EQ(dialog->ModalResult() == mrOk, saved) << quantity;
            // A refused quantity leaves the dialog open, so it has to be closed here.
            if (!saved) dialog->Button2->Click();
        });
        // The key is sent to the grid, so the grid gets the focus first.
        list.DBGridGx1->SetFocus();
        SimulateKey(list.DBGridGx1, VK_F5);
    }
    // Reads the stored figure, not the list's. The estate is part of the condition because the
    // same code may exist in another estate.
    String Stock(const String& code = "P001") {
        return One("select F_amount from T_PJinfo where F_code = '" + code + "' and F_XQname = '" +
                   seed::EstateA + "'");
    }
};

// The stock and its movements written, on both engines.
class StockMoves : public OnEngines<SpareParts> {};

TEST_P(StockMoves, StockInAndReturnsMoveTheStoredFigureWithTheirMovements) {
    auto list = OpenOn("P001");
    // 5 in stock and 3 received make 8.
    Move(*list, 0, 3, true, "第一批");
    EXPECT_EQ(Stock(), "8");
    EXPECT_EQ(list->QryTable->FieldByName("F_amount")->AsString(), "8");
    // More than the 8 in stock cannot be returned, while the whole 8 can, as the next move shows;
    // the stock may reach exactly 0.
    Move(*list, 1, 9, false);
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgStockShort, 0}}));
    EXPECT_EQ(Stock(), "8");
    Move(*list, 1, 8, true);
    EXPECT_EQ(Stock(), "0");
    Messages.clear();
    // Zero and negative quantities are refused, each with the message of the chosen direction.
    Move(*list, 0, 0, false);
    Move(*list, 1, -2, false);
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgStockInQuantity, 2}, {MsgReturnQuantity, 2}}));
    // Only the two accepted moves are recorded. The amount is positive both ways, and F_OperFlag
    // gives the direction, 1 in and -1 out; the prices are those of the part.
    EXPECT_EQ(Rows("select F_PJcode, F_editDate, F_amount, F_memo1, F_price1, F_price2, F_OperName, F_OperFlag, "
                   "F_XQname from T_pjJHrec order by F_ID"),
              (std::vector<String>{"P001|2026-03-15|3|第一批|12.5|8.25|小王|1|" + seed::EstateA,
                                   "P001|2026-03-15|8||12.5|8.25|小王|-1|" + seed::EstateA}));
    // The part shown stays the list's; its code cannot be changed to book another part.
    Play<TDLGpjDepotJTH>([](TDLGpjDepotJTH* dialog) {
        EXPECT_TRUE(dialog->edtcode->ReadOnly());
        dialog->Button2->Click();
    });
    list->Action1->Execute();
}

TEST_P(StockMoves, AFailingMovementLeavesTheStockAsItWas) {
    // Only inserts into the movement table are made to fail, so a change of the stock itself would
    // still be possible.
    RefuseWrites("no_moves", "INSERT", "T_pjJHrec");
    auto list = OpenOn("P001");
    Move(*list, 0, 3, false);
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{"保存失败：" + MsgCauseRefused, 3}}));
    // 5 and not 8: the stock and its movement are saved together or not at all.
    EXPECT_EQ(Stock(), "5");
    EXPECT_EQ(One("select count(*) from T_pjJHrec"), "0");
}

TEST_P(StockMoves, TheCardChecksInOrder) {
    auto list = Open<TfrmPJdepotGL>();
    Play<TfrmPJdepotEdit>([&](TfrmPJdepotEdit* dialog) {
        EXPECT_EQ(dialog->Caption(), "配件资料 - 新增");
        EXPECT_FALSE(dialog->CheckBox1->Checked());
        EXPECT_FALSE(dialog->rceAmount->ReadOnly());
        // The steps build on each other. Each fills the field the last message asked for and
        // leaves the rest as typed, so the next check in the order is reached; moving a step would
        // change the message expected.
        struct Step {
            std::function<void()> Type; // what is typed before 确定
            String Message;
            TWinControl* Focus;
        } steps[] = {
            {[] {}, MsgPartCodeEmpty, dialog->edtcode},
            {[&] { dialog->edtcode->SetText(" P001 "); }, MsgPartNameEmpty, dialog->edtname},
            {[&] { dialog->edtname->SetText("水管"); }, MsgPartPrice1, dialog->ceprice1},
            {[&] { dialog->ceprice1->SetValue(10); }, MsgPartPrice2, dialog->cePrice2},
            {[&] { dialog->cePrice2->SetValue(6); }, MsgPartTypeEmpty, dialog->cbbtype},
            {[&] {
                 dialog->cbbtype->SetText("管材");
                 dialog->cbbXQname->SetText(" " + seed::EstateA); // trimmed as saved: taken
             },
             MsgPartCodeTaken, dialog->edtcode},
        };
        for (const Step& step : steps) {
            // Cleared for each step, so that exactly one message per attempt can be required.
            Messages.clear();
            step.Type();
            dialog->Button1->Click();
            EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{step.Message, 0}}));
            EXPECT_EQ(dialog->ActiveControl(), step.Focus) << step.Message;
        }
        // The same code in the other estate is another part.
        Messages.clear();
        dialog->cbbXQname->SetText(seed::EstateB);
        dialog->rceAmount->SetValue(7);
        dialog->Button1->Click();
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(dialog->ModalResult(), mrOk);
    });
    list->Action2->Execute();
    // The new card brings its own stock of 7, and the part in the first estate keeps its 5.
    EXPECT_EQ(Rows("select F_XQname, F_amount, F_rate from T_PJinfo where F_code = 'P001' order by F_ID"),
              (std::vector<String>{seed::EstateA + "|5|0", seed::EstateB + "|7|0"}));
    // A second card of the code in an estate is refused by the database as well.
    EXPECT_FALSE(Dm->RunSQL("insert into T_PJinfo (F_code, F_XQname) values ('P001', '" + seed::EstateA + "')"));
}

TEST_P(StockMoves, ACardEditLeavesTheStockThatMovedMeanwhile) {
    auto list = OpenOn("P001");
    Play<TfrmPJdepotEdit>([&](TfrmPJdepotEdit* dialog) {
        EXPECT_EQ(dialog->Caption(), "配件资料 - 修改");
        // The stock can be typed for a new card only; on an existing one it changes through
        // movements.
        EXPECT_TRUE(dialog->rceAmount->ReadOnly());
        EXPECT_FALSE(dialog->rceAmount->TabStop());
        // A repair elsewhere takes two meanwhile.
        Dm->RunSQL("update T_PJinfo set F_amount = F_amount - 2 where F_code = 'P001'");
        dialog->edtname->SetText("PVC水管");
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrOk);
    });
    list->DBGridGx1->SetFocus();
    SimulateKey(list->DBGridGx1, VK_F3);
    EXPECT_TRUE(Messages.empty());
    // 3 is the 5 less the 2 taken while the card was open. Had the save written the figure the
    // card was showing, it would be 5 again.
    EXPECT_EQ(One("select F_name, F_amount from T_PJinfo where F_code = 'P001' and F_XQname = '" + seed::EstateA +
                  "'"),
              "PVC水管|3");
}

TEST_F(SpareParts, TheListSearchesThreeColumnsAndFiltersByCategory) {
    auto list = Open<TfrmPJdepotGL>();
    // P001 and two seeded parts.
    EXPECT_EQ(list->QryTable->RecordCount(), 3);
    // Both conditions must hold. The category matches from its start, so 管 finds 管材 and 材 finds
    // nothing; the percent sign and the quote are plain characters.
    struct Case {
        String Text;
        String Category;
        int Count;
    } cases[] = {{"P0", "", 3},   {"水", "", 2},  {"宁波", "", 1}, {"", "管", 1},
                 {"", "材", 0},   {"P", "五", 1}, {"%", "", 0},    {"'", "", 0}};
    for (const Case& c : cases) {
        list->edtQryCode->SetText(c.Text); // every change runs the list
        list->cbbPJtype->SetText(c.Category);
        list->cbbPJtype->OnChange(list->cbbPJtype);
        EXPECT_EQ(list->QryTable->RecordCount(), c.Count) << c.Text << " " << c.Category;
        EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：" + IntToStr(c.Count));
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(SpareParts, KeysRunTheActionsAndEscAsksBeforeClosing) {
    auto list = OpenOn("P001");
    list->DBGridGx1->SetFocus();
    // The answer the next question gets: 2 declines and 1 agrees.
    Answer = 2;
    SimulateKey(list->DBGridGx1, VK_ESCAPE);
    EXPECT_TRUE(list->Visible());
    EXPECT_EQ(LastMessage(), "真的要退 \"库存配件管理\" 操作界面吗？");
    Answer = 2;
    SimulateKey(list->DBGridGx1, VK_F4); // the delete question answered no
    EXPECT_EQ(LastMessage(), "真的要删除当前配件 \"水管\"？");
    EXPECT_EQ(One("select count(*) from T_PJinfo"), "3");
    Answer = 1;
    SimulateKey(list->DBGridGx1, VK_F4);
    EXPECT_EQ(One("select count(*) from T_PJinfo"), "2");
    Play<TfrmPJdepotEdit>([](TfrmPJdepotEdit* dialog) {
        EXPECT_EQ(dialog->Caption(), "配件资料 - 新增");
        dialog->Button2->Click();
    });
    SimulateKey(list->DBGridGx1, VK_F2);
    // The queued handler was used, so F2 did open the card.
    EXPECT_EQ(User.Pending(), 0);
    Dm->RunSQL("delete from T_PJinfo");
    // The rows were deleted behind the window's back, so it has to read them again to know that it
    // is empty.
    list->RefreshList();
    Messages.clear();
    // With no current part both keys give a message instead of a dialog, so no handler is queued
    // for them.
    SimulateKey(list->DBGridGx1, VK_F5);
    SimulateKey(list->DBGridGx1, VK_F3);
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgNoPartToMove, 3}, {MsgNothingToEdit, 3}}));
    Answer = 1;
    SimulateKey(list->DBGridGx1, VK_ESCAPE);
    EXPECT_FALSE(list->Visible());
}

TEST_F(SpareParts, TheCardAndTheStockDialogAskBeforeEscCloses) {
    auto list = OpenOn("P001");
    Play<TfrmPJdepotEdit>([&](TfrmPJdepotEdit* dialog) {
        dialog->Memo1->SetFocus();
        SimulateKey(dialog->Memo1, VK_RETURN); // Enter moves on from the memo too
        EXPECT_NE(dialog->ActiveControl(), dialog->Memo1);
        // Declining keeps the card open without a result; agreeing closes it as cancelled.
        Answer = 2;
        SimulateKey(dialog->edtname, VK_ESCAPE);
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        Answer = 1;
        SimulateKey(dialog->edtname, VK_ESCAPE);
        EXPECT_EQ(dialog->ModalResult(), mrCancel);
    });
    list->Action3->Execute();
    Play<TDLGpjDepotJTH>([&](TDLGpjDepotJTH* dialog) {
        SimulateKey(dialog->rceAddAmount, VK_ESCAPE);
        EXPECT_EQ(dialog->ModalResult(), mrCancel);
    });
    list->Action1->Execute();
    // Two questions from the card, one declined and one agreed to, and one from the stock dialog.
    EXPECT_EQ(MessageTexts(), (std::vector<String>{"真的要退 \"配件资料 - 修改\" 操作界面吗？",
                                                   "真的要退 \"配件资料 - 修改\" 操作界面吗？",
                                                   "真的要退 \"配件进 (退) 货\" 操作界面吗？"}));
    // Leaving the stock dialog by Esc books nothing.
    EXPECT_EQ(One("select count(*) from T_pjJHrec"), "0");
}

// The tests written with TEST_P run only for the parameters given here, so without this line
// StockMoves would have no engine to run on.
ORV_APP_ON_BOTH_ENGINES(StockMoves);

} // namespace
