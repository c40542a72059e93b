// Internal to platform/office: what the reader takes from a workbook's records itself, beside
// FreeXL. FreeXL cuts a shared text that runs over three records or more (any text beyond some
// 8,200 characters), reads the texts after it wrongly, or gives up on the whole workbook; and it
// believes the rows a sheet's dimension record states. The scan reads the container and the
// records of the ".xls" workbook on its own: the shared texts whole when FreeXL would cut one,
// where each sheet's cells take shared texts, and the rows and columns that really hold a cell.
#pragma once

#include "rtl/Types.h"

#include <cstdint>
#include <vector>

// An ".xls" sheet holds at most this many rows and columns.
inline constexpr uint32_t WorkbookMaxRows = 65536;
inline constexpr uint32_t WorkbookMaxCols = 256;

struct TWorkbookScanSheet {
    String Name;
    // Past the last row and column that hold a cell record (0 when none does).
    uint32_t Rows = 0;
    uint32_t Cols = 0;
    // What its dimension record states (0 when it has none), and where the record's data lies in
    // the workbook stream (0 when there is none).
    uint32_t StatedRows = 0;
    uint32_t StatedCols = 0;
    size_t DimensionsAt = 0;
    // Its dimension record states more rows or columns than hold a cell, within what a sheet can
    // hold (a legal record; FreeXL would make room for every cell it states). A record beyond a
    // sheet's rows or columns is left to the reading process's bound.
    bool StatesMoreThanItHolds() const {
        return DimensionsAt > 0 && StatedRows <= WorkbookMaxRows && StatedCols <= WorkbookMaxCols &&
               (StatedRows > Rows || StatedCols > Cols);
    }
    // The cells that take a shared text, by row and column: the index into TWorkbookScan::Texts.
    struct TSharedCell {
        uint32_t Row;
        uint32_t Col;
        uint32_t Text;
    };
    // Ordered by row, then column; one a cell. Listed only when the scan reads the texts (Texts
    // not empty) or a text runs over three records or more.
    std::vector<TSharedCell> SharedTexts;
    // The shared text a cell takes; false when it takes none.
    bool SharedText(uint32_t row, uint32_t col, uint32_t& text) const;
};

struct TWorkbookScan {
    // False when the file could not be scanned (not a workbook of this kind, damaged, protected):
    // FreeXL alone then decides.
    bool Ok = false;
    // A record whose length runs past the workbook's stream: the file is damaged.
    bool Damaged = false;
    // The workbook's records are encrypted or obfuscated under a password (it holds a FILEPASS
    // record): nothing after it can be read, whatever its dimension records state.
    bool Protected = false;
    // Per shared text, whether it runs over three records or more (where FreeXL goes wrong).
    std::vector<bool> Long;
    // A shared text holds a NUL character (FreeXL's texts end at the first).
    bool NulInText = false;
    // The shared texts in UTF-8, whole; read only when FreeXL would cut one of them (long, or
    // holding a NUL).
    std::vector<String> Texts;
    std::vector<TWorkbookScanSheet> Sheets; // the workbook's sheets in its order
    // Where the shared-text table (its records) lies in the workbook stream, and the file offsets
    // of the stream's sectors, in order (none when the stream lies in the area of small streams).
    size_t SharedTextsAt = 0;
    size_t SharedTextsEnd = 0;
    uint32_t SharedTextsCount = 0;
    size_t SectorSize = 0;
    std::vector<size_t> StreamSectors;

    const TWorkbookScanSheet* Sheet(const String& name) const;
    // Whether a shared text runs over three records or more.
    bool HasLongText() const;
};

TWorkbookScan ScanWorkbook(const String& fileName);

// Writes a copy of the workbook for FreeXL, the same bytes but these (every record stays where it
// was): with blankTexts, its shared-text table holds as many texts as before, each a blank (FreeXL
// then meets no long text; the shared-text cells are taken from the scan); and each sheet whose
// dimension record states more rows or columns than hold a cell, within a sheet's bounds, states
// those that do (FreeXL makes room for every cell a sheet states, up to 65,536 × 256 in a legal
// sheet). False when the copy cannot be made so (the workbook stream lies among the small streams,
// or the table cannot be laid out in its bytes): it is then not written.
bool WriteCopyForFreeXL(const String& fileName, const TWorkbookScan& scan, bool blankTexts, const String& copy);

