// The process's peak resident memory, for tests that a reader does not allocate what a damaged
// file promises. Linux only: read from /proc/self/status, reset through /proc/self/clear_refs.
#pragma once

#include <cstdio>

// Peak resident memory in kB since the last ResetPeakMemory (-1 when it cannot be read).
inline long PeakMemoryKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    long kb = -1;
    char line[256];
    while (f && std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    if (f) std::fclose(f);
    return kb;
}

// Under the address sanitizer freed blocks wait in its quarantine and stay resident, so a peak
// shows every band a drawing freed as it went: tests of working memory skip their bound there.
// The test files of a sanitizer test executable are compiled without the sanitizer itself
// (cmake/Sanitizers.cmake) and told by ORV_SANITIZED_PROCESS.
#if defined(__SANITIZE_ADDRESS__) || defined(ORV_SANITIZED_PROCESS)
inline constexpr bool kFreedMemoryStaysResident = true;
#else
inline constexpr bool kFreedMemoryStaysResident = false;
#endif

inline void ResetPeakMemory() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
