// The largest variant array the platform makes. VarArrayCreate and VarArrayRedim refuse a size
// beyond it with EVariantArrayCreateError ("Error creating variant or safe array"), as they refuse
// reversed bounds: a size taken from a script or a file must not exhaust the process.
#pragma once

#include "rtl/Variant.h"

#include <cstddef>
#include <vector>

// 256 MB of elements.
inline constexpr std::size_t VarArrayMaxElements = (std::size_t(256) << 20) / sizeof(Variant);

// True when the bounds {lo1, hi1, ...} are in order (a dimension may be empty: high = low - 1) and
// give at most VarArrayMaxElements elements; Count is then their number.
bool VarArrayElementCount(const std::vector<int>& bounds, std::size_t& Count);
