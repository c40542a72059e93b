// The output file of the exports and their shared helpers.
#include "report/export/vrExportFile.h"

#include "gui/Desktop.h"
#include "report/export/vrExportMatrix.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassCast.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "report/vrShortcuts.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"

void vrNameFilter(TvrCustomExportFilter& filter, Integer description, Integer extension, const String& menuKey) {
    vrLoadExportStrings();
    filter.FilterDescription = GetResourceStringById(description);
    filter.DefaultExtension = GetResourceStringById(extension);
    filter.MenuKey = menuKey;
}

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

// The page an object lies on: its first ancestor that is a page (mostly of the class of the page
// before, whose answer is kept), nullptr when it lies on none.
TvrPage* PageByParents(const TvrComponent& obj) {
    for (TvrComponent* p = obj.Parent(); p; p = p->Parent())
        if (vrClassAnswer(*p, [p] { return vrClassCast<TvrPage>(p) != nullptr; })) return static_cast<TvrPage*>(p);
    return nullptr;
}

// PageByParents as found for the parents asked about last, kept with the parent's change stamp:
// the objects of a band share their parent, whose stamp is new whenever it is given another
// parent (and no two objects share a stamp, so an object made later at the same address is not
// taken for it). Kept for a parent that is a page (the bands) and for one that lies on a page
// directly (their objects), whose page is then the same while its stamp is.
struct TPageOfParent {
    const TvrComponent* Parent = nullptr;
    UInt64 Stamp = 0;
    TvrPage* Page = nullptr;
    bool Holds(const TvrComponent* parent) const { return parent == Parent && parent->ChangeStamp() == Stamp; }
};

TvrPage* KeptPageOf(const TvrComponent& obj) {
    // [0]: a parent that is a page, [1]: a parent lying on a page.
    thread_local TPageOfParent known[2];
    TvrComponent* const parent = obj.Parent();
    if (!parent) return nullptr;
    if (known[0].Holds(parent)) return known[0].Page;
    if (known[1].Holds(parent)) return known[1].Page;
    if (vrClassCast<TvrPage>(parent)) {
        known[0] = {parent, parent->ChangeStamp(), static_cast<TvrPage*>(parent)};
        return known[0].Page;
    }
    TvrComponent* const grand = parent->Parent();
    if (grand && (known[0].Holds(grand) || vrClassCast<TvrPage>(grand))) {
        known[1] = {parent, parent->ChangeStamp(), static_cast<TvrPage*>(grand)};
        return known[1].Page;
    }
    return grand ? PageByParents(*grand) : nullptr;
}

// The object's page: kept by its parent (the shortcut), or found by the walk up (the plain road).
TvrPage* PageOf(const TvrComponent& obj) {
    if (!vrShortcutsOn()) return PageByParents(obj);
    TvrPage* const page = KeptPageOf(obj);
    vrCheck(page == PageByParents(obj), "an object's page kept by its parent");
    return page;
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

void vrAddPageRecord(TvrIEMatrix& matrix, TvrComponent* page, Integer index) {
    auto* rp = dynamic_cast<TvrReportPage*>(page);
    if (!rp) {
        matrix.AddPage(poPortrait, false, index, 0, 0, 0, 0, page ? page->Height() : 0,
                       page ? page->Width() : 0);
        return;
    }
    const Extended height = rp->Height() > 0 ? rp->Height() : rp->PaperHeight() * fr01cm;
    const Extended width = rp->Width() > 0 ? rp->Width() : rp->PaperWidth() * fr01cm;
    const Integer n = matrix.AddPage(rp->Orientation(), rp->MirrorMargins, index, rp->BottomMargin, rp->RightMargin,
                                     rp->TopMargin, rp->LeftMargin, height, width);
    TvrIEMPage* record = matrix.PageByIndex(n);
    record->Name = rp->Name();
    record->PrintOnPreviousPage = rp->PrintOnPreviousPage;
    record->PaperSize = rp->PaperSize();
}

void vrOpenExportedFile(TvrReport* report, const String& fileName) {
    if (!ShellOpen(fileName)) vrExportError(report, "Cannot open file \"" + fileName + "\"");
}

AnsiString vrExportBytes(const String& utf8, bool oem) {
    // Both code pages keep ASCII as it is: only other texts go through the converter.
    if (vrAsciiBytes(utf8.data(), utf8.size())) return utf8;
    return oem ? CharToOem(utf8) : AnsiFromUtf8(utf8);
}
