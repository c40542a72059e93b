// Internal to platform/office: the whole workbook read through FreeXL, as the reading process
// sends it to TWorkbookReader: "K", then per sheet its name, rows, columns and cells (a flag byte,
// then the text), or "E", the problem and the reason (ReaderFailure). The helper program
// orvanta-xlsread writes it to its output; FreeXL's crashes on a damaged file end that process,
// not the program.
#pragma once

#include "office/WorkbookReader.h"
#include "rtl/Types.h"

inline constexpr const char* WorkbookReaderHelperName = "orvanta-xlsread";

String ReadWorkbookCells(const String& fileName);

// The answer of a reading process that failed: "E", the problem as one letter, the reason.
String ReaderFailure(TWorkbookProblem problem, const String& reason);
// The problem and the reason of such an answer.
TWorkbookProblem FailureProblem(const String& answer);
String FailureReason(const String& answer);

// Bounds the address space of the reading process to what it has now plus what a workbook of
// that size can ask for (WorkbookReadBaseMemory, FreeXL's table of the cells of a sheet as large as
// a sheet can be, WorkbookReadSheetMemory, and WorkbookReadMemoryPerByte for each byte of the
// file): a file whose sheets reach far more cells than it holds makes FreeXL's allocation fail
// (the workbook is then refused) instead of taking the machine's memory, while a sheet that holds
// a cell in its last row and its last column is read.
inline constexpr size_t WorkbookReadBaseMemory = size_t(128) << 20;
inline constexpr size_t WorkbookReadSheetMemory = size_t(65536) * 256 * 16; // 16 bytes a cell
inline constexpr size_t WorkbookReadMemoryPerByte = 32;
void BoundReaderMemory(const String& fileName);

// The helper program beside the running executable; "" when it is not there.
String WorkbookReaderHelper();

// The workbook read by the helper program (a fork of the running process when helper is "") and
// what it sent collected. A crash, a process that cannot be started or one still at work after
// WorkbookReadTimeoutMs gives "E" and the reason.
String ReadWorkbookApart(const String& fileName, const String& helper);
