// The output file of the exports and their shared helpers.
#include "report/export/vrExportFile.h"

#include "gui/Desktop.h"
#include "report/export/vrExportMatrix.h"
#include "report/vrClassCast.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrPreviewPages.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"

String vrExportTarget(const TvrCustomExportFilter& filter) {
    String name = filter.FileName;
    if (name.empty()) return name;
    if (!filter.DefaultPath.empty() && ExtractFileDir(NormalizePath(name)).empty())
        name = IncludeTrailingPathDelimiter(NormalizePath(filter.DefaultPath)) + name;
    return NormalizePath(name);
}

void vrExportError(TvrReport* report, const String& text) {
    if (!report) {
        ShowErrorMessage(text);
        return;
    }
    const TvrSilentMode mode = report->EngineOptions()->NewSilentMode;
    if (mode == simSilent)
        report->ErrorList()->Add(text);
    else
        ReportLibraryError(mode, text);
}

void vrAddToPageTopMatrix(TvrIEMatrix& matrix, TvrComponent* obj, TvrReport* report) {
    if (!obj) return;
    for (TvrComponent* p = obj->Parent(); p; p = p->Parent()) {
        if (!vrClassCast<TvrPage>(p)) continue;
        auto* page = static_cast<TvrPage*>(p);
        // Every object of a page asks for the same Top: only the first moves it.
        if (page->Top() != matrix.MergeTolerance) {
            if (auto* pages = report ? dynamic_cast<TvrPreviewPages*>(report->PreparedPages()) : nullptr)
                pages->MovePage(page, page->Left(), matrix.MergeTolerance);
            else
                page->SetTop(matrix.MergeTolerance);
        }
        break;
    }
    if (!vrClassCast<TvrView>(obj) || vrPageBackgroundName(obj->Name())) return;
    matrix.AddObject(static_cast<TvrView*>(obj));
}

void vrOpenExportedFile(TvrReport* report, const String& fileName) {
    if (!ShellOpen(fileName)) vrExportError(report, "Cannot open file \"" + fileName + "\"");
}

AnsiString vrExportBytes(const String& utf8, bool oem) {
    // Both code pages keep ASCII as it is: only other texts go through the converter.
    if (vrAsciiText(utf8)) return utf8;
    return oem ? CharToOem(utf8) : AnsiFromUtf8(utf8);
}
