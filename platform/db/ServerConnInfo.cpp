/*
 * Splits a libpq connection string into a copy without its password entry and a short text for
 * messages, and wraps such a string for TADOConnection. libpq does the parsing, so a URI also
 * comes out as key=value pairs, requoted through ConnInfoValue.
 */
#include "db/ServerConnInfo.h"

#include "db/DB.h"
#include "db/PgLibrary.h"
#include "rtl/StrUtils.h"

#include <libpq-fe.h>

String ConnInfoValue(const String& value) {
    String quoted = "'";
    for (char c : value) {
        // Inside the single quotes a backslash escapes the next character: it's becomes 'it\'s'.
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

TServerConnInfo ReadServerConnInfo(const String& connInfo) {
    char* error = nullptr;
    PQconninfoOption* options = ORV_PQ(PQconninfoParse)(connInfo.c_str(), &error);
    if (!options) {
        const String why = Trim(String(error ? error : "out of memory"));
        if (error) ORV_PQ(PQfreemem)(error);
        throw EDatabaseError("Not a connection string of a database server: " + why);
    }
    TServerConnInfo info;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        // libpq lists every option it knows; one the string does not give has a null value.
        if (!o->val) continue;
        const String key = o->keyword;
        if (key == "password") {
            info.HadPassword = true;
            continue;
        }
        info.WithoutPassword += (info.WithoutPassword.empty() ? "" : " ") + key + "=" + ConnInfoValue(o->val);
    }
    // The outer loop fixes the order of the keys, whatever libpq's own; empty values are left out.
    for (const char* key : {"host", "hostaddr", "port", "dbname", "user"})
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (o->val && *o->val && String(o->keyword) == key)
                info.Place += (info.Place.empty() ? "" : " ") + String(key) + "=" + o->val;
    ORV_PQ(PQconninfoFree)(options);
    return info;
}

String ServerConnectionString(const String& connInfo, const String& filePassword) {
    String quoted;
    // A quote within the quoted Data Source is doubled.
    for (char c : connInfo)
        quoted += c == '"' ? String("\"\"") : String(1, c);
    return "Provider=Orvanta.PostgreSQL;Data Source=\"" + quoted + "\";Jet OLEDB:Database Password=" + filePassword;
}
