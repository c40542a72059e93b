// Whether two short texts hold the same bytes, compared a word at a time rather than through a
// library call (font names, separators, formats and attribute texts of a few dozen bytes).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

[[gnu::always_inline]] inline bool vrSameBytes(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    const auto load = [](const char* p, auto word) {
        decltype(word) v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    // The last word first: texts of the same element on two pages that differ mostly differ in
    // the last character of a value.
    if (n >= 8) {
        if (load(x + n - 8, std::uint64_t{}) != load(y + n - 8, std::uint64_t{})) return false;
        for (size_t i = 0; i + 8 < n; i += 8)
            if (load(x + i, std::uint64_t{}) != load(y + i, std::uint64_t{})) return false;
        return true;
    }
    if (n >= 4)
        return load(x + n - 4, std::uint32_t{}) == load(y + n - 4, std::uint32_t{}) &&
               load(x, std::uint32_t{}) == load(y, std::uint32_t{});
    if (n >= 2)
        return load(x + n - 2, std::uint16_t{}) == load(y + n - 2, std::uint16_t{}) &&
               load(x, std::uint16_t{}) == load(y, std::uint16_t{});
    return n == 0 || *x == *y;
}
