// Queries over the client cursor: writing back, batches and conflicts, sort, master/detail, on
// each engine.
#include "EngineFixture.h"

#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <set>

namespace {

class QueryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Run("create table T_fy (F_ID counter, F_mainID long, F_name text(20), F_price currency, "
            "F_paid yesno, F_date datetime, F_memo1 memo, F_total double default 0)");
        Run("insert into T_fy (F_mainID, F_name, F_price, F_paid, F_date) values (1, 'Water', 10, False, "
            "#2026-01-05#)");
        Run("insert into T_fy (F_mainID, F_name, F_price, F_paid, F_date) values (1, 'Power', 20, False, "
            "#2026-01-03#)");
        Run("insert into T_fy (F_mainID, F_name, F_price, F_paid, F_date) values (2, 'Gas', 5, True, "
            "#2026-01-04#)");
        Run("create table T_nokey (F_code text(10), F_n long)");
        Run("insert into T_nokey values ('a', 1)");
        Run("insert into T_nokey values ('b', 2)");
    }
    TADOConnection& Second() {
        if (!FSecond) {
            FSecond = std::make_unique<TADOConnection>();
            FSecond->SetConnectionString(ConnectionString);
        }
        return *FSecond;
    }
    std::unique_ptr<TADOConnection> FSecond;
};

// A batch of two pending changes, as a cashier makes them: the first row paid, a note on the second.
void PayFirstAndNoteSecond(TCustomADODataSet& q) {
    q.Open();
    q.Edit();
    q.FieldByName("F_paid")->SetAsBoolean(true);
    q.Post();
    q.Next();
    q.Edit();
    q.FieldByName("F_memo1")->SetAsString("mine");
    q.Post();
}

TEST_P(QueryTest, PostsAndDeletesAreWrittenAtOnce) {
    auto q = Query("select * from T_fy order by F_ID");
    q->Open();
    ASSERT_EQ(q->RecordCount(), 3);
    q->Edit();
    q->FieldByName("F_name")->SetAsString("Cold water");
    q->Post();
    EXPECT_EQ(Rows("select F_name from T_fy where F_ID = 1"), "Cold water");

    q->Append();
    q->FieldByName("F_mainID")->SetAsInteger(3);
    q->FieldByName("F_name")->SetAsString("Heat");
    q->Post();
    EXPECT_EQ(q->FieldByName("F_ID")->AsInteger(), 4);    // the auto-number comes back
    EXPECT_EQ(q->FieldByName("F_total")->AsFloat(), 0.0); // and the column's default
    EXPECT_FALSE(q->FieldByName("F_total")->IsNull());
    EXPECT_EQ(Rows("select F_name from T_fy where F_ID = 4"), "Heat");

    ASSERT_FALSE(q->Locate("F_name", "power"));
    ASSERT_TRUE(q->Locate("F_name", "power", loCaseInsensitive));
    q->Delete();
    EXPECT_EQ(Rows("select count(*) from T_fy where F_name = 'Power'"), "0");
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST_P(QueryTest, RowsOfATableWithoutAKeyAreLocatedByRowid) {
    auto q = Query("select F_code, F_n from T_nokey order by F_code");
    q->Open();
    q->Next();
    q->Edit();
    q->FieldByName("F_n")->SetAsInteger(20);
    q->Post();
    q->First();
    q->Delete();
    EXPECT_EQ(Rows("select F_code, F_n from T_nokey"), "b,20");
}

TEST_P(QueryTest, ExpressionColumnsAreReadOnlyAndJoinsCannotWrite) {
    auto q = Query("select F_ID, F_price * 2 as F_double from T_fy order by F_ID");
    q->Open();
    EXPECT_TRUE(q->FieldByName("F_double")->ReadOnly());
    EXPECT_EQ(q->FieldByName("F_double")->AsFloat(), 20.0);
    auto j = Query("select a.F_name, b.F_name from T_fy a inner join T_fy b on a.F_ID = b.F_ID");
    j->Open();
    EXPECT_FALSE(j->CanModify());
    EXPECT_THROW(j->Edit(), EDatabaseError);
    EXPECT_EQ(j->FieldCount(), 2); // the repeated name is told apart
}

TEST_P(QueryTest, BatchChangesStayLocalUntilUpdateBatch) {
    auto q = Query("select * from T_fy where F_mainID = 1 order by F_ID", ltBatchOptimistic);
    q->Open();
    q->Edit();
    q->FieldByName("F_paid")->SetAsBoolean(true);
    q->Post();
    EXPECT_EQ(q->UpdateStatus(), usModified);
    q->Next();
    q->Delete();
    q->Append();
    q->FieldByName("F_mainID")->SetAsInteger(1);
    q->FieldByName("F_name")->SetAsString("New");
    q->Post();
    EXPECT_EQ(q->UpdateStatus(), usInserted);
    // Nothing written yet.
    EXPECT_EQ(Rows("select F_name, F_paid from T_fy where F_mainID = 1 order by F_ID"),
              "Water,False;Power,False");
    EXPECT_TRUE(q->HasPendingChanges());
    q->UpdateBatch();
    EXPECT_FALSE(q->HasPendingChanges());
    EXPECT_EQ(Rows("select F_name, F_paid from T_fy where F_mainID = 1 order by F_ID"),
              "Water,True;New,False");
    EXPECT_EQ(q->UpdateStatus(), usUnmodified);
}

TEST_P(QueryTest, CancelBatchAndCloseDropTheChanges) {
    auto q = Query("select * from T_fy order by F_ID", ltBatchOptimistic);
    q->Open();
    q->Edit();
    q->FieldByName("F_name")->SetAsString("X");
    q->Post();
    q->Last();
    q->Delete();
    q->Append();
    q->FieldByName("F_name")->SetAsString("Y");
    q->Post();
    EXPECT_EQ(q->RecordCount(), 3);
    q->CancelBatch();
    EXPECT_EQ(q->RecordCount(), 3);
    q->First();
    EXPECT_EQ(q->FieldByName("F_name")->AsString(), "Water");
    q->Last();
    EXPECT_EQ(q->FieldByName("F_name")->AsString(), "Gas");

    q->Edit();
    q->FieldByName("F_name")->SetAsString("Z");
    q->Post();
    q->Close();
    q->Open();
    q->Last();
    EXPECT_EQ(q->FieldByName("F_name")->AsString(), "Gas");
    EXPECT_EQ(Rows("select count(*) from T_fy where F_name in ('X', 'Y', 'Z')"), "0");
}

TEST_P(QueryTest, AConflictingChangeByAnotherConnectionIsReportedNotOverwritten) {
    auto q = Query("select * from T_fy where F_mainID = 1 order by F_ID", ltBatchOptimistic);
    PayFirstAndNoteSecond(*q);
    // Another workstation marks the first row paid meanwhile.
    Second().Execute("update T_fy set F_paid = True, F_memo1 = 'theirs' where F_ID = 1");
    try {
        q->UpdateBatch();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("Row cannot be located for updating"), String::npos);
    }
    // Nothing of the batch was written; its changes are still pending.
    EXPECT_EQ(Rows("select F_memo1 from T_fy where F_ID in (1, 2) order by F_ID"), "theirs;null");
    EXPECT_TRUE(q->HasPendingChanges());
}

TEST_P(QueryTest, AnImmediatePostDoesNotOverwriteAnotherConnectionsChange) {
    auto q = Query("select * from T_fy order by F_ID");
    q->Open();
    Second().Execute("update T_fy set F_price = 99 where F_ID = 1");
    q->Edit();
    q->FieldByName("F_price")->SetAsFloat(11);
    EXPECT_THROW(q->Post(), EDatabaseError);
    EXPECT_EQ(q->State(), dsEdit); // the edit stays for the user to cancel
    q->Cancel();
    EXPECT_EQ(Rows("select F_price from T_fy where F_ID = 1"), "99");
    // A change to another column of the row does not stand in the way.
    Second().Execute("update T_fy set F_memo1 = 'other' where F_ID = 2");
    q->Next();
    q->Edit();
    q->FieldByName("F_price")->SetAsFloat(21);
    q->Post();
    EXPECT_EQ(Rows("select F_price, F_memo1 from T_fy where F_ID = 2"), "21,other");
    // A row another connection deleted.
    Second().Execute("delete from T_fy where F_ID = 3");
    q->Last();
    EXPECT_THROW(q->Delete(), EDatabaseError);
}

TEST_P(QueryTest, UpdateBatchInsideATransactionRollsBackWithIt) {
    auto q = Query("select * from T_fy order by F_ID", ltBatchOptimistic);
    q->Open();
    q->Edit();
    q->FieldByName("F_paid")->SetAsBoolean(true);
    q->Post();
    Cnn->BeginTrans();
    q->UpdateBatch();
    Cnn->RollbackTrans();
    EXPECT_EQ(Rows("select F_paid from T_fy where F_ID = 1"), "False");
}

// Rows changing the same column, read with and without a value in it, are each found by what
// they were read with: one row's statement does not serve for another's Null, nor its Null for
// another's value; a change by another station to the middle one still stops the batch.
TEST_P(QueryTest, BatchRowsReadWithAndWithoutAValueAreEachCompared) {
    Run("update T_fy set F_memo1 = 'x' where F_ID = 2");
    auto q = Query("select * from T_fy order by F_ID", ltBatchOptimistic);
    const auto changeAll = [&] {
        q->Close();
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            q->Edit();
            q->FieldByName("F_memo1")->SetAsString("paid " + q->FieldByName("F_ID")->AsString());
            q->Post();
        }
    };
    changeAll();
    Second().Execute("update T_fy set F_memo1 = 'theirs' where F_ID = 2");
    EXPECT_THROW(q->UpdateBatch(), EDatabaseRowChanged);
    EXPECT_EQ(Rows("select F_memo1 from T_fy order by F_ID"), "null;theirs;null");
    changeAll();
    q->UpdateBatch();
    EXPECT_EQ(Rows("select F_memo1 from T_fy order by F_ID"), "paid 1;paid 2;paid 3");
}

// Within the caller's transaction the batch opens no level of its own: a conflict leaves the rows
// written before it to the caller's rollback, and the batch pending; with no transaction open it
// is written all or nothing by itself.
TEST_P(QueryTest, UpdateBatchWithinLeavesAConflictToTheCallersRollback) {
    auto q = Query("select * from T_fy where F_mainID = 1 order by F_ID", ltBatchOptimistic);
    PayFirstAndNoteSecond(*q);
    Second().Execute("update T_fy set F_memo1 = 'theirs' where F_ID = 2");
    Cnn->BeginTrans();
    EXPECT_THROW(q->UpdateBatchWithin(arAll), EDatabaseRowChanged);
    EXPECT_EQ(Cnn->Database().TransactionLevel(), 1);
    EXPECT_EQ(Rows("select F_paid, F_memo1 from T_fy where F_ID in (1, 2) order by F_ID"), "True,null;False,theirs");
    Cnn->RollbackTrans();
    EXPECT_EQ(Rows("select F_paid from T_fy where F_ID = 1"), "False");
    EXPECT_TRUE(q->HasPendingChanges());
    EXPECT_THROW(q->UpdateBatchWithin(arAll), EDatabaseRowChanged);
    EXPECT_EQ(Cnn->Database().TransactionLevel(), 0);
    EXPECT_EQ(Rows("select F_paid from T_fy where F_ID = 1"), "False");
    EXPECT_TRUE(q->HasPendingChanges());
}

TEST_P(QueryTest, ACheckInsideTheBatchsTransactionSeesItAndItsRefusalWritesNothing) {
    auto q = Query("select * from T_fy order by F_ID", ltBatchOptimistic);
    q->Open();
    q->Edit();
    q->FieldByName("F_paid")->SetAsBoolean(true);
    q->Post();
    q->Append();
    q->FieldByName("F_name")->SetAsString("New");
    q->Post();
    bool inside = false;
    EXPECT_THROW(q->UpdateBatch(arAll,
                                [&] {
                                    inside = Cnn->Database().TransactionLevel() > 0;
                                    throw Exception("refused");
                                }),
                 Exception);
    EXPECT_TRUE(inside);
    EXPECT_TRUE(q->HasPendingChanges());
    EXPECT_EQ(Rows("select F_paid from T_fy where F_ID = 1"), "False");
    EXPECT_EQ(Rows("select count(*) from T_fy where F_name = 'New'"), "0");
    // Let through, the batch is written after it.
    int seen = -1;
    q->UpdateBatch(arAll, [&] { seen = std::stoi(Rows("select count(*) from T_fy where F_name = 'New'")); });
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(q->HasPendingChanges());
    EXPECT_EQ(Rows("select F_paid from T_fy where F_ID = 1"), "True");
    EXPECT_EQ(Rows("select count(*) from T_fy where F_name = 'New'"), "1");
}

// Many new rows of a batch, some leaving columns to their defaults, against the same rows posted
// one at a time: the same rows written, the same auto-numbers and defaults read back, each row
// found again by a later change.
TEST_P(QueryTest, NewRowsOfABatchAreWrittenAsRowByRowPostsWriteThem) {
    const String table = "(F_ID counter, F_mainID long, F_name text(20), F_price currency, F_paid yesno, "
                         "F_date datetime, F_memo1 memo, F_total double default 0)";
    const auto fill = [](TADOQuery& q, int rows, int badRow) {
        for (int r = 0; r < rows; ++r) {
            q.Append();
            q.FieldByName("F_mainID")->SetAsInteger(r);
            q.FieldByName("F_name")->SetAsString(r == badRow ? String(21, 'x') : "Row " + IntToStr(r));
            if (r % 7 != 3) q.FieldByName("F_price")->SetAsCurrency(Currency::FromRaw(12345 * r));
            q.FieldByName("F_paid")->SetAsBoolean(r % 2 == 0);
            q.FieldByName("F_date")->SetAsDateTime(EncodeDate(2026, 1, static_cast<Word>(1 + r % 28)));
            if (r % 5 == 0) q.FieldByName("F_memo1")->SetAsString("memo " + IntToStr(r));
            if (r % 11 == 4) q.FieldByName("F_total")->SetAsFloat(r / 4.0);
            q.Post();
        }
    };
    const auto values = [](TADOQuery& q) {
        String out;
        for (q.First(); !q.Eof(); q.Next())
            for (const char* f : {"F_ID", "F_price", "F_total", "F_memo1", "F_paid"})
                out += (q.FieldByName(f)->IsNull() ? String("null") : q.FieldByName(f)->AsString()) + ";";
        return out;
    };
    for (const int rows : {2, 3, 6, 31, 32, 33, 64, 65, 130}) {
        SCOPED_TRACE(rows);
        Run("create table T_one " + table);
        Run("create table T_many " + table);
        Run("insert into T_many (F_name) values ('first')"); // the auto-numbers start apart
        Run("delete from T_many");
        Run("insert into T_one (F_name) values ('first')");
        Run("delete from T_one");
        auto one = Query("select * from T_one order by F_ID");
        one->Open();
        fill(*one, rows, -1);
        auto many = Query("select * from T_many order by F_ID", ltBatchOptimistic);
        many->Open();
        fill(*many, rows, -1);
        many->UpdateBatch();
        EXPECT_EQ(values(*many), values(*one));
        EXPECT_EQ(Rows("select * from T_many order by F_ID"), Rows("select * from T_one order by F_ID"));
        for (many->First(); !many->Eof(); many->Next()) {
            many->Edit();
            many->FieldByName("F_name")->SetAsString("Id " + many->FieldByName("F_ID")->AsString());
            many->Post();
        }
        many->UpdateBatch();
        EXPECT_EQ(Rows("select count(*) from T_many where F_name = 'Id ' & F_ID"), IntToStr(rows));

        // A row the table refuses, in the middle of many: the message a single row's post gives,
        // nothing written, the batch still pending as it was.
        auto refused = Query("select * from T_many where F_ID < 0", ltBatchOptimistic);
        refused->Open();
        fill(*refused, rows, rows / 2);
        String single;
        auto post = Query("select * from T_one order by F_ID");
        post->Open();
        try {
            fill(*post, 1, 0);
            post->Append();
            post->FieldByName("F_name")->SetAsString(String(21, 'x'));
            post->Post();
        } catch (const EDatabaseError& e) {
            single = e.Message();
            post->Cancel();
        }
        ASSERT_FALSE(single.empty());
        const String before = Rows("select count(*) from T_many");
        try {
            refused->UpdateBatch();
            ADD_FAILURE() << "the batch was written";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), single);
        }
        EXPECT_EQ(Rows("select count(*) from T_many"), before);
        EXPECT_TRUE(refused->HasPendingChanges());
        refused->First();
        EXPECT_TRUE(refused->FieldByName("F_ID")->IsNull());
        EXPECT_TRUE(refused->FieldByName("F_total")->IsNull());
        refused->Close();
        one->Close();
        many->Close();
        post->Close();
        Run("drop table T_one");
        Run("drop table T_many");
    }
}

// A batch of many new rows reads back what the table gave each row: its auto-number, the same
// value of a literal default in every row, and a default that differs from row to row.
TEST_P(QueryTest, NewRowsOfABatchReadBackEachRowsDefaults) {
    // Made in the engine's own words: a default that is no literal.
    if (Server())
        Cnn->Database().ExecuteSql("create table T_dflt (F_ID integer generated by default as identity primary key, "
                                   "F_name citext, F_neg integer default -5, F_word citext default 'it''s', F_real "
                                   "double precision default 1.5e1, F_none citext, F_lot integer default "
                                   "(random() * 1000000000)::integer)");
    else
        Cnn->Database().ExecuteSql("create table T_dflt (F_ID integer primary key autoincrement, F_name text, "
                                   "F_neg integer default -5, F_word text default 'it''s', F_real double default "
                                   "1.5e1, F_none text, F_lot integer default (random()))");
    Cnn->Database().ExecuteSql("insert into T_dflt (F_name) values ('first')");
    auto q = Query("select * from T_dflt order by F_ID", ltBatchOptimistic);
    q->Open();
    constexpr int Count = 150; // several statements of many rows
    for (int r = 0; r < Count; ++r) {
        q->Append();
        q->FieldByName("F_name")->SetAsString("Row " + IntToStr(r));
        q->Post();
    }
    q->UpdateBatch();
    auto stored = Query("select * from T_dflt order by F_ID");
    stored->Open();
    ASSERT_EQ(stored->RecordCount(), Count + 1);
    std::set<String> lots;
    int compared = 0;
    for (q->First(), stored->First(); !q->Eof(); q->Next(), stored->Next()) {
        SCOPED_TRACE(q->FieldByName("F_name")->AsString());
        for (const char* field : {"F_ID", "F_name", "F_neg", "F_word", "F_real", "F_none", "F_lot"}) {
            EXPECT_EQ(VarType(q->FieldByName(field)->AsVariant()), VarType(stored->FieldByName(field)->AsVariant()))
                << field;
            EXPECT_EQ(q->FieldByName(field)->AsString(), stored->FieldByName(field)->AsString()) << field;
        }
        lots.insert(q->FieldByName("F_lot")->AsString());
        ++compared;
    }
    EXPECT_EQ(compared, Count + 1);
    EXPECT_GT(lots.size(), static_cast<size_t>(Count / 2));
    EXPECT_EQ(Rows("select count(*) from T_dflt where F_neg = -5 and F_word = 'it''s' and F_real = 15"),
              IntToStr(Count + 1));
}

// Rows handed out as read: the statement's parameters by name without regard to case, the same
// rows and values a query of it reads, and the errors opening it would give.
TEST_P(QueryTest, RowsAreHandedOutAsTheStatementReadsThem) {
    const String sql = "select F_name, F_price from T_fy where F_mainID = :Main and F_price > :least order by F_ID";
    String read;
    Cnn->ForEachRow(sql, {{"LEAST", Variant(5)}, {"main", Variant(1)}}, [&](const TDbStatement& row) {
        size_t length = 0;
        const char* name = row.ColumnText(0, length);
        read += String(name, length) + "," + FloatToStr(row.ColumnDouble(1)) + ";";
    });
    EXPECT_EQ(read, "Water,10;Power,20;");
    const auto fails = [&](const String& statement, const std::vector<std::pair<String, Variant>>& params) {
        try {
            Cnn->ForEachRow(statement, params, [](const TDbStatement&) {});
        } catch (const Exception& e) {
            return e.Message();
        }
        return String();
    };
    EXPECT_NE(fails(sql, {{"main", Variant(1)}}).find("least"), String::npos);
    EXPECT_FALSE(fails("update T_fy set F_total = 1", {}).empty());
    EXPECT_FALSE(fails("select F_nothing from T_fy", {}).empty());
    EXPECT_EQ(Rows("select count(*) from T_fy where F_total = 1"), "0");
}

// A statement run with the values at hand: its parameters by name without regard to case and in
// any order, amounts taking part as money, the rows it changed counted; a marker given no value, a
// name no marker has and a text the database cannot keep are refused with nothing written.
TEST_P(QueryTest, StatementRunsWithTheValuesGiven) {
    EXPECT_EQ(Cnn->Execute("update T_fy set F_total = :total where F_mainID = :Main and F_price > :least",
                           {{"LEAST", Variant(5)}, {"main", Variant(1)}, {"Total", Variant(7)}}),
              2);
    EXPECT_EQ(Rows("select F_name from T_fy where F_total = 7 order by F_ID"), "Water;Power");
    // 0.005 three times is 0.015 exactly, which rounds up; as a double it is just under.
    EXPECT_EQ(Cnn->Execute("update T_fy set F_memo1 = Format(:p + :p + :p, '0.00') where F_ID = :id",
                           {{"id", Variant(3)}, {"p", Variant(Currency::FromRaw(50))}}),
              1);
    EXPECT_EQ(Rows("select F_memo1 from T_fy where F_ID = 3"), "0.02");
    const String update = "update T_fy set F_name = :name where F_ID = :id";
    const struct {
        const char* Case;
        std::vector<std::pair<String, Variant>> Params;
        const char* Named; // in the message
    } refused[] = {
        {"a marker given no value", {{"name", Variant("x")}}, "id"},
        {"a name no marker has", {{"name", Variant("x")}, {"id", Variant(1)}, {"idd", Variant(2)}}, "idd"},
        {"a text holding the character 0", {{"name", Variant(String("a\0b", 3))}, {"id", Variant(1)}}, "name"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Case);
        try {
            Cnn->Execute(update, c.Params);
            ADD_FAILURE() << "not refused";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find(c.Named), String::npos) << e.Message();
        }
    }
    EXPECT_EQ(Rows("select F_name from T_fy order by F_ID"), "Water;Power;Gas");
}

TEST_P(QueryTest, ClientSortOrdersTheLoadedRows) {
    auto q = Query("select F_name, F_price, F_date from T_fy order by F_ID");
    q->Open();
    const struct {
        const char* Sort;
        const char* Names;
    } cases[] = {{"F_price ASC", "Gas,Water,Power"},
                 {"F_price DESC", "Power,Water,Gas"},
                 {"F_date", "Power,Gas,Water"},
                 {"F_name desc", "Water,Power,Gas"},
                 {"", "Water,Power,Gas"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sort);
        q->SetSort(c.Sort);
        String names;
        for (q->First(); !q->Eof(); q->Next())
            names += (names.empty() ? "" : ",") + q->Fields()[0]->AsString();
        EXPECT_EQ(names, c.Names);
    }
    // The current record stays current when the order changes.
    q->Locate("F_name", "Water");
    q->SetSort("F_price DESC");
    EXPECT_EQ(q->FieldByName("F_name")->AsString(), "Water");
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_THROW(q->SetSort("F_nothing"), EDatabaseError);
    EXPECT_EQ(q->Sort(), "F_price DESC");
}

TEST_P(QueryTest, DetailFollowsItsMastersCurrentRecord) {
    Run("create table T_house (F_ID counter, F_code text(10))");
    Run("insert into T_house (F_code) values ('h1')");
    Run("insert into T_house (F_code) values ('h2')");
    Run("insert into T_house (F_code) values ('h3')");
    auto master = Query("select F_ID as F_mainID, F_code from T_house order by F_ID");
    TDataSource ds;
    ds.SetDataSet(master.get());
    auto detail = Query("select F_name from T_fy where F_mainID = :F_mainID order by F_ID");
    detail->SetDataSource(&ds);
    master->Open();
    detail->Open();
    auto names = [&] {
        String s;
        for (detail->First(); !detail->Eof(); detail->Next())
            s += (s.empty() ? "" : ",") + detail->Fields()[0]->AsString();
        return s;
    };
    EXPECT_EQ(names(), "Water,Power");
    master->Next();
    EXPECT_EQ(names(), "Gas");
    master->Next();
    EXPECT_EQ(names(), "");
    master->First();
    EXPECT_EQ(names(), "Water,Power");
}

TEST_P(QueryTest, WhereInAnEmptyListGivesNoRows) {
    auto q = Query("select * from T_fy where F_ID in () order by F_ID");
    q->Open();
    EXPECT_TRUE(q->IsEmpty());
    EXPECT_TRUE(q->Bof());
    EXPECT_TRUE(q->Eof());
}

TEST_P(QueryTest, AFailingStatementRaisesAndLeavesTheQueryClosed) {
    auto q = Query("select * from T_fy where F_nothing = 1");
    try {
        q->Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("F_nothing"), String::npos) << e.Message();
    }
    EXPECT_FALSE(q->Active());
    auto p = Query("select * from T_fy where F_ID = :id");
    p->Parameters()->ParamByName("id")->SetValue(2);
    p->Open();
    EXPECT_EQ(p->FieldByName("F_name")->AsString(), "Power");
}

ORV_ON_BOTH_ENGINES(QueryTest);

} // namespace
