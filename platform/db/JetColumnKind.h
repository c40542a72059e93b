// The field classes of the columns: what a declared column type, as the file declares it (the
// translation of Jet's types, db/JetSql.h), stands for. The translation, the engines and the data
// sets read a column's kind from here.
#pragma once

#include "rtl/Types.h"

// The field class a declared SQLite column type stands for (the table of db/JetSql.h: the
// declarations the translation makes of Jet's types, and SQLite's own type names).
enum class TJetColumnKind {
    Unknown, // no declaration (an expression): decided from the values
    String,  // Size = the declared length
    WideString,
    Memo,
    Integer,
    SmallInt,
    LargeInt,
    Float,
    Currency,
    Bcd,
    Boolean,
    DateTime,
    Date,
    Time,
    Blob
};
TJetColumnKind JetColumnKindOf(const String& declaredType, int& size);

// The kinds Jet compares as dates, as texts and as numbers (a Yes/No column counts as a number).
bool IsDateKind(TJetColumnKind k);
bool IsTextKind(TJetColumnKind k);
bool IsNumberKind(TJetColumnKind k);
