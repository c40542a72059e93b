#include "app/core/IssuedReceipts.h"

#include "app/core/DefaultDatabase.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "rtl/StringList.h"

namespace {

bool HasIssuedReceipts(TADOConnection& connection) {
    TStringList tables;
    connection.GetTableNames(&tables);
    return tables.IndexOf(IssuedReceiptsTable) >= 0;
}

} // namespace

std::vector<String> IssuedReceiptsStatements() {
    return {"CREATE TABLE " + IssuedReceiptsTable + " (F_ID COUNTER PRIMARY KEY, F_code TEXT(50))",
            "CREATE UNIQUE INDEX ux_wyFKcode_code ON " + IssuedReceiptsTable + " (F_code)"};
}

void MakeIssuedReceipts(TADOConnection& connection) {
    connection.BeginTrans();
    try {
        if (!HasIssuedReceipts(connection))
            for (const String& statement : IssuedReceiptsStatements())
                connection.Execute(statement);
        connection.CommitTrans();
    } catch (...) {
        connection.RollbackTrans();
        throw;
    }
}

bool KeepIssuedReceipts(TADOConnection& connection) {
    try {
        TStringList tables;
        connection.GetTableNames(&tables);
        if (tables.IndexOf(IssuedReceiptsTable) >= 0) return true;
        if (connection.ReadOnly()) return false;
        // A database on a server that holds none of the program's tables yet is orvanta-newdb's
        // to make: nothing is made in it, nor in a file of another program.
        for (const String& table : DefaultDatabaseTables())
            if (tables.IndexOf(table) < 0) return false;
        MakeIssuedReceipts(connection);
        return true;
    } catch (const EDatabaseError&) {
        // A role that may not make tables, or a failure of the database, which the next statement
        // meets again; another station may have made it meanwhile.
        try {
            return HasIssuedReceipts(connection);
        } catch (const EDatabaseError&) {
            return false;
        }
    }
}
