#include "AppFixture.h"

#include "app/core/AppConfig.h"
#include "app/core/ServerDatabase.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "rtl/IniFiles.h"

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
