// The server benchmarks' databases and their bare connections: the tests' PostgreSQL server
// (tests/PgTestServer, or the one ORV_TEST_PG names), whose new databases are copies of a template
// holding the server's functions with their version (db/PgServerObjects.h) as a database of the program holds them,
// and a connection to one of them through libpq alone, with the session settings the engine uses.
#pragma once

#include "PgTestServer.h"
#include "db/PgServerObjects.h"
#include "rtl/Types.h"

#include <libpq-fe.h>

#include <stdexcept>
#include <vector>

inline TPgTestServer& BenchEngineServer() {
    TPgTestServer& server = TPgTestServer::Shared();
    server.SetTemplateSql("orv_engine", PgServerObjectsSql());
    return server;
}

// The engine's connection string for a database of the server.
inline String BenchServerConnectionString(const String& connInfo) {
    return "Provider=Orvanta.PostgreSQL;Data Source=\"" + connInfo + "\"";
}

class TBareConnection {
public:
    explicit TBareConnection(const String& connInfo) : Conn(PQconnectdb(connInfo.c_str())) {
        if (PQstatus(Conn) != CONNECTION_OK) {
            const String message = PQerrorMessage(Conn);
            PQfinish(Conn);
            throw std::runtime_error(message);
        }
        Exec("SET lock_timeout = 8000; SET DateStyle = 'ISO, YMD'; SET extra_float_digits = 3; SET jit = off");
    }
    ~TBareConnection() { PQfinish(Conn); }
    TBareConnection(const TBareConnection&) = delete;
    TBareConnection& operator=(const TBareConnection&) = delete;

    void Exec(const char* sql) { PQclear(Checked(PQexec(Conn, sql))); }
    // The first value of the statement's answer ("" for none or a Null); the statement is parsed,
    // planned and run anew (the simple query protocol keeps no plan).
    String Value(const String& sql) {
        PGresult* r = Checked(PQexec(Conn, sql.c_str()));
        const String value = PQntuples(r) > 0 && PQnfields(r) > 0 ? String(PQgetvalue(r, 0, 0)) : String();
        PQclear(r);
        return value;
    }
    PGresult* Params(const String& sql, const std::vector<String>& values) {
        std::vector<const char*> v;
        for (const String& s : values)
            v.push_back(s.c_str());
        return Checked(
            PQexecParams(Conn, sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0));
    }

private:
    PGresult* Checked(PGresult* r) {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            const String message = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(message);
        }
        return r;
    }

    PGconn* Conn;
};
