// Internal to platform/office: the whole workbook read through FreeXL, as the reading process
// sends it to TWorkbookReader: "K", then per sheet its name, rows, columns and cells (a flag byte,
// then the text), or "E" and the reason. The helper program orvanta-xlsread writes it to its
// output; FreeXL's crashes on a damaged file end that process, not the program.
#pragma once

#include "rtl/Types.h"

inline constexpr const char* WorkbookReaderHelperName = "orvanta-xlsread";

String ReadWorkbookCells(const String& fileName);

// The helper program beside the running executable; "" when it is not there.
String WorkbookReaderHelper();

// The workbook read by the helper program (a fork of the running process when helper is "") and
// what it sent collected. A crash, a process that cannot be started or one still at work after
// WorkbookReadTimeoutMs gives "E" and the reason.
String ReadWorkbookApart(const String& fileName, const String& helper);
