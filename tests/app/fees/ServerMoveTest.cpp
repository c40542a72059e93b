// An office's database file moved onto a server (orvanta-newdb --server --from): a file made by
// the program's own code (the registers' houses, fees collected in cash and from prepayment, a
// receipt voided, whose number T_wyFKcode keeps, prepayment deposits, a repair with its parts
// taken from stock, rare characters and exact amounts) comes over with every table and row as the
// program reads them; the file is only read; the auto-numbers go on where they stood, and the
// server's next receipt is numbered after every number the file issued.
#include "DatabaseContents.h"
#include "RepairsFixture.h"
#include "TickAllUnpaid.h"

#include "app/core/AppConfig.h"
#include "app/core/ServerDatabase.h"
#include "app/fees/FeeCollection.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"

namespace {

class ServerMove : public Repairs {
protected:
    int HouseCount() const override { return 12; }

    // A period's fee row of a house, unpaid.
    void Fee(int house, const String& item, const String& amount, const String& price, const String& total) {
        TADOQuery insert(nullptr);
        insert.SetConnection(Dm->ADOcnn());
        insert.SQL()->SetText(
            "insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, "
            "F_fromDate, F_toDate, F_SFdate, F_editDate, F_amount, F_price, F_totalPrice, "
            "F_SFtype, F_SFname, F_JFflag, F_JFcode) select F_ID, F_XQname, F_LDcode, F_code, "
            "F_FZname, '2026-02-01', '2026-02-28', '2026-03-31', '2026-03-01 08:15:00', " +
            amount + ", " + price + ", " + total +
            ", '按面积', :item, False, '' from T_FCinfo where F_ID = " + IntToStr(house));
        insert.Parameters()->ParamByName("item")->SetValue(item);
        insert.ExecSQL();
    }
    void Deposit(int house, const String& amount) {
        ASSERT_TRUE(
            Dm->RunSQL("insert into T_YSKrec (F_mainID, F_XQname, F_FZcode, F_SFdate, F_price, F_memo1, "
                       "F_OperFlag) select F_ID, F_XQname, F_code, '2026-03-01', " +
                       amount + ", '存入', 1 from T_FCinfo where F_ID = " + IntToStr(house)));
    }
    // Collects every unpaid row of the house, as the collection window does with all ticked.
    String Collect(int house, const String& payType) {
        TADOQuery rows(nullptr);
        TFeeReceipt r;
        TickAllUnpaid(rows, Dm->ADOcnn(), house, r);
        r.XQname = One("select F_XQname from T_FCinfo where F_ID = " + IntToStr(house));
        r.SKtype = payType;
        r.SKprice = r.YSprice();
        r.JFdate = Date();
        String code;
        EXPECT_TRUE(CollectFees(&rows, r, code)) << LastMessage();
        return code;
    }
    static int NextKey(TADOConnection& cnn, const String& table, const String& column) {
        cnn.Execute("insert into " + table + " (" + column + ") values ('next key')");
        int key = 0;
        cnn.ForEachRow("select F_ID from " + table + " where " + column + " = 'next key'", {},
                       [&key](const TDbStatement& row) { key = static_cast<int>(row.ColumnInt64(0)); });
        return key;
    }

    TPgTestServer Plain{AppTestServer().ConnInfo()}; // databases without the template: empty
};

TEST_F(ServerMove, AnOfficesFileComesOverWithEveryRowAndItsNumbersGoOn) {
    // The office's day on its file.
    Fee(1, "物业管理费", "86.5", "1.5", "129.75");
    Fee(1, "水费", "34.25", "3.2", "109.6");
    Fee(2, "物业管理费", "65.35", "1.5", "98.025");
    Fee(3, "物业管理费", "120", "1.5", "180");
    Fee(4, "水费", "0", "3.2", "0");
    Deposit(3, "500");
    Deposit(5, "12345678901.2345");
    const String cash = Collect(1, "现  金");
    const String voided = Collect(2, "现  金");
    const String prepaid = Collect(3, PrepaymentPayType);
    ASSERT_EQ(prepaid, "20260315003");
    ASSERT_TRUE(VoidReceipt(voided));
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "张三");
        Pick(d, {TapA});
        SetQuantity(d, 2);
    }));
    reg.reset();
    ASSERT_TRUE(Dm->RunSQL("update T_FCinfo set F_FZname = '𠀀𡃁王', F_mem1 = '😀 一楼', F_useDate = "
                           "'2026-12-31 23:59:59' where F_ID = 6"));
    ASSERT_TRUE(Dm->RunSQL("delete from T_FCinfo where F_ID = 12")); // the highest key, given once
    Dm->ADOcnn()->Close();

    const String file = Prog() + "data/wuyegl.mdb";
    const std::string bytes = TempDir::ReadAll(file);
    const TPgTestDatabase server = Plain.NewDatabase();
    const std::vector<TMovedTable> moved = MoveDatabaseToServer(file, server.ConnInfo());
    EXPECT_EQ(TempDir::ReadAll(file), bytes);
    EXPECT_EQ(FindFiles(Prog() + "data"), std::vector<String>{"wuyegl.mdb"});

    // Every table and row, as the program reads them on either side.
    TADOConnection office;
    office.SetConnectionString(ConnectionStringFor(Prog() + "data/"));
    TADOConnection onServer;
    onServer.SetConnectionString(ServerConnectionStringFor(server.ConnInfo()));
    TStringList tables;
    office.GetTableNames(&tables);
    ASSERT_GE(tables.IndexOf("T_wyFKcode"), 0);
    ASSERT_EQ(moved.size(), static_cast<size_t>(tables.Count()));
    for (int i = 0; i < tables.Count(); ++i) {
        const String table = tables.Strings(i);
        SCOPED_TRACE(table);
        EXPECT_EQ(moved[static_cast<size_t>(i)].Name, table);
        const String rows = TableContents(office, table);
        EXPECT_EQ(TableContents(onServer, table), rows);
        EXPECT_EQ(moved[static_cast<size_t>(i)].Rows,
                  static_cast<Int64>(std::count(rows.begin(), rows.end(), '\n')));
    }
    const String receipts = TableContents(onServer, "T_wyFKcode");
    for (const String& code : {cash, voided, prepaid})
        EXPECT_NE(receipts.find(code), String::npos) << code;
    EXPECT_NE(TableContents(onServer, "T_FCinfo").find("𠀀𡃁王|"), String::npos);
    EXPECT_NE(TableContents(onServer, "T_YSKrec").find("12345678901.2345"), String::npos);
    EXPECT_NE(TableContents(onServer, "T_wyFYrec").find("98.025"), String::npos);
    // The auto-numbers go on where the file's stood (also after a deleted highest key).
    for (const char* table : {"T_FCinfo", "T_wyFKrec", "T_ZHBX", "T_wyFKcode"})
        EXPECT_EQ(NextKey(onServer, table, "F_code"), NextKey(office, table, "F_code")) << table;
    int houses = 0;
    onServer.ForEachRow("select max(F_ID) from T_FCinfo", {}, [&houses](const TDbStatement& row) {
        houses = static_cast<int>(row.ColumnInt64(0));
    });
    EXPECT_EQ(houses, 13) << "12 was deleted on the file, and not given again";

    // A station on the server numbers its next receipt after every number the file issued, the
    // voided one too.
    onServer.Execute("delete from T_wyFKcode where F_code = 'next key'");
    onServer.Execute("delete from T_wyFKrec where F_code = 'next key'");
    Dm.reset();
    TIniFile(ConfigFilePath()).WriteString(ConfigSection, ServerKey, server.ConnInfo());
    Dm = std::make_unique<TdmData>(nullptr);
    ASSERT_TRUE(Dm->DataModuleCreate());
    dmData = Dm.get();
    Fee(4, "物业管理费", "10", "1.5", "15");
    EXPECT_EQ(Collect(4, "现  金"), "20260315004");
}

// The move is one transaction: a table the server cannot make after others were made (a sequence
// of its name stands in the way) leaves the database as empty as it was, the server's functions
// gone with the tables, and the move goes through once the obstacle is gone.
TEST_F(ServerMove, AMoveThatFailsMidwayLeavesTheServerDatabaseAsItWas) {
    Fee(1, "物业管理费", "86.5", "1.5", "129.75");
    ASSERT_FALSE(Collect(1, "现  金").empty());
    Dm->ADOcnn()->Close();
    const String file = Prog() + "data/wuyegl.mdb";
    TStringList tables;
    {
        TADOConnection office;
        office.SetConnectionString(ConnectionStringFor(Prog() + "data/"));
        office.GetTableNames(&tables);
    }
    ASSERT_GT(tables.Count(), 2);
    const TPgTestDatabase server = Plain.NewDatabase();
    const String blocked = LowerCase(tables.Strings(tables.Count() - 1));
    TPgTestServer::Psql(server.ConnInfo(), "create sequence \"" + blocked + "\";");
    const String objects = "select count(*) from pg_class where relnamespace = 'public'::regnamespace; "
                           "select count(*) from pg_proc where pronamespace = 'public'::regnamespace;";
    const String before = TPgTestServer::Psql(server.ConnInfo(), objects);
    EXPECT_THROW(MoveDatabaseToServer(file, server.ConnInfo()), EDatabaseError);
    EXPECT_EQ(TPgTestServer::Psql(server.ConnInfo(), objects), before);

    TPgTestServer::Psql(server.ConnInfo(), "drop sequence \"" + blocked + "\";");
    EXPECT_EQ(MoveDatabaseToServer(file, server.ConnInfo()).size(), static_cast<size_t>(tables.Count()));
}

} // namespace
