// Rounding of positions to whole device units, and copying and comparing positions and scales
// by their bytes.
#pragma once

#include "rtl/Types.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// to := from, copied as bytes: an Extended loaded and stored through the floating-point unit
// costs several times an integer copy of its bytes on the processors the program runs on.
inline void vrCopyExtended(Extended& to, const Extended& from) {
    std::memmove(&to, &from, sizeof(Extended));
}

// The bytes of an x87 value: the significand, and the sign and exponent (the rest of the 16
// bytes is padding and is dropped).
struct TvrExtendedBits {
    std::uint64_t Significand = 0;
    std::uint64_t SignExponent = 0;
    TvrExtendedBits() = default;
    // Read as the eight bytes of the significand and the two of sign and exponent: a value just
    // stored in the x87 format is read back at once from the store in pieces it contains, where
    // one read of all sixteen bytes would wait until the store has reached memory.
    explicit TvrExtendedBits(const Extended& v) : TvrExtendedBits(static_cast<const void*>(&v)) {
        static_assert(std::numeric_limits<Extended>::digits == 64 && sizeof(Extended) == 16, "the x87 80-bit format");
    }
    // From the ten bytes of a value in the x87 format, wherever they are kept.
    explicit TvrExtendedBits(const void* tenBytes) {
        std::uint16_t signExponent;
        std::memcpy(&Significand, tenBytes, sizeof Significand);
        std::memcpy(&signExponent, static_cast<const char*>(tenBytes) + sizeof Significand, sizeof signExponent);
        SignExponent = signExponent;
    }
    // The exponent neither all zeros nor all ones, the significand's leading bit set.
    bool Normal() const { return (SignExponent & 0x7FFF) - 1 < 0x7FFE && (Significand >> 63) != 0; }
    // to := the value of these bytes (the padding after them cleared).
    void CopyTo(Extended& to) const {
        const auto signExponent = static_cast<std::uint16_t>(SignExponent);
        std::memset(static_cast<void*>(&to), 0, sizeof to);
        std::memcpy(static_cast<void*>(&to), &Significand, sizeof Significand);
        std::memcpy(reinterpret_cast<char*>(&to) + sizeof Significand, &signExponent, sizeof signExponent);
    }
    // The same bytes: the same value (equal values need not have the same bytes).
    bool operator==(const TvrExtendedBits& o) const {
        return Significand == o.Significand && SignExponent == o.SignExponent;
    }
};

// Zero when an x87 value has the bytes kept in `bits` (TvrExtendedBits(v) == bits), told by an or of
// differences: several values are compared with one branch.
[[gnu::always_inline]] inline std::uint64_t vrBytesDiffer(const Extended& v, const TvrExtendedBits& bits) {
    const TvrExtendedBits own(v);
    return (own.Significand ^ bits.Significand) | (own.SignExponent ^ bits.SignExponent);
}
[[gnu::always_inline]] inline std::uint64_t vrBytesDiffer(const Extended& a, const Extended& b) {
    return vrBytesDiffer(a, TvrExtendedBits(b));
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
