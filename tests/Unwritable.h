// Makes a file or folder unwritable for the test process while it lives: its write permissions
// taken away, and for the root user (whom permissions do not stop) the immutable flag set as well.
// Done() tells whether the process may no longer write it; Problem() says why not, for the test's
// failure (a file system that takes no immutable flag, a root user without the capability to set
// it).
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

class TUnwritable {
public:
    explicit TUnwritable(const std::string& path) : FPath(path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            FProblem = path + ": " + std::strerror(errno);
            return;
        }
        FMode = info.st_mode & 07777;
        FModeTaken = ::chmod(path.c_str(), FMode & ~0222) == 0;
        if (::geteuid() == 0) FImmutable = SetImmutable(true);
        if (::access(path.c_str(), W_OK) != 0) return;
        FProblem = path + " stays writable: " +
                   (::geteuid() == 0 ? "the immutable flag cannot be set (" + FFlagProblem + ")"
                                     : std::string("its write permissions cannot be taken away"));
    }
    ~TUnwritable() {
        if (FImmutable) SetImmutable(false);
        if (FModeTaken) ::chmod(FPath.c_str(), FMode);
    }
    TUnwritable(const TUnwritable&) = delete;
    TUnwritable& operator=(const TUnwritable&) = delete;
    bool Done() const { return FProblem.empty(); }
    const std::string& Problem() const { return FProblem; }

private:
    bool SetImmutable(bool on) {
        const int fd = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            FFlagProblem = std::strerror(errno);
            return false;
        }
        int flags = 0;
        bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (!set) FFlagProblem = std::strerror(errno);
        ::close(fd);
        return set;
    }

    std::string FPath;
    mode_t FMode = 0;
    bool FModeTaken = false;
    bool FImmutable = false;
    std::string FProblem, FFlagProblem;
};
