#include "db/SqlDialect.h"

#include "db/JetColumnKind.h"
#include "rtl/StrUtils.h"

namespace {

// A row's ctid (block, offset) packed into one number: a row of a table without an identity key is
// found by it, and it changes when the row is updated (the update returns the new one).
constexpr const char* kPgPackedCtid = "(((ctid::text::point)[0])::int8 * 65536 + ((ctid::text::point)[1])::int8)";

const TSqlDialect kSqlite{TSqlEngine::Sqlite,
                          /*FoldsNames*/ false,
                          /*ParamPrefix*/ "?",
                          /*DateLiteralPrefix*/ "",
                          /*DoubleLiteralSuffix*/ "",
                          /*LikeOperator*/ "",
                          /*LikeEscape*/ "",
                          /*NoCaseCollation*/ "COLLATE NOCASE",
                          /*NoCaseTextCast*/ "",
                          /*ExplicitTruth*/ false,
                          /*EmptyInAsAny*/ false,
                          /*FetchWithTies*/ false,
                          /*NormalizesWrittenValues*/ false,
                          /*NamesDerivedTables*/ false,
                          /*PairwiseConcat*/ false,
                          /*SortsNullsHigh*/ false,
                          /*NamesExpressions*/ false,
                          /*RowId*/ "rowid",
                          /*KeyIsRowId*/ false,
                          /*ReturnsRowIds*/ false,
                          /*RespellsStatements*/ false,
                          /*SingleDefault*/ false,
                          /*RowsParameters*/ 999,
                          /*BytesMayBeText*/ true,
                          /*SumRunSteps*/ 125,
                          /*ChainRunSteps*/ 0,
                          /*IifAsCase*/ false,
                          /*QuantifiedSubqueries*/ false,
                          /*EscapedBackslashTexts*/ false};

const TSqlDialect kPostgreSql{TSqlEngine::PostgreSql,
                              /*FoldsNames*/ true,
                              /*ParamPrefix*/ "$",
                              /*DateLiteralPrefix*/ "timestamp ",
                              /*DoubleLiteralSuffix*/ "::float8",
                              /*LikeOperator*/ "ILIKE",
                              /*LikeEscape*/ "ESCAPE ''",
                              /*NoCaseCollation*/ "",
                              /*NoCaseTextCast*/ "::citext",
                              /*ExplicitTruth*/ true,
                              /*EmptyInAsAny*/ true,
                              /*FetchWithTies*/ true,
                              /*NormalizesWrittenValues*/ true,
                              /*NamesDerivedTables*/ true,
                              /*PairwiseConcat*/ true,
                              /*SortsNullsHigh*/ true,
                              /*NamesExpressions*/ true,
                              /*RowId*/ kPgPackedCtid,
                              /*KeyIsRowId*/ true,
                              /*ReturnsRowIds*/ true,
                              /*RespellsStatements*/ true,
                              /*SingleDefault*/ true,
                              /*RowsParameters*/ 8000,
                              /*BytesMayBeText*/ false,
                              /*SumRunSteps*/ 0,
                              /*ChainRunSteps*/ 40,
                              /*IifAsCase*/ true,
                              /*QuantifiedSubqueries*/ true,
                              /*EscapedBackslashTexts*/ true};

// The column types of the server, by the field kind the SQLite declaration stands for.
String PgTypeOf(TJetColumnKind kind, const String& declared) {
    switch (kind) {
    case TJetColumnKind::String:
    case TJetColumnKind::WideString:
    case TJetColumnKind::Memo:
        return "citext";
    case TJetColumnKind::Integer:
        return "integer";
    case TJetColumnKind::SmallInt:
        return "smallint";
    case TJetColumnKind::LargeInt:
        return "bigint";
    case TJetColumnKind::Float:
        return "double precision";
    case TJetColumnKind::Currency:
        return "orv_currency";
    case TJetColumnKind::Bcd: {
        const size_t paren = declared.find('(');
        return paren == String::npos ? String("numeric") : "numeric" + declared.substr(paren);
    }
    case TJetColumnKind::Boolean:
        return "smallint";
    case TJetColumnKind::DateTime:
    case TJetColumnKind::Date:
    case TJetColumnKind::Time:
        return "timestamp(0)";
    case TJetColumnKind::Blob:
        return "bytea";
    case TJetColumnKind::Unknown:
        break;
    }
    return declared;
}

} // namespace

const TSqlDialect& SqliteDialect() {
    return kSqlite;
}

const TSqlDialect& PostgreSqlDialect() {
    return kPostgreSql;
}

String TSqlDialect::Param(int number) const {
    // SQLite's "?" take the numbers of their places.
    return ParamPrefix == String("?") ? String("?") : ParamPrefix + std::to_string(number);
}

String TSqlDialect::RowOfParams(int first, int count) const {
    String row = "(";
    for (int i = 0; i < count; ++i)
        row += (i ? ", " : "") + Param(first + i);
    return row + ")";
}

String TSqlDialect::Name(const String& name) const {
    return AnsiQuotedStr(FoldsNames ? LowerCase(name) : name, '"');
}

String TSqlDialect::TextLiteral(const String& text) const {
    if (!EscapedBackslashTexts || text.find('\\') == String::npos) return QuotedStr(text);
    return "E" + QuotedStr(ReplaceStr(text, "\\", "\\\\"));
}

String DeclaredTypeOf(const String& sqliteDeclaration) {
    const String text = Trim(sqliteDeclaration);
    size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '(')
        ++end;
    // Two-word types.
    for (const char* second : {" PRECISION", " VARYING"})
        if (StartsText(second, text.substr(end))) end += std::char_traits<char>::length(second);
    if (end < text.size() && text[end] == '(') {
        const size_t close = text.find(')', end);
        end = close == String::npos ? text.size() : close + 1;
    }
    return text.substr(0, end);
}

String TSqlDialect::ColumnType(const String& sqliteDeclaration) const {
    if (Engine == TSqlEngine::Sqlite) return sqliteDeclaration;
    const String declared = DeclaredTypeOf(sqliteDeclaration);
    const String rest = UpperCase(Trim(sqliteDeclaration.substr(declared.size())));
    int size = 0;
    const TJetColumnKind kind = JetColumnKindOf(declared, size);
    String type = PgTypeOf(kind, declared);
    if (StartsStr("PRIMARY KEY AUTOINCREMENT", rest))
        return type + " GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    // The rest of a declaration the translation makes is a collation (the server's text type
    // compares without regard to case itself) or a default.
    const size_t dflt = rest.find("DEFAULT ");
    if (dflt != String::npos) type += " " + Trim(sqliteDeclaration.substr(declared.size())).substr(dflt);
    return type;
}

String RowIdOf(const TSqlDialect& dialect, const String& identityKey) {
    return dialect.KeyIsRowId && !identityKey.empty() ? dialect.Name(identityKey) : String(dialect.RowId);
}

String RowIdMatch(const TSqlDialect& dialect, const String& identityKey, const String& param) {
    if (dialect.Engine == TSqlEngine::Sqlite || !identityKey.empty())
        return RowIdOf(dialect, identityKey) + " = " + param;
    // The packed ctid unpacked into a tid the server finds the row by.
    return "ctid = ('(' || (" + param + "::int8 / 65536) || ',' || (" + param + "::int8 % 65536) || ')')::tid";
}
