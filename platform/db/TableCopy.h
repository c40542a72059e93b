// Copying the tables of a database from one engine into another: a server's into a backup file,
// a file's onto a server. Each table is read as a definition of its own (columns with the types
// the file declares, or where it declares none the type their values ask for; defaults, the
// auto-number key, indexes), made again on the target through the Jet translation, so that the
// target's own declarations and column rules come with it, as when the program made the table;
// its rows are copied value by value as the program reads and writes them (money exact, dates,
// texts and numbers whole), and its auto-number goes on after the highest key it ever gave.
// Internal to platform/db.
#pragma once

#include "db/DbEngine.h"
#include "db/JetSql.h"

#include <vector>

struct TCopiedColumn {
    String Name;      // as declared
    // The declared type as the file gives it ("VARCHAR(50)"); for a column declared without one,
    // the Jet type that keeps the values it holds ("MEMO", "DOUBLE", ...).
    String DeclType;
    bool NotNull = false;
    bool PrimaryKey = false;
    bool Identity = false; // the auto-number key
    String Default;        // its default as a literal, "" for none
};

struct TCopiedIndex {
    String Name;
    bool Unique = false;
    std::vector<String> Columns; // as declared
};

struct TCopiedTable {
    String Name; // as declared
    std::vector<TCopiedColumn> Columns;
    std::vector<TCopiedIndex> Indexes;
    // The highest auto-number key the table ever gave (also of rows deleted since), -1 when unknown.
    Int64 HighestKey = -1;
    // Its auto-number column, nullptr when it has none.
    const TCopiedColumn* Identity() const;
};

// The tables of an open database file (TSqliteDatabase) by name, read from its schema; its
// password record and SQLite's own tables are left out.
std::vector<TCopiedTable> FileTables(TDbEngine& file);

// The Jet statements that make a table (without its indexes) and one of its indexes.
String JetCreateTable(const TCopiedTable& table);
String JetCreateIndex(const TCopiedTable& table, const TCopiedIndex& index);

// Makes the table on the target as the program makes a table, without its column rules yet.
void MakeTable(TDbEngine& target, const TCopiedTable& table);
// Then, once its rows are there, its column rules and indexes.
void FinishTable(TDbEngine& target, const TCopiedTable& table);

// New rows written into one table of the target, many a statement; values taken from the rows of
// a source statement whose columns are the table's, in order.
class TCopiedRowsWriter {
public:
    // name: the table as the target's statements name it (quoted, qualified where needed).
    TCopiedRowsWriter(TDbEngine& target, const String& name, const TCopiedTable& table);
    TCopiedRowsWriter(const TCopiedRowsWriter&) = delete;
    TCopiedRowsWriter& operator=(const TCopiedRowsWriter&) = delete;
    // The current row of the source statement.
    void Add(const TDbStatement& row);
    // Writes the rows still waiting; returns how many rows were written in all.
    Int64 Flush();

private:
    void Write(size_t rows);

    TDbEngine& FTarget;
    String FHead;
    std::vector<TJetColumnKind> FKinds;
    // What a refused text's message names: the table, its columns and its auto-number's place
    // (-1: none, the row is named by its number).
    String FTable;
    std::vector<String> FColumnNames;
    int FKeyColumn = -1;
    size_t FLimit = 1;
    std::vector<Variant> FWaiting;
    Int64 FWritten = 0;
};

// "SELECT <the table's columns> FROM <name>" in the engine's spelling.
String SelectColumns(const TSqlDialect& dialect, const TCopiedTable& table, const String& name);
