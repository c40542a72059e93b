// The Jet functions the translated statements call, registered on each connection. Dates come
// in as the stored ISO text (or a day number) and go out as ISO text; numbers format through the
// runtime's formatting module. Inside them a date is a day number counted on through the day, as
// the server's timestamps count (db/DateStorage.h): 1899-12-29 18:00 is -0.25.
#include "db/DateStorage.h"
#include "db/MoneyStorage.h"
#include "db/SqliteDatabase.h"
#include "rtl/Format.h"
#include "rtl/ShortestDecimal.h"
#include "rtl/StrUtils.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TArgs = sqlite3_value**;

bool IsNullArg(sqlite3_value* v) {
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
    default: {
        const unsigned char* t = sqlite3_value_text(v);
        if (t)
            value.Bytes = std::string_view(reinterpret_cast<const char*>(t),
                                           static_cast<size_t>(sqlite3_value_bytes(v)));
    }
    }
    return value;
}

String TextOf(const TSqlValue& v) {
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

String TextOf(sqlite3_value* v) {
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

void ResultText(sqlite3_context* ctx, const String& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

constexpr const char* kMismatchMessage = "Data type mismatch in criteria expression.";
constexpr const char* kOverflowMessage = "Overflow";

void Mismatch(sqlite3_context* ctx) {
    sqlite3_result_error(ctx, kMismatchMessage, -1);
}

void Overflow(sqlite3_context* ctx) {
    sqlite3_result_error(ctx, kOverflowMessage, -1);
}

void DivisionByZero(sqlite3_context* ctx) {
    sqlite3_result_error(ctx, "Division by zero", -1);
}

// Jet's dates run from 100-01-01 to 9999-12-31.
constexpr double kFirstDate = -657434.0, kLastDate = 2958466.0;

bool InDateRange(double d) {
    return std::isfinite(d) && d >= kFirstDate && d < kLastDate;
}

// A date result, or Jet's "Overflow" outside the dates it holds.
void ResultDate(sqlite3_context* ctx, double d) {
    if (!InDateRange(d)) return Overflow(ctx);
    const String s = DayNumberToStorage(d);
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A number result: "Overflow" when it is not finite.
void ResultNumber(sqlite3_context* ctx, double d) {
    if (!std::isfinite(d)) return Overflow(ctx);
    sqlite3_result_double(ctx, d);
}

// A date argument: ISO text or a day number.
bool DateOf(sqlite3_value* v, TDateTime& d) {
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
bool NumberOfText(const String& text, double& d) {
    Extended e = 0;
    if (!TryStrToFloat(Trim(text), e)) return false;
    d = static_cast<double>(e);
    return true;
}

bool NumberOf(const TSqlValue& v, double& d) {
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

bool NumberOf(sqlite3_value* v, double& d) {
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

// UTF-8 characters of s.
std::vector<String> Chars(const String& s) {
    std::vector<String> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

String JoinChars(const std::vector<String>& chars, size_t from, size_t count) {
    String r;
    for (size_t i = from; i < chars.size() && i < from + count; ++i)
        r += chars[i];
    return r;
}

// ---- text ----------------------------------------------------------------------------------------

void FnConcat(sqlite3_context* ctx, int argc, TArgs argv) {
    String r;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (IsNullArg(argv[i])) continue;
        any = true;
        r += TextOf(argv[i]);
    }
    if (any)
        ResultText(ctx, r);
    else
        sqlite3_result_null(ctx);
}

// ---- arithmetic ----------------------------------------------------------------------------------

// What an operand of + or - is: Null, a number, a date (text in the stored date form), or other
// text (which may still read as a number).
enum class TOperand { Null, Number, Date, Text };

[[gnu::always_inline]] inline TOperand OperandOf(const TSqlValue& v, double& number) {
    switch (v.Kind) {
    case SQLITE_NULL:
        return TOperand::Null;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        number = v.Number;
        return TOperand::Number;
    default: {
        TDateTime d = 0;
        if (v.Bytes.data() && StorageToDayNumber(v.Bytes.data(), v.Bytes.size(), d)) {
            number = d;
            return TOperand::Date;
        }
        return TOperand::Text;
    }
    }
}

TOperand OperandOf(sqlite3_value* v, double& number) {
    return OperandOf(SqlValueOf(v), number);
}

bool BothIntegers(TArgs argv) {
    return sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER;
}

// What one step of + or - gives (orv_add, orv_sub, orv_cadd, orv_csub): a value as the function of
// two returns it to SQLite (Null, a whole number, a double, a text), or the error that stops the
// statement. A text result holds its own bytes.
constexpr int kSumFailed = -1;

struct TSumResult {
    int Kind = SQLITE_NULL; // or kSumFailed
    sqlite3_int64 Whole = 0;
    double Number = 0;
    String Text; // a text result, or the failure's message

    bool Failed() const { return Kind == kSumFailed; }
    void SetNull() { Kind = SQLITE_NULL; }
    void SetWhole(sqlite3_int64 w) {
        Kind = SQLITE_INTEGER;
        Whole = w;
        Number = static_cast<double>(w);
    }
    void SetText(String text) {
        Kind = SQLITE_TEXT;
        Text = std::move(text);
    }
    void Fail(String message) {
        Kind = kSumFailed;
        Text = std::move(message);
    }
    // A number: "Overflow" when it is not finite (ResultNumber).
    void SetNumber(double d) {
        if (!std::isfinite(d)) return Fail(kOverflowMessage);
        Kind = SQLITE_FLOAT;
        Number = d;
    }
    // A date: "Overflow" outside the dates Jet holds (ResultDate).
    void SetDate(double d) {
        if (!InDateRange(d)) return Fail(kOverflowMessage);
        SetText(DayNumberToStorage(d));
    }
    // An amount as a money column stores it (ResultMoney).
    void SetMoney(Currency amount) {
        if (!MoneyStorable(amount)) return Fail(MoneyOverflowMessage(CurrToStr(amount)));
        if (MoneyStorageIsWhole(amount)) return SetWhole(amount.Value / 10000);
        Kind = SQLITE_FLOAT;
        Number = MoneyToStorage(amount);
    }
    // The result as the next step takes it (its bytes stay this result's).
    TSqlValue Value() const {
        TSqlValue v;
        v.Kind = Kind;
        v.Whole = Whole;
        v.Number = Number;
        if (Kind == SQLITE_TEXT) v.Bytes = Text;
        return v;
    }
};

void Deliver(sqlite3_context* ctx, const TSumResult& r) {
    switch (r.Kind) {
    case kSumFailed:
        return sqlite3_result_error(ctx, r.Text.c_str(), -1);
    case SQLITE_INTEGER:
        return sqlite3_result_int64(ctx, r.Whole);
    case SQLITE_FLOAT:
        return sqlite3_result_double(ctx, r.Number);
    case SQLITE_TEXT:
        return ResultText(ctx, r.Text);
    default:
        return sqlite3_result_null(ctx);
    }
}

// a + b: texts join, a date plus days is a date, numbers add; text beside a number is read as a
// number. Null when either is Null.
void Add(const TSqlValue& x, const TSqlValue& y, TSumResult& r) {
    double a = 0, b = 0;
    const TOperand ka = OperandOf(x, a), kb = OperandOf(y, b);
    if (ka == TOperand::Null || kb == TOperand::Null) return r.SetNull();
    const bool textA = ka == TOperand::Text || ka == TOperand::Date,
               textB = kb == TOperand::Text || kb == TOperand::Date;
    if (textA && textB) return r.SetText(TextOf(x) + TextOf(y));
    if (ka == TOperand::Date && kb == TOperand::Number) return r.SetDate(a + b);
    if (kb == TOperand::Date && ka == TOperand::Number) return r.SetDate(a + b);
    if ((ka == TOperand::Text && !NumberOf(x, a)) || (kb == TOperand::Text && !NumberOf(y, b)))
        return r.Fail(kMismatchMessage);
    sqlite3_int64 w = 0;
    if (x.Kind == SQLITE_INTEGER && y.Kind == SQLITE_INTEGER) {
        if (__builtin_add_overflow(x.Whole, y.Whole, &w)) return r.Fail(kOverflowMessage);
        return r.SetWhole(w);
    }
    r.SetNumber(a + b);
}

// a - b: two dates give the days between them, a date less days is a date, numbers subtract.
void Sub(const TSqlValue& x, const TSqlValue& y, TSumResult& r) {
    double a = 0, b = 0;
    const TOperand ka = OperandOf(x, a), kb = OperandOf(y, b);
    if (ka == TOperand::Null || kb == TOperand::Null) return r.SetNull();
    if (ka == TOperand::Date && kb == TOperand::Date) return r.SetNumber(a - b);
    if (ka == TOperand::Date && kb == TOperand::Number) return r.SetDate(a - b);
    if ((ka != TOperand::Number && !NumberOf(x, a)) || (kb != TOperand::Number && !NumberOf(y, b)))
        return r.Fail(kMismatchMessage);
    sqlite3_int64 w = 0;
    if (x.Kind == SQLITE_INTEGER && y.Kind == SQLITE_INTEGER) {
        if (__builtin_sub_overflow(x.Whole, y.Whole, &w)) return r.Fail(kOverflowMessage);
        return r.SetWhole(w);
    }
    r.SetNumber(a - b);
}

// One step of + or - between two values.
using TSumStep = void (*)(const TSqlValue&, const TSqlValue&, TSumResult&);

// The function of two of a step: its operands as SQLite gives them, its result to SQLite.
template <TSumStep Step> void FnSumStep(sqlite3_context* ctx, int, TArgs argv) {
    TSumResult r;
    Step(SqlValueOf(argv[0]), SqlValueOf(argv[1]), r);
    Deliver(ctx, r);
}

// a * b: numbers multiply, whole numbers staying whole (to 64 bits, as the server's do; beyond,
// "Overflow"); a text that reads as a number takes part as one; a date or any other text is a type
// mismatch.
void FnMul(sqlite3_context* ctx, int, TArgs argv) {
    double a = 0, b = 0;
    const TOperand ka = OperandOf(argv[0], a), kb = OperandOf(argv[1], b);
    if (ka == TOperand::Null || kb == TOperand::Null) return sqlite3_result_null(ctx);
    if (ka == TOperand::Date || kb == TOperand::Date || (ka == TOperand::Text && !NumberOf(argv[0], a)) ||
        (kb == TOperand::Text && !NumberOf(argv[1], b)))
        return Mismatch(ctx);
    sqlite3_int64 r = 0;
    if (BothIntegers(argv)) {
        if (__builtin_mul_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
            return Overflow(ctx);
        return sqlite3_result_int64(ctx, r);
    }
    ResultNumber(ctx, a * b);
}

// The number as it reads (its shortest decimal form) rounded to `places` decimals, a half going to
// the even digit; the nearest double of the result.
double RoundAsItReads(double x, int places) {
    const TShortestDecimal d = ShortestDecimalOf(x);
    if (d.Digits == 0 || d.Exponent >= -places) return x;
    const int drop = -places - d.Exponent;
    UInt64 kept = 0;
    if (drop <= 17) {
        UInt64 unit = 1;
        for (int k = 0; k < drop; ++k)
            unit *= 10;
        kept = d.Digits / unit;
        const UInt64 rest = d.Digits % unit, half = unit / 2;
        if (rest > half || (rest == half && kept % 2 == 1)) ++kept;
    } // else every digit lies below half a unit of the last place kept
    if (kept == 0) return 0.0;
    char text[48];
    std::snprintf(text, sizeof text, "%s%llue-%d", d.Negative ? "-" : "", static_cast<unsigned long long>(kept),
                  places);
    return std::strtod(text, nullptr);
}

// Round(x [, places]): Jet's rounding, a half to the even digit (Round(2.5) is 2, Round(0.125, 2)
// is 0.12), of the number as it reads, so a typed half is a half (Round(2.675, 2) is 2.68 though
// the double lies below). Whole numbers stay whole; fewer than 0 places is an invalid call.
void FnRound(sqlite3_context* ctx, int argc, TArgs argv) {
    if (IsNullArg(argv[0]) || (argc > 1 && IsNullArg(argv[1]))) return sqlite3_result_null(ctx);
    double places = 0, x = 0;
    if (argc > 1 && !NumberOf(argv[1], places)) return Mismatch(ctx);
    places = std::trunc(places);
    if (places < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB || !NumberOf(argv[0], x)) return Mismatch(ctx);
    if (!std::isfinite(x)) return Overflow(ctx);
    ResultNumber(ctx, RoundAsItReads(x, static_cast<int>(std::min(places, 400.0))));
}

// ---- money ---------------------------------------------------------------------------------------
// Where a CURRENCY column takes part, the translation calls these instead of + - * and SUM
// (db/JetSql.h): the arithmetic is exact in Currency, and an amount beyond what a money column
// holds raises its overflow error (db/MoneyStorage.h).

void MoneyOverflow(sqlite3_context* ctx, const String& amount) {
    sqlite3_result_error(ctx, MoneyOverflowMessage(amount).c_str(), -1);
}

// An amount as a money column stores it.
void ResultMoney(sqlite3_context* ctx, Currency amount) {
    TSumResult r;
    r.SetMoney(amount);
    Deliver(ctx, r);
}

// A number as an amount (a text that reads as a number too): NotNumber for other text, TooLarge
// (number then what it read) beyond Currency's range.
enum class TMoneyRead { Amount, NotNumber, TooLarge };

TMoneyRead ReadMoney(const TSqlValue& v, Currency& amount, double& number) {
    if (!NumberOf(v, number)) return TMoneyRead::NotNumber;
    try {
        amount = v.Kind == SQLITE_INTEGER ? Currency::FromInt(v.Whole) : StorageToMoney(number);
    } catch (const EOverflow&) {
        return TMoneyRead::TooLarge;
    }
    return TMoneyRead::Amount;
}

// The amount of an operand; false with the failure in r.
bool MoneyOf(const TSqlValue& v, Currency& amount, TSumResult& r) {
    double d = 0;
    switch (ReadMoney(v, amount, d)) {
    case TMoneyRead::Amount:
        return true;
    case TMoneyRead::NotNumber:
        r.Fail(kMismatchMessage);
        return false;
    case TMoneyRead::TooLarge:
        break;
    }
    r.Fail(MoneyOverflowMessage(FloatToStr(d)));
    return false;
}

// The amount of an argument; false with the result set.
bool MoneyOf(sqlite3_context* ctx, sqlite3_value* v, Currency& amount) {
    double d = 0;
    switch (ReadMoney(SqlValueOf(v), amount, d)) {
    case TMoneyRead::Amount:
        return true;
    case TMoneyRead::NotNumber:
        Mismatch(ctx);
        return false;
    case TMoneyRead::TooLarge:
        break;
    }
    MoneyOverflow(ctx, FloatToStr(d));
    return false;
}

// The value a CURRENCY column stores for what was written: a whole number as it is, any other
// number (or a text that reads as one, as a parameter's may) rounded to the ten-thousandth as CCur
// rounds it: the number times 10000, a half away from zero (12.34565, the double just below, gives
// 12.3456; 0.00015 gives 0.0002). Null stays Null; other text is a type mismatch.
void FnMoney(sqlite3_context* ctx, int, TArgs argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        Currency amount;
        if (MoneyOf(ctx, argv[0], amount)) ResultMoney(ctx, amount);
        return;
    }
    default: {
        double d = 0;
        if (!NumberOf(argv[0], d)) return Mismatch(ctx);
        const double scaled = std::round(d * 10000.0);
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return MoneyOverflow(ctx, FloatToStr(d));
        ResultMoney(ctx, Currency::FromRaw(static_cast<Int64>(scaled)));
    }
    }
}

bool IsNumber(const TSqlValue& v) {
    return v.Kind == SQLITE_INTEGER || v.Kind == SQLITE_FLOAT;
}

// money + n and money - n; any other operands (a text, a date) as Jet's + and - take them.
template <bool Plus> void MoneyAddSub(const TSqlValue& x, const TSqlValue& y, TSumResult& r) {
    if (x.Kind == SQLITE_NULL || y.Kind == SQLITE_NULL) return r.SetNull();
    if (!IsNumber(x) || !IsNumber(y)) return Plus ? Add(x, y, r) : Sub(x, y, r);
    Currency a, b;
    if (!MoneyOf(x, a, r) || !MoneyOf(y, b, r)) return;
    try {
        r.SetMoney(Plus ? a + b : a - b);
    } catch (const EOverflow&) {
        r.Fail(MoneyOverflowMessage(FloatToStr(Plus ? x.Number + y.Number : x.Number - y.Number)));
    }
}

// The step a code of orv_addrun stands for: "+" orv_add, "-" orv_sub, "P" orv_cadd, "M" orv_csub;
// false for any other character.
bool TakeStep(char code, const TSqlValue& x, const TSqlValue& y, TSumResult& r) {
    switch (code) {
    case '+':
        Add(x, y, r);
        return true;
    case '-':
        Sub(x, y, r);
        return true;
    case 'P':
        MoneyAddSub<true>(x, y, r);
        return true;
    case 'M':
        MoneyAddSub<false>(x, y, r);
        return true;
    default:
        return false;
    }
}

// The operands of a long run handed over in a part (orv_runpart, JetSqlSumRuns.cpp): their values,
// the bytes of texts and blobs copied, as the argument's registers go on to other values.
struct TRunPart {
    std::vector<TSqlValue> Values;
    std::string Bytes;
};
constexpr const char* kRunPartType = "orv_runpart";

void FreeRunPart(void* part) {
    delete static_cast<TRunPart*>(part);
}

void FnRunPart(sqlite3_context* ctx, int argc, TArgs argv) {
    auto part = std::make_unique<TRunPart>();
    part->Values.reserve(static_cast<size_t>(argc));
    size_t bytes = 0;
    for (int k = 0; k < argc; ++k) {
        part->Values.push_back(SqlValueOf(argv[k]));
        bytes += part->Values.back().Bytes.size();
    }
    part->Bytes.reserve(bytes);
    for (TSqlValue& v : part->Values) {
        if (!v.Bytes.data()) continue;
        const size_t at = part->Bytes.size();
        part->Bytes.append(v.Bytes);
        v.Bytes = std::string_view(part->Bytes.data() + at, v.Bytes.size());
    }
    sqlite3_result_pointer(ctx, part.release(), kRunPartType, FreeRunPart);
}

// The operands of a run in order: the arguments after the codes, each a value or a part of values.
class TRunOperands {
public:
    TRunOperands(int argc, TArgs argv) : Argc(argc), Argv(argv) {}

    size_t Count() const {
        size_t n = 0;
        for (int k = 1; k < Argc; ++k)
            n += PartOf(k) ? PartOf(k)->Values.size() : 1;
        return n;
    }
    // The next operand (there is one: Count tells how many).
    TSqlValue Next() {
        for (;;) {
            if (Part && InPart < Part->Values.size()) return Part->Values[InPart++];
            Part = PartOf(Arg);
            InPart = 0;
            if (!Part) return SqlValueOf(Argv[Arg++]);
            ++Arg;
        }
    }

private:
    const TRunPart* PartOf(int k) const {
        return static_cast<const TRunPart*>(sqlite3_value_pointer(Argv[k], kRunPartType));
    }

    int Argc;
    TArgs Argv;
    int Arg = 1;
    const TRunPart* Part = nullptr;
    size_t InPart = 0;
};

// A number an amount step takes as it is, in ten-thousandths: a whole number or a double within
// what a money column holds (false for anything else, which the step's function takes).
bool PlainAmountOf(const TSqlValue& v, Int64& raw) {
    if (v.Kind == SQLITE_INTEGER && v.Whole > -100000000000LL && v.Whole < 100000000000LL) {
        raw = v.Whole * 10000;
        return true;
    }
    if (v.Kind == SQLITE_FLOAT && v.Number > -1e11 && v.Number < 1e11) {
        raw = StorageToMoney(v.Number).Value;
        return true;
    }
    return false;
}

// The run's steps, where a stretch of amount steps (orv_cadd, orv_csub) between numbers keeps its
// sum in ten-thousandths instead of handing it from step to step through its stored form (a
// double, read back as the same amount): a run of amounts took 2 to 4 times SQLite's own + over
// the same columns. A step of another kind, or an operand that is no plain number, goes through
// the step's function; after a Null every step gives Null, so the run stops there.
TSumResult RunByStretches(const char* codes, size_t steps, TRunOperands operands) {
    TSumResult r;
    TSqlValue left = operands.Next();
    String leftText; // the bytes of a text result so far, while the next step makes its own
    bool inAmounts = false; // the result so far is `amount`, not r
    Int64 amount = 0;
    for (size_t k = 0; k < steps; ++k) {
        if (k > 0 && !inAmounts) {
            left = r.Value();
            if (r.Kind == SQLITE_TEXT) {
                leftText.swap(r.Text);
                left.Bytes = leftText;
            }
        }
        const TSqlValue right = operands.Next();
        const char code = codes[k];
        Int64 a = amount, b = 0;
        if ((code == 'P' || code == 'M') && (inAmounts || PlainAmountOf(left, a)) && PlainAmountOf(right, b)) {
            amount = code == 'P' ? a + b : a - b;
            inAmounts = true;
            if (MoneyStorable(Currency::FromRaw(amount))) continue;
            r.SetMoney(Currency::FromRaw(amount)); // the overflow
            return r;
        }
        if (inAmounts) {
            r.SetMoney(Currency::FromRaw(amount));
            left = r.Value();
            inAmounts = false;
        }
        if (!TakeStep(code, left, right, r)) {
            r.Fail("orv_addrun: a code that is not a step.");
            return r;
        }
        if (r.Failed() || r.Kind == SQLITE_NULL) return r;
    }
    if (inAmounts) r.SetMoney(Currency::FromRaw(amount));
    return r;
}

#if defined(ORV_CHECKING)
// The steps of a run one by one from the left, each handing its result to the next as the call of
// two would hand it over (its stored form): the plain road of FnAddRun.
TSumResult RunStepByStep(const char* codes, size_t steps, TRunOperands operands) {
    TSumResult r;
    TSqlValue left = operands.Next();
    String leftText; // the bytes of a text result so far, while the next step makes its own
    for (size_t k = 0; k < steps; ++k) {
        if (k > 0) {
            left = r.Value();
            if (r.Kind == SQLITE_TEXT) {
                leftText.swap(r.Text);
                left.Bytes = leftText;
            }
        }
        if (!TakeStep(codes[k], left, operands.Next(), r)) {
            r.Fail("orv_addrun: a code that is not a step.");
            break;
        }
        if (r.Failed()) break;
    }
    return r;
}

// The same result as Deliver gives it.
bool SameResult(const TSumResult& a, const TSumResult& b) {
    if (a.Kind != b.Kind) return false;
    switch (a.Kind) {
    case SQLITE_INTEGER:
        return a.Whole == b.Whole;
    case SQLITE_FLOAT:
        return std::memcmp(&a.Number, &b.Number, sizeof a.Number) == 0;
    case SQLITE_NULL:
        return true;
    default:
        return a.Text == b.Text;
    }
}

[[noreturn]] void RunRoadsDiffer(const char* codes, const TSumResult& plain, const TSumResult& fast) {
    std::fprintf(stderr,
                 "orv_addrun('%s') by stretches gives another result than step by step:\n  plain: kind %d, %lld, "
                 "%.17g, %s\n  fast:  kind %d, %lld, %.17g, %s\n",
                 codes, plain.Kind, static_cast<long long>(plain.Whole), plain.Number, plain.Text.c_str(), fast.Kind,
                 static_cast<long long>(fast.Whole), fast.Number, fast.Text.c_str());
    std::abort();
}
#endif

// orv_addrun(codes, a, b, c ...): a run of + and - (JetSqlSumRuns.cpp), the code of each step in
// codes, one character for each operand after the first; a long run's operands come in parts
// (orv_runpart(a, b, ...)), taken in order. The steps go from the left, each between the result so
// far and the next operand, as the nested calls of two do (orv_sub(orv_add(a, b), c) for "+-"):
// each sees the value the call of two would see, and the first that fails stops the statement with
// its error. SQLite works the operands out before the call where the nested calls would work each
// out before its step: a run with a step that fails and a later operand that fails by itself
// (1 / 0) tells that operand's error. The checking build takes the steps one by one beside the
// stretches of amounts and stops where the two differ.
void FnAddRun(sqlite3_context* ctx, int argc, TArgs argv) {
    const char* codes = argc > 0 ? reinterpret_cast<const char*>(sqlite3_value_text(argv[0])) : nullptr;
    const TRunOperands operands(argc, argv);
    const size_t count = argc >= 2 && codes ? operands.Count() : 0;
    if (count < 2 || static_cast<size_t>(sqlite3_value_bytes(argv[0])) != count - 1)
        return sqlite3_result_error(ctx, "orv_addrun takes a code for each operand after the first.", -1);
    if (std::string_view(codes).find_first_not_of("+-PM") != std::string_view::npos)
        return sqlite3_result_error(ctx, "orv_addrun: a code that is not a step.", -1);
    const TSumResult r = RunByStretches(codes, count - 1, operands);
#if defined(ORV_CHECKING)
    const TSumResult plain = RunStepByStep(codes, count - 1, operands);
    if (!SameResult(plain, r)) RunRoadsDiffer(codes, plain, r);
#endif
    Deliver(ctx, r);
}

// money x quantity: the quantity as it reads, the product rounded once (MulQuantity).
void FnMoneyMul(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) return sqlite3_result_null(ctx);
    Currency amount;
    double quantity = 0;
    if (!MoneyOf(ctx, argv[0], amount)) return;
    if (!NumberOf(argv[1], quantity)) return Mismatch(ctx);
    try {
        ResultMoney(ctx, sqlite3_value_type(argv[1]) == SQLITE_INTEGER ? amount * sqlite3_value_int64(argv[1])
                                                                       : MulQuantity(amount, quantity));
    } catch (const EOverflow&) {
        MoneyOverflow(ctx, FloatToStr(sqlite3_value_double(argv[0]) * quantity));
    }
}

// SUM over money: the exact total of the amounts; Null when there are none.
struct TMoneySum {
    Int64 Total;
    bool Any;
    bool Overflowed;
};

void MoneySumStep(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return;
    auto* sum = static_cast<TMoneySum*>(sqlite3_aggregate_context(ctx, sizeof(TMoneySum)));
    if (!sum) return sqlite3_result_error_nomem(ctx);
    Currency amount;
    if (!MoneyOf(ctx, argv[0], amount)) return;
    sum->Any = true;
    if (__builtin_add_overflow(sum->Total, amount.Value, &sum->Total)) sum->Overflowed = true;
}

void MoneySumFinal(sqlite3_context* ctx) {
    auto* sum = static_cast<TMoneySum*>(sqlite3_aggregate_context(ctx, 0));
    if (!sum || !sum->Any) return sqlite3_result_null(ctx);
    if (sum->Overflowed) return MoneyOverflow(ctx, "of the sum");
    ResultMoney(ctx, Currency::FromRaw(sum->Total));
}

// AVG over money: the exact mean of the amounts, rounded to the ten-thousandth a half away from
// zero; Null when there are none.
struct TMoneyMean {
    __int128 Total;
    Int64 Count;
};

void MoneyMeanStep(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return;
    auto* mean = static_cast<TMoneyMean*>(sqlite3_aggregate_context(ctx, sizeof(TMoneyMean)));
    if (!mean) return sqlite3_result_error_nomem(ctx);
    Currency amount;
    if (!MoneyOf(ctx, argv[0], amount)) return;
    mean->Total += amount.Value;
    ++mean->Count;
}

void MoneyMeanFinal(sqlite3_context* ctx) {
    auto* mean = static_cast<TMoneyMean*>(sqlite3_aggregate_context(ctx, 0));
    if (!mean || mean->Count == 0) return sqlite3_result_null(ctx);
    __int128 quotient = mean->Total / mean->Count;
    const __int128 rest = mean->Total % mean->Count;
    if (2 * (rest < 0 ? -rest : rest) >= mean->Count) quotient += mean->Total < 0 ? -1 : 1;
    ResultMoney(ctx, Currency::FromRaw(static_cast<Int64>(quotient)));
}

// The two number operands of / \ Mod ^; false (with the result set) for Null or a mismatch.
bool NumberOperands(sqlite3_context* ctx, TArgs argv, double& a, double& b) {
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return false;
    }
    if (!NumberOf(argv[0], a) || !NumberOf(argv[1], b)) {
        Mismatch(ctx);
        return false;
    }
    return true;
}

void FnDiv(sqlite3_context* ctx, int, TArgs argv) {
    double a = 0, b = 0;
    if (!NumberOperands(ctx, argv, a, b)) return;
    if (b == 0) return DivisionByZero(ctx);
    ResultNumber(ctx, a / b);
}

// \ and Mod round both operands to whole numbers first (half to even), as Jet does.
bool WholeOperands(sqlite3_context* ctx, TArgs argv, sqlite3_int64& a, sqlite3_int64& b) {
    double x = 0, y = 0;
    if (!NumberOperands(ctx, argv, x, y)) return false;
    x = std::nearbyint(x);
    y = std::nearbyint(y);
    if (std::fabs(x) > 9.2e18 || std::fabs(y) > 9.2e18) {
        Overflow(ctx);
        return false;
    }
    a = static_cast<sqlite3_int64>(x);
    b = static_cast<sqlite3_int64>(y);
    if (b == 0) {
        DivisionByZero(ctx);
        return false;
    }
    return true;
}

void FnIntDiv(sqlite3_context* ctx, int, TArgs argv) {
    sqlite3_int64 a = 0, b = 0;
    if (WholeOperands(ctx, argv, a, b)) sqlite3_result_int64(ctx, b == -1 ? -a : a / b);
}

void FnMod(sqlite3_context* ctx, int, TArgs argv) {
    sqlite3_int64 a = 0, b = 0;
    if (WholeOperands(ctx, argv, a, b)) sqlite3_result_int64(ctx, b == -1 ? 0 : a % b);
}

void FnPow(sqlite3_context* ctx, int, TArgs argv) {
    double a = 0, b = 0;
    if (!NumberOperands(ctx, argv, a, b)) return;
    if (a < 0 && b != std::trunc(b))
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    if (a == 0 && b < 0) return DivisionByZero(ctx);
    ResultNumber(ctx, std::pow(a, b));
}

// The value of a LIKE pattern built from parts: its "*" and "?" are wildcards, as in a literal.
void FnLikeWild(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    String s = TextOf(argv[0]);
    for (char& c : s) {
        if (c == '*') c = '%';
        if (c == '?') c = '_';
    }
    ResultText(ctx, s);
}

// A value written into a date column in the stored date form: text that reads as a date (or a
// day number) is converted; other text is refused with Jet's type mismatch.
void FnDateNorm(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    TDateTime d = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // Already in the stored form ("yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss", a real date): as it is.
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int n = sqlite3_value_bytes(argv[0]);
        if ((n == 10 || (n == 19 && t[10] == ' ' && t[13] == ':' && t[16] == ':')) && t[4] == '-' &&
            t[7] == '-' && StorageToDayNumber(t, static_cast<size_t>(n), d) && InDateRange(d))
            return sqlite3_result_value(ctx, argv[0]);
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB || !DateOf(argv[0], d)) return Mismatch(ctx);
    // A time alone keeps the stored form of a time, "hh:nn:ss", as #10:30# gives it.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && d >= 0 && d < 1) {
        const String t = TextOf(argv[0]);
        if (t.find_first_of("-/") == String::npos) {
            const long secs = std::lround(d * 86400.0) % 86400;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", secs / 3600, secs / 60 % 60, secs % 60);
            return ResultText(ctx, buf);
        }
    }
    ResultDate(ctx, d);
}

void FnNz(sqlite3_context* ctx, int argc, TArgs argv) {
    if (!IsNullArg(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        ResultText(ctx, String());
}

void FnLen(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(Chars(TextOf(argv[0])).size()));
}

void FnLeft(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    const auto c = Chars(TextOf(argv[0]));
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    ResultText(ctx, JoinChars(c, 0, static_cast<size_t>(n)));
}

void FnRight(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    const auto c = Chars(TextOf(argv[0]));
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    const size_t k = std::min(c.size(), static_cast<size_t>(n));
    ResultText(ctx, JoinChars(c, c.size() - k, k));
}

void FnMid(sqlite3_context* ctx, int argc, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    const auto c = Chars(TextOf(argv[0]));
    const sqlite3_int64 start = sqlite3_value_int64(argv[1]);
    if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    size_t count = c.size();
    if (argc > 2) {
        const sqlite3_int64 n = sqlite3_value_int64(argv[2]);
        if (n < 0) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
        count = static_cast<size_t>(n);
    }
    ResultText(ctx, JoinChars(c, static_cast<size_t>(start - 1), count));
}

// InStr([start,] s1, s2 [, compare]): 1-based character position, 0 when absent; text compare
// (compare 1, the default) folds case.
void FnInStr(sqlite3_context* ctx, int argc, TArgs argv) {
    int a = 0;
    sqlite3_int64 start = 1;
    if (argc >= 3 && sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        start = sqlite3_value_int64(argv[0]);
        a = 1;
    }
    if (IsNullArg(argv[a]) || IsNullArg(argv[a + 1])) return sqlite3_result_null(ctx);
    bool fold = true;
    if (argc > a + 2 && sqlite3_value_int(argv[a + 2]) == 0) fold = false;
    const auto hay = Chars(TextOf(argv[a])), needle = Chars(TextOf(argv[a + 1]));
    if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    auto same = [&](const String& x, const String& y) { return fold ? SameText(x, y) : x == y; };
    for (size_t i = static_cast<size_t>(start - 1); i + needle.size() <= hay.size(); ++i) {
        bool ok = true;
        for (size_t k = 0; k < needle.size() && ok; ++k)
            ok = same(hay[i + k], needle[k]);
        if (ok) return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(i + 1));
    }
    sqlite3_result_int64(ctx, 0);
}

// A repeat count for Space and String: false (with the error set) when the text would be longer
// than the connection allows, or the count is negative.
bool RepeatCount(sqlite3_context* ctx, sqlite3_value* v, size_t unit, size_t& count) {
    double n = 0;
    if (!NumberOf(v, n)) {
        Mismatch(ctx);
        return false;
    }
    n = std::nearbyint(n);
    if (n < 0) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
        return false;
    }
    const double limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    if (n * static_cast<double>(std::max<size_t>(unit, 1)) > limit) {
        sqlite3_result_error(ctx, "Out of string space", -1);
        return false;
    }
    count = static_cast<size_t>(n);
    return true;
}

void FnSpace(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    size_t n = 0;
    if (RepeatCount(ctx, argv[0], 1, n)) ResultText(ctx, String(n, ' '));
}

// The character of a UTF-16 code (Chr).
String CharOfCode(sqlite3_value* v) {
    const WideString w(1, static_cast<char16_t>(sqlite3_value_int(v)));
    return VarToStr(Variant(w));
}

// String(n, c): n times the first character of the text c, or the character whose code c is.
void FnString(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[1]);
    const auto c =
        Chars(type == SQLITE_INTEGER || type == SQLITE_FLOAT ? CharOfCode(argv[1]) : TextOf(argv[1]));
    if (c.empty()) return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    size_t n = 0;
    if (!RepeatCount(ctx, argv[0], c[0].size(), n)) return;
    String r;
    r.reserve(n * c[0].size());
    for (size_t i = 0; i < n; ++i)
        r += c[0];
    ResultText(ctx, r);
}

void FnAsc(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    const WideString w = VarToWideStr(Variant(TextOf(argv[0])));
    if (w.empty()) return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    sqlite3_result_int(ctx, w[0]);
}

void FnChr(sqlite3_context* ctx, int, TArgs argv) {
    ResultText(ctx, CharOfCode(argv[0]));
}

void FnStrComp(sqlite3_context* ctx, int argc, TArgs argv) {
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) return sqlite3_result_null(ctx);
    const bool fold = argc > 2 && sqlite3_value_int(argv[2]) == 1;
    const String a = TextOf(argv[0]), b = TextOf(argv[1]);
    const int c = fold ? CompareText(a, b) : CompareStr(a, b);
    sqlite3_result_int(ctx, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

// Val: the number at the start of the text, blanks ignored; 0 when there is none.
void FnVal(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    String s;
    for (char c : TextOf(argv[0]))
        if (c != ' ' && c != '\t') s += c;
    size_t i = 0;
    String num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool dot = false, exp = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c)))
            num += c;
        else if (c == '.' && !dot && !exp) {
            dot = true;
            num += c;
        } else if ((c == 'e' || c == 'E') && !exp && !num.empty()) {
            exp = true;
            num += 'e';
            if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) num += s[++i];
        } else
            break;
    }
    Extended e = 0;
    while (!num.empty() && !TryStrToFloat(num, e))
        num.pop_back();
    ResultNumber(ctx, num.empty() ? 0.0 : static_cast<double>(e));
}

// ---- conversions ---------------------------------------------------------------------------------

void FnCStr(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    ResultText(ctx, TextOf(argv[0]));
}

void FnCDbl(sqlite3_context* ctx, int, TArgs argv) {
    double d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    ResultNumber(ctx, d);
}

void FnCCur(sqlite3_context* ctx, int, TArgs argv) {
    double d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    if (!std::isfinite(d) || std::fabs(d) > 922337203685477.0) return Overflow(ctx);
    sqlite3_result_double(ctx, std::round(d * 10000.0) / 10000.0);
}

// CLng/CInt round half to even, as the platform's conversions do; outside the range of a Long
// (or an Integer) they raise "Overflow".
template <sqlite3_int64 Low, sqlite3_int64 High> void FnCWhole(sqlite3_context* ctx, int, TArgs argv) {
    double d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    d = std::nearbyint(d);
    if (!(d >= static_cast<double>(Low) && d <= static_cast<double>(High))) return Overflow(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
}

// CBool and IsNull answer Jet's True, -1, so that "= True" finds what they call true.
void FnCBool(sqlite3_context* ctx, int, TArgs argv) {
    double d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_error(ctx, "Invalid use of Null", -1);
    const String s = Trim(TextOf(argv[0]));
    if (SameText(s, "true") || SameText(s, "yes")) return sqlite3_result_int(ctx, -1);
    if (SameText(s, "false") || SameText(s, "no")) return sqlite3_result_int(ctx, 0);
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}

void FnCDate(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    TDateTime d = 0;
    if (!DateOf(argv[0], d)) return Mismatch(ctx);
    ResultText(ctx, DayNumberToStorage(d));
}

void FnInt(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    sqlite3_result_double(ctx, std::floor(d));
}

void FnFix(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    sqlite3_result_double(ctx, std::trunc(d));
}

void FnSgn(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d)) return Mismatch(ctx);
    sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

void FnSqr(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberOf(argv[0], d) || d < 0) return Mismatch(ctx);
    sqlite3_result_double(ctx, std::sqrt(d));
}

void FnIsNull(sqlite3_context* ctx, int, TArgs argv) {
    sqlite3_result_int(ctx, IsNullArg(argv[0]) ? -1 : 0);
}

// ---- dates ---------------------------------------------------------------------------------------

void FnDate(sqlite3_context* ctx, int, TArgs) {
    ResultText(ctx, DayNumberToStorage(std::floor(StorageNow())));
}
void FnNow(sqlite3_context* ctx, int, TArgs) {
    ResultText(ctx, DayNumberToStorage(StorageNow()));
}

void FnTime(sqlite3_context* ctx, int, TArgs) {
    const TDateTime now = StorageNow();
    const String s = DayNumberToStorage(now);
    ResultText(ctx, s.size() > 11 ? s.substr(11) : String("00:00:00"));
}

enum TPart { pYear, pMonth, pDay, pHour, pMinute, pSecond, pWeekday };

template <TPart P> void FnPart(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    TDateTime d = 0;
    if (!DateOf(argv[0], d)) return Mismatch(ctx);
    int y, m, day;
    StorageDecodeDate(d, y, m, day);
    const long secs = std::lround((d - std::floor(d)) * 86400.0);
    int r = 0;
    switch (P) {
    case pYear:
        r = y;
        break;
    case pMonth:
        r = m;
        break;
    case pDay:
        r = day;
        break;
    case pHour:
        r = static_cast<int>(secs / 3600);
        break;
    case pMinute:
        r = static_cast<int>(secs / 60 % 60);
        break;
    case pSecond:
        r = static_cast<int>(secs % 60);
        break;
    case pWeekday: {
        // 1 = Sunday; 1899-12-30 was a Saturday.
        const long days = static_cast<long>(std::floor(d));
        r = static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
        break;
    }
    }
    sqlite3_result_int(ctx, r);
}

TDateTime AddMonths(TDateTime d, long months) {
    int y, m, day;
    StorageDecodeDate(d, y, m, day);
    long total = static_cast<long>(y) * 12 + (m - 1) + months;
    const int ny = static_cast<int>(total / 12), nm = static_cast<int>(total % 12) + 1;
    const int nd = std::min(day, StorageDaysInMonth(ny, nm));
    return StorageEncodeDate(ny, nm, nd) + (d - std::floor(d));
}

// DateAdd(interval, number, date) with the intervals yyyy q m y d w ww h n s.
void FnDateAdd(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[1]) || IsNullArg(argv[2])) return sqlite3_result_null(ctx);
    const String iv = LowerCase(Trim(TextOf(argv[0])));
    double n = 0;
    TDateTime d = 0;
    if (!NumberOf(argv[1], n) || !DateOf(argv[2], d)) return Mismatch(ctx);
    // The days one interval spans at most: a count that carries the date past the ten thousand
    // years Jet holds overflows before any arithmetic.
    static const struct {
        const char* Name;
        double Days;
        int Months;
    } intervals[] = {{"yyyy", 366, 12},    {"q", 92, 3},         {"m", 31, 1}, {"y", 1, 0},
                     {"d", 1, 0},          {"w", 1, 0},          {"ww", 7, 0}, {"h", 1.0 / 24, 0},
                     {"n", 1.0 / 1440, 0}, {"s", 1.0 / 86400, 0}};
    const auto* unit =
        std::find_if(std::begin(intervals), std::end(intervals), [&](const auto& u) { return iv == u.Name; });
    if (unit == std::end(intervals))
        return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    const double k = std::trunc(n);
    if (!std::isfinite(k) || std::fabs(k) * unit->Days > kLastDate - kFirstDate) return Overflow(ctx);
    if (unit->Months)
        d = AddMonths(d, static_cast<long>(k) * unit->Months);
    else
        d += k * unit->Days;
    ResultDate(ctx, d);
}

// DateDiff(interval, date1, date2): the number of interval boundaries between the two dates.
void FnDateDiff(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[1]) || IsNullArg(argv[2])) return sqlite3_result_null(ctx);
    const String iv = LowerCase(Trim(TextOf(argv[0])));
    TDateTime a = 0, b = 0;
    if (!DateOf(argv[1], a) || !DateOf(argv[2], b)) return Mismatch(ctx);
    int ya, ma, da, yb, mb, db;
    StorageDecodeDate(a, ya, ma, da);
    StorageDecodeDate(b, yb, mb, db);
    const long dayA = static_cast<long>(std::floor(a)), dayB = static_cast<long>(std::floor(b));
    const long long sa = std::llround(a * 86400.0), sb = std::llround(b * 86400.0);
    auto floorDiv = [](long long x, long long y) { return x / y - ((x % y != 0) && ((x < 0) != (y < 0))); };
    long long r = 0;
    if (iv == "yyyy")
        r = yb - ya;
    else if (iv == "q")
        r = (yb * 4 + (mb - 1) / 3) - (ya * 4 + (ma - 1) / 3);
    else if (iv == "m")
        r = (yb * 12 + mb) - (ya * 12 + ma);
    else if (iv == "y" || iv == "d")
        r = dayB - dayA;
    else if (iv == "w")
        r = (dayB - dayA) / 7;
    else if (iv == "ww") {
        // Sundays crossed: weeks counted from Sunday.
        r = floorDiv(dayB + 6, 7) - floorDiv(dayA + 6, 7);
    } else if (iv == "h")
        r = floorDiv(sb, 3600) - floorDiv(sa, 3600);
    else if (iv == "n")
        r = floorDiv(sb, 60) - floorDiv(sa, 60);
    else if (iv == "s")
        r = sb - sa;
    else
        return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    sqlite3_result_int64(ctx, r);
}

void FnDatePart(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[1])) return sqlite3_result_null(ctx);
    const String iv = LowerCase(Trim(TextOf(argv[0])));
    TDateTime d = 0;
    if (!DateOf(argv[1], d)) return Mismatch(ctx);
    int y, m, day;
    StorageDecodeDate(d, y, m, day);
    const long secs = std::lround((d - std::floor(d)) * 86400.0);
    long r = 0;
    if (iv == "yyyy")
        r = y;
    else if (iv == "q")
        r = (m - 1) / 3 + 1;
    else if (iv == "m")
        r = m;
    else if (iv == "y")
        r = static_cast<long>(std::floor(d) - StorageEncodeDate(y, 1, 1)) + 1;
    else if (iv == "d")
        r = day;
    else if (iv == "w")
        r = ((static_cast<long>(std::floor(d)) % 7) + 13) % 7 + 1;
    else if (iv == "h")
        r = secs / 3600;
    else if (iv == "n")
        r = secs / 60 % 60;
    else if (iv == "s")
        r = secs % 60;
    else
        return sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
    sqlite3_result_int64(ctx, r);
}

// DateSerial(y, m, d): months and days beyond their range carry over.
void FnDateSerial(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0]) || IsNullArg(argv[1]) || IsNullArg(argv[2])) return sqlite3_result_null(ctx);
    const sqlite3_int64 y = sqlite3_value_int64(argv[0]);
    const sqlite3_int64 m = sqlite3_value_int64(argv[1]);
    const sqlite3_int64 d = sqlite3_value_int64(argv[2]);
    // Months and days may carry the date a long way; anything past the dates Jet holds overflows.
    if (y < 0 || y > 9999 || std::llabs(m) > 120000 || std::llabs(d) > 4000000) return Overflow(ctx);
    const int year = static_cast<int>(y < 30 ? y + 2000 : (y < 100 ? y + 1900 : y));
    TDateTime base = AddMonths(StorageEncodeDate(year, 1, 1), static_cast<long>(m - 1));
    ResultDate(ctx, base + static_cast<double>(d - 1));
}

// ---- Format --------------------------------------------------------------------------------------

bool LooksLikeDateFormat(const String& fmt) {
    const String f = LowerCase(fmt);
    return f.find('y') != String::npos || f.find('d') != String::npos || f.find('h') != String::npos ||
           f.find('n') != String::npos || f.find(':') != String::npos ||
           (f.find('m') != String::npos && f.find_first_of("0#") == String::npos);
}

// Format(value [, format]). The named formats come first, then a pattern: a date pattern through
// FormatDateTime, a number pattern through FormatFloat (FormatCurr for an exact amount, given
// when the value is money).
//   General Number  the number as it is          Currency   FloatToStrF ffCurrency (the program's
//   Fixed           0.00                                     currency string and decimals)
//   Standard        #,##0.00                      Percent    the number times 100 with "0.00%"
//   Scientific      0.00E+00                      Yes/No, True/False, On/Off   by zero or not
//   General Date, Long Date, Medium Date, Short Date, Long Time, Medium Time, Short Time
void FormatValue(sqlite3_context* ctx, int argc, TArgs argv, const Currency* amount) {
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    String fmt = argc > 1 && !IsNullArg(argv[1]) ? TextOf(argv[1]) : String();
    const String named = LowerCase(Trim(fmt));
    TDateTime d = 0;
    double n = 0;
    const int type = sqlite3_value_type(argv[0]);
    const bool isText = type == SQLITE_TEXT;
    const bool isDate = isText && DateOf(argv[0], d) && !NumberOf(argv[0], n);
    // A number pattern: the exact amount's, else the number's.
    const auto pattern = [&](const String& p, double number) {
        return amount ? FormatCurr(p, *amount) : FormatFloat(p, number);
    };
    // Named number formats.
    static const struct {
        const char* Name;
        const char* Pattern;
    } numberFormats[] = {{"fixed", "0.00"}, {"standard", "#,##0.00"}, {"scientific", "0.00E+00"}};
    for (const auto& f : numberFormats)
        if (named == f.Name) {
            if (!isDate && !NumberOf(argv[0], n)) return ResultText(ctx, TextOf(argv[0]));
            return ResultText(ctx, isDate ? FormatFloat(f.Pattern, d) : pattern(f.Pattern, n));
        }
    if (named == "general number" || named == "percent" || named == "currency" || named == "yes/no" ||
        named == "true/false" || named == "on/off") {
        if (isDate)
            n = d;
        else if (!NumberOf(argv[0], n))
            return ResultText(ctx, TextOf(argv[0]));
        if (named == "general number")
            return ResultText(ctx, amount                    ? CurrToStr(*amount)
                                   : type == SQLITE_INTEGER ? IntToStr(sqlite3_value_int64(argv[0]))
                                                            : FloatToStr(n));
        if (named == "percent") {
            if (amount && std::fabs(n) < 9.0e12) return ResultText(ctx, FormatCurr("0.00", *amount * 100) + "%");
            return ResultText(ctx, FormatFloat("0.00", n * 100.0) + "%");
        }
        if (named == "currency")
            return ResultText(ctx, amount ? CurrToStrF(*amount, TFloatFormat::ffCurrency,
                                                       FormatSettings().CurrencyDecimals)
                                          : FloatToStrF(n, TFloatFormat::ffCurrency, 15,
                                                        FormatSettings().CurrencyDecimals));
        if (named == "yes/no") return ResultText(ctx, n != 0 ? "Yes" : "No");
        if (named == "true/false") return ResultText(ctx, n != 0 ? "True" : "False");
        return ResultText(ctx, n != 0 ? "On" : "Off");
    }
    // Named date formats.
    bool dateFormat = false;
    if (named == "general date") fmt.clear(), dateFormat = true;
    if (named == "short date") fmt = FormatSettings().ShortDateFormat, dateFormat = true;
    if (named == "long date") fmt = FormatSettings().LongDateFormat, dateFormat = true;
    if (named == "medium date") fmt = "dd-mmm-yy", dateFormat = true;
    if (named == "short time") fmt = "hh:nn", dateFormat = true;
    if (named == "medium time") fmt = "hh:nn AM/PM", dateFormat = true;
    if (named == "long time") fmt = "hh:nn:ss", dateFormat = true;
    if (isDate) {
        const TDateTime shown = DateTimeOfDayNumber(d);
        return ResultText(ctx, fmt.empty() ? DateTimeToStr(shown) : FormatDateTime(fmt, shown));
    }
    if (!NumberOf(argv[0], n)) return ResultText(ctx, TextOf(argv[0]));
    if (dateFormat || (!fmt.empty() && LooksLikeDateFormat(fmt))) {
        if (!InDateRange(n)) return Overflow(ctx);
        const TDateTime shown = DateTimeOfDayNumber(n);
        return ResultText(ctx, fmt.empty() ? DateTimeToStr(shown) : FormatDateTime(fmt, shown));
    }
    if (fmt.empty())
        return ResultText(ctx, amount                    ? CurrToStr(*amount)
                               : type == SQLITE_INTEGER ? IntToStr(sqlite3_value_int64(argv[0]))
                                                        : FloatToStr(n));
    ResultText(ctx, pattern(fmt, n));
}

void FnFormat(sqlite3_context* ctx, int argc, TArgs argv) {
    FormatValue(ctx, argc, argv, nullptr);
}

// Format of money (the translation calls it where the value is an amount): the exact amount is
// formatted, so 0.015 shows at two places as 0.02, where the number the file stores for it
// (0.01499...) would show 0.01.
void FnCFormat(sqlite3_context* ctx, int argc, TArgs argv) {
    Currency amount;
    bool exact = false;
    try {
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            amount = Currency::FromInt(sqlite3_value_int64(argv[0]));
            exact = true;
        } else if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && std::isfinite(sqlite3_value_double(argv[0]))) {
            amount = StorageToMoney(sqlite3_value_double(argv[0]));
            exact = true;
        }
    } catch (const EOverflow&) {
        exact = false;
    }
    FormatValue(ctx, argc, argv, exact ? &amount : nullptr);
}

// A date normalised to its stored form, for comparing dates written in different ways.
void FnDateKey(sqlite3_context* ctx, int, TArgs argv) {
    TDateTime d = 0;
    if (IsNullArg(argv[0])) return sqlite3_result_null(ctx);
    if (!DateOf(argv[0], d)) return sqlite3_result_value(ctx, argv[0]);
    ResultText(ctx, DayNumberToStorage(d));
}

struct TFn {
    const char* Name;
    int Args;
    void (*Fn)(sqlite3_context*, int, TArgs);
    bool Deterministic;
};

const TFn kFunctions[] = {
    {"orv_concat", -1, FnConcat, true},
    {"orv_nz", 1, FnNz, true},
    {"orv_nz", 2, FnNz, true},
    {"orv_format", 1, FnFormat, true},
    {"orv_format", 2, FnFormat, true},
    {"orv_val", 1, FnVal, true},
    {"orv_len", 1, FnLen, true},
    {"orv_left", 2, FnLeft, true},
    {"orv_right", 2, FnRight, true},
    {"orv_mid", 2, FnMid, true},
    {"orv_mid", 3, FnMid, true},
    {"orv_instr", 2, FnInStr, true},
    {"orv_instr", 3, FnInStr, true},
    {"orv_instr", 4, FnInStr, true},
    {"orv_year", 1, FnPart<pYear>, true},
    {"orv_month", 1, FnPart<pMonth>, true},
    {"orv_day", 1, FnPart<pDay>, true},
    {"orv_hour", 1, FnPart<pHour>, true},
    {"orv_minute", 1, FnPart<pMinute>, true},
    {"orv_second", 1, FnPart<pSecond>, true},
    {"orv_weekday", 1, FnPart<pWeekday>, true},
    {"orv_date", 0, FnDate, false},
    {"orv_now", 0, FnNow, false},
    {"orv_time", 0, FnTime, false},
    {"orv_dateadd", 3, FnDateAdd, true},
    {"orv_datediff", 3, FnDateDiff, true},
    {"orv_datediff", 4, FnDateDiff, true},
    {"orv_datepart", 2, FnDatePart, true},
    {"orv_dateserial", 3, FnDateSerial, true},
    {"orv_cdate", 1, FnCDate, true},
    {"orv_cstr", 1, FnCStr, true},
    {"orv_cdbl", 1, FnCDbl, true},
    {"orv_ccur", 1, FnCCur, true},
    {"orv_clng", 1, FnCWhole<-2147483648LL, 2147483647LL>, true},
    {"orv_cint", 1, FnCWhole<-32768, 32767>, true},
    {"orv_add", 2, FnSumStep<Add>, true},
    {"orv_money", 1, FnMoney, true},
    {"orv_cadd", 2, FnSumStep<MoneyAddSub<true>>, true},
    {"orv_csub", 2, FnSumStep<MoneyAddSub<false>>, true},
    {"orv_addrun", -1, FnAddRun, true},
    // Not deterministic: a part is made for each row, never once for the statement.
    {"orv_runpart", -1, FnRunPart, false},
    {"orv_cmul", 2, FnMoneyMul, true},
    {"orv_mul", 2, FnMul, true},
    {"orv_round", 1, FnRound, true},
    {"orv_round", 2, FnRound, true},
    {"orv_cformat", 1, FnCFormat, true},
    {"orv_cformat", 2, FnCFormat, true},
    {"orv_sub", 2, FnSumStep<Sub>, true},
    {"orv_div", 2, FnDiv, true},
    {"orv_idiv", 2, FnIntDiv, true},
    {"orv_mod", 2, FnMod, true},
    {"orv_pow", 2, FnPow, true},
    {"orv_likewild", 1, FnLikeWild, true},
    {"orv_datenorm", 1, FnDateNorm, true},
    {"orv_cbool", 1, FnCBool, true},
    {"orv_int", 1, FnInt, true},
    {"orv_fix", 1, FnFix, true},
    {"orv_sgn", 1, FnSgn, true},
    {"orv_isnull", 1, FnIsNull, true},
    {"orv_space", 1, FnSpace, true},
    {"orv_string", 2, FnString, true},
    {"orv_asc", 1, FnAsc, true},
    {"orv_chr", 1, FnChr, true},
    {"orv_strcomp", 2, FnStrComp, true},
    {"orv_strcomp", 3, FnStrComp, true},
    {"orv_sqr", 1, FnSqr, true},
    {"orv_datekey", 1, FnDateKey, true},
};

// Every function runs through here: no C++ exception may unwind through SQLite, so one becomes
// the statement's error (and from there the platform's EDatabaseError).
void Guarded(sqlite3_context* ctx, int argc, TArgs argv) {
    const auto* f = static_cast<const TFn*>(sqlite3_user_data(ctx));
    try {
        f->Fn(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error(ctx, "Out of memory", -1);
    } catch (const Exception& e) {
        sqlite3_result_error(ctx, e.Message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace

void RegisterJetFunctions(void* sqliteHandle) {
    auto* db = static_cast<sqlite3*>(sqliteHandle);
    for (const TFn& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.Deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, f.Name, f.Args, flags, const_cast<TFn*>(&f), Guarded, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throw EDatabaseError(String("Cannot register the function ") + f.Name + ": " +
                                 sqlite3_errmsg(db));
    }
    if (sqlite3_create_function_v2(db, "orv_csum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                   MoneySumStep, MoneySumFinal, nullptr) != SQLITE_OK)
        throw EDatabaseError(String("Cannot register the function orv_csum: ") + sqlite3_errmsg(db));
    if (sqlite3_create_function_v2(db, "orv_cavg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                   MoneyMeanStep, MoneyMeanFinal, nullptr) != SQLITE_OK)
        throw EDatabaseError(String("Cannot register the function orv_cavg: ") + sqlite3_errmsg(db));
}
