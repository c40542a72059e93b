#include "app/AppTestServer.h"

#include "app/core/DefaultDatabase.h"
#include "app/core/ServerDatabase.h"

#include "db/PgServerObjects.h"

TPgTestServer& AppTestServer() {
    static TPgTestServer& server = []() -> TPgTestServer& {
        TPgTestServer& shared = TPgTestServer::Shared();
        String made = PgServerObjectsSql();
        for (const String& statement : DefaultDatabaseStatements())
            made += statement + ";\n";
        shared.SetTemplate("orv_app_" + TPgTestServer::Digest(made),
                           [](const String& connInfo) { CreateServerDatabase(connInfo); });
        return shared;
    }();
    return server;
}
