// A database in a temporary folder for one test: made with its password, opened through a Jet
// connection string, with helpers to run statements and read a result as text.
#pragma once

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "TempDir.h"
#include "rtl/FileUtils.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>

inline String ConnectionStringFor(const String& file, const String& password) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file +
           ";Persist Security Info=True;Jet OLEDB:Database Password=" + password;
}

// A query on the connection, its text set, not yet open.
inline std::unique_ptr<TADOQuery> QueryOn(TADOConnection& cnn, const String& sql, TADOLockType lock = ltOptimistic) {
    auto q = std::make_unique<TADOQuery>();
    q->SetConnection(&cnn);
    q->SetLockType(lock);
    q->SQL()->SetText(sql);
    return q;
}

// The rows of an open query as "a,b;c,d" (fields' AsString, Null as "null").
inline String RowsOf(TADOQuery& q) {
    String out;
    for (q.First(); !q.Eof(); q.Next()) {
        if (!out.empty()) out += ";";
        for (int i = 0; i < q.FieldCount(); ++i) {
            if (i) out += ",";
            TField* f = q.Fields()[i];
            out += f->IsNull() ? String("null") : f->AsString();
        }
    }
    return out;
}

// The rows of a query on the connection, as RowsOf gives them.
inline String RowsOn(TADOConnection& cnn, const String& sql) {
    auto q = QueryOn(cnn, sql);
    q->Open();
    return RowsOf(*q);
}

// The first column of the first row of a statement in the engine's own dialect, past the Jet
// translation (which refuses the engines' catalogs and functions): what a test reads of the
// engine itself, its session or its catalogs. "" without a row.
inline String EngineValue(TADOConnection& cnn, const String& sql) {
    auto st = cnn.Database().Prepare(sql);
    if (!st->Step()) return String();
    size_t length = 0;
    const char* text = st->ColumnText(0, length);
    return text ? String(text, length) : String();
}

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileName = Dir.File("wuyegl.mdb");
        TADOConnection::CreateDatabase(FileName, "tomervalix");
        Cnn = std::make_unique<TADOConnection>();
        Cnn->SetConnectionString(ConnectionStringFor(FileName, "tomervalix"));
        Cnn->Open();
    }

    void Run(const String& sql) { Cnn->Execute(sql); }
    std::unique_ptr<TADOQuery> Query(const String& sql, TADOLockType lock = ltOptimistic) {
        return QueryOn(*Cnn, sql, lock);
    }
    // Rows as "a,b;c,d" (RowsOn).
    String Rows(const String& sql) { return RowsOn(*Cnn, sql); }

    TempDir Dir;
    String FileName;
    std::unique_ptr<TADOConnection> Cnn;
};
