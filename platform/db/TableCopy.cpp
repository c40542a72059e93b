#include "db/TableCopy.h"

#include "db/DB.h"
#include "db/SqlDialect.h"
#include "db/TextStorage.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <algorithm>

namespace {

// A name in a Jet statement.
String Bracketed(const String& name) {
    return "[" + name + "]";
}

// A name in an SQLite statement of the file's own (PRAGMA arguments, the schema's tables).
String SqliteName(const String& name) {
    return AnsiQuotedStr(name, '"');
}

// The Jet type that declares a column of the declared type again (JetSql.cpp maps Jet's types to
// the declarations the file keeps; this goes back).
String JetTypeOf(const TCopiedColumn& column) {
    if (column.Identity) return "COUNTER";
    const String declared = UpperCase(Trim(column.DeclType));
    if (declared.empty()) return String();
    int size = 0;
    const TJetColumnKind kind = JetColumnKindOf(declared, size);
    const String base = declared.substr(0, declared.find('('));
    switch (kind) {
    case TJetColumnKind::String:
        return "TEXT(" + std::to_string(size) + ")";
    case TJetColumnKind::WideString:
        return "NVARCHAR(" + std::to_string(size) + ")";
    case TJetColumnKind::Memo:
        return "MEMO";
    case TJetColumnKind::Integer:
        return "LONG";
    case TJetColumnKind::SmallInt:
        return base == "TINYINT" || base == "BYTE" ? "BYTE" : "SHORT";
    case TJetColumnKind::LargeInt:
        return "BIGINT";
    case TJetColumnKind::Float:
        return base == "FLOAT" || base == "REAL" ? "SINGLE" : "DOUBLE";
    case TJetColumnKind::Currency:
        return "CURRENCY";
    case TJetColumnKind::Bcd:
        return declared;
    case TJetColumnKind::Boolean:
        return "YESNO";
    case TJetColumnKind::DateTime:
    case TJetColumnKind::Date:
    case TJetColumnKind::Time:
        return "DATETIME";
    case TJetColumnKind::Blob:
        return "LONGBINARY";
    case TJetColumnKind::Unknown:
        break;
    }
    return declared;
}

// A value of a source row as the target takes it for a column of that kind: an amount as the
// exact Currency, bytes whole (bound as bytes), anything else as the source holds it (whole
// numbers, doubles, texts with dates in the file's form).
Variant CopiedValue(const TDbStatement& row, int column, TJetColumnKind kind) {
    if (row.ColumnType(column) == TDbStatement::stNull) return Null();
    if (kind == TJetColumnKind::Currency) {
        Currency amount;
        if (row.ColumnMoney(column, amount)) return Variant(amount);
    }
    if (kind == TJetColumnKind::Blob) return Variant(row.ColumnBlob(column));
    return row.ColumnValue(column);
}

// Runs a statement of the engine's own dialect that gives no rows.
void RunPrepared(TDbEngine& db, const String& sql) {
    auto statement = db.Prepare(sql);
    while (statement->Step()) {
    }
}

// The Jet statement translated for the target and run there, as the connection runs one.
std::shared_ptr<const TJetStatement> RunJet(TDbEngine& target, const String& jet) {
    auto translated = target.Translate(jet);
    RunPrepared(target, translated->Sql);
    return translated;
}

// The rows of an SQLite statement of the file's own, each column as text ("" for Null).
std::vector<std::vector<String>> FileRows(TDbEngine& file, const String& sql, const String& param = {},
                                          bool withParam = false) {
    auto statement = file.Prepare(sql);
    if (withParam) statement->BindText(1, param);
    std::vector<std::vector<String>> rows;
    while (statement->Step()) {
        std::vector<String> row;
        for (int c = 0; c < statement->ColumnCount(); ++c)
            row.push_back(statement->ColumnType(c) == TDbStatement::stNull ? String()
                                                                            : VarToStr(statement->ColumnValue(c)));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The Jet type of a column the file declares without a type, in which SQLite keeps every value as
// it came (whole numbers, doubles, texts, bytes): one that keeps every value the column holds.
// Bytes among them make it LONGBINARY (a text or number beside them kept as the bytes of its
// text); a text, MEMO (numbers beside it kept as their text); doubles, DOUBLE (MEMO where a whole
// number beside them lies beyond a double's exact ones); whole numbers alone, LONG, or BIGINT
// beyond 32 bits. A column without a value is MEMO, which takes whatever comes later.
String TypeOfValues(TDbEngine& file, const String& table, const String& column) {
    const String c = SqliteName(column);
    const auto found = FileRows(file, "SELECT max(typeof(" + c + ") = 'blob'), max(typeof(" + c +
                                          ") = 'text'), max(typeof(" + c + ") = 'real'), max(typeof(" + c +
                                          ") = 'integer'), max(typeof(" + c + ") = 'integer' AND " + c +
                                          " NOT BETWEEN -2147483648 AND 2147483647), max(typeof(" + c +
                                          ") = 'integer' AND " + c +
                                          " NOT BETWEEN -9007199254740992 AND 9007199254740992) FROM " +
                                          SqliteName(table));
    auto any = [&found](size_t kind) { return !found.empty() && found[0][kind] == "1"; };
    if (any(0)) return "LONGBINARY";
    if (any(1)) return "MEMO";
    if (any(2)) return any(5) ? "MEMO" : "DOUBLE";
    if (any(3)) return any(4) ? "BIGINT" : "LONG";
    return "MEMO";
}

} // namespace

const TCopiedColumn* TCopiedTable::Identity() const {
    for (const TCopiedColumn& c : Columns)
        if (c.Identity) return &c;
    return nullptr;
}

std::vector<TCopiedTable> FileTables(TDbEngine& file) {
    std::vector<TCopiedTable> tables;
    const auto listed = FileRows(file, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                       "'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE");
    // Made with the first table that has an auto-number.
    const bool sequences = !FileRows(file, "SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'").empty();
    for (const std::vector<String>& listedTable : listed) {
        const String& name = listedTable[0];
        if (StartsText("MSys", name)) continue; // the password record: each file has its own
        TCopiedTable table;
        table.Name = name;
        // The auto-number: the one integer key of a table declared AUTOINCREMENT.
        const bool autoIncrement = UpperCase(listedTable[1]).find("AUTOINCREMENT") != String::npos;
        const auto columns = FileRows(file, "PRAGMA table_info(" + SqliteName(name) + ")");
        int keys = 0;
        for (const auto& c : columns)
            if (c[5] != "0") ++keys;
        for (const auto& c : columns) {
            TCopiedColumn column;
            column.Name = c[1];
            column.DeclType = c[2];
            if (Trim(column.DeclType).empty()) column.DeclType = TypeOfValues(file, name, column.Name);
            column.NotNull = c[3] != "0";
            column.Default = c[4];
            column.PrimaryKey = c[5] != "0";
            column.Identity = autoIncrement && column.PrimaryKey && keys == 1 && SameText(c[2], "INTEGER");
            if (column.Identity) column.Default.clear();
            table.Columns.push_back(column);
        }
        for (const auto& index : FileRows(file, "PRAGMA index_list(" + SqliteName(name) + ")")) {
            // columns: seq, name, unique, origin, partial; only indexes a CREATE INDEX made
            if (index.size() < 4 || index[3] != "c") continue;
            TCopiedIndex copied;
            copied.Name = index[1];
            copied.Unique = index[2] != "0";
            for (const auto& part : FileRows(file, "PRAGMA index_info(" + SqliteName(index[1]) + ")"))
                copied.Columns.push_back(part[2]);
            table.Indexes.push_back(copied);
        }
        std::sort(table.Indexes.begin(), table.Indexes.end(),
                  [](const TCopiedIndex& a, const TCopiedIndex& b) { return LowerCase(a.Name) < LowerCase(b.Name); });
        if (sequences && table.Identity()) {
            const auto seq = FileRows(file, "SELECT seq FROM sqlite_sequence WHERE name = ?1", name, true);
            if (!seq.empty() && !seq[0][0].empty()) table.HighestKey = StrToInt64Def(seq[0][0], -1);
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

String JetCreateTable(const TCopiedTable& table) {
    String columns;
    std::vector<String> keys;
    for (const TCopiedColumn& c : table.Columns) {
        String definition = Bracketed(c.Name);
        const String type = JetTypeOf(c);
        if (!type.empty()) definition += " " + type;
        if (c.NotNull && !c.Identity) definition += " NOT NULL";
        if (!c.Default.empty() && !c.Identity) definition += " DEFAULT " + c.Default;
        if (c.PrimaryKey && !c.Identity) keys.push_back(Bracketed(c.Name));
        columns += (columns.empty() ? "" : ", ") + definition;
    }
    if (!keys.empty()) {
        String list;
        for (const String& key : keys)
            list += (list.empty() ? "" : ", ") + key;
        columns += ", PRIMARY KEY (" + list + ")";
    }
    return "CREATE TABLE " + Bracketed(table.Name) + " (" + columns + ")";
}

String JetCreateIndex(const TCopiedTable& table, const TCopiedIndex& index) {
    String columns;
    for (const String& c : index.Columns)
        columns += (columns.empty() ? "" : ", ") + Bracketed(c);
    return String("CREATE ") + (index.Unique ? "UNIQUE " : "") + "INDEX " + Bracketed(index.Name) + " ON " +
           Bracketed(table.Name) + " (" + columns + ")";
}

void MakeTable(TDbEngine& target, const TCopiedTable& table) {
    const auto made = RunJet(target, JetCreateTable(table));
    target.DeclareColumns(*made);
    target.ForgetSchema();
}

namespace {

// A row whose text is longer than its TEXT(n) column holds, which the column's rule refused: the
// table, the column and the row named (by its key; by the text's beginning where the table has
// none), as EDatabaseTextTooLong. Nothing when no such text is found.
void RaiseTextTooLongNamed(TDbEngine& target, const TCopiedTable& table) {
    String keys;
    for (const TCopiedColumn& c : table.Columns)
        if (c.PrimaryKey) keys += (keys.empty() ? "" : ", ") + Bracketed(c.Name);
    for (const TCopiedColumn& c : table.Columns) {
        int size = 0;
        const TJetColumnKind kind = JetColumnKindOf(c.DeclType, size);
        if ((kind != TJetColumnKind::String && kind != TJetColumnKind::WideString) || size <= 0) continue;
        const String column = Bracketed(c.Name);
        auto row = target.Prepare(
            target
                .Translate("SELECT TOP 1 LEN(" + column + "), " + (keys.empty() ? column : keys) + " FROM " +
                           Bracketed(table.Name) + " WHERE LEN(" + column + ") > " + std::to_string(size))
                ->Sql);
        if (!row->Step()) continue;
        String which;
        if (keys.empty()) {
            const String text = VarToStr(row->ColumnValue(1));
            which = "the text \"" + (Utf8Length(text) > 20 ? Utf8Copy(text, 1, 20) + "..." : text) + "\"";
        } else {
            int at = 1;
            for (const TCopiedColumn& key : table.Columns)
                if (key.PrimaryKey)
                    which += String(which.empty() ? "the text of the row " : ", ") + key.Name + " = " +
                             VarToStr(row->ColumnValue(at++));
        }
        throw EDatabaseTextTooLong("Table " + table.Name + ", column " + c.Name + ": " + which + " has " +
                                   VarToStr(row->ColumnValue(0)) + " characters; the column holds " +
                                   std::to_string(size) + ".");
    }
}

} // namespace

void FinishTable(TDbEngine& target, const TCopiedTable& table) {
    try {
        target.InstallColumnRules(table.Name);
    } catch (const EDatabaseTextTooLong&) {
        // The rule names no row: a text copied whole from a file made before it.
        RaiseTextTooLongNamed(target, table);
        throw;
    }
    for (const TCopiedIndex& index : table.Indexes)
        RunJet(target, JetCreateIndex(table, index));
    target.ForgetSchema();
}

String SelectColumns(const TSqlDialect& dialect, const TCopiedTable& table, const String& name) {
    String columns;
    for (const TCopiedColumn& c : table.Columns)
        columns += (columns.empty() ? "" : ", ") + dialect.Name(c.Name);
    return "SELECT " + columns + " FROM " + name;
}

// ---- TCopiedRowsWriter ---------------------------------------------------------------------------

namespace {
constexpr size_t kRowsLimit = 500;
} // namespace

TCopiedRowsWriter::TCopiedRowsWriter(TDbEngine& target, const String& name, const TCopiedTable& table)
    : FTarget(target) {
    const TSqlDialect& dialect = target.Dialect();
    String columns;
    for (const TCopiedColumn& c : table.Columns) {
        columns += (columns.empty() ? "" : ", ") + dialect.Name(c.Name);
        int size = 0;
        FKinds.push_back(JetColumnKindOf(c.DeclType, size));
        FColumnNames.push_back(c.Name);
    }
    FTable = table.Name;
    if (const TCopiedColumn* key = table.Identity()) FKeyColumn = static_cast<int>(key - table.Columns.data());
    FHead = "INSERT INTO " + name + " (" + columns + ") VALUES ";
    const size_t parameters = static_cast<size_t>(dialect.RowsParameters);
    FLimit = std::max<size_t>(1, std::min(kRowsLimit, parameters / std::max<size_t>(1, FKinds.size())));
}

void TCopiedRowsWriter::Add(const TDbStatement& row) {
    for (size_t c = 0; c < FKinds.size(); ++c) {
        FWaiting.push_back(CopiedValue(row, static_cast<int>(c), FKinds[c]));
        if (FKinds[c] != TJetColumnKind::Blob && TextNulPlace(FWaiting.back()) != String::npos) {
            // A text no engine keeps: the move names where it stands (db/TextStorage.h).
            const Int64 number = FWritten + static_cast<Int64>(FWaiting.size() / FKinds.size()) + 1;
            const String place = FKeyColumn >= 0 ? FColumnNames[static_cast<size_t>(FKeyColumn)] + " = " +
                                                        VarToStr(row.ColumnValue(FKeyColumn))
                                                  : "number " + IntToStr(number);
            TTextPlace where;
            where.Holder = TTextHolder::Column;
            where.Name = FColumnNames[c];
            where.Table = FTable;
            where.Row = place;
            CheckTextStorable(FWaiting.back(), where);
        }
    }
    if (FWaiting.size() >= FLimit * FKinds.size()) Write(FLimit);
}

Int64 TCopiedRowsWriter::Flush() {
    if (!FKinds.empty() && !FWaiting.empty()) Write(FWaiting.size() / FKinds.size());
    return FWritten;
}

void TCopiedRowsWriter::Write(size_t rows) {
    const TSqlDialect& dialect = FTarget.Dialect();
    const int columns = static_cast<int>(FKinds.size());
    String sql = FHead;
    for (size_t r = 0; r < rows; ++r)
        sql += (r ? ", " : "") + dialect.RowOfParams(static_cast<int>(r) * columns + 1, columns);
    auto statement = FTarget.Prepare(sql);
    for (size_t i = 0; i < FWaiting.size(); ++i) {
        const String* bytes = FKinds[i % FKinds.size()] == TJetColumnKind::Blob ? FWaiting[i].StringPayload() : nullptr;
        if (bytes)
            statement->BindBytes(static_cast<int>(i) + 1, *bytes);
        else
            statement->Bind(static_cast<int>(i) + 1, FWaiting[i]);
    }
    while (statement->Step()) {
    }
    FWritten += static_cast<Int64>(rows);
    FWaiting.clear();
}
