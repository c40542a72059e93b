// Two stations on one database file at once: both add a facility, one renames an estate while the
// other saves a house in it, one deletes a house the other edits; both move one part's stock, one
// edits a part card while the other moves its stock, both save one space code or fee-item name.
// Codes stay distinct, the later save is told what happened, and nothing is lost or brought back.
#include "RegistersFixture.h"

#include "app/registers/SaveTransaction.h"
#include "app/registers/uDLGpjDepotJTH.h"
#include "app/registers/uFrmCarPosEdit.h"
#include "app/registers/uFrmCarPosGL.h"
#include "app/registers/uFrmFYinfoEdit.h"
#include "app/registers/uFrmFYinfoGL.h"
#include "app/registers/uFrmPJdepotEdit.h"
#include "app/registers/uFrmPJdepotGL.h"
#include "app/registers/uFrmFCinfoEdit.h"
#include "app/registers/uFrmFCinfoGL.h"
#include "app/registers/uFrmPublicSetEdit.h"
#include "app/registers/uFrmPublicSetGL.h"
#include "app/registers/uFrmXQinfoGL.h"

#include "controls/kxCurrEdit.h"
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/ScopeGuards.h"

namespace {

// Plays two stations in one thread by switching the global dmData between two data modules on the
// same database. A test opens a window for each station, queues with Play what is to happen in the
// dialogs, and then makes the click that opens the first one. While that dialog is open, its
// handler lets the opposite station finish a whole operation, so the save that follows works from
// what was read before the change. The rows in the database and the collected Messages then show
// which save held and what the later station was told.
class TwoStations : public Registers {
protected:
    void SetUp() override {
        Registers::SetUp();
        Other = std::make_unique<TdmData>(nullptr);
        ASSERT_TRUE(Other->DataModuleCreate());
        // Whatever opening the second module left in dmData, each test begins as this station.
        dmData = Dm.get();
    }
    void TearDown() override {
        // The global is moved off the other module before that module is destroyed, so the base
        // TearDown does not run with a dangling dmData.
        dmData = Dm.get();
        Other.reset();
        Registers::TearDown();
    }
    // Runs work as the other station: its data module is the program's meanwhile.
    void AsOther(const std::function<void()>& work) {
        // The way back is to this station, not to whichever was current before, so this is meant
        // to be called during this station's turn. The scope guard switches back even if work
        // throws.
        dmData = Other.get();
        const TScopeExit back([this] { dmData = Dm.get(); });
        work();
    }
    // Used inside a dialog that AsOther opened, so it puts back the station it found. Going back
    // to a fixed module would let the rest of the other station's dialog run on the wrong
    // connection.
    void AsThis(const std::function<void()>& work) {
        TdmData* before = dmData;
        dmData = Dm.get();
        const TScopeExit back([before] { dmData = before; });
        work();
    }
    // A station's house list on a house of the estate's first building.
    std::unique_ptr<TfrmFCinfoGL> HouseList(bool other, const String& estate, const String& code) {
        std::unique_ptr<TfrmFCinfoGL> list;
        const std::function<void()> open = [&] {
            list = Open<TfrmFCinfoGL>();
            for (int i = 0; i < list->tvTree->Items()->Count(); ++i)
                if (list->tvTree->Items()->Item(i)->Text() == estate)
                    list->tvTree->SetSelected(list->tvTree->Items()->Item(i));
            // Item 3 is 全部. It is set before RefreshList, so that the refresh uses it.
            list->RadioGroup1->SetItemIndex(3);
            list->RefreshList();
            // A room code alone is not enough, as it can occur in more than one building. Locate
            // also leaves the list on the row that a later EditClick or DeleteClick works on.
            EXPECT_TRUE(list->QryTable->Locate("F_code;F_LDcode", VarArrayOf({code, String("1号楼")})));
        };
        // The station is chosen around the whole opening, so the window is created and filled with
        // that station's module current.
        other ? AsOther(open) : AsThis(open);
        return list;
    }
    std::unique_ptr<TdmData> Other;
};

// Both stations on the file, or both on the server.
class TwoStationsAtOnce : public OnEngines<TwoStations> {};

TEST_P(TwoStationsAtOnce, BothAddAFacilityAtOnce) {
    auto here = Open<TfrmPublicSetGL>();
    std::unique_ptr<TfrmPublicSetGL> there;
    AsOther([&] { there = Open<TfrmPublicSetGL>(); });
    Play<TfrmPublicSetEdit>([&](TfrmPublicSetEdit* dialog) {
        // The code is proposed when the dialog opens, before either station has saved, so both
        // dialogs show 000006.
        EXPECT_EQ(dialog->edtCode->Text(), "000006");
        dialog->edtName->SetText("这里的设施");
        AsOther([&] { there->NewClick(); }); // the other station adds and closes meanwhile
        dialog->Button1->Click();
        dialog->Button2->Click();
    });
    // Handlers are taken in the order the dialogs open. This one is for the other station's
    // dialog, which opens from inside the handler above, and so it must be queued before
    // here->NewClick.
    Play<TfrmPublicSetEdit>([](TfrmPublicSetEdit* dialog) {
        EXPECT_EQ(dialog->edtCode->Text(), "000006");
        dialog->edtName->SetText("那里的设施");
        dialog->Button1->Click();
        dialog->Button2->Click();
    });
    here->NewClick();
    // The other station saves first and keeps 000006. This station was shown 000006 too, but its
    // save takes the next free code, 000007, without a message.
    EXPECT_EQ(Rows("select F_code, F_name from T_publicSet where F_ID > 5 order by F_code"),
              (std::vector<String>{"000006|那里的设施", "000007|这里的设施"}));
    EXPECT_TRUE(Messages.empty());
}

TEST_P(TwoStationsAtOnce, ARenameWhileTheOtherSavesAHouseInTheEstate) {
    auto estates = Open<TfrmXQinfoGL>();
    auto houses = HouseList(true, seed::EstateA, seed::RoomCode(12));
    Play<TfrmFCinfoEdit>([&](TfrmFCinfoEdit* dialog) {
        // The handler runs during the other station's turn, so the rename needs AsThis. It is
        // finished before the house is saved, which leaves the open dialog holding the old estate
        // name.
        AsThis([&] {
            estates->FirstClick();
            // An ASSERT in a lambda leaves only that lambda: on a failure the rename is skipped
            // and the dialog's steps still go on.
            ASSERT_EQ(estates->QryTable->FieldByName("F_name")->AsString(), seed::EstateA);
            estates->EditClick();
            estates->edtName->SetText("阳光新城");
            EXPECT_TRUE(estates->SaveEstate());
        });
        dialog->edtZHname->SetText("新住户");
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrNone); // still open, with what was typed
        EXPECT_EQ(dialog->edtZHname->Text(), "新住户");
        dialog->Button2->Click();
    });
    AsOther([&] { houses->EditClick(); });
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgRecordChanged, 3}}));
    // The house is looked up by "not estate B" because its estate name has just changed. It
    // carries the new name, and 住户13 is still its resident, so the refused save wrote nothing.
    EXPECT_EQ(One("select F_XQname, F_ZHname from T_FCinfo where F_code = '" + seed::RoomCode(12) +
                  "' and F_LDcode = '1号楼' and F_XQname <> '" + seed::EstateB + "'"),
              "阳光新城|住户13");

    // A new house in the estate by its old name: the estate is no longer there.
    Messages.clear();
    Play<TfrmFCinfoEdit>([&](TfrmFCinfoEdit* dialog) {
        dialog->cbbXQname->SetText(seed::EstateA);
        dialog->edtcode->SetText("888");
        dialog->Button1->Click();
        dialog->Button2->Click();
    });
    AsOther([&] { houses->NewClick(); });
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgHouseEstateUnknown, 0}}));
    EXPECT_EQ(One("select count(*) from T_FCinfo where F_code = '888'"), "0");
}

TEST_P(TwoStationsAtOnce, OneDeletesAHouseTheOtherEdits) {
    auto here = HouseList(false, seed::EstateA, seed::RoomCode(6));
    auto houses = HouseList(true, seed::EstateA, seed::RoomCode(6));
    // Taken before the deletion, while the list still stands on the house.
    const int id = here->CurrentId();
    Play<TfrmFCinfoEdit>([&](TfrmFCinfoEdit* dialog) {
        AsThis([&] { here->DeleteClick(); });
        dialog->edtFZname->SetText("改了名字");
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        dialog->Button2->Click();
    });
    // Answers the question asked by DeleteClick, which runs inside the dialog opened on the next
    // line, so it has to be queued first.
    User.Answer(IDOK);
    AsOther([&] { houses->EditClick(); });
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgRecordChanged, 3}}));
    EXPECT_EQ(One("select count(*) from T_FCinfo where F_ID = " + IntToStr(id)), "0");
    // Checked by name as well as by F_ID, since a save that inserted the house again would give it
    // a new F_ID.
    EXPECT_EQ(One("select count(*) from T_FCinfo where F_FZname = '改了名字'"), "0");
}

TEST_P(TwoStationsAtOnce, AStockInAndAReturnAtOnceKeepBoth) {
    auto here = Open<TfrmPJdepotGL>();
    std::unique_ptr<TfrmPJdepotGL> there;
    AsOther([&] { there = Open<TfrmPJdepotGL>(); });
    ASSERT_TRUE(here->QryTable->Locate("F_code", String("P01")));
    ASSERT_TRUE(there->QryTable->Locate("F_code", String("P01")));
    Play<TDLGpjDepotJTH>([&](TDLGpjDepotJTH* dialog) {
        EXPECT_EQ(dialog->rceAmount->Value(), 50);
        Play<TDLGpjDepotJTH>([](TDLGpjDepotJTH* other) {
            // Item 1 is the return, recorded with F_OperFlag -1; the stock-in is recorded with 1.
            other->RadioGroup1->SetItemIndex(1);
            other->rceAddAmount->SetValue(20);
            other->Button1->Click();
        });
        AsOther([&] { there->Action1->Execute(); }); // the other returns 20 meanwhile
        dialog->rceAddAmount->SetValue(30);
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrOk);
    });
    here->Action1->Execute();
    // This dialog still shows 50 when it saves, but the movement is applied to the stored amount:
    // 50 - 20 = 30, then 30 + 30 = 60. Writing the shown 50 plus 30 would give 80 and lose the
    // return.
    EXPECT_EQ(One("select F_amount from T_PJinfo where F_code = 'P01'"), "60");
    EXPECT_EQ(Rows("select F_amount, F_OperFlag from T_pjJHrec order by F_ID"),
              (std::vector<String>{"20|-1", "30|1"}));
    // The list's own row shows the stored 60 too, not a sum made from the 50 it had read.
    EXPECT_EQ(here->QryTable->FieldByName("F_amount")->AsString(), "60");
    EXPECT_TRUE(Messages.empty());
}

TEST_P(TwoStationsAtOnce, ACardEditWhileTheOtherMovesTheStockKeepsBoth) {
    auto here = Open<TfrmPJdepotGL>();
    std::unique_ptr<TfrmPJdepotGL> there;
    AsOther([&] { there = Open<TfrmPJdepotGL>(); });
    ASSERT_TRUE(here->QryTable->Locate("F_code", String("P02")));
    ASSERT_TRUE(there->QryTable->Locate("F_code", String("P02")));
    Play<TfrmPJdepotEdit>([&](TfrmPJdepotEdit* dialog) {
        Play<TDLGpjDepotJTH>([](TDLGpjDepotJTH* other) {
            other->rceAddAmount->SetValue(15);
            other->Button1->Click();
        });
        AsOther([&] { there->Action1->Execute(); });
        dialog->edtname->SetText("节能灯泡");
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrOk);
    });
    here->Action3->Execute();
    // The card was opened at 200 and the other station added 15. The card's save changes the name
    // and leaves the amount at 215; writing back the amount it had loaded would undo the stock-in.
    EXPECT_EQ(One("select F_name, F_amount from T_PJinfo where F_code = 'P02'"), "节能灯泡|215");
    EXPECT_TRUE(Messages.empty());
}

TEST_P(TwoStationsAtOnce, OneSpaceCodeOrFeeItemNameSavedAtOnce) {
    auto spaces = Open<TfrmCarPosGL>();
    std::unique_ptr<TfrmCarPosGL> otherSpaces;
    AsOther([&] { otherSpaces = Open<TfrmCarPosGL>(); });
    Play<TfrmCarPosEdit>([&](TfrmCarPosEdit* dialog) {
        dialog->edtCode->SetText("C010");
        // Queued from inside the open dialog, so it is taken by the next one, which the other
        // station opens below. Both dialogs then hold C010, and the other one saves first.
        Play<TfrmCarPosEdit>([](TfrmCarPosEdit* other) {
            other->edtCode->SetText("C010");
            other->edtAddress->SetText("那里");
            other->Button1->Click();
        });
        AsOther([&] { otherSpaces->NewClick(); });
        dialog->edtAddress->SetText("这里");
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        dialog->Button2->Click();
    });
    spaces->NewClick();
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgSpaceCodeTaken, 0}}));
    // The address tells whose record was kept: a single row, the first one saved.
    EXPECT_EQ(Rows("select F_address from T_carPos where F_code = 'C010'"), std::vector<String>{"那里"});

    Messages.clear();
    auto items = Open<TfrmFYinfoGL>();
    std::unique_ptr<TfrmFYinfoGL> otherItems;
    AsOther([&] { otherItems = Open<TfrmFYinfoGL>(); });
    Play<TfrmFYinfoEdit>([&](TfrmFYinfoEdit* dialog) {
        dialog->edtName->SetText("电梯费");
        Play<TfrmFYinfoEdit>([](TfrmFYinfoEdit* other) {
            other->edtName->SetText("电梯费");
            other->cbbSFtype->SetText("按住户");
            other->Button1->Click();
            other->Button2->Click();
        });
        AsOther([&] { otherItems->NewClick(); });
        // The two stations choose different charge types, so that the row read at the end shows
        // which save went in.
        dialog->cbbSFtype->SetText("按面积");
        dialog->Button1->Click();
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        dialog->Button2->Click();
    });
    items->NewClick();
    EXPECT_EQ(Messages, (std::vector<std::pair<String, int>>{{MsgFeeItemNameTaken, 3}}));
    // One row with 按住户 means that the second save neither added a second 电梯费 nor overwrote the
    // first.
    EXPECT_EQ(Rows("select F_code, F_SFtype from T_FYinfo where F_name = '电梯费'"),
              std::vector<String>{"004|按住户"});
}

// Gives the parameterised tests their engines; without it the TEST_P bodies above would have no
// parameter to run with.
ORV_APP_ON_BOTH_ENGINES(TwoStationsAtOnce);

} // namespace
