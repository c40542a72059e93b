// A server of the program's own beside the tests' shared one (tests/PgTestServer.h), for the tests
// that do to a server what the others must not meet: stop it, crash it, start it again in another
// language, stop one of its processes, look at its folder. One for every such test of the program,
// started at the first call (a start makes a whole cluster, several processor seconds: a server of
// each suite's own made the program start three) and stopped when the program ends. A test that
// changes how it runs puts it back as it was before it ends. Its databases copy a template that
// holds the server's functions, as the engines' databases do (EngineFixture.h).
#pragma once

#include "PgTestServer.h"

#include "db/PgServerObjects.h"

inline TPgTestServer& OwnServer() {
    static TPgTestServer* const server = [] {
        auto* own = new TPgTestServer();
        own->SetTemplateSql("orv_engine", PgServerObjectsSql());
        return own;
    }();
    return *server;
}
