/*
 * Builds a file's mark from a single stat call, which follows symbolic links. If the call fails,
 * the default mark comes back, with Exists false.
 */
#include "db/FileMark.h"

#include <sys/stat.h>

TFileMark MarkOfFile(const String& path) {
    TFileMark mark;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return mark;
    mark.Exists = true;
    mark.Device = info.st_dev;
    mark.Inode = info.st_ino;
    mark.Size = info.st_size;
    mark.ModifiedSeconds = info.st_mtim.tv_sec;
    mark.ModifiedNanoseconds = info.st_mtim.tv_nsec;
    mark.ChangedSeconds = info.st_ctim.tv_sec;
    mark.ChangedNanoseconds = info.st_ctim.tv_nsec;
    return mark;
}
