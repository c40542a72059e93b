// The command that creates the default database: "--help" prints how to call it and creates
// nothing, an unknown option or a second folder is refused with that text, and a folder given
// gets its database.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#ifdef ORV_NEWDB

namespace {

struct TRun {
    std::string Output; // standard output and error together
    int Status = -1;    // the exit code
};

// Runs the command with the arguments in the folder.
TRun RunNewDb(const std::string& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder + "' && '" + std::string(ORV_NEWDB) + "' " + arguments + " 2>&1";
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.Output += buffer;
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool Empty(const std::string& folder) {
    return std::filesystem::is_empty(folder);
}

} // namespace

TEST(NewDbCommand, HelpAndUnknownOptionsCreateNothing) {
    struct Case {
        const char* Arguments;
        int Status;
        const char* Says; // a part of what it prints
    };
    const Case cases[] = {
        {"--help", 0, "Usage: "},
        {"-h", 0, "Usage: "},
        {"--force", 2, "unknown option --force"},
        {"-x", 2, "unknown option -x"},
        {"one two", 2, "one program folder at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        TempDir dir;
        const TRun run = RunNewDb(dir.Path(), c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << run.Output;
        EXPECT_NE(run.Output.find(c.Says), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find("[PROGRAM-FOLDER]"), std::string::npos) << run.Output;
        EXPECT_TRUE(Empty(dir.Path())) << "something was created for " << c.Arguments;
    }
}

TEST(NewDbCommand, AFolderGivenGetsTheDatabase) {
    TempDir dir;
    for (const char* arguments : {"place", "-- -dash"}) {
        SCOPED_TRACE(arguments);
        const TRun run = RunNewDb(dir.Path(), arguments);
        EXPECT_EQ(run.Status, 0) << run.Output;
        const std::string folder = std::string(arguments).substr(std::string(arguments).rfind(' ') + 1);
        EXPECT_TRUE(std::filesystem::exists(dir.File(folder + "/data/wuyegl.mdb"))) << run.Output;
    }
}

#endif
