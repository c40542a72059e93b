// What a file looks like from outside (its identity, size and times): two equal marks taken at
// two moments mean nothing wrote into the file, nor replaced it, in between. The database reads a
// file it opened as it stands only while its mark stays the same (SqliteDatabase.cpp).
#pragma once

#include "rtl/Types.h"

#include <cstdint>

struct TFileMark {
    bool Exists = false;
    std::uint64_t Device = 0, Inode = 0;
    std::int64_t Size = -1;
    std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
    std::int64_t ChangedSeconds = 0, ChangedNanoseconds = 0;
    bool operator==(const TFileMark&) const = default;
};

// The file's mark now (Exists false when it cannot be found).
TFileMark MarkOfFile(const String& path);
