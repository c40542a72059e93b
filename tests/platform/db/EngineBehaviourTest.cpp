// What the program relies on from either engine, the same on the file and on the server: a
// failed statement inside a transaction, writers that follow one another, failures told by their
// cause, the data stamp, rare characters, result columns named as the file names them, rows
// without a key written back, many rows written at once.
#include "EngineFixture.h"

#include "db/DateStorage.h"
#include "db/DbEngine.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

class EngineBehaviour : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Run("create table T_rec (F_ID counter, F_code text(10) not null, F_amount double, F_price currency, "
            "F_day datetime, F_paid yesno)");
        Run("create unique index ix_code on T_rec (F_code)");
        Run("create table T_nokey (F_code text(10), F_n long)");
        Run("insert into T_nokey values ('a', 1)");
        Run("insert into T_nokey values ('b', 2)");
    }
    int Count(const String& table = "T_rec") { return StrToInt(Rows("select count(*) from " + table)); }
};

// The receipt numbering's way: a number another station took is refused inside the transaction,
// the next one is tried, and what was written before stays.
TEST_P(EngineBehaviour, AStatementThatFailsInsideATransactionLeavesTheTransactionAsItWas) {
    Cnn->BeginTrans();
    Run("insert into T_rec (F_code) values ('R001')");
    EXPECT_THROW(Run("insert into T_rec (F_code) values ('R001')"), EDatabaseKeyViolation);
    EXPECT_THROW(Run("select 1 / 0"), EDatabaseError);
    Run("insert into T_rec (F_code) values ('R002')");
    EXPECT_EQ(Cnn->BeginTrans(), 2);
    Run("insert into T_rec (F_code) values ('R003')");
    EXPECT_THROW(Run("insert into T_rec (F_code) values ('R003')"), EDatabaseKeyViolation);
    Cnn->RollbackTrans();
    Cnn->CommitTrans();
    EXPECT_EQ(Rows("select F_code from T_rec order by F_code"), "R001;R002");
}

// A write transaction holds the database for writing from its start: another station's
// transaction, or a single write of it, waits for the end and is told a lock past its timeout.
TEST_P(EngineBehaviour, WritersFollowOneAnother) {
    auto other = NewConnection();
    other->Database().SetBusyTimeout(200);
    Cnn->BeginTrans();
    Run("insert into T_rec (F_code) values ('mine')");
    EXPECT_THROW(other->BeginTrans(), EDatabaseLocked);
    EXPECT_FALSE(other->InTransaction());
    EXPECT_THROW(other->Execute("insert into T_rec (F_code) values ('other')"), EDatabaseLocked);
    // Reading goes on meanwhile, and sees what was committed.
    TADOQuery q;
    q.SetConnection(other.get());
    q.SQL()->SetText("select count(*) from T_rec");
    q.Open();
    EXPECT_EQ(q.Fields()[0]->AsInteger(), 0);
    Cnn->CommitTrans();
    EXPECT_EQ(other->Execute("insert into T_rec (F_code) values ('other')"), 1);
    EXPECT_EQ(Count(), 2);
}

// Stations that each take the next number inside their transaction (read the highest, write one
// more) never take one twice: the second waits for the first to commit.
TEST_P(EngineBehaviour, StationsTakingNumbersAtOnceNeverShareOne) {
    Run("create table T_num (F_n long)");
    constexpr int Stations = 4, Each = 15;
    std::vector<std::thread> stations;
    std::atomic<int> failures{0};
    for (int s = 0; s < Stations; ++s)
        stations.emplace_back([this, &failures] {
            try {
                auto cnn = NewConnection();
                for (int i = 0; i < Each; ++i) {
                    cnn->BeginTrans();
                    TADOQuery q;
                    q.SetConnection(cnn.get());
                    q.SQL()->SetText("select Nz(max(F_n), 0) from T_num");
                    q.Open();
                    const int next = q.Fields()[0]->AsInteger() + 1;
                    q.Close();
                    cnn->Execute("insert into T_num (F_n) values (" + IntToStr(next) + ")");
                    cnn->CommitTrans();
                }
            } catch (const std::exception&) {
                ++failures;
            }
        });
    for (std::thread& t : stations)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Rows("select count(*), count(distinct F_n), max(F_n) from T_num"), "60,60,60");
}

TEST_P(EngineBehaviour, FailuresAreToldByTheirCause) {
    Run("insert into T_rec (F_code) values ('K1')");
    const struct {
        const char* Sql;
        TDatabaseFailure Cause;
        const char* Message; // a part of it
    } cases[] = {
        {"insert into T_rec (F_code) values ('ABCDEFGHIJK')", TDatabaseFailure::TextTooLong, "field is too small"},
        {"insert into T_rec (F_code) values ('K1')", TDatabaseFailure::KeyViolation, "duplicate values"},
        {"insert into T_rec (F_code, F_price) values ('K2', 100000000000)", TDatabaseFailure::AmountTooLarge,
         "Overflow: the amount"},
        {"insert into T_rec (F_amount) values (1)", TDatabaseFailure::Constraint, ""},
        {"insert into T_rec (F_code, F_day) values ('K3', 'next week')", TDatabaseFailure::Other,
         "Data type mismatch in criteria expression."},
        {"select * from T_missing", TDatabaseFailure::Other, "T_missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        try {
            Run(c.Sql);
            ADD_FAILURE() << "no failure";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(DatabaseFailureOf(e), c.Cause) << e.Message();
            EXPECT_NE(e.Message().find(c.Message), String::npos) << e.Message();
        }
    }
    EXPECT_EQ(Count(), 1);
}

// Two equal stamps: no station committed anything in between and this one changed no row.
TEST_P(EngineBehaviour, TheDataStampTellsCommittedChanges) {
    auto other = NewConnection();
    TDbEngine& db = Cnn->Database();
    const TDbDataStamp first = db.DataStamp();
    Rows("select * from T_rec");
    EXPECT_EQ(db.DataStamp(), first);
    other->BeginTrans();
    other->Execute("insert into T_rec (F_code) values ('x')");
    EXPECT_EQ(db.DataStamp(), first) << "a write not yet committed";
    other->CommitTrans();
    const TDbDataStamp second = db.DataStamp();
    EXPECT_NE(second, first) << "another station's commit";
    Run("update T_rec set F_amount = 2");
    EXPECT_NE(db.DataStamp(), second) << "this station's write";
}

// Characters beyond the Basic Multilingual Plane and those only GB18030 has come back whole, match
// as themselves, and count as one character each in a text(n) column.
TEST_P(EngineBehaviour, RareCharactersComeBackWhole) {
    const String rare = "\xF0\xA0\x80\x80\xF0\xA9\xB8\xBD\xE2\xBF\xB0"; // U+20000 U+29E3D U+2FF0
    Run("insert into T_rec (F_code) values ('" + rare + "')");
    auto q = Query("insert into T_rec (F_code) values (:code)");
    q->Parameters()->ParamByName("code")->SetValue(rare + "x");
    q->ExecSQL();
    EXPECT_EQ(Rows("select F_code from T_rec order by F_ID"), rare + ";" + rare + "x");
    EXPECT_EQ(Rows("select count(*) from T_rec where F_code like '*\xF0\xA9\xB8\xBD*'"), "2");
    EXPECT_EQ(Rows("select Len(F_code) from T_rec where F_code = '" + rare + "'"), "3");
    EXPECT_THROW(Run("insert into T_rec (F_code) values ('" + rare + rare + rare + rare + "')"),
                 EDatabaseTextTooLong);
    Run("insert into T_rec (F_code) values ('" + rare + rare + rare + "z')");
}

// A table's columns carry their declared names, an alias keeps its case and an expression is named
// by its text, as the file names them.
TEST_P(EngineBehaviour, ResultColumnsAreNamedAsTheFileNamesThem) {
    Run("insert into T_rec (F_code, F_amount) values ('a', 1)");
    const auto names = [this](const String& sql) {
        auto q = Query(sql);
        q->Open();
        String out;
        for (int i = 0; i < q->FieldCount(); ++i)
            out += (i ? "," : "") + q->Fields()[i]->FieldName();
        return out;
    };
    EXPECT_EQ(names("select * from t_rec"), "F_ID,F_code,F_amount,F_price,F_day,F_paid");
    EXPECT_EQ(names("select f_code, T_rec.F_AMOUNT from T_rec"), "F_code,F_amount");
    EXPECT_EQ(names("select F_amount * 2 as Twice, count(*) from T_rec group by F_amount order by twice"),
              "Twice,count(*)");
    EXPECT_EQ(names("select F_code & 'x', [F_amount] [Amount] from T_rec"), "orv_concat(F_code, 'x'),Amount");
    auto q = Query("select * from T_rec");
    q->Open();
    EXPECT_EQ(q->FieldByName("F_ID")->DataType(), ftAutoInc);
    EXPECT_EQ(q->FieldByName("F_code")->DataType(), ftString);
    EXPECT_EQ(q->FieldByName("F_code")->Size(), 10);
    EXPECT_EQ(q->FieldByName("F_price")->DataType(), ftBCD);
    EXPECT_EQ(q->FieldByName("F_day")->DataType(), ftDateTime);
    EXPECT_EQ(q->FieldByName("F_paid")->DataType(), ftBoolean);
    EXPECT_FALSE(q->FieldByName("F_paid")->AsBoolean());
}

// Dates read back in the file's form, money as the exact amount written.
TEST_P(EngineBehaviour, DatesAndAmountsComeBackAsWritten) {
    auto q = Query("insert into T_rec (F_code, F_day, F_price) values (:code, :day, :price)");
    const struct {
        const char* Code;
        TDateTime Day;
        Int64 Price; // ten-thousandths
    } rows[] = {{"d1", StorageEncodeDate(2026, 3, 1), 1},
                {"d2", StorageEncodeDate(2026, 3, 15) + (10 * 3600 + 30 * 60) / 86400.0, 999999999999999LL},
                {"d3", StorageEncodeDate(1999, 12, 31), -123456789012345LL}};
    for (const auto& r : rows) {
        q->Parameters()->ParamByName("code")->SetValue(r.Code);
        q->Parameters()->ParamByName("day")->SetValue(VarFromDateTime(r.Day));
        q->Parameters()->ParamByName("price")->SetValue(Variant(Currency::FromRaw(r.Price)));
        q->ExecSQL();
    }
    // A time of day alone, written as text, is that time of day 0, as Jet keeps it.
    auto time = Query("insert into T_rec (F_code, F_day) values ('t', :time)");
    time->Parameters()->ParamByName("time")->SetValue("08:30:15");
    time->ExecSQL();
    auto timeRead = Query("select F_day from T_rec where F_code = 't'");
    timeRead->Open();
    EXPECT_DOUBLE_EQ(timeRead->Fields()[0]->AsDateTime(), (8 * 3600 + 30 * 60 + 15) / 86400.0);
    Run("delete from T_rec where F_code = 't'");
    std::vector<String> texts;
    Cnn->ForEachRow("select F_day from T_rec order by F_code", {}, [&texts](const TDbStatement& row) {
        EXPECT_EQ(row.ColumnType(0), TDbStatement::stText);
        size_t n = 0;
        const char* t = row.ColumnText(0, n);
        texts.push_back(String(t, n));
    });
    EXPECT_EQ(texts, (std::vector<String>{"2026-03-01", "2026-03-15 10:30:00", "1999-12-31"}));
    auto read = Query("select F_day, F_price from T_rec order by F_code");
    read->Open();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Code);
        EXPECT_EQ(read->FieldByName("F_day")->AsDateTime(), r.Day);
        EXPECT_EQ(read->FieldByName("F_price")->AsCurrency().Value, r.Price);
        read->Next();
    }
    // A sum of many small amounts is exact.
    Run("delete from T_rec");
    for (int i = 0; i < 30; ++i)
        Run("insert into T_rec (F_code, F_price) values ('s" + IntToStr(i) + "', 0.01)");
    auto sum = Query("select sum(F_price) from T_rec");
    sum->Open();
    EXPECT_EQ(sum->Fields()[0]->AsCurrency().Value, 3000);
}

// A row of a table without a key is found again after each write (the server moves an updated row).
TEST_P(EngineBehaviour, RowsWithoutAKeyAreWrittenAgainAndAgain) {
    auto q = Query("select F_code, F_n from T_nokey order by F_code");
    q->Open();
    for (int n = 10; n < 13; ++n) {
        q->Edit();
        q->FieldByName("F_n")->SetAsInteger(n);
        q->Post();
    }
    EXPECT_EQ(Rows("select F_code, F_n from T_nokey order by F_code"), "a,12;b,2");
    // Another station's change is not overwritten.
    auto other = NewConnection();
    other->Execute("update T_nokey set F_n = 99 where F_code = 'a'");
    q->Edit();
    q->FieldByName("F_n")->SetAsInteger(13);
    EXPECT_THROW(q->Post(), EDatabaseRowChanged);
    q->Cancel();
    q->Last();
    q->Delete();
    EXPECT_EQ(Rows("select F_code, F_n from T_nokey order by F_code"), "a,99");
}

// A row of a table without a key is known by the values it was read with, on either engine (the
// server moves a row it updates): another station's change to a column not read does not stand in
// the way, nor one that leaves the values as they were; one to a column read is a conflict, even
// where this station writes another column.
TEST_P(EngineBehaviour, ARowWithoutAKeyIsKnownByTheValuesItWasReadWith) {
    auto other = NewConnection();
    auto numbers = Query("select F_n from T_nokey order by F_n");
    numbers->Open();
    other->Execute("update T_nokey set F_code = 'x' where F_n = 1");
    numbers->Edit();
    numbers->FieldByName("F_n")->SetAsInteger(10);
    numbers->Post();
    EXPECT_EQ(Rows("select F_code, F_n from T_nokey order by F_n"), "b,2;x,10");

    auto rows = Query("select F_code, F_n from T_nokey order by F_n");
    rows->Open();
    other->Execute("update T_nokey set F_code = 'y' where F_n = 2");
    rows->Edit();
    rows->FieldByName("F_n")->SetAsInteger(20);
    EXPECT_THROW(rows->Post(), EDatabaseRowChanged);
    rows->Cancel();
    rows->Next();
    other->Execute("update T_nokey set F_n = 10 where F_code = 'x'");
    rows->Delete();
    EXPECT_EQ(Rows("select F_code, F_n from T_nokey order by F_n"), "y,2");
}

// Many rows written a statement at a time, in order, with the values as each row's insert writes them.
TEST_P(EngineBehaviour, ManyRowsAreWrittenAtOnce) {
    Cnn->BeginTrans();
    {
        TADORowsInsert insert(Cnn.get(), "T_rec", {"F_code", "F_amount", "F_price", "F_day", "F_paid"});
        for (int i = 0; i < 150; ++i)
            insert.Add({Variant("c" + IntToStr(1000 + i)), Variant(i * 0.5),
                        Variant(Currency::FromRaw(12345 + i)), VarFromDateTime(StorageEncodeDate(2026, 1, 1) + i),
                        Variant(i % 2 == 0)});
        insert.Flush();
    }
    Cnn->CommitTrans();
    EXPECT_EQ(Count(), 150);
    EXPECT_EQ(Rows("select F_code, F_amount, F_price, F_day, F_paid from T_rec where F_code = 'c1003'"),
              "c1003,1.5,1.2348,2026-01-04,False");
    EXPECT_EQ(Rows("select count(*) from T_rec where F_paid = True"), "75");
}

// An auto-number written by hand moves the next one past it, as the file's does.
TEST_P(EngineBehaviour, TheAutoNumberFollowsKeysWrittenByHand) {
    Run("insert into T_rec (F_code) values ('a')");
    Run("insert into T_rec (F_ID, F_code) values (10, 'b')");
    Run("insert into T_rec (F_code) values ('c')");
    EXPECT_EQ(Rows("select F_ID from T_rec order by F_ID"), "1;10;11");
}

TEST_P(EngineBehaviour, TheTablesAreListedAsDeclared) {
    TStringList tables;
    Cnn->GetTableNames(&tables);
    EXPECT_EQ(tables.CommaText(), "T_nokey,T_rec");
}

TEST_P(EngineBehaviour, CompactionKeepsTheData) {
    Run("insert into T_rec (F_code) values ('a')");
    Run("delete from T_nokey");
    Cnn->Compact();
    EXPECT_EQ(Count(), 1);
    Cnn->BeginTrans();
    EXPECT_THROW(Cnn->Compact(), EDatabaseError);
    Cnn->RollbackTrans();
}

// A text's translation is kept, but never served once a table it reads was changed: F_a + F_b over
// two DOUBLE columns adds as numbers; the table made again with CURRENCY columns, the same text adds
// exact money. Changed by the station itself, or on the file by another station (the file's
// schema stamp), also after the text was read inside a transaction, where the stamp is looked at
// only once.
TEST_P(EngineBehaviour, AKeptTranslationIsNotServedAfterItsTableChanged) {
    const String sum = "select F_a + F_b as F_s from T_sum";
    struct TCase {
        const char* Who;
        bool OtherStation;
        bool InTransaction;
    };
    const TCase cases[] = {{"the station itself", false, false},
                           {"another station", true, false},
                           {"another station, the text read before in a transaction", true, true}};
    for (const TCase& c : cases) {
        // The server's station learns of another's tables only from its own statements.
        if (Server() && c.OtherStation) continue;
        SCOPED_TRACE(c.Who);
        Run("create table T_sum (F_a double, F_b double)");
        Run("insert into T_sum values (0.1, 0.2)");
        if (c.InTransaction) Cnn->BeginTrans();
        for (int again = 0; again < 2; ++again) {
            auto q = Query(sum);
            q->Open();
            EXPECT_EQ(q->Fields()[0]->DataType(), ftFloat);
            EXPECT_EQ(q->Fields()[0]->AsFloat(), 0.1 + 0.2) << "added as numbers";
        }
        if (c.InTransaction) Cnn->CommitTrans();
        auto other = c.OtherStation ? NewConnection() : nullptr;
        TADOConnection& changer = other ? *other : *Cnn;
        changer.Execute("drop table T_sum");
        changer.Execute("create table T_sum (F_a currency, F_b currency)");
        changer.Execute("insert into T_sum values (0.1, 0.2)");
        for (int again = 0; again < 2; ++again) {
            auto q = Query(sum);
            q->Open();
            EXPECT_EQ(q->Fields()[0]->DataType(), ftBCD);
            EXPECT_EQ(q->Fields()[0]->AsCurrency(), Currency::FromRaw(3000)) << "added as exact money";
        }
        Run("drop table T_sum");
    }
}

// A select translated and not run (its parameter missing) leaves no older state of the file behind
// (on the file the schema's stamp, read for a select's translation, holds its read open until the
// statement's first step): what the station does next sees another station's commit, its
// transaction, which would otherwise fail at once, and its backup too.
TEST_P(EngineBehaviour, ASelectNotRunLeavesNoOlderStateBehind) {
    auto other = NewConnection();
    const auto notRun = [this] {
        EXPECT_THROW(Cnn->ForEachRow("select F_code from T_rec where F_code = :code", {}, [](const TDbStatement&) {}),
                     EDatabaseError);
    };
    notRun(); // (the first translation reads the table's columns, which ends the hold)
    notRun();
    other->Execute("insert into T_rec (F_code) values ('o1')");
    Cnn->BeginTrans();
    Run("insert into T_rec (F_code) values ('m1')");
    Cnn->CommitTrans();
    notRun();
    other->Execute("insert into T_rec (F_code) values ('o2')");
    if (!Server()) {
        const String copy = Dir.File("copy.mdb");
        Cnn->BackupTo(copy);
        TADOConnection copied;
        copied.SetConnectionString(ConnectionStringFor(copy, "tomervalix"));
        copied.Open();
        EXPECT_EQ(RowsOn(copied, "select F_code from T_rec order by F_code"), "m1;o1;o2");
    }
    notRun();
    other->Execute("insert into T_rec (F_code) values ('o3')");
    EXPECT_EQ(Rows("select F_code from T_rec order by F_code"), "m1;o1;o2;o3");
}

ORV_ON_BOTH_ENGINES(EngineBehaviour);

} // namespace
