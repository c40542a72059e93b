// The commands a message gives an office to run as root on its server's machine, as the README
// sets the server up ("runuser -u postgres -- createdb ..."), run against the tests' server: the
// postgres account's commands as the server's superuser, through the environment libpq's programs
// read (the tests' server takes no login without a password), in a folder of the test's own.
#pragma once

#include "TempDir.h"

#include "rtl/StrUtils.h"
#include "rtl/Types.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

// The value of a keyword of a libpq connection string ("" when absent); a value in single quotes
// as libpq reads it.
inline String ConnInfoKeyword(const String& connInfo, const String& keyword) {
    const String lead = keyword + "=";
    for (size_t at = 0; at < connInfo.size();) {
        while (at < connInfo.size() && connInfo[at] == ' ')
            ++at;
        const bool ours = connInfo.compare(at, lead.size(), lead) == 0;
        const size_t equals = connInfo.find('=', at);
        if (equals == String::npos) break;
        String value;
        size_t i = equals + 1;
        if (i < connInfo.size() && connInfo[i] == '\'') {
            for (++i; i < connInfo.size() && connInfo[i] != '\''; ++i) {
                if (connInfo[i] == '\\' && i + 1 < connInfo.size()) ++i;
                value += connInfo[i];
            }
            ++i;
        } else
            for (; i < connInfo.size() && connInfo[i] != ' '; ++i)
                value += connInfo[i];
        if (ours) return value;
        at = i;
    }
    return String();
}

inline String ShellQuoted(const String& text) {
    return "'" + ReplaceStr(text, "'", "'\\''") + "'";
}

// Runs each command in turn in the folder, as the README's root shell would with "runuser -u
// postgres --" standing for the server's superuser; every command given must take that form and
// succeed.
inline void RunOnServerMachine(const String& serverConnInfo, const std::vector<String>& commands,
                               const String& folder) {
    const String runAsPostgres = "runuser -u postgres -- ";
    const String environment = "PGHOST=" + ShellQuoted(ConnInfoKeyword(serverConnInfo, "host")) +
                               " PGPORT=" + ShellQuoted(ConnInfoKeyword(serverConnInfo, "port")) +
                               " PGUSER=" + ShellQuoted(ConnInfoKeyword(serverConnInfo, "user")) +
                               " PGPASSFILE=" + ShellQuoted(ConnInfoKeyword(serverConnInfo, "passfile"));
    ASSERT_FALSE(commands.empty());
    for (const String& command : commands) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(StartsStr(runAsPostgres, command)) << "not a command of the README's set-up";
        const String shell = "cd " + ShellQuoted(folder) + " && env " + environment + " sh -c " +
                             ShellQuoted(command.substr(runAsPostgres.size())) + " >output.txt 2>&1";
        const int status = std::system(shell.c_str());
        EXPECT_EQ(status, 0) << TempDir::ReadAll(folder + "/output.txt");
        if (status != 0) return;
    }
}
