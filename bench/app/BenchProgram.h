// A benchmark's own copy of the program: a folder of its own holding the default database (or a
// config.ini naming a database on a server), the data module on it, and the day the clock stands at (or the system's clock). One run makes
// several, one per group of benchmarks; BenchSide makes the group's copy the program's (the data
// module, the program folder, the clock) before each of its benchmarks, so that each works on its
// own data whichever benchmarks ran before it.
#pragma once

#include "app/core/DataDm.h"
#include "rtl/DateUtils.h"

#include <cstdlib>
#include <filesystem>

class TBenchProgram {
public:
    // pattern: a folder name ending in "XXXXXX" (mkdtemp); today: 0 for the system's clock.
    // server: a libpq connection string, named in config.ini in place of a file; empty for the file.
    explicit TBenchProgram(const char* pattern, TDateTime today = 0, const String& server = String());
    String Folder;
    TdmData* Module = nullptr;
    void MakeCurrent() const;

private:
    TDateTime FToday = 0;
};

// The side T (a struct whose Program member is its TBenchProgram), made once with its folder removed
// at exit, and made the program's each time it is asked for. A side with a MadeCurrent() member
// puts back there what else it holds in the program's globals.
template <class T> T& BenchSide() {
    static T* side = [] {
        auto* s = new T;
        static String folder = s->Program.Folder;
        std::atexit([] { std::filesystem::remove_all(folder); });
        return s;
    }();
    side->Program.MakeCurrent();
    if constexpr (requires { side->MadeCurrent(); }) side->MadeCurrent();
    return *side;
}
