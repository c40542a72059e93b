/*
 * Creates a benchmark's folder, database setting and data module, and switches the program's
 * globals over to them.
 */
#include "BenchProgram.h"

#include "app/core/AppConfig.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"

#include <string>

TBenchProgram::TBenchProgram(const char* pattern, TDateTime today, const String& server) : FToday(today) {
    // mkdtemp writes the final name into its argument, so it needs a writable copy.
    std::string name = pattern;
    Folder = IncludeTrailingPathDelimiter(mkdtemp(name.data()));
    if (server.empty())
        CreateDefaultDatabase(Folder + "data/");
    else
        TIniFile(Folder + ConfigFileName).WriteString(ConfigSection, ServerKey, server);
    // Sets the folder before the data module starts; Module is still null, so dmData is left
    // alone.
    MakeCurrent();
    Module = dmData = new TdmData(nullptr);
    dmData->DataModuleCreate();
}

void TBenchProgram::MakeCurrent() const {
    if (Module) dmData = Module;
    SetProgramFolder(Folder);
    // A local copy, so the clock does not hold on to this object.
    const TDateTime today = FToday;
    if (today != 0)
        SetClock([today] { return today; });
    else
        SetClock({});
}
