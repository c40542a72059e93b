#include "app/core/AppErrors.h"

#include "app/core/DataDm.h"
#include "app/core/Vardessa.h"

#include "db/DB.h"
#include "db/JetSql.h"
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

String UserErrorText(const std::exception& error) {
    String heading = MsgProgramError;
    if (dynamic_cast<const EDatabaseError*>(&error) || dynamic_cast<const EJetSqlError*>(&error))
        heading = MsgOperationFailed;
    else if (dynamic_cast<const EStreamError*>(&error) || dynamic_cast<const EInOutError*>(&error) ||
             dynamic_cast<const EIniFileException*>(&error) || dynamic_cast<const EOSError*>(&error))
        heading = MsgFileFailed;
    heading = WithCause(heading, error);
    const String detail = error.what();
    return detail.empty() ? heading : heading + "\n\n" + detail;
}

void ShowAppException(const std::exception& error) {
    ShowMess(UserErrorText(error), 3);
}
