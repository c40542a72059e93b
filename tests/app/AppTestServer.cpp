/*
 * Hands out PostgreSQL test servers, one shared by the whole process or a new one per call, each
 * given the same program template before a caller sees it.
 */
#include "app/AppTestServer.h"

#include "app/core/DefaultDatabase.h"
#include "app/core/ServerDatabase.h"

#include "db/PgServerObjects.h"

namespace {

// New databases of the server are the program's, from a template named after what it holds.
void UseProgramTemplate(TPgTestServer& server) {
    // The digest covers every statement's text, so a changed schema gets a different template
    // name.
    String made = PgServerObjectsSql();
    for (const String& statement : DefaultDatabaseStatements())
        made += statement + ";\n";
    server.SetTemplate("orv_app_" + TPgTestServer::Digest(made),
                       [](const String& connInfo) { CreateServerDatabase(connInfo); });
}

} // namespace

TPgTestServer& AppTestServer() {
    // The static's initializer runs once, so later calls skip setting the template.
    static TPgTestServer& server = []() -> TPgTestServer& {
        TPgTestServer& shared = TPgTestServer::Shared();
        UseProgramTemplate(shared);
        return shared;
    }();
    return server;
}

std::unique_ptr<TPgTestServer> NewAppTestServer() {
    auto server = std::make_unique<TPgTestServer>();
    UseProgramTemplate(*server);
    return server;
}
