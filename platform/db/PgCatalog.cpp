// What the server's catalog tells the engine: the program's tables with their columns as
// declared (names and types the file would give, kept in the columns' comments), identity keys,
// defaults, and how the values of each type are read.
#include "db/PgCatalog.h"

#include "db/PgConnection.h"
#include "db/PgDatabase.h"
#include "db/PgInternal.h"
#include "db/SqlDialect.h"
#include "rtl/StrUtils.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// The catalog's queries, prepared when the connection opens (PgCatalogStatements), each with one
// parameter given as text.
enum TCatalogQuery { cqColumns, cqTable, cqType, cqDefaults, cqLengthChecks, cqIndexes };

// The comments are joined from pg_description: obj_description and col_description would run a
// query of their own for every column, which takes the server about twice as long.
constexpr const char* kTableColumns =
    "SELECT c.relname, coalesce(td.description, ''), n.nspname, a.attnum, a.attname, "
    "coalesce(cd.description, ''), t.typname, format_type(a.atttypid, a.atttypmod), "
    "a.attidentity <> '', a.attnotnull, coalesce(a.attnum = ANY(i.indkey), false) "
    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "JOIN pg_type t ON t.oid = a.atttypid "
    "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
    "LEFT JOIN pg_description td ON td.objoid = c.oid AND td.classoid = 'pg_class'::regclass AND td.objsubid = 0 "
    "LEFT JOIN pg_description cd ON cd.objoid = c.oid AND cd.classoid = 'pg_class'::regclass "
    "AND cd.objsubid = a.attnum "
    "WHERE c.oid = $1::oid ORDER BY a.attnum";

// to_regclass gives null for a name that finds no table, and coalesce turns that into 0, the
// number TableByOid takes as "none". The parameter is parsed as an identifier, not as plain text,
// so the caller passes it already quoted by PgName.
constexpr const char* kTableOid = "SELECT coalesce(to_regclass($1)::oid, 0)";
// Gives the base type's oid for a domain and 0 for a type of another kind; ClassOf follows the
// first and reads the second as text.
constexpr const char* kTypeBase = "SELECT CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE 0 END FROM pg_type t "
                                  "WHERE t.oid = $1::oid";
// The LEFT JOIN keeps columns that have no default: their expression comes back null, which
// ColumnDefaults tests for.
constexpr const char* kColumnDefaults =
    "SELECT a.attname, a.attidentity <> '', pg_get_expr(d.adbin, d.adrelid) FROM pg_attribute a "
    "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
    "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";
// The checks of TEXT(n) lengths the engine made on a table.
constexpr const char* kLengthChecks =
    "SELECT conname FROM pg_constraint WHERE conrelid = $1::oid AND conname LIKE 'orv\\_len\\_%'";

// The indexes a CREATE INDEX made on a table (not its key's, nor a constraint's): a row for each
// column of each, in the index's order.
constexpr const char* kIndexes =
    "SELECT ic.relname, i.indisunique, a.attname FROM pg_index i "
    "JOIN pg_class ic ON ic.oid = i.indexrelid "
    "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord) "
    "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
    "WHERE i.indrelid = $1::oid AND NOT i.indisprimary AND i.indexprs IS NULL AND i.indpred IS NULL "
    "AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = i.indexrelid) "
    "ORDER BY ic.relname, k.ord";

// TCatalogQuery's values index this array, so both must keep the same order: a query added or
// moved in one has to be added or moved in the other.
constexpr TPgNamedStatement kCatalog[] = {{"orv_catalog_columns", kTableColumns},
                                          {"orv_catalog_table", kTableOid},
                                          {"orv_catalog_type", kTypeBase},
                                          {"orv_catalog_defaults", kColumnDefaults},
                                          {"orv_catalog_lengths", kLengthChecks},
                                          {"orv_catalog_indexes", kIndexes}};

} // namespace

const std::vector<TPgNamedStatement>& PgCatalogStatements() {
    // Built at the first call and kept for the rest of the program, so the reference handed out
    // stays valid.
    static const std::vector<TPgNamedStatement> statements(std::begin(kCatalog), std::end(kCatalog));
    return statements;
}

// Takes either the server's name or the declared one, without regard to case, and gives the first
// match in column number order. The pointer leads into this object's Columns, so a caller must
// hold the table's shared_ptr for as long as it uses the column.
const TPgColumnMeta* TPgTableMeta::Find(const String& column) const {
    for (const auto& [number, c] : Columns)
        if (SameText(c.Name, column) || SameText(c.Declared, column)) return &c;
    return nullptr;
}

// Lower case comes before the quotes because a quoted name is matched exactly by the server:
// F_Code becomes "f_code", the same name for every spelling the program uses.
String PgName(const String& name) {
    return AnsiQuotedStr(LowerCase(name), '"');
}

String PgLiteral(const String& text) {
    return PostgreSqlDialect().TextLiteral(text);
}

// The type comes first, on its own line: "VARCHAR(50)", a line break, "F_code".
// PgReadColumnComment splits at the first line break, so the two functions must change together,
// and the type must not contain one.
String PgColumnComment(const String& declared, const String& declType) {
    return declType + "\n" + declared;
}

// A comment without a line break is not one PgColumnComment wrote, and both outputs then keep what
// the caller put in them. TableByOid relies on this: it sets the declared name to the server's
// beforehand.
void PgReadColumnComment(const String& comment, String& declared, String& declType) {
    const size_t line = comment.find('\n');
    if (line == String::npos) return;
    declType = comment.substr(0, line);
    declared = comment.substr(line + 1);
}

// Used for a column whose comment carries no declaration. typeName is the bare name in pg_type,
// while formatted also has the length or precision, as format_type writes it.
String PgDeclTypeOf(const String& typeName, const String& formatted) {
    if (typeName == "orv_currency") return "CURRENCY";
    if (typeName == "int4") return "INTEGER";
    if (typeName == "int2") return "SMALLINT";
    if (typeName == "int8") return "BIGINT";
    if (typeName == "float8") return "DOUBLE";
    if (typeName == "float4") return "FLOAT";
    // Keeps the part from the parenthesis on: "numeric(12,2)" gives "DECIMAL(12,2)". Without a
    // parenthesis find returns npos, which substr would throw on; min brings it down to the text's
    // size, so the suffix is empty and plain "numeric" gives "DECIMAL".
    if (typeName == "numeric") return "DECIMAL" + formatted.substr(std::min(formatted.size(), formatted.find('(')));
    if (typeName == "timestamp" || typeName == "timestamptz") return "DATETIME";
    if (typeName == "date") return "DATE";
    if (typeName == "time") return "TIME";
    if (typeName == "bool") return "BOOLEAN";
    if (typeName == "bytea") return "BLOB";
    if (typeName == "varchar") return "VARCHAR" + formatted.substr(std::min(formatted.size(), formatted.find('(')));
    if (typeName == "citext" || typeName == "text" || typeName == "bpchar") return "LONGTEXT";
    return UpperCase(formatted);
}

std::shared_ptr<const TPgTableMeta> TPgCatalog::TableByOid(unsigned oid) {
    if (oid == 0) return nullptr;
    const auto known = FTables.find(oid);
    if (known != FTables.end()) return known->second;
    // One row comes back for each column, in column number order, with the table's own fields
    // repeated in each; they are read from the first row alone.
    PGresult* r = FConnection.QueryNamed(kCatalog[cqColumns], std::to_string(oid));
    auto meta = std::make_shared<TPgTableMeta>();
    meta->Oid = oid;
    for (int row = 0; row < ORV_PQ(PQntuples)(r); ++row) {
        if (row == 0) {
            meta->Name = ORV_PQ(PQgetvalue)(r, 0, 0);
            meta->Declared = ORV_PQ(PQgetvalue)(r, 0, 1);
            if (meta->Declared.empty()) meta->Declared = meta->Name;
            meta->Schema = ORV_PQ(PQgetvalue)(r, 0, 2);
        }
        TPgColumnMeta c;
        c.Name = ORV_PQ(PQgetvalue)(r, row, 4);
        c.Declared = c.Name;
        PgReadColumnComment(ORV_PQ(PQgetvalue)(r, row, 5), c.Declared, c.DeclType);
        // The test is for the line break and not for an empty DeclType, because a column may have
        // been declared with no type: its comment then begins with the line break, and DeclType
        // must stay "".
        if (String(ORV_PQ(PQgetvalue)(r, row, 5)).find('\n') == String::npos)
            c.DeclType = PgDeclTypeOf(ORV_PQ(PQgetvalue)(r, row, 6), ORV_PQ(PQgetvalue)(r, row, 7));
        // Results arrive as text, where a boolean is "t" or "f".
        c.Identity = *ORV_PQ(PQgetvalue)(r, row, 8) == 't';
        c.NotNull = *ORV_PQ(PQgetvalue)(r, row, 9) == 't';
        c.PrimaryKey = *ORV_PQ(PQgetvalue)(r, row, 10) == 't';
        if (c.Identity && meta->IdentityKey.empty()) meta->IdentityKey = c.Name;
        // Keyed by the server's column number and not by position: dropped columns are left out by
        // the query, so the numbers may have gaps.
        meta->Columns[std::atoi(ORV_PQ(PQgetvalue)(r, row, 3))] = c;
    }
    ORV_PQ(PQclear)(r);
    // No rows means no such table, or one without columns. Nothing is stored for it, so the same
    // oid is asked again next time.
    if (meta->Name.empty()) return nullptr;
    FTables[oid] = meta;
    return meta;
}

std::shared_ptr<const TPgTableMeta> TPgCatalog::TableByName(const String& name, bool schemaOnly) {
    // The leading dot keeps the two kinds of lookup apart: for Orders, "orders" may stand for a
    // temporary table while ".orders" stands for the schema's table.
    const String key = (schemaOnly ? "." : "") + LowerCase(name);
    auto known = FTableOids.find(key);
    if (known == FTableOids.end()) {
        // A temporary table of the name comes first, as for the connection's statements.
        if (name.empty()) return nullptr;
        const String qualified = schemaOnly ? PgName(FConnection.Schema()) + "." + PgName(name) : PgName(name);
        PGresult* r = FConnection.QueryNamed(kCatalog[cqTable], qualified);
        const unsigned oid = ORV_PQ(PQntuples)(r) ? static_cast<unsigned>(std::strtoul(ORV_PQ(PQgetvalue)(r, 0, 0), nullptr, 10)) : 0;
        ORV_PQ(PQclear)(r);
        // A miss is stored too, as 0. A table made after a miss is therefore not found until
        // ForgetTables runs, which is why code that creates tables must call it.
        known = FTableOids.emplace(key, oid).first;
    }
    return TableByOid(known->second);
}

// The built-in types have fixed oids and are answered without a query; others are looked up once
// and kept in FClasses until Forget.
TPgValueClass TPgCatalog::ClassOf(unsigned typeOid) {
    switch (typeOid) {
    case 20: // int8
    case 21: // int2
    case 23: // int4
    case 26: // oid
        return TPgValueClass::Integer;
    case 700: // float4
    case 701: // float8
        return TPgValueClass::Float;
    case 1700:
        return TPgValueClass::Numeric;
    case 16:
        return TPgValueClass::Bool;
    case 1114: // timestamp
    case 1184: // timestamptz
        return TPgValueClass::Timestamp;
    case 1082:
        return TPgValueClass::Date;
    case 1083:
        return TPgValueClass::Time;
    case 17:
        return TPgValueClass::Bytes;
    case 25:   // text
    case 1043: // varchar
    case 1042: // bpchar
    case 19:   // name
    case 705:  // unknown
        return TPgValueClass::Text;
    default:
        break;
    }
    const auto known = FClasses.find(typeOid);
    if (known != FClasses.end()) return known->second;
    // A domain reads as its base type; another type of an extension (citext) as text.
    PGresult* r = FConnection.QueryNamed(kCatalog[cqType], std::to_string(typeOid));
    const unsigned base = ORV_PQ(PQntuples)(r) ? static_cast<unsigned>(std::strtoul(ORV_PQ(PQgetvalue)(r, 0, 0), nullptr, 10)) : 0;
    ORV_PQ(PQclear)(r);
    // The base may itself be a domain, so the question is asked again until a type that is not a
    // domain is reached. The result above is cleared before that, and each domain on the way gets
    // its own entry in FClasses.
    const TPgValueClass c = base ? ClassOf(base) : TPgValueClass::Text;
    FClasses[typeOid] = c;
    return c;
}

// Nothing is kept here: each call runs the query again and hands the result over to the caller.
pg_result* TPgCatalog::Defaults(unsigned oid) {
    return FConnection.QueryNamed(kCatalog[cqDefaults], std::to_string(oid));
}

std::set<String> TPgCatalog::LengthChecks(unsigned oid) {
    PGresult* r = FConnection.QueryNamed(kCatalog[cqLengthChecks], std::to_string(oid));
    std::set<String> names;
    for (int row = 0; row < ORV_PQ(PQntuples)(r); ++row)
        names.insert(ORV_PQ(PQgetvalue)(r, row, 0));
    ORV_PQ(PQclear)(r);
    return names;
}

std::vector<TPgIndexMeta> TPgCatalog::Indexes(unsigned oid) {
    PGresult* r = FConnection.QueryNamed(kCatalog[cqIndexes], std::to_string(oid));
    std::vector<TPgIndexMeta> indexes;
    for (int row = 0; row < ORV_PQ(PQntuples)(r); ++row) {
        const String name = ORV_PQ(PQgetvalue)(r, row, 0);
        // The query sorts by index name and then by position, so an index's rows stand together
        // and a change of name starts the next one. Rows (ix_a, x), (ix_a, y), (ix_b, x) give ix_a
        // with columns x, y and ix_b with x.
        if (indexes.empty() || indexes.back().Name != name) {
            indexes.emplace_back();
            indexes.back().Name = name;
            indexes.back().Unique = *ORV_PQ(PQgetvalue)(r, row, 1) == 't';
        }
        indexes.back().Columns.push_back(ORV_PQ(PQgetvalue)(r, row, 2));
    }
    ORV_PQ(PQclear)(r);
    return indexes;
}

// Both maps go together, since a name kept with an old oid would lead to a table that is gone.
// Descriptions already handed out live on through their shared_ptr, but show the table as it was.
void TPgCatalog::ForgetTables() {
    FTables.clear();
    FTableOids.clear();
}

void TPgCatalog::Forget() {
    ForgetTables();
    FClasses.clear();
}

// ---- the engine's questions about tables ---------------------------------------------------------

std::vector<String> TPgDatabase::TableNames() {
    std::vector<String> names;
    for (const std::vector<String>& row :
         FConnection->Rows("SELECT coalesce(d.description, c.relname) FROM pg_class c LEFT JOIN pg_description d "
                           "ON d.objoid = c.oid AND d.classoid = 'pg_class'::regclass AND d.objsubid = 0 "
                           "WHERE c.relkind IN ('r', 'p') AND c.relnamespace = current_schema()::regnamespace "
                           "AND c.relname NOT LIKE 'orv\\_%' ORDER BY 1"))
        names.push_back(row[0]);
    // In the file's order: without regard to case.
    std::stable_sort(names.begin(), names.end(), [](const String& a, const String& b) {
        // The server sorts by its own collation, so the names are sorted again here; being stable,
        // the sort leaves names that differ just in case in the server's order.
        return LowerCase(a) < LowerCase(b);
    });
    return names;
}

namespace {

// A default as the catalog writes it ("'-1'::integer", "0", "'x'::citext") as the literal it is.
String LiteralOfDefault(String text) {
    text = Trim(text);
    for (;;) {
        // A cast at the end, outside quotes.
        bool quoted = false;
        // Ends up at the last "::" outside quotes, so each pass takes off one cast:
        // 'x'::text::citext becomes 'x'::text, then 'x'. The text gets shorter every time, so the
        // loop ends.
        size_t cast = String::npos;
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            // A quote doubled inside a literal flips the flag twice and so leaves it as it was: in
            // 'it''s' the text after the pair still counts as quoted.
            if (text[i] == '\'') quoted = !quoted;
            if (!quoted && text[i] == ':' && text[i + 1] == ':') cast = i;
        }
        if (cast == String::npos) break;
        text = Trim(text.substr(0, cast));
    }
    // Casts are taken off first because they may stand after the parentheses: (0)::smallint
    // becomes (0) and then 0.
    while (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        text = Trim(text.substr(1, text.size() - 2));
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        const String inner = text.substr(1, text.size() - 2);
        char* end = nullptr;
        std::strtod(inner.c_str(), &end);
        // Quotes are dropped when strtod reads the whole content as a number: '-1' gives -1, while
        // 'x' keeps its quotes. The check for empty is needed because strtod stops at once on '',
        // where the end of the text would look like success.
        if (!inner.empty() && end && *end == '\0') return inner;
    }
    return text;
}

} // namespace

std::vector<TDbColumnDefault> TPgDatabase::ColumnDefaults(const String& table) {
    std::vector<TDbColumnDefault> columns;
    const auto meta = FCatalog->TableByName(table);
    if (!meta) return columns;
    PGresult* r = FCatalog->Defaults(meta->Oid);
    for (int row = 0; row < ORV_PQ(PQntuples)(r); ++row) {
        TDbColumnDefault column;
        column.Column = ORV_PQ(PQgetvalue)(r, row, 0);
        const bool identity = *ORV_PQ(PQgetvalue)(r, row, 1) == 't';
        // An identity column has no expression in pg_attrdef, so its flag has to count as a
        // default by itself. For the others the null test decides, as PQgetvalue returns an empty
        // string for null.
        column.HasDefault = identity || !ORV_PQ(PQgetisnull)(r, row, 2);
        if (identity)
            column.Default = "(identity)";
        else if (column.HasDefault)
            column.Default = LiteralOfDefault(ORV_PQ(PQgetvalue)(r, row, 2));
        columns.push_back(column);
    }
    ORV_PQ(PQclear)(r);
    return columns;
}

// Gives the server's lower-case name, not the declared one. An empty result means either that the
// table was not found or that it has no identity column.
String TPgDatabase::IdentityKey(const String& table) {
    const auto meta = FCatalog->TableByName(table);
    return meta ? meta->IdentityKey : String();
}
