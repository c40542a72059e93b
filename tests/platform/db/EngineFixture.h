// A database of one test on each engine: a file in a temporary folder (made with its password)
// or a database of its own on the tests' PostgreSQL server (a copy of a template that holds the
// server's functions), opened through the connection string the program would give, with the
// helpers of DbFixture.h. A fixture derived from EngineTest runs its tests once per engine:
//
//   class QueryTest : public EngineTest {};
//   TEST_P(QueryTest, ...) { Run("create table T (F_a text(10))"); EXPECT_EQ(Rows("..."), "..."); }
//   ORV_ON_BOTH_ENGINES(QueryTest);
#pragma once

#include "DbFixture.h"
#include "PgTestServer.h"
#include "db/PgServerObjects.h"
#include "db/ServerConnInfo.h"
#include "db/SqlDialect.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

#include <memory>

// The connection string that names a database on a server by its libpq connection string, its
// backups made with the password of the fixture's files.
inline String ServerConnectionString(const String& connInfo) {
    return ServerConnectionString(connInfo, "tomervalix");
}

// A connection opened on the server database a libpq connection string names.
inline std::unique_ptr<TADOConnection> OpenedOnServer(const String& connInfo) {
    auto cnn = std::make_unique<TADOConnection>();
    cnn->SetConnectionString(ServerConnectionString(connInfo));
    cnn->Open();
    return cnn;
}

// The tests' server, its databases copies of a template that holds what a database of the
// program holds on the server before its tables: the server's functions with their version
// (db/PgServerObjects.h).
inline TPgTestServer& EngineTestServer() {
    static TPgTestServer& server = [] () -> TPgTestServer& {
        TPgTestServer& shared = TPgTestServer::Shared();
        shared.SetTemplateSql("orv_engine", PgServerObjectsSql());
        return shared;
    }();
    return server;
}

inline String EngineName(TSqlEngine engine) {
    return engine == TSqlEngine::Sqlite ? "File" : "Server";
}

class EngineTest : public ::testing::TestWithParam<TSqlEngine> {
protected:
    void SetUp() override {
        if (Server()) {
            Database = std::make_unique<TPgTestDatabase>(EngineTestServer().NewDatabase());
            ConnectionString = ServerConnectionString(Database->ConnInfo());
        } else {
            FileName = Dir.File("wuyegl.mdb");
            TADOConnection::CreateDatabase(FileName, "tomervalix");
            ConnectionString = ConnectionStringFor(FileName, "tomervalix");
        }
        Cnn = NewConnection();
    }

    void TearDown() override {
        Cnn.reset();
        Database.reset();
    }

    bool Server() const { return GetParam() == TSqlEngine::PostgreSql; }

    // Another station on the same database, open.
    std::unique_ptr<TADOConnection> NewConnection() const {
        auto cnn = std::make_unique<TADOConnection>();
        cnn->SetConnectionString(ConnectionString);
        cnn->Open();
        return cnn;
    }

    void Run(const String& sql) { Cnn->Execute(sql); }
    std::unique_ptr<TADOQuery> Query(const String& sql, TADOLockType lock = ltOptimistic) {
        return QueryOn(*Cnn, sql, lock);
    }
    // Rows as "a,b;c,d" (RowsOn).
    String Rows(const String& sql) { return RowsOn(*Cnn, sql); }

    TempDir Dir;
    String FileName;
    std::unique_ptr<TPgTestDatabase> Database;
    String ConnectionString;
    std::unique_ptr<TADOConnection> Cnn;
};

// Runs the fixture's TEST_Ps on the file and on the server ("File" and "Server" in their names).
#define ORV_ON_BOTH_ENGINES(Fixture)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::Values(TSqlEngine::Sqlite, TSqlEngine::PostgreSql), \
                             [](const ::testing::TestParamInfo<TSqlEngine>& info) { return EngineName(info.param); })
