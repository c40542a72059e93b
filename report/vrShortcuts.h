// The shortcuts of the page rebuild, the text objects' layout and the exports, and their plain
// roads. Each cache or shortcut (a page taken over from the page before, a text object's one-line
// memory, the export matrix's kept looks and places, a writer's kept pieces) has beside it the
// plain computation it stands for, and gives the same result:
//   - vrShortcutsOn() tells whether the shortcuts are taken (the default) or every job goes its
//     plain road (tests export the same report both ways and compare the files);
//   - in a checking build (the ORV_CHECKING option) a shortcut that is taken also works out the
//     plain result and stops the program where the two differ (vrCheck).
#pragma once

#include <atomic>

// Whether the shortcuts are taken; true unless set otherwise. (Inline: the exports ask for every
// object.)
extern std::atomic<bool> vrShortcutsFlag;
inline bool vrShortcutsOn() {
    return vrShortcutsFlag.load(std::memory_order_relaxed);
}
inline void vrSetShortcuts(bool on) {
    vrShortcutsFlag.store(on, std::memory_order_relaxed);
}

// The plain roads for as long as it lives (the setting before restored after it).
class TvrPlainRoads {
public:
    TvrPlainRoads() : FBefore(vrShortcutsOn()) { vrSetShortcuts(false); }
    ~TvrPlainRoads() { vrSetShortcuts(FBefore); }
    TvrPlainRoads(const TvrPlainRoads&) = delete;
    TvrPlainRoads& operator=(const TvrPlainRoads&) = delete;

private:
    bool FBefore;
};

#if defined(ORV_CHECKING)
inline constexpr bool vrChecking = true;
// Stops the program with a message naming the shortcut whose result differed from the plain one.
[[noreturn]] void vrCheckFailed(const char* what, const char* file, int line);
#define vrCheck(same, what) ((same) ? static_cast<void>(0) : vrCheckFailed(what, __FILE__, __LINE__))
// The pages built by taking over the page before in place, its objects kept and only their texts
// set (TvrPreviewPages::BuildPageFrom), counted so that tests see the shortcut taken.
extern std::atomic<long long> vrPagesTakenOverInPlace;
// The pages an export matrix took again with new texts (TvrIEMatrix::TextsAgain), likewise.
extern std::atomic<long long> vrMatricesTakenAgain;
#else
inline constexpr bool vrChecking = false;
#define vrCheck(same, what) static_cast<void>(sizeof((same) ? 1 : 0))
#endif
