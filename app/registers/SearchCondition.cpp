/*
 * Turns typed filter text into an "and" clause whose value is bound as a parameter; the
 * single-field form goes through the several-field one.
 */
#include "app/registers/SearchCondition.h"

#include "app/registers/TypedText.h"

namespace {

String FieldCondition(TSqlStatement& statement, const String& field, const String& value, TTextMatch match) {
    const String param = ":" + statement.NewParam(value);
    switch (match) {
    // A typed "A1" is compared with the first two characters of the field, so "A10" matches.
    case tmStartsWith:
        return "Left(" + field + ", Len(" + param + ")) = " + param;
    case tmContains:
        return "InStr(" + field + ", " + param + ") > 0";
    case tmEquals:
        break;
    }
    return field + " = " + param;
}

} // namespace

bool AddTextCondition(TSqlStatement& statement, const String& field, const String& text, TTextMatch match) {
    return AddAnyTextCondition(statement, {field}, text, match);
}

bool AddAnyTextCondition(TSqlStatement& statement, const std::vector<String>& fields, const String& text,
                         TTextMatch match) {
    const String value = TypedText(text);
    if (value.empty() || fields.empty()) return false;
    String condition;
    for (const String& field : fields)
        condition += (condition.empty() ? "" : " or ") + FieldCondition(statement, field, value, match);
    // "and" binds tighter than "or": without the brackets, a match in the second field would
    // bypass the conditions before it.
    statement.Add("and " + (fields.size() > 1 ? "(" + condition + ")" : condition) + " ");
    return true;
}
