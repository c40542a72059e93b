// Where a walk's step was called (its file and line): a wait that fails reports the failure at
// that line, not inside the shared helper. A default argument TStepPlace::current() takes the
// caller's place, as std::source_location does; kept to the compiler's __builtin_FILE and
// __builtin_LINE so that every compiler the tests are checked with takes it (clang before 15 has
// no std::source_location with the GNU library).
#pragma once

struct TStepPlace {
    const char* File = "";
    unsigned Line = 0;

    static constexpr TStepPlace current(const char* file = __builtin_FILE(),
                                        unsigned line = __builtin_LINE()) noexcept {
        return TStepPlace{file, line};
    }
    constexpr const char* file_name() const noexcept { return File; }
    constexpr unsigned line() const noexcept { return Line; }
};
