#include "Xvfb.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

pid_t StartTiedProgram(const std::vector<String>& args, const String& log, int keepFd) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) close(fd);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int out = log.empty() ? -1 : open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(null, 1);
    dup2(out >= 0 ? out : null, 2);
    std::vector<char*> argv;
    for (const String& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

TXvfb StartXvfb(const String& screen, std::chrono::steady_clock::time_point deadline, const String& log) {
    TXvfb xvfb;
    int ready[2];
    if (pipe(ready) != 0) return xvfb;
    xvfb.Pid = StartTiedProgram({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten",
                                 "tcp", "-extension", "GLX"},
                                log, ready[1]);
    close(ready[1]);
    // The display number, written once the server takes connections.
    String number;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{ready[0], POLLIN, 0};
        const int polled = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        char c;
        const ssize_t got = read(ready[0], &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got > 0 && c != '\n') {
            number += c;
            continue;
        }
        if (got > 0 && !number.empty())
            xvfb.Display = ":" + number;
        else
            xvfb.Ended = true;
        break;
    }
    close(ready[0]);
    return xvfb;
}
