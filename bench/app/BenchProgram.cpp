#include "BenchProgram.h"

#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"
#include "rtl/FileUtils.h"

#include <string>

TBenchProgram::TBenchProgram(const char* pattern, TDateTime today) : FToday(today) {
    std::string name = pattern;
    Folder = IncludeTrailingPathDelimiter(mkdtemp(name.data()));
    CreateDefaultDatabase(Folder + "data/");
    MakeCurrent();
    Module = dmData = new TdmData(nullptr);
    dmData->DataModuleCreate();
}

void TBenchProgram::MakeCurrent() const {
    if (Module) dmData = Module;
    SetProgramFolder(Folder);
    const TDateTime today = FToday;
    if (today != 0)
        SetClock([today] { return today; });
    else
        SetClock({});
}
