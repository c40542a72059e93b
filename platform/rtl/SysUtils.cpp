/*
 * Every function here ends in a throw, so control never returns to the caller. The two index
 * errors share one wording but throw sibling classes, EListError and EStringListError, so a
 * handler for one misses the other.
 */
#include "rtl/SysUtils.h"

void Abort() { throw EAbort(); }

void ListIndexError(Int64 index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void StringListIndexError(Int64 index) {
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void ListCountError(Int64 count) {
    throw EListError("List count out of bounds (" + std::to_string(count) + ")");
}

void ListCapacityError(Int64 capacity) {
    throw EListError("List capacity out of bounds (" + std::to_string(capacity) + ")");
}

void SortedListError() {
    throw EStringListError("Operation not allowed on sorted list");
}

void NotValidConvertError(const String& text, const char* what) {
    throw EConvertError("'" + text + "' is not a valid " + what);
}
