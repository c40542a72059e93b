#include "AppFixture.h"

#include "app/core/AppConfig.h"
#include "app/core/ServerDatabase.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "rtl/IniFiles.h"

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

// The file of the default database made by CreateDefaultDatabase in a folder of the process's own,
// removed when the process ends.
const String& DefaultDatabaseTemplate() {
    static TempDir folder;
    static const String file = [] {
        const String data = IncludeTrailingPathDelimiter(folder.Path()) + "data/";
        if (!CreateDefaultDatabase(data)) throw std::runtime_error("the default database's template was not made");
        // Closed, the database is whole in its file: no log beside it to copy.
        if (FileExists(DatabaseFileIn(data) + "-wal")) throw std::runtime_error("the template kept its log");
        return DatabaseFileIn(data);
    }();
    return file;
}

// The filled database files of this process, by the filling's name, in a folder of its own.
struct TFilledFiles {
    TempDir Folder;
    std::map<String, String> Files;
};

// The filled databases of this process on the tests' server, by the filling's name, dropped when
// the process ends (by the process that made them, not by one forked from it).
struct TFilledOnServer {
    std::map<String, std::unique_ptr<TPgTestDatabase>> Databases;
    pid_t Maker = ::getpid();
    ~TFilledOnServer() {
        if (::getpid() == Maker) return;
        for (auto& entry : Databases)
            (void)entry.second.release();
    }
};
TFilledOnServer& FilledOnServer() {
    // Made after the tests' server, so that it goes before it when the process ends.
    AppTestServer();
    static TFilledOnServer filled;
    return filled;
}

// Writes the filling through a connection of the program's own to the database that connection
// string names, and closes it.
void Fill(const String& connectionString, const TDatabaseFilling& filling) {
    TADOConnection connection;
    connection.SetLoginPrompt(false);
    connection.SetConnectionString(connectionString);
    connection.Open();
    filling.Fill(connection);
    connection.Close();
}

} // namespace

bool AppFixture::CopyDefaultDatabase(const String& folder) {
    const String file = DatabaseFileIn(folder);
    if (FileExists(file) || !ForceDirectories(ExtractFileDir(file))) return false;
    std::error_code failed;
    return std::filesystem::copy_file(DefaultDatabaseTemplate(), file, failed) && !failed;
}

void AppFixture::ConnectServer() {
    ServerDatabase = std::make_unique<TPgTestDatabase>(AppTestServer().NewDatabase());
    TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, ServerDatabase->ConnInfo());
    Dm = std::make_unique<TdmData>(nullptr);
    ASSERT_TRUE(Dm->DataModuleCreate());
}

void AppFixture::ConnectFilledDatabase(const TDatabaseFilling& filling) {
    if (OnServer()) {
        std::unique_ptr<TPgTestDatabase>& source = FilledOnServer().Databases[filling.Name];
        if (!source) {
            auto made = std::make_unique<TPgTestDatabase>(AppTestServer().NewDatabase());
            Fill(ServerConnectionStringFor(made->ConnInfo()), filling);
            source = std::move(made);
        }
        ServerDatabase = std::make_unique<TPgTestDatabase>(AppTestServer().CopyOfDatabase(source->Name()));
        TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, ServerDatabase->ConnInfo());
    } else {
        static TFilledFiles filled;
        String& source = filled.Files[filling.Name];
        if (source.empty()) {
            const String folder = IncludeTrailingPathDelimiter(filled.Folder.Path()) +
                                  std::to_string(filled.Files.size()) + "/data/";
            ASSERT_TRUE(CopyDefaultDatabase(folder));
            Fill(ConnectionStringFor(folder), filling);
            // Closed, the database is whole in its file: no log beside it to copy.
            ASSERT_FALSE(FileExists(DatabaseFileIn(folder) + "-wal"));
            source = DatabaseFileIn(folder);
        }
        const String file = DatabaseFileIn(Prog() + "data/");
        ASSERT_FALSE(FileExists(file));
        ASSERT_TRUE(ForceDirectories(ExtractFileDir(file)));
        std::error_code failed;
        ASSERT_TRUE(std::filesystem::copy_file(source, file, failed) && !failed) << failed.message();
    }
    Dm = std::make_unique<TdmData>(nullptr);
    ASSERT_TRUE(Dm->DataModuleCreate());
}

void AppFixture::RefuseWrites(const String& name, const String& event, const String& table, const String& condition) {
    TDbEngine& database = Dm->ADOcnn()->Database();
    if (OnServer()) {
        // 23000: a rule of the database refused the row, as SQLite's RAISE(ABORT) in a trigger.
        database.ExecuteSql("CREATE FUNCTION " + name +
                            "() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'refused' USING ERRCODE = "
                            "'23000'; END$$");
        database.ExecuteSql("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " FOR EACH ROW" +
                            (condition.empty() ? String() : " WHEN (" + condition + ")") + " EXECUTE FUNCTION " +
                            name + "()");
    } else {
        database.ExecuteSql("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
                            (condition.empty() ? String() : " WHEN " + condition) +
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
}

void AppFixture::DropRefusal(const String& name, const String& table) {
    TDbEngine& database = Dm->ADOcnn()->Database();
    if (OnServer()) {
        database.ExecuteSql("DROP TRIGGER " + name + " ON " + table);
        database.ExecuteSql("DROP FUNCTION " + name + "()");
    } else {
        database.ExecuteSql("DROP TRIGGER " + name);
    }
}

std::vector<String> AppFixture::Rows(const String& sql) {
    TADOQuery q;
    q.SetConnection(Dm->ADOcnn());
    q.SQL()->SetText(sql);
    q.Open();
    std::vector<String> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        String row;
        for (int i = 0; i < q.FieldCount(); ++i) {
            if (i) row += '|';
            row += q.Fields()[i]->AsString();
        }
        rows.push_back(row);
    }
    return rows;
}
