// The server's client library, loaded the first time a connection to a server is made.
#include "db/PgLibrary.h"

#include "db/DB.h"

#include <dlfcn.h>

void* PgSymbol(const char* name) {
    // The library stays loaded for the rest of the run.
    static void* const library = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw EDatabaseError("The client library of the database server (libpq.so.5) is not installed.");
    void* symbol = dlsym(library, name);
    if (!symbol)
        throw EDatabaseError("The client library of the database server (libpq.so.5) has no " + String(name) +
                             ": it is older than this program needs.");
    return symbol;
}
