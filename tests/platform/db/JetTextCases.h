// Text compared, grouped and sorted as the program's database file does it, on every engine and
// whatever locale a server database was made with (docs/ARCHITECTURE.md, "Text without regard to
// case"): A to Z match their small letters, every other character only itself, and text sorts by
// character code after that; a column and an expression's value alike. Each case is a whole
// statement over the rows below with its answer, the rows as "a,b;c,d" (a Null as "null"), or
// "error: " and a part of the message it fails with. A case's parameter, when it has one, is bound
// to ":p" as text; "\\0" in it and in the statement stands for the character 0.
#pragma once

inline constexpr const char* kJetTextCaseTable[] = {
    "create table T_text (F_ID counter, F_t text(20), F_memo memo)",
    "insert into T_text (F_t) values ('abc')",  // 1
    "insert into T_text (F_t) values ('ABC')",  // 2
    "insert into T_text (F_t) values ('Abc ')", // 3
    "insert into T_text (F_t) values ('b')",    // 4
    "insert into T_text (F_t) values ('é')",    // 5
    "insert into T_text (F_t) values ('É')",    // 6
    "insert into T_text (F_t) values ('ＡＢＣ')", // 7
    "insert into T_text (F_t) values ('ａｂｃ')", // 8
    "insert into T_text (F_t) values ('张')",   // 9
    "insert into T_text (F_t) values ('李')",   // 10
    "insert into T_text (F_t) values ('王')",   // 11
    "insert into T_text (F_t) values ('_x')",   // 12
    "insert into T_text (F_t) values ('Öl')",   // 13
    "insert into T_text (F_t) values ('Bz')",   // 14
    "insert into T_text (F_t) values (Null)",   // 15
};

struct TJetTextCase {
    const char* Jet;
    const char* Param; // nullptr: none
    const char* Expected;
};

inline constexpr TJetTextCase kJetTextCases[] = {
    // A column compares without regard to the case of A to Z, and only of those.
    {"select count(*) from T_text where F_t = 'ABC'", nullptr, "2"},
    {"select count(*) from T_text where F_t = 'É'", nullptr, "1"},
    {"select count(*) from T_text where F_t = 'ａｂｃ'", nullptr, "1"},
    {"select count(*) from T_text where F_t like 'é*' or F_t like 'ＡＢ*'", nullptr, "2"},
    {"select count(*) from T_text where F_t in ('bz', 'öL')", nullptr, "1"},
    // (UCase and LCase change every letter that has a case: é is É then.)
    {"select count(*) from T_text where UCase(F_t) = 'É'", nullptr, "2"},
    // A function's or an expression's value likewise, grouped, made distinct and sorted.
    {"select count(*) from (select distinct Trim(F_t) from T_text where F_ID <= 4)", nullptr, "2"},
    {"select count(*) from (select distinct F_t & '' from T_text where F_ID <= 4)", nullptr, "3"},
    {"select LCase(Left(F_t, 2)), count(*) from T_text where F_ID <= 4 group by Left(F_t, 2) order by 1", nullptr,
     "ab,3;b,1"},
    {"select count(*) from (select Left(F_t, 2) as k from T_text where F_ID <= 4 group by Left(F_t, 2))", nullptr,
     "2"},
    {"select UCase(F_t & ''), count(*) from T_text where F_ID <= 2 group by F_t & ''", nullptr, "ABC,2"},
    {"select F_ID from T_text where F_ID <= 4 or F_ID = 14 order by F_t & '', F_ID", nullptr, "1;2;3;4;14"},
    {"select F_ID from T_text where F_ID <= 4 or F_ID = 14 order by Trim(F_t) desc, F_ID", nullptr, "14;4;1;2;3"},
    {"select F_t & '' as k, F_ID from T_text where F_ID in (1, 2, 4, 14) order by k, F_ID", nullptr,
     "abc,1;ABC,2;b,4;Bz,14"},
    {"select Trim(F_t), F_ID from T_text where F_ID in (1, 4, 14) order by 1", nullptr, "abc,1;b,4;Bz,14"},
    {"select top 2 F_ID from T_text where F_ID in (1, 2, 4, 14) order by Trim(F_t) desc", nullptr, "14;4"},
    {"select Min(F_t & ''), Max(Trim(F_t)) from T_text where F_ID in (1, 4, 14)", nullptr, "abc,Bz"},
    // UNION makes the rows distinct so too (UNION ALL keeps them all).
    {"select count(*) from (select F_t & '' from T_text where F_ID <= 4 union select Trim(F_t) from T_text "
     "where F_ID <= 4)",
     nullptr, "3"},
    {"select count(*) from (select 'aBc' as k from T_text union select F_t & '' from T_text where F_ID <= 2)", nullptr,
     "1"},
    {"select count(*) from (select F_t & '' as k from T_text where F_ID <= 2 union all select 'aBc' from T_text "
     "where F_ID = 1)",
     nullptr, "3"},
    // Other letters only match themselves, and everything sorts by character code: Null, then "_"
    // before the letters, accented letters after them, Chinese by its code (not by its reading),
    // full-width letters last.
    {"select F_ID from T_text order by F_t, F_ID", nullptr, "15;12;1;2;3;4;14;6;13;5;9;10;11;7;8"},
    {"select F_ID from T_text order by F_t & '' desc, F_ID", nullptr, "8;7;11;10;9;5;13;6;14;4;3;1;2;12;15"},
    {"select count(*) from (select distinct F_t from T_text)", nullptr, "14"},
    {"select count(*) from (select distinct LCase(F_t) from T_text)", nullptr, "12"},
    {"select Max(F_t), Min(F_t) from T_text", nullptr, "ａｂｃ,_x"},
    {"select F_t from T_text where F_ID >= 9 and F_ID <= 11 order by Trim(F_t)", nullptr, "张;李;王"},
    {"select count(*) from T_text where F_t > 'z' and F_t < '张'", nullptr, "3"},
    // A text with the character 0 in it is refused on every engine, naming what held it.
    {"insert into T_text (F_t) values (:p)", "a\\0b", "error: holds the character 0"},
    {"select count(*) from T_text where F_memo = :p", "\\0", "error: holds the character 0"},
    {"insert into T_text (F_t) values ('a' & :p)", "b", "1"},
    {"update T_text set F_t = 'x' where F_ID = 1\\0 or F_ID > 1", nullptr, "error: holds the character 0"},
};
