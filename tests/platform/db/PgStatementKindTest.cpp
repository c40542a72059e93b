// What a statement sent to the server does, as the engine decides it from the text: a write
// never passes as a read (which would take no writers' lock and be sent again after a lost
// connection), however it is spelled: behind a comment, in a WITH, after a read in the same
// text, as a lock on rows, as a query that makes a table or takes a sequence's number. Words in
// strings, quoted names and comments are not taken for what they say.
#include "db/PgInternal.h"

#include <gtest/gtest.h>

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
};

TEST(PgStatementKind, NoWritePassesAsARead) {
    for (const TKindCase& c : kKindCases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_STREQ(KindName(PgStatementKindOf(c.Sql)), KindName(c.Kind));
        EXPECT_EQ(PgStatementWrites(c.Sql), c.Kind >= TPgStatementKind::WritesRows);
    }
}

} // namespace
