// The program's database on a PostgreSQL server (orvanta-newdb --server): made new in an empty
// server database, or moved there from an office's database file. Both refuse a server database
// that holds tables already, and either make everything in one transaction or change nothing.
#pragma once

#include "rtl/Types.h"

#include <vector>

struct TServerLocaleFault;

// The headings of a server database refused for its locale (EDatabaseServerLocale): made with an
// encoding that is not UTF-8 (it cannot keep Chinese text), with that and another locale, or with
// another locale (or holding columns of another collation).
inline const String MsgServerEncoding = "数据库服务器上的数据库的字符编码与本程序不符，不能使用！";
inline const String MsgServerEncodingAndLocale =
    "数据库服务器上的数据库的字符编码和区域设置（locale）与本程序不符，不能使用！";
inline const String MsgServerLocale = "数据库服务器上的数据库的区域设置（locale）与本程序不符，不能使用！";

// Such a database, told to the station's user in the program's words:
struct TServerLocaleAdvice {
    String Heading;  // MsgServerEncoding, MsgServerEncodingAndLocale or MsgServerLocale
    String Cause;    // "原因：" what it was made with (its encoding, its locale, columns of another
                     // collation) and what follows from it
    String Steps;    // what to do, ending where the commands follow
    String Commands; // the commands that mend it in the server's set-up, one a line, each whole
};
TServerLocaleAdvice ServerLocaleAdvice(const TServerLocaleFault& fault);

// Makes the program's database in the empty database the libpq connection string names: the
// server's functions (db/PgServerObjects.h), then the built-in schema's tables and rows, as on a
// new file. EDatabaseError when the database holds tables (nothing changed), or the server's cause.
void CreateServerDatabase(const String& connInfo);

struct TMovedTable {
    String Name;
    Int64 Rows = 0; // as the server counts them once moved
    // A table the program's schema does not have, moved as it is.
    bool OwnTable = true;
    // Of one it has, the columns its schema does not have, moved as they are.
    std::vector<String> OtherColumns;
};
// Moves every table and row of a database file of the program (wuyegl.mdb, or a backup) into the
// empty database the libpq connection string names, in one transaction: the tables as the program
// makes them, their rows whole (the issued receipt numbers of T_wyFKcode with the rest; a file
// from before that table gets it empty), their auto-numbers going on after the highest key the
// file gave. The file is only read; it is checked first (the program's password, intact, every
// table of DefaultDatabaseTables). Tables and columns the program does not know are moved as
// they are (their data is the office's), and told. Returns the tables moved with their rows.
// EDatabaseError (a text longer than its column holds: EDatabaseTextTooLong naming the table,
// column and row) when
// the file is not one of the program's or the database holds tables (nothing changed), or the
// server's cause.
std::vector<TMovedTable> MoveDatabaseToServer(const String& file, const String& connInfo);
