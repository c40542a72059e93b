// A statement's own mistake, as the database refuses it in Jet's words (the same on the file and on
// the server), with what it names: for a program to tell the user in its own language what to put
// right in a statement the user wrote (a report's query). Failures of the database itself (a lock,
// a full disk, a lost connection) are DatabaseFailureOf's (db/DatabaseFailure.h), a statement too
// complex too.
#pragma once

#include "rtl/Types.h"

#include <exception>

enum class TStatementFaultKind {
    None,               // no statement's mistake this tells
    UndefinedFunction,  // a function the dialect does not have       Subject: the function's name
    WrongArgumentCount, // a function called with too few or too many Subject: the call as written
    TableNotFound,      // a table the database does not have, or one of the engines' catalogs or of
                        // another schema, which a statement may not read
                        //                                            Subject: the table's name
    ColumnNotFound,     // a column no table of the statement has     Subject: the column's name
    MissingParameter,   // a parameter given no value
    InvalidStatement,   // a statement of a kind Jet does not have (SET, PRAGMA, WITH ...), or none
    SyntaxError,        // a statement that does not read as one      Subject: the expression quoted
                        //                                            (where the file stopped reading),
                        //                                            "" when the message quotes none
    TypeMismatch,       // a value of a kind its place does not take (a text beside a number)
    DivisionByZero,
    Overflow,         // a number beyond what its type holds
    InvalidUseOfNull, // Null where a function needs a value
    InvalidArgument,  // an argument outside what a function takes (a negative length)
    OutOfStringSpace, // a text longer than a text may be
};

struct TStatementFault {
    TStatementFaultKind Kind = TStatementFaultKind::None;
    String Subject;
};

// The statement's mistake the error tells; Kind None for any other error.
TStatementFault StatementFaultOf(const std::exception& error);
