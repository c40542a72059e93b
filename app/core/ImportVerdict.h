// What the house import tells: why a workbook cannot be read, why a cell of the sheet does not
// go into its field, and the verdict of the import (what it wrote and what it left out, and why).
// Rows are named as the workbook's program numbers them (the title row is row 1), so the user
// finds them there.
#pragma once

#include "office/WorkbookReader.h"
#include "rtl/Types.h"

inline const String MsgImportNoWorkbook = "请选择要导入的excel源文件！";
inline const String MsgImportDone = "导入非常成功，请检查资料表核对！";

// Why a workbook cannot be read, in the program's words.
String WorkbookProblemText(TWorkbookProblem problem);
// "不能读取所选的Excel文件：" and the file, the reason on the next line, in the program's words
// alone: what the reader said in its own (English) words is no help to the office.
String UnreadableWorkbookText(const String& file, TWorkbookProblem problem);

// A cell of the sheet the preview could not take, and the rows it left out of the preview for it
// (rows counted as the workbook's program counts them).
struct TImportLeftOut {
    int Row = 0;     // the cell's row; 0 when nothing was left out
    int LastRow = 0; // the sheet's last row: rows Row to LastRow are not in the preview
    String Column;   // the sheet's column (the map's Excel field)
    String Value;    // the cell's text
    String Reason;   // why it does not go into its field (ImportReason...)
    bool Any() const { return Row > 0; }
};

// The reasons a cell does not go into its field.
inline const String ImportReasonNoColumn = "工作表中没有这一列";
inline const String ImportReasonNoField = "数据表中没有对应的字段";
inline const String ImportReasonNotNumber = "不是有效的数字";
inline const String ImportReasonNotDate = "不是有效的日期";
inline const String ImportReasonNotValue = "不能存入该字段";
// "超过了字段允许的" + n + "个字符"
String ImportReasonTooLong(int characters);

// The preview's message when it stops at a cell: "字段“建筑面积”出错：第4行的值“1,234.5”不是有效的
// 数字！" and, on the next line, the rows left out of the preview ("第4至8行没有读入预览，不会导入。").
String ImportPreviewStoppedText(const TImportLeftOut& leftOut);

// The verdict of 完成 that wrote rows: MsgImportDone and how many rows were written when nothing
// was left out; else how many were written and which rows were not, and why. Blank rows skipped
// are counted on a line of their own.
String ImportDoneText(int written, int blank, const TImportLeftOut& leftOut);
// The verdict when no row could be written: "没有导入任何数据：" and why (the cell that stopped
// the preview, or a preview without rows to import).
String ImportNothingText(const TImportLeftOut& leftOut);
