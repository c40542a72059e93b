#include "gui/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

bool ReadFontConfig() {
    static std::once_flag once;
    static bool read = false;
    std::call_once(once, [] { read = FcInit(); });
    return read;
}
