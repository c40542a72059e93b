#include "app/core/Vardessa.h"

#include "db/ADODB.h"

bool CompactDatabase(const String& connectionString) {
    try {
        TADOConnection connection;
        connection.SetLoginPrompt(false);
        connection.SetConnectionString(connectionString);
        connection.Compact();
        return true;
    } catch (const Exception&) {
        return false;
    }
}
