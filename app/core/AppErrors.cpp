#include "app/core/AppErrors.h"

#include "app/core/TextNulCause.h"
#include "app/core/Vardessa.h"

#include "db/DB.h"
#include "db/JetSql.h"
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

bool IsDatabaseError(const std::exception& error) {
    return dynamic_cast<const EDatabaseError*>(&error) || dynamic_cast<const EJetSqlError*>(&error);
}

String WithDetail(const String& message, const std::exception& error) {
    const String detail = error.what();
    return detail.empty() ? message : message + "\n\n" + detail;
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
           failure == TDatabaseFailure::CommitUnknown;
}

String FailureCause(const std::exception& error) {
    // A database server's words for what a file says otherwise.
    if (dynamic_cast<const EDatabaseServerReadOnly*>(&error)) return MsgCauseServerReadOnly;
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
    if (failure == TDatabaseFailure::FileMoved) return what.Heading + "：" + MsgCauseFileMoved;
    if (failure == TDatabaseFailure::ServerDown) return WithDetail(what.Heading + "：" + MsgCauseServerDown, error);
    if (failure == TDatabaseFailure::TransactionLost) return WithDetail(what.Heading + "：" + MsgCauseServerLost, error);
    if (failure == TDatabaseFailure::CommitUnknown) return WithDetail(what.CommitUnknown, error);
    if (failure == TDatabaseFailure::ConnectionLost) return WithDetail(what.ConnectionFailed, error);
    // An error in the program's own words names its cause itself.
    if (!IsDatabaseError(error) && InProgramsWords(error.what())) return what.Heading + "：" + error.what();
    const String cause = FailureCause(error);
    if (!cause.empty()) return what.Heading + "：" + cause;
    return WithDetail(what.Heading + "！", error);
}

String UserErrorText(const std::exception& error) {
    if (IsDatabaseError(error)) return FailureText(OperationFailure, error);
    if (dynamic_cast<const EStreamError*>(&error) || dynamic_cast<const EInOutError*>(&error) ||
        dynamic_cast<const EIniFileException*>(&error) || dynamic_cast<const EOSError*>(&error))
        return WithDetail(WithCause(MsgFileFailed, error), error);
    // An error raised in the program's own words (the grid's "…不是有效的日期，请检查输入！" for
    // a typed text) tells the user all there is: the error box shows it as it is.
    if (InProgramsWords(error.what())) return error.what();
    return WithDetail(MsgProgramError, error);
}

String ReadFailureText(const std::exception& error) {
    const TDatabaseFailure failure = DatabaseFailureOf(error);
    if (failure == TDatabaseFailure::FileMoved) return MsgCauseFileMoved;
    if (ServerWentAway(error) || failure == TDatabaseFailure::ConnectionLost)
        return WithDetail(MsgCauseServerAway, error);
    if (!IsDatabaseError(error) && InProgramsWords(error.what())) return error.what();
    const String cause = FailureCause(error);
    if (!cause.empty()) return cause;
    return WithDetail(MsgOperationFailed, error);
}

void TellFailure(const TFailedOperation& what, const std::exception& error) {
    if (Taken(error)) return;
    if (ServerWentAway(error))
        ShowServerGoneMess(FailureText(what, error));
    else
        ShowMess(FailureText(what, error), 3);
}

void ShowAppException(const std::exception& error) {
    if (Taken(error)) return;
    if (ServerWentAway(error))
        ShowServerGoneMess(UserErrorText(error));
    else
        ShowMess(UserErrorText(error), 3);
}
