#include "PsqlSession.h"

#include "rtl/ScopeGuards.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

const String& PsqlProgram() {
    // Debian keeps each server version's programs in /usr/lib/postgresql/<version>/bin.
    static const String program = [] {
        namespace fs = std::filesystem;
        String best;
        double bestVersion = -1;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
            const fs::path psql = entry.path() / "bin" / "psql";
            const double version = std::atof(entry.path().filename().c_str());
            if (version > bestVersion && fs::exists(psql, ec)) {
                best = psql.string();
                bestVersion = version;
            }
        }
        return best;
    }();
    if (program.empty()) throw std::runtime_error("psql is not installed (Debian's postgresql package)");
    return program;
}

namespace {

// psql's exit status when the connection to the server went bad in a session that is not
// interactive (a failing statement under ON_ERROR_STOP ends it with 3).
constexpr int PsqlConnectionLost = 2;

// psql ended before the marker: its exit status and what it said.
struct TPsqlEnded {
    int Status;
    String Said;
};

String TrimmedEnd(String text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

TPsqlSession::TPsqlSession(const String& connInfo) : FConnInfo(connInfo) {}

TPsqlSession::~TPsqlSession() {
    Close();
}

void TPsqlSession::Close() noexcept {
    if (FPsql != 0 && FOwner == ::getpid()) {
        static const char quit[] = "\\q\n";
        (void)::send(FInput, quit, sizeof quit - 1, MSG_NOSIGNAL);
        CloseFd(FInput);
        int status = 0;
        while (::waitpid(FPsql, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // In a process forked from the owner these are copies: closing them leaves the owner's psql be.
    CloseFd(FInput);
    CloseFd(FErrors);
    FPsql = 0;
    FOwner = 0;
}

void TPsqlSession::Ensure() {
    if (FPsql != 0 && FOwner == ::getpid()) return;
    Close();
    int input[2], errors[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0)
        throw std::runtime_error("cannot make psql's input");
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        throw std::runtime_error("cannot make psql's error output");
    }
    // As a psql run of its own with the text as its file (-f -), so that it says what it says there.
    std::vector<String> args = {PsqlProgram(), "--no-psqlrc", "--no-password", "--quiet", "--no-align",
                                "--tuples-only", "--set=ON_ERROR_STOP=1", "--dbname=" + FConnInfo, "--file=-"};
    std::vector<char*> argv;
    for (String& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[1], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[1]);
    ::close(errors[1]);
    if (failed != 0) {
        ::close(input[0]);
        ::close(errors[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    FPsql = pid;
    FOwner = ::getpid();
    FInput = input[0];
    FErrors = errors[0];
}

String TPsqlSession::Round(const String& text) {
    Ensure();
    // psql's \warn writes to the error output, where its messages go too, unbuffered and in order:
    // whatever precedes the marker's line is what the text made psql say.
    const String marker = "orv-psql-done-" + std::to_string(++FMarks) + " ";
    String sent = "\\set orv_value ''\n" + text;
    if (sent.back() != '\n') sent += '\n';
    sent += "\\warn " + marker + ":orv_value\n";
    size_t done = 0;
    while (done < sent.size()) {
        const ssize_t n = ::send(FInput, sent.data() + done, sent.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // psql has ended: its status and words are read below
        done += static_cast<size_t>(n);
    }
    String said;
    char buffer[4096];
    for (;;) {
        const size_t at = said.find(marker);
        if (at != String::npos && (at == 0 || said[at - 1] == '\n')) {
            const size_t end = said.find('\n', at);
            if (end != String::npos) return said.substr(at + marker.size(), end - at - marker.size());
        }
        const ssize_t n = ::read(FErrors, buffer, sizeof buffer);
        if (n > 0) {
            said.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        int status = 0;
        while (::waitpid(FPsql, &status, 0) < 0 && errno == EINTR) {
        }
        FPsql = 0;
        Close();
        throw TPsqlEnded{WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
    }
}

String TPsqlSession::Exchange(const String& text) {
    std::lock_guard<std::mutex> hold(FLock);
    // A session that was running may have been ended by the server meanwhile (stopped and started
    // again): psql finds that only at the next statement, which it then has not run, and ends.
    const bool running = FPsql != 0 && FOwner == ::getpid();
    try {
        try {
            return Round(text);
        } catch (const TPsqlEnded& ended) {
            if (!running || ended.Status != PsqlConnectionLost) throw;
            return Round(text);
        }
    } catch (const TPsqlEnded& ended) {
        throw std::runtime_error("psql failed (" + std::to_string(ended.Status) + "): " + TrimmedEnd(ended.Said));
    }
}

void TPsqlSession::Run(const String& sql) {
    // A statement left open would take the next text in: psql runs it only at its ';' (or, given
    // a file, at its end, which a session does not come to).
    const String text = TrimmedEnd(sql);
    const size_t lastLine = text.rfind('\n') == String::npos ? 0 : text.rfind('\n') + 1;
    if (text.empty() || (text.back() != ';' && text[lastLine] != '\\'))
        throw std::logic_error("a statement for psql's session does not end in ';': " + sql);
    Exchange(sql);
}

String TPsqlSession::Value(const String& query) {
    return Exchange("SELECT coalesce((" + query + ")::text, '') AS value \\gset orv_\n");
}

String TPsqlSession::Output(const String& sql) {
    // What the statements print goes to a file (\o), closed again (\o alone) before the marker,
    // so that it is whole when the marker comes; read and removed then. A last statement without
    // its ';' is run, as at the end of a psql file.
    static std::atomic<unsigned> files{0};
    const String file = (std::filesystem::temp_directory_path() /
                         ("orv-psql-" + std::to_string(::getpid()) + "-" + std::to_string(++files) + ".out"))
                            .string();
    const TScopeExit remove([&file] {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    });
    const String text = TrimmedEnd(sql);
    const size_t lastLine = text.rfind('\n') == String::npos ? 0 : text.rfind('\n') + 1;
    const bool open = !text.empty() && text.back() != ';' && text[lastLine] != '\\';
    Exchange("\\o '" + file + "'\n" + text + (open ? "\n;" : "") + "\n\\o\n");
    std::ifstream in(file, std::ios::binary);
    return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
