#include "app/core/AppErrors.h"

#include "app/core/DataDm.h"
#include "app/core/Vardessa.h"

#include "db/DB.h"
#include "db/JetSql.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"

String FailureCause(const std::exception& error) {
    if (dynamic_cast<const EDatabaseLocked*>(&error)) return MsgCauseLocked;
    if (dynamic_cast<const EDatabaseReadOnly*>(&error)) return MsgCauseReadOnly;
    if (dynamic_cast<const EDatabaseDiskFull*>(&error)) return MsgCauseDiskFull;
    if (dynamic_cast<const EDatabaseDamaged*>(&error)) return MsgCauseDamaged;
    if (dynamic_cast<const EDatabaseTextTooLong*>(&error)) return MsgCauseTextTooLong;
    if (dynamic_cast<const EDatabaseAmountTooLarge*>(&error)) return MsgCauseAmountTooLarge;
    return String();
}

String WithCause(const String& message, const std::exception& error) {
    const String cause = FailureCause(error);
    return cause.empty() ? message : message + "\n" + cause;
}

namespace {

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

} // namespace

String UserErrorText(const std::exception& error) {
    String heading = MsgProgramError;
    if (dynamic_cast<const EDatabaseError*>(&error) || dynamic_cast<const EJetSqlError*>(&error))
        heading = MsgOperationFailed;
    else if (dynamic_cast<const EStreamError*>(&error) || dynamic_cast<const EInOutError*>(&error) ||
             dynamic_cast<const EIniFileException*>(&error) || dynamic_cast<const EOSError*>(&error))
        heading = MsgFileFailed;
    else if (InProgramsWords(error.what()))
        // An error raised in the program's own words (the grid's "…不是有效的日期，请检查输入！"
        // for a typed text) tells the user all there is: the error box shows it as it is.
        return error.what();
    heading = WithCause(heading, error);
    const String detail = error.what();
    return detail.empty() ? heading : heading + "\n\n" + detail;
}

void ShowAppException(const std::exception& error) {
    ShowMess(UserErrorText(error), 3);
}
