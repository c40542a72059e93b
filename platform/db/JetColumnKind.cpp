/*
 * Turns the declared type of a column into a field class and a length, and sorts the classes into
 * dates, texts and numbers. The declaration is trimmed, upper-cased and cut at its first
 * parenthesis, then compared with whole names. A name that matches none goes on to substring
 * tests, where the first hit wins, so their order matters. The three predicates look at the
 * resulting kind alone, and none accepts Unknown or Blob.
 */
#include "db/JetColumnKind.h"

#include "rtl/StrUtils.h"

#include <cstdlib>

TJetColumnKind JetColumnKindOf(const String& declaredType, int& size) {
    size = 0;
    String up = UpperCase(Trim(declaredType));
    String base = up;
    const size_t paren = up.find('(');
    if (paren != String::npos) {
        base = Trim(up.substr(0, paren));
        // Reading stops at the first character that is no digit: "DECIMAL(10,2)" gives the base
        // DECIMAL and size 10, and empty parentheses give 0.
        size = std::atoi(up.c_str() + paren + 1);
    }
    if (base.empty()) return TJetColumnKind::Unknown;
    if (base == "VARCHAR" || base == "CHAR" || base == "CHARACTER" || base == "STRING") {
        if (size <= 0) size = 255;
        return TJetColumnKind::String;
    }
    if (base == "NVARCHAR" || base == "NCHAR") {
        if (size <= 0) size = 255;
        return TJetColumnKind::WideString;
    }
    if (base == "TEXT") {
        // The length decides here: "TEXT(50)" is a String of 50, while a bare "TEXT" is a Memo
        // with size 0.
        if (size > 0) return TJetColumnKind::String;
        return TJetColumnKind::Memo;
    }
    if (base == "LONGTEXT" || base == "MEMO" || base == "CLOB" || base == "NTEXT")
        return TJetColumnKind::Memo;
    if (base == "INTEGER" || base == "INT" || base == "LONG" || base == "MEDIUMINT")
        return TJetColumnKind::Integer;
    if (base == "SMALLINT" || base == "TINYINT" || base == "SHORT" || base == "BYTE")
        return TJetColumnKind::SmallInt;
    if (base == "BIGINT" || base == "INT64" || base == "LARGEINT") return TJetColumnKind::LargeInt;
    if (base == "DOUBLE" || base == "FLOAT" || base == "REAL" || base == "NUMBER" ||
        base == "DOUBLE PRECISION")
        return TJetColumnKind::Float;
    if (base == "CURRENCY" || base == "MONEY") return TJetColumnKind::Currency;
    if (base == "DECIMAL" || base == "NUMERIC") return TJetColumnKind::Bcd;
    if (base == "BOOLEAN" || base == "YESNO" || base == "BIT" || base == "LOGICAL")
        return TJetColumnKind::Boolean;
    if (base == "DATETIME" || base == "TIMESTAMP") return TJetColumnKind::DateTime;
    if (base == "DATE") return TJetColumnKind::Date;
    if (base == "TIME") return TJetColumnKind::Time;
    if (base == "BLOB" || base == "LONGBINARY" || base == "BINARY" || base == "VARBINARY" || base == "IMAGE")
        return TJetColumnKind::Blob;
    // SQLite's own affinity rules for anything else.
    if (up.find("INT") != String::npos) return TJetColumnKind::Integer;
    // These tests search the whole declaration, so "NATIVE CHARACTER(70)" becomes a Memo and keeps
    // its size of 70.
    if (up.find("CHAR") != String::npos || up.find("CLOB") != String::npos) return TJetColumnKind::Memo;
    if (up.find("TEXT") != String::npos) return TJetColumnKind::Memo;
    if (up.find("REAL") != String::npos || up.find("FLOA") != String::npos || up.find("DOUB") != String::npos)
        return TJetColumnKind::Float;
    if (base == "NUM") return TJetColumnKind::Float;
    return TJetColumnKind::Unknown;
}

bool IsDateKind(TJetColumnKind k) {
    return k == TJetColumnKind::DateTime || k == TJetColumnKind::Date || k == TJetColumnKind::Time;
}
bool IsTextKind(TJetColumnKind k) {
    return k == TJetColumnKind::String || k == TJetColumnKind::WideString || k == TJetColumnKind::Memo;
}
// A kind added to the enum falls to the default and is no number until it is listed here.
bool IsNumberKind(TJetColumnKind k) {
    switch (k) {
    case TJetColumnKind::Integer:
    case TJetColumnKind::SmallInt:
    case TJetColumnKind::LargeInt:
    case TJetColumnKind::Float:
    case TJetColumnKind::Currency:
    case TJetColumnKind::Bcd:
    case TJetColumnKind::Boolean:
        return true;
    default:
        return false;
    }
}
