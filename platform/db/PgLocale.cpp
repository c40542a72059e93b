// The locale of a server database, which decides how the server compares and sorts text, and the
// refusal of one under which it would answer otherwise than the program's database file.
//
// Texts are citext, which compares without regard to case by folding both sides to small letters
// with the database's own character classes, and orders them by the database's collation. Both
// are fixed when the database is made, and nothing a column or a statement says changes the
// folding (citext folds with the database's default whatever the column's collation). The file
// folds A to Z only and orders by character code (db/JetSql.h), and so does the server exactly
// where the database was made with the C locale's character classes (LC_CTYPE C or POSIX, not an
// ICU locale) and a collation that orders by character code (C, POSIX, C.UTF-8) in UTF-8. Under
// any other (C.UTF-8's character classes, an ICU locale, zh_CN.UTF-8 ...) é would find É, ａ would
// find Ａ and lists would come in another order, so such a database is refused when opened, with
// the command that makes a suitable one.
#include "db/PgInternal.h"

#include "rtl/StrUtils.h"

namespace {

// Splits "a|b|c" into its parts.
std::vector<String> LocaleParts(const String& text) {
    std::vector<String> parts;
    size_t start = 0;
    for (size_t bar = text.find('|'); bar != String::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool IsCLocale(const String& name) {
    return name == "C" || name == "POSIX";
}

// A libc collation that orders UTF-8 text by character code.
bool OrdersByCode(const String& name) {
    return IsCLocale(name) || SameText(name, "C.UTF-8") || SameText(name, "C.UTF8");
}

} // namespace

// The database's encoding, locale provider ("c" libc, "i" ICU), ICU locale, LC_COLLATE and
// LC_CTYPE, and whether its collation orders a sample of ASCII texts as the C locale does, joined
// by "|". The columns of the catalog are read through to_jsonb, so that the query reads every
// version's (the ICU locale's column was renamed; a server before 15 has neither).
const char* const kPgLocaleQuery =
    "SELECT concat_ws('|', pg_encoding_to_char(d.encoding), coalesce(to_jsonb(d) ->> 'datlocprovider', 'c'), "
    "coalesce(to_jsonb(d) ->> 'daticulocale', to_jsonb(d) ->> 'datlocale', ''), d.datcollate, d.datctype, "
    "(SELECT array_agg(x ORDER BY x) = array_agg(x ORDER BY x COLLATE \"C\") FROM unnest(ARRAY['a', 'B', "
    "'_', '-', '1', 'Z', ' ', 'a b', 'ab', 'A', 'b', '~'] ) AS s(x))) FROM pg_database d WHERE d.datname = "
    "current_database()";

void RefuseForeignLocale(const String& answer, const String& database, int serverVersion) {
    const std::vector<String> parts = LocaleParts(answer);
    if (parts.size() != 6) return;
    const String &encoding = parts[0], &provider = parts[1], &icu = parts[2], &collate = parts[3],
                 &ctype = parts[4];
    const bool byCode = parts[5] == "t";
    const bool icuProvider = provider == "i";
    if (encoding == "UTF8" && !icuProvider && IsCLocale(ctype) && OrdersByCode(collate) && byCode) return;
    String made;
    if (encoding != "UTF8") made = "the encoding " + encoding + ", in which Chinese text cannot be kept, and ";
    made += icuProvider ? "the ICU locale " + icu
                        : (collate == ctype ? "the locale " + collate : "LC_COLLATE " + collate + " and LC_CTYPE " + ctype);
    // createdb says which locale's provider only from version 15 on, where a database can be made
    // with an ICU locale.
    const String provider15 = serverVersion >= 150000 ? " --locale-provider=libc" : "";
    const String providerSql = serverVersion >= 150000 ? " LOCALE_PROVIDER libc" : "";
    const String name = database.empty() ? String("NAME") : database;
    throw EDatabaseError(
        "The database \"" + database + "\" on the server was made with " + made +
        ", under which the server compares and sorts text otherwise than the program does: letters beyond A to Z "
        "(é and É, ａ and Ａ) would match their capitals, or text would sort by that language's rules, so lists "
        "would find other rows and come in another order than on a database file. The program's database needs "
        "a database made with the C locale in UTF-8: createdb --template=template0 --encoding=UTF8" +
        provider15 + " --locale=C " + name + " (in SQL: CREATE DATABASE " + AnsiQuotedStr(name, '"') +
        " TEMPLATE template0 ENCODING 'UTF8'" + providerSql +
        " LOCALE 'C';), after dropping this one or under another name; then make the program's database in it "
        "(orvanta-newdb --server, with --from to move a database file), or move this one's into it with pg_dump "
        "and psql.");
}
