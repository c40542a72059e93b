// The report engine's run: passes, report pages and their instances, physical pages and columns,
// the header list, page footers and overlays, free space and the outline.
#include "report/vrEngine.h"
#include "report/vrEnginePositions.h"

#include "classes/MetaBuilder.h"
#include "classes/MetaProps.h"
#include "gui/Forms.h"
#include "report/vrClassDialogPage.h"
#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "report/vrShortcuts.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/MathUtils.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
constexpr Extended mmFactor = 3.77953;

// The data set over whose records a report page is built, when the page has one.
TvrDataSet* PageDataSet(TvrReportPage* Page) {
    if (!GetPropInfo(Page, "DataSet")) return nullptr;
    return dynamic_cast<TvrDataSet*>(GetObjectProp(Page, "DataSet"));
}
// A place on a page: its left, top, right and bottom.
struct TPagePlace {
    Extended Left, Top, Right, Bottom;
};

// Stops a checking build at a band or object placed off its page's room, naming it and where it
// lies against the room.
[[noreturn]] void OffThePage(Integer Page, const TvrComponent* Band, const TvrComponent* Object,
                             const TPagePlace& Place, Extended RoomRight, Extended RoomBottom) {
    const String what = Object ? "the object " + Object->Name() + " of the band " + Band->Name()
                               : "the band " + Band->Name();
    std::fprintf(stderr,
                 "page %d: %s lies off its page's room: %.2f..%.2f across, %.2f..%.2f down; the room is "
                 "0..%.2f across, 0..%.2f down\n",
                 static_cast<int>(Page) + 1, what.c_str(), static_cast<double>(Place.Left),
                 static_cast<double>(Place.Right), static_cast<double>(Place.Top), static_cast<double>(Place.Bottom),
                 static_cast<double>(RoomRight), static_cast<double>(RoomBottom));
    std::abort();
}
} // namespace

void TvrHeaderList::Remove(TvrBand* Band) {
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
        if (it->Band == Band) {
            FItems.erase(it);
            return;
        }
}

std::vector<TvrHeaderListItem> TvrHeaderList::LeftOutWhileKeeping(bool KeepHeader) const {
    std::vector<TvrHeaderListItem> out;
    for (const TvrHeaderListItem& item : FItems)
        if (item.Band && (item.EnteredWhileKeeping || (KeepHeader && dynamic_cast<TvrHeader*>(item.Band))))
            out.push_back(item);
    return out;
}

ORV_META_IMPL(TvrEngine)
void TvrEngine::DeclareMeta(meta::Class<TvrEngine>&) {}

TvrEngine::TvrEngine(TvrReport* Report)
    : TvrCustomEngine(Report), FAggregates(std::make_unique<TvrAggregateList>(Report)) {}
TvrEngine::~TvrEngine() = default;

void vrInstallEngine(TvrReport* Report) {
    Report->SetEngine(std::make_unique<TvrEngine>(Report), std::make_unique<TvrPreviewPages>(Report));
}

TvrPreviewPages* TvrEngine::Store() const {
    return static_cast<TvrPreviewPages*>(PreviewPages);
}

bool TvrEngine::Terminated() const {
    return Report()->Terminated;
}

void TvrEngine::ProcessMessages() {
    if (!Report()->EngineOptions()->HeadlessMode) Application()->ProcessMessages();
}

const std::vector<TvrBand*>& TvrEngine::TopLevelBands(TvrReportPage* Page, bool Vertical) {
    return Vertical ? FTopVertical[Page] : FTopHorizontal[Page];
}

Extended TvrEngine::PageHeight() const {
    if (FPage && FPage->EndlessHeight) return const_cast<TvrEngine*>(this)->BottomBandsHeight() + CurY;
    return FPageHeight;
}

Extended TvrEngine::TopBandsHeight() {
    if (!FPage) return 0;
    Extended h = 0;
    for (const meta::TClassInfo* cls :
         {&TvrColumnHeader::StaticClassInfo(), &TvrPageHeader::StaticClassInfo()})
        for (TvrBand* b = FPage->FindBand(*cls); b; b = b->Child())
            h += b->Height();
    return h;
}

Extended TvrEngine::RepeatedTop() {
    // (A stretched band is taken as high as it printed last: as the layout has it, it may be far
    // higher or lower. A page header the first page leaves out has not printed yet: stretched, it
    // is taken down to its lowest object as the layout has it, with its child bands; taken as
    // none high, it left the next page room it did not.)
    const auto height = [](const TvrBand* b, bool printed) {
        if (!b->Stretched) return b->Height();
        if (printed) return b->GrownHeight;
        Extended bottom = 0;
        for (const TvrComponent* c : b->Children()) bottom = std::max(bottom, c->Top() + c->Height());
        return bottom;
    };
    Extended h = 0;
    for (const meta::TClassInfo* cls : {&TvrColumnHeader::StaticClassInfo(), &TvrPageHeader::StaticClassInfo()}) {
        auto* ph = dynamic_cast<TvrPageHeader*>(FPage->FindBand(*cls));
        const bool printed = !(ph && FFirstPage && !ph->PrintOnFirstPage);
        for (TvrBand* b = FPage->FindBand(*cls); b; b = b->Child())
            h += height(b, printed);
    }
    const Extended end = RoomEnd();
    for (int i = 0; i < FHeaders.Count() && !FSuppressHeaders; ++i) {
        const TvrHeaderListItem& entry = FHeaders.Items(i);
        const bool isHeader = dynamic_cast<TvrHeader*>(entry.Band) != nullptr;
        if ((isHeader || dynamic_cast<TvrGroupHeader*>(entry.Band)) && !entry.EnteredWhileKeeping &&
            !(isHeader && FKeepHeader))
            h += RoomTakenPrintedAgain(entry.Band, height(entry.Band, true), end - h);
    }
    return h;
}

namespace {

// Whether an object that begins within Room prints any of itself cut to it, as PlaceParts lays it
// out: a text none of whose lines finds room under its top prints nothing there (its box neither).
// The text is laid out in the room and left as it was.
bool PrintsCutTo(TvrComponent* Object, Extended Room) {
    auto* m = dynamic_cast<TvrCustomMemoView*>(Object);
    if (!m || Object->Top() + Object->Height() <= Room) return true;
    const WideString text = m->Text(), part = m->PartText;
    const bool firstBreak = m->FirstParaBreak, lastBreak = m->LastParaBreak;
    const Extended height = Object->Height();
    m->InitPart();
    Object->SetHeight(Room - Object->Top());
    const Extended used = m->DrawPart();
    const bool prints = !m->HasMoreParts() || std::fabs(used - Object->Height()) >= vrTolerance;
    m->Memo()->SetText(text);
    m->PartText = part;
    m->FirstParaBreak = firstBreak;
    m->LastParaBreak = lastBreak;
    Object->SetHeight(height);
    return prints;
}

} // namespace

Extended TvrEngine::RoomTakenPrintedAgain(const TvrBand* Band, Extended Height, Extended Room) {
    if (Height <= Room + vrTolerance) return Height;
    // Cut to the room (PlaceBand): it takes what of it printed, its objects that begin within the
    // room and print some of themselves there; one with no object takes the room whole.
    const Extended room = std::max<Extended>(Room, 0);
    Extended taken = 0;
    bool any = false;
    for (TvrComponent* c : Band->Children()) {
        if (dynamic_cast<const TvrSubreport*>(c)) continue;
        any = true;
        if (c->Visible() && c->Top() < room - vrTolerance && PrintsCutTo(c, room))
            taken = std::max(taken, std::min(c->Top() + c->Height(), room));
    }
    return any ? taken : room;
}

Extended TvrEngine::ColumnFooterHeight() {
    TvrBand* b = FPage ? FPage->FindBand(TvrColumnFooter::StaticClassInfo()) : nullptr;
    return b ? b->Height() : 0;
}

Extended TvrEngine::BottomBandsHeight() {
    if (!FPage) return 0;
    return ColumnFooterHeight() + PageFooterRoom();
}

Extended TvrEngine::PageFooterRoom() {
    TvrBand* footer = FPage ? FPage->FindBand(TvrPageFooter::StaticClassInfo()) : nullptr;
    if (!footer) return 0;
    // An endless page grows to its footer.
    if (FPage->EndlessHeight) return footer->Height();
    return std::min(footer->Height(), FPageFooterCap);
}

TvrRoomKind TvrEngine::RoomKindOf(const TvrComponent* Band) {
    if (dynamic_cast<const TvrPageFooter*>(Band)) return rkPageFooter;
    if (dynamic_cast<const TvrColumnFooter*>(Band)) return rkColumnFooter;
    return rkBand;
}

Extended TvrEngine::RoomEnd(TvrRoomKind Kind) {
    const Extended pageEnd = PageHeight();
    if (Kind == rkPageFooter) return pageEnd;
    const Extended columnFooterEnd = pageEnd - PageFooterRoom();
    if (Kind == rkColumnFooter) return columnFooterEnd;
    return columnFooterEnd - ColumnFooterHeight();
}

Extended TvrEngine::FreeSpace() {
    if (FPage && FPage->EndlessHeight) return 1000000;
    if (FPrevFooterHeight != 0) return PageHeight() - FPrevFooterHeight - CurY;
    return RoomEnd() - CurY;
}

Variant TvrEngine::CalcAggregate(const String& Name, const String& Expression, TvrComponent* Band,
                                 Integer Flags) {
    return FAggregates->AggregateValue(FCurBand, CurVColumn, Flags, Band, Expression, Name);
}

// --- the run ---

void TvrEngine::ResetRunState() {
    FShiftLinksBuilt.clear();
    FShiftChildren.clear();
    FRowsLeftOut.clear();
    FHeaders.Clear();
    FVHeaders.clear();
    FVPageMarks.clear();
    FBandTrail.clear();
    FSplitBands.clear();
    FCellRow = nullptr;
    FVMaster = FCurBand = FLastBandOnPage = FForcingBand = FKeepBand = nullptr;
    FKeepHeader = FKeepFooter = false;
    FKeepStartY = 0;
    FKeepRoomAfter.reset();
    FKeepTail = {};
    FInnerKeep = {};
    FFromPageStart = FFromPageEnd = FSuppressHeaders = FRepeating = false;
    FHeaderAwaitingRow = FLoneKeptHeader = false;
    FColumnFooterPlaced = {};
    Store()->LastPaste = {};
    FTopHorizontal.clear();
    FTopVertical.clear();
}

bool TvrEngine::StartRun() {
    TvrReport* r = Report();
    ResetRunState();
    FPrevFooterHeight = 0;
    Store()->PrepareForRun();
    Store()->AddPageAction = TvrPreviewPages::apAdd;
    StartDate = Date();
    StartTime = Now();
    Running = true;
    FKeeping = false;
    CurVColumn = 0;
    FOutputBand = nullptr;
    FAggregates->Clear();
    std::vector<TvrReportPage*> pages;
    for (int i = 0; i < r->GetPagesCount(); ++i)
        if (auto* p = dynamic_cast<TvrReportPage*>(r->GetPage(i))) pages.push_back(p);
    for (TvrReportPage* p : pages) {
        FPage = p;
        LinkBands(r->ErrorList(), false);
        LinkBands(r->ErrorList(), true);
    }
    TvrDataSet* reportDs = r->DataSet();
    for (TvrReportPage* p : pages) {
        TvrDataSet* pageDs = PageDataSet(p);
        if (reportDs && reportDs == pageDs) {
            r->ErrorList()->Add("Cannot use the same dataset for Report.DataSet and Page.DataSet");
            break;
        }
        for (TvrBand* b : FTopHorizontal[p]) {
            auto* d = dynamic_cast<TvrDataBand*>(b);
            if (!d || !d->DataSet()) continue;
            if (reportDs && d->DataSet() == reportDs) {
                r->ErrorList()->Add("Cannot use the same dataset for Report.DataSet and Band.DataSet");
                break;
            }
            if (pageDs && d->DataSet() == pageDs) {
                r->ErrorList()->Add("Cannot use the same dataset for Page.DataSet and Band.DataSet");
                break;
            }
        }
    }
    return r->ErrorList()->Count() == 0;
}

void TvrEngine::EndRun() {
    Report()->Datasets()->FinalizeAll();
    Store()->EndRunCleanup();
    // The layout may be read back or freed once the run is over: nothing of it is kept.
    ResetRunState();
    Running = false;
}

bool TvrEngine::BuildReport() {
    TvrReport* r = Report();
    if (!StartRun()) {
        Running = false;
        return false;
    }
    struct TEndRun {
        TvrEngine* E;
        ~TEndRun() { E->EndRun(); }
    } endRun{this};
    r->Datasets()->InitializeAll();
    r->DoNotifyEvent(r, r->OnStartReport);
    struct TStopEvent {
        TvrReport* R;
        ~TStopEvent() {
            try {
                R->DoNotifyEvent(R, R->OnStopReport);
            } catch (const Exception&) {
            }
        }
    } stopEvent{r};
    if (!ShowDialogPages()) return false;
    for (int i = 0; i < r->GetPagesCount(); ++i)
        if (auto* p = dynamic_cast<TvrReportPage*>(r->GetPage(i))) {
            Store()->RegisterSourcePage(p);
            FAggregates->AddItemsOfPage(p, FTopHorizontal[p], FTopVertical[p]);
        }
    FinalPass = !DoublePass();
    TotalPages = 0;
    Store()->MarkPassStart();
    BuildAllPages();
    if (DoublePass() && !Terminated()) {
        TotalPages = Store()->GetPageCount();
        Store()->CurPage = Store()->GetPageCount() - 1;
        Store()->DropPassOutput();
        FAggregates->ResetAll();
        FRowsLeftOut.clear();
        FinalPass = true;
        BuildAllPages();
    }
    TellRowsLeftOut();
    return true;
}

bool TvrEngine::ShowDialogPages() {
    TvrReport* r = Report();
    if (!Trim(r->OnRunDialogs).empty()) {
        Variant params = VarArrayOf({Variant(true)});
        r->DoParamEvent(Trim(r->OnRunDialogs), params, true);
        const Variant v = VarArrayGet(params, {0});
        return !VarIsNull(v) && v.AsBoolean();
    }
    for (int i = 0; i < r->GetPagesCount(); ++i) {
        TvrPage* p = r->GetPage(i);
        auto* dialog = dynamic_cast<TvrDialogPage*>(p);
        if (!dialog || !p->Visible() || p->Children().empty()) continue;
        // Without a host callback the page is shown to the user (ShowModal gives its window the
        // page's border style); a cancel ends the run.
        const int result = OnDialogPage ? OnDialogPage(p) : dialog->ShowModal();
        if (result == mrCancel) return false;
    }
    return true;
}

void TvrEngine::BuildAllPages() {
    TvrReport* r = Report();
    FFirstReportPage = true;
    if (TvrDataSet* ds = r->DataSet()) {
        ds->First();
        while (!ds->Eof() && !Terminated()) {
            BuildAllPagesOnce();
            ds->Next();
        }
    } else {
        BuildAllPagesOnce();
    }
}

void TvrEngine::BuildAllPagesOnce() {
    TvrReport* r = Report();
    for (int i = 0; i < r->GetPagesCount() && !Terminated(); ++i) {
        auto* p = dynamic_cast<TvrReportPage*>(r->GetPage(i));
        if (!p) continue;
        FPage = p;
        if (!IsSubreportPage(p) && p->Visible()) BuildPage(p);
        FFirstReportPage = false;
    }
}

bool TvrEngine::IsSubreportPage(TvrReportPage* Page) const {
    for (TvrComponent* obj : Report()->AllObjects())
        if (auto* s = dynamic_cast<TvrSubreport*>(obj); s && s->Page() == Page) return true;
    return false;
}

void TvrEngine::BuildPage(TvrReportPage* Page) {
    TvrReport* r = Report();
    FPage = Page;
    if (IsSubreportPage(Page)) {
        ShowDataBands(Page);
        return;
    }
    FFirstBand = true;
    r->DoNotifyEvent(Page, Page->OnBeforePrint);
    if (TvrDataSet* ds = PageDataSet(Page)) {
        ds->First();
        while (!ds->Eof() && !Terminated()) {
            FPage = Page;
            BuildPageInstance();
            ds->Next();
        }
    } else {
        for (int i = 0; i < Page->PageCount() && !Terminated(); ++i) {
            FPage = Page;
            BuildPageInstance();
        }
    }
    r->DoNotifyEvent(Page, Page->OnAfterPrint);
}

void TvrEngine::SetEndlessPageSize() {
    if (!FPage->EndlessHeight && !FPage->EndlessWidth) return;
    const Extended width = FPage->EndlessWidth
                               ? FPage->LeftMargin * mmFactor + PageWidth + FPage->RightMargin * mmFactor
                               : FPage->PaperWidth() * mmFactor;
    Extended height = FPage->PaperHeight() * mmFactor;
    if (FPage->EndlessHeight) {
        FPageHeight = BottomBandsHeight() + CurY;
        height = FPageHeight + (FPage->TopMargin + FPage->BottomMargin) * mmFactor;
    }
    Store()->SetSourcePageSize(FPage, height, width);
}

void TvrEngine::BuildPageInstance() {
    TvrReport* r = Report();
    if (!DetailHasRows(FPage, r->EngineOptions()->PrintIfEmpty)) return;
    BeginPage();
    ShowPageObjects();
    if (r->OnManualBuild)
        r->OnManualBuild(FPage);
    else if (!Trim(FPage->OnManualBuild).empty())
        r->DoNotifyEvent(FPage, Trim(FPage->OnManualBuild));
    else
        ShowDataBands(FPage);
    FLastPage = true;
    SetEndlessPageSize();
    FinishPage();
    FLastPage = false;
}

// The objects placed on the page itself, outside its bands, print once per page instance through
// a band as large as the page. The band stands on the page while they print, so that each of them
// reaches its page and report as it does on the page (a picture enters the report's picture
// cache, a text finds the page's font and size); afterwards they stand on the page again in their
// order among the bands, and the band is gone.
void TvrEngine::ShowPageObjects() {
    const std::vector<TvrComponent*> children = FPage->Children();
    std::vector<TvrComponent*> own;
    for (TvrComponent* c : children)
        if (!c->IsBand()) own.push_back(c);
    if (own.empty()) return;
    const Extended y = CurY;
    TvrPage* page = FPage;
    TvrNullBand holder(nullptr);
    holder.SetBounds(0, 0, PageWidth, PageHeight());
    holder.SetParent(page);
    TScopeExit putBack([&] {
        for (TvrComponent* c : own)
            c->SetParent(page);
        holder.SetParent(nullptr);
        for (size_t i = 0; i < children.size(); ++i)
            page->MoveChild(children[i], static_cast<int>(i));
        CurY = y;
    });
    for (TvrComponent* c : own)
        c->SetParent(&holder);
    holder.AlignChildren();
    ShowBand(&holder);
}

void TvrEngine::BeginPage() {
    FHeaders.Clear();
    TvrBand* header = FPage->FindBand(TvrPageHeader::StaticClassInfo());
    TvrBand* title = FPage->FindBand(TvrReportTitle::StaticClassInfo());
    if (FPage->TitleBeforeHeader) {
        FHeaders.Add(title, false, 0);
        FHeaders.Add(header, false, 0);
    } else {
        FHeaders.Add(header, false, 0);
        FHeaders.Add(title, false, 0);
    }
    FPageHeight = (FPage->PaperHeight() - FPage->TopMargin - FPage->BottomMargin) * mmFactor;
    PageWidth = (FPage->PaperWidth() - FPage->LeftMargin - FPage->RightMargin) * mmFactor;
    // The room for the page footer, from the heights the bands are laid out with (while a band
    // prints, it has the height it stretched to).
    // The page footer's room leaves the page's header and column header theirs above, and the
    // column footer its own.
    FPageFooterCap = std::max<Extended>(FPageHeight - TopBandsHeight() - ColumnFooterHeight(), 0);
    CurX = 0;
    CurY = 0;
    CurColumn = 1;
    FColumnOffset = 0;
    FVMaster = nullptr;
    FFirstPage = true;
    FLastPage = false;
    if (Store()->Outline()) Store()->Outline()->LevelRoot();
    if (FPage->ResetPageNumbers) Store()->RestartLogicalPages();
    if (Store()->GetPageCount() > 0 && FPage->PrintOnPreviousPage) {
        Store()->CurPage = Store()->GetPageCount() - 1;
        CurY = Store()->LastBandBottom(0);
        FColumnMark = 0;
        FColumnPage = Store()->CurPage;
        FHeaders.Remove(title);
        if (title) ShowBandByClass(TvrReportTitle::StaticClassInfo());
    } else {
        OpenPage();
    }
    if (FFirstReportPage) Store()->FirstPage = Store()->CurPage;
    FFirstColumnY = CurY;
    if (TvrBand* ch = FPage->FindBand(TvrColumnHeader::StaticClassInfo())) {
        // Repeated on every page, it is no content of the page's own.
        const bool repeating = FRepeating;
        FRepeating = true;
        ShowBand(ch);
        FRepeating = repeating;
        FHeaders.Add(ch, false, 0);
    }
    FHeaders.Remove(title);
    AddPageToOutline();
}

void TvrEngine::OpenPage() {
    FPrevFooterHeight = 0;
    Store()->StartPreparedPage(FPage);
    FColumnMark = Store()->CurrentPosition();
    FColumnPage = Store()->CurPage;
    CurY = 0;
    if (auto* overlay = dynamic_cast<TvrOverlay*>(FPage->FindBand(TvrOverlay::StaticClassInfo()));
        overlay && !overlay->PrintOnTop) {
        ShowBand(overlay);
    }
    CurY = 0;
    FFirstColumnY = 0;
    FContentOnPage = FLoneKeptHeader = false;
    const Extended savedX = CurX;
    const bool fromPageStart = FFromPageStart, repeating = FRepeating;
    const Integer page = Store()->CurPage;
    for (int i = 0; i < FHeaders.Count(); ++i) {
        const TvrHeaderListItem entry = FHeaders.Items(i);
        TvrBand* b = entry.Band;
        if (!b || b == FForcingBand) continue;
        CurX = entry.Offset;
        if (auto* ph = dynamic_cast<TvrPageHeader*>(b); ph && FFirstPage && !ph->PrintOnFirstPage) {
            if (ph->PrintChildIfInvisible && ph->Child()) {
                FFromPageStart = true;
                FRepeating = true;
                ShowBand(ph->Child());
                FFromPageStart = fromPageStart;
                FRepeating = repeating;
            }
            continue;
        }
        const bool isHeader = dynamic_cast<TvrHeader*>(b) != nullptr;
        if ((isHeader && FKeepHeader) || (entry.EnteredWhileKeeping && !FKeepFooter)) continue;
        if ((isHeader || dynamic_cast<TvrGroupHeader*>(b)) && FSuppressHeaders) continue;
        if (isHeader && b == FLastBandOnPage) continue;
        const bool isPageHeader = dynamic_cast<TvrPageHeader*>(b) != nullptr;
        // The title prints once: its entry is emptied before it prints, so that a title that goes
        // on over the next page is not begun again there. Every other entry repeats on every page.
        const bool isTitle = dynamic_cast<TvrReportTitle*>(b) != nullptr;
        if (isTitle) FHeaders.Items(i).Band = nullptr;
        const Integer line = CurLine, through = CurLineThrough;
        b->Overflow = true;
        SetLineNumbers(b);
        FFromPageStart = true;
        FRepeating = !isTitle;
        ShowBand(b);
        FFromPageStart = fromPageStart;
        FRepeating = repeating;
        b->Overflow = false;
        CurLine = line;
        CurLineThrough = through;
        if (isTitle) FFirstBand = false;
        // A title that went on over the next page: the entries were printed there when it opened.
        if (Store()->CurPage != page) break;
        if (isPageHeader) FFirstColumnY = b->GrownHeight;
    }
    CurX = savedX;
}

void TvrEngine::FinishPage() {
    if (!FFromPageEnd) CloseColumn();
    if (!FLastPage) {
        CurX = FColumnOffset;
        CurColumn = 1;
    }
    if (FLastPage && !FFromPageEnd) {
        FFromPageEnd = true;
        TvrBand* summary = FPage->FindBand(TvrReportSummary::StaticClassInfo());
        ShowBand(summary);
        FFromPageEnd = false;
        if (summary && FPage->EndlessHeight) SetEndlessPageSize();
    }
    if (auto* footer = dynamic_cast<TvrPageFooter*>(FPage->FindBand(TvrPageFooter::StaticClassInfo()))) {
        // A footer taller than the room the page leaves it starts at the room's top (and is cut
        // to it, PlaceFooter).
        CurY = std::max<Extended>(RoomEnd(rkColumnFooter), 0);
        FPrevFooterHeight = FLastPage && footer->PrintOnLastPage && !FFromPageEnd ? footer->Height() : 0;
        PlaceFooter(footer);
    }
    if (auto* overlay = dynamic_cast<TvrOverlay*>(FPage->FindBand(TvrOverlay::StaticClassInfo()));
        overlay && overlay->PrintOnTop) {
        CurY = 0;
        PlaceFooter(overlay);
    }
    FFirstPage = false;
    CheckPageRoom();
}

void TvrEngine::CheckPageRoom() {
    if constexpr (!vrChecking) return;
    if (FPage->EndlessHeight) return;
    // Positions go through the store as text: a hundredth is the same place.
    constexpr Extended same = 0.01;
    const Integer page = Store()->CurPage;
    const std::vector<TvrPreviewPages::TPlacedBand> bands = Store()->PlacedBands(page);
    // Down the page: a band and its objects above the room's end its kind has (RoomEnd), the page
    // footer's room taken from where it stands. Across: the objects within the page's width (a
    // band of a row of cells is as wide as the layout's band, its objects as wide as its cell).
    Extended footerTop = PageHeight();
    for (const TvrPreviewPages::TPlacedBand& b : bands)
        if (dynamic_cast<TvrPageFooter*>(b.Source)) footerTop = std::min(footerTop, b.Top);
    const Extended right = FPage->EndlessWidth ? 1e300 : PageWidth;
    for (const TvrPreviewPages::TPlacedBand& b : bands) {
        // The page's own objects and an overlay lie where the layout puts them, over the bands.
        if (dynamic_cast<TvrNullBand*>(b.Source) || dynamic_cast<TvrOverlay*>(b.Source)) continue;
        const Extended bottom =
            RoomKindOf(b.Source) == rkPageFooter ? RoomEnd(rkPageFooter) : std::min(footerTop, RoomEnd(RoomKindOf(b.Source)));
        if (b.Top < -same || b.Top + b.Height > bottom + same)
            OffThePage(page, b.Source, nullptr, {b.Left, b.Top, b.Left + b.Width, b.Top + b.Height}, right, bottom);
        for (const TvrPreviewPages::TPlacedBand::TBox& o : b.Objects) {
            // Every object, those aligned to a side of their band too (the alignment keeps them
            // within the band).
            const bool across = o.Left < -same || o.Left + o.Width > right + same;
            if (o.Top < -same || o.Top + o.Height > bottom + same || across)
                OffThePage(page, b.Source, o.Source, {o.Left, o.Top, o.Left + o.Width, o.Top + o.Height}, right,
                           bottom);
        }
    }
}

void TvrEngine::PlaceFooter(TvrBand* Band) {
    if (!Band) return;
    StretchBand(Band);
    if (Band->Visible()) {
        Band->SetLeft(0);
        Band->SetTop(CurY);
        if (auto* pf = dynamic_cast<TvrPageFooter*>(Band)) {
            if ((FFirstPage && !pf->PrintOnFirstPage) ||
                (FLastPage && !pf->PrintOnLastPage && !FFromPageEnd)) {
                // The footer does not show here: its aggregates run on into the next page.
                RestoreBand(Band);
                return;
            }
        }
        // A page footer that reaches below the page is cut to the room down to the page's bottom.
        const Extended room = RoomEnd(RoomKindOf(Band)) - CurY;
        const bool onPage = Store()->HasBandOnPage(Band);
        if (!onPage && dynamic_cast<TvrPageFooter*>(Band) && Band->Height() > room + vrTolerance) {
            const Extended x = CurX;
            CurX = 0;
            CutBand(Band, room);
            CurX = x;
        } else {
            if (!onPage) Store()->AddBandToPage(Band);
            CurY += Band->Height();
        }
    }
    RestoreBand(Band);
    FAggregates->ResetBand(Band);
}

void TvrEngine::CutKeptBlock() {
    if (!FKeeping) return;
    // The row whose footer is kept with it counts again where the block lands.
    if (FKeepFooter && FKeepBand) FAggregates->UndoLast(FKeepBand);
    Store()->CutFromPosition(FKeepPosition);
    CurY = Store()->LastBandBottom(CurX);
}

void TvrEngine::PasteBack(Integer Page, Integer Keep) {
    const Integer page = Store()->CurPage;
    Store()->CurPage = Page;
    const Integer block = Store()->CurrentPosition();
    Store()->PasteCutObjectsBy(0, 0);
    // (What follows the first Keep items goes on: cut again.)
    if (Keep >= 0) Store()->CutFromPosition(block + Keep);
    // The column's footer went under what stayed in the column without the bands: it goes under
    // them now.
    if (FColumnFooterPlaced.Page == Page)
        Store()->MoveItemsDownTo(FColumnFooterPlaced.From, FColumnFooterPlaced.To, Store()->LowestBottomFrom(block));
    Store()->CurPage = page;
    Store()->LastPaste = {};
}

void TvrEngine::PutBackKeptBlock(Integer Page) {
    PasteBack(Page);
    FKeeping = false;
    FInnerKeep = {};
    FAggregates->EndKeepAll();
    if (FKeepFooter && FKeepBand) FAggregates->AccumulateValue(FKeepBand, 0);
    FHeaders.SettleKept();
}

void TvrEngine::PutBackWhereNoRoom(Integer Page, Extended BlockHeight, const std::optional<TRoomAfter>& RoomAfter,
                                   const TKeepTail& Tail, Extended ColumnX, bool PageStart) {
    const Extended free = RoomEnd() + vrTolerance - CurY;
    const Extended room = free - RoomAfterKeep(RoomAfter, free);
    if (BlockHeight <= room) return;
    const std::vector<TvrHeaderListItem> leftOut = FHeaders.LeftOutWhileKeeping(FKeepHeader);
    const Extended blockBottom = FKeepStartY + BlockHeight;
    // A block kept within it (a kept group's header with its row) that fits where the whole block
    // does not goes on alone, and what lies above it goes back: the headers here (a page header
    // that the page before did not print, stretched) leave less room than the break judged, and
    // the header put back with the rest stood alone at the page's foot. The headers entered above
    // it print here first. (It begins above the block's tail, a row of cells it heads.)
    if (FInnerKeep.Band && FInnerKeep.Position > FKeepPosition && blockBottom - FInnerKeep.StartY <= room &&
        (Tail.Position <= FKeepPosition || FInnerKeep.Position <= Tail.Position)) {
        const Integer innerFrom = FInnerKeep.Position - FKeepPosition;
        NarrowKeep();
        PasteBack(Page, innerFrom);
        std::vector<TvrHeaderListItem> above;
        const std::vector<TvrHeaderListItem> inBlock = FHeaders.LeftOutWhileKeeping(false);
        for (const TvrHeaderListItem& entry : leftOut)
            if (std::none_of(inBlock.begin(), inBlock.end(),
                             [&entry](const TvrHeaderListItem& e) { return e.Band == entry.Band; }))
                above.push_back(entry);
        PlaceHeadersLeftOut(above, ColumnX, PageStart);
        return;
    }
    if (Tail.Position > FKeepPosition && blockBottom - Tail.Top <= room) {
        // The block's part from the tail on (a row of cells begun in it) goes on without what lies
        // above it: that goes back, and the headers left out for it print here first.
        PasteBack(Page, Tail.Position - FKeepPosition);
        FInnerKeep = {};
        FHeaders.SettleKept();
        FKeepHeader = false;
        PlaceHeadersLeftOut(leftOut, ColumnX, PageStart);
        return;
    }
    PutBackKeptBlock(Page);
    PlaceHeadersLeftOut(leftOut, ColumnX, PageStart);
}

void TvrEngine::PlaceHeadersLeftOut(const std::vector<TvrHeaderListItem>& Headers, Extended ColumnX, bool PageStart) {
    const Extended x = CurX;
    for (const TvrHeaderListItem& entry : Headers) {
        if (FSuppressHeaders || entry.Band == FLastBandOnPage) continue;
        CurX = entry.Offset + ColumnX;
        if (!PageStart) {
            PlaceHeaderChain(entry.Band);
            continue;
        }
        // As the page's opening prints it: a band every page repeats, from the page's start. One
        // the opening printed already (a footer kept with the block prints the headers entered in
        // it there) took its room: printed again, it took it twice, and what followed found that
        // much less (a band that fitted under the headers was cut to nothing there).
        TvrBand* b = entry.Band;
        if (Store()->HasBandOnPage(b)) continue;
        const Integer line = CurLine, through = CurLineThrough;
        const bool fromPageStart = FFromPageStart, repeating = FRepeating;
        b->Overflow = true;
        SetLineNumbers(b);
        FFromPageStart = FRepeating = true;
        ShowBand(b);
        FFromPageStart = fromPageStart;
        FRepeating = repeating;
        b->Overflow = false;
        CurLine = line;
        CurLineThrough = through;
    }
    CurX = x;
}

Extended TvrEngine::RoomAfterKeep(const std::optional<TRoomAfter>& Room, Extended Free) const {
    if (!Room) return 0;
    // A kept group's header goes on with its first row. Under one that begins the block, a band
    // that splits begins with what of it finds room. A block that ends with one (its first row is
    // the band breaking the page) needs no room for a row that finds none there even without the
    // block: the row is cut or split there all the same, under the header; put back, or left
    // where it is, the block would leave the header alone at the page's foot.
    if (Room->MaySplit && dynamic_cast<TvrGroupHeader*>(FKeepBand)) return 0;
    if (FHeaderAwaitingRow && Room->Height > Free + vrTolerance) return 0;
    return Room->Height;
}

bool TvrEngine::NarrowKeep() {
    if (!FKeeping || !FInnerKeep.Band || FInnerKeep.Position <= FKeepPosition) return false;
    // What lies above the inner block stays: its values count on this page, its headers print again
    // on the next.
    FAggregates->ReleaseHeldAll();
    FHeaders.SettleKept(FInnerKeep.Headers);
    FKeepBand = FInnerKeep.Band;
    FKeepStartY = FInnerKeep.StartY;
    FKeepPosition = FInnerKeep.Position;
    FKeepAnchorPosition = FInnerKeep.AnchorPosition;
    FKeepOutlineCount = FInnerKeep.OutlineCount;
    FKeepContentBefore = true;
    FKeepHeader = false;
    FInnerKeep = {};
    return true;
}

Extended TvrEngine::KeptBlockHeight() {
    if (!FKeeping) return 0;
    const Extended bottom = std::max(CurY, Store()->LowestBottomFrom(FKeepPosition));
    return std::max<Extended>(bottom - FKeepStartY, 0);
}

Extended TvrEngine::PlaceBelowPastedBlock(Extended Reached) {
    // (Nor above the place the page's or column's opening reached: a band every page repeats, cut
    // to a room that holds none of its objects, takes that room and leaves nothing in the store.)
    const Extended below = std::max(CurY, Store()->LastBandBottom(CurX));
    if (Store()->LastPaste.Count == 0) return below;
    return std::max(below, Reached + Store()->LastPaste.DY);
}

Extended TvrEngine::ColumnPosition(Integer Column) const {
    TStringList* positions = FPage->ColumnPositions();
    if (Column < 2 || Column - 1 >= positions->Count()) return 0;
    try {
        return StrToFloatLoose((*positions)[Column - 1]) * mmFactor;
    } catch (const Exception&) {
        return 0;
    }
}

void TvrEngine::NewPage() {
    // What the page break prints (footers, the next page's headers) is no cell of a row.
    TvrCellRow* const row = FCellRow;
    FCellRow = nullptr;
    TScopeExit restoreRow([this, row] { FCellRow = row; });
    const std::optional<TRoomAfter> roomAfter = std::exchange(FKeepRoomAfter, std::nullopt);
    const TKeepTail tail = std::exchange(FKeepTail, TKeepTail{});
    // Whether the kept block fits on no page with the band that breaks this one (as far as the
    // band tells; else with a band as high as the one the block is kept with).
    const Extended keptWith = FKeepBand ? FKeepBand->Height() : 0;
    // The room the next page leaves its own bands, as far as can be told before it opens.
    const Extended nextRoom = RoomEnd() - RepeatedTop();
    const auto fitsNowhere = [&] {
        return roomAfter ? FKeeping && KeptBlockHeight() + RoomAfterKeep(roomAfter, nextRoom) > RoomEnd() + vrTolerance
                         : FKeepBand && (CurY - FKeepStartY) + keptWith > RoomEnd();
    };
    // A block that fits on a page but not under the next page's headers with that band goes back
    // whole where it was (PutBackWhereNoRoom): a block kept within it (a kept group's header with
    // its row) goes on alone instead, and what lies above it stays, so that the header is not left
    // alone at the page's foot.
    if (FKeeping && roomAfter &&
        KeptBlockHeight() + RoomAfterKeep(roomAfter, nextRoom) > nextRoom + vrTolerance)
        NarrowKeep();
    if (fitsNowhere() && !(NarrowKeep() && !fitsNowhere())) {
        // The kept block cannot fit on any page: it stays where it is, and the headers entered in
        // it print at the top of the next page as the others do.
        FKeeping = false;
        FInnerKeep = {};
        FAggregates->EndKeepAll();
        FHeaders.SettleKept();
    }
    const Integer blockPage = Store()->CurPage;
    const Extended blockHeight = KeptBlockHeight();
    const Extended reached = CurY;
    const Integer keptFrom = FKeepPosition;
    // The headers the page leaves out for the block moving with it, of which the block holds
    // nothing (a kept group's header cut to a room that held none of it): printed again as the
    // others, they head the block's rows there.
    std::vector<TvrHeaderListItem> notInBlock;
    if (FKeeping)
        for (const TvrHeaderListItem& entry : FHeaders.LeftOutWhileKeeping(FKeepHeader))
            if (!Store()->HasBandFrom(FKeepPosition, entry.Band)) notInBlock.push_back(entry);
    FColumnFooterPlaced = {};
    CutKeptBlock();
    FLastBandOnPage = FCurBand;
    FinishPage();
    if (FPage->EndlessHeight || FPage->EndlessWidth) {
        const Integer index = Store()->GetPageCount() - 1;
        if (auto* page = dynamic_cast<TvrReportPage*>(Store()->GetPreparedPage(index))) {
            page->SetPaperWidth(PageWidth / mmFactor + FPage->LeftMargin + FPage->RightMargin);
            page->SetPaperHeight((CurY + BottomBandsHeight()) / mmFactor + FPage->TopMargin +
                                 FPage->BottomMargin);
            page->SetPaperSize(256);
            Store()->ReplacePage(index, page);
        }
    }
    OpenPage();
    FLastBandOnPage = nullptr;
    if (FKeeping && blockHeight >= vrTolerance) PlaceHeadersLeftOut(notInBlock, 0, true);
    if (FKeeping && !FPage->EndlessHeight) PutBackWhereNoRoom(blockPage, blockHeight, roomAfter, tail, 0, true);
    if (FKeeping) {
        FAggregates->EndKeepAll();
        const std::vector<TvrHeaderListItem> leftOut = FHeaders.LeftOutWhileKeeping(FKeepHeader);
        Store()->LastPaste = {};
        Store()->PasteCutObjects(0, CurY);
        // A block that holds no band of any height (a kept band that had not printed yet, a kept
        // header cut to a room that held none of it) is no content, and the headers the page left
        // out for it print here; one that holds a kept header and nothing after it begins the
        // column with the header alone.
        if (Store()->LastPaste.Count > 0 && blockHeight >= vrTolerance) {
            FContentOnPage = true;
            FLoneKeptHeader = FHeaderAwaitingRow;
        } else {
            PlaceHeadersLeftOut(leftOut, 0, true);
        }
        const Integer top = static_cast<Integer>(Round(CurY));
        Store()->ShiftAnchorTops(FKeepAnchorPosition, top);
        TvrOutline* outline = Store()->PagesOutline();
        TvrXMLItem* cur = outline->CurItem();
        if (cur->ItemCount() > FKeepOutlineCount && FKeepOutlineCount > 0)
            outline->ShiftFollowing(cur->GetItem(FKeepOutlineCount - 1), top);
        CurY = PlaceBelowPastedBlock(reached);
        if (FKeepFooter && FKeepBand) FAggregates->AccumulateValue(FKeepBand, 0);
    }
    EndKeepAfterBreak(keptFrom);
    if (!FKeeping) FKeepStartY = 0;
    AddPageToOutline();
}

void TvrEngine::NewColumn() {
    if (CurColumn >= FPage->Columns()) {
        NewPage();
        return;
    }
    TvrCellRow* const row = FCellRow;
    FCellRow = nullptr;
    TScopeExit restoreRow([this, row] { FCellRow = row; });
    const std::optional<TRoomAfter> roomAfter = std::exchange(FKeepRoomAfter, std::nullopt);
    const TKeepTail tail = std::exchange(FKeepTail, TKeepTail{});
    if (FKeeping && roomAfter &&
        KeptBlockHeight() + RoomAfterKeep(roomAfter, RoomEnd() - FFirstColumnY) > RoomEnd() + vrTolerance)
        NarrowKeep();
    const Extended blockHeight = KeptBlockHeight();
    const Extended reached = CurY;
    const Integer keptFrom = FKeepPosition;
    FColumnFooterPlaced = {};
    CutKeptBlock();
    FLastBandOnPage = FCurBand;
    CloseColumn();
    OpenColumn();
    FLastBandOnPage = nullptr;
    if (FKeeping && !FPage->EndlessHeight)
        PutBackWhereNoRoom(Store()->CurPage, blockHeight, roomAfter, tail, ColumnPosition(CurColumn), false);
    if (FKeeping) {
        FAggregates->EndKeepAll();
        const std::vector<TvrHeaderListItem> leftOut = FHeaders.LeftOutWhileKeeping(FKeepHeader);
        Store()->LastPaste = {};
        Store()->PasteCutObjects(CurX, CurY);
        // A block that holds no band of any height (a kept band that had not printed yet, a kept
        // header cut to a room that held none of it) is no content, and the headers the column left
        // out for it print here; one that holds a kept header and nothing after it begins the
        // column with the header alone.
        if (Store()->LastPaste.Count > 0 && blockHeight >= vrTolerance) {
            FContentOnPage = true;
            FLoneKeptHeader = FHeaderAwaitingRow;
        } else {
            PlaceHeadersLeftOut(leftOut, ColumnPosition(CurColumn), false);
        }
        CurY = PlaceBelowPastedBlock(reached);
        if (FKeepFooter && FKeepBand) FAggregates->AccumulateValue(FKeepBand, 0);
    }
    EndKeepAfterBreak(keptFrom);
}

void TvrEngine::EndKeepAfterBreak(Integer KeptFrom) {
    const TvrPreviewPages::TPaste paste = Store()->LastPaste;
    // A kept group's header within the block that moved goes on kept where it landed: its row may
    // find no room under it there, and it moves on with it.
    if (FKeeping && paste.Count > 0 && FInnerKeep.Band && FInnerKeep.Position > KeptFrom) {
        FKeepBand = FInnerKeep.Band;
        FKeepStartY = FInnerKeep.StartY + paste.DY;
        FKeepPosition = FInnerKeep.Position - KeptFrom + paste.Position;
        FKeepAnchorPosition = FInnerKeep.AnchorPosition;
        FKeepOutlineCount = FInnerKeep.OutlineCount;
        FKeepContentBefore = true;
        FKeepHeader = false;
        FHeaders.SettleKept(FInnerKeep.Headers);
        FInnerKeep = {};
        FAggregates->StartKeepAll();
        return;
    }
    FHeaders.SettleKept();
    FKeeping = false;
    FInnerKeep = {};
    FKeepHeader = false;
}

void TvrEngine::OpenColumn() {
    ++CurColumn;
    FContentOnPage = FLoneKeptHeader = false;
    FColumnMark = Store()->CurrentPosition();
    FColumnPage = Store()->CurPage;
    const Extended x = ColumnPosition(CurColumn);
    CurY = FFirstColumnY;
    for (int i = 0; i < FHeaders.Count(); ++i) {
        const TvrHeaderListItem entry = FHeaders.Items(i);
        if (!entry.Band || dynamic_cast<TvrPageHeader*>(entry.Band) || entry.Band == FLastBandOnPage ||
            entry.EnteredWhileKeeping || FKeepHeader)
            continue;
        CurX = entry.Offset + x;
        PlaceHeaderChain(entry.Band);
    }
    CurX = FColumnOffset + x;
}

void TvrEngine::PlaceHeaderChain(TvrBand* Band) {
    for (TvrBand* b = Band; b;) {
        b->Overflow = true;
        StretchBand(b);
        if (b->Visible()) {
            b->SetLeft(CurX);
            b->SetTop(CurY);
            Store()->AddBandToPage(b);
            CurY += b->Height();
        }
        RestoreBand(b);
        b->Overflow = false;
        if (!(b->Visible() || b->PrintChildIfInvisible)) break;
        b = b->Child();
        if (b == Band) break;
    }
}

void TvrEngine::CloseColumn() {
    // What follows goes under every band of the column, though the place reached is higher up (a
    // subreport's rows beside their band broke the column).
    CurY = std::max(CurY, Store()->LowestBottomFrom(Store()->CurPage == FColumnPage ? FColumnMark : 0));
    TvrBand* footer = FPage->FindBand(TvrColumnFooter::StaticClassInfo());
    if (!footer) return;
    const Integer from = Store()->CurrentPosition();
    StretchBand(footer);
    if (footer->Visible()) {
        footer->SetLeft(CurX - FColumnOffset);
        footer->SetTop(CurY);
        // Taller than the room above the page footer, it is cut to it.
        const Extended room = RoomEnd(rkColumnFooter) - CurY;
        if (!FPage->EndlessHeight && footer->Height() > room + vrTolerance) {
            const Extended x = CurX;
            CurX -= FColumnOffset;
            CutBand(footer, std::max<Extended>(room, 0));
            CurX = x;
        } else {
            Store()->AddBandToPage(footer);
            CurY += footer->Height();
        }
    }
    FColumnFooterPlaced = {Store()->CurPage, from, Store()->CurrentPosition()};
    RestoreBand(footer);
    FAggregates->ResetBand(footer);
}

void TvrEngine::ShowBandByClass(const meta::TClassInfo& BandClass) {
    if (FPage) ShowBand(FPage->FindBand(BandClass));
}

// --- outline and header lists ---

void TvrEngine::AddPageToOutline() {
    if (FPage->OutlineText.empty() || !Store()->Outline()) return;
    Store()->Outline()->LevelRoot();
    Store()->Outline()->AddItem(VarToStr(Report()->Calc(FPage->OutlineText)), 0);
}

void TvrEngine::AddBandToOutline(TvrBand* Band) {
    if (Band->OutlineText.empty() || !Band->Visible() || !Store()->Outline()) return;
    const Extended h = Band->Stretched ? Band->GrownHeight : Band->Height();
    Store()->Outline()->AddItem(VarToStr(Report()->Calc(Band->OutlineText)),
                                static_cast<Integer>(Round(CurY - h)));
}

void TvrEngine::LeaveBandOutline(TvrBand* Band) {
    if (!Band->OutlineText.empty() && Store()->Outline()) Store()->Outline()->LevelUp();
}

void TvrEngine::RememberHeader(TvrBand* Band) {
    if (!Band) return;
    if (Band->Vertical) {
        FVHeaders.push_back(Band);
        return;
    }
    bool reprint = false;
    if (auto* h = dynamic_cast<TvrHeader*>(Band)) reprint = h->ReprintOnNewPage;
    if (auto* g = dynamic_cast<TvrGroupHeader*>(Band)) reprint = g->ReprintOnNewPage;
    if (reprint) FHeaders.Add(Band, FKeeping, CurX);
}

void TvrEngine::ForgetHeader(TvrBand* Band) {
    if (!Band) return;
    if (Band->Vertical) {
        std::erase(FVHeaders, Band);
        return;
    }
    FHeaders.Remove(Band);
}
