#include "office/WorkbookReader.h"

#include "office/OfficeLibraries.h"
#include "office/WorkbookCells.h"
#include "office/WorkbookScan.h"

#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The answer for a FreeXL error code.
String OpenFailure(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return ReaderFailure(TWorkbookProblem::NotFound, "the file does not exist");
    case FREEXL_INSUFFICIENT_MEMORY:
        return ReaderFailure(TWorkbookProblem::TooLarge, "not enough memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return ReaderFailure(TWorkbookProblem::NotAWorkbook, "the file is not a workbook");
    default:
        return ReaderFailure(TWorkbookProblem::Damaged, "the workbook is damaged (" + IntToStr(code) + ")");
    }
}

const String DamagedReason = "the workbook is damaged";
const String ProtectedReason = "it is protected by a password";

// The workbook as the child sends it: "K", then per sheet its name, rows, columns and cells
// (a flag byte, then the text); or a failure (ReaderFailure).
void PutNumber(String& out, size_t value) {
    const uint32_t n = static_cast<uint32_t>(value);
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
}

void PutText(String& out, const String& text) {
    PutNumber(out, text.size());
    out += text;
}

String CellTextOf(const FreeXL_CellValue& value) {
    switch (value.type) {
    case FREEXL_CELL_INT:
        return IntToStr(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return WorkbookNumberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return value.value.text_value ? String(value.value.text_value) : String();
    default:
        return String();
    }
}

} // namespace

namespace {

// Where a cell stands, as a message names it: the sheet, then the row and column counted from 1.
String CellPlace(const String& sheet, uint32_t row, uint32_t col) {
    return "sheet \"" + sheet + "\", row " + IntToStr(static_cast<int>(row) + 1) + ", column " +
           IntToStr(static_cast<int>(col) + 1);
}

// Why FreeXL gave up on a workbook the scan read: the first cell whose text runs over three
// records or more (FreeXL cannot take such a text), or "" when there is none.
String LongTextPlace(const TWorkbookScan& scan) {
    for (const TWorkbookScanSheet& sheet : scan.Sheets)
        for (const TWorkbookScanSheet::TSharedCell& cell : sheet.SharedTexts)
            if (cell.Text < scan.Long.size() && scan.Long[cell.Text])
                return "the text of " + CellPlace(sheet.Name, cell.Row, cell.Col) + " is longer than the reader takes";
    return String();
}

// Why FreeXL gave up on a workbook the scan read: a text it cannot take, a sheet that states far
// more cells than it holds (as FreeXL read it), or sheets whose cells lie so far apart that
// FreeXL's tables for them, from each sheet's first row and column to its last, go beyond the
// reading process's bound (more cells than a whole sheet has). statedAsHeld: FreeXL read the copy
// whose sheets state the rows and columns they hold (WriteCopyForFreeXL).
String WhyUnread(const TWorkbookScan& scan, bool statedAsHeld) {
    const String place = LongTextPlace(scan);
    if (!place.empty()) return place;
    uint64_t reached = 0;
    for (const TWorkbookScanSheet& sheet : scan.Sheets) {
        const bool asHeld = statedAsHeld && sheet.StatesMoreThanItHolds();
        const uint32_t rows = asHeld ? std::min(sheet.StatedRows, sheet.Rows) : sheet.StatedRows;
        const uint32_t cols = asHeld ? std::min(sheet.StatedCols, sheet.Cols) : sheet.StatedCols;
        if (uint64_t(rows) * cols > 4 * (uint64_t(sheet.Rows) * sheet.Cols + 65536))
            return "the sheet \"" + sheet.Name + "\" states " + std::to_string(sheet.StatedRows) + " rows and " +
                   std::to_string(sheet.StatedCols) + " columns but holds " + std::to_string(sheet.Rows) +
                   " rows and " + std::to_string(sheet.Cols) + " columns";
        reached += uint64_t(rows) * cols;
    }
    if (reached > uint64_t(WorkbookMaxRows) * WorkbookMaxCols)
        return "its sheets reach " + std::to_string(reached) + " cells from their first rows and columns to their "
               "last, more than the " + std::to_string(uint64_t(WorkbookMaxRows) * WorkbookMaxCols) +
               " of a whole sheet";
    return String();
}

String NoColumns(const String& sheet, uint32_t rows) {
    return ReaderFailure(TWorkbookProblem::Damaged, "the sheet \"" + sheet + "\" states " +
                                                        std::to_string(rows) + " rows but no columns");
}

// The scan's shared text of a cell; nullptr when the cell takes none.
const String* SharedText(const TWorkbookScan& scan, const TWorkbookScanSheet* sheet, uint32_t row, uint32_t col) {
    uint32_t index = 0;
    if (!sheet || !sheet->SharedText(row, col, index) || index >= scan.Texts.size()) return nullptr;
    return &scan.Texts[index];
}

} // namespace

String ReaderFailure(TWorkbookProblem problem, const String& reason) {
    return String("E") + static_cast<char>('a' + static_cast<int>(problem)) + reason;
}

TWorkbookProblem FailureProblem(const String& answer) {
    const int code = answer.size() > 1 ? answer[1] - 'a' : -1;
    return code >= 0 && code <= static_cast<int>(TWorkbookProblem::NoReader)
               ? static_cast<TWorkbookProblem>(code)
               : TWorkbookProblem::Damaged;
}

String FailureReason(const String& answer) {
    return answer.size() > 2 ? answer.substr(2) : String(DamagedReason);
}

String ReadWorkbookCells(const String& fileName) {
    const TFreeXLLibrary& xl = FreeXLLibrary();
    // The workbook's own records, read beside FreeXL: shared texts whole and the rows that hold
    // cells (WorkbookScan.h).
    const TWorkbookScan scan = ScanWorkbook(fileName);
    if (scan.Damaged) return ReaderFailure(TWorkbookProblem::Damaged, DamagedReason);
    // Refused before FreeXL opens it: FreeXL makes room for every cell the sheets' dimension
    // records state before it looks at the password, so a protected file stating the largest
    // sheet would cost seconds and hundreds of megabytes only to be refused.
    if (scan.Protected) return ReaderFailure(TWorkbookProblem::Protected, ProtectedReason);
    // A sheet that states rows but no columns cannot come from a spreadsheet program.
    for (const TWorkbookScanSheet& sheet : scan.Ok ? scan.Sheets : std::vector<TWorkbookScanSheet>())
        if (sheet.StatedRows > 0 && sheet.StatedCols == 0) return NoColumns(sheet.Name, sheet.StatedRows);
    // FreeXL cuts or misreads a text that runs over several records, or gives up on the
    // workbook: it reads a copy whose shared texts are all a blank instead, and the cells that
    // take a shared text get the scan's. And it makes room for every cell a sheet's dimension
    // record states, however few the file holds: the copy states the rows and columns that do.
    String readFrom = fileName;
    String copy;
    const bool statesMore = scan.Ok && std::any_of(scan.Sheets.begin(), scan.Sheets.end(), [](const TWorkbookScanSheet& s) {
                                return s.StatesMoreThanItHolds();
                            });
    if (scan.Ok && (scan.HasLongText() || statesMore)) {
        const char* folder = std::getenv("TMPDIR");
        copy = String(folder && *folder ? folder : "/tmp") + "/orvanta-xlsread-XXXXXX";
        const int fd = ::mkstemp(copy.data());
        if (fd >= 0) {
            ::close(fd);
            if (WriteCopyForFreeXL(fileName, scan, scan.HasLongText(), copy)) readFrom = copy;
        } else {
            copy.clear();
        }
    }
    const TScopeExit removeCopy([&copy] {
        if (!copy.empty()) ::unlink(copy.c_str());
    });
    const void* handle = nullptr;
    const int opened = xl.freexl_open(readFrom.c_str(), &handle);
    if (opened != FREEXL_OK) {
        if (handle) xl.freexl_close(handle);
        return OpenFailure(opened);
    }
    // FreeXL answers a string record of more than two continuations (a cell text beyond some
    // 16,400 characters) with success and no workbook.
    if (!handle) {
        const String why = scan.Ok ? WhyUnread(scan, statesMore && readFrom == copy) : String();
        return why.empty() ? ReaderFailure(TWorkbookProblem::Damaged,
                                           "the workbook is damaged or larger than the reader takes")
                           : ReaderFailure(TWorkbookProblem::TooLarge, why);
    }
    String out = "K";
    // About as long as the file: room for it at once spares copying it over as it grows.
    struct stat file {};
    if (::stat(fileName.c_str(), &file) == 0) out.reserve(static_cast<size_t>(file.st_size) + 65536);
    unsigned int info = 0;
    unsigned int sheets = 0;
    if (xl.freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK)
        out = ReaderFailure(TWorkbookProblem::Damaged, DamagedReason);
    else if (info == FREEXL_BIFF_OBFUSCATED)
        out = ReaderFailure(TWorkbookProblem::Protected, ProtectedReason);
    else if (xl.freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        out = ReaderFailure(TWorkbookProblem::Damaged, DamagedReason);
    for (unsigned int s = 0; out[0] == 'K' && s < sheets; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (xl.freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) != FREEXL_OK ||
            xl.freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK ||
            xl.freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
            out = ReaderFailure(TWorkbookProblem::Damaged, DamagedReason);
            break;
        }
        const String sheetName = name ? name : "";
        if (rows > 0 && cols == 0) {
            out = NoColumns(sheetName, rows);
            break;
        }
        // The rows the file really holds bound the work, whatever its dimension record states: no
        // more than a sheet holds, and no more than its cell records reach.
        const TWorkbookScanSheet* own = scan.Ok ? scan.Sheet(sheetName) : nullptr;
        rows = std::min<unsigned>(rows, own ? own->Rows : WorkbookMaxRows);
        cols = static_cast<unsigned short>(std::min<unsigned>(cols, own ? own->Cols : WorkbookMaxCols));
        PutText(out, sheetName);
        PutNumber(out, rows);
        PutNumber(out, cols);
        for (unsigned int r = 0; r < rows && out[0] == 'K'; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                // FreeXL cuts or misreads long shared texts: the scan's own are whole.
                if (const String* shared = scan.Texts.empty() ? nullptr : SharedText(scan, own, r, c)) {
                    out += shared->empty() ? '\0' : '\1';
                    if (!shared->empty()) PutText(out, *shared);
                    continue;
                }
                FreeXL_CellValue value{};
                if (xl.freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) {
                    out = ReaderFailure(TWorkbookProblem::Damaged,
                                        "the cell " + CellPlace(sheetName, r, c) + " is damaged");
                    break;
                }
                const String text = CellTextOf(value);
                out += text.empty() ? '\0' : '\1';
                if (!text.empty()) PutText(out, text);
            }
    }
    xl.freexl_close(handle);
    return out;
}

void BoundReaderMemory(const String& fileName) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of address space for itself.
    (void)fileName;
#else
    struct stat info {};
    const size_t size = ::stat(fileName.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
    size_t now = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long pages = 0;
        if (std::fscanf(statm, "%lu", &pages) == 1) now = pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        std::fclose(statm);
    }
    const size_t perByte = std::min(size, SIZE_MAX / 64) * WorkbookReadMemoryPerByte;
    const size_t bound = now + WorkbookReadBaseMemory + WorkbookReadSheetMemory + perByte;
    const rlimit limit{bound, bound};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

namespace {

bool WriteAll(int fd, const String& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The reading process: the helper program beside the running one when it is there (started
// afresh, it costs the same however large this process has grown), else a fork of this process.
// The answer, or -1 with *failure set, and the read end of its pipe in *output.
pid_t StartReader(const String& fileName, const String& helper, int* output, String* failure) {
    if (helper.empty()) FreeXLLibrary(); // loaded here, not in the child; raises when not installed
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *failure = ReaderFailure(TWorkbookProblem::NoReader, "cannot read the workbook (no pipe)");
        return -1;
    }
    pid_t child = -1;
    if (!helper.empty()) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The helper starts with no signal blocked, whatever this thread blocks.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        const char* argv[] = {helper.c_str(), fileName.c_str(), nullptr};
        // The helper's heap grows in large steps backed by huge pages where the system offers
        // them: a fresh process otherwise spends most of its time faulting in FreeXL's many small
        // blocks page by page. Settings the user gave the C library stand.
        std::vector<char*> environment;
        bool tunablesGiven = false;
        for (char** e = environ; *e; ++e) {
            tunablesGiven = tunablesGiven || std::strncmp(*e, "GLIBC_TUNABLES=", 15) == 0;
            environment.push_back(*e);
        }
        static char heapTunables[] = "GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.top_pad=16777216";
        if (!tunablesGiven) environment.push_back(heapTunables);
        environment.push_back(nullptr);
        if (posix_spawn(&child, helper.c_str(), &actions, &attributes, const_cast<char**>(argv), environment.data()) != 0)
            child = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    } else {
        child = fork();
        if (child == 0) {
            close(fds[0]);
            signal(SIGPIPE, SIG_IGN);
            BoundReaderMemory(fileName);
            const bool written = WriteAll(fds[1], ReadWorkbookCells(fileName));
            _exit(written ? 0 : 1);
        }
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        *failure = ReaderFailure(TWorkbookProblem::NoReader, "cannot read the workbook (no process)");
        return -1;
    }
    *output = fds[0];
    return child;
}

} // namespace

String ReadWorkbookApart(const String& fileName, const String& helper) {
    int output = -1;
    String failure;
    const pid_t child = StartReader(fileName, helper, &output, &failure);
    if (child < 0) return failure;
    String data;
    // What the child sends is about as large as the file: room for it saves copying it over.
    struct stat info {};
    if (::stat(fileName.c_str(), &info) == 0) data.reserve(static_cast<size_t>(info.st_size) * 2);
    char buffer[65536];
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WorkbookReadTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd waitFor{output, POLLIN, 0};
        const int ready = poll(&waitFor, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t n = read(output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    close(output);
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) return ReaderFailure(TWorkbookProblem::TimedOut, "the workbook could not be read in time");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || data.empty())
        return ReaderFailure(TWorkbookProblem::Damaged, DamagedReason);
    return data;
}

namespace {

// Reads what ReadWorkbookApart collected; false when it is cut short.
class TWorkbookData {
public:
    explicit TWorkbookData(const String& data) : FData(data) {}
    bool Number(size_t& value) {
        uint32_t n = 0;
        if (FAt + sizeof n > FData.size()) return false;
        std::memcpy(&n, FData.data() + FAt, sizeof n);
        FAt += sizeof n;
        value = n;
        return true;
    }
    bool Text(String& text) {
        size_t length = 0;
        if (!Number(length) || FAt + length > FData.size()) return false;
        text.assign(FData, FAt, length);
        FAt += length;
        return true;
    }
    bool Byte(char& value) {
        if (FAt >= FData.size()) return false;
        value = FData[FAt++];
        return true;
    }
    bool AtEnd() const { return FAt == FData.size(); }
    size_t Position() const { return FAt; }
    // Passes over a text.
    bool Skip() {
        size_t length = 0;
        if (!Number(length) || FAt + length > FData.size()) return false;
        FAt += length;
        return true;
    }

private:
    const String& FData;
    size_t FAt = 1;
};

} // namespace

String WorkbookReaderHelper() {
    static const String helper = [] {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return String();
        self[n] = '\0';
        const String path = IncludeTrailingPathDelimiter(ExtractFileDir(String(self))) + WorkbookReaderHelperName;
        return ::access(path.c_str(), X_OK) == 0 ? path : String();
    }();
    return helper;
}

String WorkbookNumberText(double value) {
    if (!std::isfinite(value)) return String();
    // Whole numbers of up to 15 digits as integers (phone numbers, room codes).
    // Below 1e15 such a double holds the integer exactly: its digits are those "%.0f" prints,
    // without going through the C library's formatting (-0 reads "0").
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr;
        return String(buffer, end);
    }
    // A number's general form reads only the separators, which are fixed here: the settings are
    // made once.
    static const TFormatSettings fs = [] {
        TFormatSettings settings = FormatSettings();
        settings.DecimalSeparator = '.';
        settings.ThousandSeparator = ',';
        return settings;
    }();
    return FloatToStr(value, fs);
}

bool TWorkbookReader::HasWorkbookSignature(const String& fileName) {
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return false;
    unsigned char head[8] = {};
    const size_t read = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return read == sizeof head && std::memcmp(head, signature, sizeof head) == 0;
}

namespace {

// Whether the file starts as a zip archive does (a newer workbook is one).
bool HasZipSignature(const String& fileName) {
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return false;
    char head[4] = {};
    const size_t read = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return read == sizeof head && std::memcmp(head, "PK\x03\x04", sizeof head) == 0;
}

} // namespace

TWorkbookReader::TWorkbookReader(const String& fileName) {
    const String cannot = "Cannot open the workbook " + fileName + ": ";
    const auto refuse = [&cannot](TWorkbookProblem problem, const String& reason) {
        throw EWorkbookUnreadable(problem, cannot + reason, reason);
    };
    if (fileName.empty() || !FileExists(fileName))
        refuse(TWorkbookProblem::NotFound, "the file does not exist");
    struct stat info {};
    if (::stat(fileName.c_str(), &info) == 0 && info.st_size == 0)
        refuse(TWorkbookProblem::Empty, "the file is empty");
    if (!HasWorkbookSignature(fileName)) {
        if (HasZipSignature(fileName))
            refuse(TWorkbookProblem::NewerWorkbook,
                   "the file is a zip archive (a newer workbook or another archive)");
        refuse(TWorkbookProblem::NotAWorkbook, "the file is not a workbook");
    }
    FData = ReadWorkbookApart(fileName, WorkbookReaderHelper());
    if (FData[0] != 'K') refuse(FailureProblem(FData), FailureReason(FData));
    if (FData.size() > UINT32_MAX) refuse(TWorkbookProblem::TooLarge, "the workbook is too large");
    TWorkbookData in(FData);
    while (!in.AtEnd()) {
        TSheet sheet;
        size_t rows = 0, cols = 0;
        if (!in.Text(sheet.Name) || !in.Number(rows) || !in.Number(cols))
            refuse(TWorkbookProblem::Damaged, DamagedReason);
        // What the reading process sends is bounded by what a sheet holds.
        if (rows > WorkbookMaxRows || cols > WorkbookMaxCols)
            refuse(TWorkbookProblem::Damaged, DamagedReason);
        sheet.Rows = static_cast<int>(rows);
        sheet.Cols = static_cast<int>(cols);
        const size_t cells = rows * cols;
        sheet.At.assign(cells, 0);
        for (size_t i = 0; i < cells; ++i) {
            char flag = 0;
            if (!in.Byte(flag)) refuse(TWorkbookProblem::Damaged, DamagedReason);
            if (flag != '\1') continue;
            sheet.At[i] = static_cast<uint32_t>(in.Position());
            if (!in.Skip()) refuse(TWorkbookProblem::Damaged, DamagedReason);
        }
        FSheets.push_back(std::move(sheet));
    }
}

TWorkbookReader::~TWorkbookReader() = default;

int TWorkbookReader::SheetCount() const {
    return static_cast<int>(FSheets.size());
}

String TWorkbookReader::SheetName(int index) const {
    if (index < 0 || index >= SheetCount()) throw EWorkbookError("Sheet index out of range: " + IntToStr(index));
    return FSheets[static_cast<size_t>(index)].Name;
}

void TWorkbookReader::SelectSheet(int index) {
    if (index < 0 || index >= SheetCount()) throw EWorkbookError("Sheet index out of range: " + IntToStr(index));
    FSheet = &FSheets[static_cast<size_t>(index)];
    FRows = FSheet->Rows;
    FCols = FSheet->Cols;
}

String TWorkbookReader::CellText(int row, int col) const {
    return String(CellView(row, col));
}

std::string_view TWorkbookReader::CellView(int row, int col) const {
    if (CellEmpty(row, col)) return {};
    const uint32_t at = FSheet->At[static_cast<size_t>(row) * static_cast<size_t>(FCols) + static_cast<size_t>(col)];
    uint32_t length = 0;
    std::memcpy(&length, FData.data() + at, sizeof length);
    return std::string_view(FData).substr(at + sizeof length, length);
}

bool TWorkbookReader::CellEmpty(int row, int col) const {
    if (!FSheet || row < 0 || row >= FRows || col < 0 || col >= FCols) return true;
    return FSheet->At[static_cast<size_t>(row) * static_cast<size_t>(FCols) + static_cast<size_t>(col)] == 0;
}
