#include "app/core/AppErrors.h"

#include "app/core/TextNulCause.h"
#include "app/core/Vardessa.h"

#include "db/DB.h"
#include "db/JetSql.h"
#include "db/StatementFault.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"

namespace {

// The database's causes in the program's words: the one table of them.
struct TCauseText {
    TDatabaseFailure Failure;
    const String* Text;
};
const TCauseText DatabaseCauses[] = {
    {TDatabaseFailure::Locked, &MsgCauseLocked},
    {TDatabaseFailure::ReadOnly, &MsgCauseReadOnly},
    {TDatabaseFailure::DiskFull, &MsgCauseDiskFull},
    {TDatabaseFailure::Damaged, &MsgCauseDamaged},
    {TDatabaseFailure::TextTooLong, &MsgCauseTextTooLong},
    {TDatabaseFailure::AmountTooLarge, &MsgCauseAmountTooLarge},
    {TDatabaseFailure::Constraint, &MsgCauseRefused},
    {TDatabaseFailure::KeyViolation, &MsgCauseDuplicate},
    {TDatabaseFailure::RowChanged, &MsgRecordChanged},
    {TDatabaseFailure::InUse, &MsgCauseInUse},
    {TDatabaseFailure::TooComplex, &MsgCauseTooComplex},
};

// A statement's mistakes in the program's words, by their kind (db/StatementFault.h): the one
// table of them. Each line names what the fault names (its subject), where it names something.
struct TStatementFaultText {
    TStatementFaultKind Kind;
    String (*Text)(const String& subject);
};
const TStatementFaultText StatementFaultTexts[] = {
    {TStatementFaultKind::UndefinedFunction, MsgCauseUndefinedFunction},
    {TStatementFaultKind::WrongArgumentCount, MsgCauseWrongArgumentCount},
    {TStatementFaultKind::TableNotFound, MsgCauseTableNotFound},
    {TStatementFaultKind::ColumnNotFound, MsgCauseColumnNotFound},
    {TStatementFaultKind::MissingParameter, [](const String&) { return MsgCauseMissingParameter; }},
    {TStatementFaultKind::InvalidStatement, [](const String&) { return MsgCauseInvalidStatement; }},
    {TStatementFaultKind::SyntaxError, MsgCauseSyntaxError},
    {TStatementFaultKind::TypeMismatch, [](const String&) { return MsgCauseTypeMismatch; }},
    {TStatementFaultKind::DivisionByZero, [](const String&) { return MsgCauseDivisionByZero; }},
    {TStatementFaultKind::Overflow, [](const String&) { return MsgCauseNumberTooLarge; }},
    {TStatementFaultKind::InvalidUseOfNull, [](const String&) { return MsgCauseInvalidUseOfNull; }},
    {TStatementFaultKind::InvalidArgument, [](const String&) { return MsgCauseInvalidArgument; }},
    {TStatementFaultKind::OutOfStringSpace, [](const String&) { return MsgCauseOutOfStringSpace; }},
};

// Why the server could not be reached or went away, by the cause its connection tells: the one
// table of those lines.
struct TServerWhy {
    TConnectionCause Cause;
    const String* Text;
};
const TServerWhy ServerWhys[] = {
    {TConnectionCause::NetworkLost, &MsgServerWhyNetworkLost},
    {TConnectionCause::ServerNotRunning, &MsgServerWhyNotRunning},
    {TConnectionCause::ServerClosed, &MsgServerWhyClosed},
    {TConnectionCause::ServerStarting, &MsgServerWhyStarting},
    {TConnectionCause::ServerFull, &MsgServerWhyFull},
};

// Whether the text is written in the program's language: it holds Chinese characters (or the
// full-width punctuation that goes with them).
bool InProgramsWords(const String& text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = Utf8Decode(text, i, cp);
        if (length == 0) return false;
        if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
        i += length;
    }
    return false;
}

// A commit whose answer was lost, of which the server said, asked again, that it was rolled back.
bool CommitNotCommitted(const std::exception& error) {
    const auto* lost = dynamic_cast<const EDatabaseCommitUnknown*>(&error);
    return lost && lost->Verdict() == TCommitVerdict::NotCommitted;
}

bool IsDatabaseError(const std::exception& error) {
    return dynamic_cast<const EDatabaseError*>(&error) || dynamic_cast<const EJetSqlError*>(&error);
}

TFailureTaker& Taker() {
    static TFailureTaker taker;
    return taker;
}

// Whether a taker took the error (then it is not told here).
bool Taken(const std::exception& error) {
    if (!Taker()) return false;
    Taker()(error);
    return true;
}

} // namespace

TFailureTaker SetFailureTaker(TFailureTaker taker) {
    TFailureTaker previous = std::move(Taker());
    Taker() = std::move(taker);
    return previous;
}

bool ServerWentAway(const std::exception& error) {
    const TDatabaseFailure failure = DatabaseFailureOf(error);
    return failure == TDatabaseFailure::ServerDown || failure == TDatabaseFailure::TransactionLost ||
           failure == TDatabaseFailure::CommitUnknown || failure == TDatabaseFailure::Cancelled;
}

String ServerFailureWhy(const std::exception& error) {
    const auto* lost = dynamic_cast<const EDatabaseConnectionLost*>(&error);
    if (!lost) return String();
    for (const TServerWhy& why : ServerWhys)
        if (why.Cause == lost->Cause()) return *why.Text;
    // A server's connection that tells no cause: one not made, or one that broke off.
    if (dynamic_cast<const EDatabaseServerNotReached*>(&error)) return MsgServerWhyUnreached;
    switch (DatabaseFailureOf(error)) {
    case TDatabaseFailure::ServerDown:
        return MsgServerWhyUnreached;
    case TDatabaseFailure::TransactionLost:
    case TDatabaseFailure::CommitUnknown:
        return MsgServerWhyBroken;
    default:
        return String();
    }
}

String FailureDetails(const String& shown, const std::exception& error) {
    const String own = error.what();
    return shown.find(own) == String::npos ? own : String();
}

String FailureCause(const std::exception& error) {
    // A statement's own mistake, naming what the statement wrote (the same on the file and on the
    // server).
    const TStatementFault fault = StatementFaultOf(error);
    for (const TStatementFaultText& text : StatementFaultTexts)
        if (text.Kind == fault.Kind) return text.Text(fault.Subject);
    // A database server's words for what a file says otherwise.
    if (dynamic_cast<const EDatabaseServerReadOnly*>(&error)) return MsgCauseServerReadOnly;
    if (dynamic_cast<const EDatabaseServerLocked*>(&error)) return MsgCauseServerLocked;
    if (const auto* refused = dynamic_cast<const EDatabaseServerRefused*>(&error))
        if (refused->Why() == TServerRefusal::NoRights) return MsgCauseNoRights;
    if (const auto* nul = dynamic_cast<const EDatabaseTextHasNul*>(&error)) return TextHasNulCause(*nul);
    const TDatabaseFailure failure = DatabaseFailureOf(error);
    for (const TCauseText& cause : DatabaseCauses)
        if (cause.Failure == failure) return *cause.Text;
    // A value typed in a form the field does not take, or a figure beyond what it holds, met
    // while the row was written.
    if (dynamic_cast<const EConvertError*>(&error)) return MsgCauseBadValue;
    if (dynamic_cast<const EMathError*>(&error) || dynamic_cast<const EIntOverflow*>(&error))
        return MsgCauseNumberTooLarge;
    return String();
}

String WithCause(const String& message, const std::exception& error) {
    const String cause = FailureCause(error);
    return cause.empty() ? message : message + "\n" + cause;
}

String FailureText(const TFailedOperation& what, const std::exception& error) {
    const TDatabaseFailure failure = DatabaseFailureOf(error);
    const String why = ServerFailureWhy(error);
    if (failure == TDatabaseFailure::FileMoved) return what.Heading + "：" + MsgCauseFileMoved;
    if (failure == TDatabaseFailure::Cancelled) return what.Heading + "：" + MsgCauseCancelled;
    if (failure == TDatabaseFailure::ServerDown)
        return what.Heading + "：" + why + "。\n" + MsgServerDownNotDone;
    if (dynamic_cast<const ECommitNotFound*>(&error) || CommitNotCommitted(error))
        return what.Heading + "：" + why + "。\n" + MsgCommitNotFound;
    if (failure == TDatabaseFailure::TransactionLost)
        return what.Heading + "：" + why + "。\n" + MsgServerLostNotSaved;
    if (failure == TDatabaseFailure::CommitUnknown) return what.CommitUnknown + "\n" + why + "。";
    if (failure == TDatabaseFailure::ConnectionLost)
        return why.empty() ? what.ConnectionFailed : what.ConnectionFailed + "\n" + why + "。";
    // An error in the program's own words names its cause itself.
    if (!IsDatabaseError(error) && InProgramsWords(error.what())) return what.Heading + "：" + error.what();
    const String cause = FailureCause(error);
    if (!cause.empty()) return what.Heading + "：" + cause;
    return what.Heading + "！";
}

String UserErrorText(const std::exception& error) {
    if (IsDatabaseError(error)) return FailureText(OperationFailure, error);
    if (dynamic_cast<const EStreamError*>(&error) || dynamic_cast<const EInOutError*>(&error) ||
        dynamic_cast<const EIniFileException*>(&error) || dynamic_cast<const EOSError*>(&error))
        return WithCause(MsgFileFailed, error);
    // An error raised in the program's own words (the grid's "…不是有效的日期，请检查输入！" for
    // a typed text) tells the user all there is: the error box shows it as it is.
    if (InProgramsWords(error.what())) return error.what();
    return MsgProgramError;
}

String ReadFailureText(const std::exception& error) {
    const TDatabaseFailure failure = DatabaseFailureOf(error);
    if (failure == TDatabaseFailure::FileMoved) return MsgCauseFileMoved;
    if (failure == TDatabaseFailure::Cancelled) return MsgCauseCancelled;
    if (ServerWentAway(error) || failure == TDatabaseFailure::ConnectionLost) {
        const String why = ServerFailureWhy(error);
        return (why.empty() ? MsgServerWhyUnreached : why) + "。" + MsgServerAwayReconnects;
    }
    if (!IsDatabaseError(error) && InProgramsWords(error.what())) return error.what();
    const String cause = FailureCause(error);
    if (!cause.empty()) return cause;
    return MsgOperationFailed;
}

String CaughtErrorText(const std::exception& error) {
    if (!IsDatabaseError(error)) return error.what();
    const String text = ReadFailureText(error);
    // ReadFailureText's last resort blames the connection, which a statement refused did not fail.
    if (text != MsgOperationFailed || ServerWentAway(error) ||
        DatabaseFailureOf(error) == TDatabaseFailure::ConnectionLost)
        return text;
    return MsgStatementRefused + error.what();
}

void TellFailure(const TFailedOperation& what, const std::exception& error) {
    if (Taken(error)) return;
    const String text = FailureText(what, error);
    const TMessParts parts{String(), FailureDetails(text, error)};
    if (ServerWentAway(error))
        ShowServerGoneMess(text, parts);
    else
        ShowMess(text, 3, parts);
}

void ShowAppException(const std::exception& error) {
    if (Taken(error)) return;
    const String text = UserErrorText(error);
    const TMessParts parts{String(), FailureDetails(text, error)};
    if (ServerWentAway(error))
        ShowServerGoneMess(text, parts);
    else
        ShowMess(text, 3, parts);
}
