/*
 * Compacts a database over a short-lived local connection with its login prompt switched off.
 */
#include "app/core/Vardessa.h"

#include "db/ADODB.h"

void CompactDatabase(const String& connectionString) {
    TADOConnection connection;
    connection.SetLoginPrompt(false);
    connection.SetConnectionString(connectionString);
    connection.Compact();
}
