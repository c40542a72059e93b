#include "gui/FontConfig.h"

#include "rtl/ProcessThreads.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

void BeginReadingFontConfig() {
    static std::once_flag once;
    // Without a thread, whoever needs the configuration first reads it.
    std::call_once(once, [] { StartProcessThread([] { ReadFontConfig(); }); });
}

bool ReadFontConfig() {
    static std::once_flag once;
    static bool read = false;
    std::call_once(once, [] { read = FcInit(); });
    return read;
}
