#include "AppFixture.h"

#include "app/core/AppConfig.h"
#include "app/core/ServerDatabase.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "rtl/IniFiles.h"

#include <filesystem>
#include <stdexcept>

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
