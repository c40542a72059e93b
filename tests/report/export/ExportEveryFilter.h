// Every file-writing export filter, each with its default settings and with other settings, run
// over a prepared report into a folder, and a comparison of two such folders byte for byte: the
// exports' own reference (one set kept from a build, compared with the files of another) and the
// comparison of the shortcuts with the plain roads.
#pragma once

#include "report/vrClass.h"

#include <functional>
#include <memory>
#include <vector>

// One export of a report: its file (or the folder it writes into) under the run's folder, and the
// filter with its settings.
struct TExportRun {
    String File;
    std::function<std::unique_ptr<TvrCustomExportFilter>()> Make;
};

// Plain text, text grid, separated values, dBASE, HTML with its pictures (one page and pages with
// a navigator), RTF, spreadsheet XML, the pictures (BMP, JPEG, GIF) and the dot-matrix printer's
// bytes, each with a few settings.
const std::vector<TExportRun>& EveryExport();

// Runs one export of the report's prepared pages into folder (made when missing); false when the
// run reported failure.
bool ExportOne(TvrReport& report, const TExportRun& run, const String& folder);

// Runs every export of the report's prepared pages into folder (made when missing); returns the
// files of those whose run reported failure.
std::vector<String> ExportEverything(TvrReport& report, const String& folder);

// The files under either folder, by their names relative to it, that the other lacks or holds with
// other bytes ("name: only in a", "name: only in b", "name: differs at byte n").
std::vector<String> DifferingFiles(const String& a, const String& b);
