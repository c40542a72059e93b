// A backup is on the disk under its name when it is told done: the new file is renamed over the
// day's file and then the folder is synced, so a power cut right after cannot bring the old file
// back. The syncs are seen through this executable's own fsync, which notes what each one synced
// and then syncs it.
#include "DbFixture.h"

#include "rtl/FileUtils.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

// Told of every fsync of the process while set: the path of what is synced.
std::function<void(const String& path)>& SyncWatcher() {
    static std::function<void(const String&)> watcher;
    return watcher;
}

} // namespace

extern "C" int fsync(int fd) {
    using TFsync = int (*)(int);
    static const TFsync real = reinterpret_cast<TFsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (SyncWatcher()) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char path[PATH_MAX];
        const ssize_t length = ::readlink(link, path, sizeof path - 1);
        if (length > 0) SyncWatcher()(String(path, static_cast<size_t>(length)));
    }
    return real(fd);
}

namespace {

class BackupSync : public DbTest {};

TEST_F(BackupSync, TheFolderIsSyncedOnceTheNewFileHasTheDaysName) {
    Run("create table T_rec (F_code text(20))");
    Run("insert into T_rec values ('saved')");
    const String folder = Dir.File("backups");
    ASSERT_TRUE(ForceDirectories(folder));
    const String day = folder + "/dp20261214.back";
    TempDir::WriteAll(day, "the morning's backup");
    std::vector<String> whatTheFolderHeld; // at each sync of the folder
    const String synced = std::filesystem::canonical(folder).string();
    SyncWatcher() = [&](const String& path) {
        if (path != synced) return;
        whatTheFolderHeld.push_back(TempDir::ReadAll(day) == "the morning's backup" ? "the old file"
                                                                                    : "the new file");
        for (const String& name : FindFiles(folder))
            if (name != "dp20261214.back") whatTheFolderHeld.push_back(name);
    };
    Cnn->BackupTo(day);
    SyncWatcher() = nullptr;
    EXPECT_EQ(whatTheFolderHeld, std::vector<String>{"the new file"});
}

} // namespace
