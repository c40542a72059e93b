/*
 * Builds the message texts of the import by joining strings, with no state and no message boxes of
 * its own. A TImportLeftOut drives most of them: CellText words the cell that stopped the preview,
 * RowsText the rows lost with it, and the functions below join the two in their own order.
 * CellText ends without punctuation, so each caller adds its own.
 */
#include "app/core/ImportVerdict.h"

#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

namespace {

// The rows from first to last: "第4行" or "第4至8行".
String RowsText(int first, int last) {
    // A last row not beyond the first, such as a LastRow still at 0, gives the single-row form.
    return last > first ? "第" + IntToStr(first) + "至" + IntToStr(last) + "行"
                        : "第" + IntToStr(first) + "行";
}

// A cell's text as a message quotes it: at most 40 characters.
String Quoted(const String& value) {
    constexpr int most = 40;
    // Counted in characters, not bytes, so Chinese text is not cut inside a character: 41
    // characters become the first 40 and an ellipsis.
    return "“" + (Utf8Length(value) > most ? Utf8Copy(value, 1, most) + "…" : value) + "”";
}

// "字段“建筑面积”出错：第4行的值“1,234.5”不是有效的数字" (a missing column has no value).
String CellText(const TImportLeftOut& leftOut) {
    String text = "字段“" + leftOut.Column + "”出错：";
    // The reason is recognised by its text, so Reason must hold the shared constant unchanged; a
    // reworded copy would go on to quote a row and a value.
    if (leftOut.Reason == ImportReasonNoColumn || leftOut.Reason == ImportReasonNoField)
        return text + leftOut.Reason;
    return text + "第" + IntToStr(leftOut.Row) + "行的值" + Quoted(leftOut.Value) + leftOut.Reason;
}

// Brings its own leading line break, so callers can append it even when it is empty.
String BlankText(int blank) {
    return blank > 0 ? "\n跳过了" + IntToStr(blank) + "个空行。" : String();
}

} // namespace

String WorkbookProblemText(TWorkbookProblem problem) {
    switch (problem) {
    case TWorkbookProblem::NotFound:
        return "文件不存在。";
    case TWorkbookProblem::Empty:
        return "文件是空的。";
    case TWorkbookProblem::NotAWorkbook:
        return "它不是Excel 97-2003工作簿（.xls）。";
    case TWorkbookProblem::NewerWorkbook:
        return "它是新版的Excel工作簿（.xlsx）或其他压缩文件，请在Excel中另存为Excel "
               "97-2003工作簿（.xls）后再导入。";
    case TWorkbookProblem::Protected:
        return "工作簿设有密码保护，请在Excel中取消密码后再导入。";
    case TWorkbookProblem::Damaged:
        return "工作簿已损坏。";
    case TWorkbookProblem::TooLarge:
        return "工作簿超出了程序能够读取的范围（文字太长，或记录声明的行列远多于实际内容）。";
    case TWorkbookProblem::TimedOut:
        return "读取工作簿超时。";
    case TWorkbookProblem::NoReader:
        return "读取工作簿的程序无法运行，请联系技术人员处理。";
    }
    // Reached only by a value outside the cases above, which then reads as a damaged workbook.
    return "工作簿已损坏。";
}

String UnreadableWorkbookText(const String& file, TWorkbookProblem problem) {
    return "不能读取所选的Excel文件：" + file + "\n" + WorkbookProblemText(problem);
}

String ImportReasonTooLong(int characters) {
    return "超过了字段允许的" + IntToStr(characters) + "个字符";
}

String ImportPreviewStoppedText(const TImportLeftOut& leftOut) {
    return CellText(leftOut) + "！\n" + RowsText(leftOut.Row, leftOut.LastRow) + "没有读入预览，不会导入。";
}

String ImportDoneText(int written, int blank, const TImportLeftOut& leftOut) {
    // Must return before RowsText is used: with nothing left out, Row is 0 and the text would name
    // a row 0.
    if (!leftOut.Any()) return MsgImportDone + "\n共导入" + IntToStr(written) + "行。" + BlankText(blank);
    return "导入了" + IntToStr(written) + "行，" + RowsText(leftOut.Row, leftOut.LastRow) + "没有导入：\n" +
           CellText(leftOut) + "。" + BlankText(blank);
}

String ImportNothingText(const TImportLeftOut& leftOut) {
    return "没有导入任何数据：\n" +
           (leftOut.Any() ? CellText(leftOut) + "。" : String("预览中没有可导入的行。"));
}
