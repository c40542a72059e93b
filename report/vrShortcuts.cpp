/*
 * Holds the process-wide switch, on from the start, and for checking builds the counters and the
 * stop on differing results.
 */
#include "report/vrShortcuts.h"

#include <cstdio>
#include <cstdlib>

std::atomic<bool> vrShortcutsFlag{true};

#if defined(ORV_CHECKING)
std::atomic<long long> vrPagesTakenOverInPlace{0};
std::atomic<long long> vrMatricesTakenAgain{0};

void vrCheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: the shortcut's result differs from the plain road's: %s\n", file, line, what);
    std::abort();
}
#endif
