/*
 * Gives scripts their built-in names and carries out the calls to them. The constructor at the end
 * ties every function declaration to one of six lambdas, and a lambda passes the called name and
 * the TvsMethodHelper to the handler of its category. The handler compares the name with literals
 * in capitals, reads arguments by zero-based index and returns a Variant; var parameters go back
 * through PutParamValue at their own index. A name without a branch ends in Variant(0), so a new
 * function needs both a declaration and a branch. The random generator and the ShowMessage
 * procedure are shared by all scripts in the process.
 */
#include "script/vs_iinterpreter_sys.h"

#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/EditMask.h"
#include "rtl/Format.h"
#include "rtl/MathUtils.h"
#include "rtl/StrUtils.h"
#include "script/vs_idisp.h"
#include "script/vs_iinterpreter_strings.h"
#include "script/vs_itools_script.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace {

// One generator for the whole process, built on first use. The fixed seed makes Random deliver the
// same sequence in every run until a script calls Randomize.
std::mt19937_64& Generator() {
    static std::mt19937_64 g(5489u);
    return g;
}

Variant Arg(TvsMethodHelper* C, Integer I) {
    return C->GetParamValue(I);
}

String Text(TvsMethodHelper* C, Integer I) {
    return VarToStr(C->GetParamValue(I));
}

Integer IntArg(TvsMethodHelper* C, Integer I) {
    return C->GetParamValue(I).AsInteger();
}

double Flt(TvsMethodHelper* C, Integer I) {
    return C->GetParamValue(I).AsDouble();
}

// Keeps the low 16 bits instead of raising a range error: 65537 becomes 1 and -1 becomes 65535.
// Reading through AsInt64 lets larger values reach the mask.
Word AsWord(TvsMethodHelper* C, Integer I) {
    return static_cast<Word>(C->GetParamValue(I).AsInt64() & 0xFFFF);
}

// Reduces a 64-bit result to the script's 32-bit integer by dropping the high half, so large
// values wrap: 4294967297 becomes 1 and 2147483648 becomes -2147483648. The steps through unsigned
// types keep the bit pattern.
Integer Low32(Int64 V) {
    return static_cast<Integer>(static_cast<Cardinal>(static_cast<UInt64>(V)));
}

// Turns a NaN or an out-of-range result into an exception, so that it never reaches a script
// variable. The argument is a long double because a value such as exp(1000) may still be finite in
// that type while being too large for a double; the comparison with the double maximum catches it
// before the narrowing cast.
double CheckedFloat(long double V) {
    // NaN has to be tested first: every ordered comparison with it is false, so the overflow test
    // below would let it through.
    if (std::isnan(V)) throw EInvalidOp("Invalid floating point operation");
    if (std::isinf(V) || std::fabs(V) > std::numeric_limits<double>::max())
        throw EOverflow("Floating point overflow");
    return static_cast<double>(V);
}

// Conversions between text and values. Text that cannot be converted raises the exception of the
// rtl function; nothing is caught here, unlike in the Valid... functions of Others.
Variant Conv(TvsMethodHelper* C, const String& Name) {
    if (Name == "INTTOSTR") return Variant(IntToStr(Arg(C, 0).AsInt64()));
    if (Name == "FLOATTOSTR") return Variant(FloatToStr(Flt(C, 0)));
    if (Name == "DATETOSTR") return Variant(DateToStr(Flt(C, 0)));
    if (Name == "TIMETOSTR") return Variant(TimeToStr(Flt(C, 0)));
    if (Name == "DATETIMETOSTR") return Variant(DateTimeToStr(Flt(C, 0)));
    // The text is the numeric form of the Boolean, "-1" or "0", not a word.
    if (Name == "BOOLTOSTR") return Variant(String(Arg(C, 0).AsBoolean() ? "-1" : "0"));
    if (Name == "VARTOSTR") return Variant(VarToStr(Arg(C, 0)));
    if (Name == "STRTOINT") return Variant(StrToInt(Text(C, 0)));
    if (Name == "STRTOINT64") return Variant(static_cast<long long>(StrToInt64(Text(C, 0))));
    if (Name == "STRTOFLOAT") return Variant(static_cast<double>(StrToFloat(Text(C, 0))));
    // The three date parsers wrap their number with VarFromDateTime, so the result carries the
    // date type and not a plain double. ValidDate relies on that type to recognise a date.
    if (Name == "STRTODATE") return VarFromDateTime(StrToDate(Text(C, 0)));
    if (Name == "STRTOTIME") return VarFromDateTime(StrToTime(Text(C, 0)));
    if (Name == "STRTODATETIME") return VarFromDateTime(StrToDateTime(Text(C, 0)));
    if (Name == "STRTOBOOL") return Variant(Variant(Text(C, 0)).AsBoolean());
    return Variant(0);
}

Variant Formats(TvsMethodHelper* C, const String& Name) {
    // The second argument is a script array; it is converted to the argument list that Format
    // expects.
    if (Name == "FORMAT") return Variant(Format(Text(C, 0), VariantToFormatArgs(Arg(C, 1))));
    if (Name == "FORMATFLOAT") return Variant(FormatFloat(Text(C, 0), Flt(C, 1)));
    if (Name == "FORMATDATETIME") return Variant(FormatDateTime(Text(C, 0), Flt(C, 1)));
    if (Name == "FORMATMASKTEXT") return Variant(FormatMaskText(Text(C, 0), Text(C, 1)));
    return Variant(0);
}

// Date and time functions. Dates travel as doubles, with the day in the whole part and the time of
// day in the fraction, and parts such as year or hour travel as Words.
Variant Dates(TvsMethodHelper* C, const String& Name) {
    if (Name == "ENCODEDATE") return VarFromDateTime(EncodeDate(AsWord(C, 0), AsWord(C, 1), AsWord(C, 2)));
    if (Name == "DECODEDATE") {
        Word y, m, d;
        DecodeDate(Flt(C, 0), y, m, d);
        // Parameter 0 is the date itself, so the three var parameters start at index 1. The Words
        // are widened to Integer before they are stored, and the procedure returns an empty
        // Variant.
        C->PutParamValue(1, Variant(Integer(y)));
        C->PutParamValue(2, Variant(Integer(m)));
        C->PutParamValue(3, Variant(Integer(d)));
        return Variant();
    }
    if (Name == "ENCODETIME")
        return VarFromDateTime(EncodeTime(AsWord(C, 0), AsWord(C, 1), AsWord(C, 2), AsWord(C, 3)));
    if (Name == "DECODETIME") {
        Word h, n, s, ms;
        DecodeTime(Flt(C, 0), h, n, s, ms);
        C->PutParamValue(1, Variant(Integer(h)));
        C->PutParamValue(2, Variant(Integer(n)));
        C->PutParamValue(3, Variant(Integer(s)));
        C->PutParamValue(4, Variant(Integer(ms)));
        return Variant();
    }
    if (Name == "DATE") return VarFromDateTime(Date());
    if (Name == "TIME") return VarFromDateTime(Time());
    if (Name == "NOW") return VarFromDateTime(Now());
    if (Name == "DAYOFWEEK") return Variant(DayOfWeek(Flt(C, 0)));
    if (Name == "ISLEAPYEAR") return Variant(IsLeapYear(AsWord(C, 0)));
    // The table is indexed by the month number itself, with entry 0 as filler: month 0 passes the
    // check and gives 0, while -1 or 13 raises ERangeError.
    if (Name == "DAYSINMONTH") {
        static const Integer days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const Integer year = IntArg(C, 0), month = IntArg(C, 1);
        if (month < 0 || month > 12) throw ERangeError(Format("Month out of range (%d)", {month}));
        Integer n = days[month];
        // The year is checked before it is narrowed to a Word, because 67536 would otherwise turn
        // into 2000 and be taken for a leap year. Outside 0 to 65535 February keeps 28 days.
        if (month == 2 && year >= 0 && year <= 0xFFFF && IsLeapYear(static_cast<Word>(year))) ++n;
        return Variant(n);
    }
    return Variant(0);
}

// Lowers the whole text, then raises the first byte and the bytes that follow a space: "hELLO
// wORLD" becomes "Hello World". Only single bytes are raised here, and the casts to unsigned char
// are needed because toupper is undefined for negative values.
String NameCase(const String& S) {
    String s = AnsiLowerCase(S);
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    // The bound i + 1 < size keeps s[i + 1] inside the text when the last character is a space;
    // written as an addition, it also cannot wrap below zero for an empty string.
    for (size_t i = 1; i + 1 < s.size(); ++i)
        if (s[i] == ' ') s[i + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i + 1])));
    return s;
}

Variant Strings(TvsMethodHelper* C, const String& Name) {
    if (Name == "LENGTH") {
        const Variant v = Arg(C, 0);
        // Counts the elements of the first dimension only; bounds 0 to 4 give 4 - 0 + 1 = 5. Other
        // values are measured as text, so the number 123 has length 3.
        if (VarIsArray(v)) return Variant(VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) + 1);
        return Variant(vsLength(VarToStr(v)));
    }
    if (Name == "COPY") return Variant(vsCopy(Text(C, 0), IntArg(C, 1), IntArg(C, 2)));
    if (Name == "POS") {
        const String sub = Text(C, 0);
        // An empty search text gives 0, the "not found" result, without asking AnsiPos.
        return Variant(sub.empty() ? 0 : AnsiPos(sub, Text(C, 1)));
    }
    if (Name == "DELETE" || Name == "DELETESTR") {
        // The edit works on a local copy, and the script's variable changes only when the copy is
        // written back to parameter 0. Insert does the same with parameter 1, since its target is
        // the second argument.
        String s = Text(C, 0);
        vsDelete(s, IntArg(C, 1), IntArg(C, 2));
        C->PutParamValue(0, Variant(s));
        return Variant();
    }
    if (Name == "INSERT") {
        String s = Text(C, 1);
        vsInsert(Text(C, 0), s, IntArg(C, 2));
        C->PutParamValue(1, Variant(s));
        return Variant();
    }
    if (Name == "UPPERCASE") return Variant(AnsiUpperCase(Text(C, 0)));
    if (Name == "LOWERCASE") return Variant(AnsiLowerCase(Text(C, 0)));
    if (Name == "TRIM") return Variant(Trim(Text(C, 0)));
    if (Name == "NAMECASE") return Variant(NameCase(Text(C, 0)));
    if (Name == "COMPARETEXT") {
        const int r = AnsiCompareText(Text(C, 0), Text(C, 1));
        // Only the sign of the comparison is passed on, so scripts can test for exactly -1, 0 or
        // 1.
        return Variant(r < 0 ? -1 : r > 0 ? 1 : 0);
    }
    if (Name == "CHR") {
        // Codes wrap at 256, so Chr(321) gives the same "A" as Chr(65). From 128 on the byte is a
        // character of the ANSI code page and is converted to UTF-8, where it may take more than
        // one byte.
        const Byte b = static_cast<Byte>(IntArg(C, 0) & 0xFF);
        return Variant(b < 0x80 ? String(1, static_cast<char>(b))
                                : Utf8FromAnsi(AnsiString(1, static_cast<char>(b))));
    }
    if (Name == "ORD") {
        // The reverse of Chr: the text goes back to the ANSI code page first, so a character
        // outside ASCII yields its code there and not the first byte of its UTF-8 form. Empty text
        // gives 0.
        const AnsiString bytes = AnsiFromUtf8(Text(C, 0));
        return Variant(bytes.empty() ? 0 : Integer(static_cast<Byte>(bytes[0])));
    }
    if (Name == "SETLENGTH") {
        Variant s = Arg(C, 0);
        const Integer length = IntArg(C, 1);
        if (length < 0) throw ERangeError(Format(SNegativeCount, {length}));
        // An empty variable is treated as text, so SetLength on a variable that was never assigned
        // makes a string. Any other type goes to the array branch. Negative lengths have been
        // refused before either branch.
        if (VarType(s) == varString || VarType(s) == varOleStr || VarIsEmpty(s)) {
            C->PutParamValue(0, Variant(vsSetLength(VarToStr(s), length)));
        } else {
            // The high bound becomes L - 1 whatever the low bound: a 0-based array gets L
            // elements.
            VarArrayRedim(s, length - 1);
            C->PutParamValue(0, s);
        }
        return Variant();
    }
    return Variant(0);
}

// Arithmetic on doubles. Sin, Cos, Tan and Exp are computed as long double and pass through
// CheckedFloat; Sqrt and Ln test their argument first, so that a bad one raises an exception and
// does not return NaN or infinity.
Variant Maths(TvsMethodHelper* C, const String& Name) {
    // Round and Trunc produce 64 bits and keep the low 32, so a result beyond the Integer range
    // wraps and raises no error.
    if (Name == "ROUND") return Variant(Low32(Round(Flt(C, 0))));
    if (Name == "TRUNC") return Variant(Low32(Trunc(Flt(C, 0))));
    // Drops the fraction but stays a floating value: -2.7 gives -2.0, and Frac gives the remaining
    // -0.7.
    if (Name == "INT") return Variant(static_cast<double>(::Int(static_cast<Extended>(Flt(C, 0)))));
    if (Name == "FRAC") return Variant(static_cast<double>(Frac(static_cast<Extended>(Flt(C, 0)))));
    if (Name == "SQRT") {
        const double x = Flt(C, 0);
        if (x < 0) throw EInvalidOp("Invalid floating point operation");
        return Variant(std::sqrt(x));
    }
    if (Name == "ABS") return Variant(std::fabs(Flt(C, 0)));
    if (Name == "SIN") return Variant(CheckedFloat(std::sin(static_cast<long double>(Flt(C, 0)))));
    if (Name == "COS") return Variant(CheckedFloat(std::cos(static_cast<long double>(Flt(C, 0)))));
    if (Name == "ARCTAN") return Variant(std::atan(Flt(C, 0)));
    if (Name == "TAN") {
        const long double x = Flt(C, 0);
        return Variant(CheckedFloat(std::sin(x) / std::cos(x)));
    }
    if (Name == "EXP") return Variant(CheckedFloat(std::exp(static_cast<long double>(Flt(C, 0)))));
    if (Name == "LN") {
        const double x = Flt(C, 0);
        // Zero and negative arguments raise different exception classes, which callers can tell
        // apart.
        if (x == 0) throw EZeroDivide("Floating point division by zero");
        if (x < 0) throw EInvalidOp("Invalid floating point operation");
        return Variant(std::log(x));
    }
    if (Name == "PI") return Variant(3.1415926535897932385);
    return Variant(0);
}

Variant Others(TvsMethodHelper* C, const String& Name) {
    // Uses Variant arithmetic, so the variable is not forced to Integer first: 2.5 increased by 1
    // becomes 3.5. The declarations give the second parameter a default of 1.
    if (Name == "INC" || Name == "DEC") {
        C->PutParamValue(0,
                         VarBinaryOp(Name == "INC" ? TVarOp::Add : TVarOp::Subtract, Arg(C, 0), Arg(C, 1)));
        return Variant();
    }
    if (Name == "RAISEEXCEPTION") throw Exception(Text(C, 0));
    if (Name == "SHOWMESSAGE") {
        // The test is needed because calling an empty std::function throws std::bad_function_call.
        if (vsShowMessageProc()) vsShowMessageProc()(Text(C, 0));
        return Variant();
    }
    if (Name == "RANDOMIZE") {
        // Reseeds the shared generator, which changes the sequence for every script in the process
        // and not just the caller.
        Generator().seed(static_cast<UInt64>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return Variant();
    }
    // The result is at least 0 and below 1; each call advances the shared generator.
    if (Name == "RANDOM") return Variant(std::uniform_real_distribution<double>(0.0, 1.0)(Generator()));
    // Validity is found by trying the conversion and discarding its value. Only EConvertError
    // means "not valid"; an exception of another class passes on to the caller. ValidFloat and
    // ValidDate work the same way.
    if (Name == "VALIDINT") {
        try {
            StrToInt(Text(C, 0));
            return Variant(true);
        } catch (const EConvertError&) {
            return Variant(false);
        }
    }
    if (Name == "VALIDFLOAT") {
        try {
            StrToFloat(Text(C, 0));
            return Variant(true);
        } catch (const EConvertError&) {
            return Variant(false);
        }
    }
    if (Name == "VALIDDATE") {
        const Variant v = Arg(C, 0);
        // A date value is first written with DateToStr, so that the text handed to StrToDate is a
        // plain date without a time part.
        const String s = VarType(v) == varDate ? DateToStr(v.AsDouble()) : VarToStr(v);
        try {
            StrToDate(s);
            return Variant(true);
        } catch (const EConvertError&) {
            return Variant(false);
        }
    }
    if (Name == "EXTRACTFILEPATH") {
        const String s = Text(C, 0);
        // The last backslash, colon or slash is kept in the result: "dir/a.txt" gives "dir/", and
        // "a.txt" gives an empty string.
        const size_t p = s.find_last_of("\\:/");
        return Variant(p == String::npos ? String() : s.substr(0, p + 1));
    }
    if (Name == "CREATEOLEOBJECT") return Variant(CreateOleObject(Text(C, 0)));
    if (Name == "VARARRAYCREATE") {
        const Variant b = Arg(C, 0);
        // Flattens the script array into pairs of low and high bound, one pair per dimension: [0,
        // 4] makes five elements, [0, 1, 0, 2] makes two by three. A value that is not an array
        // leaves the list empty and is refused together with an odd count.
        std::vector<int> bounds;
        if (VarIsArray(b))
            for (int i = VarArrayLowBound(b, 1); i <= VarArrayHighBound(b, 1); ++i)
                bounds.push_back(VarArrayGet(b, {i}).AsInteger());
        if (bounds.empty() || bounds.size() % 2)
            throw EVariantArrayCreateError("Error creating variant or safe array");
        return VarArrayCreate(bounds, static_cast<TVarType>(IntArg(C, 1)));
    }
    if (Name == "VARTYPE") return Variant(static_cast<Integer>(VarType(Arg(C, 0))));
    return Variant(0);
}

} // namespace

// Returns a reference so that the host can assign its procedure through it. As a local static it
// is constructed on first use, which makes it available even during the initialisation of other
// static objects.
TvsShowMessageProc& vsShowMessageProc() {
    static TvsShowMessageProc proc;
    return proc;
}

TvsSysFunctions::TvsSysFunctions(TvsScript* Script) : TvsRTTIModule(Script) {
    // Script is dereferenced at once, so it must not be null.
    TvsScript& s = *Script;
    // The scalar names share one type code per loop: Byte and Cardinal are as much fvtInt as
    // Integer, so the name alone sets no narrower range here. The function declarations further
    // down use these names.
    for (const char* name : {"Byte", "Word", "Integer", "Longint", "Cardinal", "TColor"})
        s.AddType(name, fvtInt);
    s.AddType("Boolean", fvtBool);
    for (const char* name :
         {"Real", "Single", "Double", "Extended", "Currency", "TDate", "TTime", "TDateTime"})
        s.AddType(name, fvtFloat);
    s.AddType("Char", fvtChar);
    s.AddType("String", fvtString);
    s.AddType("Variant", fvtVariant);
    s.AddType("Pointer", fvtVariant);
    s.AddType("Array", fvtArray);
    s.AddType("Constructor", fvtConstructor);

    s.AddConst("True", "Boolean", Variant(true));
    s.AddConst("False", "Boolean", Variant(false));
    // nil is the integer 0, whereas Null below is the Null variant; the two are different values
    // in a script.
    s.AddConst("nil", "Variant", Variant(0));
    s.AddConst("Null", "Variant", Null());
    s.Add("__StringHelper", new TvsStringHelper());
    s.Add("__ArrayHelper", new TvsArrayHelper("__ArrayHelper", String(), fvtVariant, -1));
    s.AddVariable("ExceptionClassName", "String", Variant(String()));
    s.AddVariable("ExceptionMessage", "String", Variant(String()));

    // The lambdas ignore the object and class arguments, since these are free functions, and hand
    // on the name and the call helper. A declaration must be registered with the lambda of the
    // handler that has its branch; with another one the call would return 0.
    auto conv = [](TObject*, const TvsClassRef*, const String& n, TvsMethodHelper* c) { return Conv(c, n); };
    auto fmt = [](TObject*, const TvsClassRef*, const String& n, TvsMethodHelper* c) {
        return Formats(c, n);
    };
    auto date = [](TObject*, const TvsClassRef*, const String& n, TvsMethodHelper* c) { return Dates(c, n); };
    auto str = [](TObject*, const TvsClassRef*, const String& n, TvsMethodHelper* c) {
        return Strings(c, n);
    };
    auto math = [](TObject*, const TvsClassRef*, const String& n, TvsMethodHelper* c) { return Maths(c, n); };
    auto other = [](TObject*, const TvsClassRef*, const String& n, TvsMethodHelper* c) {
        return Others(c, n);
    };

    for (const char* d :
         {"function IntToStr(i: Integer): String", "function FloatToStr(e: Extended): String",
          "function DateToStr(e: Extended): String", "function TimeToStr(e: Extended): String",
          "function DateTimeToStr(e: Extended): String", "function BoolToStr(B: Boolean): string;",
          "function VarToStr(v: Variant): String", "function StrToInt(s: String): Integer",
          "function StrToInt64(s: String): Integer", "function StrToFloat(s: String): Extended",
          "function StrToDate(s: String): Extended", "function StrToTime(s: String): Extended",
          "function StrToDateTime(s: String): Extended", "function StrToBool(const S: string): Boolean;"})
        s.AddMethod(d, conv, FCatConv);
    for (const char* d : {"function Format(Fmt: String; Args: array): String",
                          "function FormatFloat(Fmt: String; Value: Extended): String",
                          "function FormatDateTime(Fmt: String; DateTime: TDateTime): String",
                          "function FormatMaskText(EditMask: string; Value: string): string"})
        s.AddMethod(d, fmt, FCatFormat);
    for (const char* d :
         {"function EncodeDate(Year, Month, Day: Word): TDateTime",
          "procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)",
          "function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime",
          "procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)", "function Date: TDateTime",
          "function Time: TDateTime", "function Now: TDateTime",
          "function DayOfWeek(aDate: TDateTime): Integer", "function IsLeapYear(Year: Word): Boolean",
          "function DaysInMonth(nYear, nMonth: Integer): Integer"})
        s.AddMethod(d, date, FCatDate);
    for (const char* d :
         {"function Length(s: Variant): Integer", "function Copy(s: String; from, count: Integer): String",
          "function Pos(substr, s: String): Integer", "procedure Delete(var s: String; from, count: Integer)",
          "procedure DeleteStr(var s: String; from, count: Integer)",
          "procedure Insert(s: String; var s2: String; pos: Integer)",
          "function Uppercase(s: String): String", "function Lowercase(s: String): String",
          "function Trim(s: String): String", "function NameCase(s: String): String",
          "function CompareText(s, s1: String): Integer", "function Chr(i: Integer): Char",
          "function Ord(ch: Char): Integer", "procedure SetLength(var S: Variant; L: Integer)"})
        s.AddMethod(d, str, FCatString);
    for (const char* d : {"function Round(e: Extended): Integer", "function Trunc(e: Extended): Integer",
                          "function Int(e: Extended): Integer", "function Frac(X: Extended): Extended",
                          "function Sqrt(e: Extended): Extended", "function Abs(e: Extended): Extended",
                          "function Sin(e: Extended): Extended", "function Cos(e: Extended): Extended",
                          "function ArcTan(X: Extended): Extended", "function Tan(X: Extended): Extended",
                          "function Exp(X: Extended): Extended", "function Ln(X: Extended): Extended",
                          "function Pi: Extended"})
        s.AddMethod(d, math, FCatMath);
    for (const char* d :
         {"procedure Inc(var i: Integer; incr: Integer = 1)",
          "procedure Dec(var i: Integer; decr: Integer = 1)", "procedure RaiseException(Param: String)",
          "procedure ShowMessage(Msg: Variant)", "procedure Randomize", "function Random: Extended",
          "function ValidInt(cInt: String): Boolean", "function ValidFloat(cFlt: String): Boolean",
          "function ValidDate(cDate: String): Boolean",
          "function ExtractFilePath(const FileName: string): string;",
          "function CreateOleObject(ClassName: String): Variant",
          "function VarArrayCreate(Bounds: Array; Typ: Integer): Variant",
          "function VarType(V: Variant): Integer"})
        s.AddMethod(d, other, FCatOther);

    // These values are what VarType returns, so scripts can compare against them. varArray is a
    // flag added to the element type: an array of integers has 8192 + 3 = 8195, and masking that
    // with varTypeMask gives 3 again.
    const std::pair<const char*, Integer> constants[] = {
        {"varEmpty", 0},    {"varNull", 1},      {"varSmallint", 2},    {"varInteger", 3},
        {"varSingle", 4},   {"varDouble", 5},    {"varCurrency", 6},    {"varDate", 7},
        {"varOleStr", 8},   {"varDispatch", 9},  {"varError", 10},      {"varBoolean", 11},
        {"varVariant", 12}, {"varUnknown", 13},  {"varShortInt", 16},   {"varByte", 17},
        {"varWord", 18},    {"varLongWord", 19}, {"varInt64", 20},      {"varStrArg", 72},
        {"varString", 256}, {"varAny", 257},     {"varTypeMask", 4095}, {"varArray", 8192},
        {"varByRef", 16384}};
    for (const auto& [name, value] : constants)
        s.AddConst(name, "Integer", Variant(value));
}
