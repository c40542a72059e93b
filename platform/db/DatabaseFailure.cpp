#include "db/DB.h"

#include "db/JetSql.h"

TDatabaseFailure DatabaseFailureOf(const std::exception& error) {
    // The kinds of EDatabaseError that say why, most particular first.
    if (dynamic_cast<const EDatabaseFileMoved*>(&error)) return TDatabaseFailure::FileMoved;
    if (dynamic_cast<const EDatabaseServerDown*>(&error)) return TDatabaseFailure::ServerDown;
    if (dynamic_cast<const EDatabaseTransactionLost*>(&error)) return TDatabaseFailure::TransactionLost;
    if (dynamic_cast<const EDatabaseCommitUnknown*>(&error)) return TDatabaseFailure::CommitUnknown;
    if (dynamic_cast<const EDatabaseConnectionLost*>(&error)) return TDatabaseFailure::ConnectionLost;
    if (dynamic_cast<const EDatabaseCancelled*>(&error)) return TDatabaseFailure::Cancelled;
    if (dynamic_cast<const EDatabaseLocked*>(&error)) return TDatabaseFailure::Locked;
    if (dynamic_cast<const EDatabaseReadOnly*>(&error)) return TDatabaseFailure::ReadOnly;
    if (dynamic_cast<const EDatabaseDiskFull*>(&error)) return TDatabaseFailure::DiskFull;
    if (dynamic_cast<const EDatabaseDamaged*>(&error)) return TDatabaseFailure::Damaged;
    if (dynamic_cast<const EDatabaseTextTooLong*>(&error)) return TDatabaseFailure::TextTooLong;
    if (dynamic_cast<const EDatabaseAmountTooLarge*>(&error)) return TDatabaseFailure::AmountTooLarge;
    if (dynamic_cast<const EDatabaseConstraint*>(&error)) return TDatabaseFailure::Constraint;
    if (dynamic_cast<const EDatabaseKeyViolation*>(&error)) return TDatabaseFailure::KeyViolation;
    if (dynamic_cast<const EDatabaseRowChanged*>(&error)) return TDatabaseFailure::RowChanged;
    if (dynamic_cast<const EDatabaseInUse*>(&error)) return TDatabaseFailure::InUse;
    if (dynamic_cast<const EJetSqlTooComplex*>(&error)) return TDatabaseFailure::TooComplex;
    return TDatabaseFailure::Other;
}

String ServerStationLines(const std::vector<TServerStation>& stations) {
    String lines;
    for (const TServerStation& s : stations)
        lines += (lines.empty() ? "" : "\n") + s.Name + " (" + s.Role + ", " +
                 (s.Address.empty() ? String("local socket") : s.Address) + ")";
    return lines;
}
