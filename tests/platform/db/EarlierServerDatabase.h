// A database on the tests' server as the program's previous release made it: that release's
// functions of the program (EarlierServerObjects.sql, kept as the release had them, with no
// version of the objects, which that release did not record) and the tables made over them.
#pragma once

#include "PgTestServer.h"

#include "db/ADODB.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>

inline String EarlierServerObjectsSql() {
    std::ifstream in(ORV_SOURCE_DIR "/tests/platform/db/EarlierServerObjects.sql");
    if (!in) throw std::runtime_error("tests/platform/db/EarlierServerObjects.sql cannot be read");
    std::stringstream sql;
    sql << in.rdbuf();
    return sql.str();
}

// A new database made with the C locale, owned by the role owner (the tests' superuser when
// empty), holding the earlier functions, made by that role, with the tables `make` makes through
// a connection of the program as that role (connectionString gives the program's connection
// string for a libpq one). The connection is opened before the functions are put in, so that it
// leaves them as they are: a database that holds none of the program's functions is opened as it
// is, while one holding an earlier program's is brought up to date by the opening. Given kept,
// the connection is handed over, open.
inline TPgTestDatabase MakeEarlierServerDatabase(TPgTestServer& server,
                                                 const std::function<String(const String&)>& connectionString,
                                                 const std::function<void(TADOConnection&)>& make,
                                                 const String& owner = String(),
                                                 std::unique_ptr<TADOConnection>* kept = nullptr) {
    TPgTestDatabase db = server.NewDatabaseWith("LOCALE 'C'");
    if (!owner.empty())
        TPgTestServer::Psql(server.ConnInfoOf("postgres"),
                            "alter database \"" + db.Name() + "\" owner to \"" + owner + "\";");
    const String connInfo = owner.empty() ? db.ConnInfo() : db.ConnInfoAs(owner);
    auto cnn = std::make_unique<TADOConnection>();
    cnn->SetConnectionString(connectionString(connInfo));
    cnn->Open();
    TPgTestServer::Psql(connInfo, EarlierServerObjectsSql());
    make(*cnn);
    if (kept) *kept = std::move(cnn);
    return db;
}

// The program's functions (and aggregates) in a database's schema and the money domain's rule,
// one a line: each function's arguments, result, kind, volatility, strictness, parallel safety
// and a digest of its body and defaults (an aggregate's its steps), without the engine's own
// trigger functions, which the tables bring. Databases whose functions answer alike list the same.
inline String ServerFunctionsListed(const String& connInfo) {
    return TPgTestServer::Psql(
        connInfo,
        "select p.oid::regprocedure::text || ' ' || pg_get_function_result(p.oid) || ' ' || "
        "p.prokind::text || p.provolatile::text || p.proisstrict::text || p.proparallel::text || ' ' || "
        "md5(p.prosrc || coalesce(pg_get_expr(p.proargdefaults, 0), '') || coalesce((select "
        "a.aggtransfn::text || ' ' || a.aggfinalfn::text || ' ' || a.aggcombinefn::text || ' ' || "
        "a.aggtranstype::regtype::text || ' ' || coalesce(a.agginitval, '') from pg_aggregate a where "
        "a.aggfnoid = p.oid), '')) from pg_proc p where p.pronamespace = current_schema()::regnamespace "
        "and p.proname not in ('orv_data_stamp_bump', 'orv_yesno_rule', 'orv_identity_follow') union all "
        "select 'domain orv_currency ' || pg_get_constraintdef(c.oid) from pg_constraint c where "
        "c.contypid = 'orv_currency'::regtype order by 1;");
}
