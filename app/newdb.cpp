// Creates the default database data/wuyegl.mdb beside the program (in the folder given as the
// first argument, when there is one) from the schema built into the program, unless a database is
// there already; an existing database is never touched. run.sh runs it before the program.
// "--help" (or "-h") prints how to call it; any other option, or a second folder, is refused with
// that text instead of being taken for a folder.
#include "app/core/DefaultDatabase.h"

#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"

#include <cstdio>
#include <cstring>

namespace {

void PrintUsage(std::FILE* out, const char* program) {
    std::fprintf(out,
                 "Usage: %s [PROGRAM-FOLDER]\n"
                 "Creates the default database PROGRAM-FOLDER/data/wuyegl.mdb unless one is there already.\n"
                 "PROGRAM-FOLDER defaults to the folder of this program.\n"
                 "\n"
                 "  -h, --help  show this text and exit\n",
                 program);
}

} // namespace

int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "orvanta-newdb";
    String given;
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
