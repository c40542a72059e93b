// The Python scripts of the tests, run by one python3 per test program. The tests read back what
// the program writes with independent readers in Python (openpyxl, Pillow, dbfread, csv) and write
// some fixtures with xlwt; on a virtual machine a start of python3 costs a tenth of a second of
// processor time and more with its packages (with openpyxl about a third of a second), most of it
// the first touches of its pages, so a test program that started one per file spent seconds
// starting them. Here the first script starts a
// python3 that stays for the rest of the program and runs each script it is sent as a python3
// started for it would:
// - the script's own globals (named "__main__"), its sys.argv, what it reads on standard input;
// - the caller's current folder and environment at the time of the call;
// - what it writes to standard output and standard error (the file descriptors, so what a library
//   or a process it starts writes comes too), returned together as popen with "2>&1" gives them;
// - its exit status: SystemExit's code, 1 and the traceback for an exception it leaves uncaught.
// Its objects are dropped (files it left open are closed) before the answer comes. A program
// whose locale or PYTHON* variables have changed since the start gets a python3 of its new
// environment; a forked child starts its own; a python3 that ended in a script (a crash) is
// replaced by the next script.
//
//   std::string output;
//   int status = pyscripts::Run("import sys; print(sys.argv[1])", {"a"}, &output);
//   status = pyscripts::RunFile(dir.File("check.py"), {dir.Path()}, &output);
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pyscripts {

// The interpreter: the Debian python3 (which has the packages of scripts/packages.txt), else
// whatever python3 comes first on the PATH.
inline const char* Interpreter() {
    return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// The python3 side: reads requests from its standard input (a socket), answers on the same socket.
// A request is a list of fields, each "<length>\n<bytes>"; a list is "<count>" and its fields.
inline const char* ServerCode() {
    return R"PY(
import builtins, gc, io, os, sys, time, traceback, warnings
channel = os.dup(0)
quiet = os.open(os.devnull, os.O_RDWR)
error = os.dup(2)
os.dup2(quiet, 0)
os.dup2(quiet, 1)
codings = [(f.encoding, f.errors) for f in (sys.stdin, sys.stdout, sys.stderr)]
requests = io.open(channel, 'rb', closefd=False)
first_path = sys.path[0]

def field():
    size = requests.readline()
    if not size.endswith(b'\n'):
        raise EOFError
    data = requests.read(int(size))
    if len(data) != int(size):
        raise EOFError
    return data

def fields():
    return [field() for _ in range(int(field()))]

def stream(fd, reading, coding, **options):
    raw = io.FileIO(fd, 'rb' if reading else 'wb', closefd=False)
    buffered = io.BufferedReader(raw) if reading else io.BufferedWriter(raw)
    return io.TextIOWrapper(buffered, encoding=coding[0], errors=coding[1], **options)

def exit_status(code):
    if code is None:
        return 0
    if isinstance(code, int):
        return code & 0xFF
    print(code, file=sys.stderr)
    return 1

def run(kind, argv, script, cwd, given, environment):
    given_fd = os.memfd_create('stdin')
    os.write(given_fd, given)
    os.lseek(given_fd, 0, os.SEEK_SET)
    output = os.memfd_create('output')
    os.dup2(given_fd, 0)
    os.close(given_fd)
    os.dup2(output, 1)
    os.dup2(output, 2)
    sys.stdin = stream(0, True, codings[0])
    sys.stdout = stream(1, False, codings[1])
    sys.stderr = stream(2, False, codings[2], line_buffering=True)
    status = 0
    env = {}
    for entry in environment:
        name, equals, value = entry.partition(b'=')
        if equals:
            env[name] = value
    os.environb.clear()
    os.environb.update(env)
    time.tzset()
    sys.argv = [os.fsdecode(a) for a in argv]
    is_file = kind == b'file'
    sys.path[0] = os.path.dirname(os.path.realpath(sys.argv[0])) if is_file else first_path
    names = {'__name__': '__main__', '__builtins__': builtins, '__doc__': None, '__spec__': None,
             '__loader__': None, '__package__': None}
    if is_file:
        names['__file__'] = sys.argv[0]
    with warnings.catch_warnings():
        try:
            os.chdir(cwd)
            exec(compile(script, sys.argv[0] if is_file else '<string>', 'exec'), names)
        except SystemExit as e:
            status = exit_status(e.code)
        except BaseException as e:
            traceback.print_exception(type(e), e, e.__traceback__.tb_next)
            status = 1
    names.clear()
    gc.collect()
    for f in (sys.stdout, sys.stderr):
        try:
            f.flush()
        except Exception:
            pass
    sys.stdin, sys.stdout, sys.stderr = sys.__stdin__, sys.__stdout__, sys.__stderr__
    os.dup2(quiet, 0)
    os.dup2(quiet, 1)
    os.dup2(error, 2)
    os.lseek(output, 0, os.SEEK_SET)
    chunks = []
    while True:
        chunk = os.read(output, 1 << 20)
        if not chunk:
            break
        chunks.append(chunk)
    os.close(output)
    return status, b''.join(chunks)

while True:
    try:
        kind = field()
        argv = fields()
        script = field()
        cwd = field()
        given = field()
        environment = fields()
    except (EOFError, ValueError):
        break
    status, data = run(kind, argv, script, cwd, given, environment)
    answer = memoryview(b'%d\n%d\n' % (status, len(data)) + data)
    while answer:
        answer = answer[os.write(channel, answer):]
)PY";
}

// The test program's python3: started by the first script, ended when the program ends.
class TServer {
public:
    TServer() = default;
    TServer(const TServer&) = delete;
    TServer& operator=(const TServer&) = delete;
    ~TServer() { Stop(); }

    // Runs a script: kind "text" (argv[0] "-c") or "file" (argv[0] the file, whose folder leads
    // sys.path). Returns its exit status, -1 when python3 could not start or ended in it.
    int Run(const std::string& kind, const std::vector<std::string>& argv, const std::string& script,
            const std::string& input, std::string* output) {
        std::lock_guard<std::mutex> lock(FLock);
        if (FOwner != ::getpid()) Forget();
        const std::string key = StartKey();
        if (FChannel >= 0 && key != FKey) Close();
        std::string out;
        int status = -1;
        if (FChannel < 0 && !Start(key, out)) {
            if (output) *output = out;
            return -1;
        }
        std::string request;
        Field(request, kind);
        List(request, argv);
        Field(request, script);
        Field(request, CurrentFolder());
        Field(request, input);
        std::vector<std::string> environment;
        for (char** e = environ; e && *e; ++e)
            environment.emplace_back(*e);
        List(request, environment);
        if (!Send(request) || !Answer(status, out)) {
            out += "\n(python3 ended while running the script" + Ended() + ")";
            status = -1;
        }
        if (output) *output = out;
        return status;
    }

    // Ends the python3 (it ends when it reads the end of its input) and waits for it.
    void Stop() {
        std::lock_guard<std::mutex> lock(FLock);
        Close();
    }

private:
    static void Field(std::string& request, const std::string& value) {
        request += std::to_string(value.size()) + "\n" + value;
    }
    static void List(std::string& request, const std::vector<std::string>& values) {
        Field(request, std::to_string(values.size()));
        for (const std::string& v : values)
            Field(request, v);
    }
    static std::string CurrentFolder() {
        std::vector<char> buffer(4096);
        while (!::getcwd(buffer.data(), buffer.size())) {
            if (errno != ERANGE) return "/";
            buffer.resize(buffer.size() * 2);
        }
        return buffer.data();
    }
    // The environment python3 takes its locale and its own settings from when it starts.
    static std::string StartKey() {
        std::string key;
        for (char** e = environ; e && *e; ++e)
            if (std::strncmp(*e, "LANG=", 5) == 0 || std::strncmp(*e, "LC_", 3) == 0 ||
                std::strncmp(*e, "PYTHON", 6) == 0)
                key += std::string(*e) + '\n';
        return key;
    }

    // python3 with the socket as its standard input and output; standard error stays the
    // program's, for what python3 says should it fail outside a script.
    bool Start(const std::string& key, std::string& error) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            error = std::string("python3 could not be started: socketpair: ") + std::strerror(errno);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        const char* python = Interpreter();
        std::vector<char*> argv = {const_cast<char*>(python), const_cast<char*>("-c"),
                                   const_cast<char*>(ServerCode()), nullptr};
        pid_t pid = -1;
        const int failed = ::posix_spawnp(&pid, python, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (failed != 0) {
            ::close(ends[0]);
            error = std::string("python3 could not be started: ") + python + ": " + std::strerror(failed);
            return false;
        }
        FPid = pid;
        FChannel = ends[0];
        FOwner = ::getpid();
        FKey = key;
        return true;
    }

    bool Send(const std::string& data) {
        for (size_t done = 0; done < data.size();) {
            const ssize_t n = ::send(FChannel, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    bool Fill(size_t wanted) {
        char buffer[65536];
        while (FBuffer.size() < wanted) {
            const ssize_t n = ::recv(FChannel, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            FBuffer.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    bool Line(std::string& line) {
        size_t end;
        while ((end = FBuffer.find('\n')) == std::string::npos)
            if (!Fill(FBuffer.size() + 1)) return false;
        line = FBuffer.substr(0, end);
        FBuffer.erase(0, end + 1);
        return true;
    }
    // The answer: "<status>\n<length>\n<output>".
    bool Answer(int& status, std::string& output) {
        std::string statusLine, sizeLine;
        if (!Line(statusLine) || !Line(sizeLine)) return false;
        const size_t size = std::strtoull(sizeLine.c_str(), nullptr, 10);
        if (!Fill(size)) return false;
        status = std::atoi(statusLine.c_str());
        output = FBuffer.substr(0, size);
        FBuffer.erase(0, size);
        return true;
    }

    // After a failed request: python3 is gone (or no longer to be trusted); says how it ended.
    std::string Ended() {
        ::close(FChannel);
        FChannel = -1;
        FBuffer.clear();
        int status = 0;
        std::string how;
        if (FPid > 0 && ::waitpid(FPid, &status, 0) == FPid) {
            if (WIFSIGNALED(status))
                how = ", killed by signal " + std::to_string(WTERMSIG(status));
            else if (WIFEXITED(status))
                how = ", exit status " + std::to_string(WEXITSTATUS(status));
        }
        FPid = -1;
        return how;
    }

    void Close() {
        if (FOwner == ::getpid()) {
            if (FChannel >= 0) ::close(FChannel);
            if (FPid > 0) ::waitpid(FPid, nullptr, 0);
            FChannel = -1;
        }
        Forget();
    }
    // Drops what belongs to another process: in a forked child, the parent's python3 (its socket
    // is closed in the child only).
    void Forget() {
        if (FChannel >= 0) ::close(FChannel);
        FChannel = -1;
        FPid = -1;
        FOwner = ::getpid();
        FBuffer.clear();
        FKey.clear();
    }

    std::mutex FLock;
    pid_t FPid = -1, FOwner = -1;
    int FChannel = -1;
    std::string FBuffer, FKey;
};

inline TServer& Server() {
    static TServer server;
    return server;
}

// Runs the script's text as "python3 -c" would (sys.argv[0] is "-c"), with the arguments and what
// it reads on standard input. Returns its exit status (-1 when python3 could not run it) and,
// when asked, what it printed on standard output and standard error.
inline int Run(const std::string& script, const std::vector<std::string>& args = {}, std::string* output = nullptr,
               const std::string& input = std::string()) {
    std::vector<std::string> argv = {"-c"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Server().Run("text", argv, script, input, output);
}

// Runs the script file as "python3 FILE ARGS..." would (2 when the file cannot be read, as there).
inline int RunFile(const std::string& file, const std::vector<std::string>& args, std::string* output = nullptr,
                   const std::string& input = std::string()) {
    std::string script;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            script.append(buffer, n);
        std::fclose(f);
    } else {
        if (output) *output = "python3: can't open file '" + file + "': " + std::strerror(errno);
        return 2;
    }
    std::vector<std::string> argv = {file};
    argv.insert(argv.end(), args.begin(), args.end());
    return Server().Run("file", argv, script, input, output);
}

} // namespace pyscripts
