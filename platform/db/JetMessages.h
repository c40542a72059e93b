// Jet's messages for the failures both engines tell alike: the same text whichever engine found
// the fault, so that the application maps them to its words in one place.
#pragma once

// A write that would give a unique index (or the primary key) a value it holds already.
inline constexpr const char* kJetKeyViolation =
    "The changes you requested to the table were not successful because they would create duplicate "
    "values in the index, primary key, or relationship. Change the data in the field or fields that "
    "contain duplicate data, remove the index, or redefine the index to permit duplicate entries and "
    "try again.";
// A text longer than its TEXT(n) column holds.
inline constexpr const char* kJetFieldTooSmall =
    "The field is too small to accept the amount of data you attempted to add. "
    "Try inserting or pasting less data.";
// A value that does not read as what its place needs (a date, a number).
inline constexpr const char* kJetTypeMismatch = "Data type mismatch in criteria expression.";
// A statement nested deeper, or with a longer run of terms, than both engines take.
inline constexpr const char* kJetQueryTooComplex = "Query is too complex.";
// What the dialect's functions raise on both engines (JetFunctions.cpp, PgServerObjects.sql): a
// number beyond what its type holds, a division by zero, Null where a value is needed, an argument
// out of the function's range (Jet ends it with a full stop for some functions, not for others), a
// text longer than a text may be.
inline constexpr const char* kJetOverflow = "Overflow";
inline constexpr const char* kJetDivisionByZero = "Division by zero";
inline constexpr const char* kJetInvalidUseOfNull = "Invalid use of Null";
inline constexpr const char* kJetInvalidArgument = "Invalid procedure call or argument";
inline constexpr const char* kJetOutOfStringSpace = "Out of string space";
