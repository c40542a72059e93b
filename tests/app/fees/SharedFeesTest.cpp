// Shared meters and shared-fee records on the seeded database: the meter register with its
// households and the picker's pool, the shared-fee register with its exact shares, the stamped
// fee rows, and the refusals of a record with a paid share. What is written and read back runs on
// the file and on the server (SharedMeters); the prints, on the file.
#include "../registers/RegistersFixture.h"
#include "app/PreviewAnswer.h"

#include "app/fees/SharedShares.h"
#include "app/fees/uDLGgtbXZ.h"
#include "app/fees/uDLGgtcltXZ.h"
#include "app/fees/uFrmGTFYinfoEdit.h"
#include "app/fees/uFrmGTFYinfoGL.h"
#include "app/fees/uFrmGTFYscEdit.h"
#include "app/fees/uFrmGTFYscgl.h"
#include "app/fees/uFrmJFTZbillTJ.h"
#include "app/fees/uFrmWYFYscgl.h"
#include "app/fees/uFrmWYQKbillTJ.h"
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "PdfInfo.h"
#include "app/core/DesktopStandIns.h"
#include "app/registers/DialogControls.h"
#include "controls/kxCurrEdit.h"
#include "grid/DBGridGx.h"
#include "gui/Printers.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"
#include "rtl/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "app/PrintToPdf.h"

namespace {

// Checks shared fees from the splitting arithmetic up to the stored rows, the windows that later
// read them and the printed pages. Dialogs are played by handlers queued in User before the call
// that opens them, and a handler can queue another for the picker its own dialog opens. MeterM1
// stores the meter that RecordReading later picks by its code, so it has to run first. The results
// are then compared with direct queries as well as with the windows' own data. DecTotal, the
// number of money places, is shared by the fixture and the code under test.
String Money(const std::vector<Currency>& shares) {
    String text;
    for (const Currency& share : shares)
        text += (text.empty() ? "" : " ") + FormatFloat("0.0000", static_cast<double>(share.ToDouble()));
    return text;
}

TEST(SplitMoney, SharesAddUpToTheAmountAtTheOfficesPlaces) {
    // The expected shares are the quotient cut to the given places, with the units left over
    // handed out one each from the front. For 0.05 over four at two places the quotient 0.0125 is
    // cut to 0.01, which leaves 0.01, so the first share is 0.02.
    struct TCase {
        double Total;
        int Count;
        int Places;
        const char* Shares;
    } cases[] = {
        {100, 3, 2, "33.3400 33.3300 33.3300"},
        {100, 3, 4, "33.3334 33.3333 33.3333"},
        {100, 3, 0, "34.0000 33.0000 33.0000"},
        {-100, 3, 2, "-33.3400 -33.3300 -33.3300"},
        {0.05, 4, 2, "0.0200 0.0100 0.0100 0.0100"},
        {10, 1, 2, "10.0000"},
        {100, 3, 9, "33.3334 33.3333 33.3333"}, // held to four places
        {10.005, 2, 2, "5.0050 5.0000"},        // what the places cannot hold stays with the first
    };
    for (const TCase& c : cases) {
        const std::vector<Currency> shares = SplitMoney(Currency::FromDouble(c.Total), c.Count, c.Places);
        EXPECT_EQ(Money(shares), c.Shares) << c.Total << "/" << c.Count << "@" << c.Places;
        // The sum is taken in Currency and compared exactly, so the loss of even the fourth
        // decimal fails. The formatted text alone would not show that the shares add up to the
        // total.
        Currency sum;
        for (const Currency& share : shares)
            sum += share;
        EXPECT_EQ(sum, Currency::FromDouble(c.Total));
    }
    // No households gives an empty list, not a division by zero, so callers must not expect a
    // first share.
    EXPECT_TRUE(SplitMoney(Currency::FromInt(5), 0, 2).empty());
}

class SharedFees : public Registers {
protected:
    void SetUp() override {
        Registers::SetUp();
        // Set again for each test, since one of them raises it to four.
        DecTotal = 2;
    }

    // Plays the household picker: each house (by F_ID) picked in turn; the codes listed before the
    // first pick into `listed`.
    void QueueHouseholdPicks(const std::vector<int>& houses, std::vector<String>* listed = nullptr,
                             std::function<void(TDLGgtcltXZ*)> before = nullptr) {
        // The handler runs after this method has returned, so it captures by copy. `listed` is
        // copied as a pointer only: the caller's vector must live until the picker has closed.
        User.Form([=](TCustomForm* form) {
            auto* picker = dynamic_cast<TDLGgtcltXZ*>(form);
            EXPECT_NE(picker, nullptr) << form->ClassName();
            if (!picker) return static_cast<int>(mrCancel);
            // Runs ahead of the listing, so a filter set by `before` shows in `listed`.
            if (before) before(picker);
            if (listed)
                for (picker->QryTable->First(); !picker->QryTable->Eof(); picker->QryTable->Next())
                    listed->push_back(picker->QryTable->FieldByName("F_ID")->AsString());
            // AddPickedHousehold takes the current row, so each house is located first. The
            // listing has left the query at its end, and a pick moves the row on as well.
            for (int id : houses) {
                EXPECT_TRUE(picker->QryTable->Locate("F_ID", id)) << id;
                picker->AddPickedHousehold();
            }
            // Cancel does not undo the picks: they went into the meter dialog as they were made,
            // and the picker is merely closed.
            return static_cast<int>(mrCancel);
        });
    }

    // Adds a meter through its dialog; true when it saved.
    bool AddMeter(TfrmGTFYinfoGL& reg, const String& code, const String& name, const std::vector<int>& houses,
                  std::function<void(TfrmGTFYinfoEdit*)> more = nullptr) {
        // NewClick shows the dialog modally, so the handler has set this by the time it is
        // returned. It stays false if the dialog turns out to be of another class.
        bool saved = false;
        User.Form([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmGTFYinfoEdit*>(form);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            d->CheckBox1->SetChecked(false);
            d->edtCode->SetText(code);
            d->edtName->SetText(name);
            d->cbbType->SetText("水费");
            // With no houses the picker is not opened and no handler is queued, as one left over
            // would be played on a later window.
            if (!houses.empty()) {
                QueueHouseholdPicks(houses);
                d->Action1->Execute();
            }
            // Comes after the standard entries and before the save, so a test can overwrite a
            // field or pick further households.
            if (more) more(d);
            saved = d->SaveMeter();
            return saved ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
        });
        reg.NewClick();
        return saved;
    }

    std::vector<String> Households(const String& code) {
        // Ordered by F_ID, the rows come in the order they were written, which lets the tests
        // compare against the order of picking.
        return Rows("select F_mainID from t_GTdetail where F_code = '" + code + "' order by F_ID");
    }

    // A meter M1 on houses 7, 13 and 19 (estate A, building 1, rooms 102 to 104) with reading 100.
    void MeterM1() {
        auto reg = Open<TfrmGTFYinfoGL>();
        // The reading of 100 is what later readings are measured from: 131.25 means a usage of
        // 31.25. A failed ASSERT leaves this helper alone, and the calling test goes on.
        ASSERT_TRUE(AddMeter(*reg, "M1", "一号楼水表", {7, 13, 19}, [](TfrmGTFYinfoEdit* d) { d->rceAmount->SetValue(100); }));
    }

    // Records a reading of M1 through the shared-fee dialog: the meter picked, the new reading
    // typed; true when it saved.
    bool RecordReading(TfrmGTFYscgl& reg, double reading, std::function<void(TfrmGTFYscEdit*)> more = nullptr,
                       std::function<void(TDLGgtbXZ*)> pick = nullptr) {
        bool saved = false;
        User.Form([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfrmGTFYscEdit*>(form);
            EXPECT_NE(d, nullptr);
            if (!d) return static_cast<int>(mrCancel);
            d->CheckBox1->SetChecked(false);
            // Queued before Action1 runs, since that opens the meter picker at once. `pick` comes
            // after the meter is located and can still change the picker's filters.
            User.Form([pick](TCustomForm* form) {
                auto* picker = dynamic_cast<TDLGgtbXZ*>(form);
                EXPECT_NE(picker, nullptr);
                if (!picker) return static_cast<int>(mrCancel);
                EXPECT_TRUE(picker->QryMeters->Locate("F_code", "M1"));
                if (pick) pick(picker);
                // The household picker is cancelled after its picks; this one has to be closed
                // with OK for the meter to be taken.
                return static_cast<int>(mrOk);
            });
            d->Action1->Execute();
            // Typed after the pick, because the pick fills in the previous reading the usage is
            // worked out from. `more` follows, so it sees the usage and can set a price or an
            // amount.
            d->rceEamount->SetValue(reading);
            if (more) more(d);
            saved = d->SaveSharedFee();
            return saved ? static_cast<int>(mrOk) : static_cast<int>(mrCancel);
        });
        reg.NewClick();
        return saved;
    }
};

// The registers' reads and writes, on both engines.
class SharedMeters : public OnEngines<SharedFees> {};

TEST_P(SharedMeters, MeterSaveRefusesEmptyAndTakenCodesAndNames) {
    auto reg = Open<TfrmGTFYinfoGL>();
    ASSERT_TRUE(AddMeter(*reg, "M1", "一号表", {}));
    // Spaces around a code or a name do not make it a new one: " M1" clashes with M1 and " 一号表 "
    // with 一号表.
    struct TCase {
        const char* Code;
        const char* Name;
        const char* Message;
    } cases[] = {
        {"", "二号表", "项目编号不能为空！"},
        {"M1", "二号表", "费项编号重复，请修改！"},
        {" M1", "二号表", "费项编号重复，请修改！"},
        {"M2", "一号表", "费项名称重复，请修改！"},
        {"M2", " 一号表 ", "费项名称重复，请修改！"},
    };
    for (const TCase& c : cases) {
        // Without this a save refused in silence would pass on the message of the case before.
        Messages.clear();
        EXPECT_FALSE(AddMeter(*reg, c.Code, c.Name, {})) << c.Code;
        EXPECT_EQ(LastMessage(), c.Message) << c.Code << "/" << c.Name;
    }
    // Just the first meter is stored, so no refused save left a row behind.
    EXPECT_EQ(One("select count(*) from t_GTinfo"), "1");
}

TEST_P(SharedMeters, HouseholdsAreWrittenWithTheMeterUnderTheCodeSaved) {
    auto reg = Open<TfrmGTFYinfoGL>();
    ASSERT_TRUE(AddMeter(*reg, "X", "一号表", {7, 13}, [](TfrmGTFYinfoEdit* d) {
        d->edtCode->SetText(" M1 "); // changed after picking
    }));
    EXPECT_EQ(Households("M1"), (std::vector<String>{"7", "13"}));
    // The picks were made while the code was X; no row may stay under it, nor under the code with
    // its spaces.
    EXPECT_EQ(One("select count(*) from t_GTdetail where F_code <> 'M1'"), "0");
    EXPECT_EQ(reg->QryDetail->RecordCount(), 2) << "the households follow the saved meter";
    // The seed counts houses from zero and F_ID from one, so house 7 is seed index 6.
    EXPECT_EQ(One("select F_FZcode, F_LDcode, F_XQname from t_GTdetail where F_mainID = 7"),
              seed::RoomCode(6) + "|" + seed::Building(6) + "|" + seed::EstateA);
}

TEST_P(SharedMeters, CancellingTheDialogLeavesTheHouseholdsAsStored) {
    MeterM1();
    auto reg = Open<TfrmGTFYinfoGL>();
    ASSERT_TRUE(reg->QryTable->Locate("F_code", "M1"));
    // Adds one household and deletes one before cancelling, so both kinds of change have to be
    // dropped.
    User.Form([&](TCustomForm* form) {
        auto* d = dynamic_cast<TfrmGTFYinfoEdit*>(form);
        QueueHouseholdPicks({25});
        d->Action1->Execute();
        // The reply to a confirmation, here yes, set before the call that may ask.
        Answer = 1;
        d->DeleteHousehold();
        return static_cast<int>(mrCancel);
    });
    reg->EditClick();
    EXPECT_EQ(Households("M1"), (std::vector<String>{"7", "13", "19"}));
    // The register's own detail query is checked beside the table, since it could still show the
    // dialog's changes.
    EXPECT_EQ(reg->QryDetail->RecordCount(), 3);
}

TEST_P(SharedMeters, ThePoolWithholdsTheRoomCodesOnTheMeterAndTheOperatorsOtherEstates) {
    auto reg = Open<TfrmGTFYinfoGL>();
    std::vector<String> first, second, restricted, occupied;
    // Three pickers open in turn from one unsaved meter dialog, so the pool has to follow the
    // households held in the dialog, not the stored ones.
    ASSERT_TRUE(AddMeter(*reg, "M1", "一号表", {}, [&](TfrmGTFYinfoEdit* d) {
        QueueHouseholdPicks({1}, &first); // room 101 of B 1号楼: every 101 leaves the pool
        d->Action1->Execute();
        QueueHouseholdPicks({}, &second);
        d->Action1->Execute();
        // Ticks the box and queries again before the codes are listed, so `occupied` holds the
        // filtered pool.
        QueueHouseholdPicks({}, &occupied, [](TDLGgtcltXZ* picker) {
            picker->CheckBox1->SetChecked(true);
            picker->QueryMeterHouses();
        });
        d->Action1->Execute();
    }));
    // Listed before the pick, so the pool is still whole: 120 houses, six to each room code.
    EXPECT_EQ(first.size(), 120u);
    EXPECT_EQ(second.size(), 114u) << "the six houses of room code 101 are withheld";
    for (const char* id : {"1", "2", "3", "4", "5", "6"})
        EXPECT_EQ(std::count(second.begin(), second.end(), String(id)), 0) << id;
    EXPECT_EQ(occupied.size(), 78u) << "sold houses without residents stay: 114 less the 36 unsold";
    // A restricted operator is offered the houses of the estates given only.
    RestrictTo("'" + seed::EstateA + "'");
    ASSERT_TRUE(AddMeter(*reg, "M2", "二号表", {}, [&](TfrmGTFYinfoEdit* d) {
        QueueHouseholdPicks({}, &restricted);
        d->Action1->Execute();
    }));
    // Half of the 120 houses. Room code 101 is on offer again, as M1's household holds it back
    // from M1's own picker only; were it withheld here, three of these houses would be missing.
    EXPECT_EQ(restricted.size(), 60u);
    for (const String& id : restricted)
        EXPECT_EQ(StrToInt(id) % 2, 1) << "houses of estate A have odd ids";
}

TEST_P(SharedMeters, TheNextPickIsTheNextHouse) {
    auto reg = Open<TfrmGTFYinfoGL>();
    ASSERT_TRUE(AddMeter(*reg, "M1", "一号表", {}, [&](TfrmGTFYinfoEdit* d) {
        User.Form([](TCustomForm* form) {
            auto* picker = dynamic_cast<TDLGgtcltXZ*>(form);
            // House 7 is room 102. Its pick withdraws the whole room code, so the row the second
            // pick lands on has to be another room, here 103.
            picker->QryTable->Locate("F_ID", 7);
            picker->AddPickedHousehold();
            picker->AddPickedHousehold(); // the current row moved on
            return static_cast<int>(mrCancel);
        });
        d->Action1->Execute();
    }));
    const std::vector<String> picked = Households("M1");
    // Stops the test before picked[1] is read from a list that is too short.
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(One("select F_FZcode from t_GTdetail where F_mainID = " + picked[1]), "103");
}

TEST_P(SharedMeters, DeletingAMeterAsksAndTakesItsHouseholds) {
    MeterM1();
    auto reg = Open<TfrmGTFYinfoGL>();
    Answer = 1;
    reg->DeleteMeter();
    // The last message is the question itself, answered yes through Answer, so the deletion adds
    // no message after it.
    EXPECT_EQ(LastMessage(), "真的要删除当前公表编号为M1公摊用户记录吗？");
    EXPECT_EQ(One("select count(*) from t_GTinfo"), "0");
    // Household rows left behind would attach themselves to a later meter given the same code.
    EXPECT_EQ(One("select count(*) from t_GTdetail"), "0");
}

TEST_P(SharedMeters, AReadingIsSplitExactlyAndEveryRowStamped) {
    MeterM1();
    // Puts the name among the employees. The dialog is then given it with spaces around it, and
    // the rows are expected to hold it without them.
    Dm->RunSQL("insert into t_code (F_type, F_name) values ('empname', '王五')");
    auto reg = Open<TfrmGTFYscgl>();
    EXPECT_EQ(reg->CurSFname, "水费");
    // The usage is 131.25 - 100 = 31.25, and at a price of 3.2 the total comes to exactly 100.
    // Setting the price is enough to work the total out again.
    ASSERT_TRUE(RecordReading(*reg, 131.25, [](TfrmGTFYscEdit* d) {
        EXPECT_EQ(d->rceBamount->Value(), 100);
        EXPECT_EQ(static_cast<double>(d->rceAmount->Value()), 31.25);
        d->cePrice->SetValue(3.2);
        EXPECT_EQ(MoneyOf(d->ceTotalPrice), Currency::FromInt(100));
        d->cbbEmpName->SetText(" 王五 ");
        d->dtpToDate->SetDate(EncodeDate(2027, 1, 31));
        d->dtpToDate->OnChange(d->dtpToDate); // as the operator's change
        // One month after 31 January 2027 falls on the last day of February, as that month has no
        // 31st.
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd", d->dtpSFdate->Date()), "2027-02-28");
    }));
    EXPECT_EQ(One("select F_GTid, F_GThs, F_totalPrice, F_SFtype, F_SFname from t_wyGTrec"),
              "00000001|3|100|按用量|水费");
    // The usage is divided evenly, 31.25 / 3 = 10.41666..., and is not worked back from the money:
    // 33.34 / 3.2 would give 10.41875. Only the money carries the odd cent.
    EXPECT_EQ(Rows("select F_mainID, F_totalPrice, F_price, F_amount from T_wyFYrec where F_GTid = '00000001' "
                   "order by F_ID"),
              (std::vector<String>{"7|33.34|3.2|10.4166666666667", "13|33.33|3.2|10.4166666666667",
                                   "19|33.33|3.2|10.4166666666667"}));
    // All the conditions sit in one count, so a single wrong stamp on any of the three rows brings
    // it below 3.
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_GTid = '00000001' and F_GTflag = 1 and F_JFflag = 0 "
                  "and F_SFtype = '按用量' and F_SFname = '水费' and F_memo1 = '一号楼水表:费用公摊' "
                  "and F_empName = '王五' and F_OperName = 'admin' and F_SFdate = #2027-02-28# "
                  "and F_toDate = #2027-01-31#"),
              "3");
    EXPECT_EQ(One("select sum(F_totalPrice) from T_wyFYrec where F_GTid = '00000001'"), "100");
    // The next id; a taken one gives way silently.
    ASSERT_TRUE(RecordReading(*reg, 140, [](TfrmGTFYscEdit* d) { d->edtGTid->SetText("00000001"); }));
    // The second record was typed with the first one's id and is stored under the next free one.
    EXPECT_EQ(Rows("select F_GTid from t_wyGTrec order by F_ID"), (std::vector<String>{"00000001", "00000002"}));
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_GTid = '00000002'"), "3");
}

// The amount to share is money at the office's places, worked out (the usage times the price) or
// typed with more decimals; the shares add up to what the header keeps.
TEST_P(SharedMeters, TheAmountToShareIsKeptAtTheMoneyPlacesAndTheSharesAddUpToIt) {
    MeterM1();
    // The total is rounded first and split afterwards. 138.725 becomes 138.73; three times 46.24
    // is 138.72, so one cent goes to the first share. 100.005 becomes 100.01; three times 33.33 is
    // 99.99, so the first two shares take a cent each.
    const struct {
        double Reading;
        double Price;
        double Typed; // 0: the amount worked out is kept
        const char* Header;
        std::vector<String> Shares;
    } cases[] = {
        {189.5, 1.55, 0, "138.73", {"46.25", "46.24", "46.24"}},     // 89.5 x 1.55 = 138.725
        {289.5, 1.55, 100.005, "100.01", {"33.34", "33.34", "33.33"}}, // typed with a third decimal
    };
    auto reg = Open<TfrmGTFYscgl>();
    int record = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(RecordReading(*reg, c.Reading, [&](TfrmGTFYscEdit* d) {
            d->cePrice->SetValue(c.Price);
            // Has to follow the price, since setting the price works the amount out again and
            // would overwrite what was typed.
            if (c.Typed != 0) d->ceTotalPrice->SetValue(c.Typed);
        }));
        // Gives the eight-digit id for up to nine records; a tenth would need one zero fewer.
        const String id = "0000000" + IntToStr(++record);
        EXPECT_EQ(One("select F_totalPrice from t_wyGTrec where F_GTid = '" + id + "'"), c.Header) << c.Reading;
        EXPECT_EQ(Rows("select F_totalPrice from T_wyFYrec where F_GTid = '" + id + "' order by F_ID"), c.Shares)
            << c.Reading;
    }
}

TEST_P(SharedMeters, FourPlacesAndNoHouseholdsAndFilteredOutHouseholds) {
    MeterM1();
    DecTotal = 4;
    auto reg = Open<TfrmGTFYscgl>();
    // The reading equals the meter's own, so the usage is zero and the amount comes from the typed
    // total alone.
    ASSERT_TRUE(RecordReading(*reg, 100, [](TfrmGTFYscEdit* d) { d->ceTotalPrice->SetValue(100); }));
    EXPECT_EQ(Rows("select F_totalPrice from T_wyFYrec where F_GTid = '00000001' order by F_ID"),
              (std::vector<String>{"33.3334", "33.3333", "33.3333"}));
    // A meter whose households are all filtered out keeps the rows already there.
    ASSERT_TRUE(RecordReading(
        *reg, 110, [](TfrmGTFYscEdit* d) { EXPECT_EQ(d->Register()->QryDetail->RecordCount(), 0); },
        [](TDLGgtbXZ* picker) { picker->edtLDcode->SetText("9号楼"); }));
    // The record is still saved, with zero households, and no fee rows are written for it. M1's
    // houses are all in building 1, so the filter for 9号楼 leaves none.
    EXPECT_EQ(One("select F_GThs from t_wyGTrec where F_GTid = '00000002'"), "0");
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_GTid = '00000002'"), "0");
}

TEST_P(SharedMeters, ARecordWithAPaidShareIsNeitherDeletedNorChanged) {
    MeterM1();
    auto reg = Open<TfrmGTFYscgl>();
    ASSERT_TRUE(RecordReading(*reg, 131.25, [](TfrmGTFYscEdit* d) { d->cePrice->SetValue(3.2); }));
    // In the order of the rows (a server keeps no order of its own: an updated row may come last).
    const String shares = "select F_ID, F_amount, F_totalPrice from T_wyFYrec where F_GTid = '00000001' order by F_ID";
    // The query leaves the payment columns out, so the update below does not alter the result and
    // any difference comes from the dialogs.
    const std::vector<String> before = Rows(shares);
    // Pays one share of the three, which is enough to lock the whole record.
    Dm->RunSQL("update T_wyFYrec set F_JFflag = True, F_JFcode = '20270101001' where F_mainID = 13 and F_GTflag = 1");
    // A yes stands ready, so the record survives because of the refusal and not because a question
    // was declined.
    Answer = 1;
    reg->DeleteSharedFee();
    EXPECT_EQ(LastMessage(), "当前公摊记录已有住户交费，不能删除！");
    User.Form([](TCustomForm* form) {
        auto* d = dynamic_cast<TfrmGTFYscEdit*>(form);
        EXPECT_TRUE(d->Settled());
        // Tries to change the shares in the dialog as well, so the comparison below covers the
        // split and not just the save.
        d->SplitEvenly(0);
        EXPECT_FALSE(d->SaveSharedFee());
        return static_cast<int>(mrCancel);
    });
    reg->EditClick();
    EXPECT_EQ(LastMessage(), "当前公摊记录已有住户交费，不能修改！");
    EXPECT_EQ(Rows(shares), before);
    EXPECT_EQ(One("select count(*) from t_wyGTrec"), "1");
    // Unpaid, it goes with its rows.
    Dm->RunSQL("update T_wyFYrec set F_JFflag = False");
    // The update cleared the paid flag and left the payment code on house 13's row, yet the record
    // can now be deleted: the flag is what counts.
    reg->DeleteSharedFee();
    EXPECT_EQ(One("select count(*) from t_wyGTrec"), "0");
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_GTflag = 1"), "0");
}

TEST_P(SharedMeters, TwoStationsPickingAtOnceKeepTheirOwnPools) {
    // Stands for a second station: same database, but its own session and so its own temporary
    // tempCode.
    TADOConnection other;
    other.SetConnectionString(Dm->ADOcnn()->ConnectionString());
    other.AddTemporaryTable("tempCode");
    auto reg = Open<TfrmGTFYinfoGL>();
    std::vector<String> listed;
    ASSERT_TRUE(AddMeter(*reg, "M1", "一号表", {}, [&](TfrmGTFYinfoEdit* d) {
        User.Form([&](TCustomForm* form) {
            auto* picker = dynamic_cast<TDLGgtcltXZ*>(form);
            // The other station fills and empties its own pool meanwhile.
            other.Execute("delete from tempCode");
            // Leaves 103 out of the other pool while this picker still offers it. If the two
            // shared a table, the counts of 103 and 104 below would show it.
            other.Execute("insert into tempCode(F_code) select F_code from t_FCinfo where F_code <> '103'");
            EXPECT_TRUE(picker->QryTable->Locate("F_ID", 7));
            picker->AddPickedHousehold();
            other.Execute("delete from tempCode where F_code = '104'");
            // Reads the pool again after the other station's last change, so the listing is not
            // just rows fetched earlier.
            picker->QueryMeterHouses();
            for (picker->QryTable->First(); !picker->QryTable->Eof(); picker->QryTable->Next())
                listed.push_back(picker->QryTable->FieldByName("F_code")->AsString());
            return static_cast<int>(mrCancel);
        });
        d->Action1->Execute();
    }));
    // 120 houses less the six of room 102, which this picker has just taken.
    EXPECT_EQ(listed.size(), 114u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), String("103")), 6);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), String("104")), 6);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), String("102")), 0);
    // The query has to run on the other connection, since a temporary table is seen only by the
    // session that made it.
    TADOQuery pool;
    pool.SetConnection(&other);
    pool.SQL()->SetText("select count(*) from tempCode where F_code = '102'");
    pool.Open();
    EXPECT_EQ(pool.Fields()[0]->AsInteger(), 6) << "the other station's pool keeps room 102";
}

TEST_P(SharedMeters, TheFeeLedgerLeavesSharedRowsOut) {
    MeterM1();
    auto reg = Open<TfrmGTFYscgl>();
    ASSERT_TRUE(RecordReading(*reg, 131.25));
    // Shows that the shared row exists, so the empty ledger below means it was left out and not
    // that nothing was written.
    EXPECT_EQ(One("select count(*) from T_wyFYrec where F_GTflag = 1 and F_JFflag = 0 and F_mainID = 7"), "1")
        << "an unpaid fee of the house, as collection, notices and arrears read them";
    auto ledger = Open<TfrmWYFYscgl>();
    ledger->cbbListType->SetItemIndex(0); // 按用量
    ledger->SelectFeeType();
    // The ledger must stand on the same fee name as the share, or its zero rows would prove
    // nothing.
    ASSERT_EQ(ledger->CurSFname, "水费");
    EXPECT_EQ(ledger->QryTable->RecordCount(), 0);
}

// The shares are unpaid fees of their houses: collection lists them for the house, the notices list
// them and the arrears count them, each beside nothing else (the seed's own fee rows are removed).
TEST_P(SharedMeters, CollectionNoticesAndArrearsOfferTheShares) {
    Dm->RunSQL("delete from T_wyFYrec");
    MeterM1();
    auto reg = Open<TfrmGTFYscgl>();
    ASSERT_TRUE(RecordReading(*reg, 131.25, [](TfrmGTFYscEdit* d) { d->cePrice->SetValue(3.2); }));
    const std::vector<String> house = Rows("select F_code, F_XQname from t_FCinfo where F_ID = 7");
    ASSERT_EQ(house.size(), 1u);
    // Rows joins the columns with "|", so the code is what comes before the first one and the
    // estate what follows.
    const String room = house[0].substr(0, house[0].find('|'));
    const String estate = house[0].substr(house[0].find('|') + 1);

    auto collection = std::make_unique<TfrmWuyeFYjsgl>(nullptr);
    // The window is made by hand, not through Open, so that the global points at it before it is
    // shown and queried.
    frmWuyeFYjsgl = collection.get();
    collection->Show();
    collection->edtQRYcode->SetText(room);
    collection->cbbXQname->SetText(estate);
    collection->QueryHouses();
    EXPECT_EQ(collection->QFnum(), 1);
    EXPECT_EQ(collection->QryTable1->FieldByName("F_GTid")->AsString(), "00000001");
    EXPECT_EQ(collection->QryTable1->FieldByName("F_totalPrice")->AsCurrency(), StrToCurr("33.34"));
    collection.reset();
    frmWuyeFYjsgl = nullptr;

    auto notices = Open<TfrmJFTZbillTJ>();
    notices->QueryClick();
    std::vector<String> listed;
    for (TADOQuery* q = notices->QryTable; !q->Eof(); q->Next())
        listed.push_back(q->FieldByName("F_mainID")->AsString() + ":" + q->FieldByName("F_totalPrice")->AsString());
    // Sorted as text, so "13" and "19" come before "7", and the order of the notices' own query
    // does not matter.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<String>{"13:33.33", "19:33.33", "7:33.34"}));

    auto arrears = Open<TfrmWYQKbillTJ>();
    arrears->QueryClick();
    // Three houses owe and their shares add up to the 100.00 in the footer, with no cent lost in
    // the split.
    EXPECT_EQ(arrears->StatusBar->Panels(2)->Text(), "欠费住户数/3");
    EXPECT_EQ(arrears->DBGridGx1->FooterValueText(0, arrears->DBGridGx1->ColumnByFieldName("F_totalPrice")),
              "￥100.00");
}

// Puts the three report layouts into the program's folder before a register prints. The folder is
// made first, because copy_file does not create directories, and it overwrites, because by default
// an existing target is an error.
class SharedFeePrint : public SharedFees {
protected:
    void SetUp() override {
        SharedFees::SetUp();
        ForceDirectories(Prog() + "Qr");
        for (const char* file : {"frGTFYinfoGL.di3", "frGTFYscgl.di3", "frGTFYscgl1.di3"})
            std::filesystem::copy_file(String(ORV_SOURCE_DIR) + "/app/Qr/" + file, Prog() + "Qr/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    String Printed(TvrReport* report, const String& name) {
        // An EXPECT does not stop the helper: after a failed print the text is still asked for,
        // and the checks on it fail in turn.
        EXPECT_TRUE(PrintReportToPdf(report, Prog() + name));
        return CommandOutput("pdftotext -layout '" + Prog() + name + "' -");
    }
    // Each text is looked for on its own, so neither order nor position on the page is checked.
    // The whole page text is shown with a miss.
    static void ExpectAll(const String& text, std::initializer_list<String> expected) {
        for (const String& e : expected)
            EXPECT_NE(text.find(e), String::npos) << e << "\n" << text;
    }
};

TEST_F(SharedFeePrint, EveryEntryPrintsItsRows) {
    MeterM1();
    auto meters = Open<TfrmGTFYinfoGL>();
    // Queued ahead of PrintClick, which opens the preview modally and would otherwise wait for an
    // answer.
    User.Form(BuildAndClosePreview());
    meters->PrintClick();
    ExpectAll(Printed(meters->vrReport1, "meters.pdf"), {"公摊费用项目列表", "M1", "一号楼水表", "102", "103", "104"});
    auto reg = Open<TfrmGTFYscgl>();
    ASSERT_TRUE(RecordReading(*reg, 131.25, [](TfrmGTFYscEdit* d) { d->cePrice->SetValue(3.2); }));
    User.Form(BuildAndClosePreview());
    reg->PrintFormat(0);
    ExpectAll(Printed(reg->vrReport1, "records.pdf"), {"公摊费用记录列表", "统计日期", "00000001", "M1", "100.00"});
    User.Form(BuildAndClosePreview());
    // Both formats use the same vrReport1, so the list of records has to be turned into its PDF
    // before this call sets the report up for the shares.
    reg->PrintFormat(1);
    ExpectAll(Printed(reg->vrReport1, "shares.pdf"), {"公摊费用分布表格", "00000001", "33.34", "33.33", "102", "104"});
}

// TEST_P tests run only once their suite is instantiated; the TEST_F suites around them need no
// such line.
ORV_APP_ON_BOTH_ENGINES(SharedMeters);

// On a database server that ends the station's session while the picker is open (a restart, an
// administrator): the pool, a work table of the session, comes back empty with the connection. The
// picker makes it again from the meter's houses, so it never lists an empty pool, nor offers a
// house already on the meter; nothing is said.
class SharedMetersOnServer : public SharedFees {
protected:
    // Fixed to the server, as a session ended from outside has no counterpart on the file.
    TSqlEngine Engine() const override { return TSqlEngine::PostgreSql; }
    void EndStationSession() {
        // Ends the other sessions on this database but not the one running the statement, and
        // waits up to ten seconds for each to be gone. The next statement of the station therefore
        // meets a closed session and not one still shutting down.
        TPgTestServer::Psql(ServerDatabase->ConnInfo(), "select pg_terminate_backend(pid, 10000) from "
                                                        "pg_stat_activity where datname = current_database() and "
                                                        "pid <> pg_backend_pid();");
    }
    static std::vector<String> Codes(TDLGgtcltXZ* picker) {
        std::vector<String> codes;
        // Leaves the query at its end, so a caller has to locate a row again before the next pick.
        for (picker->QryTable->First(); !picker->QryTable->Eof(); picker->QryTable->Next())
            codes.push_back(picker->QryTable->FieldByName("F_code")->AsString());
        return codes;
    }
};

TEST_F(SharedMetersOnServer, ThePickerMakesItsPoolAgainWhenTheServerEndedTheSession) {
    auto reg = Open<TfrmGTFYinfoGL>();
    std::vector<String> afterQuery, afterPick;
    ASSERT_TRUE(AddMeter(*reg, "M1", "一号表", {}, [&](TfrmGTFYinfoEdit* d) {
        User.Form([&](TCustomForm* form) {
            auto* picker = dynamic_cast<TDLGgtcltXZ*>(form);
            EXPECT_TRUE(picker->QryTable->Locate("F_ID", 7)); // room 102
            picker->AddPickedHousehold();
            // The first cut comes before a query, the second between locating a house and picking
            // it. The second is the harder case, as the pick must still take the house that was
            // current.
            EndStationSession();
            picker->QueryMeterHouses(); // 查询
            afterQuery = Codes(picker);
            EXPECT_TRUE(picker->QryTable->Locate("F_ID", 13)); // room 103
            EndStationSession();
            picker->AddPickedHousehold();
            afterPick = Codes(picker);
            return static_cast<int>(mrCancel);
        });
        d->Action1->Execute();
    }));
    // An empty list would mean the pool was not made again, and 120 houses that it was made
    // without regard to the pick.
    EXPECT_EQ(afterQuery.size(), 114u) << "the pool less room 102's six houses, not an empty list";
    EXPECT_EQ(std::count(afterQuery.begin(), afterQuery.end(), String("102")), 0);
    // Two room codes of six houses each are gone from the 120. The pool made after the second cut
    // has to know both picks, the one from before the first cut included.
    EXPECT_EQ(afterPick.size(), 108u);
    for (const char* room : {"102", "103"})
        EXPECT_EQ(std::count(afterPick.begin(), afterPick.end(), String(room)), 0) << room;
    EXPECT_EQ(Households("M1").size(), 2u);
    // Messages[0] is read only when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(Messages.empty()) << Messages[0].first;
}

} // namespace
