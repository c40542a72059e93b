// A process that file permissions stop as they stop any user: a process of the root user gives up
// the capabilities that pass over them (every one, also for the programs it starts); a process of
// any other user has none to give up. A station of a user who may not write the database file is
// then a process of the test's own user, given a file that user may not write (mode 444), whoever
// runs the tests.
#pragma once

#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Gives up every capability of the process and of the programs it starts: "" when done, else
// what kept it.
inline std::string GiveUpPrivileges() {
    // A program the root user starts takes its capabilities from the bounding set: it is emptied
    // first (while the capability to empty it is still held).
    for (int capability = 0; ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) >= 0; ++capability)
        if (::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) == 1 &&
            ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && ::geteuid() == 0)
            return "capability " + std::to_string(capability) +
                   " stays in the bounding set: " + std::strerror(errno);
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capset, &header, none) != 0) return std::string("capset: ") + std::strerror(errno);
    __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, held) != 0) return std::string("capget: ") + std::strerror(errno);
    for (const __user_cap_data_struct& part : held)
        if (part.effective || part.permitted || part.inheritable) return "capabilities are still held";
    return "";
}
