// Handing prepared pages to an export filter: the filter's dialog and page choice, then each
// chosen page as its background, its bands and their objects (the protocol is described at
// TvrCustomExportFilter).
#include "report/vrPreviewPagesPrint.h"

#include "gui/Forms.h"
#include "report/vrClassBand.h"
#include "report/vrClassCast.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrDrawText.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/ErrorWording.h"
#include "rtl/ScopeGuards.h"

#include <typeinfo>

namespace {

// Prepares text objects as an export reads them (see TvrCustomMemoView::PrepareForExport). Whether
// an object is a text object is asked of vrClassCast once for each run of objects of one class: a
// page's bands mostly are of one class, and so are a band's objects.
class TExportPreparer {
public:
    explicit TExportPreparer(Integer PageCount) : FPageCount(PageCount) {}
    void operator()(TvrComponent* Obj) {
        const std::type_info* cls = &typeid(*Obj);
        if (cls != FClass) {
            FClass = cls;
            FMemo = vrClassCast<TvrCustomMemoView>(Obj) != nullptr;
        }
        if (FMemo) static_cast<TvrCustomMemoView*>(Obj)->PrepareForExport(FPageCount);
    }

private:
    Integer FPageCount;
    const std::type_info* FClass = nullptr;
    bool FMemo = false;
};

// Appends Obj's objects to Out as AllObjects lists them (each child, then its children).
void AppendAllObjects(const TvrComponent* Obj, std::vector<TvrComponent*>& Out) {
    for (TvrComponent* c : Obj->Children()) {
        Out.push_back(c);
        if (!c->Children().empty()) AppendAllObjects(c, Out);
    }
}

// Replaces Out by Band's objects as AllObjects lists them. A band's objects mostly hold none of
// their own: each is taken as it is looked at, and the band listed again from its first object
// only when one holds some.
void ListBandObjects(const TvrComponent* Band, std::vector<TvrComponent*>& Out) {
    Out.clear();
    for (TvrComponent* c : Band->Children()) {
        if (!c->Children().empty()) {
            Out.clear();
            AppendAllObjects(Band, Out);
            return;
        }
        Out.push_back(c);
    }
}

bool SuppressedBand(TvrComponent* band, Integer index, Integer pageCount) {
    return (vrClassCast<TvrPageHeader>(band) && index > 0) || (vrClassCast<TvrPageFooter>(band) && index < pageCount - 1);
}

} // namespace

bool TvrPreviewPages::SendToExportFilter(TvrCustomExportFilter* Filter) {
    CopyNo = 0;
    TvrReport* report = Report();
    if (!Filter || !report) return false;
    Filter->Report = report;
    if (Filter->ShowDialog && Filter->ShowModal() != mrOk) return false;
    // CurPreviewPage is the page number the preview shows.
    if (Filter->CurrentPageOnly)
        Filter->PageRange = report->Preview() ? IntToStr(CurPreviewPage) : String("1");
    report->Terminated = false;
    const TvrPageNumbers pages = vrPageList(Filter->PageRange, GetPageCount());
    const bool dotMatrix = Filter == vrDotMatrixExportFilter();
    if (dotMatrix && report->OnPrintReport) report->OnPrintReport(report);
    bool result = true;
    try {
        ExportPages(Filter, pages);
    } catch (const Exception& e) {
        result = false;
        // The export's failure is told alone: what the list holds from preparing the pages (a band
        // cut to its room, an object kept in its column) is no failure of the export's.
        const String wording = ErrorWording(e);
        report->ErrorList()->Add(wording);
        ReportLibraryError(report->EngineOptions()->NewSilentMode,
                           GetResources().GetString("clErrors") + "\r\n" + wording + "\r\n");
    }
    if (dotMatrix && report->OnAfterPrintReport) report->OnAfterPrintReport(report);
    return result;
}

void TvrPreviewPages::ExportPages(TvrCustomExportFilter* Filter, const TvrPageNumbers& Pages) {
    TvrReport* report = Report();
    if (Filter->OnBeginExport) Filter->OnBeginExport(Filter);
    if (!Filter->Start()) return;
    const bool progress = Filter->ShowProgress;
    if (progress) report->ProgressStart(ptExporting);
    // Every text object an export places is measured or wrapped through a layout object: their
    // process-wide lock is held for the whole export, so each use only counts up and down on this
    // thread instead of taking and releasing the lock (no other thread lays text out meanwhile).
    TvrDrawText& layout = SharedLayout();
    layout.LockLayout();
    const TScopeExit unlockLayout([&] { layout.UnlockLayout(); });
    const bool recycling = RecyclingPages;
    const TScopeExit finish([&] {
        RecyclingPages = recycling;
        DropSparePage();
        if (progress) report->ProgressStop(ptExporting);
        Filter->Finish();
    });
    const Integer pageCount = GetPageCount();
    const bool preview = report->Preview() != nullptr;
    // The pages' background, one object for the whole export given each page's properties.
    TvrPictureView background(nullptr);
    background.SetName("_pagebackground");
    Integer lastChosen = -1;
    for (Integer index = 0; index < pageCount; ++index)
        if (!Pages.Given || Pages.Contains(index + 1)) lastChosen = index;
    for (Integer index = 0; index < pageCount && !report->Terminated; ++index) {
        if (Pages.Given && !Pages.Contains(index + 1)) continue;
        // Each page is handed back once exported, and the next one takes over what it can of its
        // objects. A page a preview has in its cache is exported as it stands and stays there, and
        // the preview keeps the last page exported.
        const bool keep = preview && (index == lastChosen || PageInCache(index));
        RecyclingPages = !keep;
        TvrComponent* page = GetPreparedPage(index);
        if (!page) continue;
        if (progress) report->ProgressStep(ptExporting, index + 1);
        Filter->StartPage(page, index);
        {
            const TScopeExit finishPage([&] {
                Filter->FinishPage(page, index);
                // A page the preview keeps is drawn from its paper's corner again.
                if (!preview) {
                    RecyclePage(page);
                } else if (keep || !RecyclePage(page)) {
                    page->SetLeft(0);
                    page->SetTop(0);
                }
            });
            ExportPage(Filter, page, index, pageCount, background);
        }
        if (!report->EngineOptions()->HeadlessMode) Application()->ProcessMessages();
    }
}

void TvrPreviewPages::ExportPage(TvrCustomExportFilter* Filter, TvrComponent* Page, Integer Index,
                                 Integer PageCount, TvrPictureView& Background) {
    if (auto* reportPage = dynamic_cast<TvrReportPage*>(Page)) {
        const bool mirrored = Index % 2 == 1 && reportPage->MirrorMargins;
        const Extended left = mirrored ? reportPage->RightMargin : reportPage->LeftMargin;
        const Extended right = mirrored ? reportPage->LeftMargin : reportPage->RightMargin;
        MovePage(Page, left * fr01cm, reportPage->TopMargin * fr01cm);
        Background.SetColor(reportPage->Color());
        Background.SetFrame(reportPage->Frame());
        Background.SetPicture(reportPage->BackPicture());
        Background.Stretched = true;
        Background.KeepAspectRatio = false;
        Background.SetBounds(Page->Left(), Page->Top(), (reportPage->PaperWidth() - left - right) * fr01cm,
                             (reportPage->PaperHeight() - reportPage->TopMargin - reportPage->BottomMargin) *
                                 fr01cm);
        Filter->ExportObject(&Background);
    }
    // The page's bands as they are before any is exported, and each band's objects as they are
    // before any of those is exported, listed into room kept from the pages before (given back
    // once for the page, not for each band).
    std::vector<TvrComponent*> bands, objects;
    bands.swap(FExportBands);
    objects.swap(FExportObjects);
    const TScopeExit keepRoom([&] {
        if (FExportBands.capacity() < bands.capacity()) FExportBands.swap(bands);
        if (FExportObjects.capacity() < objects.capacity()) FExportObjects.swap(objects);
    });
    bands.assign(Page->Children().begin(), Page->Children().end());
    TExportPreparer prepareBand(PageCount), prepareObject(PageCount);
    for (TvrComponent* band : bands) {
        if (Filter->SuppressPageHeadersFooters && SuppressedBand(band, Index, PageCount)) continue;
        prepareBand(band);
        Filter->ExportObject(band);
        ListBandObjects(band, objects);
        for (TvrComponent* obj : objects) {
            prepareObject(obj);
            Filter->ExportObject(obj);
        }
    }
}
