// What a statement sent to the server does, as the engine decides it from the text: a write
// never passes as a read (which would take no writers' lock and be sent again after a lost
// connection), however it is spelled: behind a comment, in a WITH, after a read in the same
// text, as a lock on rows, as a query that makes a table, or as a query calling a function not
// known to read (a sequence's number, a function of the database), its name quoted or its schema
// named. Words in strings, quoted names and comments are not taken for what they say. The
// program's own queries, as the translation writes them for the server, stay reads; and the
// functions the program puts on the server are known to read exactly where they may not write.
#include "EngineFixture.h"
#include "JetFunctionCases.h"
#include "JetStatementCases.h"
#include "JetTextCases.h"

#include "db/JetColumnKind.h"
#include "db/JetSql.h"
#include "db/PgInternal.h"
#include "db/PgServerObjects.h"
#include "db/SqlDialect.h"
#include "db/SqliteDatabase.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

struct TKindCase {
    const char* Sql;
    TPgStatementKind Kind;
};

const char* KindName(TPgStatementKind kind) {
    switch (kind) {
    case TPgStatementKind::Reads:
        return "Reads";
    case TPgStatementKind::Session:
        return "Session";
    case TPgStatementKind::WritesRows:
        return "WritesRows";
    case TPgStatementKind::Writes:
        return "Writes";
    }
    return "?";
}

const TKindCase kKindCases[] = {
    // reads
    {"SELECT * FROM t_rec", TPgStatementKind::Reads},
    {"  \n\tselect 1", TPgStatementKind::Reads},
    {"", TPgStatementKind::Reads},
    {"(SELECT 1) UNION (SELECT 2)", TPgStatementKind::Reads},
    {"WITH a AS (SELECT 1) SELECT * FROM a", TPgStatementKind::Reads},
    {"VALUES (1), (2)", TPgStatementKind::Reads},
    {"TABLE t_rec", TPgStatementKind::Reads},
    {"SHOW lock_timeout", TPgStatementKind::Reads},
    {"SELECT f_code FROM t_rec WHERE f_id = $1", TPgStatementKind::Reads},
    {"SELECT orv_add(f_a, f_b) FROM t_rec", TPgStatementKind::Reads},
    {"EXPLAIN UPDATE t_rec SET f_code = 'x'", TPgStatementKind::Reads},
    {"EXPLAIN (ANALYZE) SELECT 1", TPgStatementKind::Reads},
    {"SELECT 'DELETE FROM t_rec; --' FROM t_rec", TPgStatementKind::Reads},
    {"SELECT 'it''s; DELETE FROM t_rec' FROM t_rec", TPgStatementKind::Reads},
    {"SELECT E'it\\'s; DELETE FROM t_rec' FROM t_rec", TPgStatementKind::Reads},
    {"SELECT \"update\", \"into\" FROM t_rec", TPgStatementKind::Reads},
    {"SELECT $$; DELETE FROM t_rec$$, $q$ INSERT $q$", TPgStatementKind::Reads},
    {"SELECT 1 -- DELETE FROM t_rec", TPgStatementKind::Reads},
    {"/* INSERT /* nested */ UPDATE */ SELECT 1", TPgStatementKind::Reads},
    {"SELECT substring(f_code FROM 1 FOR 2) FROM t_rec", TPgStatementKind::Reads},
    // the session's own
    {"SET lock_timeout = 300", TPgStatementKind::Session},
    {"BEGIN", TPgStatementKind::Session},
    {"ROLLBACK", TPgStatementKind::Session},
    {"SAVEPOINT orv_level2", TPgStatementKind::Session},
    {"VACUUM ANALYZE", TPgStatementKind::Session},
    {"DEALLOCATE orv_s1", TPgStatementKind::Session},
    {"PREPARE p AS SELECT 1", TPgStatementKind::Session},
    {"SET x.y = 1; SELECT 1", TPgStatementKind::Session},
    // writes of rows, however spelled
    {"INSERT INTO t_rec (f_code) VALUES ('a')", TPgStatementKind::WritesRows},
    {"-- note\nUPDATE t_rec SET f_code = 'x'", TPgStatementKind::WritesRows},
    {"/* note */ DELETE FROM t_rec", TPgStatementKind::WritesRows},
    {"WITH x AS (SELECT 1 AS a) INSERT INTO t_rec (f_id) SELECT a FROM x", TPgStatementKind::WritesRows},
    {"WITH d AS (DELETE FROM t_rec RETURNING *) SELECT * FROM d", TPgStatementKind::WritesRows},
    {"SELECT * FROM t_rec FOR UPDATE", TPgStatementKind::WritesRows},
    {"SELECT * FROM t_rec FOR NO KEY UPDATE", TPgStatementKind::WritesRows},
    {"SELECT * FROM t_rec FOR SHARE", TPgStatementKind::WritesRows},
    {"SELECT * FROM t_rec FOR KEY SHARE", TPgStatementKind::WritesRows},
    {"SELECT 1; DELETE FROM t_rec", TPgStatementKind::WritesRows},
    {"SELECT 'a\\'; DELETE FROM t_rec; SELECT '", TPgStatementKind::WritesRows},
    {"EXPLAIN ANALYZE DELETE FROM t_rec", TPgStatementKind::WritesRows},
    {"EXPLAIN (ANALYZE, BUFFERS) UPDATE t_rec SET f_code = 'x'", TPgStatementKind::WritesRows},
    {"MERGE INTO t_rec USING t_pick ON true WHEN MATCHED THEN DELETE", TPgStatementKind::WritesRows},
    {"TRUNCATE t_rec", TPgStatementKind::WritesRows},
    // other writes, and what is not known
    {"SELECT * INTO t_copy FROM t_rec", TPgStatementKind::Writes},
    {"SELECT nextval('t_rec_f_id_seq')", TPgStatementKind::Writes},
    {"SELECT setval('t_rec_f_id_seq', 10)", TPgStatementKind::Writes},
    {"CREATE TABLE t_new (a int)", TPgStatementKind::Writes},
    {"-- make it\nDROP TABLE t_rec", TPgStatementKind::Writes},
    {"CALL orv_proc()", TPgStatementKind::Writes},
    {"DO $$BEGIN DELETE FROM t_rec; END$$", TPgStatementKind::Writes},
    {"EXECUTE orv_s1", TPgStatementKind::Writes},
    {"COMMIT", TPgStatementKind::Writes},
    {"END", TPgStatementKind::Writes},
    {"PREPARE TRANSACTION 'x'", TPgStatementKind::Writes},
    {"ROLLBACK PREPARED 'x'", TPgStatementKind::Writes},
    {"LOCK TABLE t_rec", TPgStatementKind::Writes},
    {"BEGIN; INSERT INTO t_rec (f_code) VALUES ('a'); COMMIT", TPgStatementKind::Writes},
    {"frobnicate t_rec", TPgStatementKind::Writes},
    // functions: a read only where every function called is known to read
    {"SELECT count(*), max(f_code), coalesce(min(f_id), 0) FROM t_rec", TPgStatementKind::Reads},
    {"SELECT \"count\"(*) FROM t_rec", TPgStatementKind::Reads},
    {"SELECT pg_catalog.count(*), pg_catalog.\"lower\"(f_code) FROM t_rec", TPgStatementKind::Reads},
    {"SELECT rank() OVER (PARTITION BY f_a ORDER BY f_b), count(*) FILTER (WHERE f_a > 0) FROM t_rec",
     TPgStatementKind::Reads},
    {"SELECT CAST(f_a AS numeric(19,4)), f_b::character varying(10) FROM t_rec", TPgStatementKind::Reads},
    {"SELECT f_id FROM t_rec WHERE f_id IN (SELECT max(f_id) FROM t_rec) AND NOT EXISTS (SELECT 1)",
     TPgStatementKind::Reads},
    {"SELECT * FROM t_rec r JOIN t_pick p USING (f_code) WHERE (r.f_id, p.f_id) = ANY (VALUES (1, 2))",
     TPgStatementKind::Reads},
    {"SELECT orv_concat(orv_nz(f_code, 'x'), orv_left(f_code, 2)) FROM t_rec", TPgStatementKind::Reads},
    {"SELECT 'bump(1)', \"bump\" FROM t_rec /* bump(2) */ -- bump(3)", TPgStatementKind::Reads},
    {"EXPLAIN SELECT bump(1)", TPgStatementKind::Reads},
    {"SELECT \"nextval\"('t_rec_f_id_seq')", TPgStatementKind::Writes},
    {"SELECT pg_catalog.\"nextval\"('t_rec_f_id_seq')", TPgStatementKind::Writes},
    {"SELECT pg_catalog.nextval('t_rec_f_id_seq')", TPgStatementKind::Writes},
    {"SELECT U&\"nextval\"('t_rec_f_id_seq')", TPgStatementKind::Writes},
    {"select bump(1)", TPgStatementKind::Writes},
    {"SELECT f_code FROM t_rec WHERE bump(f_id) > 0", TPgStatementKind::Writes},
    {"SELECT * FROM bump_rows()", TPgStatementKind::Writes},
    {"SELECT public.bump(1)", TPgStatementKind::Writes},
    {"SELECT public.lower(f_code) FROM t_rec", TPgStatementKind::Writes},
    {"SELECT \"Count\"(*) FROM t_rec", TPgStatementKind::Writes},
    {"SELECT \"in\"(1)", TPgStatementKind::Writes},
    {"VALUES (bump(1))", TPgStatementKind::Writes},
    {"WITH b AS (SELECT bump(1)) SELECT * FROM b", TPgStatementKind::Writes},
    {"EXPLAIN ANALYZE SELECT bump(1)", TPgStatementKind::Writes},
    {"SELECT pg_advisory_lock(1)", TPgStatementKind::Writes},
    {"SELECT pg_notify('c', 'x')", TPgStatementKind::Writes},
    {"SELECT lo_import('/tmp/x')", TPgStatementKind::Writes},
    {"SELECT dblink_exec('x', 'DELETE FROM t')", TPgStatementKind::Writes},
    {"SELECT set_config('x.y', '1', false)", TPgStatementKind::Writes},
    {"WITH x AS (INSERT INTO t_rec (f_id) VALUES (1) ON CONFLICT (f_id) DO NOTHING RETURNING f_id) SELECT * "
     "FROM x",
     TPgStatementKind::WritesRows},
};

TEST(PgStatementKind, NoWritePassesAsARead) {
    for (const TKindCase& c : kKindCases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_STREQ(KindName(PgStatementKindOf(c.Sql)), KindName(c.Kind));
        EXPECT_EQ(PgStatementWrites(c.Sql), c.Kind >= TPgStatementKind::WritesRows);
    }
}

// The parameters a statement takes: its highest $n, read as the server reads the text (not in a
// string, a quoted name, a comment, nor as part of a name).
TEST(PgParamCount, TheHighestParameterOutsideStringsNamesAndComments) {
    const struct {
        const char* Sql;
        int Count;
    } cases[] = {
        {"SELECT 1", 0},
        {"SELECT $1, $2 FROM t WHERE a = $1", 2},
        {"SELECT $10 + $2", 10},
        {"SELECT '$3', $1", 1},
        {"SELECT E'it\\'s $4', $1", 1},
        {"SELECT $1 -- and $5", 1},
        {"SELECT $1 /* $6 /* $7 */ $8 */", 1},
        {"SELECT $$ $9 $$, $q$ $9 $q$, $2", 2},
        {"SELECT a$1, \"$3\" FROM t", 0},
        {"SELECT $99999999999", 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(PgParamCount(c.Sql), c.Count);
    }
}

// The kinds of the columns the case tables declare ("create table T (F_a text(10), ...)"), as the
// engine reads them from the database.
TJetColumnKindOf CaseColumnKinds() {
    std::map<String, TJetColumnKind> kinds;
    for (const char* table : {kJetFunctionCaseTable[0], kJetTextCaseTable[0]}) {
        const String sql = table;
        const String name = LowerCase(Trim(sql.substr(13, sql.find('(') - 13)));
        const String columns = sql.substr(sql.find('(') + 1, sql.rfind(')') - sql.find('(') - 1);
        int depth = 0;
        String column;
        for (const char c : columns + ",") {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (c != ',' || depth > 0) {
                column += c;
                continue;
            }
            column = Trim(column);
            int size = 0;
            kinds[name + "." + LowerCase(column.substr(0, column.find(' ')))] =
                JetColumnKindOf(column.substr(column.find(' ') + 1), size);
            column.clear();
        }
    }
    return [kinds](const String& table, const String& column) {
        const auto found = kinds.find(LowerCase(table) + "." + LowerCase(column));
        return found == kinds.end() ? TJetColumnKind::Unknown : found->second;
    };
}

// Every query of the cases both engines answer, as the translation writes it for the server
// (functions, text and whole statements), stays a read: sent again after a lost connection,
// without the writers' lock. A case that is no query, or fails in the translation, is no read to
// keep.
TEST(PgStatementKind, TheProgramsTranslatedQueriesStayReads) {
    std::vector<String> queries;
    for (const TJetFunctionCase& c : kJetFunctionCases)
        if (!StartsStr("error:", c.Expected)) queries.push_back(String("select ") + c.Jet + " from T_case");
    for (const TJetTextCase& c : kJetTextCases)
        if (!StartsStr("error:", c.Expected)) queries.push_back(c.Jet);
    for (const TJetStatementCase& c : kJetStatementCases)
        if (!StartsStr("error:", c.Expected)) queries.push_back(c.Query);
    const TJetSchema schema{CaseColumnKinds(), {}, {}};
    int translated = 0;
    for (const String& query : queries) {
        SCOPED_TRACE(query);
        TJetStatement statement;
        try {
            statement = TranslateJetSql(query, schema, PostgreSqlDialect());
        } catch (const EJetSqlError&) {
            continue;
        }
        if (!statement.IsSelect) continue;
        ++translated;
        EXPECT_STREQ(KindName(PgStatementKindOf(statement.Sql)), "Reads") << statement.Sql;
    }
    EXPECT_GT(translated, static_cast<int>(queries.size()) * 9 / 10);
}

// The functions the program's objects give the statements on the server (not its inner orv__
// ones, nor the citext extension's, nor the triggers'): a query calling one is a read exactly
// where the server holds the function to writing nothing (declared IMMUTABLE or STABLE) or it
// reads the clock alone. A function added for the statements, or one that comes to write, shows
// here.
TEST(PgStatementKind, TheProgramsServerFunctionsAreKnownToReadExactlyWhereTheyWriteNothing) {
    const TPgTestDatabase database = EngineTestServer().NewDatabase();
    const String rows = TPgTestServer::Psql(
        database.ConnInfo(),
        "select p.proname, bool_and(p.provolatile <> 'v') from pg_proc p where p.pronamespace = "
        "current_schema()::regnamespace and p.proname not like 'orv\\_\\_%' and p.prorettype <> "
        "'trigger'::regtype and p.prokind in ('f', 'a') and not exists (select 1 from pg_depend d where "
        "d.classid = 'pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e') group by p.proname "
        "order by 1;");
    int functions = 0;
    for (const String& row : SplitString(rows, "\n")) {
        if (row.empty()) continue;
        const String name = row.substr(0, row.find('|'));
        const bool declaredReading = row.substr(row.find('|') + 1) == "t";
        const bool clock = name == "orv_now" || name == "orv_date" || name == "orv_time";
        SCOPED_TRACE(name);
        ++functions;
        EXPECT_EQ(PgStatementKindOf("SELECT " + name + "(1)") == TPgStatementKind::Reads,
                  declaredReading || clock);
    }
    EXPECT_GT(functions, 50);
}

// The program's functions of each engine are the one list's (db/JetSql.h: ProgramFunctions): the
// file registers on every connection the names of its side and no other, the server's script makes
// those of its side and no other (its inner orv__ functions but the one statements call aside).
std::set<String> ListedNames(TFunctionSide side) {
    std::set<String> names;
    for (const TProgramFunction& f : ProgramFunctions())
        if (f.Side == side || f.Side == TFunctionSide::Both) names.insert(f.Name);
    return names;
}

TEST(ProgramFunctions, TheFileRegistersTheListsFunctionsAndNoOther) {
    TSqliteDatabase db;
    db.OpenMemory("functions");
    auto st = db.Prepare("select distinct name from pragma_function_list where name like 'orv%' order by 1");
    std::set<String> registered;
    while (st->Step())
        registered.insert(VarToStr(st->ColumnValue(0)));
    std::set<String> listed = ListedNames(TFunctionSide::File);
    EXPECT_EQ(registered, listed);
}

TEST(ProgramFunctions, TheServerHoldsTheListsFunctionsAndNoOther) {
    const TPgTestDatabase database = EngineTestServer().NewDatabase();
    const String rows = TPgTestServer::Psql(
        database.ConnInfo(),
        "select distinct p.proname from pg_proc p where p.pronamespace = current_schema()::regnamespace and "
        "(p.proname not like 'orv\\_\\_%' or p.proname = 'orv__same_run') and p.prorettype <> "
        "'trigger'::regtype and p.prokind in ('f', 'a') and not exists (select 1 from pg_depend d where "
        "d.classid = 'pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e') order by 1;");
    std::set<String> made;
    for (const String& row : SplitString(rows, "\n"))
        if (!row.empty()) made.insert(row);
    EXPECT_EQ(made, ListedNames(TFunctionSide::Server));
}

} // namespace
