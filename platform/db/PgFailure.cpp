// The server's failures as the EDatabaseError kinds that say why (db/DB.h), by SQLSTATE, with the
// messages the SQLite file gives where the program shows them: Jet's for a key violation, a text
// too long for its column and a value of the wrong type.
#include "db/PgInternal.h"

#include "db/JetMessages.h"
#include "db/MoneyStorage.h"
#include "rtl/StrUtils.h"

#include <libpq-fe.h>

#include <cstring>

namespace {

bool StartsWithState(const String& state, const char* prefix) {
    return state.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsOneOf(const String& state, std::initializer_list<const char*> states) {
    for (const char* s : states)
        if (state == s) return true;
    return false;
}

// The server names tables and columns folded to lower case ("relation "t_missing" does not
// exist"): each is named as the statement writes it.
String NamedAsWritten(const String& message, const String& sql) {
    const String lowerSql = LowerCase(sql);
    String out;
    size_t from = 0;
    for (;;) {
        const size_t open = message.find('"', from);
        const size_t close = open == String::npos ? open : message.find('"', open + 1);
        if (close == String::npos) break;
        const String name = message.substr(open + 1, close - open - 1);
        const size_t at = name.empty() ? String::npos : lowerSql.find(LowerCase(name));
        out += message.substr(from, open + 1 - from) + (at == String::npos ? name : sql.substr(at, name.size())) + "\"";
        from = close + 1;
    }
    return out + message.substr(from);
}

} // namespace

[[noreturn]] void RaisePgFailure(pg_conn* conn, const pg_result* result, const String& sql) {
    const char* stateField = result ? ORV_PQ(PQresultErrorField)(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? ORV_PQ(PQresultErrorField)(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const String state = stateField ? stateField : "";
    String message = primary ? String(primary) : String(conn ? ORV_PQ(PQerrorMessage)(conn) : "");
    message = NamedAsWritten(Trim(message), sql);
    if (message.empty()) message = "The database server gave no answer.";
    // The connection itself is gone (no answer from the server, or it was stopped).
    if ((conn && ORV_PQ(PQstatus)(conn) == CONNECTION_BAD) || StartsWithState(state, "08") ||
        IsOneOf(state, {"57P01", "57P02", "57P03"}))
        throw EDatabaseConnectionLost("The connection to the database server was lost: " + message);
    if (state == "42P18") throw EPgUndeterminedType(message);
    if (IsMoneyOverflowMessage(message)) throw EDatabaseAmountTooLarge(message);
    if (state == "23505") throw EDatabaseKeyViolation(kJetKeyViolation);
    if (state == "23514") {
        const char* constraint = result ? ORV_PQ(PQresultErrorField)(result, PG_DIAG_CONSTRAINT_NAME) : nullptr;
        // The length rules of TEXT(n) columns (PgColumnRules.cpp).
        if (constraint && StartsStr("orv_len_", constraint)) throw EDatabaseTextTooLong(kJetFieldTooSmall);
    }
    if (state == "22001") throw EDatabaseTextTooLong(message);
    // A number beyond what its type holds ("integer out of range" of a LONG column, a double's
    // overflow): Jet's word for it, as the file's functions say it.
    if (state == "22003") throw EDatabaseAmountTooLarge("Overflow");
    if (StartsWithState(state, "23")) throw EDatabaseConstraint(message);
    if (IsOneOf(state, {"55P03", "57014", "40001", "40P01"})) throw EDatabaseLocked(message);
    if (IsOneOf(state, {"25006", "42501"})) throw EDatabaseReadOnly(message);
    if (state == "53100") throw EDatabaseDiskFull(message);
    if (IsOneOf(state, {"XX001", "XX002"})) throw EDatabaseDamaged(message);
    // A text that does not read as the date or number its place needs.
    if (IsOneOf(state, {"22007", "22008", "22P02"})) throw EDatabaseError(kJetTypeMismatch);
    throw EDatabaseError(message);
}

String PgConnectFailure(pg_conn* conn, const String& connInfo) {
    String where;
    PQconninfoOption* options = ORV_PQ(PQconninfoParse)(connInfo.c_str(), nullptr);
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        const String key = o->keyword;
        if (key == "host" || key == "hostaddr" || key == "port" || key == "dbname" || key == "user")
            where += (where.empty() ? "" : " ") + key + "=" + o->val;
    }
    if (options) ORV_PQ(PQconninfoFree)(options);
    // libpq indents the lines that continue its message (a hint) with a tab, which a message box
    // shows as a wide gap in mid-line: they start at the margin as every other line does.
    String message =
        ReplaceStr(Trim(String(conn ? ORV_PQ(PQerrorMessage)(conn) : "out of memory")), "\n\t", "\n");
    // libpq begins with the server it tried ("connection to server at "host", port 5432 failed: "),
    // which the parentheses above name already; with several servers tried, each keeps its own.
    const String tried = "connection to server ", failed = " failed: ";
    if (StartsStr(tried, message) && message.find(tried, tried.size()) == String::npos &&
        message.find(failed) != String::npos)
        message = message.substr(message.find(failed) + failed.size());
    return "Cannot connect to the database server" + (where.empty() ? String() : " (" + where + ")") + ": " +
           message;
}
