// orv_addrun, the call a run of + and - becomes on the file (JetSqlSumRuns.cpp), against the nested
// calls of two it stands for (orv_sub(orv_add(a, b), c) for '+-'): for operands of every kind in
// every place of runs of two, three and six terms, with each step's code, both give a value of the
// same kind with the same bytes, or fail with the same message; and a long run's operands handed
// over in parts (orv_runpart) as they are given one by one.
#include "db/SqliteDatabase.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// The operands, as SQLite literals: Null; whole numbers (the largest, which overflows when more is
// added); doubles (an amount with four decimals, the largest a money column holds, one that
// overflows); texts (a word, one that reads as a number, dates in the stored form); bytes that read
// as a number's text.
const char* const kRunOperands[] = {"NULL",
                                    "3",
                                    "-7",
                                    "9223372036854775807",
                                    "2.5",
                                    "0.0001",
                                    "99999999999.9999",
                                    "1e308",
                                    "'Water'",
                                    "'12'",
                                    "'2026-03-01'",
                                    "'2026-03-15 10:30:00'",
                                    "x'3132'"};
constexpr int kRunOperandCount = static_cast<int>(std::size(kRunOperands));
const char kStepCodes[] = {'+', '-', 'P', 'M'};

const char* StepFunction(char code) {
    return code == '+' ? "orv_add" : code == '-' ? "orv_sub" : code == 'P' ? "orv_cadd" : "orv_csub";
}

class AddRunFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Db.OpenMemory("runs");
        // A column without a type keeps each value as it is written.
        Db.ExecuteSql("create table V (k integer primary key, v)");
        for (int k = 0; k < kRunOperandCount; ++k)
            Db.ExecuteSql("insert into V values (" + IntToStr(k) + ", " + kRunOperands[k] + ")");
    }

    // The run of the codes over operands v1 ... taken from V by the keys ?1 ...: as orv_addrun, or
    // as the nested calls of two.
    std::unique_ptr<TDbStatement> RunStatement(const String& codes, bool folded) {
        const size_t terms = codes.size() + 1;
        String run = folded ? "orv_addrun('" + codes + "', v1.v" : String("v1.v");
        for (size_t i = 2; i <= terms; ++i) {
            const String operand = "v" + std::to_string(i) + ".v";
            run = folded ? run + ", " + operand
                         : String(StepFunction(codes[i - 2])) + "(" + run + ", " + operand + ")";
        }
        if (folded) run += ")";
        String from, where;
        for (size_t i = 1; i <= terms; ++i) {
            from += (i > 1 ? ", V v" : "V v") + std::to_string(i);
            where += (i > 1 ? " and v" : "v") + std::to_string(i) + ".k = ?" + std::to_string(i);
        }
        return Db.Prepare("select " + run + " from " + from + " where " + where);
    }

    // The one value as "kind:bytes" (a double by its bits), or "error: " and the message.
    static String Answer(TDbStatement& st, const std::vector<int>& keys) {
        st.Reset();
        for (size_t i = 0; i < keys.size(); ++i)
            st.Bind(static_cast<int>(i) + 1, Variant(keys[i]));
        try {
            return st.Step() ? ValueOf(st, 0) : String("no row");
        } catch (const Exception& e) {
            return "error: " + e.Message();
        }
    }

    // A column's value of the row stepped to, as Answer gives it.
    static String ValueOf(TDbStatement& st, int column) {
        switch (st.ColumnType(column)) {
        case TDbStatement::stInteger:
            return "whole:" + IntToStr(st.ColumnInt64(column));
        case TDbStatement::stFloat: {
            const double d = st.ColumnDouble(column);
            UInt64 bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            return "double:" + IntToStr(static_cast<Int64>(bits));
        }
        case TDbStatement::stText: {
            size_t length = 0;
            const char* text = st.ColumnText(column, length);
            return "text:" + String(text, length);
        }
        case TDbStatement::stNull:
            return "null";
        default:
            return "bytes:" + st.ColumnBlob(column);
        }
    }

    // Both forms of the run over each of the key lists; at most a few differences are told.
    void ExpectSameAnswers(const String& codes, const std::vector<std::vector<int>>& keyLists) {
        auto folded = RunStatement(codes, true), nested = RunStatement(codes, false);
        for (const std::vector<int>& keys : keyLists) {
            const String a = Answer(*folded, keys), b = Answer(*nested, keys);
            if (a == b) continue;
            String operands;
            for (int k : keys)
                operands += String(operands.empty() ? "" : " ") + kRunOperands[k];
            ADD_FAILURE() << "codes " << codes << ", operands " << operands << ": orv_addrun gives " << a
                          << ", the nested calls " << b;
            if (++Differences >= 10) FAIL() << "more differences not told";
        }
    }

    // A run of random codes drawn from codeChoice over kPartOperands columns of a table W of 150
    // rows (row gives a row's values, with the walk's next), a constant at every ninth place
    // (constant gives it): the operands one by one and in parts of 45 (orv_runpart, its count
    // first) give the same in every row.
    static constexpr int kPartOperands = 100, kPartSize = 45;
    using TNext = std::function<int(int)>;
    void ExpectPartsGiveOperandsOneByOne(UInt64 seed, const String& codeChoice,
                                         const std::function<String(const TNext&, int row)>& row,
                                         const std::function<String(const TNext&)>& constant) {
        String columns;
        for (int c = 1; c <= kPartOperands; ++c)
            columns += ", c" + IntToStr(c);
        Db.ExecuteSql("create table W (k integer primary key" + columns + ")");
        UInt64 state = seed;
        const TNext next = [&state](int range) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<int>((state >> 33) % static_cast<UInt64>(range));
        };
        for (int r = 0; r < 150; ++r)
            Db.ExecuteSql("insert into W values (" + IntToStr(r) + row(next, r) + ")");
        for (int run = 0; run < 16; ++run) {
            String codes, operands[kPartOperands];
            for (int o = 0; o < kPartOperands; ++o) {
                // A column, or a constant at every ninth place.
                operands[o] = o % 9 == 8 ? constant(next) : "c" + IntToStr(o + 1);
                if (o > 0)
                    codes += codeChoice[static_cast<size_t>(next(static_cast<int>(codeChoice.size())))];
            }
            String oneByOne = "orv_addrun('" + codes + "'", inParts = oneByOne;
            for (int o = 0; o < kPartOperands; ++o) {
                oneByOne += ", " + operands[o];
                if (o % kPartSize == 0)
                    inParts += String(o > 0 ? ")" : "") + ", orv_runpart(" +
                               IntToStr(std::min(kPartSize, kPartOperands - o));
                inParts += ", " + operands[o];
            }
            oneByOne += ")";
            inParts += "))";
            // Each form's value in each row; a row whose step fails stops the statement, which goes
            // on from the next row.
            std::unique_ptr<TDbStatement> statements[2];
            const auto valueAt = [&](int form, int r) -> String {
                const String& run = form == 0 ? oneByOne : inParts;
                if (!statements[form])
                    statements[form] =
                        Db.Prepare("select " + run + " from W where k >= " + IntToStr(r) + " order by k");
                try {
                    if (!statements[form]->Step()) return "no row";
                    return ValueOf(*statements[form], 0);
                } catch (const Exception& e) {
                    statements[form].reset();
                    return "error: " + e.Message();
                }
            };
            for (int r = 0; r < 150; ++r) {
                const String a = valueAt(0, r), b = valueAt(1, r);
                if (a == b) continue;
                ADD_FAILURE() << "codes " << codes << ", row " << r << ": one by one " << a << ", in parts "
                              << b;
                if (++Differences >= 10) FAIL() << "more differences not told";
            }
        }
    }

    TSqliteDatabase Db;
    int Differences = 0;
};

// Every operand in every place of runs of two and three terms, with every code of every step.
TEST_F(AddRunFunctionTest, ShortRunsGiveWhatTheNestedCallsGive) {
    for (int terms : {2, 3}) {
        std::vector<std::vector<int>> keyLists;
        std::vector<int> keys(static_cast<size_t>(terms), 0);
        for (;;) {
            keyLists.push_back(keys);
            size_t place = 0;
            while (place < keys.size() && ++keys[place] == kRunOperandCount)
                keys[place++] = 0;
            if (place == keys.size()) break;
        }
        String codes(static_cast<size_t>(terms - 1), '+');
        for (int c = 0; c < (terms == 2 ? 4 : 16); ++c) {
            for (size_t s = 0; s < codes.size(); ++s)
                codes[s] = kStepCodes[(c >> (2 * s)) & 3];
            ExpectSameAnswers(codes, keyLists);
            if (HasFatalFailure()) return;
        }
    }
}

// Runs of six terms: the operands and codes of a fixed pseudo-random walk, each operand in each
// place many times over, and a Null, a text or an overflow coming at every step.
TEST_F(AddRunFunctionTest, LongerRunsGiveWhatTheNestedCallsGive) {
    UInt64 state = 20260301;
    const auto next = [&state](int range) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<UInt64>(range));
    };
    for (int run = 0; run < 64; ++run) {
        String codes;
        for (int s = 0; s < 5; ++s)
            codes += kStepCodes[next(4)];
        std::vector<std::vector<int>> keyLists;
        for (int n = 0; n < 200; ++n) {
            std::vector<int> keys;
            for (int i = 0; i < 6; ++i)
                keys.push_back(next(kRunOperandCount));
            keyLists.push_back(keys);
        }
        ExpectSameAnswers(codes, keyLists);
        if (HasFatalFailure()) return;
    }
}

// A long run hands its operands to orv_addrun in parts (orv_runpart): the steps take them in order
// as they take operands given one by one, whatever their kind (a text's or a blob's bytes kept), in
// whatever part a Null, a text or an overflow comes. Some operands are constants written in the
// statement, also past a part's 32nd place and beside another part.
TEST_F(AddRunFunctionTest, PartsGiveWhatTheOperandsGiveOneByOne) {
    const auto any = [](const TNext& next) { return String(kRunOperands[next(kRunOperandCount)]); };
    ExpectPartsGiveOperandsOneByOne(
        20260302, "+-PM",
        [&](const TNext& next, int) {
            String values;
            for (int c = 1; c <= kPartOperands; ++c)
                values += ", " + any(next);
            return values;
        },
        any);
}

// A part of whole numbers only keeps their values alone, which the plain steps add in a tight
// loop: runs of mostly plain steps over whole numbers, small ones with a few of the largest (so
// the sum overflows in any part, at any place, or comes back within 64 bits), and in every third
// row one operand of another kind, so that some parts hold whole numbers only and some not.
TEST_F(AddRunFunctionTest, PartsOfWholeNumbersGiveWhatTheOperandsGiveOneByOne) {
    const char* const small[] = {"3", "-7", "0", "12", "-1"};
    const char* const large[] = {"9223372036854775807", "-9223372036854775807", "4611686018427387904"};
    const auto smallOne = [&](const TNext& next) {
        return String(small[next(static_cast<int>(std::size(small)))]);
    };
    ExpectPartsGiveOperandsOneByOne(
        20261218, "++++----+-P-M",
        [&](const TNext& next, int row) {
            std::vector<String> cells;
            for (int c = 0; c < kPartOperands; ++c)
                cells.push_back(smallOne(next));
            for (int n = next(4); n > 0; --n)
                cells[static_cast<size_t>(next(kPartOperands))] =
                    large[next(static_cast<int>(std::size(large)))];
            if (row % 3 == 0)
                cells[static_cast<size_t>(next(kPartOperands))] = kRunOperands[next(kRunOperandCount)];
            String values;
            for (const String& cell : cells)
                values += ", " + cell;
            return values;
        },
        smallOne);
}

} // namespace
