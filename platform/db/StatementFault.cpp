#include "db/StatementFault.h"

#include "db/DB.h"
#include "db/JetMessages.h"
#include "db/JetSql.h"
#include "rtl/StrUtils.h"

#include <string>

namespace {

// The text between the first quote after `from` and the quote before the message's closing full
// stop (a quoted expression may hold quotes of its own); "" when there is none.
String QuotedIn(const String& message, size_t from) {
    const size_t open = message.find('\'', from);
    const size_t close = message.rfind('\'');
    if (open == String::npos || close == String::npos || close <= open) return String();
    return message.substr(open + 1, close - open - 1);
}

// Jet's message `text`, alone or with its full stop.
bool IsJetMessage(const String& message, const char* text) {
    return StartsStr(text, message) && (message.size() == std::char_traits<char>::length(text) ||
                                        message[std::char_traits<char>::length(text)] == '.');
}

} // namespace

TStatementFault StatementFaultOf(const std::exception& error) {
    using K = TStatementFaultKind;
    if (const auto* undefined = dynamic_cast<const EJetUndefinedFunction*>(&error))
        return {K::UndefinedFunction, undefined->Name()};
    // Only the statement's own texts: a database's failure (a lock, a lost connection) keeps its kind.
    if (!dynamic_cast<const EJetSqlError*>(&error) && !dynamic_cast<const EDatabaseError*>(&error)) return {};
    if (DatabaseFailureOf(error) != TDatabaseFailure::Other) return {};
    if (const auto* unknown = dynamic_cast<const EDatabaseUnknownName*>(&error))
        return {unknown->Kind() == TUnknownNameKind::Table ? K::TableNotFound : K::ColumnNotFound,
                unknown->Name()};
    const String message = error.what();
    if (StartsStr("Wrong number of arguments used with function", message))
        return {K::WrongArgumentCount, QuotedIn(message, 0)};
    for (const char* prefix : {"Cannot find the input table or query ",
                               "The Microsoft Jet database engine cannot find the input table or query "})
        if (StartsStr(prefix, message)) {
            // The name quoted up to its closing quote: the message goes on after it.
            const size_t open = message.find('\'');
            const size_t close = open == String::npos ? open : message.find("'.", open + 1);
            return {K::TableNotFound,
                    close == String::npos ? String() : message.substr(open + 1, close - open - 1)};
        }
    if (StartsStr("No value given for one or more required parameters", message))
        return {K::MissingParameter, {}};
    if (StartsStr("Invalid SQL statement", message)) return {K::InvalidStatement, {}};
    // SQLite's own word for a statement it cannot read (a word it keeps for itself, "nothing"),
    // naming where it stopped reading.
    const String nearWord = "near \"", syntaxError = "\": syntax error";
    if (StartsStr(nearWord, message) && EndsStr(syntaxError, message) &&
        message.size() >= nearWord.size() + syntaxError.size())
        return {K::SyntaxError,
                message.substr(nearWord.size(), message.size() - nearWord.size() - syntaxError.size())};
    if (StartsStr("Syntax error", message)) {
        const size_t expression = message.find("query expression '");
        return {K::SyntaxError, expression == String::npos ? String() : QuotedIn(message, expression)};
    }
    if (StartsStr("Data type mismatch", message)) return {K::TypeMismatch, {}};
    if (IsJetMessage(message, kJetDivisionByZero)) return {K::DivisionByZero, {}};
    if (IsJetMessage(message, kJetOverflow)) return {K::Overflow, {}};
    if (IsJetMessage(message, kJetInvalidUseOfNull)) return {K::InvalidUseOfNull, {}};
    if (IsJetMessage(message, kJetInvalidArgument)) return {K::InvalidArgument, {}};
    if (IsJetMessage(message, kJetOutOfStringSpace)) return {K::OutOfStringSpace, {}};
    return {};
}
