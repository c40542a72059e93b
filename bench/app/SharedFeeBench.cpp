// A shared-fee record of 1,000 households: the rows filled from the meter's households, a six-digit
// reading typed digit by digit (each digit re-splits every row) and the record saved, against one
// INSERT ... SELECT of the same share rows (and the header) stepped on the program's SQLite handle.
// Goal: within 3x for the save. The re-split of one digit is measured on its own beside them.
#include "BenchProgram.h"
#include "app/RegisterSeed.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"
#include "app/fees/uFrmGTFYscEdit.h"
#include "app/fees/uFrmGTFYscgl.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "gui/StdCtrls.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Also the divisor behind the figures written out in the bare INSERT below: F_GThs is 1000 there,
// and each share is 123456 / 1000 = 123.456. Changing this constant means changing those literals
// too.
constexpr int Households = 1000;

// Program stands before Register, so it is built before the constructor body uses dmData and
// destroyed only after the register window.
struct TSharedFeeSide {
    TBenchProgram Program{"/tmp/orv_sharedfees_XXXXXX"};
    std::unique_ptr<TfrmGTFYscgl> Register;

    TSharedFeeSide() {
        seed::SeedRegisters(dmData->ADOcnn(), Households);
        dmData->RunSQL("insert into t_GTinfo (F_code, F_name, F_type, F_amount) values ('M1', '总水表', '水费', 0)");
        // Hangs every house of t_FCinfo on the meter M1, with the house's F_ID as F_mainID; this
        // is the household list that both FillRows and the bare INSERT read.
        dmData->RunSQL("insert into t_GTdetail (F_code, F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname) "
                       "select 'M1', F_ID, F_XQname, F_LDcode, F_code, F_FZname from t_FCinfo");
        dmData->ReadDecimalPlaces(DecAmount, DecPrice, DecTotal);
        BuildDisplayFormats();
        OperName = "admin";
        IsAdmin = true;
        Register = std::make_unique<TfrmGTFYscgl>(nullptr);
        Register->Show();
    }
};

TSharedFeeSide& SharedFeeSide() {
    return BenchSide<TSharedFeeSide>();
}

// The dialog's rows as the meter picker appends them.
void FillRows(TfrmGTFYscgl& reg) {
    // Copies the meter's households into the register's own QryDetail, so the callers first run
    // DetachShareRows to prepare that data set. Usage and money are not set here; they come from
    // the split once price and reading are entered.
    TADOQuery households;
    households.SetConnection(dmData->ADOcnn());
    households.SQL()->SetText("select * from t_GTdetail where F_code = 'M1' order by F_XQname,F_LDcode");
    households.Open();
    TADOQuery* rows = reg.QryDetail;
    // Keeps bound controls from following each of the 1,000 appended rows; the matching
    // EnableControls comes after the last Post.
    rows->DisableControls();
    for (households.First(); !households.Eof(); households.Next()) {
        rows->Append();
        rows->FieldByName("F_mainID")->SetAsInteger(households.FieldByName("F_mainID")->AsInteger());
        for (const char* field : {"F_XQname", "F_LDcode", "F_FZcode", "F_FZname"})
            rows->FieldByName(field)->SetAsString(households.FieldByName(field)->AsString());
        rows->FieldByName("F_JFflag")->SetAsBoolean(false);
        rows->FieldByName("F_GTflag")->SetAsInteger(1);
        rows->Post();
    }
    rows->EnableControls();
}

void BM_SharedFeeTypeAndSave(benchmark::State& state) {
    TSharedFeeSide& side = SharedFeeSide();
    for (auto _ : state) {
        TfrmGTFYscEdit dialog(side.Register.get());
        dialog.SetEditorMode(false);
        dialog.LoadEditorFields(false);
        dialog.CheckBox1->SetChecked(false);
        dialog.edtGTid->SetText(NextSharedFeeId());
        // Comes before FillRows, with the same id the dialog carries, so the rows are appended
        // under the record about to be saved.
        side.Register->DetachShareRows(dialog.edtGTid->Text());
        dialog.edtCode->SetText("M1");
        dialog.edtName->SetText("总水表");
        FillRows(*side.Register);
        // The price goes in before the reading, so each digit's split has a price to work out
        // money with.
        dialog.cePrice->SetValue(3.2);
        // The values the field passes through while 123456 is typed: 1, 12, 123 and so on, hence
        // six splits per pass.
        for (const double reading : {1.0, 12.0, 123.0, 1234.0, 12345.0, 123456.0})
            dialog.rceEamount->SetValue(reading);
        if (!dialog.SaveSharedFee()) state.SkipWithError("not saved");
    }
    state.SetItemsProcessed(state.iterations() * Households);
}
BENCHMARK(BM_SharedFeeTypeAndSave)->Unit(benchmark::kMillisecond)->Iterations(4);

// The save alone (the rows filled and split outside the timing).
void BM_SharedFeeSaveOnly(benchmark::State& state) {
    TSharedFeeSide& side = SharedFeeSide();
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that its destruction can be placed inside a paused stretch; a local
        // dialog would be destroyed at the end of the pass with the clock running.
        auto dialog = std::make_unique<TfrmGTFYscEdit>(side.Register.get());
        dialog->SetEditorMode(false);
        dialog->LoadEditorFields(false);
        dialog->CheckBox1->SetChecked(false);
        dialog->edtGTid->SetText(NextSharedFeeId());
        side.Register->DetachShareRows(dialog->edtGTid->Text());
        dialog->edtCode->SetText("M1");
        dialog->edtName->SetText("总水表");
        FillRows(*side.Register);
        dialog->cePrice->SetValue(3.2);
        // Set in one step, as only the final split matters here: the rows end with the same
        // reading as in the typed run.
        dialog->rceEamount->SetValue(123456.0);
        state.ResumeTiming();
        if (!dialog->SaveSharedFee()) state.SkipWithError("not saved");
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Households);
}
BENCHMARK(BM_SharedFeeSaveOnly)->Unit(benchmark::kMillisecond)->Iterations(4);

// One digit: every row re-split (usage and money).
void BM_SharedFeeResplitOneDigit(benchmark::State& state) {
    TSharedFeeSide& side = SharedFeeSide();
    TfrmGTFYscEdit dialog(side.Register.get());
    dialog.SetEditorMode(false);
    dialog.LoadEditorFields(false);
    side.Register->DetachShareRows("bench");
    FillRows(*side.Register);
    dialog.cePrice->SetValue(3.2);
    double reading = 1;
    for (auto _ : state) {
        // Moves on by one so that no pass sets the value already in the field: ten passes go from
        // 2 to 11.
        reading += 1;
        dialog.rceEamount->SetValue(reading);
    }
    // Nothing is saved in this benchmark, so the pending rows are dropped before the register gets
    // its share rows attached again.
    side.Register->QryDetail->CancelBatch(arAll);
    side.Register->AttachShareRows();
    state.SetItemsProcessed(state.iterations() * Households);
}
BENCHMARK(BM_SharedFeeResplitOneDigit)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same share rows and header in one transaction through INSERT ... SELECT.
void BM_SharedFeeInsertSelectBare(benchmark::State& state) {
    // Called only for its set-up: the connection, the seed and meter M1 must exist before the
    // handle is taken.
    SharedFeeSide();
    TDbEngine& db = dmData->ADOcnn()->Database();
    static int record = 90000000; // ids go on rising across repetitions
    for (auto _ : state) {
        const String id = IntToStr(++record);
        db.BeginTransaction();
        // The literals are the split worked out beforehand: 123456 / 1000 = 123.456 used, times
        // 3.2 = 395.0592, stored as 395.06. Only the id is bound.
        auto rows = db.Prepare(
            "INSERT INTO T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_amount, F_totalPrice, "
            "F_price, F_fromDate, F_toDate, F_SFdate, F_editDate, F_empName, F_OperName, F_GTid, F_GTflag, "
            "F_SFtype, F_SFname, F_memo1, F_JFflag) SELECT F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, "
            "123.456, 395.06, 3.2, '2026-03-15', '2026-03-15', '2026-04-15', '2026-03-15', '', 'admin', ?, 1, "
            "'按用量', '水费', '总水表:费用公摊', 0 FROM t_GTdetail WHERE F_code = 'M1' ORDER BY F_ID");
        rows->Bind(1, Variant(id));
        // An INSERT gives back no rows, so the empty loop merely runs the statement to its end.
        while (rows->Step()) {
        }
        // The header's total comes from the whole reading, 123456 * 3.2 = 395059.2, not from
        // adding up the rounded shares. The same id in F_GTid ties it to its rows.
        auto header = db.Prepare("INSERT INTO t_wyGTrec (F_GTid, F_GTcode, F_GTname, F_GThs, F_Eamount, F_amount, "
                                 "F_price, F_totalPrice, F_SFtype, F_SFname) VALUES (?, 'M1', '总水表', 1000, "
                                 "123456, 123456, 3.2, 395059.2, '按用量', '水费')");
        header->Bind(1, Variant(id));
        while (header->Step()) {
        }
        db.CommitTransaction();
    }
    state.SetItemsProcessed(state.iterations() * Households);
}
BENCHMARK(BM_SharedFeeInsertSelectBare)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
