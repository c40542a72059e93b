// The tests' display where it is slow to come up or never does: this test program started again
// with a stand-in for Xvfb first on PATH runs its walk once the display is up however late it
// comes, and fails, saying why, when the display never comes or Xvfb ends at once. A walk that
// cannot run is a failure, never a pass (nor a skip).
#include "RealInput.h"
#include "StandardOutputOf.h"
#include "TempDir.h"
#include "TestWhenSet.h"
#include "XServer.h"

#include "gui/Forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kChildVar = "ORV_DISPLAY_START_CHILD";

String ThisProgram() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? String(path, static_cast<size_t>(length)) : String();
}

struct TChildRun {
    String Output;
    int Status = -1; // the exit status, -1 when it did not exit
};

// Runs the walk below in a new process of this program, with the shell script given standing in
// for Xvfb first on PATH.
TChildRun RunWithStandIn(const String& script) {
    TempDir dir;
    const String standIn = dir.File("Xvfb");
    TempDir::WriteAll(standIn, "#!/bin/sh\n" + script);
    chmod(standIn.c_str(), 0755);
    // The child writes no test report of its own (that of this run would count its walk), and
    // starts its display itself rather than work on this program's.
    const String command = "env -u GTEST_OUTPUT -u " + String(WalkDisplayVar) + " " + String(kChildVar) +
                           "=1 PATH='" + dir.Path() +
                           "':\"$PATH\" '" + ThisProgram() + "' --gtest_filter='DisplayStartChild.*' 2>&1";
    TChildRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.Output += buffer;
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
    return run;
}

// The walk the stand-ins are tried with: a window shown and taken in by the window manager.
TEST_WHEN_SET(kChildVar, DisplayStartChild, AWindowShowsOnTheDisplay) {
    ASSERT_TRUE(XServerStarted());
    TForm form(nullptr);
    form.SetBounds(200, 150, 360, 160);
    form.SetCaption("显示");
    form.Show();
    EXPECT_TRUE(AwaitWindow(&form, false));
}

TEST(DisplayStart, AWalkRunsOnADisplayHoweverLateAndFailsWithTheCauseWithoutOne) {
    const String xvfb = StandardOutputOf("command -v Xvfb | tr -d '\\n'");
    ASSERT_FALSE(xvfb.empty());
    const struct {
        const char* Display;
        String Script;
        bool Passes;
        const char* Says;
    } cases[] = {
        {"12 s late", "sleep 12\nexec '" + xvfb + "' \"$@\"\n", true, "[  PASSED  ] 1 test."},
        {"never up", "exec sleep 3600\n", false, "Xvfb did not start: no display number in "},
        {"ended at once", "echo 'no screens found' >&2\nexit 1\n", false,
         "Xvfb did not start: it ended with status 1; it said:\n  no screens found"},
    };
    for (const auto& c : cases) {
        const TChildRun run = RunWithStandIn(c.Script);
        EXPECT_EQ(run.Status == 0, c.Passes) << c.Display << ": status " << run.Status << "\n" << run.Output;
        EXPECT_NE(run.Output.find(c.Says), String::npos) << c.Display << ":\n" << run.Output;
        EXPECT_EQ(run.Output.find("[       OK ]") != String::npos, c.Passes) << c.Display << ":\n"
                                                                             << run.Output;
    }
}

} // namespace
