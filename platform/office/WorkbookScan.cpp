#include "office/WorkbookScan.h"

#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;

// A file mapped for reading; not Ok when it cannot be opened or mapped (an empty file included).
class TMappedFile {
public:
    explicit TMappedFile(const String& fileName) {
        const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* at = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (at != MAP_FAILED) {
                FData = static_cast<const char*>(at);
                FSize = static_cast<size_t>(info.st_size);
            }
        }
        ::close(fd);
    }
    ~TMappedFile() {
        if (FData) ::munmap(const_cast<char*>(FData), FSize);
    }
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    bool Ok() const { return FData != nullptr; }
    std::string_view View() const { return std::string_view(FData, FSize); }

private:
    const char* FData = nullptr;
    size_t FSize = 0;
};

// The compound file around the workbook: its sectors, allocation tables and directory, read only
// as far as they lie inside the file (a chain that leaves it, or loops, ends the stream).
class TCompoundFile {
public:
    explicit TCompoundFile(std::string_view bytes) : FBytes(bytes) {}

    // The named stream of the root storage ("Workbook"); false when it is not there.
    bool Stream(const String& wanted, std::string& out) {
        if (FBytes.size() < 512 || std::memcmp(FBytes.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0) return false;
        const auto* h = Bytes(0);
        const unsigned shift = U16(h + 0x1E);
        if (shift != 9 && shift != 12) return false;
        FSector = size_t(1) << shift;
        if (!ReadFat(h)) return false;
        std::string directory;
        Chain(FFat, U32(h + 0x30), directory, [this](uint32_t s) { return SectorAt(s); }, FSector);
        const uint32_t cutoff = U32(h + 0x38);
        std::string miniFatBytes;
        Chain(FFat, U32(h + 0x3C), miniFatBytes, [this](uint32_t s) { return SectorAt(s); }, FSector);
        for (size_t i = 0; i + 4 <= miniFatBytes.size(); i += 4)
            FMiniFat.push_back(U32(reinterpret_cast<const unsigned char*>(miniFatBytes.data()) + i));
        std::string ministream;
        for (size_t e = 0; e + 128 <= directory.size(); e += 128) {
            const auto* entry = reinterpret_cast<const unsigned char*>(directory.data()) + e;
            const unsigned type = entry[0x42];
            const uint32_t start = U32(entry + 0x74);
            const uint32_t size = U32(entry + 0x78);
            if (type == 5) { // the root: its stream holds the small streams
                Chain(FFat, start, ministream, [this](uint32_t s) { return SectorAt(s); }, FSector);
                continue;
            }
            if (type != 2 || Name(entry) != wanted) continue;
            out.reserve(std::min<size_t>(size, FBytes.size()));
            if (size < cutoff) {
                const std::string& mini = ministream;
                Chain(FMiniFat, start, out,
                      [&mini](uint32_t s) -> std::pair<const unsigned char*, size_t> {
                          const size_t at = size_t(s) * 64;
                          if (at + 64 > mini.size()) return {nullptr, 0};
                          return {reinterpret_cast<const unsigned char*>(mini.data()) + at, 64};
                      },
                      64);
            } else {
                Chain(FFat, start, out,
                      [this](uint32_t s) {
                          const auto sector = SectorAt(s);
                          if (sector.first) FStreamSectors.push_back(size_t(sector.first - Bytes(0)));
                          return sector;
                      },
                      FSector);
            }
            if (out.size() < size) return false;
            out.resize(size);
            return true;
        }
        return false;
    }

    // The file offsets of the sectors of the stream Stream found, when it lies in sectors.
    const std::vector<size_t>& StreamSectors() const { return FStreamSectors; }
    size_t SectorSize() const { return FSector; }

private:
    const unsigned char* Bytes(size_t at) const { return reinterpret_cast<const unsigned char*>(FBytes.data()) + at; }

    std::pair<const unsigned char*, size_t> SectorAt(uint32_t sector) const {
        const size_t at = (size_t(sector) + 1) * FSector;
        if (sector >= kEndOfChain - 16 || at + FSector > FBytes.size()) return {nullptr, 0};
        return {Bytes(at), FSector};
    }

    bool ReadFat(const unsigned char* h) {
        std::vector<uint32_t> fatSectors;
        const uint32_t count = U32(h + 0x2C);
        for (unsigned i = 0; i < 109 && fatSectors.size() < count; ++i)
            fatSectors.push_back(U32(h + 0x4C + 4 * i));
        // Further entries of the list in sectors of their own, each ending with the next one.
        uint32_t next = U32(h + 0x44);
        for (size_t guard = 0; fatSectors.size() < count && next < kEndOfChain && guard < FBytes.size() / FSector; ++guard) {
            const auto [p, n] = SectorAt(next);
            if (!p) return false;
            for (size_t i = 0; i + 4 < n && fatSectors.size() < count; i += 4)
                fatSectors.push_back(U32(p + i));
            next = U32(p + n - 4);
        }
        for (uint32_t s : fatSectors) {
            const auto [p, n] = SectorAt(s);
            if (!p) return false;
            for (size_t i = 0; i + 4 <= n; i += 4)
                FFat.push_back(U32(p + i));
        }
        return !FFat.empty();
    }

    // Appends the sectors of a chain; each sector is taken once at most.
    template <class F> void Chain(const std::vector<uint32_t>& table, uint32_t start, std::string& out, F sector, size_t unit) {
        std::vector<bool> seen(table.size(), false);
        for (uint32_t s = start; s < table.size() && !seen[s]; s = table[s]) {
            seen[s] = true;
            const auto [p, n] = sector(s);
            if (!p) return;
            out.append(reinterpret_cast<const char*>(p), std::min(n, unit));
        }
    }

    static String Name(const unsigned char* entry) {
        const unsigned length = std::min<unsigned>(U16(entry + 0x40), 64);
        WideString name;
        for (unsigned i = 0; i + 1 < length; i += 2) {
            const char16_t c = static_cast<char16_t>(U16(entry + i));
            if (!c) break;
            name += c;
        }
        return WideToUtf8(name);
    }

    std::string_view FBytes;
    size_t FSector = 512;
    std::vector<uint32_t> FFat;
    std::vector<uint32_t> FMiniFat;
    std::vector<size_t> FStreamSectors;
};

// The workbook stream's records: type and data.
struct TRecord {
    uint16_t Type = 0;
    const unsigned char* Data = nullptr;
    size_t Size = 0;
};

class TRecords {
public:
    TRecords(const std::string& stream, size_t at) : FStream(stream), FAt(at) {}
    bool Next(TRecord& record) {
        if (FAt + 4 > FStream.size()) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(FStream.data()) + FAt;
        record.Type = U16(p);
        record.Size = U16(p + 2);
        if (FAt + 4 + record.Size > FStream.size()) {
            FBroken = true;
            return false;
        }
        record.Data = p + 4;
        FAt += 4 + record.Size;
        return true;
    }
    // The next record when it is of that type (it is then taken).
    bool NextIs(uint16_t type, TRecord& record) {
        const size_t at = FAt;
        if (Next(record) && record.Type == type) return true;
        FAt = at;
        return false;
    }

    // A record ran past the stream.
    bool Broken() const { return FBroken; }
    // Where the next record starts.
    size_t Position() const { return FAt; }

private:
    const std::string& FStream;
    size_t FAt;
    bool FBroken = false;
};

constexpr uint16_t kBof = 0x0809, kEof = 0x000A, kBoundSheet = 0x0085, kSst = 0x00FC, kContinue = 0x003C,
                   kFilePass = 0x002F, kLabelSst = 0x00FD, kDimensions = 0x0200;

// The shared texts: a string runs on into the records that continue the table; where its
// characters cross into the next record, that record starts with a byte telling their width anew.
class TSharedTexts {
public:
    void Add(const TRecord& record) { FParts.push_back({record.Data, record.Size}); }

    // Reads the table's texts: with keepTexts into scan.Texts, else only whether each runs over
    // three records or more (into scan.Long).
    bool Read(TWorkbookScan& scan, bool keepTexts) {
        if (FParts.empty() || FParts[0].second < 8) return false;
        FPart = 0;
        FAt = 8;
        const uint32_t unique = U32(FParts[0].first + 4);
        for (uint32_t i = 0; i < unique; ++i) {
            unsigned char head[3];
            if (!Take(head, 3)) return i > 0 && AtEnd(); // fewer texts than the count: keep those read
            const size_t partBefore = FPart;
            const uint16_t chars = U16(head);
            const unsigned flags = head[2];
            uint16_t runs = 0;
            uint32_t extra = 0;
            unsigned char field[4];
            if (flags & 0x08) {
                if (!Take(field, 2)) return false;
                runs = U16(field);
            }
            if (flags & 0x04) {
                if (!Take(field, 4)) return false;
                extra = U32(field);
            }
            String text;
            if (!Characters(chars, flags & 0x01, keepTexts ? &text : nullptr)) return false;
            if (!Skip(size_t(runs) * 4 + extra)) return false;
            if (keepTexts)
                scan.Texts.push_back(std::move(text));
            else
                scan.Long.push_back(FPart >= partBefore + 2);
        }
        return true;
    }

private:
    bool AtEnd() const { return FPart >= FParts.size() || (FPart + 1 == FParts.size() && FAt >= FParts[FPart].second); }

    // Raw bytes, across records.
    bool Take(unsigned char* out, size_t n) {
        while (n > 0) {
            if (FPart >= FParts.size()) return false;
            if (FAt >= FParts[FPart].second) {
                ++FPart;
                FAt = 0;
                continue;
            }
            const size_t k = std::min(n, FParts[FPart].second - FAt);
            std::memcpy(out, FParts[FPart].first + FAt, k);
            out += k;
            n -= k;
            FAt += k;
        }
        return true;
    }
    bool Skip(size_t n) {
        while (n > 0) {
            if (FPart >= FParts.size()) return false;
            const size_t k = std::min(n, FParts[FPart].second - FAt);
            n -= k;
            FAt += k;
            if (n > 0) {
                ++FPart;
                FAt = 0;
            }
        }
        return true;
    }
    // The characters of a text (passed over when text is nullptr).
    bool Characters(size_t count, bool wide, String* text) {
        // ASCII characters go into the text as they are; the first other one turns the text so
        // far into UTF-16, which is turned into UTF-8 at the end.
        String narrow;
        WideString chars;
        bool asWide = false;
        size_t got = 0;
        while (got < count) {
            if (FPart >= FParts.size()) return false;
            if (FAt >= FParts[FPart].second) {
                // The characters go on in the next record, which tells their width first.
                if (++FPart >= FParts.size() || FParts[FPart].second == 0) return false;
                wide = FParts[FPart].first[0] & 0x01;
                FAt = 1;
                continue;
            }
            const unsigned char* p = FParts[FPart].first + FAt;
            const size_t room = (FParts[FPart].second - FAt) / (wide ? 2 : 1);
            if (room == 0) return false; // half a wide character
            const size_t k = std::min(count - got, room);
            if (!text) {
                // Passed over, noting a NUL character.
                if (wide) {
                    for (size_t i = 0; i < k && !FNul; ++i)
                        FNul = U16(p + 2 * i) == 0;
                } else {
                    FNul = FNul || std::memchr(p, 0, k) != nullptr;
                }
            } else if (!asWide && !wide && std::all_of(p, p + k, [](unsigned char c) { return c < 0x80; })) {
                narrow.append(reinterpret_cast<const char*>(p), k);
            } else {
                if (!asWide) {
                    chars.assign(narrow.begin(), narrow.end());
                    asWide = true;
                }
                for (size_t i = 0; i < k; ++i)
                    chars += wide ? static_cast<char16_t>(U16(p + 2 * i)) : static_cast<char16_t>(p[i]);
            }
            got += k;
            FAt += k * (wide ? 2 : 1);
        }
        if (text) *text = asWide ? WideToUtf8(chars) : std::move(narrow);
        return true;
    }

public:
    // A text passed over held a NUL character.
    bool FoundNul() const { return FNul; }

private:
    std::vector<std::pair<const unsigned char*, size_t>> FParts;
    size_t FPart = 0;
    size_t FAt = 0;
    bool FNul = false;
};

// The cell records that start with their row and column; a record of several cells (0x00BD,
// 0x00BE) ends with its last column.
bool IsCellRecord(uint16_t type) {
    switch (type) {
    case 0x0006: case 0x00BD: case 0x00BE: case 0x00D6: case 0x00FD:
    case 0x0201: case 0x0203: case 0x0204: case 0x0205: case 0x027E:
        return true;
    default:
        return false;
    }
}

// False when a record of the sheet runs past the stream.
// The cells that take a shared text are listed only when withTexts is true.
bool ScanSheet(const std::string& stream, size_t at, TWorkbookScanSheet& sheet, bool withTexts) {
    TRecords records(stream, at);
    TRecord record;
    if (!records.Next(record) || record.Type != kBof) return !records.Broken();
    int depth = 1; // a chart inside a sheet brings its own BOF and EOF
    while (depth > 0 && records.Next(record)) {
        if (record.Type == kBof) {
            ++depth;
            continue;
        }
        if (record.Type == kEof) {
            --depth;
            continue;
        }
        if (depth == 1 && record.Type == kDimensions && record.Size >= 12) {
            sheet.StatedRows = U32(record.Data + 4);
            sheet.StatedCols = U16(record.Data + 10);
            sheet.DimensionsAt = static_cast<size_t>(record.Data - reinterpret_cast<const unsigned char*>(stream.data()));
        }
        if (depth != 1 || !IsCellRecord(record.Type) || record.Size < 6) continue;
        const uint32_t row = U16(record.Data);
        uint32_t lastCol = U16(record.Data + 2);
        if (record.Type == 0x00BD || record.Type == 0x00BE) lastCol = U16(record.Data + record.Size - 2);
        sheet.Rows = std::max(sheet.Rows, row + 1);
        sheet.Cols = std::max(sheet.Cols, lastCol + 1);
        if (withTexts && record.Type == kLabelSst && record.Size >= 10)
            sheet.SharedTexts.push_back({row, U16(record.Data + 2), U32(record.Data + 6)});
    }
    // Cells come row by row; a cell written twice takes its last record.
    const auto before = [](const TWorkbookScanSheet::TSharedCell& a, const TWorkbookScanSheet::TSharedCell& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col;
    };
    auto& cells = sheet.SharedTexts;
    if (!std::is_sorted(cells.begin(), cells.end(), before)) std::stable_sort(cells.begin(), cells.end(), before);
    std::vector<TWorkbookScanSheet::TSharedCell> unique;
    for (size_t i = 0; i < cells.size(); ++i)
        if (i + 1 == cells.size() || before(cells[i], cells[i + 1])) unique.push_back(cells[i]);
    if (unique.size() != cells.size()) cells.swap(unique);
    return !records.Broken();
}

String SheetName(const TRecord& record) {
    if (record.Size < 8) return String();
    const size_t count = record.Data[6];
    const bool wide = record.Data[7] & 0x01;
    WideString name;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 8 + i * (wide ? 2 : 1);
        if (at + (wide ? 2 : 1) > record.Size) break;
        name += wide ? static_cast<char16_t>(U16(record.Data + at)) : static_cast<char16_t>(record.Data[at]);
    }
    return WideToUtf8(name);
}

} // namespace

bool TWorkbookScanSheet::SharedText(uint32_t row, uint32_t col, uint32_t& text) const {
    const auto it = std::lower_bound(SharedTexts.begin(), SharedTexts.end(), std::pair(row, col),
                                     [](const TSharedCell& cell, const std::pair<uint32_t, uint32_t>& at) {
                                         return cell.Row != at.first ? cell.Row < at.first : cell.Col < at.second;
                                     });
    if (it == SharedTexts.end() || it->Row != row || it->Col != col) return false;
    text = it->Text;
    return true;
}

const TWorkbookScanSheet* TWorkbookScan::Sheet(const String& name) const {
    for (const TWorkbookScanSheet& sheet : Sheets)
        if (sheet.Name == name) return &sheet;
    return nullptr;
}

TWorkbookScan ScanWorkbook(const String& fileName) {
    TWorkbookScan scan;
    std::string stream;
    {
        // The file mapped, not read into memory of its own: only its workbook stream is copied.
        const TMappedFile bytes(fileName);
        if (!bytes.Ok()) return scan;
        TCompoundFile file(bytes.View());
        if (!file.Stream("Workbook", stream)) return scan;
        scan.SectorSize = file.SectorSize();
        scan.StreamSectors = file.StreamSectors();
    }
    TRecords records(stream, 0);
    TRecord record;
    if (!records.Next(record) || record.Type != kBof) return scan;
    std::vector<uint32_t> starts;
    TSharedTexts texts;
    bool hasTexts = false;
    size_t at = records.Position();
    while (records.Next(record) && record.Type != kEof) {
        if (record.Type == kFilePass) {
            scan.Protected = true;
            return scan;
        }
        if (record.Type == kBoundSheet && record.Size >= 8) {
            TWorkbookScanSheet sheet;
            sheet.Name = SheetName(record);
            scan.Sheets.push_back(std::move(sheet));
            starts.push_back(U32(record.Data));
        } else if (record.Type == kSst && !hasTexts) {
            scan.SharedTextsAt = at;
            if (record.Size >= 8) scan.SharedTextsCount = U32(record.Data + 4);
            texts.Add(record);
            while (records.NextIs(kContinue, record))
                texts.Add(record);
            scan.SharedTextsEnd = records.Position();
            hasTexts = true;
        }
        at = records.Position();
    }
    scan.Damaged = records.Broken();
    // The texts themselves only where FreeXL cannot read one of them whole.
    if (hasTexts && !texts.Read(scan, false)) return scan;
    scan.NulInText = texts.FoundNul();
    if ((scan.HasLongText() || scan.NulInText) && !texts.Read(scan, true)) return scan;
    // Where the cells take their texts matters only when the texts come from the scan, or when
    // a long one tells why FreeXL gave up.
    const bool withTexts = !scan.Texts.empty() || scan.HasLongText();
    for (size_t s = 0; s < scan.Sheets.size(); ++s)
        if (!ScanSheet(stream, starts[s], scan.Sheets[s], withTexts)) scan.Damaged = true;
    scan.Ok = true;
    return scan;
}

bool TWorkbookScan::HasLongText() const {
    return std::find(Long.begin(), Long.end(), true) != Long.end();
}

namespace {

void PutRecord(std::string& out, uint16_t type, const std::string& data) {
    const char head[4] = {char(type & 0xff), char(type >> 8), char(data.size() & 0xff), char(data.size() >> 8)};
    out.append(head, 4);
    out += data;
}

std::string Le32(uint32_t v) {
    return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
}
std::string Le16(uint32_t v) {
    return std::string{char(v & 0xff), char((v >> 8) & 0xff)};
}

// Records of no kind a reader knows, which it passes over.
constexpr uint16_t kFiller = 0x1FFF;
constexpr size_t kRecordData = 8224;

// The shared-text table of the copy: its counts, then a text of one blank per text (FreeXL
// refuses an empty one), over as many records as it takes; then records to be passed over, to the
// table's old end. False when it does not fit the table's bytes.
bool BlankSharedTexts(const TWorkbookScan& scan, std::string& table) {
    if (scan.SharedTextsEnd <= scan.SharedTextsAt) return false;
    const size_t room = scan.SharedTextsEnd - scan.SharedTextsAt;
    static const std::string blank("\x01\x00\x00 ", 4);
    std::string data = Le32(scan.SharedTextsCount) + Le32(scan.SharedTextsCount);
    uint16_t type = kSst;
    for (uint32_t i = 0; i < scan.SharedTextsCount; ++i) {
        if (data.size() + blank.size() > kRecordData) {
            PutRecord(table, type, data);
            data.clear();
            type = kContinue;
        }
        data += blank;
        if (table.size() + data.size() > room) return false;
    }
    PutRecord(table, type, data);
    if (table.size() > room) return false;
    for (size_t rest = room - table.size(); rest > 0;) {
        if (rest < 4) return false;
        size_t take = std::min(rest, kRecordData + 4);
        if (rest - take > 0 && rest - take < 4) take -= 4;
        PutRecord(table, kFiller, std::string(take - 4, '\0'));
        rest -= take;
    }
    return true;
}

// Where the byte at of the workbook stream lies in the file, through the sectors the stream lies
// in; false when it lies beyond them.
bool FileOffset(const TWorkbookScan& scan, size_t at, size_t fileSize, size_t& offset) {
    const size_t sector = at / scan.SectorSize;
    if (sector >= scan.StreamSectors.size()) return false;
    offset = scan.StreamSectors[sector] + at % scan.SectorSize;
    return offset < fileSize;
}

// Bytes of the workbook stream from at, read from the file or written over it.
bool GetFromStream(const TWorkbookScan& scan, size_t at, const std::string& file, std::string& what) {
    for (size_t i = 0, offset = 0; i < what.size(); ++i) {
        if (!FileOffset(scan, at + i, file.size(), offset)) return false;
        what[i] = file[offset];
    }
    return true;
}
bool PutInStream(const TWorkbookScan& scan, size_t at, std::string_view what, std::string& file) {
    for (size_t i = 0, offset = 0; i < what.size(); ++i) {
        if (!FileOffset(scan, at + i, file.size(), offset)) return false;
        file[offset] = what[i];
    }
    return true;
}

} // namespace

bool WriteCopyForFreeXL(const String& fileName, const TWorkbookScan& scan, bool blankTexts, const String& copy) {
    if (!scan.Ok || scan.StreamSectors.empty() || scan.SectorSize == 0) return false;
    std::string table;
    if (blankTexts && !BlankSharedTexts(scan, table)) return false;
    std::string bytes;
    if (!LoadFileBytes(fileName, bytes)) return false;
    if (blankTexts && !PutInStream(scan, scan.SharedTextsAt, table, bytes)) return false;
    // The dimension record's data: first row, row past the last (32 bits each), first column,
    // column past the last (16 bits each); the first ones kept no further than the last.
    for (const TWorkbookScanSheet& sheet : scan.Sheets) {
        if (!sheet.StatesMoreThanItHolds()) continue;
        const uint32_t rows = std::min(sheet.StatedRows, sheet.Rows);
        const uint32_t cols = std::min(sheet.StatedCols, sheet.Cols);
        std::string stated(12, '\0');
        if (!GetFromStream(scan, sheet.DimensionsAt, bytes, stated)) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(stated.data());
        const std::string dimensions =
            Le32(std::min(U32(p), rows)) + Le32(rows) + Le16(std::min<uint32_t>(U16(p + 8), cols)) + Le16(cols);
        if (!PutInStream(scan, sheet.DimensionsAt, dimensions, bytes)) return false;
    }
    FILE* out = std::fopen(copy.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}
