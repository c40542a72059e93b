#include "app/core/ServerDatabase.h"

#include "app/core/AppConfig.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/IssuedReceipts.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "db/PgServerObjects.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"

#include <memory>

namespace {

std::unique_ptr<TADOConnection> ConnectServer(const String& connInfo) {
    auto connection = std::make_unique<TADOConnection>();
    connection->SetLoginPrompt(false);
    connection->SetConnectionString(ServerConnectionStringFor(connInfo));
    connection->Open();
    return connection;
}

// A server database that holds tables is some office's: it is never written over.
void RefuseTables(TADOConnection& connection) {
    TStringList tables;
    connection.GetTableNames(&tables, true);
    if (tables.Count() == 0) return;
    String names;
    for (int i = 0; i < tables.Count() && i < 5; ++i)
        names += (i ? ", " : "") + tables.Strings(i);
    if (tables.Count() > 5) names += " ...";
    throw EDatabaseError("The database on the server is not empty (it holds " + IntToStr(tables.Count()) +
                         " tables: " + names + "); nothing was changed.");
}

} // namespace

void CreateServerDatabase(const String& connInfo) {
    auto connection = ConnectServer(connInfo);
    RefuseTables(*connection);
    connection->BeginTrans();
    try {
        connection->Database().ExecuteSql(PgServerObjectsSql());
        for (const String& statement : DefaultDatabaseStatements())
            connection->Execute(statement);
        connection->CommitTrans();
    } catch (...) {
        connection->RollbackTrans();
        throw;
    }
}

std::vector<TMovedTable> MoveDatabaseToServer(const String& file, const String& connInfo) {
    TADOConnection::CheckDatabaseFile(file, DatabasePassword, DefaultDatabaseTables());
    auto connection = ConnectServer(connInfo);
    RefuseTables(*connection);
    // Nobody else is on an empty database: the restore's one transaction moves the file whole,
    // with the table of issued receipt numbers made empty where the file is older than it.
    connection->RestoreFrom(file, [&connection] { MakeIssuedReceipts(*connection); });
    std::vector<TMovedTable> moved;
    TStringList tables;
    connection->GetTableNames(&tables, true);
    for (int i = 0; i < tables.Count(); ++i) {
        TMovedTable table;
        table.Name = tables.Strings(i);
        connection->ForEachRow("select count(*) from [" + table.Name + "]", {},
                               [&table](const TDbStatement& row) { table.Rows = row.ColumnInt64(0); });
        moved.push_back(table);
    }
    return moved;
}
