// A statement on the server (PgStatement.cpp): its parameters typed by the values bound, its rows
// read as the SQLite file gives them, its columns named and typed as the file declares them. It
// runs on the connection (db/PgConnection.h) and reads the catalog (db/PgCatalog.h).
#pragma once

#include "db/DbEngine.h"
#include "db/PgCatalog.h"
#include "db/WorkTableMarks.h"

#include <memory>
#include <vector>

class TPgConnection;
struct pg_result;

class TPgStatement final : public TDbStatement {
public:
    // workTables: the connection's work tables, whose loss refuses a statement that names one
    // (db/WorkTableMarks.h); none when null.
    TPgStatement(TPgConnection& connection, TPgCatalog& catalog, const String& sql,
                 TWorkTableMarks* workTables = nullptr);
    ~TPgStatement() override;
    TPgStatement(const TPgStatement&) = delete;
    TPgStatement& operator=(const TPgStatement&) = delete;

    int ParamCount() const override;
    void Bind(int index, const Variant& value) override;
    void BindText(int index, std::string_view text) override;
    void BindInPlace(int index, const Variant& value) override;
    void BindTextInPlace(int index, std::string_view text) override;
    void BindBytes(int index, std::string_view bytes) override;
    void ClearBindings() override;
    void Reset() override;
    bool Step() override;

    int ColumnCount() const override;
    String ColumnName(int column) const override;
    String ColumnDeclType(int column) const override;
    String ColumnTable(int column) const override;
    String ColumnOrigin(int column) const override;
    int ColumnType(int column) const override;
    Int64 ColumnInt64(int column) const override;
    double ColumnDouble(int column) const override;
    const char* ColumnText(int column, size_t& length) const override;
    String ColumnBlob(int column) const override;
    Variant ColumnValue(int column) const override;
    bool ColumnMoney(int column, Currency& value) const override;
    bool TableColumnInfo(const String& table, const String& column, TColumnInfo& info) const override;

    // The server's type of a result column (its oid).
    unsigned ColumnTypeOid(int column) const;

private:
    struct TParam {
        bool Null = true;
        unsigned Type = 0; // 0: the server reads it as its place needs
        String Owned;
        const char* Data = nullptr;
        bool Bytes = false; // Owned holds bytes, sent whole in the binary format
    };
    void SetParam(int index, unsigned type, String text);
    TParam& ParamAt(int index);
    // The result whose columns are asked about: the last run's, or the statement's description.
    const pg_result* Shape() const;
    TPgValueClass ClassAt(int column) const;
    const TPgColumnMeta* SourceColumn(int column, std::shared_ptr<const TPgTableMeta>& table) const;
    std::vector<unsigned> Types() const;
    void Execute();
    // A result run ahead is dropped when a parameter changes: the first Step runs the statement
    // with the values bound then.
    void DropAhead();
    // The columns of a statement described without running it.
    const pg_result* Described() const;

    TPgConnection& FConnection;
    TPgCatalog& FCatalog;
    TWorkTableMarks* FWorkTables;
    TWorkTableMarks::TUse FWorkTableUse; // the work tables the statement names
    String FSql;
    bool FWrites;
    std::vector<TParam> FParams;
    bool FTextForUnknown = false; // the server could not tell a text's or Null's type from its place
    pg_result* FResult = nullptr;
    // The result is of a query run when its columns were first asked for, before its first Step.
    bool FAhead = false;
    mutable pg_result* FDescription = nullptr;
    int FRow = -1;
    int FRows = 0;
    bool FDone = false;
    mutable std::vector<TPgValueClass> FClasses;
    mutable std::vector<String> FTexts; // converted texts of the current row, by column
};
