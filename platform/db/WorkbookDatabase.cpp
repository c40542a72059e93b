#include "db/WorkbookDatabase.h"

#include "db/DB.h"
#include "db/SqliteDatabase.h"
#include "office/WorkbookReader.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace {

String SheetIdent(const String& name) {
    return AnsiQuotedStr(name, '"');
}

// The column names of a sheet from its first row.
std::vector<String> SheetColumnNames(const TWorkbookReader& book) {
    std::vector<String> names;
    std::set<String> taken; // upper-cased: names compare without regard to case
    const int cols = std::max(book.ColCount(), 1);
    for (int c = 0; c < cols; ++c) {
        String title = book.RowCount() > 0 ? Trim(book.CellText(0, c)) : String();
        title.erase(std::remove(title.begin(), title.end(), '\0'), title.end());
        if (title.empty() || taken.count(AnsiUpperCase(title))) title = "F" + IntToStr(c + 1);
        // A generated name may meet a title further right; count on until it is free.
        for (int n = c + 1; taken.count(AnsiUpperCase(title)); ++n)
            title = "F" + IntToStr(n + 1);
        taken.insert(AnsiUpperCase(title));
        names.push_back(title);
    }
    return names;
}

void LoadSheet(TSqliteDatabase& db, TWorkbookReader& book, int index, const String& table) {
    book.SelectSheet(index);
    const std::vector<String> names = SheetColumnNames(book);
    const int cols = static_cast<int>(names.size());
    // A column's type depends on its longest text (in characters, never more than its bytes).
    const int used = std::min(book.ColCount(), cols);
    std::vector<bool> longText(names.size(), false);
    for (int r = 1; r < book.RowCount(); ++r)
        for (int c = 0; c < used; ++c) {
            const std::string_view text = book.CellView(r, c);
            if (text.size() > 255 && !longText[static_cast<size_t>(c)])
                longText[static_cast<size_t>(c)] = Utf8Length(String(text)) > 255;
        }
    String create = "CREATE TABLE " + SheetIdent(table) + " (";
    String row = "(";
    for (int c = 0; c < cols; ++c) {
        if (c > 0) {
            create += ", ";
            row += ", ";
        }
        create += SheetIdent(names[static_cast<size_t>(c)]) +
                  (longText[static_cast<size_t>(c)] ? " LONGTEXT" : " VARCHAR(255)") + " COLLATE NOCASE";
        row += "?";
    }
    row += ")";
    db.ExecuteSql(create + ")");
    // One row per later row of the sheet: its cells as text, an empty one (or one beyond the
    // sheet's columns) Null. Many rows a statement: a statement costs the database about as much
    // for many rows as for one. The texts are bound where the reader holds them.
    const int batch = std::max(1, std::min(64, 999 / cols));
    const auto insertOf = [&](int rows) {
        String sql = "INSERT INTO " + SheetIdent(table) + " VALUES ";
        for (int r = 0; r < rows; ++r)
            sql += r ? ", " + row : row;
        return db.Prepare(sql);
    };
    std::unique_ptr<TDbStatement> full;
    for (int first = 1; first < book.RowCount(); first += batch) {
        const int rows = std::min(batch, book.RowCount() - first);
        if (rows == batch && !full) full = insertOf(batch);
        std::unique_ptr<TDbStatement> last = rows == batch ? nullptr : insertOf(rows);
        TDbStatement& statement = rows == batch ? *full : *last;
        statement.Reset();
        statement.ClearBindings();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < used; ++c)
                if (!book.CellEmpty(first + r, c))
                    statement.BindTextInPlace(r * cols + c + 1, book.CellView(first + r, c));
        while (statement.Step()) {
        }
    }
}

} // namespace

std::vector<String> LoadWorkbook(TSqliteDatabase& db, const String& fileName) {
    if (fileName.empty() || !FileExists(fileName)) throw EDatabaseError("Could not find file '" + fileName + "'.");
    std::vector<String> sheets;
    try {
        TWorkbookReader book(fileName);
        db.OpenMemory(fileName);
        db.BeginTransaction();
        std::set<String> taken;
        for (int s = 0; s < book.SheetCount(); ++s) {
            const String name = book.SheetName(s);
            // Two sheets cannot share a table; a repeated (or empty) name keeps the first.
            if (name.empty() || !taken.insert(AnsiUpperCase(name)).second) continue;
            LoadSheet(db, book, s, name);
            sheets.push_back(name);
        }
        db.CommitTransaction();
        db.ExecuteSql("PRAGMA query_only = 1");
    } catch (const EWorkbookUnreadable& e) {
        db.Close();
        throw EWorkbookNotReadable(e.Problem, e.Reason);
    } catch (const EWorkbookError& e) {
        db.Close();
        throw EWorkbookNotReadable(TWorkbookProblem::Damaged, e.Message());
    } catch (...) {
        db.Close();
        throw;
    }
    return sheets;
}
