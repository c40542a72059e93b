// The cause of a failed database operation, carried by the error that tells it. Each kind of error
// that says why names its cause where it is declared (the database's errors in db/DB.h, the
// translation's in db/JetSql.h), so an error is classified once, by its type, and every step on
// its way to the user's words reads the same answer without asking a list of types again.
#pragma once

#include <exception>

// The cause, as the errors tell it (TooComplex: a statement nested deeper, or with a longer run of
// terms, than the engines take, EJetSqlTooComplex); Other for any other error (a statement's own
// mistake, or no database error at all).
enum class TDatabaseFailure {
    Other,
    ConnectionLost,
    FileMoved,
    ServerDown,
    TransactionLost,
    CommitUnknown,
    Cancelled,
    Locked,
    ReadOnly,
    DiskFull,
    Damaged,
    TextTooLong,
    AmountTooLarge,
    Constraint,
    KeyViolation,
    RowChanged,
    InUse,
    TooComplex
};

// What an error of the databases carries besides its message: its cause. A kind derived from
// another carries its base's cause unless it names one of its own.
class TCarriedFailure {
public:
    virtual TDatabaseFailure Failure() const = 0;

protected:
    ~TCarriedFailure() = default;
};

// An error kind that names its cause: Name derives from Base (an error carrying a cause already)
// and carries TDatabaseFailure::Cause.
#define ORV_DECLARE_DATABASE_ERROR(Name, Base, Cause)                                                  \
    class Name : public Base {                                                                         \
    public:                                                                                            \
        using Base::Base;                                                                              \
        TDatabaseFailure Failure() const override { return TDatabaseFailure::Cause; }                 \
    };

// The cause the error carries; Other for an error that carries none (not a database's).
TDatabaseFailure DatabaseFailureOf(const std::exception& error);
