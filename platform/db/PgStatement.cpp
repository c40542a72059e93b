// A statement on the server: its parameters typed by the values bound, its rows read as the SQLite
// file gives them (whole numbers, other numbers, texts with dates in the file's form, bytes),
// and its columns named and typed as the file declares them.
#include "db/PgStatement.h"

#include "db/DateStorage.h"
#include "db/MoneyStorage.h"
#include "db/PgConnection.h"
#include "db/PgInternal.h"
#include "db/TextStorage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <libpq-fe.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Types of the parameters (pg_type oids).
constexpr unsigned kInt8 = 20, kFloat8 = 701, kNumeric = 1700, kTimestamp = 1114, kText = 25, kBytea = 17;

// A text goes to the server ended by its first character 0, where the server would end it: one
// holding it is refused (db/TextStorage.h), naming the parameter.
void CheckSentText(std::string_view text, int index) {
    TTextPlace place;
    place.Holder = TTextHolder::Parameter;
    place.Number = index;
    CheckTextStorable(text, place);
}

String DoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
}

// An amount as the server's exact decimal text.
String CurrencyText(Currency amount) {
    const Int64 raw = amount.Value;
    const unsigned long long magnitude =
        raw < 0 ? static_cast<unsigned long long>(-(raw + 1)) + 1 : static_cast<unsigned long long>(raw);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", magnitude / 10000, magnitude % 10000);
    return buf;
}

// A decimal text as the exact amount: its ten-thousandths, further digits rounded to the nearest,
// a tie to the even neighbour (as the file's stored numbers are read). False when it is not a
// decimal; EOverflow beyond Currency's range.
bool ParseMoney(const char* text, Currency& value) {
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    unsigned long long whole = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        if (whole > 922337203685477ULL) throw EOverflow("Currency overflow: " + String(text));
        whole = whole * 10 + static_cast<unsigned>(*p - '0');
    }
    unsigned long long fraction = 0;
    int places = 0;
    bool above = false, half = false;
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p, ++digits) {
            if (places < 4) {
                fraction = fraction * 10 + static_cast<unsigned>(*p - '0');
                ++places;
            } else if (places == 4) {
                half = *p == '5';
                above = *p > '5';
                ++places;
            } else if (*p != '0')
                above = above || half;
        }
    }
    if (digits == 0 || *p != '\0') return false;
    for (; places < 4; ++places)
        fraction *= 10;
    unsigned long long raw = whole * 10000 + fraction;
    if (above || (half && (raw % 2) == 1)) ++raw;
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (whole > 922337203685477ULL || raw > limit) throw EOverflow("Currency overflow: " + String(text));
    value = Currency::FromRaw(negative ? static_cast<Int64>(0 - raw) : static_cast<Int64>(raw));
    return true;
}

// A numeric text that is a whole number an Int64 holds ("12", "12.0000").
bool WholeNumeric(const char* text) {
    const char* p = text;
    if (*p == '-' || *p == '+') ++p;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        ++digits;
    if (digits == 0 || digits > 18) return false;
    if (*p == '.')
        for (++p; *p == '0'; ++p) {
        }
    return *p == '\0';
}

// A timestamp as the file keeps dates: "yyyy-mm-dd", with " hh:nn:ss" when there is a time part.
String StorageOfTimestamp(const char* text) {
    String s = text;
    const size_t fraction = s.find('.', 10);
    if (fraction != String::npos) s.resize(fraction);
    if (EndsStr(" 00:00:00", s)) s.resize(s.size() - 9);
    return s;
}

String DecodeBytea(const char* text, size_t length) {
    size_t size = 0;
    unsigned char* bytes = ORV_PQ(PQunescapeBytea)(reinterpret_cast<const unsigned char*>(text), &size);
    if (!bytes) return String(text, length);
    String out(reinterpret_cast<const char*>(bytes), size);
    ORV_PQ(PQfreemem)(bytes);
    return out;
}

} // namespace

TPgStatement::TPgStatement(TPgConnection& connection, TPgCatalog& catalog, const String& sql,
                           TWorkTableMarks* workTables)
    : FConnection(connection), FCatalog(catalog), FWorkTables(workTables),
      FWorkTableUse(workTables ? workTables->UseOf(sql) : TWorkTableMarks::TUse()), FSql(sql),
      FWrites(PgStatementWrites(sql)), FParams(static_cast<size_t>(PgParamCount(sql))) {}

TPgStatement::~TPgStatement() {
    ORV_PQ(PQclear)(FResult);
    ORV_PQ(PQclear)(FDescription);
}

int TPgStatement::ParamCount() const {
    return static_cast<int>(FParams.size());
}

TPgStatement::TParam& TPgStatement::ParamAt(int index) {
    if (index < 1 || index > static_cast<int>(FParams.size())) throw EDatabaseError("column index out of range");
    if (FAhead) DropAhead();
    return FParams[static_cast<size_t>(index - 1)];
}

void TPgStatement::DropAhead() {
    ORV_PQ(PQclear)(FResult);
    FResult = nullptr;
    FAhead = false;
    FRow = -1;
    FRows = 0;
    FClasses.clear();
}

void TPgStatement::SetParam(int index, unsigned type, String text) {
    CheckSentText(text, index);
    TParam& p = ParamAt(index);
    p.Null = false;
    p.Type = type;
    p.Owned = std::move(text);
    p.Data = p.Owned.c_str();
    p.Bytes = false;
}

void TPgStatement::Bind(int index, const Variant& value) {
    switch (VarType(value)) {
    case varEmpty:
    case varNull: {
        TParam& p = ParamAt(index);
        p = TParam();
        return;
    }
    case varBoolean: // Yes is -1, as Jet keeps it
        SetParam(index, kInt8, value.AsBoolean() ? "-1" : "0");
        return;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        SetParam(index, kInt8, std::to_string(value.AsInt64()));
        return;
    case varSingle:
    case varDouble:
        SetParam(index, kFloat8, DoubleText(value.AsDouble()));
        return;
    case varCurrency: {
        const Currency amount = value.AsCurrency();
        CheckMoneyStorable(amount);
        SetParam(index, kNumeric, CurrencyText(amount));
        return;
    }
    case varDate:
        SetParam(index, kTimestamp, DateTimeToStorage(value.AsDateTime()));
        return;
    default:
        // A text goes as it is; the server reads it as its place needs (a date, a number, a text).
        if (const String* text = value.StringPayload()) {
            SetParam(index, 0, *text);
            return;
        }
        SetParam(index, 0, VarToStr(value));
        return;
    }
}

void TPgStatement::BindText(int index, std::string_view text) {
    SetParam(index, 0, String(text));
}

void TPgStatement::BindInPlace(int index, const Variant& value) {
    // The variant's text stays as it is meanwhile, ended by its terminating zero: it is not copied.
    if (const String* text = value.StringPayload()) {
        CheckSentText(*text, index);
        TParam& p = ParamAt(index);
        p.Null = false;
        p.Type = 0;
        p.Owned.clear();
        p.Data = text->c_str();
        p.Bytes = false;
        return;
    }
    Bind(index, value);
}

void TPgStatement::BindTextInPlace(int index, std::string_view text) {
    // The server takes texts ended by a zero, which a view need not have.
    BindText(index, text);
}

void TPgStatement::BindBytes(int index, std::string_view bytes) {
    TParam& p = ParamAt(index);
    p.Null = false;
    p.Type = kBytea;
    p.Owned.assign(bytes.data(), bytes.size());
    p.Data = p.Owned.data();
    p.Bytes = true;
}

void TPgStatement::ClearBindings() {
    if (FAhead) DropAhead();
    for (TParam& p : FParams)
        p = TParam();
}

void TPgStatement::Reset() {
    ORV_PQ(PQclear)(FResult);
    FResult = nullptr;
    FAhead = false;
    FRow = -1;
    FRows = 0;
    FDone = false;
    FTexts.clear();
}

std::vector<unsigned> TPgStatement::Types() const {
    std::vector<unsigned> types;
    types.reserve(FParams.size());
    for (const TParam& p : FParams)
        types.push_back(p.Type == 0 && FTextForUnknown ? kText : p.Type);
    return types;
}

void TPgStatement::Execute() {
    ORV_PQ(PQclear)(FResult);
    FResult = nullptr;
    std::vector<const char*> values;
    values.reserve(FParams.size());
    for (const TParam& p : FParams)
        values.push_back(p.Null ? nullptr : p.Data);
    // Bytes go in the binary format with their length; the other values as texts ended by a zero.
    std::vector<int> lengths, formats;
    for (size_t i = 0; i < FParams.size(); ++i) {
        if (!FParams[i].Bytes || FParams[i].Null) continue;
        if (formats.empty()) {
            lengths.assign(FParams.size(), 0);
            formats.assign(FParams.size(), 0);
        }
        lengths[i] = static_cast<int>(FParams[i].Owned.size());
        formats[i] = 1;
    }
    // A work table lost before the statement, or while it ran, refuses it (db/WorkTableMarks.h).
    const bool namesWorkTables = FWorkTables && !FWorkTableUse.Empty();
    if (namesWorkTables) FWorkTables->Check(FWorkTableUse);
    const Int64 reopens = FConnection.Reopens();
    for (;;) {
        const std::vector<unsigned> types = Types();
        const auto prepared = FConnection.PreparedFor(FSql, types);
        try {
            FResult = FConnection.Run(FSql, FWrites, *prepared, types, values, lengths, formats);
            break;
        } catch (const EPgUndeterminedType&) {
            // A text or Null whose type its place does not tell (coalesce(?, 'x')): sent as text.
            if (FTextForUnknown) throw;
            FTextForUnknown = true;
        }
    }
    if (namesWorkTables && FConnection.Reopens() != reopens) {
        try {
            FWorkTables->Check(FWorkTableUse);
        } catch (const EDatabaseWorkTablesLost&) {
            // What it read came from a table made again empty: never handed on.
            ORV_PQ(PQclear)(FResult);
            FResult = nullptr;
            throw;
        }
    }
    if (namesWorkTables) FWorkTables->Ran(FWorkTableUse);
    FRows = ORV_PQ(PQntuples)(FResult);
    FClasses.clear();
}

bool TPgStatement::Step() {
    FTexts.clear();
    FAhead = false;
    if (!FResult || FDone) {
        FDone = false;
        Execute();
        FRow = 0;
    } else
        ++FRow;
    if (FRow < FRows) return true;
    FDone = true;
    return false;
}

const pg_result* TPgStatement::Shape() const {
    if (FResult) return FResult;
    if (!FWrites) {
        // A query's columns are those its rows come with: it runs now and its first Step takes
        // the rows, which costs one round trip to the server where describing it first and then
        // running it cost two. A statement that writes is only described: asking for its columns
        // must not write.
        auto& self = const_cast<TPgStatement&>(*this);
        self.Execute();
        self.FRow = -1;
        self.FDone = false;
        self.FAhead = true;
#if defined(ORV_CHECKING)
        // The rows' columns are those the plain road's description gives.
        const pg_result* described = Described();
        const int n = ORV_PQ(PQnfields)(FResult);
        bool same = n == ORV_PQ(PQnfields)(described);
        for (int c = 0; same && c < n; ++c)
            same = ORV_PQ(PQftype)(FResult, c) == ORV_PQ(PQftype)(described, c) &&
                   ORV_PQ(PQftable)(FResult, c) == ORV_PQ(PQftable)(described, c) &&
                   ORV_PQ(PQftablecol)(FResult, c) == ORV_PQ(PQftablecol)(described, c) &&
                   String(ORV_PQ(PQfname)(FResult, c)) == ORV_PQ(PQfname)(described, c);
        if (!same) throw EDatabaseError("The columns of a query run ahead differ from its description: " + FSql);
#endif
        return FResult;
    }
    return Described();
}

const pg_result* TPgStatement::Described() const {
    if (!FDescription) {
        auto& self = const_cast<TPgStatement&>(*this);
        for (;;) {
            const std::vector<unsigned> types = Types();
            const auto prepared = FConnection.PreparedFor(FSql, types);
            try {
                FDescription = FConnection.Describe(FSql, *prepared, types);
                break;
            } catch (const EPgUndeterminedType&) {
                if (FTextForUnknown) throw;
                self.FTextForUnknown = true;
            }
        }
    }
    return FDescription;
}

int TPgStatement::ColumnCount() const {
    return ORV_PQ(PQnfields)(Shape());
}

TPgValueClass TPgStatement::ClassAt(int column) const {
    if (FClasses.empty()) {
        const pg_result* shape = Shape();
        const int n = ORV_PQ(PQnfields)(shape);
        FClasses.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            FClasses.push_back(FCatalog.ClassOf(ORV_PQ(PQftype)(shape, c)));
    }
    return column >= 0 && column < static_cast<int>(FClasses.size()) ? FClasses[static_cast<size_t>(column)]
                                                                     : TPgValueClass::Text;
}

unsigned TPgStatement::ColumnTypeOid(int column) const {
    return ORV_PQ(PQftype)(Shape(), column);
}

const TPgColumnMeta* TPgStatement::SourceColumn(int column, std::shared_ptr<const TPgTableMeta>& table) const {
    const pg_result* shape = Shape();
    table = FCatalog.TableByOid(ORV_PQ(PQftable)(shape, column));
    if (!table) return nullptr;
    const auto found = table->Columns.find(ORV_PQ(PQftablecol)(shape, column));
    return found == table->Columns.end() ? nullptr : &found->second;
}

String TPgStatement::ColumnName(int column) const {
    const char* name = ORV_PQ(PQfname)(Shape(), column);
    const String given = name ? name : "";
    // A table's column comes back under its server name: named as declared, as the file names it.
    std::shared_ptr<const TPgTableMeta> table;
    const TPgColumnMeta* source = SourceColumn(column, table);
    return source && given == source->Name ? source->Declared : given;
}

String TPgStatement::ColumnDeclType(int column) const {
    std::shared_ptr<const TPgTableMeta> table;
    const TPgColumnMeta* source = SourceColumn(column, table);
    return source ? source->DeclType : String();
}

String TPgStatement::ColumnTable(int column) const {
    std::shared_ptr<const TPgTableMeta> table;
    return SourceColumn(column, table) ? table->Declared : String();
}

String TPgStatement::ColumnOrigin(int column) const {
    std::shared_ptr<const TPgTableMeta> table;
    const TPgColumnMeta* source = SourceColumn(column, table);
    return source ? source->Declared : String();
}

int TPgStatement::ColumnType(int column) const {
    if (!FResult || FRow < 0 || FRow >= FRows || ORV_PQ(PQgetisnull)(FResult, FRow, column)) return stNull;
    switch (ClassAt(column)) {
    case TPgValueClass::Integer:
    case TPgValueClass::Bool:
        return stInteger;
    case TPgValueClass::Float:
        return stFloat;
    case TPgValueClass::Numeric:
        // As the file keeps amounts: a whole one as an integer.
        return WholeNumeric(ORV_PQ(PQgetvalue)(FResult, FRow, column)) ? stInteger : stFloat;
    case TPgValueClass::Bytes:
        return stBlob;
    default:
        return stText;
    }
}

Int64 TPgStatement::ColumnInt64(int column) const {
    if (ColumnType(column) == stNull) return 0;
    const char* text = ORV_PQ(PQgetvalue)(FResult, FRow, column);
    switch (ClassAt(column)) {
    case TPgValueClass::Bool:
        return *text == 't' ? 1 : 0;
    case TPgValueClass::Float: {
        const double d = std::strtod(text, nullptr);
        if (std::isnan(d)) return 0;
        if (d >= 9.2233720368547758e18) return std::numeric_limits<Int64>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<Int64>::min();
        return static_cast<Int64>(d);
    }
    default:
        return std::strtoll(text, nullptr, 10);
    }
}

double TPgStatement::ColumnDouble(int column) const {
    if (ColumnType(column) == stNull) return 0;
    const char* text = ORV_PQ(PQgetvalue)(FResult, FRow, column);
    if (ClassAt(column) == TPgValueClass::Bool) return *text == 't' ? 1 : 0;
    return std::strtod(text, nullptr);
}

const char* TPgStatement::ColumnText(int column, size_t& length) const {
    length = 0;
    if (ColumnType(column) == stNull) return "";
    const char* text = ORV_PQ(PQgetvalue)(FResult, FRow, column);
    const TPgValueClass c = ClassAt(column);
    if (c == TPgValueClass::Timestamp || c == TPgValueClass::Bool || c == TPgValueClass::Bytes) {
        if (FTexts.size() < static_cast<size_t>(ORV_PQ(PQnfields)(FResult))) FTexts.resize(static_cast<size_t>(ORV_PQ(PQnfields)(FResult)));
        String& converted = FTexts[static_cast<size_t>(column)];
        if (c == TPgValueClass::Timestamp)
            converted = StorageOfTimestamp(text);
        else if (c == TPgValueClass::Bool)
            converted = *text == 't' ? "1" : "0";
        else
            converted = DecodeBytea(text, static_cast<size_t>(ORV_PQ(PQgetlength)(FResult, FRow, column)));
        length = converted.size();
        return converted.c_str();
    }
    length = static_cast<size_t>(ORV_PQ(PQgetlength)(FResult, FRow, column));
    return text;
}

String TPgStatement::ColumnBlob(int column) const {
    size_t length = 0;
    const char* bytes = ColumnText(column, length);
    return String(bytes, length);
}

Variant TPgStatement::ColumnValue(int column) const {
    switch (ColumnType(column)) {
    case stInteger:
        return Variant(ColumnInt64(column));
    case stFloat:
        return Variant(ColumnDouble(column));
    case stText:
    case stBlob: {
        size_t n = 0;
        const char* t = ColumnText(column, n);
        return Variant(String(t, n));
    }
    default:
        return Null();
    }
}

bool TPgStatement::ColumnMoney(int column, Currency& value) const {
    const int type = ColumnType(column);
    if (type == stNull) return false;
    const char* text = ORV_PQ(PQgetvalue)(FResult, FRow, column);
    switch (ClassAt(column)) {
    case TPgValueClass::Numeric:
        // Exact: the decimal itself, never a double.
        return ParseMoney(text, value);
    case TPgValueClass::Integer:
    case TPgValueClass::Bool: {
        const Int64 whole = ColumnInt64(column);
        if (whole <= -922337203685477LL || whole >= 922337203685477LL) return false;
        value = Currency::FromRaw(whole * 10000);
        return true;
    }
    case TPgValueClass::Float:
        value = StorageToMoney(ColumnDouble(column));
        return true;
    default:
        return false;
    }
}

bool TPgStatement::TableColumnInfo(const String& table, const String& column, TColumnInfo& info) const {
    const auto meta = FCatalog.TableByName(table);
    const TPgColumnMeta* c = meta ? meta->Find(column) : nullptr;
    if (!c) return false;
    info.DeclType = c->DeclType;
    info.NotNull = c->NotNull;
    info.PrimaryKey = c->PrimaryKey;
    info.AutoIncrement = c->Identity;
    return true;
}
