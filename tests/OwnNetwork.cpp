// Runs a test program where it may make its sockets drop every packet (the relay's dead network,
// tests/PgRelay.h). Attaching a socket filter takes CAP_NET_ADMIN in the user namespace that owns
// the socket's network namespace. A process that holds it (root, as a rule) starts the program as
// it is, on the machine's network. Any other enters a user and network namespace of its own
// first, where it holds every capability: its loopback is brought up, and the program keeps
// CAP_NET_ADMIN there (an ambient capability). The users and groups in it are the process's own
// (root's: all of them, so that the server's unprivileged account is there too). The tests' shared
// server (ORV_TEST_PG, on 127.0.0.1 of the machine's network) cannot be reached from there, so it
// is left out of the environment: the program starts a server of its own, in the namespace. Where
// neither can be had, it says what is missing and fails.
//
//   orv_own_network <program> [<argument>...]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <net/if.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Failed(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// "" when this process can attach a socket filter (one that keeps every packet), else why not.
std::string CannotFilter() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return Failed("socket");
    static sock_filter keepAll[] = {{BPF_RET | BPF_K, 0, 0, 0xffffffff}};
    const sock_fprog program{1, keepAll};
    const std::string why = ::setsockopt(probe, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0
                                ? std::string()
                                : Failed("a socket filter");
    ::close(probe);
    return why;
}

bool WriteFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// The user and group maps of a namespace that maps every one to itself.
constexpr char kEveryId[] = "0 0 4294967295\n";
// What the helper mapped of the new namespace (its exit status, bits of these).
constexpr int kUsersMapped = 1, kGroupsMapped = 2;

// Maps every user and group of the namespace that the process `owner` is about to enter, once it
// says so on `ready`, to itself: from here, a process still in the namespace it came from, where
// a process of root may map others than itself (in the new one none may). Answers with what it
// mapped.
[[noreturn]] void MapEveryId(pid_t owner, int ready) {
    char entered = 0;
    int mapped = 0;
    if (::read(ready, &entered, 1) == 1) {
        const std::string proc = "/proc/" + std::to_string(owner);
        if (WriteFile((proc + "/uid_map").c_str(), kEveryId)) mapped |= kUsersMapped;
        if (WriteFile((proc + "/gid_map").c_str(), kEveryId)) mapped |= kGroupsMapped;
    }
    ::_exit(mapped);
}

// Enters a user and network namespace of its own, its users and groups mapped: every one to
// itself where this process may (root: then the server's unprivileged account is there as well),
// else its own user and group alone, which it had before (in the namespace they are unmapped
// until mapped), and then it may not set its supplementary groups.
std::string EnterNamespace() {
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    const pid_t owner = ::getpid();
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return Failed("pipe");
    const pid_t helper = ::fork();
    if (helper < 0) return Failed("fork");
    if (helper == 0) {
        ::close(ready[1]);
        MapEveryId(owner, ready[0]);
    }
    ::close(ready[0]);
    std::string why;
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) why = Failed("a user and network namespace (unshare)");
    if (why.empty() && ::write(ready[1], "", 1) != 1) why = Failed("the helper that maps the users");
    ::close(ready[1]);
    int status = 0;
    ::waitpid(helper, &status, 0);
    if (!why.empty()) return why;
    const int mapped = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    if (!(mapped & kUsersMapped) &&
        !WriteFile("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1\n"))
        return Failed("mapping the user");
    if (!(mapped & kGroupsMapped) &&
        (!WriteFile("/proc/self/setgroups", "deny") ||
         !WriteFile("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1\n")))
        return Failed("mapping the group");
    return "";
}

// Keeps CAP_NET_ADMIN across the program's start (the namespace's capabilities are lost on exec for
// any user but its root, unless ambient).
std::string KeepNetAdmin() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, held) != 0) return Failed("capget");
    held[CAP_TO_INDEX(CAP_NET_ADMIN)].inheritable |= CAP_TO_MASK(CAP_NET_ADMIN);
    if (::syscall(SYS_capset, &header, held) != 0) return Failed("capset");
    if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_NET_ADMIN, 0, 0) != 0)
        return Failed("ambient CAP_NET_ADMIN");
    return "";
}

std::string LoopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Failed("socket");
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    std::string why;
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        why = Failed("the loopback's flags");
    } else {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0) why = Failed("bringing the loopback up");
    }
    ::close(fd);
    return why;
}

// A network namespace of its own for the process, or why it cannot have one.
std::string OwnNetwork() {
    std::string why = EnterNamespace();
    if (why.empty()) why = LoopbackUp();
    if (why.empty()) why = KeepNetAdmin();
    if (why.empty()) why = CannotFilter();
    if (why.empty()) ::unsetenv("ORV_TEST_PG");
    return why;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [<argument>...]\n", argv[0]);
        return 2;
    }
    const std::string cannot = CannotFilter();
    if (!cannot.empty()) {
        const std::string why = OwnNetwork();
        if (!why.empty()) {
            std::fprintf(
                stderr,
                "%s: the program can neither attach a socket filter, which takes CAP_NET_ADMIN (%s), "
                "nor run in a network namespace of its own, where it would hold it (%s; are user "
                "namespaces turned off? sysctl user.max_user_namespaces)\n",
                argv[0], cannot.c_str(), why.c_str());
            return 1;
        }
        std::fprintf(stderr, "%s: %s; the program runs in a network of its own\n", argv[0], cannot.c_str());
    }
    ::execv(argv[1], argv + 1);
    std::fprintf(stderr, "%s: %s\n", argv[0], Failed(argv[1]).c_str());
    return 127;
}
