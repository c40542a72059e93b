// Rounding of positions to whole device units, and copying of positions and scales.
#pragma once

#include "rtl/Types.h"

#include <cmath>
#include <cstring>

// to := from, copied as bytes: an Extended loaded and stored through the floating-point unit
// costs several times an integer copy of its bytes on the processors the program runs on.
inline void vrCopyExtended(Extended& to, const Extended& from) {
    std::memmove(&to, &from, sizeof(Extended));
}

// The nearest integer, a half to the even neighbour, as std::llrint gives it in the default
// rounding mode the program keeps (the platform's Round for values within its range), without the
// library call.
inline long long vrRoundHalfEven(Extended v) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    long long r;
    __asm__("fistpll %0" : "=m"(r) : "t"(v) : "st");
    return r;
#else
    return std::llrint(v);
#endif
}

// The nearest integer, a half away from zero, as static_cast<int>(std::lround(v)) gives it for
// every value (NaN and values beyond the range included), without the library call: a half is
// first rounded to the even neighbour, and only a value exactly halfway between two integers is
// then moved away from zero.
inline int vrRoundHalfAway(Extended v) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    // The integer is stored and read back as a number in one go, from the same place.
    long long r;
    Extended even;
    __asm__("fistpll %1\n\tfildll %1" : "=t"(even), "=m"(r) : "0"(v));
#else
    long long r = vrRoundHalfEven(v);
    const Extended even = static_cast<Extended>(r);
#endif
    const Extended d = v - even;
    if (d == 0.5L && v > 0)
        ++r;
    else if (d == -0.5L && v < 0)
        --r;
    return static_cast<int>(static_cast<long>(r));
}
