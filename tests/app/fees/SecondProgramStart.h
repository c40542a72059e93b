// The start of a second program in the tests that run this executable again as another station
// on the same database file.
#pragma once

#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"

#include "rtl/Format.h"

// Opens the database of the program's folder in the data module and makes it the program's, with
// the office's date format and "admin" logged in, as the program's start and login leave them.
// False when the database does not open.
inline bool OpenDatabaseAsAdmin(TdmData& dm) {
    if (!dm.DataModuleCreate()) return false;
    dmData = &dm;
    FormatSettings().DateSeparator = '-';
    FormatSettings().ShortDateFormat = "yyyy-MM-dd";
    OperName = "admin";
    IsAdmin = true;
    return true;
}
