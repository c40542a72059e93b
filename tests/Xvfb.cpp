#include "Xvfb.h"

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

pid_t StartTiedProgram(const std::vector<String>& args, const String& log, int keepFd,
                       const std::vector<String>& vars) {
    // The program's environment is made before the fork: the child only calls what is safe
    // between a fork and an exec.
    std::vector<String> own = vars;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        const String entry = *e;
        const size_t eq = entry.find('=');
        bool replaced = false;
        for (const String& var : own)
            replaced = replaced || (eq != String::npos && var.compare(0, eq + 1, entry, 0, eq + 1) == 0);
        if (!replaced) env.push_back(*e);
    }
    for (String& var : own)
        env.push_back(var.data());
    env.push_back(nullptr);
    std::vector<char*> argv;
    for (const String& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) close(fd);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int out = log.empty() ? -1 : open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(null, 1);
    dup2(out >= 0 ? out : null, 2);
    execvpe(argv[0], argv.data(), env.data());
    _exit(127);
}

TXvfb StartXvfb(const String& screen, std::chrono::steady_clock::time_point deadline, const String& log) {
    TXvfb xvfb;
    int ready[2];
    if (pipe(ready) != 0) return xvfb;
    // The server allocates a pixmap, a reply or a request's buffer of a window's size or the
    // screen's many times a walk (a window shown, a picture taken, an icon set), and frees it soon
    // after. Above the C library's threshold each such block was memory mapped anew and given
    // back at its free, so every one was fresh pages, cleared at their first touch; below it,
    // blocks come from the heap and their pages serve again. The heap keeps what was freed
    // (trim threshold) until the server ends.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const String allocator = String("GLIBC_TUNABLES=") + (tunables && *tunables ? String(tunables) + ":" : "") +
                             "glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=268435456";
    // -noreset: by default the server starts itself over whenever its last client leaves, which
    // happens while the caller polls it (xprop) before its first lasting client (the window
    // manager) holds on: each start over compiled the keyboard map again (xkbcomp, 0.1 processor
    // second), and a window manager connecting meanwhile lost its connection and ended.
    xvfb.Pid = StartTiedProgram({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten",
                                 "tcp", "-extension", "GLX", "-noreset"},
                                log, ready[1], {allocator});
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
