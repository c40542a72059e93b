#include "db/SqliteDatabase.h"

#include "db/DateStorage.h"
#include "db/DbWait.h"
#include "db/FileMark.h"
#include "db/JetMessages.h"
#include "db/JetSql.h"
#include "db/JetTranslationCache.h"
#include "db/MoneyStorage.h"
#include "db/PasswordHash.h"
#include "db/SqlDialect.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

// The schema's stamp (PRAGMA schema_version) read for a translation (FollowSchema). Its statement,
// stepped and not yet reset, keeps the read transaction it began open: a select translated under
// the stamp is prepared and takes its first step inside it, so it reads the very schema its
// translation was made for, and the file's locks are taken once for both (not once for the stamp,
// again for the statement). Anything else the connection does ends the hold first, so no other
// statement reads an older state of the file than it would have read without it.
struct TStampHold {
    sqlite3_stmt* Stmt = nullptr; // prepared once a handle
    bool Open = false;            // stepped, not reset
    Int64 Number = 0;             // raised at every hold: a statement prepared in one knows it
    std::shared_ptr<const TJetStatement> For; // the translation made under it
    // Whether a statement of the text sql is prepared for the hold's translation.
    bool Serves(const String& sql) const { return Open && For && (sql == For->Sql || sql == For->RowIdSql); }
    void End() {
        if (!Open) return;
        sqlite3_reset(Stmt);
        Open = false;
        For.reset();
    }
    void Finalize() {
        End();
        sqlite3_finalize(Stmt);
        Stmt = nullptr;
    }
};

// Finished statements by their text, to be reused. The most recently finished are kept: when
// more than kLimit are idle, the one finished longest ago is finalized, so that the statements a
// session uses now stay prepared however many others it met before.
struct TStatementCache {
    static constexpr size_t kLimit = 64;
    struct TIdle {
        String Sql;
        sqlite3_stmt* Stmt;
    };
    // Most recently finished first; the index's keys view the texts held by the list's entries.
    std::list<TIdle> Recent;
    std::unordered_multimap<std::string_view, std::list<TIdle>::iterator> ByText;
    // Statements the connection compiled (a statement taken from here is not compiled again).
    Int64 Compiled = 0;
    // The stamp's statement of the handle; statements see it while the connection lives.
    std::shared_ptr<TStampHold> Hold = std::make_shared<TStampHold>();

    // An idle statement of the text, taken out of the cache; nullptr when there is none.
    sqlite3_stmt* Take(const String& sql) {
        const auto found = ByText.find(std::string_view(sql));
        if (found == ByText.end()) return nullptr;
        const auto entry = found->second;
        sqlite3_stmt* st = entry->Stmt;
        ByText.erase(found);
        Recent.erase(entry);
        return st;
    }
    // Keeps a finished statement (reset, its bindings cleared) as the most recent one.
    void Put(String sql, sqlite3_stmt* st) {
        Recent.push_front({std::move(sql), st});
        ByText.emplace(std::string_view(Recent.front().Sql), Recent.begin());
        if (Recent.size() <= kLimit) return;
        const auto oldest = std::prev(Recent.end());
        auto [first, last] = ByText.equal_range(std::string_view(oldest->Sql));
        for (; first != last; ++first)
            if (first->second == oldest) {
                ByText.erase(first);
                break;
            }
        sqlite3_finalize(oldest->Stmt);
        Recent.erase(oldest);
    }
    void Clear() {
        Hold->Finalize();
        for (TIdle& e : Recent)
            sqlite3_finalize(e.Stmt);
        ByText.clear();
        Recent.clear();
    }
};

// A database file read as it stands: SQLite reads it without locks and keeps the pages it read.
// The file's mark when it was opened so tells whether another program wrote into it since, after
// which what the connection reads may mix its old pages with new ones. A log a writing program left
// beside the file (without its index) is read with it, and is marked likewise.
struct TStandingFile {
    String Path;
    TFileMark Mark;
    std::optional<TFileMark> LogMark; // set when the file is read with the log left beside it
    bool WrittenSince() const { return MarkOfFile(Path) != Mark || LogWrittenSince(); }
    // (The log's change time is not compared: SQLite running as the root user gives a log it
    // opens the database file's owner, which changes that time.)
    bool LogWrittenSince() const {
        if (!LogMark) return false;
        TFileMark now = MarkOfFile(Path + "-wal");
        now.ChangedSeconds = LogMark->ChangedSeconds;
        now.ChangedNanoseconds = LogMark->ChangedNanoseconds;
        return now != *LogMark;
    }
};

struct TSqliteStatement::TImpl {
    sqlite3_stmt* Stmt = nullptr;
    sqlite3* Db = nullptr;
    String Sql;
    std::weak_ptr<TStatementCache> Cache;
    // The connection's stamp hold, and the hold this statement was prepared in (0: none).
    std::shared_ptr<TStampHold> Hold;
    Int64 PreparedInHold = 0;
    // Set when the connection reads its file as it stands.
    std::shared_ptr<const TStandingFile> Standing;
};

namespace {

// How long a statement waits for another program instance's lock.
constexpr int kBusyTimeoutMs = 8000;
constexpr const char* kPasswordTable = "MSysPassword";
constexpr const char* kKeyViolation = kJetKeyViolation;
const char* const kFieldTooSmall = kJetFieldTooSmall;

const char* const kFileMoved = "The database file was moved or deleted while it was open.";
const char* const kWrittenWhileRead =
    "Another program wrote into the database file while it was being read; read it again.";

// The database file was renamed or deleted since it was opened.
bool FileMoved(sqlite3* db) {
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

// The commit hook of a database file: refuses (rolls back) a commit that writes the file when the
// file was renamed or deleted since it was opened. Its writes would reach no file the program
// opens again: in WAL mode they go on into the log beside the file's old name. A commit that
// writes only the connection's temporary tables goes on: it writes no file.
int RefuseCommitIntoMovedFile(void* handle) {
    sqlite3* db = static_cast<sqlite3*>(handle);
    return sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE && FileMoved(db) ? 1 : 0;
}

// What the log beside a moved file's old name still holds (a checkpoint after a commit leaves
// out what another connection's read needed) is copied into the moved file, and the log is
// emptied: SQLite does neither for a moved file, and a log left there would be read into
// whatever file is put under the old name. Waits for other connections' reads (the busy timeout).
void SettleMovedFile(sqlite3* db) {
    if (db && FileMoved(db)) sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// Raises the error of a failed SQLite call (rc, extended) with its message as the kind of
// EDatabaseError that says why, where SQLite tells: a lock, a file that cannot be written, a full
// disk, a damaged file, a text too long for its column, another rule of the table, an amount
// beyond a money column, a file that can no longer be reached.
[[noreturn]] void RaiseSqliteError(sqlite3* db, int rc, const String& msg) {
    // The user stopped waiting (db/DbWait.h): the statement was interrupted, or its wait for
    // another program's lock given up.
    if ((rc & 0xff) == SQLITE_INTERRUPT || ((rc & 0xff) == SQLITE_BUSY && TDbWait::CurrentCut()))
        throw EDatabaseCancelled(msg);
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw EDatabaseLocked(msg);
    case SQLITE_READONLY:
        // The file was moved or deleted while it was open: what is written no longer reaches it.
        if (rc == SQLITE_READONLY_DBMOVED) throw EDatabaseFileMoved(msg);
        throw EDatabaseReadOnly(msg);
    case SQLITE_FULL:
        throw EDatabaseDiskFull(msg);
    case SQLITE_CORRUPT:
        throw EDatabaseDamaged(msg);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
        const int error = db ? sqlite3_system_errno(db) : 0;
        if (error == ENOSPC || error == EDQUOT) throw EDatabaseDiskFull(msg);
        if (error == EROFS) throw EDatabaseReadOnly(msg);
        // A journal that cannot be made beside the file: its folder may not be written.
        if ((rc & 0xff) == SQLITE_CANTOPEN && (error == EACCES || error == EPERM))
            throw EDatabaseReadOnly(msg);
        // Fewer bytes than the file's pages promise: the file was cut short.
        if (rc == SQLITE_IOERR_SHORT_READ) throw EDatabaseDamaged(msg);
        if (rc == SQLITE_IOERR_NOMEM) break;
        // Reading or writing the open file failed (a share or disk gone, its folder removed).
        throw EDatabaseConnectionLost(msg);
    }
    case SQLITE_CONSTRAINT:
        // The commit hook refused a commit into a file moved away (RefuseCommitIntoMovedFile).
        if (rc == SQLITE_CONSTRAINT_COMMITHOOK) {
            SettleMovedFile(db);
            throw EDatabaseFileMoved(kFileMoved);
        }
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw EDatabaseKeyViolation(kKeyViolation);
        if (msg == kFieldTooSmall) throw EDatabaseTextTooLong(msg);
        if (IsMoneyOverflowMessage(msg)) throw EDatabaseAmountTooLarge(msg);
        throw EDatabaseConstraint(msg);
    default:
        break;
    }
    if (IsMoneyOverflowMessage(msg)) throw EDatabaseAmountTooLarge(msg);
    // A table or column the statement names that the file does not have, named without the
    // file's own schema.
    for (const auto& [prefix, kind] : {std::pair{"no such table: ", TUnknownNameKind::Table},
                                       std::pair{"no such column: ", TUnknownNameKind::Column}})
        if (StartsStr(prefix, msg)) {
            String name = msg.substr(std::char_traits<char>::length(prefix));
            name = name.substr(0, name.find(" ("));
            if (StartsText("main.", name)) name.erase(0, 5);
            throw EDatabaseUnknownName(msg, kind, name);
        }
    throw EDatabaseError(msg);
}

// A statement beyond SQLite's parser (its stack, the depth of its expressions), in Jet's words, not
// SQLite's: the translation keeps statements within the parser and refuses the rest itself, and
// this is the guard behind it.
void RefuseBeyondParser(sqlite3* db) {
    const String msg = sqlite3_errmsg(db);
    if (msg == "parser stack overflow" || StartsStr("Expression tree is too large", msg))
        throw EJetSqlTooComplex(kJetQueryTooComplex);
}

[[noreturn]] void Fail(sqlite3* db, const String& context = String()) {
    String msg = db ? sqlite3_errmsg(db) : "out of memory";
    if (!context.empty()) msg += " (" + context + ")";
    RaiseSqliteError(db, db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM, msg);
}

// What a read of a file as it stands met: a page that does not fit the others, or a file shorter
// than its pages promise. In a file another program wrote into meanwhile that is the writer's
// work, not damage.
bool MetChangedPages(int rc) {
    const int base = rc & 0xff;
    return base == SQLITE_CORRUPT || base == SQLITE_NOTADB || rc == SQLITE_IOERR_SHORT_READ;
}

// A read of a file as it stands that met changed pages, or ended, after another program wrote into
// the file: what it read may be half old, half new. Told as the other program's lock, to be read
// again (the connection then opens the file anew), never as damage.
void CheckStandingRead(const TStandingFile* standing, int rc) {
    if (standing && (rc == SQLITE_DONE || MetChangedPages(rc)) && standing->WrittenSince())
        throw EDatabaseLocked(kWrittenWhileRead);
}

String NotFound(const String& fileName) {
    return "Could not find file '" + fileName + "'.";
}
String BadFormat(const String& fileName) {
    return "Unrecognized database format '" + fileName + "'.";
}

// A path for a "file:" URI: the characters a URI gives a meaning to are escaped.
String UriEscaped(const String& path) {
    String r;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            r += buf;
        } else
            r += static_cast<char>(c);
    }
    return r;
}

// SQLite keeps a statement's page journal in memory in 1 KiB pieces, allocated while the statement
// runs and freed when it ends. With glibc's defaults the freed top of the heap went back to the
// kernel after each statement and the next one faulted it in again page by page: a batch of
// inserts spent more time there than in SQLite. The heap keeps a pad of 4 MiB instead. Setting the
// pad ends glibc's own raising of its thresholds after large frees, so they are set where it would
// raise them to: blocks below 32 MiB (an import's cell table) come from the heap, not from fresh
// mappings faulted in page by page on every use; blocks from 32 MiB up are mapped on their own and
// returned when freed.
void KeepHeapPad() {
#ifdef __GLIBC__
    static const bool kept = [] {
        mallopt(M_TOP_PAD, 4 << 20);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 32 << 20);
        return true;
    }();
    (void)kept;
#endif
}

// Opens a handle; closes it again when the open failed.
// A statement's wait as the program sees it (db/DbWait.h): a statement that runs long lets the
// watcher see it every thousand of its steps (SQLite's progress handler), and one that waits for
// another program's lock does so while it waits (its busy handler, which gives up at the busy
// timeout as SQLite's own does). A wait the user cut interrupts the statement, or gives up the
// lock; SQLite then undoes what the statement did (and, for a write inside a transaction, the
// transaction).
int StepWatched(void*) noexcept {
    try {
        TDbWait wait(false);
        return wait.Go() ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

int LockWaitWatched(void* limit, int count) noexcept {
    thread_local std::chrono::steady_clock::time_point began;
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) began = now;
    const auto left = std::chrono::milliseconds(reinterpret_cast<intptr_t>(limit)) - (now - began);
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    try {
        TDbWait wait(false);
        const auto pause = std::chrono::duration_cast<std::chrono::milliseconds>(left);
        return wait.Pause(std::clamp(pause, std::chrono::milliseconds(1), std::chrono::milliseconds(10))) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// How long a statement waits for another program's lock (0: not at all).
void SetLockWait(sqlite3* db, int milliseconds) {
    if (milliseconds <= 0)
        sqlite3_busy_handler(db, nullptr, nullptr);
    else
        sqlite3_busy_handler(db, LockWaitWatched, reinterpret_cast<void*>(static_cast<intptr_t>(milliseconds)));
}

sqlite3* OpenHandle(const String& fileName, int flags) {
    // No statistics of SQLite's memory (nothing reads them): each of its allocations then goes
    // without taking a process-wide lock. Only possible before SQLite's first use; refused after.
    static const int noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)noStatistics;
    sqlite3* db = nullptr;
    // One connection serves one thread at a time: no per-call locking.
    const int rc = sqlite3_open_v2(fileName.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const String msg = db ? sqlite3_errmsg(db) : "out of memory";
        const int error = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close(db);
        const String text = "Cannot open database '" + fileName + "': " + msg;
        if (error == ENOSPC || error == EDQUOT) throw EDatabaseDiskFull(text);
        if (error == EROFS || (rc & 0xff) == SQLITE_READONLY) throw EDatabaseReadOnly(text);
        throw EDatabaseError(text);
    }
    sqlite3_extended_result_codes(db, 1);
    SetLockWait(db, kBusyTimeoutMs);
    sqlite3_progress_handler(db, 1000, StepWatched, nullptr);
    return db;
}

// Reads the recorded password hash: false when the file records none. Raises for a file that
// is not a database.
bool ReadPasswordRecord(sqlite3* db, const String& fileName, String& salt, String& hash) {
    sqlite3_stmt* st = nullptr;
    const String sql = String("SELECT Salt, Hash FROM ") + kPasswordTable;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        const int base = rc & 0xff;
        if (base == SQLITE_NOTADB) throw EDatabaseError(BadFormat(fileName));
        // No such table: the file records no password. Any other failure means it is not usable.
        const String msg = sqlite3_errmsg(db);
        if (msg.find("no such table") != String::npos) return false;
        if (base == SQLITE_CORRUPT) throw EDatabaseDamaged(BadFormat(fileName));
        RaiseSqliteError(db, rc, "Cannot open database '" + fileName + "': " + msg);
    }
    rc = sqlite3_step(st);
    bool found = false;
    if (rc == SQLITE_ROW) {
        salt = reinterpret_cast<const char*>(sqlite3_column_text(st, 0) ? sqlite3_column_text(st, 0)
                                                                        : (const unsigned char*)"");
        hash = reinterpret_cast<const char*>(sqlite3_column_text(st, 1) ? sqlite3_column_text(st, 1)
                                                                        : (const unsigned char*)"");
        found = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        if ((rc & 0xff) == SQLITE_NOTADB) throw EDatabaseError(BadFormat(fileName));
        Fail(db);
    }
    return found;
}

void Exec(sqlite3* db, const String& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const String msg = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        RaiseSqliteError(db, sqlite3_extended_errcode(db), msg);
    }
}

// Checks the password on the connection before anything is written through it, so a wrong one
// leaves the file as it was. The schema the check reads stays for the connection's statements
// (a database with many tables and rules takes a while to read).
void CheckPassword(sqlite3* db, const String& fileName, const String& password) {
    String salt, hash;
    if (ReadPasswordRecord(db, fileName, salt, hash) && HashPassword(salt, password) != hash)
        throw EDatabaseError("Not a valid password.");
}

} // namespace

// ---- TSqliteDatabase -----------------------------------------------------------------------------

namespace {

// The first column of the first row of a statement ("" when it gives none).
String FirstValue(sqlite3* db, const String& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(db);
    const int rc = sqlite3_step(st);
    String value;
    if (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db);
    return value;
}

// Another program has the file open for writing, or left its log and the log's index beside it.
bool WritersFilesBeside(const String& path) {
    return FileExists(path + "-wal") && FileExists(path + "-shm");
}

// A handle on a file this user may not write, and how it reads the file.
struct TReadingHandle {
    sqlite3* Db = nullptr;
    // Set when it reads the file as it stands.
    std::shared_ptr<const TStandingFile> Standing;
};

// Opens a database file this user may not write, for reading, making nothing beside it: SQLite
// would make a log and its index there with the file's own permissions, owned by this user, that
// a later writer could not write (every save would then fail as read-only).
//   A writer's log and index beside the file: read through them, as SQLite's readers do, so each
//   read sees what was committed when it began; the index is only read, never made.
//   None: no program writes the file now; it is read as it stands, and opened anew
//   (FollowOtherPrograms) once another program writes into it or opens it for writing. Where a
//   log lies beside it without its index (a writing program was stopped before its log reached
//   the file, and the index was removed since), the log holds work committed after the file's
//   pages: it is read with the file, its index kept in this program's memory (SQLite does so
//   without locks only in exclusive locking mode), and the log left as it is.
// A writer that came or went while the file was being opened may make the opening fail: it is
// tried again, a few times. Raises as Open does.
TReadingHandle OpenForReading(const String& path, const String& password) {
    for (int attempt = 1;; ++attempt) {
        const bool throughLog = WritersFilesBeside(path);
        const bool leftLog = !throughLog && FileExists(path + "-wal");
        std::shared_ptr<const TStandingFile> standing;
        if (!throughLog)
            standing = std::make_shared<const TStandingFile>(
                TStandingFile{path, MarkOfFile(path),
                              leftLog ? std::optional<TFileMark>(MarkOfFile(path + "-wal")) : std::nullopt});
        const String uri = "file:" + UriEscaped(path) +
                           (throughLog ? "?mode=ro&readonly_shm=1"
                            : leftLog  ? "?mode=ro&vfs=unix-none"
                                       : "?immutable=1");
        sqlite3* db = OpenHandle(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        try {
            if (leftLog) Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
            CheckPassword(db, path, password);
            RegisterJetFunctions(db);
            return {db, standing};
        } catch (const EDatabaseError&) {
            sqlite3_close(db);
            const bool othersMoved =
                throughLog != WritersFilesBeside(path) || (standing && standing->WrittenSince());
            if (!othersMoved || attempt == 3) throw;
        }
    }
}

// Copies the connection's temporary tables, with their rows and rules, from one handle into
// another (nothing when it has none).
void CopyTemporaryTables(sqlite3* from, sqlite3* into) {
    if (FirstValue(from, "SELECT count(*) FROM temp.sqlite_master") == "0") return;
    sqlite3_backup* backup = sqlite3_backup_init(into, "temp", from, "temp");
    if (!backup) Fail(into);
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) RaiseSqliteError(into, rc, String(sqlite3_errstr(rc)));
}

} // namespace

struct TSqliteDatabase::TImpl {
    sqlite3* Db = nullptr;
    std::shared_ptr<TStatementCache> Cache;
    // The declared kinds of the columns of the tables asked about (lower-case names).
    std::map<String, std::map<String, TJetColumnKind>> Columns;
    // The identity keys of the tables asked about (lower-case names).
    std::unordered_map<String, String> IdentityKeys;
    TJetTranslationCache Translations;
    // The schema's stamp (SQLite's schema cookie, which every change of a table, by any connection,
    // raises) that the columns, keys and translations above were learnt under; -1 before any.
    Int64 SchemaStamp = -1;
    // Inside the connection's transaction, which holds the writers' lock, no other connection
    // changes the schema: the stamp once looked at stands until the transaction ends.
    bool StampHeld = false;
    std::optional<String> Damage; // the quick check's verdict, once read
    // A file opened for reading because this user may not write it: its path and password, to
    // open it again.
    String ReadingPath, ReadingPassword;
    bool Reading = false;
    // Set while the file is read as it stands.
    std::shared_ptr<const TStandingFile> Standing;
    // How often the file was opened anew since Open.
    Int64 Reopened = 0;
    int BusyTimeout = kBusyTimeoutMs;
};

TSqliteDatabase::TSqliteDatabase() : FImpl(std::make_unique<TImpl>()) {}

TSqliteDatabase::~TSqliteDatabase() {
    Close();
}

namespace {

// The record of the password a new database file is protected by.
void WritePasswordRecord(sqlite3* db, const String& password) {
    const String salt = NewPasswordSalt();
    Exec(db, String("CREATE TABLE ") + kPasswordTable + " (Salt TEXT NOT NULL, Hash TEXT NOT NULL)");
    Exec(db, String("INSERT INTO ") + kPasswordTable + " VALUES ('" + salt + "', '" + HashPassword(salt, password) +
                 "')");
}

} // namespace

void TSqliteDatabase::Create(const String& fileName, const String& password) {
    const String path = NormalizePath(fileName);
    if (FileExists(path)) throw EDatabaseError("Database '" + fileName + "' already exists.");
    sqlite3* db = OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        Exec(db, "PRAGMA journal_mode=WAL");
        WritePasswordRecord(db, password);
    } catch (...) {
        sqlite3_close(db);
        DeleteFile(path);
        throw;
    }
    sqlite3_close(db);
}

void TSqliteDatabase::Compact(const String& fileName, const String& password) {
    TSqliteDatabase db;
    db.Open(fileName, password);
    db.Compact();
    db.Close();
}

namespace {

bool HasTable(sqlite3* db, const String& table) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                           -1, &st, nullptr) != SQLITE_OK)
        Fail(db);
    sqlite3_bind_text(st, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db);
    return rc == SQLITE_ROW;
}

// Removes a file SQLite wrote and what it may have left beside it.
void RemoveDatabaseFile(const String& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        ::unlink((path + suffix).c_str());
}

bool SyncFile(const String& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Syncs a folder's entries: a file renamed into it is found under its new name after a power cut.
bool SyncFolder(const String& folder) {
    const int fd =
        ::open((folder.empty() ? String(".") : folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies the main database of one handle into another in one step.
void CopyPages(sqlite3* from, sqlite3* into) {
    sqlite3_backup* backup = sqlite3_backup_init(into, "main", from, "main");
    if (!backup) Fail(into);
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE) return;
    const int base = rc & 0xff;
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
        throw EDatabaseInUse("The database is in use by another connection.");
    RaiseSqliteError(into, rc, String(sqlite3_errstr(rc)));
}

} // namespace

void TSqliteDatabase::CheckDatabaseFile(const String& fileName, const String& password,
                                        const std::vector<String>& tables) {
    const String path = NormalizePath(fileName);
    if (!FileExists(path)) throw EDatabaseError(NotFound(fileName));
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || info.st_size == 0) throw EDatabaseError(BadFormat(fileName));
    // Only read, making nothing beside it: a file in WAL mode would get a log and its index,
    // this user's, that the program of the file's owner could not use.
    const String uri = "file:" + UriEscaped(path) + (WritersFilesBeside(path) ? "?mode=ro&readonly_shm=1" : "?immutable=1");
    sqlite3* db = OpenHandle(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    try {
        String salt, hash;
        const bool recorded = ReadPasswordRecord(db, fileName, salt, hash);
        if (recorded ? HashPassword(salt, password) != hash : !password.empty())
            throw EDatabaseError("Not a valid password.");
        const String verdict = FirstValue(db, "PRAGMA integrity_check");
        if (verdict != "ok") throw EDatabaseDamaged("The database file is damaged: " + verdict);
        for (const String& table : tables)
            if (!HasTable(db, table)) throw EDatabaseError("The database has no table '" + table + "'.");
    } catch (const EDatabaseError& e) {
        sqlite3_close(db);
        const String msg = e.Message();
        if (msg.find("not a database") != String::npos) throw EDatabaseError(BadFormat(fileName));
        if (msg.find("malformed") != String::npos) throw EDatabaseDamaged(BadFormat(fileName));
        throw;
    }
    sqlite3_close(db);
}

namespace {

// The hidden copy a backup into target is written to: "." + its name + "." + six characters.
String UnfinishedCopyPattern(const String& target) {
    const String folder = ExtractFilePath(target);
    return (folder.empty() ? String("./") : folder) + "." + ExtractFileName(target) + ".XXXXXX";
}

// The name of the backup a hidden copy was for ("" when the name is not one of a copy), and the
// copy's own name without what SQLite puts beside it.
String BackupOfCopy(const String& name, String& copy) {
    copy = name;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (EndsStr(suffix, copy)) {
            copy.resize(copy.size() - std::strlen(suffix));
            break;
        }
    if (copy.size() < 9 || copy[0] != '.' || copy[copy.size() - 7] != '.') return String();
    for (size_t i = copy.size() - 6; i < copy.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(copy[i]))) return String();
    return copy.substr(1, copy.size() - 8);
}

} // namespace

namespace {

// The permissions of a new file of this user (0666 less the process's umask), read without
// changing the umask, which other threads may be creating files under.
mode_t NewFileMode() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// Writes a database file the way a backup is written: into a hidden file beside the target ("." +
// its name + "." + six characters), held locked while written and given the permissions mode (its
// own, 0600, when mode is negative), filled by write (given the hidden file's path), given to
// check when there is one (which raises to refuse it) and renamed onto the target only when
// complete and accepted, so a failure leaves an earlier file of that name as it was.
void WriteThroughHiddenCopy(const String& fileName, int mode, const std::function<void(const String& copy)>& write,
                            const std::function<void(const String& copy)>& check) {
    const String target = NormalizePath(fileName);
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw EDatabaseError("Cannot write the backup '" + fileName + "': it is a folder.");
    String temp = UnfinishedCopyPattern(target);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int error = errno;
        const String msg = "Cannot write the backup '" + fileName + "': " + std::strerror(error);
        if (error == ENOSPC || error == EDQUOT) throw EDatabaseDiskFull(msg);
        if (error == EROFS) throw EDatabaseReadOnly(msg);
        throw EDatabaseError(msg);
    }
    // Held while the copy is written, so that RemoveUnfinishedBackups (of any program) leaves it.
    ::flock(fd, LOCK_EX);
    try {
        write(temp);
        // Given once written: a database file nobody may write (mode 444) would make the copy one
        // that SQLite could not write either.
        if (mode >= 0) ::fchmod(fd, static_cast<mode_t>(mode) & 07777);
        // A copy that would not be taken back (a damaged page came with it) replaces nothing.
        if (check) check(temp);
        // The copy is on the disk before it takes the name, and the name before the backup is
        // told done: after a power cut the day's file is the new one, whole.
        if (!SyncFile(temp) || !RenameFileReplacing(temp, target) || !SyncFolder(ExtractFileDir(target))) {
            const int error = errno;
            const String msg = "Cannot write the backup '" + fileName + "': " + std::strerror(error);
            if (error == ENOSPC || error == EDQUOT) throw EDatabaseDiskFull(msg);
            throw EDatabaseError(msg);
        }
    } catch (...) {
        RemoveDatabaseFile(temp);
        ::close(fd);
        throw;
    }
    ::close(fd);
}

} // namespace

void TSqliteDatabase::BackupTo(const String& fileName, const std::function<void(const String& copy)>& check) {
    if (!FImpl->Db) throw EDatabaseError("Operation is not allowed when the object is closed.");
    if (FTransactionLevel > 0) throw EDatabaseError("A backup cannot be made inside a transaction.");
    FImpl->Cache->Hold->End();
    // The copy holds what the database holds: it may be read by whoever may read the database.
    struct stat source {};
    const int mode = ::stat(NormalizePath(FFileName).c_str(), &source) == 0 ? static_cast<int>(source.st_mode & 07777) : -1;
    WriteThroughHiddenCopy(
        fileName, mode,
        [this](const String& temp) {
            sqlite3* copy = OpenHandle(temp, SQLITE_OPEN_READWRITE);
            try {
                // A new file that nobody else sees: written without a journal; a failure throws it away.
                Exec(copy, "PRAGMA journal_mode=OFF");
                Exec(copy, "PRAGMA synchronous=OFF");
                // A file read as it stands is copied from a handle opened after its last change,
                // and the copy is made again when another program wrote into the file meanwhile:
                // the handle's pages read before a change and those read after would make a state
                // that never was. (A handle that a statement of the connection still holds is not
                // opened anew: its file, written since, is not copied.)
                for (int attempt = 1;; ++attempt) {
                    FollowOtherPrograms();
                    const std::shared_ptr<const TStandingFile> standing = FImpl->Standing;
                    if (!standing || !standing->WrittenSince()) {
                        try {
                            CopyPages(FImpl->Db, copy);
                        } catch (const EDatabaseError&) {
                            // Pages that did not fit the others, in a file written meanwhile.
                            if (!standing || !standing->WrittenSince()) throw;
                        }
                        if (!standing || !standing->WrittenSince()) break;
                    }
                    if (attempt == 3) throw EDatabaseLocked(kWrittenWhileRead);
                }
                // The pages came with the source's WAL mark: the copy becomes a file that stands alone.
                Exec(copy, "PRAGMA journal_mode=DELETE");
            } catch (...) {
                sqlite3_close(copy);
                throw;
            }
            if (sqlite3_close(copy) != SQLITE_OK) Fail(copy);
        },
        check);
}

void TSqliteDatabase::WriteNewFile(const String& fileName, const String& password,
                                   const std::function<void(TSqliteDatabase& copy)>& fill,
                                   const std::function<void(const String& copy)>& check) {
    WriteThroughHiddenCopy(
        fileName, static_cast<int>(NewFileMode()),
        [&](const String& temp) {
            TSqliteDatabase copy;
            sqlite3* db = OpenHandle(temp, SQLITE_OPEN_READWRITE);
            copy.FImpl->Db = db;
            copy.FImpl->Cache = std::make_shared<TStatementCache>();
            copy.FFileName = temp;
            // A new file that nobody else sees: written without a journal; a failure throws it away.
            Exec(db, "PRAGMA journal_mode=OFF");
            Exec(db, "PRAGMA synchronous=OFF");
            WritePasswordRecord(db, password);
            RegisterJetFunctions(db);
            fill(copy);
            if (copy.FTransactionLevel > 0) throw EDatabaseError("The new database file was left inside a transaction.");
            // A file that stands alone, as a backup of a file is.
            Exec(db, "PRAGMA journal_mode=DELETE");
            copy.FImpl->Cache->Clear();
            copy.FImpl->Cache.reset();
            copy.FImpl->Db = nullptr;
            if (sqlite3_close(db) != SQLITE_OK) Fail(db);
        },
        check);
}

void TSqliteDatabase::RemoveUnfinishedBackups(const String& folder,
                                              const std::function<bool(const String& name)>& ours) {
    const String base = IncludeTrailingPathDelimiter(NormalizePath(folder));
    std::vector<String> copies;
    for (const String& name : FindFiles(folder)) {
        String copy;
        const String backup = BackupOfCopy(name, copy);
        if (!backup.empty() && ours(backup) && std::find(copies.begin(), copies.end(), copy) == copies.end())
            copies.push_back(copy);
    }
    for (const String& copy : copies) {
        const String path = base + copy;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A copy another backup still writes is held by it.
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        RemoveDatabaseFile(path);
        if (fd >= 0) ::close(fd);
    }
}

void TSqliteDatabase::RestoreFrom(const String& fileName, const TRestoreComplete& complete) {
    if (!FImpl->Db) throw EDatabaseError("Operation is not allowed when the object is closed.");
    if (FTransactionLevel > 0) throw EDatabaseError("A database cannot be restored inside a transaction.");
    const String path = NormalizePath(fileName);
    if (!FileExists(path)) throw EDatabaseError(NotFound(fileName));
    sqlite3* source = OpenHandle(path, SQLITE_OPEN_READONLY);
    sqlite3* db = FImpl->Db;
    FImpl->Cache->Clear();
    ForgetSchema();
    // Another connection holding the file is told at once, not after the busy timeout.
    SetLockWait(db, 0);
    bool left = false;
    try {
        // Leaving WAL mode needs the file alone: SQLite refuses while another connection has it.
        String mode;
        try {
            mode = FirstValue(db, "PRAGMA journal_mode=DELETE");
        } catch (const EDatabaseError&) {
            const int base = sqlite3_errcode(db) & 0xff;
            if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
                throw EDatabaseInUse("The database is in use by another connection.");
            throw;
        }
        if (LowerCase(mode) != "delete") throw EDatabaseInUse("The database is in use by another connection.");
        left = true;
        CopyPages(source, db);
    } catch (...) {
        sqlite3_close(source);
        if (left) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        SetLockWait(db, kBusyTimeoutMs);
        throw;
    }
    sqlite3_close(source);
    ForgetSchema();
    FImpl->Damage.reset();
    SetLockWait(db, kBusyTimeoutMs);
    // Back to WAL mode; should another connection be quicker, its own opening does the same.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (complete) complete();
}

namespace {

// Opens a database file this user may write: WAL journal, every commit synced and copied into the
// file, the commit hook that refuses commits into a file moved away. Raises as Open does.
sqlite3* OpenForWriting(const String& path, const String& fileName, const String& password) {
    sqlite3* db = OpenHandle(path, SQLITE_OPEN_READWRITE);
    try {
        CheckPassword(db, path, password);
        Exec(db, "PRAGMA journal_mode=WAL");
        // A commit reaches the disk before it is told done: a receipt handed out is still
        // there after a power cut, and its number is not given again.
        Exec(db, "PRAGMA synchronous=FULL");
        // Each commit is copied into the database file itself before it is told done (a
        // checkpoint after every commit, which leaves out only what another connection's
        // open read still needs): the log lies beside the file's name, and a file moved or
        // renamed while the program runs would leave behind there what was saved.
        Exec(db, "PRAGMA wal_autocheckpoint=1");
        // Statement and savepoint journals in memory: a batch of many small statements in one
        // transaction (a client batch's inserts, each running the table's triggers) does not
        // write each page's old image to a temporary file.
        Exec(db, "PRAGMA temp_store=MEMORY");
        RegisterJetFunctions(db);
    } catch (const EDatabaseError& e) {
        sqlite3_close(db);
        if (e.Message().find("not a database") != String::npos) throw EDatabaseError(BadFormat(fileName));
        throw;
    }
    sqlite3_commit_hook(db, RefuseCommitIntoMovedFile, db);
    return db;
}

} // namespace

void TSqliteDatabase::Open(const String& fileName, const String& password) {
    OpenFile(fileName, password, false);
}

void TSqliteDatabase::OpenReadOnly(const String& fileName, const String& password) {
    OpenFile(fileName, password, true);
}

void TSqliteDatabase::OpenFile(const String& fileName, const String& password, bool reading) {
    Close();
    const String path = NormalizePath(fileName);
    if (!FileExists(path)) throw EDatabaseError(NotFound(fileName));
    // SQLite would take an empty file for a new database and write one into it.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && info.st_size == 0) throw EDatabaseError(BadFormat(fileName));
    // A file that cannot be written (or in a folder that cannot be written) opens for reading,
    // making nothing beside it (OpenForReading).
    const String folder = ExtractFileDir(path);
    const bool folderWritable = ::access((folder.empty() ? String(".") : folder).c_str(), W_OK) == 0;
    const bool readOnly = reading || !folderWritable || ::access(path.c_str(), W_OK) != 0;
    if (readOnly) {
        TReadingHandle reading;
        try {
            reading = OpenForReading(path, password);
        } catch (const EDatabaseError& e) {
            if (e.Message().find("not a database") != String::npos) throw EDatabaseError(BadFormat(fileName));
            throw;
        }
        FImpl->Db = reading.Db;
        FImpl->Standing = std::move(reading.Standing);
        FImpl->Reading = true;
        FImpl->ReadingPath = path;
        FImpl->ReadingPassword = password;
    } else {
        FImpl->Db = OpenForWriting(path, fileName, password);
    }
    FImpl->Cache = std::make_shared<TStatementCache>();
    FImpl->Damage.reset();
    FImpl->Reopened = 0;
    FImpl->BusyTimeout = kBusyTimeoutMs;
    FFileName = fileName;
    FTransactionLevel = 0;
}

void TSqliteDatabase::OpenMemory(const String& name) {
    Close();
    sqlite3* db = OpenHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    RegisterJetFunctions(db);
    FImpl->Db = db;
    FImpl->Cache = std::make_shared<TStatementCache>();
    FFileName = name;
    FTransactionLevel = 0;
}

void TSqliteDatabase::Close() {
    ForgetSchema();
    FImpl->Damage.reset();
    FImpl->Reading = false;
    FImpl->Standing.reset();
    if (!FImpl->Db) return;
    if (FImpl->Cache) FImpl->Cache->Clear();
    FImpl->Cache.reset();
    if (FTransactionLevel > 0) sqlite3_exec(FImpl->Db, "ROLLBACK", nullptr, nullptr, nullptr);
    FTransactionLevel = 0;
    SettleMovedFile(FImpl->Db);
    sqlite3_close_v2(FImpl->Db);
    FImpl->Db = nullptr;
}

bool TSqliteDatabase::Connected() const {
    return FImpl->Db != nullptr;
}

bool TSqliteDatabase::ReadOnly() const {
    return FImpl->Db && sqlite3_db_readonly(FImpl->Db, "main") == 1;
}

namespace {

// What SQLite's quick check of a handle's database finds wrong (its first findings, one a line),
// "" when the file is sound.
String QuickCheck(sqlite3* db) {
    String found;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(5)", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const String text = line ? line : "";
        if (text != "ok") found += (found.empty() ? "" : "\n") + text;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    // A check that cannot read a page of the file fails itself: that is damage too.
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        const int base = rc & 0xff;
        if (base != SQLITE_CORRUPT && base != SQLITE_NOTADB && base != SQLITE_IOERR) Fail(db);
        found += (found.empty() ? "" : "\n") + String(sqlite3_errmsg(db));
    }
    return found;
}

} // namespace

const String& TSqliteDatabase::Damage() {
    if (FImpl->Damage) return *FImpl->Damage;
    if (!FImpl->Db) throw EDatabaseError("Operation is not allowed when the object is closed.");
    // A file read as it stands that another program wrote into during the check is checked again,
    // opened anew: what the check read may be half old, half new.
    String found;
    FImpl->Cache->Hold->End();
    for (int attempt = 1;; ++attempt) {
        FollowOtherPrograms();
        found = QuickCheck(FImpl->Db);
        if (found.empty() || !FImpl->Standing || !FImpl->Standing->WrittenSince()) break;
        if (attempt == 3) throw EDatabaseLocked(kWrittenWhileRead);
    }
    FImpl->Damage = found;
    return *FImpl->Damage;
}

bool TSqliteDatabase::StatementsUnderWay() const {
    size_t statements = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(FImpl->Db, nullptr); st; st = sqlite3_next_stmt(FImpl->Db, st))
        ++statements;
    // (The stamp's statement, when idle, is not one.)
    const TStampHold& hold = *FImpl->Cache->Hold;
    return statements > FImpl->Cache->Recent.size() + (hold.Stmt && !hold.Open ? 1 : 0);
}

void TSqliteDatabase::FollowOtherPrograms() {
    if (!FImpl->Reading || !FImpl->Db || FTransactionLevel > 0) return;
    const bool logBeside = WritersFilesBeside(FImpl->ReadingPath);
    if (FImpl->Standing ? !logBeside && !FImpl->Standing->WrittenSince() : logBeside) return;
    // A statement of the old handle still held: the next statement opens the file anew.
    if (StatementsUnderWay()) return;
    TReadingHandle fresh = OpenForReading(FImpl->ReadingPath, FImpl->ReadingPassword);
    try {
        CopyTemporaryTables(FImpl->Db, fresh.Db);
    } catch (...) {
        sqlite3_close(fresh.Db);
        throw;
    }
    SetLockWait(fresh.Db, FImpl->BusyTimeout);
    FImpl->Cache->Clear();
    sqlite3_close_v2(FImpl->Db);
    FImpl->Db = fresh.Db;
    FImpl->Standing = std::move(fresh.Standing);
    ForgetSchema();
    FImpl->Damage.reset();
    ++FImpl->Reopened;
}

void TSqliteDatabase::SetBusyTimeout(int milliseconds) {
    FImpl->BusyTimeout = milliseconds;
    if (FImpl->Db) SetLockWait(FImpl->Db, milliseconds);
}

const TSqlDialect& TSqliteDatabase::Dialect() const {
    return SqliteDialect();
}

int TSqliteDatabase::ExecuteSql(const String& sql) {
    NotifyStatement(sql);
    if (!FImpl->Db) throw EDatabaseError("Operation is not allowed when the object is closed.");
    FImpl->Cache->Hold->End();
    FollowOtherPrograms();
    const TDbWait wait(false);
    try {
        Exec(FImpl->Db, sql);
    } catch (const EDatabaseDamaged&) {
        CheckStandingRead(FImpl->Standing.get(), SQLITE_CORRUPT);
        throw;
    }
    CheckStandingRead(FImpl->Standing.get(), SQLITE_DONE);
    return sqlite3_changes(FImpl->Db);
}

std::unique_ptr<TDbStatement> TSqliteDatabase::Prepare(const String& sql) {
    if (!FImpl->Db) throw EDatabaseError("Operation is not allowed when the object is closed.");
    NotifyStatement(sql);
    TStampHold& hold = *FImpl->Cache->Hold;
    if (!hold.Serves(sql)) hold.End();
    FollowOtherPrograms();
    sqlite3_stmt* st = FImpl->Cache->Take(sql);
    if (!st) {
        ++FImpl->Cache->Compiled;
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(FImpl->Db, sql.c_str(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &st, &tail) != SQLITE_OK) {
            RefuseBeyondParser(FImpl->Db);
            Fail(FImpl->Db);
        }
        if (!st) throw EDatabaseError("Invalid SQL statement: the statement is empty.");
        for (; tail && *tail; ++tail)
            if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
                sqlite3_finalize(st);
                throw EDatabaseError("Characters found after end of SQL statement.");
            }
    }
    auto impl = std::make_unique<TSqliteStatement::TImpl>();
    impl->Stmt = st;
    impl->Db = FImpl->Db;
    impl->Sql = sql;
    impl->Cache = FImpl->Cache;
    impl->Hold = FImpl->Cache->Hold;
    if (hold.Open) impl->PreparedInHold = hold.Number;
    impl->Standing = FImpl->Standing;
    return std::unique_ptr<TSqliteStatement>(new TSqliteStatement(std::move(impl)));
}

Int64 TSqliteDatabase::StatementsCompiled() const {
    return FImpl->Cache ? FImpl->Cache->Compiled : 0;
}

void TSqliteDatabase::FollowSchema() {
    if (!FImpl->Db) return;
    TStampHold& hold = *FImpl->Cache->Hold;
    hold.End();
    if (FImpl->StampHeld) return;
    if (!hold.Stmt && sqlite3_prepare_v3(FImpl->Db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &hold.Stmt,
                                         nullptr) != SQLITE_OK) {
        sqlite3_finalize(hold.Stmt);
        hold.Stmt = nullptr;
    }
    const Int64 stamp = hold.Stmt && sqlite3_step(hold.Stmt) == SQLITE_ROW ? sqlite3_column_int64(hold.Stmt, 0) : -1;
    // Held for the statement translated next, outside the connection's transaction (inside, its
    // own transaction holds the file) and where the file is not read as it stands (its statements
    // may open it anew).
    if (hold.Stmt) {
        hold.Open = true;
        ++hold.Number;
        if (stamp < 0 || FTransactionLevel > 0 || FImpl->Reading) hold.End();
    }
    // A stamp that cannot be read (the file busy or damaged, which the statement then meets
    // itself): nothing learnt before is trusted, and what is learnt now is forgotten at the next
    // look.
    if (stamp < 0 || stamp != FImpl->SchemaStamp) {
        ForgetSchema();
        FImpl->SchemaStamp = stamp;
    }
    FImpl->StampHeld = FTransactionLevel > 0 && stamp >= 0;
}

std::shared_ptr<const TJetStatement> TSqliteDatabase::Translate(const String& jetSql,
                                                                const std::vector<bool>& moneyParams) {
    FollowSchema();
    // A text refused, or failing its translation, leaves no read open behind it.
    const auto endHold = [this] {
        if (FImpl->Db) FImpl->Cache->Hold->End();
    };
    const auto translate = [&](bool& keep) {
        // A table not (yet) in the database is not remembered, and neither is a statement naming one.
        bool complete = true;
        // The columns of a table by their names in lower case; nullptr when the file has no such table.
        const auto columnsOf = [this, &complete](const String& table) -> const std::map<String, TJetColumnKind>* {
            const String key = LowerCase(table);
            auto known = FImpl->Columns.find(key);
            if (known == FImpl->Columns.end()) {
                std::map<String, TJetColumnKind> columns;
                if (FImpl->Db) {
                    auto info = Prepare("SELECT name, type FROM pragma_table_info(?)");
                    info->Bind(1, Variant(table));
                    while (info->Step()) {
                        int size = 0;
                        columns[LowerCase(VarToStr(info->ColumnValue(0)))] =
                            JetColumnKindOf(VarToStr(info->ColumnValue(1)), size);
                    }
                }
                if (columns.empty()) {
                    complete = false;
                    return nullptr;
                }
                known = FImpl->Columns.emplace(key, std::move(columns)).first;
            }
            return &known->second;
        };
        TJetSchema schema;
        schema.ColumnKind = [&columnsOf](const String& table, const String& column) {
            const auto* columns = columnsOf(table);
            const auto it = columns ? columns->find(LowerCase(column)) : std::map<String, TJetColumnKind>::const_iterator();
            return columns && it != columns->end() ? it->second : TJetColumnKind::Unknown;
        };
        schema.Holds = [&columnsOf](const String& table, const String& column) {
            const auto* columns = columnsOf(table);
            return columns && (column.empty() || columns->count(LowerCase(column)) > 0);
        };
        auto made =
            std::make_shared<const TJetStatement>(TranslateJetSql(jetSql, schema, SqliteDialect(), moneyParams));
        keep = complete && !made->ChangesSchema;
        return made;
    };
    std::shared_ptr<const TJetStatement> translated;
    try {
        translated = FImpl->Translations.Lookup(JetTranslationKey(jetSql, moneyParams), translate);
    } catch (...) {
        endHold();
        throw;
    }
    // The stamp's read transaction goes on only for a select: a statement that writes would have
    // to turn it into a write transaction, which fails at once (not after the lock's wait) where
    // another connection wrote since it began.
    TStampHold& hold = *FImpl->Cache->Hold;
    if (FImpl->Db && hold.Open) {
        if (translated->IsSelect && translated->IntoTable.empty())
            hold.For = translated;
        else
            hold.End();
    }
    return translated;
}

void TSqliteDatabase::ForgetSchema() {
    FImpl->Columns.clear();
    FImpl->IdentityKeys.clear();
    FImpl->Translations.Clear();
    FImpl->SchemaStamp = -1;
    FImpl->StampHeld = false;
}

namespace {

String Quoted(const String& name) {
    return AnsiQuotedStr(name, '"');
}

const String kRulesPrefix = "orv_rules_";

} // namespace

void TSqliteDatabase::InstallColumnRules(const String& table, bool temporary) {
    struct TColumn {
        String Name;
        TJetColumnKind Kind;
        int Size;
    };
    std::vector<TColumn> columns;
    {
        auto info = Prepare("SELECT name, type FROM pragma_table_info(?, ?)");
        info->Bind(1, Variant(table));
        info->Bind(2, Variant(String(temporary ? "temp" : "main")));
        while (info->Step()) {
            TColumn c;
            c.Name = VarToStr(info->ColumnValue(0));
            c.Kind = JetColumnKindOf(VarToStr(info->ColumnValue(1)), c.Size);
            columns.push_back(c);
        }
    }
    String tooLong, changed, set;
    auto orJoin = [](String& list, const String& term) { list += (list.empty() ? "" : " OR ") + term; };
    for (const TColumn& c : columns) {
        const String col = Quoted(c.Name), fresh = "NEW." + col;
        switch (c.Kind) {
        case TJetColumnKind::String:
        case TJetColumnKind::WideString:
            if (c.Size > 0) orJoin(tooLong, "length(" + fresh + ") > " + IntToStr(c.Size));
            break;
        case TJetColumnKind::DateTime:
        case TJetColumnKind::Date:
        case TJetColumnKind::Time:
            orJoin(changed, "orv_datenorm(" + fresh + ") IS NOT " + fresh);
            set += (set.empty() ? "" : ", ") + col + " = orv_datenorm(" + col + ")";
            break;
        case TJetColumnKind::Currency:
            orJoin(changed, "orv_money(" + fresh + ") IS NOT " + fresh);
            set += (set.empty() ? "" : ", ") + col + " = orv_money(" + col + ")";
            break;
        case TJetColumnKind::Boolean:
            orJoin(changed, fresh + " NOT IN (0, -1)");
            set += (set.empty() ? "" : ", ") + col + " = CASE WHEN " + col + " IS NULL THEN NULL WHEN " +
                   col + " = 0 THEN 0 ELSE -1 END";
            break;
        default:
            break;
        }
    }
    const String name = Quoted(table);
    const String prefix = kRulesPrefix + table;
    RemoveColumnRules(table, temporary);
    if (tooLong.empty() && changed.empty()) return;
    // One trigger a write: it refuses a text that is too long (undoing the write) and brings the
    // values into their stored form.
    String when, body;
    if (!tooLong.empty()) {
        when = tooLong;
        body += " SELECT RAISE(ABORT, '" + String(kFieldTooSmall) + "') WHERE " + tooLong + ";";
    }
    if (!changed.empty()) {
        when += (when.empty() ? "" : " OR ") + changed;
        body += " UPDATE " + name + " SET " + set + " WHERE rowid = NEW.rowid;";
    }
    const String rule = " ON " + name + " WHEN " + when + " BEGIN" + body + " END";
    // A temporary table's rules are temporary too: they leave the file's schema alone.
    const String create = temporary ? "CREATE TEMP TRIGGER " : "CREATE TRIGGER ";
    ExecuteSql(create + Quoted(prefix + "_insert") + " AFTER INSERT" + rule);
    ExecuteSql(create + Quoted(prefix + "_update") + " AFTER UPDATE" + rule);
}

void TSqliteDatabase::RemoveColumnRules(const String& table, bool temporary) {
    // Named with their schema: an unqualified name would find a temporary table's rules first.
    const String schema = temporary ? "temp." : "main.";
    for (const char* suffix : {"_insert", "_update"})
        ExecuteSql("DROP TRIGGER IF EXISTS " + schema + Quoted(kRulesPrefix + table + suffix));
}

void TSqliteDatabase::CreateTableLike(const String& table, const TDbStatement& select,
                                      const std::vector<String>& moneyColumns) {
    String columns;
    for (int c = 0; c < select.ColumnCount(); ++c) {
        String decl = select.ColumnDeclType(c);
        if (decl.empty())
            for (const String& money : moneyColumns)
                if (SameText(money, select.ColumnName(c))) decl = "CURRENCY";
        int size = 0;
        const TJetColumnKind kind = JetColumnKindOf(decl, size);
        if (kind == TJetColumnKind::Boolean) decl = "BOOLEAN DEFAULT 0";
        if (!columns.empty()) columns += ", ";
        columns += Quoted(select.ColumnName(c)) + (decl.empty() ? String() : " " + decl) + " COLLATE NOCASE";
    }
    ExecuteSql("CREATE TABLE " + Quoted(table) + " (" + columns + ")");
}

std::vector<TDbColumnDefault> TSqliteDatabase::ColumnDefaults(const String& table) {
    std::vector<TDbColumnDefault> columns;
    auto info = Prepare("SELECT name, dflt_value FROM pragma_table_info(?)");
    info->Bind(1, Variant(table));
    while (info->Step()) {
        TDbColumnDefault column;
        column.Column = VarToStr(info->ColumnValue(0));
        column.HasDefault = info->ColumnType(1) != TDbStatement::stNull;
        if (column.HasDefault) column.Default = VarToStr(info->ColumnValue(1));
        columns.push_back(column);
    }
    return columns;
}

String TSqliteDatabase::IdentityKey(const String& table) {
    // Kept under the schema's stamp, as the columns' kinds are (FollowSchema): a data set asks at
    // every opening, after its statement's translation looked at the stamp.
    const String name = LowerCase(table);
    const auto known = FImpl->IdentityKeys.find(name);
    if (known != FImpl->IdentityKeys.end()) return known->second;
    String key = TableIdentityKey(table);
    if (FImpl->SchemaStamp >= 0) FImpl->IdentityKeys.emplace(name, key);
    return key;
}

String TSqliteDatabase::TableIdentityKey(const String& table) {
    // The auto-number (INTEGER PRIMARY KEY AUTOINCREMENT), the key the server finds rows by; the
    // file finds them by the rowid all the same (the dialect's KeyIsRowId is false).
    auto info = Prepare("SELECT name FROM pragma_table_info(?) WHERE pk > 0");
    info->Bind(1, Variant(table));
    String key;
    int keys = 0;
    while (info->Step()) {
        key = VarToStr(info->ColumnValue(0));
        ++keys;
    }
    int autoIncrement = 0;
    if (keys != 1 || sqlite3_table_column_metadata(FImpl->Db, nullptr, table.c_str(), key.c_str(), nullptr, nullptr,
                                                   nullptr, nullptr, &autoIncrement) != SQLITE_OK)
        return String();
    return autoIncrement ? key : String();
}

void TSqliteDatabase::DeclareColumns(const TJetStatement&) {
    // The file's declarations are the types themselves.
}

void TSqliteDatabase::Compact() {
    if (!FImpl->Db) throw EDatabaseError("Operation is not allowed when the object is closed.");
    if (FTransactionLevel > 0) throw EDatabaseError("A database cannot be compacted inside a transaction.");
    ExecuteSql("VACUUM");
    ExecuteSql("PRAGMA wal_checkpoint(TRUNCATE)");
}

std::vector<String> TSqliteDatabase::TableNames() {
    std::vector<String> names;
    auto st = Prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                      "ESCAPE '\\' ORDER BY name COLLATE NOCASE");
    while (st->Step())
        names.push_back(VarToStr(st->ColumnValue(0)));
    return names;
}

Int64 TSqliteDatabase::LastInsertRowId() const {
    return FImpl->Db ? sqlite3_last_insert_rowid(FImpl->Db) : 0;
}

int TSqliteDatabase::Changes() const {
    return FImpl->Db ? sqlite3_changes(FImpl->Db) : 0;
}

Int64 TSqliteDatabase::TotalChanges() const {
    return FImpl->Db ? sqlite3_total_changes64(FImpl->Db) : 0;
}

TSqliteDatabase::TDataStamp TSqliteDatabase::DataStamp() {
    TDataStamp stamp;
    auto version = Prepare("PRAGMA data_version");
    if (version->Step()) stamp.OthersVersion = version->ColumnInt64(0);
    stamp.OwnChanges = TotalChanges();
    stamp.Reopened = FImpl->Reopened;
    return stamp;
}

int TSqliteDatabase::BeginTransaction() {
    // Writes of many rows come in transactions: from the first one on, the heap keeps its pad.
    KeepHeapPad();
    if (FTransactionLevel == 0)
        ExecuteSql("BEGIN IMMEDIATE");
    else
        ExecuteSql("SAVEPOINT orv_level" + std::to_string(FTransactionLevel + 1));
    return ++FTransactionLevel;
}

void TSqliteDatabase::CommitTransaction() {
    if (FTransactionLevel == 0)
        throw EDatabaseError(
            "You tried to commit or rollback a transaction without first beginning a transaction.");
    // Other connections may change the schema again once the transaction ends.
    if (FTransactionLevel == 1) FImpl->StampHeld = false;
    if (FTransactionLevel == 1)
        ExecuteSql("COMMIT");
    else
        ExecuteSql("RELEASE orv_level" + std::to_string(FTransactionLevel));
    --FTransactionLevel;
}

void TSqliteDatabase::RollbackTransaction() {
    if (FTransactionLevel == 0)
        throw EDatabaseError(
            "You tried to commit or rollback a transaction without first beginning a transaction.");
    if (FTransactionLevel == 1) {
        FImpl->StampHeld = false;
        // A commit SQLite turned into a rollback (the commit hook refused it, a failed write of
        // the log) left nothing to undo.
        if (!sqlite3_get_autocommit(FImpl->Db)) ExecuteSql("ROLLBACK");
    } else {
        const String name = "orv_level" + std::to_string(FTransactionLevel);
        ExecuteSql("ROLLBACK TO " + name + "; RELEASE " + name);
    }
    --FTransactionLevel;
}

// ---- TSqliteStatement ----------------------------------------------------------------------------

TSqliteStatement::TSqliteStatement(std::unique_ptr<TImpl> impl) : FImpl(std::move(impl)) {}

TSqliteStatement::~TSqliteStatement() {
    if (!FImpl || !FImpl->Stmt) return;
    // Back to the connection's cache while the connection is open.
    if (auto cache = FImpl->Cache.lock()) {
        sqlite3_reset(FImpl->Stmt);
        sqlite3_clear_bindings(FImpl->Stmt);
        cache->Put(std::move(FImpl->Sql), FImpl->Stmt);
        return;
    }
    sqlite3_finalize(FImpl->Stmt);
}

int TSqliteStatement::ParamCount() const {
    return sqlite3_bind_parameter_count(FImpl->Stmt);
}

void TSqliteStatement::Bind(int index, const Variant& value) {
    sqlite3_stmt* st = FImpl->Stmt;
    int rc = SQLITE_OK;
    switch (VarType(value)) {
    case varEmpty:
    case varNull:
        rc = sqlite3_bind_null(st, index);
        break;
    case varBoolean: // Yes is -1, as Jet keeps it
        rc = sqlite3_bind_int(st, index, value.AsBoolean() ? -1 : 0);
        break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        rc = sqlite3_bind_int64(st, index, value.AsInt64());
        break;
    case varSingle:
    case varDouble:
        rc = sqlite3_bind_double(st, index, value.AsDouble());
        break;
    case varCurrency: {
        const Currency amount = value.AsCurrency();
        CheckMoneyStorable(amount);
        rc = MoneyStorageIsWhole(amount) ? sqlite3_bind_int64(st, index, amount.Value / 10000)
                                         : sqlite3_bind_double(st, index, MoneyToStorage(amount));
        break;
    }
    case varDate: {
        const String s = DateTimeToStorage(value.AsDateTime());
        rc = sqlite3_bind_text(st, index, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        // A text is copied once, by SQLite, from where the variant holds it.
        if (const String* text = value.StringPayload()) {
            rc = sqlite3_bind_text(st, index, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            break;
        }
        const String s = VarToStr(value);
        rc = sqlite3_bind_text(st, index, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) Fail(FImpl->Db);
}

void TSqliteStatement::BindInPlace(int index, const Variant& value) {
    if (const String* text = value.StringPayload()) {
        if (sqlite3_bind_text64(FImpl->Stmt, index, text->c_str(), text->size(), SQLITE_STATIC, SQLITE_UTF8) !=
            SQLITE_OK)
            Fail(FImpl->Db);
        return;
    }
    Bind(index, value);
}

void TSqliteStatement::BindTextInPlace(int index, std::string_view text) {
    const char* data = text.empty() ? "" : text.data();
    if (sqlite3_bind_text64(FImpl->Stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
        Fail(FImpl->Db);
}

void TSqliteStatement::BindText(int index, std::string_view text) {
    // An empty view may have no data, which SQLite would take for NULL.
    const char* data = text.empty() ? "" : text.data();
    if (sqlite3_bind_text64(FImpl->Stmt, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        Fail(FImpl->Db);
}

void TSqliteStatement::BindBytes(int index, std::string_view bytes) {
    // An empty view may have no data, which SQLite would take for NULL.
    const char* data = bytes.empty() ? "" : bytes.data();
    if (sqlite3_bind_blob64(FImpl->Stmt, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) Fail(FImpl->Db);
}

void TSqliteStatement::ClearBindings() {
    sqlite3_clear_bindings(FImpl->Stmt);
}

void TSqliteStatement::Reset() {
    sqlite3_reset(FImpl->Stmt);
}

bool TSqliteStatement::Step() {
    const TDbWait wait(false);
    // The stamp's hold: a statement prepared in it takes its first step inside it and then ends
    // it; any other statement ends it first.
    TStampHold& hold = *FImpl->Hold;
    const bool inHold = hold.Open && FImpl->PreparedInHold == hold.Number;
    FImpl->PreparedInHold = 0;
    if (!inHold) hold.End();
    const int rc = sqlite3_step(FImpl->Stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        if (inHold) hold.End();
        if (rc == SQLITE_ROW) return true;
        CheckStandingRead(FImpl->Standing.get(), rc);
        return false;
    }
    const String msg = sqlite3_errmsg(FImpl->Db);
    // (The statement's reset gives the connection its error again after the hold's.)
    if (inHold) hold.End();
    sqlite3_reset(FImpl->Stmt);
    CheckStandingRead(FImpl->Standing.get(), rc);
    RaiseSqliteError(FImpl->Db, rc, msg);
}

int TSqliteStatement::ColumnCount() const {
    return sqlite3_column_count(FImpl->Stmt);
}

namespace {
String Str(const char* s) {
    return s ? String(s) : String();
}
} // namespace

String TSqliteStatement::ColumnName(int column) const {
    return Str(sqlite3_column_name(FImpl->Stmt, column));
}
String TSqliteStatement::ColumnDeclType(int column) const {
    return Str(sqlite3_column_decltype(FImpl->Stmt, column));
}
String TSqliteStatement::ColumnTable(int column) const {
    return Str(sqlite3_column_table_name(FImpl->Stmt, column));
}
String TSqliteStatement::ColumnOrigin(int column) const {
    return Str(sqlite3_column_origin_name(FImpl->Stmt, column));
}
int TSqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(FImpl->Stmt, column);
}
Int64 TSqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(FImpl->Stmt, column);
}
double TSqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(FImpl->Stmt, column);
}

const char* TSqliteStatement::ColumnText(int column, size_t& length) const {
    const unsigned char* t = sqlite3_column_text(FImpl->Stmt, column);
    length = static_cast<size_t>(sqlite3_column_bytes(FImpl->Stmt, column));
    return t ? reinterpret_cast<const char*>(t) : "";
}

String TSqliteStatement::ColumnBlob(int column) const {
    const void* b = sqlite3_column_blob(FImpl->Stmt, column);
    const int n = sqlite3_column_bytes(FImpl->Stmt, column);
    return b ? String(static_cast<const char*>(b), static_cast<size_t>(n)) : String();
}

Variant TSqliteStatement::ColumnValue(int column) const {
    switch (ColumnType(column)) {
    case SQLITE_INTEGER:
        return Variant(ColumnInt64(column));
    case SQLITE_FLOAT:
        return Variant(ColumnDouble(column));
    case SQLITE_TEXT: {
        size_t n = 0;
        const char* t = ColumnText(column, n);
        return Variant(String(t, n));
    }
    case SQLITE_BLOB:
        return Variant(ColumnBlob(column));
    default:
        return Null();
    }
}

bool TSqliteStatement::ColumnMoney(int column, Currency& value) const {
    const int type = ColumnType(column);
    if (type == SQLITE_INTEGER) {
        const Int64 whole = ColumnInt64(column);
        if (whole > -922337203685477LL && whole < 922337203685477LL) {
            value = Currency::FromRaw(whole * 10000);
            return true;
        }
    }
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return false;
    value = StorageToMoney(ColumnDouble(column));
    return true;
}

bool TSqliteStatement::TableColumnInfo(const String& table, const String& column, TColumnInfo& info) const {
    const char* decl = nullptr;
    const char* coll = nullptr;
    int notNull = 0, pk = 0, autoinc = 0;
    if (sqlite3_table_column_metadata(FImpl->Db, nullptr, table.c_str(), column.c_str(), &decl, &coll,
                                      &notNull, &pk, &autoinc) != SQLITE_OK)
        return false;
    info.DeclType = Str(decl);
    info.NotNull = notNull != 0;
    info.PrimaryKey = pk != 0;
    info.AutoIncrement = autoinc != 0;
    return true;
}
