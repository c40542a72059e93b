// A fee ledger as the program prints and exports it: the fee ledger's own list layout
// (app/Qr/frWYFYscgl.di3: a title, framed column titles on every page, a framed line of ten fields
// per fee row, the sums and the page numbers) prepared over 1,000 pages of fee rows read from a
// database, then exported through each filter from the prepared pages as the preview's export does
// (every page rebuilt from the store, laid out and written).
// The list of vrPreparedExportBench.cpp holds the same fee item in every row, and the hand-built
// pages of vrExportBench.cpp the same texts in the same cells page after page; here the texts move
// between rows as a ledger's do: a house's estate, building and owner over its fee rows, the fee
// items in turn, quantities and amounts of every size, so that what the exports keep by a text's
// place or by the text itself meets what it meets in the program.
// Each export reports "peak_MB", the resident memory it took above the prepared report, and its
// file's size ("bytes"). ORV_KEEP_EXPORTS=<folder> keeps the files there (named ledger.*; the
// clock stands still, so that the files of two builds can be compared byte for byte).
#include "db/ADODB.h"
#include "report/export/vrExportCSV.h"
#include "report/export/vrExportDBF.h"
#include "report/export/vrExportHTML.h"
#include "report/export/vrExportRTF.h"
#include "report/export/vrExportTXT.h"
#include "report/export/vrExportText.h"
#include "report/export/vrExportXML.h"
#include "report/vrClass.h"
#include "report/vrDBSet.h"
#include "report/vrPreviewPages.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/MemoryReuse.h"
#include "../../tests/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fee rows: 2,880 houses (4 estates of 20 buildings of 36 houses), each with its fee items of
// three months, in the order the fee window lists them (by house, then month); rows past
// LedgerRows are left out. 44 rows of 22 units fill a page between the column titles (34 units,
// two lines) and the page number (the first page 41, under the title; the last 43, over the
// sums): 1,000 pages.
constexpr int LedgerRows = 41 + 998 * 44 + 43;
constexpr int LedgerPages = 1000;

const char* const Estates[] = {"阳光小区", "幸福家园", "翠湖花园", "金色港湾"};
const char* const Surnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
                                "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
const char* const GivenNames[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军",
                                  "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "秀兰", "霞",
                                  "平", "刚", "桂英", "建华", "文", "华", "金凤", "志强", "晓东", "海燕"};

struct TFeeItem {
    const char* Name;
    Int64 Price; // in ten-thousandths
    bool Elevator; // only in the buildings with a lift
};
const TFeeItem FeeItems[] = {{"物业管理费", 12000, false}, {"水费", 35000, false}, {"电费", 5600, false},
                             {"公摊电费", 5600, false},    {"电梯费", 3000, true},  {"垃圾清运费", 100000, false}};

// A number drawn from the row's keys, the same in every run.
unsigned Mix(unsigned a, unsigned b, unsigned c) {
    unsigned h = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2)) ^ c * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

// The database of the ledger in a folder of its own, and the report over it.
struct TLedger {
    TClockOverride Clock{EncodeDate(2026, 12, 1) + EncodeTime(12, 0, 0, 0)};
    String Folder;
    bool Keep = false;
    String DataFolder; // the database's, always a folder of this run's own
    TADOConnection Connection;
    TADOQuery Query;
    TComponent Module{nullptr};
    TvrDBDataset* Master = nullptr;
    TvrReport Report{nullptr};

    TLedger() {
        if (const char* keep = std::getenv("ORV_KEEP_EXPORTS")) {
            Folder = keep;
            Keep = true;
        } else {
            Folder = NewFolder();
        }
        std::filesystem::create_directories(Folder);
        DataFolder = NewFolder();
        const String database = DataFolder + "/ledger.mdb";
        TADOConnection::CreateDatabase(database, "ledger");
        Connection.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database +
                                       ";Jet OLEDB:Database Password=ledger");
        Connection.Open();
        FillRows();
        Query.SetConnection(&Connection);
        Query.SQL()->SetText("SELECT * FROM T_wyFYrec ORDER BY F_ID");
        vrStartUp();
        Master = new TvrDBDataset(&Module);
        Master->SetName("vrDM");
        Master->SetUserName("vrDM");
        Master->SetDataSet(&Query);
        if (!Report.LoadFromFile(String(ORV_SOURCE_DIR) + "/app/Qr/frWYFYscgl.di3")) std::abort();
        // The report as the program shows it: named after its layout, errors raised.
        Report.LayoutFileName = "app/Qr/frWYFYscgl.di3";
        Report.EngineOptions()->HeadlessMode = true;
        Report.EngineOptions()->DestroyForms = false;
        Report.EngineOptions()->NewSilentMode = simReThrow;
        if (auto* period = dynamic_cast<TvrMemoView*>(Report.FindObject("MemoDate")))
            period->SetText(u"费用期间：2026-09-01 至 2026-11-30");
        if (!Report.PrepareReport(true)) std::abort();
    }
    ~TLedger() {
        Query.Close();
        Connection.Close();
        std::error_code ec;
        std::filesystem::remove_all(DataFolder, ec);
        if (!Keep) std::filesystem::remove_all(Folder, ec);
    }
    String File(const String& name) const { return Folder + "/" + name; }
    static String NewFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv_ledger_export_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }

    void FillRows() {
        Connection.Execute("CREATE TABLE T_wyFYrec (F_ID COUNTER PRIMARY KEY, F_XQname TEXT(50), F_LDcode TEXT(50), "
                           "F_FZcode TEXT(50), F_FZname TEXT(50), F_SFname TEXT(50), F_toDate DATETIME, "
                           "F_SFdate DATETIME, F_amount DOUBLE DEFAULT 0, F_price CURRENCY DEFAULT 0, "
                           "F_totalPrice CURRENCY DEFAULT 0)");
        Connection.BeginTrans();
        {
            TADORowsInsert rows(&Connection, "T_wyFYrec",
                                {"F_XQname", "F_LDcode", "F_FZcode", "F_FZname", "F_SFname", "F_toDate", "F_SFdate",
                                 "F_amount", "F_price", "F_totalPrice"});
            int made = 0;
            for (unsigned e = 0; e < 4 && made < LedgerRows; ++e)
                for (unsigned b = 1; b <= 20 && made < LedgerRows; ++b)
                    for (unsigned h = 0; h < 36 && made < LedgerRows; ++h) {
                        const unsigned floor = h / 4 + 1, room = h % 4 + 1;
                        const String house = IntToStr(Integer(floor)) + "0" + IntToStr(Integer(room));
                        const unsigned owner = Mix(e, b, h);
                        const String name = String(Surnames[owner % 20]) + GivenNames[owner / 20 % 30];
                        // Area in hundredths of a square metre.
                        const Int64 area = 5000 + owner % 9000;
                        for (unsigned month = 9; month <= 11 && made < LedgerRows; ++month)
                            for (unsigned i = 0; i < std::size(FeeItems) && made < LedgerRows; ++i) {
                                const TFeeItem& item = FeeItems[i];
                                if (item.Elevator && b <= 8) continue;
                                const unsigned draw = Mix(owner, month, i);
                                // The quantity in hundredths: the area, a meter's reading, the
                                // house's share of the common meter, or one.
                                const Int64 quantities[] = {area, 300 + draw % 2500, 5000 + draw % 40000, area / 10, area, 100};
                                const Int64 quantity = quantities[i];
                                // quantity × price, to the cent (a half up).
                                const Int64 total = (quantity * item.Price / 100 + 50) / 100 * 100;
                                const TDateTime periodEnd = EndOfTheMonth(EncodeDate(2026, static_cast<Word>(month), 1));
                                rows.Add({Variant(String(Estates[e])), Variant(IntToStr(Integer(b))), Variant(house),
                                          Variant(name), Variant(String(item.Name)), VarFromDateTime(DateOf(periodEnd)),
                                          VarFromDateTime(DateOf(periodEnd) + 15),
                                          Variant(static_cast<double>(quantity) / 100),
                                          Variant(Currency::FromRaw(item.Price)), Variant(Currency::FromRaw(total))});
                                ++made;
                            }
                    }
            rows.Flush();
        }
        Connection.CommitTrans();
    }

    // The whole report through the filter, as the preview's export runs it.
    void Export(TvrCustomExportFilter& filter, const String& file) {
        filter.ShowDialog = false;
        filter.ShowProgress = false;
        filter.FileName = file;
        Report.PreparedPages()->SendToExportFilter(&filter);
    }
};

TLedger& Ledger() {
    static TLedger ledger;
    return ledger;
}

template <class TFilter>
void LedgerExport(benchmark::State& state, const char* name, const std::function<void(TFilter&)>& setup = {}) {
    TLedger& ledger = Ledger();
    if (const int pages = ledger.Report.PreparedPages()->GetPageCount(); pages != LedgerPages) {
        state.SkipWithError(("the ledger is " + std::to_string(pages) + " pages long, not 1,000").c_str());
        return;
    }
    const auto run = [&] {
        auto filter = TvrCustomExportFilter::CreateNoRegister<TFilter>();
        if (setup) setup(*filter);
        ledger.Export(*filter, ledger.File(name));
    };
    // The memory on a run of its own before the timed ones, the memory the process keeps handed
    // back first; the timed runs find memory kept, as a second export of the program's does.
    HandBackFreedMemory();
    ResetPeakMemory();
    const long start = PeakMemoryKb();
    run();
    state.counters["peak_MB"] = static_cast<double>(PeakMemoryKb() - start) / 1024.0;
    for (auto _ : state) run();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(ledger.File(name)));
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(LedgerPages) * state.iterations(), benchmark::Counter::kIsRate);
}

// Named as the list's exports are, with "ledger" after the name.
void BM_PreparedPlainTextExport(benchmark::State& state, const char* name) {
    LedgerExport<TvrSimpleTextExport>(state, name);
}
BENCHMARK_CAPTURE(BM_PreparedPlainTextExport, ledger, "ledger.txt")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedTextGridExport(benchmark::State& state, const char* name) {
    LedgerExport<TvrTXTExport>(state, name);
}
BENCHMARK_CAPTURE(BM_PreparedTextGridExport, ledger, "ledger.prn")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedCsvExport(benchmark::State& state, const char* name) {
    LedgerExport<TvrCSVExport>(state, name);
}
BENCHMARK_CAPTURE(BM_PreparedCsvExport, ledger, "ledger.csv")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedHtmlExport(benchmark::State& state, const char* name) {
    LedgerExport<TvrHTMLExport>(state, name, [](TvrHTMLExport& f) { f.ExportPictures = false; });
}
BENCHMARK_CAPTURE(BM_PreparedHtmlExport, ledger, "ledger.html")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedDbfExport(benchmark::State& state, const char* name) {
    LedgerExport<TvrDBFExport>(state, name);
}
BENCHMARK_CAPTURE(BM_PreparedDbfExport, ledger, "ledger.dbf")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedRtfExport(benchmark::State& state, const char* name) {
    LedgerExport<TvrRTFExport>(state, name);
}
BENCHMARK_CAPTURE(BM_PreparedRtfExport, ledger, "ledger.rtf")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedXmlExport(benchmark::State& state, const char* name) {
    LedgerExport<TvrXMLExport>(state, name);
}
BENCHMARK_CAPTURE(BM_PreparedXmlExport, ledger, "ledger.xls")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
