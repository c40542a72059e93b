// Shared by the engine's files: how it compares and orders the positions of bands and objects.
#pragma once

#include "rtl/Types.h"

#include <cmath>

// Two positions closer than this are the same position.
inline constexpr Extended vrTolerance = 0.0001;

// Positions ordered as numbers rounded to hundredths, so negative and very large ones order
// right; two positions with the same rounded value share a key (a stable sort keeps them in order).
inline long long PositionKey(Extended v) {
    return std::llround(static_cast<double>(v) * 100.0);
}
