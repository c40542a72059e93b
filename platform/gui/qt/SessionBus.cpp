#include "gui/qt/SessionBus.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

void AvoidSessionBusAutolaunch() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    // The bus of a systemd user session, which the bus library finds there by itself.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st {};
        if (::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
    }
    // An address of no transport: connecting fails at once, and nothing is launched.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
