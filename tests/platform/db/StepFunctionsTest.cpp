// orv_keep, orv_kept and orv_steps, which the steps of an expression nested deeper than the file's
// parser takes are worked out with (JetSqlFileSteps.cpp): a value kept comes back as it was, of its
// kind, and a place the statement cannot have numbered is an error, not another place.
#include "db/SqliteDatabase.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

namespace {

class StepFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { Db.OpenMemory("steps"); }

    // The one value of the statement as "kind value", or "error: " and the message.
    String Answer(const String& sql) {
        try {
            auto st = Db.Prepare(sql);
            if (!st->Step()) return "no row";
            switch (st->ColumnType(0)) {
            case TDbStatement::stInteger:
                return "whole " + IntToStr(st->ColumnInt64(0));
            case TDbStatement::stFloat:
                return "double " + FloatToStr(st->ColumnDouble(0));
            case TDbStatement::stText: {
                size_t length = 0;
                const char* text = st->ColumnText(0, length);
                return "text " + String(text, length);
            }
            case TDbStatement::stNull:
                return "null";
            default:
                return "bytes " + st->ColumnBlob(0);
            }
        } catch (const Exception& e) {
            return "error: " + e.Message();
        }
    }

    TSqliteDatabase Db;
};

TEST_F(StepFunctionsTest, AValueKeptComesBackAsItWas) {
    const struct {
        const char* Value;
        const char* Kept;
    } cases[] = {
        {"NULL", "null"},
        {"-9223372036854775808", "whole -9223372036854775808"},
        {"2.5", "double 2.5"},
        {"'Water'", "text Water"},
        {"'12'", "text 12"},
        {"x'3132'", "bytes 12"},
    };
    for (const auto& c : cases) {
        // Kept in a place a value was kept in before, and read after another place was kept.
        EXPECT_EQ(Answer(String("select orv_steps(orv_keep(3, 'before'), orv_keep(3, ") + c.Value +
                         "), orv_keep(4, 1), orv_kept(3))"),
                  c.Kept)
            << c.Value;
        EXPECT_EQ(Answer(String("select orv_keep(5, ") + c.Value + ")"), c.Kept) << c.Value;
    }
    EXPECT_EQ(Answer("select orv_kept(9)"), "null");
    EXPECT_EQ(Answer("select orv_steps('a', 'b', 7)"), "whole 7");
}

TEST_F(StepFunctionsTest, APlaceNoStatementNumbersIsAnError) {
    for (const char* place : {"0", "-1", "65537", "'1'", "1.5", "NULL"}) {
        EXPECT_EQ(Answer(String("select orv_keep(") + place + ", 1)"),
                  "error: There is no such place for a value kept.")
            << place;
        EXPECT_EQ(Answer(String("select orv_kept(") + place + ")"), "error: There is no such place for a value kept.")
            << place;
    }
    EXPECT_EQ(Answer("select orv_steps(orv_keep(65536, 8), orv_kept(65536))"), "whole 8");
}

} // namespace
