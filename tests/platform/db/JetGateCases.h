// What the translation's gate lets through (db/JetSqlGate.cpp), and money and parameters through
// every operator and function, over the table of JetFunctionCases.h: both engines give these
// answers. A refused statement answers with "error: " and the start of Jet's words, the same on
// the file and on the server, given before either engine runs anything; what the gate lets through
// answers as Jet does.
#pragma once

#include "JetStatementCases.h"

struct TJetGateCase {
    const char* Statement;
    const char* Expected; // "error: " and the start of the message
};

inline constexpr TJetGateCase kJetGateCases[] = {
    // A word of one engine's grammar standing where Jet has a name.
    {"update only T_case set F_name = 'x'", "error: Syntax error (missing operator) in query expression 'only'"},
    {"select count(*) from only pg_settings", "error: Syntax error (missing operator) in query expression 'only'"},
    {"delete from T_case using T_case as b where b.F_ID = 0", "error: Syntax error"},
    {"select F_name from T_case for update", "error: Syntax error (missing operator) in query expression 'for'"},
    {"select F_name collate \"C\" from T_case", "error: Syntax error"},
    {"select F_n from T_case order by F_n limit 1", "error: Syntax error"},
    {"select (with a as (select 1 as x) select x from a) from T_case", "error: Syntax error"},
    {"select case when F_n > 0 then 1 else 0 end from T_case", "error: Syntax error"},
    // Shapes of a statement Jet does not have.
    {"insert or replace into T_case (F_ID, F_name) values (1, 'x')", "error: Syntax error"},
    {"update or ignore T_case set F_name = 'x'", "error: Syntax error"},
    {"alter table T_case alter column F_price type currency using F_price * 0", "error: Syntax error"},
    {"alter table T_case alter column F_name text(50) collate \"zh-x-icu\"", "error: Syntax error"},
    {"alter table T_case disable trigger all", "error: Syntax error"},
    {"select (select count(*) from T_case) from T_case where F_n = any('{1,3}')", "error: Syntax error"},
    {"select count(*) from T_case where F_name is 'Water'", "error: Syntax error"},
    {"select count(*) from T_case where F_n not null", "error: Syntax error"},
    // Operators of one engine's.
    {"select count(*) from T_case where F_n == 3", "error: Syntax error (missing operator) in query expression '=='"},
    {"select count(*) from T_case where F_n != 3", "error: Syntax error (missing operator) in query expression '!='"},
    {"select F_name || 'x' from T_case", "error: Syntax error (missing operator) in query expression '||'"},
    {"select F_n::text from T_case", "error: Syntax error (missing operator) in query expression ':'"},
    // The engines' own tables, columns and functions, quoted or not.
    {"select count(*) from \"sqlite_master\"", "error: Syntax error in FROM clause."},
    {"select count(*) from [sqlite_master]", "error: Cannot find the input table or query 'sqlite_master'"},
    {"select count(*) from pragma_function_list", "error: Cannot find the input table or query 'pragma_function_list'"},
    {"select count(*) from pragma_table_list()", "error: Cannot find the input table or query 'pragma_table_list'"},
    {"select count(*) from T_case, json_each('[1]')", "error: Cannot find the input table or query 'json_each'"},
    {"select count(*) from json_to_record('{}') as x(a int)", "error: Undefined function 'json_to_record'"},
    {"select count(*) from T_case as a inner join pg_class as c on a.F_n = c.oid", "error: Cannot find the input table or query 'pg_class'"},
    {"delete from T_case where F_ID in (select F_ID from T_case, pg_roles)", "error: Cannot find the input table or query 'pg_roles'"},
    {"select rowid from T_case", "error: The Microsoft Jet database engine does not recognize 'rowid'"},
    {"select count(*) from T_case where ctid is not null", "error: The Microsoft Jet database engine does not recognize 'ctid'"},
    {"select max(T_case.xmin) from T_case", "error: The Microsoft Jet database engine does not recognize 'xmin'"},
    {"select s.row_to_json from T_case as s", "error: The Microsoft Jet database engine does not recognize 's.row_to_json'"},
    {"select glob('W*', F_name) from T_case", "error: Syntax error"},
    {"select like('W%', F_name) from T_case", "error: Syntax error"},
    {"select rank() over (order by F_n) from T_case", "error: Undefined function 'rank'"},
    {"select count(*) over () from T_case", "error: Undefined function 'over'"},
};

// Money exact, and a parameter taken as Jet takes it, through every operator and function.
inline constexpr TJetStatementCase kJetMoneyParamCases[] = {
    // Money through Coalesce, and beside what \, Mod and Len give (whole numbers): exact.
    {{"update T_case set F_price = 2.675"}, "select Format(Coalesce(F_price, 0), '0.00') from T_case", nullptr, "2.68"},
    {{"update T_case set F_price = 1.005"}, "select Format(Coalesce(F_nomoney, Null, F_price, 0), '0.00') from T_case",
     nullptr, "1.01"},
    {{"update T_case set F_price = 12.345"}, "select Round(F_price - (F_price \\ 2), 2) from T_case", nullptr, "6.34"},
    {{"update T_case set F_price = 12.345"}, "select Round(F_price - (F_price Mod 5), 2) from T_case", nullptr, "10.34"},
    {{"update T_case set F_price = 1.005"}, "select Format(F_price + Len(F_name), '0.00') from T_case", nullptr,
     "6.01"},
    // A text parameter holding a number beside a number is that number, whatever gives the number.
    {{"update T_case set F_price = 10"}, "select count(*) from T_case where Nz(F_price, 0) = :p", "10", "1"},
    {{}, "select count(*) from T_case where Abs(F_n) = :p", "3", "1"},
    {{}, "select count(*) from T_case where IIf(F_n > 0, F_n, 0) = :p", "3", "1"},
    {{}, "select count(*) from T_case where Coalesce(F_n, 0) = :p", "3", "1"},
    {{}, "select count(*) from T_case where F_n + 0 = :p", "3", "1"},
    {{}, "select count(*) from T_case where F_n + 0 = :p", "x", "error: Data type mismatch"},
    // Text or Null parameters inside Nz, IIf and Coalesce beside a number.
    {{}, "select count(*) from T_case where Nz(:p, 0) = 3", "3", "1"},
    {{}, "select count(*) from T_case where Nz(:p, 0) = 0", nullptr, "1", TCaseParam::Null},
    {{}, "select count(*) from T_case where Coalesce(:p, 0) > 2", "3", "1"},
    {{}, "select Coalesce(:p, 0) + 1 from T_case", nullptr, "1", TCaseParam::Null},
    {{}, "select count(*) from T_case where IIf(F_n > 0, :p, 0) = 3", "3", "1"},
    {{}, "select count(*) from T_case where IIf(F_n > 0, :p, 0) = 3", nullptr, "0", TCaseParam::Null},
    {{}, "select Nz(:p, 0) from T_case", "abc", "abc"},
    // A text parameter added to money: the number it holds, exact.
    {{"update T_case set F_price = -0.01"}, "select Format(F_price + :p, 'Currency') from T_case", "-0.005", "￥-0.02"},
    {{"update T_case set F_price = 0.01"}, "select Format(F_price - :p, '0.00') from T_case", "0.005", "0.01"},
};
