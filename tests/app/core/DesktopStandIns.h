// Stand-ins for the desktop's tools, first on the PATH while the object lives: xdg-mime names a
// default program (none when it is empty) and xdg-open records what it was asked to open and the
// character set it was started with (a Chinese file name reaches the program it opens only in a
// UTF-8 one), then ends with the code given (0: opened; 3: it found no program for the target).
#pragma once

#include "Await.h"
#include "TempDir.h"

#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

#include <cstdlib>
#include <sys/stat.h>

class TDesktopStandIns {
public:
    // Installs the tools into folder + "bin/"; OpenedRecord() is written when xdg-open runs.
    TDesktopStandIns(const String& folder, const String& defaultProgram, int openerCode = 0)
        : FRecord(IncludeTrailingPathDelimiter(folder) + "opened.txt"),
          FCharacterSet(IncludeTrailingPathDelimiter(folder) + "opener-charset.txt") {
        const String bin = IncludeTrailingPathDelimiter(folder) + "bin/";
        ForceDirectories(bin);
        Script(bin + "xdg-mime",
               "#!/bin/sh\n" + (defaultProgram.empty() ? "" : "echo " + defaultProgram + "\n"));
        // The record is written under another name and moved, so a reader never sees half of it;
        // the character set is there before it.
        Script(bin + "xdg-open", "#!/bin/sh\nlocale charmap > '" + FCharacterSet + "' 2>/dev/null\n" +
                                     "printf '%s\\n' \"$@\" > '" + FRecord + ".part'\nmv '" + FRecord +
                                     ".part' '" + FRecord + "'\nexit " + std::to_string(openerCode) + "\n");
        const char* path = std::getenv("PATH");
        FPreviousPath = path ? path : "";
        setenv("PATH", (bin + ":" + FPreviousPath).c_str(), 1);
    }
    ~TDesktopStandIns() { setenv("PATH", FPreviousPath.c_str(), 1); }
    TDesktopStandIns(const TDesktopStandIns&) = delete;
    TDesktopStandIns& operator=(const TDesktopStandIns&) = delete;

    const String& OpenedRecord() const { return FRecord; }
    // The character set xdg-open was started with ("UTF-8"), once it was asked to open something.
    String OpenerCharacterSet() const { return Trim(TempDir::ReadAll(FCharacterSet)); }
    // Waits (with the walks' deadline) until xdg-open was asked to open something; fails at the
    // caller's line when it was not, and returns whether it was.
    bool AwaitOpened(TStepPlace where = TStepPlace::current()) const {
        return Await(
            "the desktop's opener (xdg-open) to be asked to open a file",
            [this] { return FileExists(FRecord); }, WalkDeadlineMs, where);
    }

private:
    static void Script(const String& file, const String& text) {
        TempDir::WriteAll(file, text);
        chmod(file.c_str(), 0755);
    }
    String FRecord, FCharacterSet, FPreviousPath;
};
