// The house import of a 5,000-row workbook: opened, previewed and imported through the wizard
// (steps 1 to 4), against FreeXL's own walk over every cell of the sheet plus a raw sqlite3 insert
// of the rows into the house table in one transaction, in the same run; FreeXL's walk alone is
// reported too. Goal: the wizard within 2x of the walk plus the insert (run them interleaved,
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true, medians).
#include "XlsFixture.h"
#include "BenchProgram.h"
#include "app/RegisterSeed.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/core/uFrmExcelImport.h"

#include "db/ADODB.h"
#include "db/SqliteDatabase.h"
#include "office/WorkbookReader.h"
#include "gui/StdCtrls.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <benchmark/benchmark.h>
#include <freexl.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr int ImportRows = 5000;

const std::vector<std::string> MapTitles = {
    "小区名称", "楼幢号",   "单元",     "房间编号",     "房型",         "楼层",         "房间朝向", "当前状态",
    "建筑面积", "实用面积", "产权状况", "房屋备注",     "合同编号",     "合同金额",     "合同日期", "合同类型",
    "业主姓名", "性别",     "联系电话", "联系手机",     "身份证号",     "业主单位",     "业主住址", "合同备注",
    "住户姓名", "入住日期", "住户联系电话", "住户联系手机", "住户身份证号", "从事行业", "住户备注", "实住人数"};

struct TImportSide {
    TBenchProgram Program{"/tmp/orv_houseimport_XXXXXX"};
    String Book;
    String Database;

    TImportSide() {
        Database = Program.Folder + "data/wuyegl.mdb";
        seed::SeedRegisters(dmData->ADOcnn(), 24);
        OperName = "admin";
        IsAdmin = true;
        SetShowMessHandler([](const String&, int) { return 1; });
        // Every title of the map; eight cells filled per row, the way an office fills them.
        TXlsSheet sheet{"房屋", {}};
        TXlsRow titles;
        for (const std::string& title : MapTitles)
            titles.push_back(XlsText(title));
        sheet.Rows.push_back(titles);
        for (int i = 0; i < ImportRows; ++i) {
            TXlsRow row(MapTitles.size(), XlsEmpty());
            row[0] = XlsText(seed::EstateA);
            row[1] = XlsText("导入" + std::to_string(i / 500 + 1) + "号楼");
            row[2] = XlsText("1单元");
            row[3] = XlsText(std::to_string(1000 + i));
            row[5] = XlsNumber(i % 30 + 1);
            row[8] = XlsNumber(60 + (i % 50) * 0.5);
            row[16] = XlsText("业主" + std::to_string(i));
            row[19] = XlsNumber(13800000000.0 + i);
            sheet.Rows.push_back(row);
        }
        Book = Program.Folder + "houses.xls";
        if (!WriteXls(Book, {sheet})) std::abort();
    }
    void RemoveImported() { dmData->ADOcnn()->Execute("delete from T_FCinfo where F_LDcode like '导入%'"); }
};

TImportSide& Side() {
    return BenchSide<TImportSide>();
}

void BM_ImportWorkbook(benchmark::State& state) {
    TImportSide& side = Side();
    for (auto _ : state) {
        state.PauseTiming();
        side.RemoveImported();
        state.ResumeTiming();
        TfrmExcelImport wizard(nullptr);
        wizard.SetTarget("T_FCinfo");
        wizard.edtXlsFileName->SetText(side.Book);
        for (int step = 1; step <= 3; ++step)
            wizard.NextClick();
        if (wizard.Step() != 3) state.SkipWithError("the wizard stopped before the preview");
        wizard.NextClick(); // 完成
        if (dmData->GetInteger("select count(*) from T_FCinfo where F_LDcode like '导入%'") != ImportRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * ImportRows);
}
BENCHMARK(BM_ImportWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

// FreeXL's own walk: every cell of the sheet read.
int WalkWorkbook(const String& book, std::vector<std::vector<std::string>>* rows) {
    const void* handle = nullptr;
    if (freexl_open(book.c_str(), &handle) != FREEXL_OK) return -1;
    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    freexl_select_active_worksheet(handle, 0);
    freexl_worksheet_dimensions(handle, &rowCount, &colCount);
    int cells = 0;
    char number[32];
    for (unsigned int r = 1; r < rowCount; ++r) {
        if (rows) rows->emplace_back(colCount);
        for (unsigned short c = 0; c < colCount; ++c) {
            FreeXL_CellValue value;
            freexl_get_cell_value(handle, r, c, &value);
            ++cells;
            if (!rows) continue;
            std::string& text = rows->back()[c];
            if (value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT)
                text = value.value.text_value;
            else if (value.type == FREEXL_CELL_INT)
                text = std::to_string(value.value.int_value);
            else if (value.type == FREEXL_CELL_DOUBLE) {
                std::snprintf(number, sizeof number, "%.15g", value.value.double_value);
                text = number;
            }
        }
    }
    freexl_close(handle);
    return cells;
}

void BM_FreeXLWalk(benchmark::State& state) {
    TImportSide& side = Side();
    for (auto _ : state)
        if (WalkWorkbook(side.Book, nullptr) != ImportRows * static_cast<int>(MapTitles.size()))
            state.SkipWithError("wrong cell count");
    state.SetItemsProcessed(state.iterations() * ImportRows);
}
BENCHMARK(BM_FreeXLWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FreeXLWalkAndSqliteInsert(benchmark::State& state) {
    TImportSide& side = Side();
    // A connection of its own, open throughout as the program's is: the house table's column
    // rules call the program's functions, and the program's connection commits without waiting
    // for the disk (WAL, synchronous=NORMAL), so this one does too.
    sqlite3* db = nullptr;
    sqlite3_open_v2(side.Database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RegisterJetFunctions(db);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO T_FCinfo (F_XQname, F_LDcode, F_DYcode, F_code, F_LouCeng, F_buildArea, "
                       "F_FZname, F_handphone) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    const int columns[8] = {0, 1, 2, 3, 5, 8, 16, 19};
    for (auto _ : state) {
        state.PauseTiming();
        side.RemoveImported();
        state.ResumeTiming();
        std::vector<std::vector<std::string>> rows;
        WalkWorkbook(side.Book, &rows);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& row : rows) {
            for (int i = 0; i < 8; ++i)
                sqlite3_bind_text(insert, i + 1, row[columns[i]].c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (state.error_occurred()) break;
        state.PauseTiming();
        if (dmData->GetInteger("select count(*) from T_FCinfo where F_LDcode like '导入%'") != ImportRows)
            state.SkipWithError("wrong row count");
        state.ResumeTiming();
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * ImportRows);
}
BENCHMARK(BM_FreeXLWalkAndSqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

// The wizard's own INSERTs written straight: every column of the house table but the auto-number,
// the mapped ones from the workbook's cell by its title, the others as the wizard writes an empty
// cell (a text "", a number 0, a date Null); a connection open throughout, one transaction.
struct TSameInserts {
    struct TColumn {
        int Cell = -1;       // the workbook column; -1 for none
        char Kind = 't';     // 't' text, 'n' number, 'd' date
    };
    std::vector<TColumn> Columns;
    String Sql;

    explicit TSameInserts(sqlite3* db) {
        std::map<String, String> titles; // field -> workbook title
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select S_Field, F_Field from cfg_import where F_tablename = 'T_FCinfo' and F_iFlag = 1",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            titles[LowerCase(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
        String names, marks;
        sqlite3_prepare_v2(db, "select name, type, pk from pragma_table_info('T_FCinfo')", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_int(st, 2)) continue;
            const String name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const String type = UpperCase(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            TColumn column;
            column.Kind = type.find("DATE") != String::npos                                        ? 'd'
                          : type.find("DOUBLE") != String::npos || type.find("CURRENCY") != String::npos ? 'n'
                                                                                                   : 't';
            const auto title = titles.find(LowerCase(name));
            for (size_t c = 0; title != titles.end() && c < MapTitles.size(); ++c)
                if (MapTitles[c] == title->second) column.Cell = static_cast<int>(c);
            Columns.push_back(column);
            names += (names.empty() ? "" : ", ") + name;
            marks += marks.empty() ? "?" : ", ?";
        }
        sqlite3_finalize(st);
        Sql = "INSERT INTO T_FCinfo (" + names + ") VALUES (" + marks + ")";
    }
    void Bind(sqlite3_stmt* insert, const std::vector<std::string>& row) const {
        for (size_t i = 0; i < Columns.size(); ++i) {
            const int p = static_cast<int>(i) + 1;
            const std::string cell = Columns[i].Cell < 0 ? std::string() : Trim(row[static_cast<size_t>(Columns[i].Cell)]);
            if (Columns[i].Kind == 't')
                sqlite3_bind_text(insert, p, cell.c_str(), static_cast<int>(cell.size()), SQLITE_TRANSIENT);
            else if (Columns[i].Kind == 'n')
                sqlite3_bind_double(insert, p, cell.empty() ? 0 : std::strtod(cell.c_str(), nullptr));
            else if (cell.empty())
                sqlite3_bind_null(insert, p);
            else
                sqlite3_bind_text(insert, p, cell.c_str(), static_cast<int>(cell.size()), SQLITE_TRANSIENT);
        }
    }
};

// The imported rows, every column but the auto-number, in room order.
std::vector<String> ImportedRows() {
    TADOQuery query;
    query.SetConnection(dmData->ADOcnn());
    query.SQL()->SetText("select * from T_FCinfo where F_LDcode like '导入%' order by F_code");
    query.Open();
    std::vector<String> rows;
    for (query.First(); !query.Eof(); query.Next()) {
        String row;
        for (int i = 0; i < query.FieldCount(); ++i)
            if (!SameText(query.Fields()[i]->FieldName(), "F_ID"))
                row += (query.Fields()[i]->IsNull() ? String("null") : query.Fields()[i]->AsString()) + "|";
        rows.push_back(row);
    }
    return rows;
}

void RunWizard(const String& book) {
    TfrmExcelImport wizard(nullptr);
    wizard.SetTarget("T_FCinfo");
    wizard.edtXlsFileName->SetText(book);
    for (int step = 1; step <= 4; ++step)
        wizard.NextClick();
}

void BM_FreeXLWalkAndSameInserts(benchmark::State& state) {
    TImportSide& side = Side();
    sqlite3* db = nullptr;
    sqlite3_open_v2(side.Database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RegisterJetFunctions(db);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    const TSameInserts same(db);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, same.Sql.c_str(), -1, &insert, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
    const auto walkAndInsert = [&] {
        std::vector<std::vector<std::string>> rows;
        WalkWorkbook(side.Book, &rows);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& row : rows) {
            same.Bind(insert, row);
            if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    };
    // Once: the rows written are the wizard's, column by column.
    side.RemoveImported();
    RunWizard(side.Book);
    const std::vector<String> wizardRows = ImportedRows();
    side.RemoveImported();
    walkAndInsert();
    if (ImportedRows() != wizardRows || wizardRows.size() != ImportRows)
        state.SkipWithError("the rows differ from the wizard's");
    for (auto _ : state) {
        state.PauseTiming();
        side.RemoveImported();
        state.ResumeTiming();
        walkAndInsert();
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * ImportRows);
}
BENCHMARK(BM_FreeXLWalkAndSameInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The workbook reader alone (read whole by the helper program orvanta-xlsread in a process of its
// own, which contains FreeXL's crashes on damaged files): the part of the wizard's time that the
// isolation costs. Its CPU time is this process's share only (starting the helper, reading the
// pipe); the wall time holds the helper's work too.
void BM_WorkbookReaderOnly(benchmark::State& state) {
    TImportSide& side = Side();
    for (auto _ : state) {
        TWorkbookReader book(side.Book);
        book.SelectSheet(0);
        if (book.RowCount() != ImportRows + 1) state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_WorkbookReaderOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
