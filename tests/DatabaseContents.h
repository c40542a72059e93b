// What a database holds, as text to compare two databases by: a table's rows through the
// program's connection (on either engine), and the schema of a database file as SQLite tells it.
#pragma once

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "db/SqliteDatabase.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <vector>

// Every row of a table through the program's connection, each field as the program shows it
// ("null" for Null), in the order of their texts, after the fields' names and kinds.
inline String TableContents(TADOConnection& cnn, const String& table) {
    TADOQuery q;
    q.SetConnection(&cnn);
    q.SQL()->SetText("select * from [" + table + "]");
    q.Open();
    String out;
    for (int i = 0; i < q.FieldCount(); ++i)
        out += q.Fields()[i]->FieldName() + ":" + IntToStr(static_cast<int>(q.Fields()[i]->DataType())) + " ";
    std::vector<String> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        String row;
        for (int i = 0; i < q.FieldCount(); ++i)
            row += (i ? "|" : "") + (q.Fields()[i]->IsNull() ? String("null") : q.Fields()[i]->AsString());
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    for (const String& row : rows)
        out += "\n" + row;
    return out;
}

// The schema of a database file: each table's columns (name, declared type, not null, default,
// key), the indexes a CREATE INDEX made (by their names without regard to case) and the triggers of its
// column rules, tables in the order of their names without regard to case.
inline String DatabaseFileSchema(const String& file, const String& password) {
    TSqliteDatabase db;
    db.OpenReadOnly(file, password);
    const auto rows = [&db](const String& sql) {
        std::vector<std::vector<String>> out;
        auto st = db.Prepare(sql);
        while (st->Step()) {
            std::vector<String> row;
            for (int c = 0; c < st->ColumnCount(); ++c)
                row.push_back(st->ColumnType(c) == TDbStatement::stNull ? String("null") : VarToStr(st->ColumnValue(c)));
            out.push_back(row);
        }
        return out;
    };
    String schema;
    for (const auto& table : rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                  "ORDER BY lower(name)")) {
        const String quoted = AnsiQuotedStr(table[0], '"');
        schema += "table " + table[0] + "\n";
        for (const auto& c : rows("PRAGMA table_info(" + quoted + ")"))
            schema += "  " + c[1] + " " + c[2] + " notnull=" + c[3] + " default=" + c[4] + " pk=" + c[5] + "\n";
        std::vector<String> indexes;
        for (const auto& index : rows("PRAGMA index_list(" + quoted + ")")) {
            if (index[3] != "c") continue;
            String line = "  index " + LowerCase(index[1]) + " unique=" + index[2] + ":";
            for (const auto& part : rows("PRAGMA index_info(" + AnsiQuotedStr(index[1], '"') + ")"))
                line += " " + part[2];
            indexes.push_back(line + "\n");
        }
        std::sort(indexes.begin(), indexes.end());
        for (const String& line : indexes)
            schema += line;
        for (const auto& trigger : rows("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = " +
                                        QuotedStr(table[0]) + " ORDER BY name"))
            schema += "  trigger " + trigger[0] + "\n";
    }
    return schema;
}
