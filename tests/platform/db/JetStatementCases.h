// Whole statements over the table of JetFunctionCases.h, with the answers both engines give: the
// constructs that need more than one select list (TOP ... ORDER BY, UPDATE over a join, a value
// written and read back, an aggregate over rows added, a parameter). Each case runs its steps in
// order inside a transaction that is rolled back afterwards, then its query, whose rows (or
// "error: " and a part of the message) are the answer. A parameter (":p") is given the text
// Param.
#pragma once

struct TJetStatementCase {
    const char* Steps[3]; // run in order, up to the first nullptr
    const char* Query;
    const char* Param; // the text every parameter of the steps and the query takes (nullptr: none)
    const char* Expected;
};

inline constexpr TJetStatementCase kJetStatementCases[] = {
    // TOP n ... ORDER BY a key joined with &: the rows after it stay out of the key.
    {{"insert into T_case (F_name, F_area) values ('Gas', 'West')"},
     "select top 1 F_name from T_case order by F_area & F_name",
     nullptr,
     "Water"},
    // UPDATE over a join setting a value joined with &, each part a subquery.
    {{"update T_case as a inner join T_case as b on a.F_ID = b.F_ID set a.F_area = b.F_name & '-' & b.F_area"},
     "select F_area from T_case",
     nullptr,
     "Water-East"},
    // An amount with a fifth decimal is stored as CCur rounds it: the number times 10000 as a
    // double, a half away from zero (12.34565 lies just below its half, 0.03125 is one).
    {{"insert into T_case (F_name, F_price) values ('m', 12.34565)"},
     "select F_price from T_case where F_name = 'm'",
     nullptr,
     "12.3456"},
    {{"update T_case set F_price = 0.03125"}, "select F_price from T_case", nullptr, "0.0313"},
    {{"update T_case set F_price = -0.03125"}, "select F_price from T_case", nullptr, "-0.0313"},
    {{"update T_case set F_price = :p"}, "select F_price from T_case", "12.34565", "12.3456"},
    {{"update T_case set F_price = :p"}, "select F_price from T_case", "x", "error: Data type mismatch"},
    {{"insert into T_case (F_name, F_price) select 'm' as n, F_amount / 3 as p from T_case"},
     "select F_price from T_case where F_name = 'm'",
     nullptr,
     "3.3333"},
    // Avg of money is money: the exact mean, a half away from zero at the ten-thousandth.
    {{"insert into T_case (F_price) values (0.0001)"}, "select Avg(F_price) from T_case", nullptr, "1.2501"},
    {{"insert into T_case (F_price) values (0)", "insert into T_case (F_price) values (0)"},
     "select Avg(F_price) from T_case",
     nullptr,
     "0.8333"},
    {{"update T_case set F_price = Null"}, "select Avg(F_price) from T_case", nullptr, "null"},
    // A text parameter takes part in arithmetic as the number it reads as, and is read as a date
    // beside a date column.
    {{}, "select :p * 2 from T_case", "3", "6"},
    {{}, "select :p * 2 from T_case", "2.5", "5"},
    {{}, "select :p * 2 from T_case", "x", "error: Data type mismatch in criteria expression."},
    {{}, "select count(*) from T_case where F_day = :p", "2026-3-1", "1"},
    {{}, "select count(*) from T_case where F_day between :p and #2026-12-31#", "2026/3/1", "1"},
    {{}, "select count(*) from T_case where F_day > :p", "abc", "error: Data type mismatch in criteria expression."},
};
