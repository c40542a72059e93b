/*
 * Wraps POSIX file calls behind helpers for paths, files and folders. Existence, age and size
 * questions go through StatPath, which follows links, while the renames use lstat and so judge a
 * link itself. System failures come back as false, -1 or an empty or fallback result. Saving runs
 * in stages: AtomicSaveTarget settles the real target, a temporary file beside it takes the bytes,
 * and a rename puts it in place. The program folder override is shared state, read and written
 * under FolderMutex.
 */
#include "rtl/FileUtils.h"

#include "rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}

// Empty means no override. Hold FolderMutex for as long as the returned reference is used.
String& ProgramFolderOverride() {
    static String folder;
    return folder;
}

bool StatPath(const String& path, struct stat& st) {
    return ::stat(NormalizePath(path).c_str(), &st) == 0;
}

// Seconds since 1970 in local time to a date-time.
TDateTime LocalSecondsToDateTime(std::time_t t) {
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // tm_gmtoff is the zone's offset at that moment, summer time included. One hour ahead of UTC,
    // t = 39600 becomes 43200 local seconds, half a day, and the result is 25569.5: noon on
    // 1970-01-01.
    const double local = static_cast<double>(t) + static_cast<double>(tm.tm_gmtoff);
    return local / 86400.0 + 25569.0;
}

std::vector<String> FindEntries(const String& folder, const String& mask, bool folders) {
    std::vector<String> names;
    String dir = NormalizePath(folder);
    if (dir.empty()) dir = ".";
    DIR* d = ::opendir(dir.c_str());
    // A folder that cannot be opened gives an empty list, just like one without matches.
    if (!d) return names;
    const String base = IncludeTrailingPathDelimiter(dir);
    while (const dirent* e = ::readdir(d)) {
        const String name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchesMask(name, mask)) continue;
        struct stat st {};
        // stat looks through links, so a link to a folder is listed as a folder and a dangling
        // link is left out.
        if (::stat((base + name).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode) == folders) names.push_back(name);
    }
    ::closedir(d);
    // readdir promises no order, so the sort is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Matches the name from n against the mask from m; both must be used up together. For "report.txt"
// and "r*.t?t" the star tries each tail in turn until ".txt" fits ".t?t".
bool MatchFrom(const String& name, size_t n, const String& mask, size_t m) {
    while (m < mask.size()) {
        const char c = mask[m];
        if (c == '*') {
            while (m < mask.size() && mask[m] == '*')
                ++m;
            if (m == mask.size()) return true;
            // k starts at n, so the star may stand for nothing, and runs to name.size(), so it may
            // also take the whole rest.
            for (size_t k = n; k <= name.size(); ++k)
                if (MatchFrom(name, k, mask, m)) return true;
            return false;
        }
        if (n >= name.size()) return false;
        if (c != '?' && LowCase(c) != LowCase(name[n])) return false;
        ++n, ++m;
    }
    return n == name.size();
}

} // namespace

String NormalizePath(const String& path) {
    String r = path;
    std::replace(r.begin(), r.end(), '\\', '/');
    return r;
}

String ProgramFolder() {
    {
        std::lock_guard<std::mutex> lock(FolderMutex());
        // The result is copied out while the lock is still held.
        if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
    }
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return IncludeTrailingPathDelimiter(GetCurrentDir());
    return ExtractFilePath(String(buf, static_cast<size_t>(n)));
}

void SetProgramFolder(const String& folder) {
    std::lock_guard<std::mutex> lock(FolderMutex());
    // The empty case is handled first because IncludeTrailingPathDelimiter would turn "" into "/",
    // which would then count as an override.
    ProgramFolderOverride() = folder.empty() ? String() : IncludeTrailingPathDelimiter(NormalizePath(folder));
}

String ExtractFilePath(const String& fileName) {
    const String s = NormalizePath(fileName);
    const auto p = s.find_last_of('/');
    return p == String::npos ? String() : s.substr(0, p + 1);
}

String ExtractFileDir(const String& fileName) {
    const String s = NormalizePath(fileName);
    const auto p = s.find_last_of('/');
    if (p == String::npos) return String();
    // "/a" lies in "/", which must keep its separator; "a/b" gives "a".
    return p == 0 ? String("/") : s.substr(0, p);
}

String ExtractFileName(const String& fileName) {
    const String s = NormalizePath(fileName);
    const auto p = s.find_last_of('/');
    return p == String::npos ? s : s.substr(p + 1);
}

String ExtractFileExt(const String& fileName) {
    const String s = NormalizePath(fileName);
    // Looking for either character stops at the last separator, so a dot in a folder name is not
    // taken: "v1.2/readme" has no extension, "a.tar.gz" has ".gz".
    const auto p = s.find_last_of("./");
    return p == String::npos || s[p] != '.' ? String() : s.substr(p);
}

String ChangeFileExt(const String& fileName, const String& extension) {
    const String s = NormalizePath(fileName);
    const auto p = s.find_last_of("./");
    if (p == String::npos || s[p] != '.') return s + extension;
    return s.substr(0, p) + extension;
}

// An empty path becomes "/", the root, so callers that mean the current or a default folder must
// deal with "" before calling.
String IncludeTrailingPathDelimiter(const String& path) {
    String s = NormalizePath(path);
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

String ExcludeTrailingPathDelimiter(const String& path) {
    String s = NormalizePath(path);
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Works on the text alone: the path need not exist and links are not resolved. "/a/./b/../c/"
// collects a, drops b again, adds c and gives "/a/c/". An empty name stays empty.
String ExpandFileName(const String& fileName) {
    String s = NormalizePath(fileName);
    if (s.empty()) return s;
    if (s[0] != '/') s = IncludeTrailingPathDelimiter(GetCurrentDir()) + s;
    std::vector<String> parts;
    size_t start = 1;
    while (start <= s.size()) {
        auto end = s.find('/', start);
        if (end == String::npos) end = s.size();
        const String part = s.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is ignored.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    String r;
    for (const auto& p : parts)
        r += "/" + p;
    if (r.empty()) r = "/";
    // A trailing separator names a folder: keep it.
    if (s.back() == '/' && r != "/") r += '/';
    return r;
}

bool FileExists(const String& fileName) {
    struct stat st {};
    // Anything that is not a folder counts as a file here, devices and pipes included.
    return !fileName.empty() && StatPath(fileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& dir) {
    struct stat st {};
    return !dir.empty() && StatPath(dir, st) && S_ISDIR(st.st_mode);
}

bool DirectoryWritable(const String& dir) {
    // Making an entry in a folder takes search permission as well as write permission, hence both
    // flags.
    return DirectoryExists(dir) && ::access(NormalizePath(dir).c_str(), W_OK | X_OK) == 0;
}

String UserConfigFolder() {
    String base;
    // A variable that is set but empty counts as unset, so the choice moves on to the next one.
    // Without any of them the settings go under the temporary folder.
    if (const char* v = std::getenv("ORVANTA_CONFIG_HOME"); v && *v)
        base = v;
    else if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = String(h) + "/.config";
    else
        base = GetTempDir() + ".config";
    return IncludeTrailingPathDelimiter(base) + "orvanta/";
}

// Recurses to the parent before making the folder itself. The recursion ends at a folder that
// exists or at a relative name without a parent, for which ExtractFileDir returns "".
bool ForceDirectories(const String& dir) {
    const String d = ExcludeTrailingPathDelimiter(dir);
    if (d.empty()) return false;
    if (DirectoryExists(d)) return true;
    const String parent = ExtractFileDir(d);
    if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
    // mkdir also fails when another process made the folder after the check above; the second test
    // counts that as success.
    return ::mkdir(d.c_str(), 0777) == 0 || DirectoryExists(d);
}

bool DeleteFile(const String& fileName) {
    if (!FileExists(fileName)) return false;
    return ::unlink(NormalizePath(fileName).c_str()) == 0;
}

bool RenameFile(const String& oldName, const String& newName) {
    const String from = NormalizePath(oldName), to = NormalizePath(newName);
    struct stat st {};
    // lstat sees a dangling link too, so a name held by one counts as taken.
    if (::lstat(to.c_str(), &st) == 0) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RenameFileReplacing(const String& oldName, const String& newName) {
    const String from = NormalizePath(oldName), to = NormalizePath(newName);
    struct stat st {};
    // Only the source's own entry is looked at: a link is renamed as a link, and a folder is
    // refused.
    if (::lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (::lstat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool CopyFile(const String& source, const String& target, bool failIfExists) {
    const String from = NormalizePath(source), to = NormalizePath(target);
    if (failIfExists && (FileExists(to) || DirectoryExists(to))) return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    // The source is checked before the target is opened, because opening with O_TRUNC would
    // already have emptied an existing target.
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        return false;
    }
    // O_EXCL makes the system refuse a target that appeared after the check above. The source's
    // permission bits apply only when the target is newly made, and the umask still narrows them.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0),
                           st.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // write may take fewer bytes than asked, so the loop goes on from done until the block is
        // out.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (ok) {
        // Set after the last write, since each write would move the modification time to now.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    // close can report a write error that was held back until then, so its result counts; it
    // stands first so that it runs even when ok is already false.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    return ok;
}

bool RemoveDir(const String& dir) {
    return ::rmdir(NormalizePath(dir).c_str()) == 0;
}

String GetCurrentDir() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? String(buf) : String(".");
}

bool FileAge(const String& fileName, TDateTime& age) {
    struct stat st {};
    if (!StatPath(fileName, st) || S_ISDIR(st.st_mode)) return false;
    std::time_t t = st.st_mtim.tv_sec;
    // The nanoseconds are added as a fraction of a day, so this form keeps parts of a second that
    // the packed form loses.
    age = LocalSecondsToDateTime(t) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9 / 86400.0;
    return true;
}

Integer FileAge(const String& fileName) {
    struct stat st {};
    if (!StatPath(fileName, st) || S_ISDIR(st.st_mode)) return -1;
    std::tm tm{};
    const std::time_t t = st.st_mtim.tv_sec;
    ::localtime_r(&t, &tm);
    // The packed form counts years from 1980 and has no room for earlier ones.
    if (tm.tm_year < 80) return -1;
    // The date holds year, month and day in 7, 4 and 5 bits, the time holds hour, minute and half
    // seconds in 5, 6 and 5. 2024-05-17 13:45:30 packs to 0x58B1 and 0x6DAF. An odd second is
    // rounded down to the even one.
    const UInt64 date = static_cast<UInt64>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    const UInt64 time = static_cast<UInt64>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return static_cast<Integer>((date << 16) | time);
}

TDateTime FileDateToDateTime(Integer fileDate) {
    // Going through 32 unsigned bits keeps a negative value, which years from 2044 on produce,
    // from spreading its sign into the date.
    const auto v = static_cast<UInt64>(static_cast<std::uint32_t>(fileDate));
    const int date = static_cast<int>(v >> 16), time = static_cast<int>(v & 0xFFFF);
    int y = 1980 + (date >> 9), m = (date >> 5) & 15, d = date & 31;
    // Days from 1899-12-30 to the date (proleptic Gregorian calendar).
    auto daysFromCivil = [](int yy, int mm, int dd) {
        // The year is counted from March, so the leap day comes last and the month lengths follow
        // one formula. For 1980-01-01 yy becomes 1979, era 4, yoe 379, doy 306 and doe 138732,
        // which gives 3652 days since 1970.
        yy -= mm <= 2;
        const int era = (yy >= 0 ? yy : yy - 399) / 400;
        const int yoe = yy - era * 400;
        const int doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468; // days since 1970-01-01
    };
    const double days = daysFromCivil(y, m, d) + 25569.0;
    const double secs = (time >> 11) * 3600.0 + ((time >> 5) & 63) * 60.0 + (time & 31) * 2.0;
    return days + secs / 86400.0;
}

Int64 FileSize(const String& fileName) {
    struct stat st {};
    if (!StatPath(fileName, st) || S_ISDIR(st.st_mode)) return -1;
    return static_cast<Int64>(st.st_size);
}

namespace {

// A field of the mount table, whose blanks, tabs, line breaks and backslashes are written as
// three octal digits after a backslash.
String MountField(const String& field) {
    String r;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            // A blank in a folder's name arrives as "\040": octal 40 is 32, so "My\040Disk"
            // becomes "My Disk". A backslash without three octal digits after it is copied as it
            // stands.
            const String digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(), [](char c) {
                    return c >= '0' && c <= '7';
                })) {
                r += static_cast<char>(std::strtol(digits.c_str(), nullptr, 8));
                i += 3;
                continue;
            }
        }
        r += field[i];
    }
    return r;
}

// The added "/" keeps a longer name apart: "/run/mediator" is not under "/run/media".
bool UnderFolder(const String& path, const String& folder) {
    return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

} // namespace

std::vector<String> MountedVolumes() {
    std::vector<String> volumes;
    FILE* table = std::fopen("/proc/self/mounts", "re");
    if (!table) return volumes;
    static const char* const shares[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p"};
    char line[4096];
    while (std::fgets(line, sizeof line, table)) {
        char device[1024], folder[2048], type[256];
        // Each width is one less than its buffer, leaving room for the terminating zero. A line
        // without all three fields is passed over.
        if (std::sscanf(line, "%1023s %2047s %255s", device, folder, type) != 3) continue;
        const String path = MountField(folder);
        // A disk's device is a path, while virtual file systems have a plain word there; network
        // shares are told by their type instead.
        const bool disk = device[0] == '/';
        const bool share = std::any_of(std::begin(shares), std::end(shares),
                                       [&](const char* t) { return std::strcmp(t, type) == 0; });
        if (!disk && !share) continue;
        if (path == "/" || path.empty() || path[0] != '/') continue;
        // /run/media is tested first because removable media are mounted there, inside the /run
        // that is otherwise left out.
        if (!UnderFolder(path, "/run/media") &&
            (UnderFolder(path, "/proc") || UnderFolder(path, "/sys") || UnderFolder(path, "/dev") ||
             UnderFolder(path, "/run") || UnderFolder(path, "/boot") || UnderFolder(path, "/snap")))
            continue;
        // A folder mounted over more than once has several lines but is listed once.
        if (std::find(volumes.begin(), volumes.end(), path) == volumes.end()) volumes.push_back(path);
    }
    std::fclose(table);
    return volumes;
}

String GetTempDir() {
    const char* env = std::getenv("TMPDIR");
    String dir = env && *env ? String(env) : String("/tmp");
    return IncludeTrailingPathDelimiter(dir);
}

bool CreateNewFile(const String& fileName) {
    // O_CREAT with O_EXCL is the single step: the system checks the name and makes the file
    // together.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

String GetTempFileName(const String& folder, const String& prefix) {
    const String dir = folder.empty() ? GetTempDir() : IncludeTrailingPathDelimiter(folder);
    String pattern = dir + prefix + "XXXXXX.tmp";
    // mkstemps replaces the six X in place, so pattern holds the real name afterwards; 4 is the
    // length of ".tmp" behind them.
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) return String();
    ::close(fd);
    return pattern;
}

std::vector<String> FindFiles(const String& folder, const String& mask) {
    return FindEntries(folder, mask, false);
}

std::vector<String> FindFolders(const String& folder, const String& mask) {
    return FindEntries(folder, mask, true);
}

bool MatchesMask(const String& name, const String& mask) {
    // Taken literally, "*.*" would need a dot and miss names such as "readme".
    if (mask.empty() || mask == "*.*") return true;
    return MatchFrom(name, 0, mask, 0);
}

bool LoadFileBytes(const String& fileName, std::string& bytes) {
    const int fd = ::open(NormalizePath(fileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string data;
    // The size is only a hint for the allocation; the loop reads until the end, whatever length
    // the file turns out to have.
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // The caller's bytes are touched only here, so a failed read leaves them as they were.
    bytes.swap(data);
    return true;
}

namespace {

// The file SaveFileAtomic replaces (a link followed to what it names), whether it exists (then its
// status in st); false when the file itself may not be replaced.
bool AtomicSaveTarget(const String& fileName, String& target, struct stat& st, bool& exists) {
    target = NormalizePath(fileName);
    exists = false;
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char resolved[PATH_MAX];
            // Renaming onto the link would replace the link itself, so the target becomes the path
            // it leads to.
            if (::realpath(target.c_str(), resolved)) target = resolved;
        }
        exists = ::stat(target.c_str(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode)) return false;
        // The rename would only need the folder's permission: the file's own is honoured here.
        if (exists && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) return false;
    }
    return true;
}

} // namespace

bool CanSaveFileAtomic(const String& fileName) {
    String target;
    struct stat st {};
    bool exists = false;
    if (!AtomicSaveTarget(fileName, target, st, exists)) return false;
    const String dir = ExtractFilePath(target);
    // The folder matters even for an existing file, since the temporary file is made there and
    // renamed.
    return ::access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) == 0;
}

bool SaveFileAtomic(const String& fileName, const std::string& bytes) {
    String target;
    struct stat st {};
    bool exists = false;
    if (!AtomicSaveTarget(fileName, target, st, exists)) return false;
    const String dir = ExtractFilePath(target);
    // It must lie in the target's own folder, because a rename cannot cross file systems.
    String temp = (dir.empty() ? String("./") : dir) + "." + ExtractFileName(target) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            ok = false;
        else
            done += static_cast<size_t>(w);
    }
    if (ok) {
        mode_t mode;
        if (exists) {
            // mkstemp makes the file readable and writable for its owner alone, so the old file's
            // mode is carried over.
            mode = st.st_mode & 07777;
        } else {
            // umask can only be read by setting it, so it is put straight back. A mask of 022
            // gives a new file 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
        // The bytes must reach the disk before the rename, or a crash could leave the name on a
        // file without its content.
        ok = ::fsync(fd) == 0;
    }
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    // After any failure the temporary file is removed and the target has not been touched.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Waits until the lock is free; a signal that interrupts the wait only starts it again. The lock
// belongs to this one opening of the folder, so a second TFolderLock on the same folder in the
// same thread would wait for the first forever.
TFolderLock::TFolderLock(const String& folder) {
    const String dir = folder.empty() ? String(".") : NormalizePath(folder);
    FFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd >= 0)
        while (::flock(FFd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

TFolderLock::~TFolderLock() {
    // FFd is still -1 when the folder could not be opened, and then there is nothing to release.
    if (FFd >= 0) {
        ::flock(FFd, LOCK_UN);
        ::close(FFd);
    }
}
