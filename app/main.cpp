// Orvanta物业管理软件: the program. It reads no arguments; config.ini and the database folder are
// found beside the program (settings the program's folder cannot take go to the user's
// configuration folder). Without a display it says so and ends with code 1.
#include "app/core/AppStart.h"
#include "app/fees/FeeWindows.h"
#include "app/registers/RegisterWindows.h"

#include "rtl/Utf8Locale.h"

int main() {
    // Before any thread starts: Chinese texts and file names stay Chinese in this process and in
    // the programs it starts, whatever locale the caller gave.
    UseUtf8CharacterSet();
    RegisterRegisterWindows();
    RegisterFeeWindows();
    return RunOrvanta();
}
