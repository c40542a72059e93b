// Creates the default database data/wuyegl.mdb beside the program (in the folder given as the
// first argument, when there is one) from the schema built into the program, unless a database is
// there already; an existing database is never touched. run.sh runs it before the program.
// With --server CONNINFO it makes the program's database in an empty database on a PostgreSQL
// server instead, and with --from FILE it moves an office's database file there (ServerDatabase.h).
// "--help" (or "-h") prints how to call it; any other option, or a second folder, is refused with
// that text instead of being taken for a folder.
#include "app/core/DefaultDatabase.h"
#include "app/core/ServerDatabase.h"

#include "db/DB.h"
#include "db/ServerConnInfo.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"

#include <cstdio>
#include <cstring>

namespace {

void PrintUsage(std::FILE* out, const char* program) {
    std::fprintf(out,
                 "Usage: %s [PROGRAM-FOLDER]\n"
                 "       %s --server CONNINFO [--from FILE]\n"
                 "Creates the default database PROGRAM-FOLDER/data/wuyegl.mdb unless one is there already.\n"
                 "PROGRAM-FOLDER defaults to the folder of this program.\n"
                 "\n"
                 "  --server CONNINFO  make the program's tables and default rows in the empty database on a\n"
                 "                     PostgreSQL server that the libpq connection string CONNINFO names\n"
                 "                     (\"host=192.168.1.10 dbname=wuyegl user=orvanta\"); the password comes\n"
                 "                     from ~/.pgpass (or the file PGPASSFILE names), never from CONNINFO\n"
                 "  --from FILE        with --server: move every table and row of the database file FILE\n"
                 "                     (an office's wuyegl.mdb) there instead; FILE is only read\n"
                 "  -h, --help         show this text and exit\n",
                 program, program);
}

// Why it failed, after the line that names the server: a server not reached or refusing, said
// so, with the server's words; any other error as it says.
String FailureOf(const Exception& e) {
    if (const auto* refused = dynamic_cast<const EDatabaseServerRefused*>(&e)) {
        // The engine's own words say why the functions are not brought up to date.
        if (refused->Why() == TServerRefusal::OutdatedFunctions) return refused->Words();
        const char* why = refused->Why() == TServerRefusal::Login        ? "the server refused the login"
                          : refused->Why() == TServerRefusal::NoDatabase ? "the server has no such database"
                                                                         : "the role has no rights to this";
        return why + String(": ") + refused->Words();
    }
    if (const auto* notReached = dynamic_cast<const EDatabaseServerNotReached*>(&e))
        return "the server was not reached: " + notReached->Words();
    return e.Message();
}

// Makes or moves the database on the server; the process's exit code.
int OnServer(const char* program, const String& given, const String& from) {
    TServerConnInfo info;
    try {
        info = ReadServerConnInfo(given);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 2;
    }
    if (info.HadPassword) {
        std::fprintf(stderr,
                     "%s: CONNINFO gives a password; it is not used: put it into ~/.pgpass (or the file "
                     "PGPASSFILE names) and leave it out of CONNINFO\n",
                     program);
        return 2;
    }
    const String place = info.Place.empty() ? String("the server's default database") : info.Place;
    try {
        if (from.empty()) {
            CreateServerDatabase(info.WithoutPassword);
            std::printf("Created the program's database on the server (%s)\n", place.c_str());
            return 0;
        }
        const std::vector<TMovedTable> moved = MoveDatabaseToServer(from, info.WithoutPassword);
        Int64 rows = 0;
        for (const TMovedTable& table : moved)
            rows += table.Rows;
        std::printf("Moved %s onto the server (%s): %zu tables, %lld rows\n", from.c_str(), place.c_str(),
                    moved.size(), static_cast<long long>(rows));
        for (const TMovedTable& table : moved) {
            String note;
            if (!table.OwnTable) note = "  (a table the program does not use, moved as it is)";
            for (const String& column : table.OtherColumns)
                note += (note.empty() ? "  (columns the program does not use, moved as they are: " : ", ") +
                        column;
            if (!table.OtherColumns.empty()) note += ")";
            std::printf("  %-16s %lld%s\n", table.Name.c_str(), static_cast<long long>(table.Rows),
                        note.c_str());
        }
        return 0;
    } catch (const Exception& e) {
        const String why = FailureOf(e);
        if (from.empty())
            std::fprintf(stderr, "Cannot create the program's database on the server (%s): %s\n",
                         place.c_str(), why.c_str());
        else
            std::fprintf(stderr, "Cannot move %s onto the server (%s): %s\n", from.c_str(), place.c_str(),
                         why.c_str());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "orvanta-newdb";
    String given, server, from;
    bool toServer = false, fromFile = false;
    bool optionsEnded = false; // after "--" a folder may start with "-"
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && arg[0] == '-') {
            if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
                PrintUsage(stdout, program);
                return 0;
            }
            if (std::strcmp(arg, "--") == 0) {
                optionsEnded = true;
                continue;
            }
            const bool isServer = std::strcmp(arg, "--server") == 0, isFrom = std::strcmp(arg, "--from") == 0;
            if (isServer || isFrom) {
                if (i + 1 >= argc || !*argv[i + 1]) {
                    std::fprintf(stderr, "%s: %s needs a value\n", program, arg);
                    PrintUsage(stderr, program);
                    return 2;
                }
                (isServer ? server : from) = argv[++i];
                (isServer ? toServer : fromFile) = true;
                continue;
            }
            std::fprintf(stderr, "%s: unknown option %s\n", program, arg);
            PrintUsage(stderr, program);
            return 2;
        }
        if (!given.empty()) {
            std::fprintf(stderr, "%s: one program folder at most (%s and %s given)\n", program, given.c_str(), arg);
            PrintUsage(stderr, program);
            return 2;
        }
        given = arg;
    }
    if (fromFile && !toServer) {
        std::fprintf(stderr, "%s: --from moves a file onto a server: give --server too\n", program);
        PrintUsage(stderr, program);
        return 2;
    }
    if (toServer) {
        if (!given.empty()) {
            std::fprintf(stderr, "%s: --server takes no program folder (%s given)\n", program, given.c_str());
            PrintUsage(stderr, program);
            return 2;
        }
        return OnServer(program, server, from);
    }
    const String programFolder = !given.empty() ? IncludeTrailingPathDelimiter(given) : ProgramFolder();
    const String folder = programFolder + "data/";
    try {
        if (CreateDefaultDatabase(folder))
            std::printf("Created the default database %swuyegl.mdb\n", folder.c_str());
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "Cannot create the default database in %s: %s\n", folder.c_str(), e.what());
        return 1;
    }
}
