// The table of issued receipt numbers (T_wyFKcode), which keeps a voided receipt's number from
// being handed out again: a new database has it, an older database gets it when opened writable
// and an older backup when restored, and the receipts after a void go on numbering.
#include "CollectionFixture.h"
#include "TickAllUnpaid.h"

#include "app/core/AppConfig.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/IssuedReceipts.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

#include <functional>

namespace {

class IssuedNumbers : public Collection {
protected:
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
};

class IssuedNumbersOnEngines : public OnEngines<IssuedNumbers> {};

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

ORV_APP_ON_BOTH_ENGINES(IssuedNumbersOnEngines);

} // namespace
