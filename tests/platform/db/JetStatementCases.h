// Whole statements over the table of JetFunctionCases.h, with the answers both engines give: the
// constructs that need more than one select list (TOP ... ORDER BY, UPDATE over a join, a value
// written and read back, an aggregate over rows added, a parameter). Each case runs its steps in
// order inside a transaction that is rolled back afterwards, then its query, whose rows (or
// "error: " and a part of the message) are the answer. A parameter (":p") is given Param: as a
// text, or as the whole number, the amount (a Currency) or the double it reads as, or Null.
#pragma once

enum class TCaseParam { Text, Whole, Money, Double, Null };

struct TJetStatementCase {
    const char* Steps[3]; // run in order, up to the first nullptr
    const char* Query;
    const char* Param; // what every parameter of the steps and the query takes (nullptr: none)
    const char* Expected;
    TCaseParam ParamKind = TCaseParam::Text;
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
    // Only the statements Jet has: any other kind is one engine's own, refused alike before either
    // engine runs it (the row stays).
    {{"truncate table T_case"}, "select count(*) from T_case", nullptr, "error: Invalid SQL statement"},
    {{"set search_path = pg_temp"}, "select count(*) from T_case", nullptr, "error: Invalid SQL statement"},
    {{"delete from T_case", "create trigger t_keep before insert on T_case for each row execute function f()"},
     "select count(*) from T_case",
     nullptr,
     "error: Invalid SQL statement"},
    {{"create temp table T_other (F_x long)"}, "select count(*) from T_case", nullptr, "error: Invalid SQL statement"},
    {{"drop sequence t_case_f_id_seq"}, "select count(*) from T_case", nullptr, "error: Invalid SQL statement"},
    {{}, "pragma table_info(T_case)", nullptr, "error: Invalid SQL statement"},
    {{}, "show search_path", nullptr, "error: Invalid SQL statement"},
    {{}, "with a as (select F_n from T_case) select F_n from a", nullptr, "error: Invalid SQL statement"},
    {{}, "values (1)", nullptr, "error: Invalid SQL statement"},
    {{"vacuum"}, "select count(*) from T_case", nullptr, "error: Invalid SQL statement"},
    {{"begin"}, "select count(*) from T_case", nullptr, "error: Invalid SQL statement"},
    // Money stays money through what gives back its argument (Nz, IIf, Round, Abs, Int, Max, a
    // sign) and through a parameter bound as money: exact, where the file's double of 1.005 lies
    // below the half.
    {{"update T_case set F_price = 1.005"}, "select Format(Nz(F_price, 0), 'Currency') from T_case", nullptr, "￥1.01"},
    {{"update T_case set F_price = 1.005", "insert into T_case (F_price) values (1.125)",
      "insert into T_case (F_price) values (1.125)"},
     "select Format(Sum(Nz(F_price, 0)), '0.00') from T_case",
     nullptr,
     "3.26"},
    {{"update T_case set F_price = 1.005", "insert into T_case (F_price) values (2.025)",
      "insert into T_case (F_price) values (3.335)"},
     "select count(*) from T_case where F_price - Round(F_price, 2) = 0.005",
     nullptr,
     "2"},
    {{"update T_case set F_price = 1.0001, F_nomoney = 1"}, "select -F_price + Nz(F_nomoney, 0) from T_case", nullptr,
     "-0.0001"},
    {{"update T_case set F_price = 1.005"}, "select Format(IIf(F_n > 2, F_price, Null), '0.00') from T_case", nullptr,
     "1.01"},
    {{"update T_case set F_price = 1.005"}, "select Format(IIf(F_n > 5, 0, -F_price), '0.00') from T_case", nullptr,
     "-1.01"},
    {{"update T_case set F_price = 1.005"}, "select Format(Round(F_price, 3) * 1, '0.00') from T_case", nullptr, "1.01"},
    {{"update T_case set F_price = 1.005"}, "select Format(Abs(F_price) + Int(F_price), '0.00') from T_case", nullptr,
     "2.01"},
    {{"update T_case set F_price = 1.005"}, "select Format(Max(F_price), '0.00') from T_case", nullptr, "1.01"},
    {{}, "select Format(:p, '0.00') from T_case", "0.015", "0.02", TCaseParam::Money},
    {{}, "select Format(:p + :p + :p, '0.00') from T_case", "0.005", "0.02", TCaseParam::Money},
    {{}, "select Format(:p * 3, '0.000') from T_case", "0.005", "0.015", TCaseParam::Money},
    {{}, "select Format(F_price - :p, '0.00') from T_case", "1.495", "1.01", TCaseParam::Money},
    {{"update T_case set F_price = :p"}, "select count(*) from T_case where F_price = :p", "1.0051", "1",
     TCaseParam::Money},
    // A condition with a Null to convert on one row and the other row excluded by another operand.
    {{"insert into T_case (F_name) values ('Gas')"},
     "select count(*) from T_case where CStr(F_n) <> F_name and F_n > 0",
     nullptr,
     "error: Invalid use of Null"},
    // IIf takes the branch its condition chooses: no division by the 0 it excludes.
    {{"update T_case set F_n = 0"}, "select count(*) from T_case where IIf(F_n = 0, False, 10 / F_n > 1)", nullptr,
     "0"},
    {{"update T_case set F_n = 0"}, "select IIf(F_n = 0, False, 10 / F_n > 1) from T_case", nullptr, "0"},
    // A LONG at its lowest negated, or its size: no LONG holds it, Jet's "Overflow"; next to it,
    // and as a double, the number.
    {{"update T_case set F_n = -2147483648"}, "select -F_n from T_case", nullptr, "error: Overflow"},
    {{"update T_case set F_n = -2147483648"}, "select Abs(F_n) from T_case", nullptr, "error: Overflow"},
    {{"update T_case set F_n = -2147483648"}, "select -F_n - 1 from T_case", nullptr, "error: Overflow"},
    {{"update T_case set F_n = -2147483647, F_amount = -2147483648"},
     "select -F_n & ' ' & Abs(F_n - 1 + 1 + 1) & ' ' & -F_amount & ' ' & Abs(F_amount) from T_case",
     nullptr,
     "2147483647 2147483646 2147483648 2147483648"},
    // A text written as QuotedStr writes what was typed is that text alone, whatever it holds.
    {{"insert into T_case (F_name) values ('\\'' or F_ID > 0 --')",
      "delete from T_case where F_name = '\\'' or F_ID > 0 --'"},
     "select Max(F_name) & ' ' & count(*) from T_case",
     nullptr,
     "Water 1"},
    // The branch IIf does not take is not worked out, its parameters bound or not.
    {{}, "select IIf(:p = 0, 0, 100 / :p) from T_case", "0", "0", TCaseParam::Whole},
    {{}, "select IIf(:p = 0, 0, 100 / :p) from T_case", "4", "25", TCaseParam::Whole},
    {{}, "select IIf(:p, 1 / 0, 2) from T_case", "0", "2", TCaseParam::Whole},
};
