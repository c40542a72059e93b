// The table of issued receipt numbers, T_wyFKcode: every receipt number handed out, kept when its
// receipt is voided (deleted), so that the day's counter counts on from the highest of today's
// receipts and of these and a voided receipt's number is never handed out again.
//
// Every database the program makes has it (DefaultDatabaseStatements). Databases and backups from
// before it lack it and are still the program's (DefaultDatabaseTables leaves it out, so a restore
// and a move accept them): the data module makes it when it opens such a database writable, and a
// restore of such a backup makes it with the backup's tables. Where it cannot be made (a station
// that may only read, a server role that may only write rows) the numbers count on from the
// receipts of T_wyFKrec alone, as they did before the table.
#pragma once

#include "rtl/Types.h"

#include <vector>

class TADOConnection;

inline const String IssuedReceiptsTable = "T_wyFKcode";

// The statements that make the table and its unique index, in the program's dialect.
std::vector<String> IssuedReceiptsStatements();

// Makes the table in the open database when it lacks it, in a transaction of its own (a savepoint
// of the caller's, inside one), having read inside it whether another station made it meanwhile.
// Raises what the database raises; nothing is made then.
void MakeIssuedReceipts(TADOConnection& connection);

// Whether the open database has the table once this returns: made (MakeIssuedReceipts) in a
// database of the program (one holding every table of DefaultDatabaseTables) that lacks it, where
// the connection may write. A database that may only be read, one that is not the program's, and
// one where the table cannot be made are left as they are: false. Raises nothing of the database's.
bool KeepIssuedReceipts(TADOConnection& connection);
