// Internal to platform/office: what the reader takes from a workbook's records itself, beside
// FreeXL. FreeXL cuts a shared text that runs over more than one record (any text beyond some
// 8,200 characters), reads the texts after it wrongly, or gives up on the whole workbook; and it
// believes the rows a sheet's dimension record states. The scan reads the container and the
// records of the ".xls" workbook on its own: every shared text whole, where each sheet's cells
// take shared texts, and the rows and columns that really hold a cell.
#pragma once

#include "rtl/Types.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct TWorkbookScanSheet {
    String Name;
    // Past the last row and column that hold a cell record (0 when none does).
    uint32_t Rows = 0;
    uint32_t Cols = 0;
    // What its dimension record states (0 when it has none).
    uint32_t StatedRows = 0;
    uint32_t StatedCols = 0;
    // (row, column) -> index into TWorkbookScan::Texts, for the cells that take a shared text.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> SharedTexts;
};

struct TWorkbookScan {
    // False when the file could not be scanned (not a workbook of this kind, damaged, protected):
    // FreeXL alone then decides.
    bool Ok = false;
    // A record whose length runs past the workbook's stream: the file is damaged.
    bool Damaged = false;
    std::vector<String> Texts; // the shared texts in UTF-8, whole
    // Per text, whether it ran over more than one record (where FreeXL goes wrong).
    std::vector<bool> Continued;
    std::vector<TWorkbookScanSheet> Sheets; // the workbook's sheets in its order
    // Where the shared-text table (its records) lies in the workbook stream, and the file offsets
    // of the stream's sectors, in order (none when the stream lies in the area of small streams).
    size_t SharedTextsAt = 0;
    size_t SharedTextsEnd = 0;
    uint32_t SharedTextsCount = 0;
    size_t SectorSize = 0;
    std::vector<size_t> StreamSectors;

    const TWorkbookScanSheet* Sheet(const String& name) const;
    // Whether a shared text runs over more than one record.
    bool HasContinuedText() const;
};

TWorkbookScan ScanWorkbook(const String& fileName);

// Writes a copy of the workbook whose shared-text table holds as many texts as before, each a
// blank, in the same bytes (every other record stays where it was): a file FreeXL reads without
// meeting a long text, its shared-text cells then taken from the scan. False when the table cannot
// be laid out so (the copy is then not written).
bool WriteWithoutSharedTexts(const String& fileName, const TWorkbookScan& scan, const String& copy);

// An ".xls" sheet holds at most this many rows and columns.
inline constexpr uint32_t WorkbookMaxRows = 65536;
inline constexpr uint32_t WorkbookMaxCols = 256;
