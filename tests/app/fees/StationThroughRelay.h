// The collection scenario (CollectionFixture.h) on the tests' server, the station connected
// through a relay (tests/PgRelay.h) that can lose a commit's answer, drop or hold up a statement,
// and refuse new connections, with the program's layouts beside it; and what the server holds,
// read past the station.
#pragma once

#include "CollectionFixture.h"
#include "PgRelay.h"
#include "PsqlSession.h"

#include "app/core/AppConfig.h"

#include "db/DbEngine.h"
#include "rtl/IniFiles.h"
#include "rtl/StrUtils.h"

#include <memory>

class ThroughRelay : public Collection {
protected:
    TSqlEngine Engine() const override { return TSqlEngine::PostgreSql; }
    void SetUp() override {
        Collection::SetUp();
        if (HasFatalFailure()) return;
        InstallLayouts();
        Relay = std::make_unique<TPgRelay>(ServerDatabase->ConnInfo());
        // A server not reached again is looked for within connect_timeout (twice for a save: the
        // commit's verdict, then its row): five seconds instead of ten keep these tests short.
        TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, Relay->ConnInfo() + " connect_timeout=5");
        auto station = std::make_unique<TdmData>(nullptr);
        ASSERT_TRUE(station->DataModuleCreate());
        dmData = station.get();
        Dm = std::move(station);
    }
    void TearDown() override {
        TDbEngine::SetStatementObserver(nullptr);
        Reader.reset();
        Collection::TearDown();
        Relay.reset();
    }

    // The station's session ends and the relay refuses new ones: the server cannot be reached.
    void CutOff() {
        Relay->SetRefusing(true);
        Held("select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = current_database() "
             "and pid <> pg_backend_pid()");
    }
    // Cuts the station off at the first statement it sends whose text holds the fragment (once).
    void CutOffAt(const String& fragment) {
        TDbEngine::SetStatementObserver([this, fragment, done = false](const String& sql) mutable {
            if (done || LowerCase(sql).find(LowerCase(fragment)) == String::npos) return;
            done = true;
            CutOff();
        });
    }

    // What the server holds, read past the station: the rows' values joined by "|", rows by "/".
    // One psql reads it for the whole test: one started for each reading cost 0.14 processor
    // seconds and the server's new session 0.05, and a test reads it up to 17 times.
    String Held(const String& sql) const {
        if (!Reader) Reader = std::make_unique<TPsqlSession>(ServerDatabase->ConnInfo());
        String rows = Reader->Output(sql + ";");
        while (!rows.empty() && rows.back() == '\n')
            rows.pop_back();
        return ReplaceStr(rows, "\n", "/");
    }
    // The house's unpaid rows as the server holds them.
    int UnpaidRows(int house) const {
        return StrToInt(
            Held("select count(*) from T_wyFYrec where coalesce(F_JFcode, '') = '' and F_mainID = " +
                 IntToStr(house)));
    }

    std::unique_ptr<TPgRelay> Relay;
    mutable std::unique_ptr<TPsqlSession> Reader;
};
