// The Jet dialect: each statement's translation, and its result on a real database of each engine.
#include "db/JetSql.h"
#include "EngineFixture.h"
#include "db/DateStorage.h"
#include "db/SqlDialect.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

namespace {

// Checks the translation of Jet statements in two ways: the text written for them, and the rows,
// counts or messages that come back when they run. SetUp builds three small tables before each
// test, and the expected answers are worked out from their rows, so changing one value there
// changes answers throughout. The parameterized tests run on both engines, while the text from
// JetToSqlite is compared whichever engine is running. The two large tables of cases hold a
// statement beside its answer, and one loop walks each. The last test compares only the server's
// text and needs no database.
class JetSqlTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter numbers the rows in order of insertion, so the tests name them by F_ID: 1 is
        // Water, 2 is Power, 3 is Gas. Inserting a row between them would shift those numbers.
        Run("create table T_fee (F_ID counter, F_name text(50), F_XQname text(50), F_price currency, "
            "F_amount double, F_flag yesno, F_date datetime, F_memo memo, F_n long)");
        // The three rows differ where the answers need it. 'East' and 'west' differ in case as
        // well as in word, the first memo holds an apostrophe and the second is Null, only Power's
        // date has a time, and Gas has a Null F_n, so sorting, sums and comparisons meet a Null.
        Run("insert into T_fee (F_name, F_XQname, F_price, F_amount, F_flag, F_date, F_memo, F_n) values "
            "('Water', 'East', 2.5, 10, True, #2026-03-01#, 'it''s', 3)");
        Run("insert into T_fee (F_name, F_XQname, F_price, F_amount, F_flag, F_date, F_memo, F_n) values "
            "('Power', 'west', 1.25, 4, False, #2026-03-15 10:30:00#, Null, 7)");
        Run("insert into T_fee (F_name, F_XQname, F_price, F_amount, F_flag, F_date, F_memo, F_n) values "
            "('Gas', 'East', 3, 1, False, #2026-04-02#, 'x', Null)");
        // Neither this table nor T_part has a key, so updates over a join must pair rows by F_code
        // alone.
        Run("create table T_stock (F_code text(10), F_amount double, F_total currency)");
        Run("create table T_part (F_code text(10), F_price double)");
        Run("insert into T_stock values ('A', 2, 0)");
        Run("insert into T_stock values ('B', 3, 0)");
        // Lower case on purpose: it pairs with stock 'A' only when text compares without regard to
        // case. 'B' gets no part, which is what tells a left join from an inner one.
        Run("insert into T_part values ('a', 1.5)");
    }
};

// One statement with both of its expected forms. Rows is compared as a single string, so the order
// of the rows counts; where more than one row is expected, the statement sorts them itself.
struct TCase {
    const char* Jet;
    const char* Sqlite; // the expected translation
    const char* Rows;   // the expected result rows, "a,b;c,d"
};

// These only read, so they share one database with no clean-up between them. Some answers need
// working out: Val(' 12 3abc') skips the blanks and stops at the letter, giving 123, and 1 more is
// 124. In 'n=' & F_n + 1 the + binds first, 3 + 1, giving n=4. A month after 31 January is cut to
// 28 February. DateDiff('m') counts month boundaries, so 31 December to 1 January is 1 although a
// day apart. TOP 2 by F_n descending takes 7 and 3, the Null coming last.
const TCase kSelectCases[] = {
    {"select F_name from T_fee where F_date = #2026-03-01#",
     "select F_name from T_fee where F_date = '2026-03-01'", "Water"},
    {"select F_name from T_fee where F_date >= #3/15/2026# order by F_ID",
     "select F_name from T_fee where F_date >= '2026-03-15' order by F_ID", "Power;Gas"},
    {"select F_name from T_fee where F_date <= #2026-03-15 10:30:00# order by F_ID",
     "select F_name from T_fee where F_date <= '2026-03-15 10:30:00' order by F_ID", "Water;Power"},
    {"select F_name from T_fee where F_flag = True", "select F_name from T_fee where F_flag = -1", "Water"},
    {"select count(*) from T_fee where (F_flag = false)", "select count(*) from T_fee where (F_flag = 0)",
     "2"},
    {"select F_name & '-' & F_XQname from T_fee where F_ID = 1",
     "select orv_concat(F_name, '-', F_XQname) from T_fee where F_ID = 1", "Water-East"},
    {"select F_name & F_memo from T_fee where F_ID = 2",
     "select orv_concat(F_name, F_memo) from T_fee where F_ID = 2", "Power"},
    {"select 'n=' & F_n + 1 from T_fee where F_ID = 1",
     "select orv_concat('n=', orv_add(F_n, 1)) from T_fee where F_ID = 1", "n=4"},
    {"select IIF(F_flag, 'yes', 'no') from T_fee order by F_ID",
     "select iif(F_flag, 'yes', 'no') from T_fee order by F_ID", "yes;no;no"},
    {"select Nz(F_n, 0) from T_fee order by F_ID", "select orv_nz(F_n, 0) from T_fee order by F_ID", "3;7;0"},
    {"select Format(F_date, 'yyyymmdd') from T_fee where F_ID = 2",
     "select orv_format(F_date, 'yyyymmdd') from T_fee where F_ID = 2", "20260315"},
    {"select Val(' 12 3abc') + 1", "select orv_add(orv_val(' 12 3abc'), 1)", "124"},
    {"select Len(F_name), Left(F_name, 2), Right(F_name, 3), Mid(F_name, 2, 2) from T_fee where F_ID = 1",
     "select orv_len(F_name), orv_left(F_name, 2), orv_right(F_name, 3), orv_mid(F_name, 2, 2) from T_fee "
     "where "
     "F_ID = 1",
     "5,Wa,ter,at"},
    {"select Trim('  a b  '), UCase('ab'), LCase('AB'), InStr('Water', 'TE')",
     "select trim('  a b  '), orv_ucase('ab'), orv_lcase('AB'), orv_instr('Water', 'TE')", "a b,AB,ab,3"},
    {"select Year(F_date), Month(F_date), Day(F_date) from T_fee where F_ID = 2",
     "select orv_year(F_date), orv_month(F_date), orv_day(F_date) from T_fee where F_ID = 2", "2026,3,15"},
    {"select DateAdd('m', 1, #2026-01-31#), DateAdd('d', -1, #2026-03-01#)",
     "select orv_dateadd('m', 1, '2026-01-31'), orv_dateadd('d', -1, '2026-03-01')", "2026-02-28,2026-02-28"},
    {"select DateDiff('d', #2026-03-01#, #2026-04-02#), DateDiff('m', #2025-12-31#, #2026-01-01#)",
     "select orv_datediff('d', '2026-03-01', '2026-04-02'), orv_datediff('m', '2025-12-31', '2026-01-01')",
     "32,1"},
    {"select top 2 F_name from T_fee order by F_n desc",
     "SELECT * FROM (select F_name, RANK() OVER (ORDER BY F_n desc) AS \"orv$rank\" from T_fee) WHERE "
     "\"orv$rank\" <= 2 ORDER BY \"orv$rank\"",
     "Power;Water"},
    {"select distinctrow F_XQname from T_fee where F_ID < 3 order by F_ID",
     "select F_XQname from T_fee where F_ID < 3 order by F_ID", "East;west"},
    {"select [F_name] as [名称] from [T_fee] where F_ID = 3",
     "select \"F_name\" as \"名称\" from \"T_fee\" where F_ID = 3", "Gas"},
    {"select F_name from T_fee where F_name like 'w%'", "select F_name from T_fee where F_name like 'w%'",
     "Water"},
    {"select F_name from T_fee where F_name like '*o?er'",
     "select F_name from T_fee where F_name like '%o_er'", "Power"},
    {"select F_name from T_fee where F_memo is null", "select F_name from T_fee where F_memo is null",
     "Power"},
    {"select count(*) from T_fee where F_XQname = 'EAST'",
     "select count(*) from T_fee where F_XQname = 'EAST'", "2"},
    {"select sum(F_price) from T_fee where F_ID > 100", "select sum(F_price) from T_fee where F_ID > 100",
     "null"},
    {"select F_name from T_fee where F_n in ()", "select F_name from T_fee where F_n in ()", ""},
    {"select F_amount / 4 from T_fee where F_ID = 2", "select orv_div(F_amount, 4) from T_fee where F_ID = 2",
     "1"},
    {"select 7 / 2, 7 mod 2", "select orv_div(7, 2), orv_mod(7, 2)", "3.5,1"},
    {"select F_name from T_fee where F_name = \"Gas\"", "select F_name from T_fee where F_name = 'Gas'",
     "Gas"},
    {"select F_memo from T_fee where F_memo = 'it''s'", "select F_memo from T_fee where F_memo = 'it''s'",
     "it's"},
};

TEST_P(JetSqlTest, SelectStatementsTranslateAndRun) {
    for (const TCase& c : kSelectCases) {
        SCOPED_TRACE(c.Jet);
        // The text is checked apart from the answer: a failure here alone means that the wording
        // changed but not the meaning, and EXPECT lets the loop go on to the rows and the later
        // cases.
        EXPECT_EQ(JetToSqlite(c.Jet), c.Sqlite);
        EXPECT_EQ(Rows(c.Jet), c.Rows);
    }
}

TEST_P(JetSqlTest, UpdateOverALeftJoinSetsUnmatchedRowsToNull) {
    // The joined table is read by a subquery for each row of T_stock, since the translated UPDATE
    // names a single table. A row without a part gets Null from the subquery, and Null times an
    // amount is Null.
    const String jet = "update (T_stock as td Left join T_part as g on td.F_code = g.F_code) "
                       "set td.F_total = td.F_amount * g.F_price";
    EXPECT_EQ(JetToSqlite(jet),
              "UPDATE T_stock AS td SET F_total = orv_mul(td.F_amount, (SELECT g.F_price FROM T_part AS g "
              "WHERE td.F_code = g.F_code))");
    // Both rows count as changed: 'B' has no match, yet the left join still writes it. For 'A' the
    // value is 2 * 1.5 = 3.
    EXPECT_EQ(Cnn->Execute(jet), 2);
    // "A" matches "a" (text compares without regard to case); "B" has no part: Null.
    EXPECT_EQ(Rows("select F_code, F_total from T_stock order by F_code"), "A,3;B,null");
}

TEST_P(JetSqlTest, UpdateOverAnInnerJoinTouchesOnlyMatchedRows) {
    // A mark that neither row could get from the join, so 'B' still showing 9 proves that it was
    // not written, rather than written with 0 or Null.
    Run("update T_stock set F_total = 9");
    // The WHERE holds for both rows (amounts 2 and 3), so the join condition alone decides that
    // one row changes.
    const String jet = "update T_stock inner join T_part on T_stock.F_code = T_part.F_code "
                       "set T_stock.F_total = T_part.F_price where T_stock.F_amount > 0";
    EXPECT_EQ(Cnn->Execute(jet), 1);
    EXPECT_EQ(Rows("select F_code, F_total from T_stock order by F_code"), "A,1.5;B,9");
}

TEST_P(JetSqlTest, SelectIntoMakesATable) {
    // The translated text is the SELECT without its INTO; the new table's name is not in it, so
    // running that text alone would make no table. Gas, with a Null F_n, does not pass the
    // condition, which leaves only Power.
    EXPECT_EQ(JetToSqlite("select F_name, F_n into T_copy from T_fee where F_n > 5"),
              "select F_name, F_n from T_fee where F_n > 5");
    Run("select F_name, F_n into T_copy from T_fee where F_n > 5");
    EXPECT_EQ(Rows("select * from T_copy"), "Power,7");
}

TEST_P(JetSqlTest, SelectIntoKeepsTheSourceTypesAndCountsTheRowsWritten) {
    // A parameter inside a SELECT INTO has to reach the statement that fills the table. 'EAST'
    // matches Water and Gas, both stored as 'East', hence 2 rows.
    auto into = Query("select F_name, F_flag, F_date, F_price into T_east from T_fee where F_XQname = :area");
    into->Parameters()->ParamByName("area")->SetValue("EAST");
    EXPECT_EQ(into->ExecSQL(), 2);
    EXPECT_EQ(into->RowsAffected(), 2);
    // Sorted by date so that the first record is Water (1 March) and not Gas (2 April); the field
    // checks below read that current record and expect its flag, date and price.
    auto q = Query("select * from T_east order by F_date");
    q->Open();
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName("F_name")->DataType(), ftString);
    EXPECT_EQ(q->FieldByName("F_name")->Size(), 50);
    EXPECT_EQ(q->FieldByName("F_flag")->DataType(), ftBoolean);
    EXPECT_TRUE(q->FieldByName("F_flag")->AsBoolean());
    EXPECT_EQ(q->FieldByName("F_date")->DataType(), ftDateTime);
    EXPECT_EQ(q->FieldByName("F_date")->AsDateTime(), StorageEncodeDate(2026, 3, 1));
    EXPECT_EQ(q->FieldByName("F_price")->AsFloat(), 2.5);
    // The copy keeps the rules of its columns: text size, case, dates.
    EXPECT_THROW(Run("insert into T_east (F_name) values ('" + String(51, 'x') + "')"), EDatabaseError);
    EXPECT_EQ(Rows("select count(*) from T_east where F_name = 'water' and F_date < #2026-04-01#"), "1");
}

TEST_P(JetSqlTest, ATextParameterWrittenIntoADateColumnIsADate) {
    // One query object serves for all the rows, so each ExecSQL must take the values set just
    // before it and keep nothing of the previous run.
    auto ins = Query("insert into T_fee (F_name, F_date) values (:name, :day)");
    const struct {
        const char* Name;
        const char* Day;
    } rows[] = {{"p1", "2024-1-5"}, {"p2", "2024/01/06"}, {"p3", "2024-01-07 08:30"}};
    for (const auto& r : rows) {
        ins->Parameters()->ParamByName("name")->SetValue(r.Name);
        ins->Parameters()->ParamByName("day")->SetValue(r.Day);
        ins->ExecSQL();
    }
    // The upper bound is the start of 8 January and is left out, so p3, at 08:30 on the 7th, is
    // still found. A stored text such as 2024-1-5 would not sort among ISO dates, so this range
    // finds all three only if they were rewritten on the way in.
    EXPECT_EQ(Rows("select F_name, F_date from T_fee where F_date >= #2024-01-05# and F_date < #2024-01-08# "
                   "order by F_date"),
              "p1,2024-01-05;p2,2024-01-06;p3,2024-01-07 08:30:00");
    ins->Parameters()->ParamByName("name")->SetValue("bad");
    // 2024 is a leap year, but February still ends on the 29th. The value is refused and not
    // carried over to 1 March.
    ins->Parameters()->ParamByName("day")->SetValue("2024-02-30");
    try {
        ins->ExecSQL();
        // ADD_FAILURE records the failure without leaving the test, so the count after the block
        // still tells whether a row was written.
        ADD_FAILURE() << "stored";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Data type mismatch in criteria expression.");
    }
    EXPECT_EQ(Rows("select count(*) from T_fee where F_name = 'bad'"), "0");
}

TEST_P(JetSqlTest, APostedTextLongerThanItsColumnIsRefusedAndStaysInTheEditor) {
    auto q = Query("select F_code, F_amount from T_stock");
    q->Open();
    q->Append();
    // Eleven characters, one more than fits, so the refusal is tested right at the limit; the ten
    // set further down are the longest text the column takes.
    q->FieldByName("F_code")->SetAsString("ABCDEFGHIJK"); // the column holds 10 characters
    try {
        q->Post();
        ADD_FAILURE() << "posted";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("The field is too small"), String::npos) << e.Message();
    }
    // A refused Post must leave the record in insert state. If it were dropped or moved back to
    // browsing, the user's other entries would be lost and the next assignment would have no
    // record to go to.
    EXPECT_EQ(q->State(), dsInsert);
    q->FieldByName("F_code")->SetAsString("ABCDEFGHIJ");
    q->Post();
    EXPECT_EQ(Rows("select count(*) from T_stock where F_code = 'abcdefghij'"), "1");
}

TEST_P(JetSqlTest, TheRowsOfTopWithOrderByCanBeEdited) {
    // The translation wraps this SELECT in an outer one that filters on a rank, yet Post must
    // still find the row of T_fee behind it. The highest F_n is 7, held by Power alone, so no tie
    // adds a second row.
    auto q = Query("select top 1 F_name, F_n from T_fee order by F_n desc");
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldCount(), 2); // the rank stays out of sight
    q->Edit();
    q->FieldByName("F_name")->SetAsString("Electricity");
    q->Post();
    // Looked up by F_n, which the edit left alone, so the answer shows that the new name went to
    // the same row.
    EXPECT_EQ(Rows("select F_name from T_fee where F_n = 7"), "Electricity");
}

TEST_P(JetSqlTest, APatternParameterKeepsItsWildcards) {
    // The pattern is put together when the statement runs, so wildcards inside the value cannot be
    // rewritten in the statement's text beforehand. They must work in both styles, * and ? as well
    // as %. With "?as" the whole is '*?as*', which needs one character before "as": Gas has its G.
    auto q = Query("select F_name from T_fee where F_name like '*' & :part & '*' order by F_ID");
    const struct {
        const char* Part;
        const char* Rows;
    } cases[] = {
        {"at", "Water"}, {"W", "Water;Power"}, {"o*r", "Power"}, {"?as", "Gas"}, {"%w%", "Water;Power"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Part);
        // Closed before the value changes, so that the Open below runs the statement again with
        // the new one.
        q->Close();
        q->Parameters()->ParamByName("part")->SetValue(c.Part);
        q->Open();
        String got;
        for (q->First(); !q->Eof(); q->Next())
            got += (got.empty() ? "" : ";") + q->Fields()[0]->AsString();
        EXPECT_EQ(got, c.Rows);
    }
}

TEST_P(JetSqlTest, CreateTableColumnTypesComeBackAsFieldClasses) {
    // COLLATE NOCASE on text and memo columns is what makes plain comparisons ignore case in
    // SQLite. The DEFAULT 0 makes a yes/no column that an INSERT leaves out read as No and not as
    // Null.
    EXPECT_EQ(JetToSqlite("create table T (F_ID counter primary key, F_a text(20), F_b memo, F_c yesno)"),
              "create table T (F_ID INTEGER PRIMARY KEY AUTOINCREMENT, F_a VARCHAR(20) COLLATE NOCASE, "
              "F_b LONGTEXT COLLATE NOCASE, F_c BOOLEAN DEFAULT 0)");
    // Here the key is a constraint at the end of the table, not a word beside the column, and F_ID
    // must still come back as a counter. The types include several spellings: autoincrement for
    // counter, bit for yesno.
    Run("create table T_types (F_ID autoincrement, F_s text(20), F_m memo, F_l long, F_i integer, "
        "F_sh short, F_d double, F_c currency, F_dt datetime, F_b bit, F_bin longbinary, "
        "constraint pk primary key (F_ID))");
    auto q = Query("select * from T_types");
    q->Open();
    // The class tells what the declared type became: integer and long both give TIntegerField, and
    // only short gives TSmallintField. Currency has to come back as TBCDField and not as
    // TFloatField, or amounts would be held as binary fractions.
    const struct {
        const char* Name;
        const char* Class;
    } expected[] = {{"F_ID", "TAutoIncField"}, {"F_s", "TStringField"},  {"F_m", "TMemoField"},
                    {"F_l", "TIntegerField"},  {"F_i", "TIntegerField"}, {"F_sh", "TSmallintField"},
                    {"F_d", "TFloatField"},    {"F_c", "TBCDField"},     {"F_dt", "TDateTimeField"},
                    {"F_b", "TBooleanField"},  {"F_bin", "TBlobField"}};
    ASSERT_EQ(q->FieldCount(), 11);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(q->FieldByName(e.Name)->ClassName(), e.Class);
    }
    EXPECT_EQ(q->FieldByName("F_s")->Size(), 20);
    // The engine hands out the counter's values, so the field does not let a program set one.
    EXPECT_TRUE(q->FieldByName("F_ID")->ReadOnly());
}

TEST_P(JetSqlTest, YesNoColumnsReadMinusOneAsTrue) {
    // Written as the number -1, not as True, so that row 2 checks how the stored number is read.
    // Row 1 was set with True at the start and row 3 with False, which gives true, true, false in
    // order of F_ID.
    Run("update T_fee set F_flag = -1 where F_ID = 2");
    auto q = Query("select F_flag from T_fee order by F_ID");
    q->Open();
    EXPECT_TRUE(q->Fields()[0]->AsBoolean());
    q->Next();
    EXPECT_TRUE(q->Fields()[0]->AsBoolean());
    q->Next();
    EXPECT_FALSE(q->Fields()[0]->AsBoolean());
}

TEST_P(JetSqlTest, DatesAreStoredAsIsoText) {
    auto q = Query("insert into T_fee (F_name, F_date) values ('D', :d)");
    // Half a day added to a date is noon, since the whole part counts days and the fraction is the
    // time. The parameter is written :d in the statement and asked for as "D", which must find the
    // same one.
    q->Parameters()->ParamByName("D")->SetValue(VarFromDateTime(StorageEncodeDate(2026, 5, 4) + 0.5));
    q->ExecSQL();
    // Joining an empty text turns the date into text, so the comparison sees its ISO form and not
    // a value formatted by a field.
    EXPECT_EQ(Rows("select F_date & '' from T_fee where F_name = 'D'"), "2026-05-04 12:00:00");
    EXPECT_EQ(Rows("select F_name from T_fee where F_date > #2026-05-04# and F_date < #2026-05-05#"), "D");
}

TEST_P(JetSqlTest, NamedParametersMatchWithoutRegardToCaseAndRepeat) {
    // Two spellings of one name share a single number, so one value fills both places. The list
    // keeps the first spelling, and its order is that of the numbers: entry 0 is ?1, entry 1 is
    // ?2.
    const TJetStatement s = TranslateJetSql("select * from T where a = :Code or b = :code or c = :Other");
    EXPECT_EQ(s.Sql, "select * from T where a = ?1 or b = ?1 or c = ?2");
    // ASSERT and not EXPECT: the next lines index the list, and a shorter one would be read past
    // its end.
    ASSERT_EQ(s.ParamNames.size(), 2u);
    EXPECT_EQ(s.ParamNames[0], "Code");
    EXPECT_EQ(s.ParamNames[1], "Other");
}

TEST_P(JetSqlTest, OnlyPlainOneTableSelectsAreWritable) {
    // UpdateTable names the table that edits are written to, and empty means the result is
    // read-only. An alias is resolved to the real table's name, as f is in the next statement.
    EXPECT_EQ(TranslateJetSql("select * from T_fee where F_ID = 1").UpdateTable, "T_fee");
    EXPECT_EQ(TranslateJetSql("select f.* from T_fee as f order by F_ID").UpdateTable, "T_fee");
    // From here on a result row no longer stands for exactly one row of one table: joins combine
    // several, and DISTINCT, GROUP BY and sum fold many into one, so there would be no single row
    // to write back to.
    EXPECT_EQ(TranslateJetSql("select * from T_fee left join T_part on 1 = 1").UpdateTable, "");
    EXPECT_EQ(TranslateJetSql("select distinct F_name from T_fee").UpdateTable, "");
    EXPECT_EQ(TranslateJetSql("select F_name, count(*) from T_fee group by F_name").UpdateTable, "");
    EXPECT_EQ(TranslateJetSql("select sum(F_price) from T_fee").UpdateTable, "");
    EXPECT_EQ(TranslateJetSql("select * from T_fee, T_part").UpdateTable, "");
}

TEST_P(JetSqlTest, MalformedStatementsFailWithAMessage) {
    // These three fail on their text alone, with no database asked: a quote that is not closed, a
    // month 13, and TOP with a percentage.
    EXPECT_THROW(JetToSqlite("select * from T where a = 'open"), EJetSqlError);
    EXPECT_THROW(JetToSqlite("select * from T where d = #2026-13-01#"), EJetSqlError);
    EXPECT_THROW(JetToSqlite("select top 5 percent * from T"), EJetSqlError);
    try {
        // Whether a table exists is known only from the database, so this one has to be run. The
        // message must carry the table's name, so that a user can tell which one is missing.
        Run("select * from T_missing");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("T_missing"), String::npos);
    }
}

TEST_P(JetSqlTest, QuotedLiteralsNeverBreakAStatement) {
    const String evil = "x' or '1'='1";
    // Each quote inside the text is doubled, so the whole stays one literal. Undoubled, the first
    // quote would end the literal and the rest would become a condition true for all three rows,
    // giving 3 in the next check instead of 0.
    EXPECT_EQ(JetQuoted(evil), "'x'' or ''1''=''1'");
    EXPECT_EQ(Rows("select count(*) from T_fee where F_name = " + JetQuoted(evil)), "0");
    EXPECT_EQ(Rows("select count(*) from T_fee where F_memo = " + JetQuoted("it's")), "1");
}

// A long run of + and - (a month's 31 day columns, a layout's total of many) gives Jet's answer, as
// a run of three does, taken from the left: whole numbers stay whole, doubles add, texts join, days
// are added to a date, a Null makes the whole Null; up to 4,000 terms (the file refused 2,300, the
// server 3,000). A result column without an alias is named by the nested calls of two on both
// engines.
TEST_P(JetSqlTest, ALongRunOfSumsGivesJetsAnswer) {
    for (int terms : {31, 200, 650, 4000}) {
        SCOPED_TRACE(terms);
        // "-" before every seventh term.
        const auto minus = [](int i) { return i % 7 == 6; };
        // Each text starts with its first term and each expected total with that term's value in
        // row 1, which is why the loop begins at 1. The five expressions grow in step, so all have
        // the same number of terms.
        String whole = "F_n", real = "F_amount", text = "F_name", day = "F_date", withNull = "F_n";
        Int64 wholeTotal = 3;
        double realTotal = 10;
        String textTotal = "Water";
        int days = 0;
        for (int i = 1; i < terms; ++i) {
            const String sign = minus(i) ? " - " : " + ";
            // 2147483647 is the largest 32-bit integer, so the second term already passes that
            // range and the sum has to be carried wider. For 31 terms the terms after the first
            // net to 11 of these and 11 threes; with the leading 3 that is 23622320153.
            whole += sign + (i % 2 ? "2147483647" : "F_n");
            wholeTotal += (minus(i) ? -1 : 1) * (i % 2 ? 2147483647LL : 3LL);
            // 0.25 is exact in binary, so the expected total has no rounding in it and can be
            // compared as text. For 31 terms it is 10 + 11 * 0.25 + 11 * 10 = 122.75.
            real += sign + (i % 2 ? "0.25" : "F_amount");
            realTotal += (minus(i) ? -1 : 1) * (i % 2 ? 0.25 : 10.0);
            // Only + is used here, since - does not join texts; the sign computed above is left
            // out on purpose.
            text += i % 2 ? " + F_XQname" : " + F_name";
            textTotal += i % 2 ? "East" : "Water";
            day += sign + "1";
            // For 31 terms, 26 days are added and 4 taken away (at 6, 13, 20 and 27), a net 22: 1
            // March becomes 23 March.
            days += minus(i) ? -1 : 1;
            // The Null stands halfway, so it has to carry through the terms after it as well as
            // wipe out the sum before it.
            withNull += i == terms / 2 ? sign + "Null" : sign + "F_n";
        }
        const String from = " from T_fee where F_ID = 1";
        EXPECT_EQ(Rows("select " + whole + from), IntToStr(wholeTotal));
        EXPECT_EQ(Rows("select " + real + from), FloatToStr(realTotal));
        EXPECT_EQ(Rows("select " + text + from), textTotal);
        // (The server takes seconds over a run of hundreds of days added to a date.)
        if (terms <= 31) {
            EXPECT_EQ(Rows("select " + day + from),
                      FormatDateTime("yyyy-mm-dd", EncodeDate(2026, 3, 1) + days));
        }
        EXPECT_EQ(Rows("select " + withNull + from), "null");
        // The same run over Gas, whose F_n is Null: here the Null comes from the column and not
        // from a word in the statement.
        EXPECT_EQ(Rows("select " + whole + " from T_fee where F_ID = 3"), "null");
    }
    auto q = Query("select F_n + 1 - F_n, F_n + 1 from T_fee where F_ID = 1");
    q->Open();
    // The nesting shows the order, the addition inside and the subtraction around it. Programs
    // look fields up by these names, so both engines must give the same one.
    EXPECT_EQ(q->Fields()[0]->FieldName(), "orv_sub(orv_add(F_n, 1), F_n)");
    EXPECT_EQ(q->Fields()[1]->FieldName(), "orv_add(F_n, 1)");
    EXPECT_EQ(q->Fields()[0]->AsInteger(), 1);
}

// Jet's answers to the constructs a program of this kind sends: each statement runs (after its
// preparation, if any) against the fixture, inside a transaction rolled back after the case. A
// SELECT gives its rows "a,b;c,d"; another statement the rows it changed. A construct that cannot
// give Jet's answer fails with a message that names it (Error, a part of the message).
struct TJetAnswer {
    const char* Before; // run first ("" for none)
    const char* Jet;
    // Compared only when Error is empty. Empty in both means that the statement succeeds and finds
    // no rows.
    const char* Rows;
    const char* Error;
};

const TJetAnswer kJetAnswers[] = {
    // + joins texts, adds numbers, adds days to a date; Null propagates.
    {"", "select '1' + '2', 1 + 2, '1' + 2", "12,3,3", ""},
    {"", "select F_name + F_XQname from T_fee where F_ID = 1", "WaterEast", ""},
    {"", "select F_name + Null, F_n + Null from T_fee where F_ID = 1", "null,null", ""},
    {"", "select 'a' + 1", "", "Data type mismatch"},
    // Date arithmetic, and a date column compared with it.
    {"", "select #2024-03-01# - 30, #2024-01-31# - #2024-01-01#", "2024-01-31,30", ""},
    {"", "select DateDiff('d', Date(), Date() + 1), DateDiff('d', Date(), Date() - 1)", "1,-1", ""},
    {"", "select F_name from T_fee where F_date >= #2026-04-02# - 1", "Gas", ""},
    {"", "select count(*) from T_fee where F_date < Date() + 36500", "3", ""},
    // Named formats before any pattern.
    {"", "select Format(120.5, 'Fixed'), Format(1234.5, 'Standard'), Format(0.256, 'Percent')",
     "120.50,1,234.50,25.60%", ""},
    {"", "select Format(1234.5, 'General Number'), Format(-1, 'Yes/No'), Format(0, 'Yes/No')",
     "1234.5,Yes,No", ""},
    {"", "select Format(#2024-03-05#, 'yyyy.mm.dd'), Format(F_flag, 'True/False') from T_fee where F_ID = 1",
     "2024.03.05,True", ""},
    // DISTINCTROW: one row per row of the left table of the join.
    {"insert into T_part values ('A', 2)",
     "select distinctrow T_stock.F_code from T_stock inner join T_part on T_stock.F_code = T_part.F_code",
     "A", ""},
    {"insert into T_part values ('A', 2)",
     "select T_stock.F_code from T_stock inner join T_part on T_stock.F_code = T_part.F_code", "A;A", ""},
    // Text compares without regard to case also for functions and expressions.
    {"", "select count(*) from T_fee where Trim(F_XQname) = 'east'", "2", ""},
    {"", "select F_name from T_fee where F_XQname & '' = 'WEST'", "Power", ""},
    {"", "select F_name from T_fee where UCase(F_name) = 'gas' or IIf(F_n = 3, F_name, '') = 'WATER'",
     "Water;Gas", ""},
    // Yes/No: Yes is -1; = -1, = True, <> 0 and Not agree, also for a row set to 1 or -1.
    {"", "select F_name from T_fee where F_flag = -1", "Water", ""},
    // Changing a table's columns keeps its rules.
    {"alter table T_fee drop column F_flag", "update T_fee set F_name = Space(51) where F_ID = 1", "",
     "The field is too small"},
    {"alter table T_fee add column F_ok yesno", "update T_fee set F_ok = 5 where F_ID = 3; ", "1", ""},
    {"", "select count(*) from T_fee where Not F_flag", "2", ""},
    // IsNull and CBool answer True as -1 too, so "= True" finds what they call true.
    {"", "select F_name from T_fee where IsNull(F_memo) = True", "Power", ""},
    {"", "select CBool('yes'), CBool(2), CBool('no') from T_fee where F_ID = 1", "-1,-1,0", ""},
    // String(n, c) repeats a text's first character, or the character of a character code.
    {"", "select String(3, 'xy'), String(3, 65) from T_fee where F_ID = 1", "xxx,AAA", ""},
    {"update T_fee set F_flag = 1 where F_ID = 2", "select F_name, F_flag from T_fee where F_flag = True",
     "Water,True;Power,True", ""},
    {"update T_fee set F_flag = -1 where F_ID = 3",
     "select F_name from T_fee where F_flag <> 0 and F_flag = -1", "Water;Gas", ""},
    {"update T_fee set F_flag = Not F_flag", "select F_name from T_fee where F_flag = True", "Power;Gas", ""},
    // SELECT ... INTO keeps the source columns' types and the case rule.
    {"select F_name, F_flag, F_date, F_price into T_copy from T_fee",
     "select F_name, F_flag, F_date from T_copy where F_name = 'WATER' and F_flag = True and "
     "F_date = #2026-03-01#",
     "Water,True,2026-03-01", ""},
    {"", "select F_name, F_n into T_copy from T_fee where F_n > 1", "2", ""},
    // Text written into a date column is a date when it reads as one.
    {"insert into T_fee (F_name, F_date) values ('d1', '2024-1-5')",
     "select F_name, F_date from T_fee where F_date between #2024-01-01# and #2024-01-31#", "d1,2024-01-05",
     ""},
    {"update T_fee set F_date = '2024/01/06' where F_ID = 3",
     "select F_name from T_fee where F_date = #2024-01-06#", "Gas", ""},
    {"", "insert into T_fee (F_name, F_date) values ('d2', 'next week')", "", "Data type mismatch"},
    {"insert into T_fee (F_name, F_date) values ('t1', '8:05')",
     "select F_name from T_fee where F_date = #08:05#", "t1", ""},
    // GLOB matches with regard to case; a sign + keeps a term as it is.
    {"", "select count(*) from T_fee where F_name GLOB 'W*' or F_name GLOB 'g*'", "1", ""},
    {"", "select F_name from T_fee where F_XQname GLOB '[a-z]*' and not F_name GLOB '*[0-9]*'", "Power", ""},
    {"", "select F_XQname, count(*) from T_fee group by +F_XQname order by F_XQname", "East,2;west,1", ""},
    // LIKE patterns built from parts.
    {"", "select F_name from T_fee where F_name like '*' & 'ate' & '*'", "Water", ""},
    {"", "select F_name from T_fee where F_name like F_XQname & '*'", "", ""},
    {"", "select F_name from T_fee where F_name like Left(F_name, 1) & '?s'", "Gas", ""},
    // A subquery in FROM needs no name (the receipt numbers' highest of today's and those issued).
    {"", "select max(F_n) as F_high from (select F_n from T_fee union all select F_n + 10 from T_fee)", "17", ""},
    // TOP n with ORDER BY gives the ties of the last row.
    {"", "select top 1 F_name from T_fee order by F_XQname", "Water;Gas", ""},
    {"", "select top 2 F_name, F_amount * 2 as twice from T_fee order by twice desc", "Water,20;Power,8", ""},
    {"", "select top 1 F_name from T_fee where F_ID in (select top 1 F_ID from T_fee order by F_n)", "",
     "TOP with ORDER BY in a subquery is not supported"},
    // Statements the translation runs or refuses.
    {"", "insert into T_stock values ('C', 1, 0); insert into T_stock values ('D', 1, 0)", "",
     "Characters found after end of SQL statement"},
    {"", "delete * from T_stock where F_code = 'a'", "1", ""},
    {"", "delete T_stock.* from T_stock", "2", ""},
    {"", "select 7 \\ 2, 7.6 \\ 2, 2 ^ 10, -7 mod 3, 2 + 3 * 4 - 10 / 4", "3,4,1024,-1,11.5", ""},
    {"", "transform sum(F_amount) select F_name from T_fee group by F_name pivot F_XQname", "",
     "TRANSFORM is not supported"},
    {"", "insert into T_stock (F_code) values ('ABCDEFGHIJK')", "", "The field is too small"},
    {"", "update T_fee set F_name = F_name & Space(50) where F_ID = 1", "", "The field is too small"},
    // Out of range: Jet's overflow or division by zero instead of a value.
    {"", "select CLng(1e30)", "", "Overflow"},
    {"", "select CInt(40000)", "", "Overflow"},
    {"", "select DateAdd('m', 1e9, #2024-01-01#)", "", "Overflow"},
    {"", "select DateAdd('s', 1e9, #2000-01-01#), DateAdd('yyyy', 7999, #2000-01-01#)",
     "2031-09-09 01:46:40,9999-01-01", ""},
    {"", "select DateAdd('yyyy', 8000, #2000-01-01#)", "", "Overflow"},
    {"", "select DateSerial(99999, 1, 1)", "", "Overflow"},
    {"", "select Val('1e99999')", "", "Overflow"},
    {"", "select 1 / 0", "", "Division by zero"},
    {"", "select 5 mod 0", "", "Division by zero"},
    {"", "select Space(1e12)", "", "Out of string space"},
    {"", "select String(1e12, 'x')", "", "Out of string space"},
};

TEST_P(JetSqlTest, EachConstructGivesJetsAnswerOrSaysItIsNotSupported) {
    for (const TJetAnswer& c : kJetAnswers) {
        SCOPED_TRACE(c.Jet);
        // One transaction for each case, so the tables it makes or drops and the rows it changes
        // are gone before the next, and the cases can stand in any order.
        Cnn->BeginTrans();
        try {
            // Inside the try, so a preparation that fails is reported as this case's error and
            // does not end the whole loop.
            if (*c.Before) Run(c.Before);
            const String jet = c.Jet;
            String got;
            // A SELECT with INTO returns no rows to read, so it is executed and gives the count it
            // wrote. The search is for lower-case " into " anywhere in the text, so a new case
            // should use that spelling and not have the word inside a literal.
            if (StartsText("select", jet) && jet.find(" into ") == String::npos)
                got = Rows(jet);
            else
                got = IntToStr(Cnn->Execute(jet));
            // Reaching this line means that nothing was thrown, which is wrong for a case that
            // names an error; the rows are printed to show what came instead.
            EXPECT_EQ(*c.Error, '\0') << "no error, rows " << got;
            EXPECT_EQ(got, c.Rows);
        } catch (const Exception& e) {
            // The reverse check: a case with no error named must not throw. Its message is shown,
            // and the part of the message is compared only where one is given.
            EXPECT_NE(*c.Error, '\0') << e.Message();
            if (*c.Error) {
                EXPECT_NE(e.Message().find(c.Error), String::npos) << e.Message();
            }
        }
        // Outside the try, so it runs after a failure too. PostgreSQL refuses further statements
        // in a transaction after an error until it is rolled back.
        Cnn->RollbackTrans();
    }
}

ORV_ON_BOTH_ENGINES(JetSqlTest);

// The server's spelling of each construct the engines write differently (db/SqlDialect.h); the
// statements' answers are checked on both engines above.
TEST(JetSqlServerSpelling, EachDifferenceIsWrittenForTheServer) {
    // The schema is answered by the two functions below instead of a database, so this test runs
    // without a server.
    TJetSchema schema;
    // An empty answer means that the table has no identity key. Only T_fee has one here, whatever
    // the case of its name, so T_part takes the other way of finding a row.
    schema.IdentityKey = [](const String& table) { return String(SameText(table, "T_fee") ? "f_id" : ""); };
    // The table's name is ignored: F_date is a date and F_price is money in whichever table they
    // stand. This is what makes the translation wrap a text or parameter written to F_date in
    // orv_datenorm, while F_name takes its parameter bare.
    schema.ColumnKind = [](const String&, const String& column) {
        return SameText(column, "F_price")  ? TJetColumnKind::Currency
               : SameText(column, "F_date") ? TJetColumnKind::DateTime
                                            : TJetColumnKind::Unknown;
    };
    // PostgreSQL's own rules explain many of the differences. It folds unquoted names to lower
    // case, so a quoted column or table is written in lower case while an alias keeps its own. A
    // number is no condition, hence F_flag <> 0, and an empty IN list is not accepted, hence = ANY
    // ('{}'). It sorts Null as highest, so NULLS FIRST and NULLS LAST restore Null as lowest. A
    // time alone takes the day 1899-12-30.
    const struct {
        const char* Jet;
        const char* Server;
    } cases[] = {
        {"select F_name from T_fee where F_date = #2026-03-01# and F_time = #08:05#",
         "select F_name from T_fee where F_date = timestamp '2026-03-01' and F_time = timestamp '1899-12-30 "
         "08:05:00'"},
        {"select [F_name] as [Name], F_n * 2.5, :Code from [T_Fee]",
         "select \"f_name\" as \"Name\", orv_mul(F_n, 2.5::float8) AS \"F_n * 2.5\", $1 AS \"?1\" from \"t_fee\""},
        {"select F_name from T_part where F_name like 'w*' and F_flag",
         "select F_name from T_part where F_name ILIKE 'w%' ESCAPE '' and (F_flag <> 0)"},
        {"update T_part set F_flag = Not F_flag where Not (F_n) or F_n in ()",
         "update T_part set F_flag = orv_not(F_flag) where (orv_not((F_n)) <> 0) or F_n = ANY ('{}')"},
        {"select F_n + 1 - F_n from T_part",
         "select orv_sub(orv_add(F_n, 1), F_n) AS \"orv_sub(orv_add(F_n, 1), F_n)\" from T_part"},
        {"select top 2 F_name from T_part order by F_n desc, F_name",
         "select F_name from T_part order by F_n desc NULLS LAST, F_name NULLS FIRST FETCH FIRST 2 ROWS WITH TIES"},
        {"select Trim(F_name) & F_n & F_date from T_part",
         "select orv_concat(orv_concat(trim(F_name)::citext, F_n), F_date) AS \"orv_concat(trim(F_name), F_n, "
         "F_date)\" from T_part"},
        {"insert into T_fee (F_name, F_date) values (:name, :day), ('b', #2026-03-01#)",
         "insert into T_fee (F_name, F_date) values ($1, orv_datenorm($2)), ('b', timestamp '2026-03-01')"},
        {"update T_fee set F_date = '8:05', F_n = 1 where F_code GLOB 'A?[0-9]*' group by +F_n",
         "update T_fee set F_date = orv_datenorm('8:05'), F_n = 1 where F_code::text ~ '^A.[0-9].*$' group by F_n"},
        {"select max(F_code) as F_code from (select F_code from T_a union all select F_code from T_b)",
         "select max(F_code) as \"F_code\" from (select F_code from T_a union all select F_code from T_b) AS "
         "\"orv$from1\""},
        {"select distinctrow T_part.F_name from T_part inner join T_fee on T_part.F_n = T_fee.F_n",
         "select T_part.F_name from T_part inner join T_fee on T_part.F_n = T_fee.F_n GROUP BY T_part.ctid, "
         "T_part.F_name"},
        {"create table T (F_ID counter primary key, F_a text(20), F_b memo, F_c yesno, F_d currency, "
         "F_e datetime, F_f double, F_g decimal(10, 2), F_h longbinary, F_i yesno default true)",
         "create table T (F_ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, F_a citext, F_b citext, "
         "F_c smallint DEFAULT 0, F_d orv_currency, F_e timestamp(0), F_f double precision, F_g numeric(10,2), "
         "F_h bytea, F_i smallint default -1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Jet);
        EXPECT_EQ(TranslateJetSql(c.Jet, schema, PostgreSqlDialect()).Sql, c.Server);
    }
    // A row is found by its table's identity key, or by its place where the table has none.
    EXPECT_EQ(TranslateJetSql("select * from T_fee", schema, PostgreSqlDialect()).RowIdSql,
              "select \"f_id\" AS \"orv$rowid\", * from T_fee");
    EXPECT_NE(TranslateJetSql("select * from T_part", schema, PostgreSqlDialect()).RowIdSql.find("ctid"),
              String::npos);
    // The declared types the server keeps beside its own.
    const TJetStatement created =
        TranslateJetSql("create table T (F_ID counter, F_a text(20), F_c yesno)", schema, PostgreSqlDialect());
    // One entry for each column, in the order of the statement, so 1 is F_a and 2 is F_c. They are
    // needed because the server's own types say less: text(20) becomes citext, which has no
    // length, and yesno becomes smallint, which looks like any small number.
    ASSERT_EQ(created.Declarations.size(), 3u);
    EXPECT_EQ(created.Declarations[1].Name, "F_a");
    EXPECT_EQ(created.Declarations[1].Type, "VARCHAR(20)");
    EXPECT_EQ(created.Declarations[2].Type, "BOOLEAN");
}

} // namespace
