#include "gui/WindowSystemSync.h"

#include <QGuiApplication>

void SyncWithWindowSystem() {
    // The platform plugin makes a round trip to the display server: the events the server queued
    // before its answer are read by then, and the second pass of events delivers them.
    if (QGuiApplication::instance()) QGuiApplication::sync();
}
