// The arithmetic of the Jet functions registered on each SQLite connection: + and - (also a run
// of them in one call), *, /, \, Mod, ^ and Round with Jet's errors, and money exact in Currency
// where the translation calls the money functions (db/JetSql.h): an amount beyond what a money
// column holds raises its overflow error (db/MoneyStorage.h).
#include "db/JetFunctionValues.h"

#include "db/DB.h"
#include "db/MoneyStorage.h"
#include "rtl/ShortestDecimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jetfn {
namespace {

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

// A parameter taken as a number where it is compared with one, signed or summed (the translation
// writes orv_num(:p)): a number as it is, a text that reads as one that number (a double, as Jet
// reads a text), Null Null; any other text, or bytes, Jet's type mismatch.
void FnNum(sqlite3_context* ctx, int, TArgs argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_value(ctx, argv[0]);
    case SQLITE_TEXT: {
        double d = 0;
        if (!NumberOf(argv[0], d)) return Mismatch(ctx);
        return ResultNumber(ctx, d);
    }
    default:
        return Mismatch(ctx);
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

// The operands of a long run handed over in a part (orv_runpart, JetSqlSumRuns.cpp). A part of
// whole numbers only (a run of whole-number columns and numbers) keeps their values alone, which a
// stretch of plain steps adds in a tight loop (RunByStretches); any other keeps each value, the
// bytes of texts and blobs copied, as the argument's registers go on to other values. The checking
// build keeps the values of a part of whole numbers too, which the plain road takes (RunStepByStep).
struct TRunPart {
    bool AllWhole = false;
    std::vector<Int64> Wholes;     // when AllWhole
    std::vector<TSqlValue> Values; // unless AllWhole (and in the checking build)
    std::string Bytes;

    size_t Size() const { return AllWhole ? Wholes.size() : Values.size(); }
    // The operand at i, as SQLite handed it over.
    TSqlValue At(size_t i) const {
        if (!Values.empty()) return Values[i];
        TSqlValue v;
        v.Kind = SQLITE_INTEGER;
        v.Whole = Wholes[i];
        v.Number = static_cast<double>(v.Whole); // as sqlite3_value_double reads it
        return v;
    }
};
constexpr const char* kRunPartType = "orv_runpart";

// The parts a row of a long run made are freed as the next row makes its own: they are kept for
// it, their room with them, instead of three blocks allocated and freed for every part of every
// row (a run of 650 terms is some 20 parts a row).
std::vector<std::unique_ptr<TRunPart>>& SpareRunParts() {
    thread_local std::vector<std::unique_ptr<TRunPart>> spare;
    return spare;
}

void FreeRunPart(void* part) {
    std::unique_ptr<TRunPart> freed(static_cast<TRunPart*>(part));
    auto& spare = SpareRunParts();
    if (spare.size() < 256) spare.push_back(std::move(freed));
}

// The values of the arguments, the bytes of texts and blobs copied into the part.
void KeepRunValues(TRunPart& part, int argc, TArgs argv) {
    part.Values.reserve(static_cast<size_t>(argc));
    size_t bytes = 0;
    for (int k = 0; k < argc; ++k) {
        part.Values.push_back(SqlValueOf(argv[k]));
        bytes += part.Values.back().Bytes.size();
    }
    part.Bytes.reserve(bytes);
    for (TSqlValue& v : part.Values) {
        if (!v.Bytes.data()) continue;
        const size_t at = part.Bytes.size();
        part.Bytes.append(v.Bytes);
        v.Bytes = std::string_view(part.Bytes.data() + at, v.Bytes.size());
    }
}

// orv_runpart(n, a, b, ...): the n operands after the count (a constant first, JetSqlSumRuns.cpp).
void FnRunPart(sqlite3_context* ctx, int args, TArgs counted) {
    if (args < 1 || sqlite3_value_type(counted[0]) != SQLITE_INTEGER ||
        sqlite3_value_int64(counted[0]) != args - 1)
        return sqlite3_result_error(ctx, "orv_runpart takes the count of its operands first.", -1);
    const int argc = args - 1;
    const TArgs argv = counted + 1;
    auto& spare = SpareRunParts();
    std::unique_ptr<TRunPart> part;
    if (spare.empty()) {
        part = std::make_unique<TRunPart>();
    } else {
        part = std::move(spare.back());
        spare.pop_back();
        part->Values.clear();
        part->Bytes.clear();
    }
    // Whole numbers only, their values alone, as long as they are; else every value.
    part->Wholes.resize(static_cast<size_t>(argc));
    int k = 0;
    for (; k < argc && sqlite3_value_type(argv[k]) == SQLITE_INTEGER; ++k)
        part->Wholes[static_cast<size_t>(k)] = sqlite3_value_int64(argv[k]);
    part->AllWhole = k == argc;
#if !defined(ORV_CHECKING)
    if (!part->AllWhole)
#endif
        KeepRunValues(*part, argc, argv);
    sqlite3_result_pointer(ctx, part.release(), kRunPartType, FreeRunPart);
}

// Which arguments of a run are parts of operands (orv_runpart), and how many operands there are:
// the statement's own text lays them out, the same on every row.
struct TRunLayout {
    std::vector<unsigned char> IsPart; // by argument
    size_t Count = 0;
    bool AnyPart = false;
};

// The operands of a run in order: the arguments after the codes, each a value or a part of values.
class TRunOperands {
public:
    TRunOperands(TArgs argv, const TRunLayout& layout) : Argv(argv), Layout(layout) {}

    // The layout of a row's arguments.
    static TRunLayout LayoutOf(int argc, TArgs argv) {
        TRunLayout layout;
        layout.IsPart.assign(static_cast<size_t>(argc), 0);
        for (int k = 1; k < argc; ++k) {
            const TRunPart* part = PartOf(argv, k);
            layout.IsPart[static_cast<size_t>(k)] = part != nullptr;
            layout.Count += part ? part->Size() : 1;
            layout.AnyPart = layout.AnyPart || part;
        }
        return layout;
    }
    // The next operand (there is one: the layout's Count tells how many).
    TSqlValue Next() {
        for (;;) {
            if (Part && InPart < Part->Size()) return Part->At(InPart++);
            InPart = 0;
            if (!Layout.IsPart[static_cast<size_t>(Arg)]) {
                Part = nullptr;
                return SqlValueOf(Argv[Arg++]);
            }
            Part = PartOf(Argv, Arg++);
        }
    }
    // The next operands as far as they are the whole numbers of a part of whole numbers only
    // (none where the next is no such part's), for SkipWholes to take.
    std::span<const Int64> WholesAhead() {
        if (Part && InPart == Part->Size() && static_cast<size_t>(Arg) < Layout.IsPart.size() &&
            Layout.IsPart[static_cast<size_t>(Arg)]) {
            Part = PartOf(Argv, Arg++);
            InPart = 0;
        }
        if (!Part || !Part->AllWhole) return {};
        return std::span<const Int64>(Part->Wholes).subspan(InPart);
    }
    // Takes n of the whole numbers WholesAhead gave.
    void SkipWholes(size_t n) { InPart += n; }
    // The next operands where they are the call's own arguments, none in parts (none otherwise),
    // for SkipArguments to take.
    std::span<sqlite3_value* const> ArgumentsAhead() const {
        if (Layout.AnyPart) return {};
        return std::span<sqlite3_value* const>(Argv + Arg, Layout.IsPart.size() - static_cast<size_t>(Arg));
    }
    // Takes n of the arguments ArgumentsAhead gave.
    void SkipArguments(size_t n) { Arg += static_cast<int>(n); }

private:
    static const TRunPart* PartOf(TArgs argv, int k) {
        return static_cast<const TRunPart*>(sqlite3_value_pointer(argv[k], kRunPartType));
    }

    TArgs Argv;
    const TRunLayout& Layout;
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

// The plain steps (orv_add, orv_sub) of codes, at most `most`, over the whole numbers take gives
// (false where the operand is none), added to sum: how many were taken; overflow where the sum
// leaves 64 bits (the step's "Overflow"; sum is then no sum).
template <class TTake>
[[gnu::always_inline]] inline size_t PlainWholeSteps(const char* codes, size_t most, const TTake& take,
                                                     Int64& sum, bool& overflow) {
    Int64 s = sum, w = 0;
    size_t n = 0;
    for (; n < most && (codes[n] == '+' || codes[n] == '-') && take(n, w); ++n) {
        if (codes[n] == '+' ? __builtin_add_overflow(s, w, &s) : __builtin_sub_overflow(s, w, &s)) {
            overflow = true;
            break;
        }
    }
    sum = s;
    return n;
}

// The run's steps, where a stretch of amount steps (orv_cadd, orv_csub) between numbers keeps its
// sum in ten-thousandths instead of handing it from step to step through its stored form (a
// double, read back as the same amount): a run of amounts took 2 to 4 times SQLite's own + over
// the same columns. Likewise a stretch of plain steps (orv_add, orv_sub) between whole numbers keeps
// its sum as a whole number, with the steps' own "Overflow" beyond 64 bits (a run of whole numbers
// took 2 to 5 times SQLite's own +). A step of another kind, or an operand that is no plain number,
// goes through the step's function; after a Null every step gives Null, so the run stops there.
TSumResult RunByStretches(const char* codes, size_t steps, TRunOperands operands) {
    TSumResult r;
    TSqlValue left = operands.Next();
    String leftText; // the bytes of a text result so far, while the next step makes its own
    bool inAmounts = false; // the result so far is `amount`, not r
    Int64 amount = 0;
    bool inWhole = false; // the result so far is `whole`, not r
    Int64 whole = 0;
    for (size_t k = 0; k < steps; ++k) {
        if (k > 0 && !inAmounts && !inWhole) {
            left = r.Value();
            if (r.Kind == SQLITE_TEXT) {
                leftText.swap(r.Text);
                left.Bytes = leftText;
            }
        }
        if (!inAmounts && (inWhole || left.Kind == SQLITE_INTEGER)) {
            // The plain steps over whole numbers in a tight loop (as the steps below take them one
            // by one): the numbers of a part of whole numbers only, or the call's own arguments as
            // far as they are whole numbers.
            Int64 sum = inWhole ? whole : left.Whole;
            bool overflow = false;
            size_t n = 0;
            if (const std::span<const Int64> wholes = operands.WholesAhead(); !wholes.empty()) {
                const auto take = [&wholes](size_t at, Int64& w) {
                    w = wholes[at];
                    return true;
                };
                n = PlainWholeSteps(codes + k, std::min(wholes.size(), steps - k), take, sum, overflow);
                operands.SkipWholes(n);
            } else {
                const std::span<sqlite3_value* const> args = operands.ArgumentsAhead();
                const auto take = [&args](size_t at, Int64& w) {
                    if (sqlite3_value_type(args[at]) != SQLITE_INTEGER) return false;
                    w = sqlite3_value_int64(args[at]);
                    return true;
                };
                n = PlainWholeSteps(codes + k, std::min(args.size(), steps - k), take, sum, overflow);
                operands.SkipArguments(n);
            }
            if (overflow) {
                r.Fail(kOverflowMessage);
                return r;
            }
            if (n > 0) {
                whole = sum;
                inWhole = true;
                k += n - 1; // and the loop's one
                continue;
            }
        }
        const TSqlValue right = operands.Next();
        const char code = codes[k];
        if ((code == '+' || code == '-') && !inAmounts && (inWhole || left.Kind == SQLITE_INTEGER) &&
            right.Kind == SQLITE_INTEGER) {
            const Int64 from = inWhole ? whole : left.Whole;
            if (code == '+' ? __builtin_add_overflow(from, right.Whole, &whole)
                            : __builtin_sub_overflow(from, right.Whole, &whole)) {
                r.Fail(kOverflowMessage);
                return r;
            }
            inWhole = true;
            continue;
        }
        if (inWhole) {
            r.SetWhole(whole);
            left = r.Value();
            inWhole = false;
        }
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
    if (inWhole) r.SetWhole(whole);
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
    // The codes and the layout of the operands are the statement's own text: read on the first row,
    // the statement keeps them for the rows after (SQLite keeps a constant argument's data while
    // the statement runs, and drops it where the argument is no constant).
    TRunLayout read;
    const auto* layout = static_cast<const TRunLayout*>(sqlite3_get_auxdata(ctx, 0));
    if (!layout) {
        read = TRunOperands::LayoutOf(argc, argv);
        layout = &read;
    }
    const size_t count = argc >= 2 && codes ? layout->Count : 0;
    if (count < 2 || static_cast<size_t>(sqlite3_value_bytes(argv[0])) != count - 1)
        return sqlite3_result_error(ctx, "orv_addrun takes a code for each operand after the first.", -1);
    if (layout == &read) {
        if (std::string_view(codes).find_first_not_of("+-PM") != std::string_view::npos)
            return sqlite3_result_error(ctx, "orv_addrun: a code that is not a step.", -1);
        sqlite3_set_auxdata(ctx, 0, std::make_unique<TRunLayout>(read).release(),
                            [](void* kept) { delete static_cast<TRunLayout*>(kept); });
    }
    const TRunOperands operands(argv, *layout);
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
// SQLite's memory for an aggregate is aligned for 8 bytes, not for the 16 an __int128 needs: the
// total is kept as its bytes and copied in and out (zeroed memory is a total of 0).
struct TMoneyMean {
    unsigned char Total[sizeof(__int128)];
    Int64 Count;

    __int128 TotalValue() const {
        __int128 total;
        std::memcpy(&total, Total, sizeof total);
        return total;
    }
    void SetTotal(__int128 total) { std::memcpy(Total, &total, sizeof total); }
};

void MoneyMeanStep(sqlite3_context* ctx, int, TArgs argv) {
    if (IsNullArg(argv[0])) return;
    auto* mean = static_cast<TMoneyMean*>(sqlite3_aggregate_context(ctx, sizeof(TMoneyMean)));
    if (!mean) return sqlite3_result_error_nomem(ctx);
    Currency amount;
    if (!MoneyOf(ctx, argv[0], amount)) return;
    mean->SetTotal(mean->TotalValue() + amount.Value);
    ++mean->Count;
}

void MoneyMeanFinal(sqlite3_context* ctx) {
    auto* mean = static_cast<TMoneyMean*>(sqlite3_aggregate_context(ctx, 0));
    if (!mean || mean->Count == 0) return sqlite3_result_null(ctx);
    const __int128 total = mean->TotalValue();
    __int128 quotient = total / mean->Count;
    const __int128 rest = total % mean->Count;
    if (2 * (rest < 0 ? -rest : rest) >= mean->Count) quotient += total < 0 ? -1 : 1;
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

} // namespace

const std::vector<TJetFunction>& ArithmeticFunctions() {
    static const std::vector<TJetFunction> functions = {
        {"orv_add", 2, FnSumStep<Add>, true},
        {"orv_sub", 2, FnSumStep<Sub>, true},
        {"orv_money", 1, FnMoney, true},
        {"orv_num", 1, FnNum, true},
        {"orv_cadd", 2, FnSumStep<MoneyAddSub<true>>, true},
        {"orv_csub", 2, FnSumStep<MoneyAddSub<false>>, true},
        {"orv_addrun", -1, FnAddRun, true},
        // Not deterministic: a part is made for each row, never once for the statement.
        {"orv_runpart", -1, FnRunPart, false},
        {"orv_cmul", 2, FnMoneyMul, true},
        {"orv_mul", 2, FnMul, true},
        {"orv_round", 1, FnRound, true},
        {"orv_round", 2, FnRound, true},
        {"orv_div", 2, FnDiv, true},
        {"orv_idiv", 2, FnIntDiv, true},
        {"orv_mod", 2, FnMod, true},
        {"orv_pow", 2, FnPow, true},
    };
    return functions;
}

void RegisterMoneyAggregates(sqlite3* db) {
    if (sqlite3_create_function_v2(db, "orv_csum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                   MoneySumStep, MoneySumFinal, nullptr) != SQLITE_OK)
        throw EDatabaseError(String("Cannot register the function orv_csum: ") + sqlite3_errmsg(db));
    if (sqlite3_create_function_v2(db, "orv_cavg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                   MoneyMeanStep, MoneyMeanFinal, nullptr) != SQLITE_OK)
        throw EDatabaseError(String("Cannot register the function orv_cavg: ") + sqlite3_errmsg(db));
}

} // namespace jetfn
