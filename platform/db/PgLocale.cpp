// The locale of a server database, which decides how the server compares and sorts text, and the
// refusal of one under which it would answer otherwise than the program's database file.
//
// Texts are citext, which compares without regard to case by folding both sides to small letters
// with the database's own character classes, and orders them by the database's collation. Both
// are fixed when the database is made, and nothing a column or a statement says changes the
// folding (citext folds with the database's default whatever the column's collation). The file
// folds A to Z only and orders by character code (db/JetSql.h), and so does the server exactly
// where the database was made with the C locale's character classes (LC_CTYPE C or POSIX, not an
// ICU locale) and a collation that orders by character code (C, POSIX, C.UTF-8) in UTF-8, and no
// column of its tables orders by another collation. Under any other (C.UTF-8's character classes,
// an ICU locale, zh_CN.UTF-8 ...) é would find É, ａ would find Ａ and lists would come in another
// order (a column's collation zh-x-icu orders its lists by pinyin), so such a database is refused
// when opened (EDatabaseServerLocale), with the commands that mend it in the server's set-up.
#include "db/PgInternal.h"

#include "rtl/StrUtils.h"

#include <cctype>
#include <vector>

namespace {

// Splits a text at a separator.
std::vector<String> Parts(const String& text, char separator) {
    std::vector<String> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != String::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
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

// A word as a POSIX shell takes it: as it stands when it holds only safe characters, otherwise
// in single quotes.
String ShellWord(const String& word) {
    bool plain = !word.empty();
    for (const char c : word)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '=' ||
              c == '/' || c == ':'))
            plain = false;
    return plain ? word : "'" + ReplaceStr(word, "'", "'\\''") + "'";
}

// A name for the server, in double quotes.
String LocaleQuotedName(const String& name) {
    return AnsiQuotedStr(name, '"');
}

// The commands, in a root shell on the server's machine as the README sets the server up, that
// make the database anew in UTF-8 with the C locale, owned by the role the program works as: its
// data dumped first and put back afterwards where it holds tables.
std::vector<String> RemakeCommands(const TServerLocaleFault& fault, int serverVersion) {
    // createdb says which locale's provider only from version 15 on, where a database can be made
    // with an ICU locale.
    const String provider = serverVersion >= 150000 ? " --locale-provider=libc" : "";
    const String database = ShellWord(fault.Database), owner = ShellWord(fault.Owner);
    const String dump = ShellWord(fault.Database + ".dump");
    std::vector<String> commands;
    if (fault.HoldsTables)
        commands.push_back("runuser -u postgres -- pg_dump --format=custom " + database + " > " + dump);
    commands.push_back("runuser -u postgres -- dropdb " + database);
    commands.push_back("runuser -u postgres -- createdb --owner=" + owner +
                       " --template=template0 --encoding=UTF8" + provider + " --locale=C " + database);
    if (fault.HoldsTables)
        commands.push_back("runuser -u postgres -- pg_restore --no-owner --role=" + owner +
                           " --single-transaction --exit-on-error --dbname=" + database + " < " + dump);
    return commands;
}

} // namespace

// The database's encoding, locale provider ("c" libc, "i" ICU), ICU locale, LC_COLLATE and
// LC_CTYPE, whether its collation orders a sample of ASCII texts as the C locale does, the role
// the program works as on it (the owner of its tables, or the database's owner, unless a
// superuser; else the role connected), how many tables of the program's schema it holds, that
// schema, and the columns of those tables with a collation of their own that does not order by
// character code (table, column, type, collation), joined by control characters. The columns of
// the catalogs are read through to_jsonb, so that the query reads every version's (the ICU
// locale's column was renamed; a server before 15 has neither).
const char* const kPgLocaleQuery =
    "SELECT concat_ws(chr(31), pg_encoding_to_char(d.encoding), coalesce(to_jsonb(d) ->> 'datlocprovider', 'c'), "
    "coalesce(to_jsonb(d) ->> 'daticulocale', to_jsonb(d) ->> 'datlocale', ''), d.datcollate, d.datctype, "
    "(SELECT array_agg(x ORDER BY x) = array_agg(x ORDER BY x COLLATE \"C\") FROM unnest(ARRAY['a', 'B', "
    "'_', '-', '1', 'Z', ' ', 'a b', 'ab', 'A', 'b', '~'] ) AS s(x)), "
    "(SELECT r.rolname FROM pg_roles r WHERE r.oid = coalesce((SELECT c.relowner FROM pg_class c JOIN pg_roles o "
    "ON o.oid = c.relowner WHERE c.relkind IN ('r', 'p') AND c.relnamespace = current_schema()::regnamespace AND "
    "NOT o.rolsuper ORDER BY c.relname LIMIT 1), (SELECT o.oid FROM pg_roles o WHERE o.oid = d.datdba AND NOT "
    "o.rolsuper), (SELECT o.oid FROM pg_roles o WHERE o.rolname = current_user))), "
    "(SELECT count(*) FROM pg_class c WHERE c.relkind IN ('r', 'p') AND c.relnamespace = "
    "current_schema()::regnamespace AND c.relname NOT LIKE 'orv\\_%'), current_schema(), "
    "(SELECT string_agg(concat_ws(chr(29), c.relname, a.attname, format_type(a.atttypid, a.atttypmod), "
    "co.collname), chr(30) ORDER BY c.relname, a.attnum) FROM pg_attribute a JOIN pg_class c ON c.oid = "
    "a.attrelid JOIN pg_collation co ON co.oid = a.attcollation WHERE c.relkind IN ('r', 'p') AND "
    "c.relnamespace = current_schema()::regnamespace AND a.attnum > 0 AND NOT a.attisdropped AND "
    "co.collname NOT IN ('default', 'C', 'POSIX', 'ucs_basic', 'pg_c_utf8') AND NOT (co.collprovider = 'c' "
    "AND lower(coalesce(to_jsonb(co) ->> 'collcollate', '')) IN ('c', 'posix', 'c.utf-8', 'c.utf8')))) "
    "FROM pg_database d WHERE d.datname = current_database()";

// The glance at the database (kPgLocaleGlanceQuery): its first six fields as kPgLocaleQuery's, then
// whether some column of the schema's tables has a collation other than the database's own, C or
// POSIX (100, 950 and 951, the catalog's fixed numbers of these three; 0 for a type without one).
// Nothing in it is read from the tables of the program's schema but that one column's number, so
// that a connection plans and runs a small query where the database is right, which it almost
// always is; only a doubt runs the whole query.
const char* const kPgLocaleGlanceQuery =
    "SELECT concat_ws(chr(31), pg_encoding_to_char(d.encoding), coalesce(to_jsonb(d) ->> 'datlocprovider', 'c'), "
    "coalesce(to_jsonb(d) ->> 'daticulocale', to_jsonb(d) ->> 'datlocale', ''), d.datcollate, d.datctype, "
    "(SELECT array_agg(x ORDER BY x) = array_agg(x ORDER BY x COLLATE \"C\") FROM unnest(ARRAY['a', 'B', "
    "'_', '-', '1', 'Z', ' ', 'a b', 'ab', 'A', 'b', '~'] ) AS s(x)), "
    "EXISTS (SELECT 1 FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE c.relkind IN ('r', 'p') AND "
    "c.relnamespace = current_schema()::regnamespace AND a.attnum > 0 AND NOT a.attisdropped AND "
    "a.attcollation NOT IN (0, 100, 950, 951))) "
    "FROM pg_database d WHERE d.datname = current_database()";

namespace {

// The database's own locale and encoding, as the first six fields of either query give them.
struct TDatabaseLocale {
    bool IcuProvider = false;
    bool LocaleRight = false;
    bool EncodingRight = false;
};

TDatabaseLocale DatabaseLocale(const std::vector<String>& parts) {
    TDatabaseLocale locale;
    const String &encoding = parts[0], &provider = parts[1], &collate = parts[3], &ctype = parts[4];
    locale.IcuProvider = provider == "i";
    locale.LocaleRight = !locale.IcuProvider && IsCLocale(ctype) && OrdersByCode(collate) && parts[5] == "t";
    locale.EncodingRight = encoding == "UTF8";
    return locale;
}

} // namespace

bool PgLocaleSurelyRight(const String& glance) {
    const std::vector<String> parts = Parts(glance, '\x1f');
    if (parts.size() != 7) return false;
    const TDatabaseLocale locale = DatabaseLocale(parts);
    return locale.LocaleRight && locale.EncodingRight && parts[6] == "f";
}

void RefuseForeignLocale(const String& answer, const String& database, int serverVersion) {
    const std::vector<String> parts = Parts(answer, '\x1f');
    if (parts.size() < 9) return;
    const String &encoding = parts[0], &icu = parts[2], &collate = parts[3], &ctype = parts[4];
    const auto [icuProvider, localeRight, encodingRight] = DatabaseLocale(parts);
    // concat_ws leaves out a Null: the columns' part is there only where some column is.
    std::vector<std::vector<String>> columns;
    if (parts.size() > 9)
        for (const String& column : Parts(parts[9], '\x1e')) {
            std::vector<String> fields = Parts(column, '\x1d');
            if (fields.size() == 4) columns.push_back(std::move(fields));
        }
    if (localeRight && encodingRight && columns.empty()) return;

    TServerLocaleFault fault;
    fault.Database = database;
    if (!encodingRight) fault.Encoding = encoding;
    if (!localeRight) {
        fault.Locale = icuProvider ? icu : (collate == ctype ? collate : "LC_COLLATE " + collate + ", LC_CTYPE " + ctype);
        fault.IcuLocale = icuProvider;
    }
    fault.Owner = parts[6];
    fault.HoldsTables = parts[7] != "0";
    const String& schema = parts[8];
    // An encoding other than UTF-8 cannot keep Chinese text; a locale other than C compares and
    // sorts it otherwise than the program.
    String because;
    if (!fault.Encoding.empty())
        because = "the encoding " + fault.Encoding + ", in which Chinese text cannot be kept";
    if (!fault.Locale.empty())
        because += (because.empty() ? "" : ", and with ") +
                   (icuProvider ? "the ICU locale " + fault.Locale
                                : collate != ctype ? fault.Locale : "the locale " + fault.Locale) +
                   ", under which the server compares and sorts text otherwise than the program does: letters beyond "
                   "A to Z (é and É, ａ and Ａ) would match their capitals, or text would sort by that language's "
                   "rules, so lists would find other rows and come in another order than on a database file";
    String message;
    if (!because.empty()) {
        fault.Commands = RemakeCommands(fault, serverVersion);
        message = "The database \"" + database + "\" on the server was made with " + because +
                  ". The program needs a database made in UTF-8 with the C locale, owned by the role it works as (" +
                  fault.Owner + "). As root on the server's machine, with the program ended on every station" +
                  (fault.HoldsTables ? ", dump the database first (dropping it deletes its data), then make it anew "
                                       "and put the data back:"
                                     : ", make it anew:");
        for (const String& command : fault.Commands)
            message += "\n  " + command;
        message += fault.HoldsTables ? String()
                                     : String("\nThen make the program's database in it (orvanta-newdb --server, "
                                              "with --from to move a database file).");
    }
    // Each column of another collation given the database's own, one statement a table.
    String table, alter;
    const auto flush = [&] {
        if (alter.empty()) return;
        fault.Commands.push_back("runuser -u postgres -- psql --dbname=" + ShellWord(database) + " --command=" +
                                 ShellWord("ALTER TABLE " + LocaleQuotedName(schema) + "." + LocaleQuotedName(table) + alter));
        alter.clear();
    };
    for (const std::vector<String>& column : columns) {
        if (column[0] != table) flush();
        table = column[0];
        alter += (alter.empty() ? " " : ", ") + ("ALTER COLUMN " + LocaleQuotedName(column[1]) + " TYPE " + column[2] +
                                                 " COLLATE \"default\"");
        fault.Columns.push_back(column[0] + "." + column[1] + " (" + column[3] + ")");
    }
    flush();
    if (!columns.empty()) {
        String names;
        for (const String& name : fault.Columns)
            names += (names.empty() ? "" : ", ") + name;
        message += String(message.empty() ? "" : "\n") + "Columns of the database \"" + database +
                   "\" sort by another collation than the database's: " + names +
                   ". Their lists would come in that language's order (pinyin, say) instead of the program's. As "
                   "root on the server's machine, give them the database's collation:";
        for (const String& command : fault.Commands)
            if (StartsStr("runuser -u postgres -- psql", command)) message += "\n  " + command;
    }
    throw EDatabaseServerLocale(message, fault);
}
