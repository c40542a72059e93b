/*
 * Turns a statement with named parameters into server text plus a list of values matched to the
 * translation's parameter order, ready to be bound by position.
 */
#include "BareStatements.h"

#include "db/ADODB.h"
#include "db/DateStorage.h"
#include "db/DbEngine.h"
#include "db/JetSql.h"
#include "rtl/StrUtils.h"

#include <stdexcept>

namespace {

// Null and empty become nullopt, distinct from an empty text; true is written as -1, not 1.
std::optional<String> ValueText(const Variant& value) {
    switch (VarType(value)) {
    case varEmpty:
    case varNull:
        return std::nullopt;
    case varBoolean:
        return String(value.AsBoolean() ? "-1" : "0");
    case varDate:
        return DateTimeToStorage(value.AsDateTime());
    default:
        return VarToStr(value);
    }
}

} // namespace

TBareStatement ToBare(TADOConnection* connection, const TSqlStatement& statement) {
    const auto translated = connection->Database().Translate(statement.Text);
    TBareStatement bare{translated->Sql, {}};
    for (const String& name : translated->ParamNames) {
        bool found = false;
        // Names match without regard to case and the first match wins; given parameters the
        // translation does not name are ignored.
        for (const auto& [given, value] : statement.Params)
            if (SameText(given, name)) {
                bare.Values.push_back(ValueText(value));
                found = true;
                break;
            }
        if (!found) throw std::runtime_error("no value for parameter " + name);
    }
    return bare;
}
