// What a shell command prints on its standard output, for the tests that ask the system's tools
// (tests/PdfInfo.h's CommandOutput takes its error output in too).
#pragma once

#include "rtl/Types.h"

#include <cstdio>

// Runs the command through the shell and returns what it printed on its standard output ("" when
// it cannot be started).
inline String StandardOutputOf(const String& command) {
    String out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}
