// A database file with one damaged page, for the tests of what the program does with one: the
// first page of a table's rows overwritten with bytes that read as no page of a database. The rest
// of the file (its schema, its other tables) reads as before.
#pragma once

#include "db/SqliteDatabase.h"
#include "rtl/Types.h"
#include "rtl/Variant.h"

#include <fstream>
#include <string>

// Damages the table's first page in the file, which no connection may have open.
inline bool DamageTablePage(const String& file, const String& password, const String& table) {
    Int64 root = 0, pageSize = 0;
    {
        TSqliteDatabase db;
        db.Open(file, password);
        auto rootPage = db.Prepare("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
        rootPage->Bind(1, Variant(table));
        if (!rootPage->Step()) return false;
        root = rootPage->ColumnInt64(0);
        rootPage.reset();
        auto size = db.Prepare("PRAGMA page_size");
        size->Step();
        pageSize = size->ColumnInt64(0);
        size.reset();
        // Everything in the file itself, nothing left in its write-ahead log.
        db.ExecuteSql("PRAGMA wal_checkpoint(TRUNCATE)");
        db.Close();
    }
    if (root < 2 || pageSize <= 0) return false;
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!f) return false;
    f.seekp(static_cast<std::streamoff>((root - 1) * pageSize));
    const std::string garbage(static_cast<size_t>(pageSize), '\xA5');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    return static_cast<bool>(f);
}
