#include "AppFixture.h"

#include "app/core/AppConfig.h"
#include "app/core/ServerDatabase.h"

#include "db/ADODB.h"
#include "db/PgServerObjects.h"
#include "rtl/IniFiles.h"

TPgTestServer& AppTestServer() {
    static TPgTestServer& server = []() -> TPgTestServer& {
        TPgTestServer& shared = TPgTestServer::Shared();
        shared.SetTemplate("orv_app_" + TPgTestServer::Digest(String(WuyeglSchemaText()) + PgServerObjectsSql()),
                           [](const String& connInfo) { CreateServerDatabase(connInfo); });
        return shared;
    }();
    return server;
}

void AppFixture::ConnectServer() {
    ServerDatabase = std::make_unique<TPgTestDatabase>(AppTestServer().NewDatabase());
    TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, ServerDatabase->ConnInfo());
    Dm = std::make_unique<TdmData>(nullptr);
    ASSERT_TRUE(Dm->DataModuleCreate());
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
