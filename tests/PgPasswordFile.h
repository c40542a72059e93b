// What the tests of a station's login to a server share: libpq's password file of one line, and
// how often a message names a part of the server.
#pragma once

#include "rtl/FileUtils.h"
#include "rtl/Types.h"

#include <fstream>
#include <sys/stat.h>

// libpq's password file "pgpass" in the folder, holding one line (none when empty), readable by
// its owner only as libpq requires.
inline String PasswordFile(const String& folder, const String& line) {
    const String file = IncludeTrailingPathDelimiter(folder) + "pgpass";
    std::ofstream(file) << line << (line.empty() ? "" : "\n");
    ::chmod(file.c_str(), 0600);
    return file;
}

inline size_t Occurrences(const String& text, const String& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != String::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
