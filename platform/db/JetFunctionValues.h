// What the Jet functions registered on each SQLite connection share (JetFunctions.cpp, the
// arithmetic and money in JetFunctionsArithmetic.cpp): the values SQLite hands them read as Jet
// reads them, their results with Jet's errors, and the tables the files register. Internal to
// platform/db: the only header besides the library's own files that names SQLite's types.
#pragma once

#include "db/DateStorage.h"
#include "db/JetMessages.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <sqlite3.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace jetfn {


using TArgs = sqlite3_value**;

inline bool IsNullArg(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// A value as SQLite hands it to a function, or as one step of a run of + and - hands it to the next
// (FnAddRun): its kind (SQLITE_NULL, _INTEGER, _FLOAT, _TEXT or _BLOB), the whole number, the
// number as sqlite3_value_double reads it, the bytes of a text or a blob.
struct TSqlValue {
    int Kind = SQLITE_NULL;
    sqlite3_int64 Whole = 0;
    double Number = 0;
    std::string_view Bytes;
};

// (Inlined where it is called: a run reads each of its operands through it.)
[[gnu::always_inline]] inline TSqlValue SqlValueOf(sqlite3_value* v) {
    TSqlValue value;
    value.Kind = sqlite3_value_type(v);
    switch (value.Kind) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        value.Whole = sqlite3_value_int64(v);
        value.Number = static_cast<double>(value.Whole); // as sqlite3_value_double reads it
        break;
    case SQLITE_FLOAT:
        value.Number = sqlite3_value_double(v);
        break;
    case SQLITE_BLOB: {
        // Its bytes as they are: read as a text, a blob would be a text to whatever reads it next
        // (the checking build's plain road of a run reads the operands again).
        const void* b = sqlite3_value_blob(v);
        if (b)
            value.Bytes =
                std::string_view(static_cast<const char*>(b), static_cast<size_t>(sqlite3_value_bytes(v)));
        break;
    }
    default: {
        const unsigned char* t = sqlite3_value_text(v);
        if (t)
            value.Bytes = std::string_view(reinterpret_cast<const char*>(t),
                                           static_cast<size_t>(sqlite3_value_bytes(v)));
    }
    }
    return value;
}

inline String TextOf(const TSqlValue& v) {
    switch (v.Kind) {
    case SQLITE_NULL:
        return String();
    case SQLITE_INTEGER:
        return IntToStr(v.Whole);
    case SQLITE_FLOAT:
        return FloatToStr(v.Number);
    default:
        return String(v.Bytes);
    }
}

inline String TextOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return String();
    case SQLITE_INTEGER:
        return IntToStr(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return FloatToStr(sqlite3_value_double(v));
    default: {
        const unsigned char* t = sqlite3_value_text(v);
        return t ? String(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_value_bytes(v)))
                 : String();
    }
    }
}

inline void ResultText(sqlite3_context* ctx, const String& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

constexpr const char* kMismatchMessage = kJetTypeMismatch;
constexpr const char* kOverflowMessage = kJetOverflow;

inline void Mismatch(sqlite3_context* ctx) {
    sqlite3_result_error(ctx, kMismatchMessage, -1);
}

inline void Overflow(sqlite3_context* ctx) {
    sqlite3_result_error(ctx, kOverflowMessage, -1);
}

inline void DivisionByZero(sqlite3_context* ctx) {
    sqlite3_result_error(ctx, kJetDivisionByZero, -1);
}

// Jet's dates run from 100-01-01 to 9999-12-31.
constexpr double kFirstDate = -657434.0, kLastDate = 2958466.0;

inline bool InDateRange(double d) {
    return std::isfinite(d) && d >= kFirstDate && d < kLastDate;
}

// A date result, or Jet's "Overflow" outside the dates it holds.
inline void ResultDate(sqlite3_context* ctx, double d) {
    if (!InDateRange(d)) return Overflow(ctx);
    const String s = DayNumberToStorage(d);
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A number result: "Overflow" when it is not finite.
inline void ResultNumber(sqlite3_context* ctx, double d) {
    if (!std::isfinite(d)) return Overflow(ctx);
    sqlite3_result_double(ctx, d);
}

// A date argument: ISO text or a day number.
inline bool DateOf(sqlite3_value* v, TDateTime& d) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        d = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        const String s = TextOf(v);
        if (StorageToDayNumber(s, d)) return true;
        // A date typed another way, read by the runtime.
        if (!TryStrToDateTime(s, d)) return false;
        d = DayNumberOfDateTime(d);
        return true;
    }
    default:
        return false;
    }
}

// A text that reads as a number.
inline bool NumberOfText(const String& text, double& d) {
    Extended e = 0;
    if (!TryStrToFloat(Trim(text), e)) return false;
    d = static_cast<double>(e);
    return true;
}

inline bool NumberOf(const TSqlValue& v, double& d) {
    switch (v.Kind) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        d = v.Number;
        return true;
    case SQLITE_TEXT:
        return NumberOfText(TextOf(v), d);
    default:
        return false;
    }
}

inline bool NumberOf(sqlite3_value* v, double& d) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        d = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        return NumberOfText(TextOf(v), d);
    default:
        return false;
    }
}


// A function a connection registers: its name, its count of arguments (-1 any), the function,
// and whether it gives the same for the same arguments.
struct TJetFunction {
    const char* Name;
    int Args;
    void (*Fn)(sqlite3_context*, int, TArgs);
    bool Deterministic;
};

// The arithmetic and money functions (orv_add, orv_cadd, orv_addrun, orv_div, orv_round ...).
const std::vector<TJetFunction>& ArithmeticFunctions();
// Registers the money aggregates orv_csum and orv_cavg on the connection.
void RegisterMoneyAggregates(sqlite3* db);
// Registers orv_steps, orv_keep and orv_kept, which the steps of an expression nested deeper than
// the parser takes are worked out with (JetFunctionsSteps.cpp), on the connection.
void RegisterStepFunctions(sqlite3* db);

} // namespace jetfn
