// Rounding of positions to whole device units.
#pragma once

#include "rtl/Types.h"

#include <cmath>

// The nearest integer, a half away from zero, as static_cast<int>(std::lround(v)) gives it for
// every value (NaN and values beyond the range included), without the library call: lrint
// rounds a half to the even neighbour (the program never leaves the default rounding mode), and
// only a value exactly halfway between two integers is then moved away from zero.
inline int vrRoundHalfAway(Extended v) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    // What llrintl does on this processor, without the call.
    long long r;
    __asm__("fistpll %0" : "=m"(r) : "t"(v) : "st");
#else
    long long r = std::llrint(v);
#endif
    const Extended d = v - static_cast<Extended>(r);
    if (d == 0.5L && v > 0)
        ++r;
    else if (d == -0.5L && v < 0)
        --r;
    return static_cast<int>(static_cast<long>(r));
}
