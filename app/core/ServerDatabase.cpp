/*
 * Fills an empty PostgreSQL database from the built-in schema or from a database file, and words
 * the refusal of a database with an unsuitable locale. Both ways of filling it connect and call
 * RefuseTables before anything is written. CreateServerDatabase runs its own transaction, while
 * MoveDatabaseToServer leaves the writing to RestoreFrom, then reads the result back and compares
 * it with the program's schema. ServerLocaleAdvice opens no connection; it builds its texts from
 * the fault alone.
 */
#include "app/core/ServerDatabase.h"

#include "app/core/AppConfig.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/IssuedReceipts.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "db/PgServerObjects.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <map>
#include <memory>
#include <set>

namespace {

std::unique_ptr<TADOConnection> ConnectServer(const String& connInfo) {
    auto connection = std::make_unique<TADOConnection>();
    // No prompt appears, so the connection string itself must carry what the login needs.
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
    // At most five names are told, while the count covers the whole list: seven tables give five
    // names followed by " ...".
    String names;
    for (int i = 0; i < tables.Count() && i < 5; ++i)
        names += (i ? ", " : "") + tables.Strings(i);
    if (tables.Count() > 5) names += " ...";
    throw EDatabaseError("The database on the server is not empty (it holds " + IntToStr(tables.Count()) +
                         " tables: " + names + "); nothing was changed.");
}

// The columns of each table of the program's schema, by the table's name in lower case, in
// lower case.
std::map<String, std::set<String>> ProgramColumns() {
    // The schema is taken from the same statements that create it, so the two cannot drift apart.
    // Statements that define no table are skipped.
    std::map<String, std::set<String>> columns;
    for (const String& statement : DefaultDatabaseStatements()) {
        const TJetStatement made = TranslateJetSql(statement);
        if (made.DefinedTable.empty()) continue;
        std::set<String>& table = columns[LowerCase(made.DefinedTable)];
        for (const TJetStatement::TColumnDeclaration& c : made.Declarations)
            table.insert(LowerCase(c.Name));
    }
    return columns;
}

// The columns of a table of the database, as declared.
std::vector<String> TableColumns(TADOConnection& connection, const String& table) {
    TDbEngine& db = connection.Database();
    // The condition is false for every row, so the statement serves only to learn the column
    // names. They keep their own case, because callers report them; comparing them needs
    // LowerCase.
    auto statement = db.Prepare(db.Translate("select * from [" + table + "] where 1 = 0")->Sql);
    std::vector<String> names;
    for (int c = 0; c < statement->ColumnCount(); ++c)
        names.push_back(statement->ColumnName(c));
    return names;
}

} // namespace

TServerLocaleAdvice ServerLocaleAdvice(const TServerLocaleFault& fault) {
    TServerLocaleAdvice advice;
    // A wrong encoding or locale means the database has to be made again; differing column
    // collations alone do not. In that last case both flags are false and the heading falls to
    // MsgServerLocale.
    const bool encoding = !fault.Encoding.empty(), locale = !fault.Locale.empty(),
               remade = encoding || locale;
    advice.Heading = encoding ? (locale ? MsgServerEncodingAndLocale : MsgServerEncoding) : MsgServerLocale;
    const String named = (fault.IcuLocale ? "ICU 区域设置 " : "区域设置 ") + fault.Locale;
    // The encoding keeps no Chinese text; the locale compares and sorts it otherwise.
    const String otherwise = "服务器会按它比较和排列文字（é 会找到 É，列表的顺序也与本机数据库文件不同）";
    if (encoding)
        advice.Cause = "原因：服务器上的数据库 " + fault.Database + " 是用字符编码 " + fault.Encoding +
                       " 建立的，这种编码不能保存中文" +
                       (locale ? "；它的" + named + "也不符，" + otherwise : String()) + "。";
    else if (locale)
        advice.Cause =
            "原因：服务器上的数据库 " + fault.Database + " 是用" + named + " 建立的，" + otherwise + "。";
    if (remade) advice.Cause += "本程序需要用 UTF-8 编码、C 区域设置建立的数据库。";
    // Column collations can be the only fault or come on top of another. Alone they open the cause
    // with 原因; otherwise they follow on a new line with 另外.
    if (!fault.Columns.empty()) {
        String names;
        for (const String& column : fault.Columns)
            names += (names.empty() ? "" : "、") + column;
        advice.Cause += String(advice.Cause.empty() ? "原因：" : "\n另外，") + "数据库 " + fault.Database +
                        " 中以下字段设置了其他排序规则：" + names +
                        "，它们的列表会按那种语言的顺序（如拼音）排列，与本程序不同。";
    }
    advice.Steps = "要改正，请先关闭各工作站上的本程序，再在数据库服务器上以 root 身份执行下面的命令";
    // Which explanation is added depends on what making the database again would cost. With tables
    // in it, the commands include a backup and a restore, which the text explains; without tables,
    // the user is told how to fill the new database. A fault of columns alone gets neither.
    if (remade && fault.HoldsTables)
        advice.Steps += "（删除数据库会删掉其中的数据，所以第一条命令先把数据备份到文件 " + fault.Database +
                        ".dump，最后一条再把数据放回新建的数据库）";
    if (remade && !fault.HoldsTables)
        advice.Steps +=
            "，然后用 orvanta-newdb --server 在新数据库中建立本程序的数据库（或加 --from 迁移数据库文件）";
    advice.Steps += "：";
    for (const String& command : fault.Commands)
        advice.Commands += (advice.Commands.empty() ? "" : "\n") + command;
    return advice;
}

// PostgreSQL rolls back created tables as well as rows, so after a failure the database is empty
// again and a second attempt passes RefuseTables. The bare throw hands the first error on with its
// type kept.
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
    // The file is checked before the server is contacted, so an unusable file fails without a
    // connection being opened.
    TADOConnection::CheckDatabaseFile(file, DatabasePassword, DefaultDatabaseTables());
    auto connection = ConnectServer(connInfo);
    RefuseTables(*connection);
    // Nobody else is on an empty database: the restore's one transaction moves the file whole,
    // with the table of issued receipt numbers made empty where the file is older than it.
    connection->RestoreFrom(file, [&connection] { MakeIssuedReceipts(*connection); });
    // The restore is complete at this point; what follows only reads, to build the report of what
    // was moved.
    std::vector<TMovedTable> moved;
    const std::map<String, std::set<String>> program = ProgramColumns();
    TStringList tables;
    connection->GetTableNames(&tables, true);
    for (int i = 0; i < tables.Count(); ++i) {
        TMovedTable table;
        table.Name = tables.Strings(i);
        connection->ForEachRow("select count(*) from [" + table.Name + "]", {},
                               [&table](const TDbStatement& row) { table.Rows = row.ColumnInt64(0); });
        // ProgramColumns keys are in lower case, so the lookup must be too. A table the schema
        // lacks gets OwnTable false and an empty OtherColumns. For a known table only the extra
        // columns are listed: if it holds F_ID and F_note and the schema knows f_id, the list is
        // F_note.
        const auto own = program.find(LowerCase(table.Name));
        table.OwnTable = own != program.end();
        if (table.OwnTable)
            for (const String& column : TableColumns(*connection, table.Name))
                if (!own->second.count(LowerCase(column))) table.OtherColumns.push_back(column);
        moved.push_back(table);
    }
    return moved;
}
