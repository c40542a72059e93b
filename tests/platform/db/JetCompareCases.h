// Comparisons as Jet makes them, whatever their operands are, with the answers both engines give:
// texts compare without regard to case however they are written (a concatenation in parentheses,
// Replace's value, a literal against a literal, a parameter, a subquery's value), and a parameter
// bound as a text that holds a number compares and computes as that number (one that holds none
// is a type mismatch), a Null one as Null, where it stands beside a number, is signed or summed;
// beside a text it stays a text. Money stays exact through IIf and Nz with a parameter beside it.
// Each case is a whole statement over the rows below, its parameter (":p", every place) bound as
// the kind it names, and its answer: the rows as "a,b;c,d" (a Null as "null"), or "error: " and a
// part of the message.
#pragma once

#include "JetStatementCases.h"

inline constexpr const char* kJetCompareCaseTable[] = {
    "create table T_cmp (F_ID counter, F_t text(20), F_u text(20), F_m double, F_m2 currency, F_b yesno, F_n long)",
    "insert into T_cmp (F_t, F_u, F_m, F_m2, F_b, F_n) values ('abc', 'abc', 2, 12.3388, True, 10)", // 1
    "insert into T_cmp (F_t, F_u, F_m, F_m2, F_b, F_n) values ('ABC', 'bc', 3, 0.015, True, -2)",    // 2
    "insert into T_cmp (F_t, F_b) values ('x', False)",                                              // 3
};

struct TJetCompareCase {
    const char* Jet;
    const char* Param; // nullptr: none
    TCaseParam ParamKind;
    const char* Expected;
};

inline constexpr TJetCompareCase kJetCompareCases[] = {
    // Texts compared without regard to case, whatever yields them.
    {"select F_ID from T_cmp where (F_t & '') in ('abc', 'aabc', 'abcx') order by F_ID", nullptr, TCaseParam::Text,
     "1;2"},
    {"select F_ID from T_cmp where ('A' & F_u) in ('aabc', 'x') order by F_ID", nullptr, TCaseParam::Text, "1"},
    {"select F_ID from T_cmp where Replace(F_t, 'x', 'y') in ('abc', 'x') order by F_ID", nullptr, TCaseParam::Text,
     "1;2"},
    {"select F_ID from T_cmp where Replace(F_t, 'x', 'y') > 'ABC' order by F_ID", nullptr, TCaseParam::Text, "3"},
    {"select F_ID from T_cmp where F_t = Replace(F_u, 'x', 'y') order by F_ID", nullptr, TCaseParam::Text, "1"},
    {"select F_ID from T_cmp where F_t in (select Replace(F_u, 'q', 'r') from T_cmp) order by F_ID", nullptr,
     TCaseParam::Text, "1;2"},
    {"select F_ID from T_cmp where (select Max(F_u & '') from T_cmp where F_ID = 2) = 'BC' order by F_ID", nullptr,
     TCaseParam::Text, "1;2;3"},
    {"select F_ID from T_cmp where IIf(F_b, 'Yes', 'No') = 'yes' order by F_ID", nullptr, TCaseParam::Text, "1;2"},
    {"select F_ID from T_cmp where F_t & '' between 'AB' and 'ABD' order by F_ID", nullptr, TCaseParam::Text, "1;2"},
    {"select IIf('Green Park' = 'green park', 'T', 'F') from T_cmp where F_ID = 1", nullptr, TCaseParam::Text, "T"},
    {"select F_ID from T_cmp where 'ABC' in ('abc') order by F_ID", nullptr, TCaseParam::Text, "1;2;3"},
    {"select F_ID from T_cmp where 'ABC' in (F_t, F_u) order by F_ID", nullptr, TCaseParam::Text, "1;2"},
    {"select F_ID from T_cmp where Replace(F_t, 'x', 'y') like 'A*' order by F_ID", nullptr, TCaseParam::Text, "1;2"},
    // A parameter beside a text stays a text, and compares so; a number bound beside a text column
    // compares as its text, as the column reads it.
    {"select F_ID from T_cmp where :p = 'ABC' order by F_ID", "abc", TCaseParam::Text, "1;2;3"},
    {"select F_ID from T_cmp where F_t = :p order by F_ID", "aBC", TCaseParam::Text, "1;2"},
    {"select F_ID from T_cmp where :p in (select F_t from T_cmp where F_ID > 1) order by F_ID", "aBc", TCaseParam::Text,
     "1;2;3"},
    {"select F_ID from T_cmp where F_t > :p order by F_ID", "2", TCaseParam::Whole, "1;2;3"},
    {"select F_ID from T_cmp where F_t > :p order by F_ID", "2.5", TCaseParam::Double, "1;2;3"},
    // A parameter beside a number: the number a text holds, Null, or a type mismatch.
    {"select F_ID from T_cmp where F_m * 2 > :p order by F_ID", "5", TCaseParam::Text, "2"},
    {"select F_ID from T_cmp where F_m * 2 > :p order by F_ID", "5", TCaseParam::Double, "2"},
    {"select F_ID from T_cmp where F_m * 2 > :p order by F_ID", "5", TCaseParam::Money, "2"},
    {"select F_ID from T_cmp where F_m * 2 > :p order by F_ID", nullptr, TCaseParam::Null, ""},
    {"select F_ID from T_cmp where F_m * 2 > :p order by F_ID", "abc", TCaseParam::Text,
     "error: Data type mismatch in criteria expression."},
    {"select IIf(:p = 10, 'eq', 'ne') from T_cmp where F_ID = 1", "10", TCaseParam::Text, "eq"},
    {"select IIf(:p = 10, 'eq', 'ne') from T_cmp where F_ID = 1", "10.0", TCaseParam::Text, "eq"},
    {"select IIf(:p = 0, 0, F_m / :p) from T_cmp where F_ID = 1", "0", TCaseParam::Text, "0"},
    {"select IIf(:p = 0, 0, F_m / :p) from T_cmp where F_ID = 1", "4", TCaseParam::Text, "0.5"},
    {"select F_ID from T_cmp where :p > 0 order by F_ID", "-2.5", TCaseParam::Text, ""},
    {"select F_ID from T_cmp where :p > 0 order by F_ID", "2.5", TCaseParam::Text, "1;2;3"},
    {"select F_ID from T_cmp where :p between 1 and 3 order by F_ID", "2.5", TCaseParam::Text, "1;2;3"},
    {"select F_ID from T_cmp where F_n < :p order by F_ID", "2.5", TCaseParam::Text, "2"},
    {"select F_ID from T_cmp where F_n in (:p, 3) order by F_ID", "10", TCaseParam::Text, "1"},
    {"select F_ID from T_cmp where F_n = :p order by F_ID", "x", TCaseParam::Text,
     "error: Data type mismatch in criteria expression."},
    // Signed, summed, in IIf's branch or Nz beside a number: a number likewise.
    {"select -:p from T_cmp where F_ID = 1", "2", TCaseParam::Text, "-2"},
    {"select -:p from T_cmp where F_ID = 1", nullptr, TCaseParam::Null, "null"},
    {"select -:p from T_cmp where F_ID = 1", "1.5", TCaseParam::Money, "-1.5"},
    {"select -:p from T_cmp where F_ID = 1", "x", TCaseParam::Text, "error: Data type mismatch in criteria expression."},
    {"select Sum(:p) from T_cmp", "2", TCaseParam::Text, "6"},
    {"select Sum(:p) from T_cmp", nullptr, TCaseParam::Null, "null"},
    {"select Sum(:p) from T_cmp", "1.5", TCaseParam::Double, "4.5"},
    {"select IIf(:p is null, 0, 100 / :p) from T_cmp where F_ID = 1", "4", TCaseParam::Text, "25"},
    {"select IIf(:p is null, 0, 100 / :p) from T_cmp where F_ID = 1", nullptr, TCaseParam::Null, "0"},
    {"select IIf(:p is null, F_n, :p) from T_cmp order by F_ID", "3", TCaseParam::Text, "3;3;3"},
    {"select Nz(:p, 0) from T_cmp where F_ID = 1", "abc", TCaseParam::Text, "abc"},
    // Money beside a parameter in IIf and Nz stays exact: 0.015 at two places is 0.02, a quantity
    // times it rounds once.
    {"select Format(IIf(F_b, F_m2, :p), 'Currency') from T_cmp order by F_ID", "0", TCaseParam::Text,
     "￥12.34;￥0.02;￥0.00"},
    {"select Format(IIf(F_b, F_m2, :p), 'Currency') from T_cmp order by F_ID", nullptr, TCaseParam::Null,
     "￥12.34;￥0.02;null"},
    {"select Format(IIf(F_b, F_m2, :p), 'Currency') from T_cmp order by F_ID", "0.015", TCaseParam::Money,
     "￥12.34;￥0.02;￥0.02"},
    {"select Format(IIf(F_b, F_m2, :p), 'Currency') from T_cmp order by F_ID", "0.015", TCaseParam::Double,
     "￥12.34;￥0.02;￥0.02"},
    {"select Format(Nz(F_m2, :p), 'Currency') from T_cmp order by F_ID", nullptr, TCaseParam::Null,
     "￥12.34;￥0.02;null"},
    {"select Nz(F_m2, :p) * 1.15 from T_cmp order by F_ID", "1", TCaseParam::Text, "14.1896;0.0173;1.15"},
    {"select Nz(F_m2, :p) * 1.15 from T_cmp order by F_ID", nullptr, TCaseParam::Null, "14.1896;0.0173;null"},
    {"select Nz(F_m2, :p) * 1.15 from T_cmp order by F_ID", "1", TCaseParam::Money, "14.1896;0.0173;1.15"},
    {"select Nz(F_m2, :p) * 1.15 from T_cmp order by F_ID", "1", TCaseParam::Double, "14.1896;0.0173;1.15"},
};
