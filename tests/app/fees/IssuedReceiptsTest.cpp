// The table of issued receipt numbers (T_wyFKcode), which keeps a voided receipt's number from
// being handed out again: a new database has it, an older database gets it when opened writable
// and an older backup when restored, and the receipts after a void go on numbering. On the server,
// a station whose role may only read and write rows collects and voids, and on an older database,
// where it cannot make the table, it goes on numbering from the receipts, as a station that may
// only read opens that database and reads the next number.
#include "CollectionFixture.h"
#include "TickAllUnpaid.h"

#include "app/core/AppConfig.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/IssuedReceipts.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

#include <functional>
#include <vector>

namespace {

class IssuedNumbers : public Collection {
protected:
    void TearDown() override {
        Collection::TearDown();
        // After the database that holds its grants.
        for (const String& role : FRoles)
            EXPECT_NO_THROW(TPgTestServer::Psql(AppTestServer().ConnInfoOf("postgres"), "DROP ROLE " + role + ";"));
    }

    bool HasTable() {
        TStringList tables;
        Dm->ADOcnn()->GetTableNames(&tables);
        return tables.IndexOf(IssuedReceiptsTable) >= 0;
    }
    // The database as an earlier program left it, without the table; the data module's connection
    // closed, to be opened again by its next statement.
    void MakeOlder() {
        Dm->ADOcnn()->Database().ExecuteSql("DROP TABLE " + IssuedReceiptsTable);
        Dm->ADOcnn()->Close();
    }
    // A backup of the database as an earlier program would have written it, without the table.
    String OlderBackup() {
        const String file = Prog() + "older.back";
        Dm->ADOcnn()->BackupTo(file);
        TADOConnection backup;
        backup.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file +
                                   ";Jet OLEDB:Database Password=" + DatabasePassword);
        backup.Database().ExecuteSql("DROP TABLE " + IssuedReceiptsTable);
        // A file that stands alone, as the program writes its backups.
        backup.Database().ExecuteSql("PRAGMA journal_mode=DELETE");
        return file;
    }
    // Every unpaid row of the house collected in cash; the receipt's number ("" when refused).
    String Collect(int house) {
        TADOQuery rows(nullptr);
        TFeeReceipt receipt;
        TickAllUnpaid(rows, Dm->ADOcnn(), house, receipt);
        receipt.XQname = "绿园";
        receipt.SKtype = "现  金";
        receipt.SKprice = receipt.YSprice();
        receipt.JFdate = Date();
        String code;
        EXPECT_TRUE(CollectFees(&rows, receipt, code)) << LastMessage();
        return code;
    }
    // A receipt collected, voided, and the next one numbered after it; both voided again, so the
    // house owes as before.
    void CollectVoidCollect() {
        const String voided = Collect(House101);
        ASSERT_FALSE(voided.empty());
        ASSERT_TRUE(VoidReceipt(voided)) << LastMessage();
        const String next = Collect(House101);
        EXPECT_EQ(next, Following(voided)) << "the voided number was handed out again";
        EXPECT_TRUE(VoidReceipt(next)) << LastMessage();
    }
    static String Following(const String& code) {
        return code.empty() ? String() : IntToStr(StrToInt64(code) + 1);
    }

    // A login role of the server that may read the rows of this database's tables and, with
    // writes, insert, update and delete them (its sequences with them); it may make no table.
    String StationRole(bool writes) {
        const String role = ServerDatabase->Name() + (writes ? "_rows" : "_reads");
        AppTestServer().CreateLoginRole(role);
        FRoles.push_back(role);
        TPgTestServer::Psql(ServerDatabase->ConnInfo(),
                            "REVOKE CREATE ON SCHEMA public FROM PUBLIC; GRANT " +
                                String(writes ? "SELECT, INSERT, UPDATE, DELETE" : "SELECT") +
                                " ON ALL TABLES IN SCHEMA public TO " + role + "; GRANT " +
                                (writes ? "USAGE" : "SELECT") + " ON ALL SEQUENCES IN SCHEMA public TO " + role + ";");
        return role;
    }
    // The data module of a station that logs in to the test's database as the role (as the
    // office's role, which owns the database, when empty).
    void ConnectAs(const String& role) {
        Dm.reset();
        TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, ServerDatabase->ConnInfoAs(role));
        Messages.clear();
        Dm = std::make_unique<TdmData>(nullptr);
        ASSERT_TRUE(Dm->DataModuleCreate());
        dmData = Dm.get();
    }

private:
    std::vector<String> FRoles;
};

class IssuedNumbersOnEngines : public OnEngines<IssuedNumbers> {};

// What only the server has: roles.
class IssuedNumbersOnServer : public IssuedNumbers {
protected:
    TSqlEngine Engine() const override { return TSqlEngine::PostgreSql; }
};

TEST_P(IssuedNumbersOnEngines, ANewDatabaseAnOlderOneOpenedAndAnOlderBackupRestoredKeepThem) {
    struct TCase {
        const char* Name;
        std::function<void()> Make;
    };
    const TCase cases[] = {
        {"a new database", [] {}},
        {"an older database opened writable", [this] { MakeOlder(); }},
        {"an older backup restored", [this] {
             const String backup = OlderBackup();
             // The restore's check takes it as a database of the program.
             TADOConnection::CheckDatabaseFile(backup, DatabasePassword, DefaultDatabaseTables());
             Dm->RestoreDatabase(backup);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Make();
        EXPECT_TRUE(HasTable());
        EXPECT_TRUE(Dm->IssuedReceiptsKept());
        EXPECT_EQ(One("select count(*) from T_wyFKcode"), "0");
        CollectVoidCollect();
    }
}

// The office's stations log in as roles of their own that may only read and write rows.
TEST_F(IssuedNumbersOnServer, AStationThatMayOnlyWriteRowsCollectsAndVoids) {
    ConnectAs(StationRole(true));
    EXPECT_FALSE(Dm->ADOcnn()->ReadOnly());
    EXPECT_TRUE(Messages.empty()) << LastMessage();
    EXPECT_TRUE(Dm->IssuedReceiptsKept());
    CollectVoidCollect();
}

// On a database an earlier program made on the server, a station whose role cannot make the table
// opens without a word about it and numbers from the receipts; one that may write rows collects
// and voids. The office's own role makes it at its opening.
TEST_F(IssuedNumbersOnServer, OnAnOlderDatabaseAStationThatCannotMakeTheTableGoesOn) {
    const String last = Collect(House102);
    ASSERT_FALSE(last.empty());
    MakeOlder();
    const String writer = StationRole(true), reader = StationRole(false);
    for (const String& role : {reader, writer}) {
        SCOPED_TRACE(role);
        ConnectAs(role);
        // Only the read-only station is told anything: that it may only read.
        const bool readOnly = role == reader;
        EXPECT_EQ(Dm->ADOcnn()->ReadOnly(), readOnly);
        ASSERT_EQ(Messages.size(), readOnly ? 1u : 0u) << LastMessage();
        if (readOnly) {
            EXPECT_EQ(LastMessage().rfind(MsgServerReadOnly + "\n", 0), 0u) << LastMessage();
        }
        EXPECT_FALSE(HasTable());
        EXPECT_FALSE(Dm->IssuedReceiptsKept());
        EXPECT_EQ(NextReceiptNumber(), Following(last));
    }
    const String collected = Collect(House101);
    EXPECT_EQ(collected, Following(last));
    EXPECT_TRUE(VoidReceipt(collected)) << LastMessage();
    EXPECT_FALSE(HasTable());

    ConnectAs(String());
    EXPECT_TRUE(HasTable());
    EXPECT_TRUE(Dm->IssuedReceiptsKept());
    CollectVoidCollect();
}

ORV_APP_ON_BOTH_ENGINES(IssuedNumbersOnEngines);

} // namespace
