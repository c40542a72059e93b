// A program folder in a temporary folder with a default database in data/ (or on the tests'
// PostgreSQL server), a data module connected to it, and a recorder of every ShowMess.
//
// A fixture whose tests hold on both engines runs them once per engine: derived through OnEngines,
// its set-up connects with ConnectDatabase, and its tests are TEST_Ps instantiated by
// ORV_APP_ON_BOTH_ENGINES ("File" and "Server" in their names):
//
//   class Collecting : public OnEngines<Collection> {};
//   TEST_P(Collecting, ...) { ... }
//   ORV_APP_ON_BOTH_ENGINES(Collecting);
#pragma once

#include "PgTestServer.h"
#include "TempDir.h"
#include "app/AppTestServer.h"
#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/SqlDialect.h"
#include "gui/Forms.h"
#include "rtl/FileUtils.h"
#include "rtl/Types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TADOConnection;

// Rows a fixture's tests start with, written into the default database once in a process and
// copied for each test (AppFixture::ConnectFilledDatabase): their name (the same name for the same
// rows) and what writes them.
struct TDatabaseFilling {
    String Name;
    std::function<void(TADOConnection&)> Fill;
};

class AppFixture : public testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(Dir.Path());
        // The user's configuration folder is the test's own too.
        const char* previous = std::getenv("ORVANTA_CONFIG_HOME");
        FPreviousConfigHome = previous ? previous : "";
        setenv("ORVANTA_CONFIG_HOME", HomeConfig.Path().c_str(), 1);
        FPrevious = SetShowMessHandler([this](const String& text, int kind, const TMessParts& parts) {
            Messages.emplace_back(text, kind);
            LastMessageParts = parts;
            return kind == 1 ? Answer : 1;
        });
        ResetOperatorState();
        // A test before may have ended the program (a cancelled login, a restore).
        Application()->ResetTerminated();
    }
    void TearDown() override {
        Dm.reset();
        ServerDatabase.reset();
        IniFile.reset();
        SetShowMessHandler(std::move(FPrevious));
        SetProgramFolder("");
        if (FPreviousConfigHome.empty())
            unsetenv("ORVANTA_CONFIG_HOME");
        else
            setenv("ORVANTA_CONFIG_HOME", FPreviousConfigHome.c_str(), 1);
        ResetOperatorState();
    }

    String Prog() const { return IncludeTrailingPathDelimiter(Dir.Path()); }

    // Creates the default database and connects a data module to it.
    void Connect() {
        ASSERT_TRUE(CopyDefaultDatabase(Prog() + "data/"));
        Dm = std::make_unique<TdmData>(nullptr);
        ASSERT_TRUE(Dm->DataModuleCreate());
    }
    // The default database in the folder, as CreateDefaultDatabase makes it: a copy of the file it
    // made once in this process (making one from its statements costs about 50 ms of processor
    // time, a copy well under one). False when the folder holds one already.
    static bool CopyDefaultDatabase(const String& folder);

    // A new database of the program on the tests' server, named in config.ini's `server`, and a
    // data module connected to it.
    void ConnectServer();

    // The default database with the filling's rows on the test's engine, and a data module
    // connected to it, as ConnectDatabase and the filling written through the program's connection
    // leave it: a copy of the file filled once in this process, or on the server of a database
    // filled once in this process (dropped when it ends).
    void ConnectFilledDatabase(const TDatabaseFilling& filling);

    // The engine this test's database is on: the file, unless the fixture runs on both engines.
    virtual TSqlEngine Engine() const { return TSqlEngine::Sqlite; }
    bool OnServer() const { return Engine() == TSqlEngine::PostgreSql; }
    // The default database on the test's engine and a data module connected to it.
    void ConnectDatabase() {
        if (OnServer())
            ConnectServer();
        else
            Connect();
    }

    // Makes the database refuse a write as a rule of its own would (a failure the program tells as
    // refused), to show that what failed leaves nothing written: a trigger `name` before the event
    // ("INSERT", "DELETE", "UPDATE", "UPDATE OF F_amount") on the table, for the rows the
    // condition (over OLD and NEW, empty for all) holds for. Written for the test's engine: the
    // two engines spell triggers differently.
    void RefuseWrites(const String& name, const String& event, const String& table, const String& condition = {});
    void DropRefusal(const String& name, const String& table);

    // Rows of a statement, each as the texts of its columns joined by "|".
    std::vector<String> Rows(const String& sql);

    TempDir Dir;
    TempDir HomeConfig;
    std::unique_ptr<TPgTestDatabase> ServerDatabase;
    std::unique_ptr<TdmData> Dm;
    std::vector<std::pair<String, int>> Messages;
    // The commands and details of the last of Messages.
    TMessParts LastMessageParts;
    int Answer = 1;

private:
    TShowMessHandler FPrevious;
    String FPreviousConfigHome;
};

// A fixture's tests on the engine of their parameter.
template <class Fixture> class OnEngines : public Fixture, public testing::WithParamInterface<TSqlEngine> {
protected:
    TSqlEngine Engine() const override { return OnEngines::GetParam(); }
};

inline String AppEngineName(const testing::TestParamInfo<TSqlEngine>& info) {
    return info.param == TSqlEngine::Sqlite ? "File" : "Server";
}

// Runs the TEST_Ps of a fixture derived through OnEngines on the file and on the server.
#define ORV_APP_ON_BOTH_ENGINES(Fixture)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::Values(TSqlEngine::Sqlite, TSqlEngine::PostgreSql), \
                             AppEngineName)
