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

namespace {

// The page an object lies on (its first ancestor that is a page) as found for the last parent
// asked about, kept with the parent's change stamp: the objects of a band share their parent,
// whose stamp is new whenever it is given another parent (and no two objects share a stamp, so a
// parent made later at the same address is not taken for it). Kept only for a parent that is the
// page or lies on it directly, whose page is then the same while its stamp is.
struct TPageOfParent {
    const TvrComponent* Parent = nullptr;
    UInt64 Stamp = 0;
    TvrPage* Page = nullptr;
};

// The object's page, nullptr when it lies on none.
TvrPage* PageOf(const TvrComponent& obj) {
    thread_local TPageOfParent known;
    TvrComponent* const parent = obj.Parent();
    if (!parent) return nullptr;
    if (parent == known.Parent && parent->ChangeStamp() == known.Stamp) return known.Page;
    int depth = 0;
    for (TvrComponent* p = parent; p; p = p->Parent(), ++depth) {
        if (!vrClassCast<TvrPage>(p)) continue;
        auto* const page = static_cast<TvrPage*>(p);
        if (depth <= 1) known = {parent, parent->ChangeStamp(), page};
        return page;
    }
    return nullptr;
}

} // namespace

void vrAddToPageTopMatrix(TvrIEMatrix& matrix, TvrComponent* obj, TvrReport* report) {
    if (!obj) return;
    // Every object of a page asks for the same Top: only the first moves it.
    if (TvrPage* const page = PageOf(*obj); page && page->Top() != matrix.MergeTolerance) {
        if (auto* pages = report ? dynamic_cast<TvrPreviewPages*>(report->PreparedPages()) : nullptr)
            pages->MovePage(page, page->Left(), matrix.MergeTolerance);
        else
            page->SetTop(matrix.MergeTolerance);
    }
    // Mostly the class of the object before, whose answer is kept.
    if (!vrClassAnswer(*obj, [obj] { return vrClassCast<TvrView>(obj) != nullptr; }) ||
        vrPageBackgroundName(obj->Name()))
        return;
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
