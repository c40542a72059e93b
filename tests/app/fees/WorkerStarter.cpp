#include "WorkerStarter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// One line on the channel, without its end; false at the channel's end.
bool ReadChannelLine(int fd, String& line) {
    line.clear();
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (c == '\n') return true;
        line += c;
    }
}

bool WriteChannelLine(int fd, const String& line) {
    const String text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        // A starter that has ended raises no SIGPIPE in the test: the write fails.
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

size_t ThreadCount() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

} // namespace

TWorkerStarter::TWorkerStarter(const String& filter, const std::vector<String>& vars) {
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        ADD_FAILURE() << "no channel to a worker starter";
        return;
    }
    // The starter's end keeps its number across the start (dup2 onto itself clears close-on-exec).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], ends[1]);
    std::vector<String> own = vars;
    own.push_back(String(kWorkerChannelVar) + "=" + std::to_string(ends[1]));
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    for (String& var : own)
        env.push_back(var.data());
    env.push_back(nullptr);
    String filterArg = "--gtest_filter=" + filter;
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filterArg.data(), nullptr};
    const int spawned = posix_spawn(&FStarter, "/proc/self/exe", &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "the worker starter did not start";
        ::close(ends[0]);
        FStarter = 0;
        return;
    }
    FChannel = ends[0];
}

TWorkerStarter::~TWorkerStarter() {
    Finish();
}

pid_t TWorkerStarter::Start(const String& request) {
    String reply;
    if (FChannel < 0 || !WriteChannelLine(FChannel, request) || !ReadChannelLine(FChannel, reply)) return 0;
    return static_cast<pid_t>(std::atoi(reply.c_str()));
}

int TWorkerStarter::Wait(pid_t pid) {
    String reply;
    if (FChannel < 0 || !WriteChannelLine(FChannel, "wait " + std::to_string(pid)) ||
        !ReadChannelLine(FChannel, reply))
        return -1;
    return std::atoi(reply.c_str());
}

int TWorkerStarter::Finish() {
    if (FChannel >= 0) {
        ::close(FChannel);
        FChannel = -1;
    }
    if (FStarter > 0) {
        while (::waitpid(FStarter, &FStatus, 0) < 0 && errno == EINTR) {
        }
        FStarter = 0;
    }
    return FStatus;
}

void ServeWorkers(const std::function<void(const String& request)>& work) {
    const char* channelText = std::getenv(kWorkerChannelVar);
    ASSERT_NE(channelText, nullptr);
    const int channel = std::atoi(channelText);
    String request;
    while (ReadChannelLine(channel, request)) {
        // A fork copies only the thread that calls it: with another thread about (holding a lock
        // of the allocator, say) the worker could hang, so the starter has none.
        ASSERT_EQ(ThreadCount(), 1u) << "the worker starter must have no thread of its own to fork";
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(channel);
            // The worker ends here, whatever the work does: never in the starter's loop.
            try {
                work(request);
            } catch (const std::exception& error) {
                ADD_FAILURE() << "the worker threw: " << error.what();
            } catch (...) {
                ADD_FAILURE() << "the worker threw";
            }
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        ASSERT_GT(pid, 0) << "fork failed";
        ASSERT_TRUE(WriteChannelLine(channel, std::to_string(pid)));
        // The worker is reaped only when the test asks, after it has killed it or not: until
        // then its pid names no other process.
        String asked;
        if (!ReadChannelLine(channel, asked)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        ASSERT_EQ(asked, "wait " + std::to_string(pid));
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
            ASSERT_EQ(errno, EINTR) << "the worker " << pid << " was not waited for";
        }
        ASSERT_TRUE(WriteChannelLine(channel, std::to_string(status)));
    }
}

void ServeSeededWorkers(const std::function<void(unsigned seed, int killAfter)>& work) {
    ServeWorkers([&work](const String& request) {
        std::istringstream fields(request);
        unsigned seed = 0;
        int killAfter = 0;
        fields >> seed >> killAfter;
        work(seed, killAfter);
    });
}
