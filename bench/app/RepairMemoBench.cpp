// The repair dialog opened on a stored record whose 故障现象 holds a long text: 64 KB, 1 MB and
// 10 MB on one line (no place to break it), and 10 MB in lines of 100 characters; from the
// dialog's making to its first painting, with the memo's message answered. Goal: well under a
// second for any stored text (the memo holds at most 65,535 characters, laid out in time linear
// in them).
#include "BenchProgram.h"
#include "app/RegisterSeed.h"
#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/fees/uFrmCltBXGL.h"
#include "app/fees/uFrmCltBXedit.h"

#include "db/ADODB.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TMemoSide {
    TBenchProgram Program{"/tmp/orv_repair_memo_XXXXXX"};
    std::unique_ptr<TfrmCltBXGL> Register;

    TMemoSide() {
        seed::SeedRegisters(dmData->ADOcnn(), 10);
        OperName = "admin";
        IsAdmin = true;
        Register = std::make_unique<TfrmCltBXGL>(nullptr);
        Register->Show();
    }
    // The one stored repair, its 故障现象 the text.
    void StoreRepair(const String& memo) {
        dmData->RunSQL("delete from T_ZHBX");
        TADOQuery insert;
        insert.SetConnection(dmData->ADOcnn());
        insert.SQL()->SetText("insert into T_ZHBX (F_code, F_FZname, F_memo1) values ('001', '张三', :memo)");
        insert.Parameters()->ParamByName("memo")->SetValue(memo);
        insert.ExecSQL();
        Register->RefreshList();
    }
};

TMemoSide& MemoSide() {
    return BenchSide<TMemoSide>();
}

String MemoOfLength(int64_t bytes, bool lines) {
    if (!lines) return String(static_cast<size_t>(bytes), 'a');
    String text;
    text.reserve(static_cast<size_t>(bytes));
    while (static_cast<int64_t>(text.size()) + 100 <= bytes)
        text += String(98, 'a') + "\r\n";
    return text;
}

// range(0): the memo's bytes; range(1): 1 for lines of 100 characters, 0 for one line.
void BM_RepairDialogOpensOnAStoredMemo(benchmark::State& state) {
    TMemoSide& side = MemoSide();
    side.StoreRepair(MemoOfLength(state.range(0), state.range(1) != 0));
    const TShowMessHandler previous = SetShowMessHandler([](const String&, int) { return 1; });
    size_t shown = 0;
    for (auto _ : state) {
        TfrmCltBXedit dialog(side.Register.get());
        dialog.SetEditorMode(true);
        dialog.LoadEditorFields(true);
        dialog.Show();
        Application()->ProcessMessages();
        shown = dialog.Memo1->Text().size();
        dialog.Hide();
    }
    SetShowMessHandler(previous);
    state.counters["shown_chars"] = static_cast<double>(shown);
}
BENCHMARK(BM_RepairDialogOpensOnAStoredMemo)
    ->Args({64 * 1024, 0})
    ->Args({1024 * 1024, 0})
    ->Args({10 * 1024 * 1024, 0})
    ->Args({10 * 1024 * 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
