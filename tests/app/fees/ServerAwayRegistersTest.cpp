// The register windows while the database server goes away, headless on the collection scenario
// with the station connected through a relay (StationThroughRelay.h):
//   - a dialog's save whose commit the server did not confirm (its answer lost, the COMMIT dropped
//     or held up on its way) is told as the server says, asked at once on the connection opened
//     again once the session that sent the commit has ended, what became of the commit; where the
//     server could not be asked, it is looked up by the row it wrote: the dialog goes on as saved
//     when the commit was committed (the row there as written), and stays open telling that
//     nothing was saved when it was not (a COMMIT arriving late saves nothing after that); only a
//     save that can neither be asked after nor looked up (the server not reached again, or a save
//     that changed no value of its row) is told that it may have been saved. The prepayment
//     register's deposits and edits, and the meter register's save with its households;
//   - a stock movement of 配件进（退）货 and a deletion (of 预收款管理, of a register's list) whose
//     commit is lost are told as the server said when asked again what became of the commit;
//   - while the server cannot be reached, each click tells one box: opening 预收款管理,
//     交费收款单查询 and 收取物业费 (as 打开失败, libpq's words behind 详细信息), 新增 (which opens
//     no dialog), and 确定 of a deposit whether or not its room was looked up before. These clicks
//     come from no display, where nothing is left out as following the server's going away
//     (Vardessa.h): each click's own steps tell one box;
//   - a collection that meets another station's save of the same rows names that station's work.
#include "StationThroughRelay.h"
#include "TickAllUnpaid.h"

#include "Await.h"

#include "app/core/AppConfig.h"
#include "app/core/AppErrors.h"
#include "app/core/FormControls.h"
#include "app/fees/FeeCollection.h"
#include "app/fees/uFrmGTFYinfoEdit.h"
#include "app/fees/uFrmGTFYinfoGL.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWYyskEdit.h"
#include "app/fees/uFrmWYyskGL.h"
#include "app/registers/RegisterStatement.h"
#include "app/registers/uDLGpjDepotJTH.h"
#include "app/registers/uFrmPJdepotGL.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"

#include <functional>
#include <memory>

namespace {

// How the relay loses the save's commit.
enum class TCommitLoss {
    AnswerLost,  // the COMMIT reaches the server, which commits; its answer is lost
    Dropped,     // the COMMIT never reaches the server
    HeldUp,      // the COMMIT reaches the server seconds after the station gave up
    NotLookedUp, // the answer is lost and the server cannot be reached again to look
    LookedUp,    // the answer is lost and the first connection opened to ask is refused: the
                 // server is asked again within the connect limit
};

class RegistersServerAway : public ThroughRelay {
protected:
    void TearDown() override {
        frmWYyskGL = nullptr;
        ThroughRelay::TearDown();
    }

    std::unique_ptr<TfrmWYyskGL> OpenRegister() {
        auto list = Open<TfrmWYyskGL>();
        frmWYyskGL = list.get();
        return list;
    }
    void LoseNextCommit(TCommitLoss loss) {
        switch (loss) {
        case TCommitLoss::AnswerLost:
            Relay->LoseNextCommitAnswer();
            break;
        case TCommitLoss::Dropped:
            Relay->DropNextMessageWith("COMMIT");
            break;
        case TCommitLoss::HeldUp:
            LatePassedBefore = Relay->DelayedPassed();
            Relay->HoldNextCommitPastItsSession(1500);
            break;
        case TCommitLoss::NotLookedUp:
            Relay->LoseNextCommitAnswer(true);
            break;
        case TCommitLoss::LookedUp:
            Relay->LoseNextCommitAnswer();
            Relay->RefuseNextConnections(1);
            break;
        }
    }
    // The held-up COMMIT, once it reached the server (or found its session ended).
    void AwaitLateCommit(TCommitLoss loss) {
        if (loss == TCommitLoss::HeldUp)
            Await("the held-up COMMIT to reach the server",
                  [this] { return Relay->DelayedPassed() > LatePassedBefore; });
        Relay->SetRefusing(false);
    }
    // The held-up messages passed on before this loss's COMMIT was held up.
    int LatePassedBefore = 0;
    // What the save (or, with its heading, the deletion) was told: nothing when it went on as
    // saved.
    static String TellsOf(TCommitLoss loss, const String& heading = "保存失败") {
        switch (loss) {
        case TCommitLoss::AnswerLost:
        case TCommitLoss::LookedUp:
            return String();
        case TCommitLoss::Dropped:
        case TCommitLoss::HeldUp:
            // The relay closed the station's end of the connection without a word.
            return heading + "：" + MsgServerWhyClosed + "。\n" + MsgCommitNotFound;
        case TCommitLoss::NotLookedUp:
            return MsgCommitUnknown + "\n" + MsgServerWhyClosed + "。";
        }
        return String();
    }
    static bool StoredAfter(TCommitLoss loss) {
        return loss != TCommitLoss::Dropped && loss != TCommitLoss::HeldUp;
    }
    // The boxes the save's click showed (its questions left out).
    static void ExpectTold(TCommitLoss loss, const std::vector<std::pair<String, int>>& shown,
                           const String& heading = "保存失败") {
        std::vector<std::pair<String, int>> boxes;
        for (const auto& box : shown)
            if (box.second != 1) boxes.push_back(box);
        const String told = TellsOf(loss, heading);
        if (told.empty()) {
            EXPECT_TRUE(boxes.empty()) << boxes.front().first;
            return;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].second, 3);
        EXPECT_EQ(boxes[0].first, told);
    }
};

const TCommitLoss AllLosses[] = {TCommitLoss::AnswerLost, TCommitLoss::Dropped, TCommitLoss::HeldUp,
                                 TCommitLoss::NotLookedUp};
// Those of a save that looks up what it wrote where the server could not say what became of it.
const TCommitLoss LookedUpSaveLosses[] = {TCommitLoss::AnswerLost, TCommitLoss::Dropped, TCommitLoss::HeldUp,
                                          TCommitLoss::NotLookedUp, TCommitLoss::LookedUp};

const char* LossName(TCommitLoss loss) {
    switch (loss) {
    case TCommitLoss::AnswerLost:
        return "the answer lost";
    case TCommitLoss::Dropped:
        return "the COMMIT dropped";
    case TCommitLoss::HeldUp:
        return "the COMMIT held up";
    case TCommitLoss::NotLookedUp:
        return "not looked up";
    case TCommitLoss::LookedUp:
        return "not asked, looked up";
    }
    return "";
}

// A deposit of 50.00 for 1-0102 (a row added), then the deposit edited to 80.00 (a row changed):
// each told saved (the dialog closes, the list shows it) or not saved (the dialog stays open with
// what was typed) as the server holds it.
TEST_F(RegistersServerAway, ADepositOrAnEditWhoseCommitIsLostIsToldAsTheServerHoldsIt) {
    for (const TCommitLoss loss : LookedUpSaveLosses) {
        SCOPED_TRACE(LossName(loss));
        Held("delete from T_YSKrec");
        auto list = OpenRegister();
        Messages.clear();
        bool closed = false;
        Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
            dialog->CheckBox1->SetChecked(false);
            dialog->edtFZcode->SetText("1-0102");
            dialog->LookUpRoomCode();
            dialog->cePrice->SetValue(50);
            LoseNextCommit(loss);
            dialog->Button1->Click();
            closed = dialog->ModalResult() == mrOk;
            if (!closed) {
                EXPECT_EQ(dialog->edtFZname->Text(), "王二") << "what was typed stays";
                EXPECT_EQ(MoneyOf(dialog->cePrice), Currency::FromInt(50));
                dialog->Button2->Click();
            }
        });
        list->NewClick();
        AwaitLateCommit(loss);
        ExpectTold(loss, Messages);
        EXPECT_EQ(closed, TellsOf(loss).empty());
        EXPECT_EQ(Held("select F_mainID, F_price, F_OperFlag from T_YSKrec"),
                  StoredAfter(loss) ? IntToStr(House102) + "|50.0000|1" : String());
        if (closed) {
            EXPECT_EQ(list->QryTable->FieldByName("F_price")->AsCurrency(), Currency::FromInt(50));
        }
    }

    for (const TCommitLoss loss : LookedUpSaveLosses) {
        SCOPED_TRACE(String("an edit, ") + LossName(loss));
        Held("delete from T_YSKrec");
        Held("insert into T_YSKrec (F_mainID, F_XQname, F_FZcode, F_FZname, F_SFdate, F_price, F_OperFlag) "
             "values (" +
             IntToStr(House102) + ", '绿园', '1-0102', '王二', '2027-04-01', 50, 1)");
        auto list = OpenRegister();
        ASSERT_EQ(list->QryTable->RecordCount(), 1);
        Messages.clear();
        bool closed = false;
        Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
            dialog->cePrice->SetValue(80);
            LoseNextCommit(loss);
            dialog->Button1->Click();
            closed = dialog->ModalResult() == mrOk;
            if (!closed) dialog->Button2->Click();
        });
        list->EditClick();
        AwaitLateCommit(loss);
        ExpectTold(loss, Messages);
        EXPECT_EQ(closed, TellsOf(loss).empty());
        EXPECT_EQ(Held("select F_price from T_YSKrec"), StoredAfter(loss) ? "80.0000" : "50.0000");
    }
}

// An edit that changes no value of its row cannot be told saved or not from the row: it is told
// as the server says when asked again (the first connection to ask refused, the next one within the
// connect limit answered), and where the server could not be asked at all, that it may have been
// saved, never that it was not.
TEST_F(RegistersServerAway, AnEditChangingNothingWhoseAnswerIsLostIsToldAsTheServerSays) {
    Held("delete from T_YSKrec");
    auto list = OpenRegister();
    Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
        dialog->CheckBox1->SetChecked(false);
        dialog->edtFZcode->SetText("1-0102");
        dialog->LookUpRoomCode();
        dialog->cePrice->SetValue(50);
        dialog->Button1->Click();
    });
    list->NewClick();
    ASSERT_EQ(list->QryTable->RecordCount(), 1);
    int lost = 0;
    for (const TCommitLoss loss : {TCommitLoss::LookedUp, TCommitLoss::NotLookedUp}) {
        SCOPED_TRACE(LossName(loss));
        Messages.clear();
        bool closed = false;
        Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
            LoseNextCommit(loss);
            dialog->Button1->Click();
            closed = dialog->ModalResult() == mrOk;
            if (!closed) dialog->Button2->Click();
        });
        list->EditClick();
        AwaitLateCommit(loss);
        EXPECT_EQ(Relay->AnswersLost(), ++lost);
        ExpectTold(loss, Messages);
        EXPECT_EQ(closed, TellsOf(loss).empty());
        EXPECT_EQ(Held("select F_price from T_YSKrec"), "50.0000");
    }
}

// The meter register's dialog saves its meter and its households in a transaction of its own
// shape (the households' batch last): looked up as every register dialog's save is.
TEST_F(RegistersServerAway, AMeterWhoseCommitIsLostIsToldAsTheServerHoldsIt) {
    for (const TCommitLoss loss : LookedUpSaveLosses) {
        SCOPED_TRACE(LossName(loss));
        Held("delete from t_GTinfo");
        auto reg = Open<TfrmGTFYinfoGL>();
        Messages.clear();
        bool saved = false;
        std::vector<std::pair<String, int>> told;
        User.Form([&](TCustomForm* form) {
            auto* dialog = dynamic_cast<TfrmGTFYinfoEdit*>(form);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return static_cast<int>(mrCancel);
            dialog->CheckBox1->SetChecked(false);
            dialog->edtCode->SetText("M1");
            dialog->edtName->SetText("一号楼水表");
            dialog->cbbType->SetText("水费");
            LoseNextCommit(loss);
            saved = dialog->SaveMeter();
            told = Messages;
            AwaitLateCommit(loss); // the list reads its households again as the dialog closes
            return static_cast<int>(saved ? mrOk : mrCancel);
        });
        reg->NewClick();
        ExpectTold(loss, told);
        EXPECT_EQ(saved, TellsOf(loss).empty());
        EXPECT_EQ(Held("select F_code, F_name from t_GTinfo"),
                  StoredAfter(loss) ? "M1|一号楼水表" : String());
    }
}

// A stock movement of 配件进（退）货 (the part's stock raised and a movement row added, which a
// storekeeper told "may have been saved" would enter again) whose commit is lost: told saved or
// not saved as the server said when asked again, "may have been saved" only where it could not be
// asked; the stock moved once or not at all.
TEST_F(RegistersServerAway, AStockMovementWhoseCommitIsLostIsToldAsTheServerHoldsIt) {
    Held("insert into T_PJinfo (F_code, F_name, F_type, F_unit, F_price1, F_price2, F_amount, F_XQname) values "
         "('V001', '阀门', '管材', '个', 12.5, 8.25, 5, '绿园')");
    for (const TCommitLoss loss : AllLosses) {
        SCOPED_TRACE(LossName(loss));
        Held("update T_PJinfo set F_amount = 5 where F_code = 'V001'");
        Held("delete from T_pjJHrec");
        auto list = Open<TfrmPJdepotGL>();
        ASSERT_TRUE(list->QryTable->Locate("F_code", "V001"));
        Messages.clear();
        bool closed = false;
        Play<TDLGpjDepotJTH>([&](TDLGpjDepotJTH* dialog) {
            dialog->RadioGroup1->SetItemIndex(0); // 进货
            dialog->RadioGroup1->OnClick(dialog->RadioGroup1);
            dialog->rceAddAmount->SetValue(3);
            LoseNextCommit(loss);
            dialog->Button1->Click();
            closed = dialog->ModalResult() == mrOk;
            if (!closed) dialog->Button2->Click();
        });
        list->StockClick();
        AwaitLateCommit(loss);
        ExpectTold(loss, Messages);
        EXPECT_EQ(closed, TellsOf(loss).empty());
        EXPECT_EQ(Held("select F_amount from T_PJinfo where F_code = 'V001'"), StoredAfter(loss) ? "8" : "5");
        EXPECT_EQ(Held("select count(*) from T_pjJHrec where F_PJcode = 'V001'"), StoredAfter(loss) ? "1" : "0");
    }
}

// A deletion whose commit is lost, of 预收款管理 (a deposit) and of a register's list (a spare
// part): told deleted or not deleted as the server said when asked again, "may have been saved"
// only where it could not be asked.
TEST_F(RegistersServerAway, ADeletionWhoseCommitIsLostIsToldAsTheServerHoldsIt) {
    const struct {
        const char* Name;
        String Add;   // the row to delete, as the server is given it
        String Count; // its rows on the server
        std::function<void(const std::function<void()>& loseCommit)> Delete;
    } deletions[] = {
        {"a deposit of 预收款管理",
         "insert into T_YSKrec (F_mainID, F_XQname, F_FZcode, F_FZname, F_SFdate, F_price, F_OperFlag) values (" +
             IntToStr(House102) + ", '绿园', '1-0102', '王二', '2027-04-01', 50, 1)",
         "select count(*) from T_YSKrec where F_mainID = " + IntToStr(House102),
         [this](const std::function<void()>& loseCommit) {
             auto list = OpenRegister();
             ASSERT_EQ(list->QryTable->RecordCount(), 1);
             User.Answer(IDOK); // 真的要删除…吗？
             loseCommit();
             list->DeleteClick();
         }},
        {"a spare part",
         "insert into T_PJinfo (F_code, F_name, F_type, F_unit, F_price1, F_price2, F_amount, F_XQname) values "
         "('D001', '弯头', '管材', '个', 3, 2, 0, '绿园')",
         "select count(*) from T_PJinfo where F_code = 'D001'",
         [this](const std::function<void()>& loseCommit) {
             auto list = Open<TfrmPJdepotGL>();
             ASSERT_TRUE(list->QryTable->Locate("F_code", "D001"));
             loseCommit();
             list->DeleteClick(); // its question answered yes
         }},
    };
    for (const auto& deletion : deletions) {
        for (const TCommitLoss loss : AllLosses) {
            SCOPED_TRACE(String(deletion.Name) + ", " + LossName(loss));
            Held("delete from T_YSKrec; delete from T_PJinfo where F_code = 'D001'");
            Held(deletion.Add);
            Messages.clear();
            deletion.Delete([&] { LoseNextCommit(loss); });
            AwaitLateCommit(loss);
            ExpectTold(loss, Messages, "删除失败");
            EXPECT_EQ(Held(deletion.Count), StoredAfter(loss) ? "0" : "1");
        }
    }
}

// ---- one box per click while the server cannot be reached ----------------------------------------

TEST_F(RegistersServerAway, OpeningTheWindowsAndNewTellOneBoxEach) {
    CutOff();
    // The relay takes the station's connections and closes them: a server not reached, whose cause
    // the station cannot tell.
    const String opening = "打开失败：" + MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone;
    // What libpq said of the connection closed, for whoever helps, behind 详细信息.
    const auto expectLibpqsWords = [this] {
        EXPECT_NE(LastMessageParts.Details.find("server closed the connection"), String::npos)
            << LastMessageParts.Details;
    };
    Messages.clear();
    {
        auto query = Open<TfrmJFSKbillTJ>();
        ASSERT_EQ(Messages.size(), 1u) << "交费收款单查询";
        EXPECT_EQ(Messages[0].first, opening);
        expectLibpqsWords();
    }
    Messages.clear();
    {
        auto collection = OpenCollection();
        ASSERT_EQ(Messages.size(), 1u) << "收取物业费";
        EXPECT_EQ(Messages[0].first, opening);
        expectLibpqsWords();
    }
    Messages.clear();
    auto list = OpenRegister();
    ASSERT_EQ(Messages.size(), 1u) << "预收款管理";
    EXPECT_EQ(Messages[0].first, opening);
    expectLibpqsWords();
    EXPECT_EQ(list->StatusBar->Panels(2)->Text(), "记录数：" + MsgListUnread)
        << "the list says it was not read";
    // 新增: the dialog cannot read what it opens with; it does not open, and nothing escapes.
    Messages.clear();
    EXPECT_NO_THROW(list->NewClick());
    ASSERT_EQ(Messages.size(), 1u) << "新增";
    EXPECT_EQ(Messages[0].first, opening);
    for (const TInteractionRequest& request : User.Requests())
        EXPECT_NE(request.Kind, TInteractionKind::ModalForm) << request.FormClass;
    // Once the server can be reached, 新增 opens the dialog.
    Relay->SetRefusing(false);
    bool opened = false;
    Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
        opened = true;
        dialog->Button2->Click();
    });
    list->NewClick();
    EXPECT_TRUE(opened);
}

// 确定 of a deposit once the server went away: a room typed and not looked up yet tells that it
// could not be looked up, and nothing about an empty room; a room looked up before tells that the
// save failed. Once the server is back, 确定 saves.
TEST_F(RegistersServerAway, ADepositsOkWhileTheServerIsAwayTellsOneBox) {
    auto list = OpenRegister();
    struct TCase {
        bool LookedUp; // the room looked up before the server went away
        String Told;
    };
    const String notReached = MsgServerWhyUnreached + "。\n" + MsgServerDownNotDone;
    for (const TCase& c : {TCase{false, "打开失败：" + notReached}, TCase{true, "保存失败：" + notReached}}) {
        SCOPED_TRACE(c.LookedUp ? "looked up" : "typed");
        Play<TfrmWYyskEdit>([&](TfrmWYyskEdit* dialog) {
            dialog->CheckBox1->SetChecked(false);
            dialog->edtFZcode->SetText("1-0102");
            if (c.LookedUp) dialog->LookUpRoomCode();
            dialog->cePrice->SetValue(50);
            CutOff();
            Messages.clear();
            dialog->Button1->Click();
            EXPECT_NE(dialog->ModalResult(), mrOk);
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0].first, c.Told);
            Relay->SetRefusing(false);
            Messages.clear();
            dialog->Button1->Click();
            EXPECT_EQ(dialog->ModalResult(), mrOk);
            EXPECT_TRUE(Messages.empty()) << Messages.front().first;
        });
        list->NewClick();
    }
    EXPECT_EQ(Held("select count(*) from T_YSKrec where F_mainID = " + IntToStr(House102)), "2");
}

// ---- the server's words ------------------------------------------------------------------------

// A collection that meets another station's save (its transaction holds the writers' turn) longer
// than it waits is told that another station is saving, not the file's words about closing other
// programs; the server's own words behind 详细信息; nothing is written.
TEST_F(RegistersServerAway, ACollectionMeetingAnotherStationsSaveNamesThatStationsWork) {
    TADOConnection other;
    other.SetConnectionString(ServerConnectionStringFor(ServerDatabase->ConnInfo()));
    other.BeginTrans();
    other.Execute("update T_wyFYrec set F_memo1 = 'other' where F_mainID = " + IntToStr(House101));
    Dm->ADOcnn()->Database().SetBusyTimeout(300);
    const String receipts = Held("select count(*) from T_wyFKrec");
    TADOQuery rows;
    TFeeReceipt receipt;
    TickAllUnpaid(rows, Dm->ADOcnn(), House101, receipt);
    receipt.SKtype = "现  金";
    receipt.SKprice = receipt.YSprice();
    Messages.clear();
    String code;
    EXPECT_FALSE(CollectFees(&rows, receipt, code));
    other.RollbackTrans();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], (std::pair<String, int>{"保存失败：" + MsgCauseServerLocked, 3}));
    EXPECT_NE(LastMessageParts.Details.find("lock timeout"), String::npos) << LastMessageParts.Details;
    EXPECT_EQ(Held("select count(*) from T_wyFKrec"), receipts);
}

} // namespace
