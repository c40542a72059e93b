// Makes a file or folder unwritable for the test process while it lives: immutable for root (whom
// permissions do not stop), without write permission for anyone else. Done() tells whether it
// could be done here (the file system may not take the immutable flag).
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

class TUnwritable {
public:
    explicit TUnwritable(const std::string& path) : FPath(path) {
        if (::geteuid() == 0)
            FImmutable = std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0;
        else
            FChmod = std::system(("chmod a-w '" + path + "'").c_str()) == 0;
    }
    ~TUnwritable() {
        if (FImmutable) (void)std::system(("chattr -i '" + FPath + "'").c_str());
        if (FChmod) (void)std::system(("chmod u+w '" + FPath + "'").c_str());
    }
    TUnwritable(const TUnwritable&) = delete;
    TUnwritable& operator=(const TUnwritable&) = delete;
    bool Done() const { return FImmutable || FChmod; }

private:
    std::string FPath;
    bool FImmutable = false;
    bool FChmod = false;
};
