// Printing prepared pages: SendToPrinter (the printer, the print dialog, the report's events) and
// the print job's walk over the pages for the default and scaled modes, with copies, collation,
// odd or even pages, order and duplex.
#include "report/vrPreviewPagesPrint.h"

#include "gui/Dialogs.h"
#include "gui/Forms.h"
#include "gui/Printers.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrPrintDialog.h"
#include "report/vrRes.h"
#include "rtl/FileUtils.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Paper sizes are compared in whole millimetres, so 209.97 and 210.02 both count as 210 and do not
// cause the paper to be sent again.
Integer RoundMillimetres(Extended mm) {
    return static_cast<Integer>(std::nearbyint(mm));
}

} // namespace

// Takes the first name that is not blank: the report's own, then the caption of the form that owns
// it, then the layout file's name without path and extension. A null report gives empty text.
String vrDocumentName(TvrReport* Report) {
    if (!Report) return String();
    const String name = Trim(Report->ReportOptions()->Name);
    if (!name.empty()) return name;
    if (auto* form = dynamic_cast<TCustomForm*>(Report->Owner()))
        if (!Trim(form->Caption()).empty()) return Trim(form->Caption());
    return ChangeFileExt(ExtractFileName(Report->LayoutFileName), "");
}

// ---------------------------------------------------------------------------------------------
// Page lists

bool TvrPageNumbers::Contains(Integer number) const {
    return std::find(Numbers.begin(), Numbers.end(), number) != Numbers.end();
}

TvrPageNumbers vrPageList(const String& text, Integer pageCount) {
    TvrPageNumbers result;
    TStringList numbers;
    ParsePageList(text, numbers, pageCount);
    for (Integer i = 0; i < numbers.Count(); ++i)
        result.Numbers.push_back(StrToInt(numbers[i]));
    // Given separates a blank range, which means the whole report, from text that yields no page
    // numbers, which means no pages. ChosenPages depends on the difference.
    result.Given = text.find_first_not_of(' ') != String::npos;
    return result;
}

// ---------------------------------------------------------------------------------------------
// SendToPrinter

bool TvrPreviewPages::SendToPrinter() {
    // The method returns false when nothing could be sent or the user cancelled. Once the job has
    // run the result is true, even if the job was stopped on the way, as Run reports nothing back.
    TvrReport* report = Report();
    if (!report) return false;
    TvrPrinters& printers = GetPrinters();
    if (!printers.PhysicalPrintersFound()) {
        ShowErrorMessage(GetResources().GetString("clNoPrinters"));
        return false;
    }
    PrintScale = 1;
    TvrPrintOptions* options = report->PrintOptions();
    // If the report asks for dot matrix output but there is no such filter, the pointer is null
    // and the report prints the ordinary way.
    TvrCustomExportFilter* dotMatrix = report->DotMatrixReport ? vrDotMatrixExportFilter() : nullptr;
    if (dotMatrix) {
        report->SelectPrinter();
        dotMatrix->ShowDialog = options->ShowDialog;
        dotMatrix->PageRange = options->PageNumbers;
        return SendToExportFilter(dotMatrix);
    }

    // Whatever the dialog changes is the job's only; the duplex chosen in it stays.
    TvrPrintOptions saved;
    saved.Assign(options);
    TvrDuplexMode duplexOverride = options->DuplexOverride;
    // Declared before the guard that raises OnAfterPrintReport, so it runs after it and that
    // handler still sees the job's options. On cancel, duplexOverride still has its old value.
    const TScopeExit restore([&] {
        options->Assign(&saved);
        // Has to follow Assign, which would otherwise overwrite the duplex chosen in the dialog
        // with the saved one.
        options->DuplexOverride = duplexOverride;
        CopyNo = 0;
        PrintScale = 1;
    });
    report->SelectPrinter();
    bool dialogRan = false;
    if (options->ShowDialog) {
        TvrPrintDialog dialog(nullptr);
        dialog.EditedReport = report;
        dialog.DuplexChoice = duplexOverride;
        if (dialog.ShowModal() != mrOk) return false;
        duplexOverride = dialog.DuplexChoice;
        dialogRan = true;
    }
    // The dialog leaves the file it asked for (or none) in the printer; without it the options
    // name the file.
    TvrCustomPrinter* printer = printers.CurrentPrinter();
    if (!dialogRan) printer->FileName = options->OutputFileName;
    // The PDF printer writes a file: the user says where, unless it is named already.
    if (printer->FileName.empty() && printer->PrinterName() == TPrinter::PdfPrinterName) {
        printer->FileName = AskPdfFileName(vrDocumentName(report));
        // No name means the user gave up, so nothing is printed and the report's print events are
        // not raised.
        if (printer->FileName.empty()) return false;
    }

    if (report->OnPrintReport) report->OnPrintReport(report);
    // Set up right after OnPrintReport, so the closing event also follows when the printer or a
    // paper size is refused, or when printing fails.
    const TScopeExit afterPrint([report] {
        if (report->OnAfterPrintReport) report->OnAfterPrintReport(report);
    });
    report->DoNotifyEvent(report, report->OnReportPrint, true);
    if (!printer->Initialized()) {
        ShowErrorMessage("Printer selected is not valid");
        return false;
    }
    // The constructor reads copies, page range and sheet from the options, so the job is created
    // after the dialog and the print events have had their chance to change them.
    TvrPrintJob job(*this, *printer, duplexOverride);
    ClearPageCache();
    // Sizes are checked before Run, so a refused size shows a message without starting a document.
    if (!job.CheckSizes()) return false;
    job.Run();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The job

TvrPrintJob::TvrPrintJob(TvrPreviewPages& pages, TvrCustomPrinter& printer, TvrDuplexMode duplexOverride)
    : FPages(pages), FReport(pages.Report()), FOptions(*pages.Report()->PrintOptions()), FPrinter(printer),
      FDuplexOverride(duplexOverride), FCopies(std::max<Integer>(1, FOptions.Copies)),
      FList(vrPageList(FOptions.PageNumbers, pages.GetPageCount())) {
    // In the default mode each page brings its own paper, so no common sheet is needed and the
    // sheet fields are not filled in.
    if (FOptions.PrintMode == pmDefault) return;
    // The sheet of the other modes, portrait, as the printer has it.
    const bool custom = FOptions.PrintOnSheet == DMPAPER_USER;
    FPrinter.SetPaperForView(FOptions.PrintOnSheet, poPortrait, custom ? FPrinter.PaperWidth() : 0,
                             custom ? FPrinter.PaperHeight() : 0);
    // Read back from the printer after the paper was set, so the sizes are those it really uses.
    // They are portrait; PrintWholePage exchanges them for landscape pages.
    FSheetWidth = FPrinter.PaperWidth();
    FSheetHeight = FPrinter.PaperHeight();
    FSheetMargins = {FPrinter.LeftMargin(), FPrinter.TopMargin(), FPrinter.RightMargin(),
                     FPrinter.BottomMargin()};
}

// Returns zero-based page indexes in the order to print. A page listed twice is printed twice.
// CheckSizes passes false, since neither order nor parity matters for its check.
std::vector<Integer> TvrPrintJob::ChosenPages(bool parityAndOrder) const {
    const Integer pageCount = FPages.GetPageCount();
    // Three cases: listed numbers set the count, a given range without numbers selects nothing,
    // and no range selects the whole report.
    const Integer positions = !FList.Numbers.empty() ? static_cast<Integer>(FList.Numbers.size())
                              : FList.Given          ? 0
                                                     : pageCount;
    std::vector<Integer> chosen;
    for (Integer k = 0; k < positions; ++k) {
        const Integer index = FList.Numbers.empty() ? k : FList.Numbers[static_cast<size_t>(k)] - 1;
        if (index < 0 || index >= pageCount) continue;
        // For odd pages, index 1 is page 2: its evenness is true and equals the true on the right,
        // so it is skipped. Index 0 gives false against true and stays. For even pages the right
        // side is false and the outcome is reversed.
        if (parityAndOrder && FOptions.PrintPages != ppAll &&
            ((index + 1) % 2 == 0) == (FOptions.PrintPages == ppOdd))
            continue;
        chosen.push_back(index);
    }
    // Reversed after the filtering, so odd pages of a five-page report come out as 5, 3, 1.
    if (parityAndOrder && FOptions.Reverse) std::reverse(chosen.begin(), chosen.end());
    return chosen;
}

// The paper of a page without rebuilding it when it is a copy of a source page.
bool TvrPrintJob::PaperOf(Integer index, Extended& width, Extended& height) {
    const String& name = FPages.PageItem(index)->Name;
    TvrComponent* page = nullptr;
    if (StartsText("page", name) && name.size() > 4) {
        // A name such as "page3" points to source page 3. Malformed or out-of-range numbers leave
        // page null, and the method returns false.
        const Integer source = StrToIntDef(name.substr(4), -1);
        if (source >= 0 && source < static_cast<Integer>(FPages.SourcePages().size()))
            page = FPages.SourcePages()[static_cast<size_t>(source)];
    } else {
        page = FPages.GetPreparedPage(index);
    }
    auto* reportPage = dynamic_cast<TvrReportPage*>(page);
    if (!reportPage) return false;
    width = reportPage->PaperWidth();
    height = reportPage->PaperHeight();
    return true;
}

// Checks the pages before printing, because the scale mode divides by the page's width and height.
// The first bad size settles the result, so the message appears once. Pages whose paper PaperOf
// cannot tell are not counted as bad.
bool TvrPrintJob::CheckSizes() {
    bool valid = FOptions.PrintMode == pmDefault || (FSheetWidth > 0 && FSheetHeight > 0);
    for (Integer index : ChosenPages(false)) {
        Extended width = 0, height = 0;
        if (valid && PaperOf(index, width, height)) valid = width > 0 && height > 0;
    }
    if (!valid) ShowErrorMessage(vrInvalidPaperSize);
    return valid;
}

void TvrPrintJob::Run() {
    // A stop left over from an earlier run would otherwise end this job at its first page.
    FReport->Terminated = false;
    FReport->ProgressStart(ptPrinting);
    const TScopeExit stop([this] {
        // A document left open by an error is abandoned; the error passes on.
        if (std::uncaught_exceptions() && FPrinter.Printing()) FPrinter.AbortDocument();
        FReport->ProgressStop(ptPrinting);
    });
    FPrinter.Title = vrDocumentName(FReport);
    // Without OnPrintPage (which may change the page it is given), each page printed whole is
    // handed back once printed (the cache was emptied before the job, a preview's too).
    const bool recycling = FPages.RecyclingPages;
    FPages.RecyclingPages = !FReport->OnPrintPage;
    const TScopeExit handedBack([this, recycling] {
        FPages.RecyclingPages = recycling;
        FPages.ClearPageCache();
    });
    if (FOptions.PrintMode == pmJoin) {
        // The join mode puts the copies in cells of their own.
        RunJoin();
    } else if (FOptions.Collate) {
        // Collated copies are made by repeating the whole run: two copies of three pages come out
        // as 1 2 3 1 2 3. Otherwise a single run is made and the printer is told the number of
        // copies.
        for (FCurrentCopy = 1; FCurrentCopy <= FCopies; ++FCurrentCopy) {
            if (!RunPages()) break;
            // Every copy starts on a front side.
            if (FCurrentCopy < FCopies && FAlternation && FDocumentStarted) BlankSheet();
        }
    } else {
        RunPages();
    }
    // The flag is false when no page was printed or when AbortDocument has already closed the
    // document, so neither case ends a document that is not open.
    if (FDocumentStarted) {
        FDocumentStarted = false;
        FPrinter.EndDocument();
    }
}

// Returns false when the job must stop, which also ends the loop over copies in Run.
bool TvrPrintJob::RunPages() {
    for (Integer index : ChosenPages(true)) {
        TvrReportPage* page = TakePage(index);
        // TakePage returns null both for a stop and for a page that is not a report page, so the
        // stop is tested first; the other case just moves on to the next page.
        if (FStopped) return false;
        if (!page) continue;
        if (FOptions.PrintMode == pmSplit ? !PrintPageInPieces(index, page) : !PrintWholePage(index, page))
            return false;
    }
    return true;
}

TvrReportPage* TvrPrintJob::TakePage(Integer index) {
    // Looked at before each page is built, so a stop takes effect between pages.
    if (FReport->Terminated) {
        AbortDocument();
        return nullptr;
    }
    auto* page = dynamic_cast<TvrReportPage*>(FPages.GetPreparedPage(index));
    if (!page) return nullptr;
    if (FOptions.Collate) {
        // When collating, the page knows which copy it belongs to and the printer makes one.
        // Otherwise the printer multiplies the sheets itself, so the page is drawn once, as copy
        // 1.
        FPages.CopyNo = FCurrentCopy;
        FSheetCopies = 1;
    } else {
        FPages.CopyNo = 1;
        FSheetCopies = FCopies;
    }
    // Raised before the bin, duplex and paper are read, so changes the handler makes to the page
    // take effect on this sheet.
    if (FReport->OnPrintPage) FReport->OnPrintPage(page, FPages.CopyNo);
    FBin = index == 0 ? page->Bin : page->BinOtherPages;
    const TvrDuplexMode duplex = FDuplexOverride != dmNone ? FDuplexOverride : page->Duplex;
    // The flag tells a sheet printed on its front only, so that the next copy needs a blank back.
    if (duplex != FDuplex) FAlternation = false;
    // Each duplex page flips the flag: after three pages it is true, false, true, so the last
    // sheet still has an empty back and Run adds a blank side before the next copy.
    if (duplex == dmVertical || duplex == dmHorizontal) FAlternation = !FAlternation;
    FDuplex = duplex;
    return page;
}

bool TvrPrintJob::PrintWholePage(Integer index, TvrReportPage* page) {
    const bool scale = FOptions.PrintMode == pmScale;
    const TPrinterOrientation orientation = page->Orientation();
    if (scale) {
        // The paper is sent for the first page and then only when a setting differs from the last
        // one sent. In this mode the page's own size is not compared, as the sheet is the same for
        // the whole job.
        if (!FDocumentStarted || FBin != FSent.Bin || orientation != FSent.Orientation ||
            FDuplex != FSent.Duplex) {
            // A portrait sheet of 210 by 297 is sent as 297 by 210 for a landscape page.
            const bool turned = orientation == poLandscape;
            SendPaper(FOptions.PrintOnSheet, orientation, turned ? FSheetHeight : FSheetWidth,
                      turned ? FSheetWidth : FSheetHeight);
        }
    } else if (!FDocumentStarted || page->PaperSize() != FSent.Paper ||
               RoundMillimetres(page->PaperWidth()) != FSent.Width ||
               RoundMillimetres(page->PaperHeight()) != FSent.Height || FBin != FSent.Bin ||
               orientation != FSent.Orientation || FDuplex != FSent.Duplex) {
        SendPaper(page->PaperSize(), orientation, page->PaperWidth(), page->PaperHeight());
    }
    // Comes after the paper has been sent, so the document opens with the first page's settings.
    StartDocumentOnce();
    FPrinter.StartPage();
    Extended sx = 1, sy = 1;
    FPages.PrintScale = 1;
    if (scale) {
        // The sheet as the printer turned it.
        sx = FPrinter.PaperWidth() / page->PaperWidth();
        sy = FPrinter.PaperHeight() / page->PaperHeight();
        // The two directions may be scaled differently; text objects get the smaller factor, for
        // example 0.5 when sx is 0.5 and sy is 0.7.
        FPages.PrintScale = std::min(sx, sy);
    }
    const TPoint dpi = FPrinter.DPI();
    // Page units are 1/96 inch, so at 600 dpi the scale is 6.25. The printer's margins are taken
    // off because its canvas starts at the printable area: a margin of 5 mm at 600 dpi shifts the
    // page by about -118 dots.
    FPages.PaintPage(index, FPrinter.PrinterCanvas(), sx * dpi.X / 96, sy * dpi.Y / 96,
                     -DotsX(FPrinter.LeftMargin()), -DotsY(FPrinter.TopMargin()));
    FReport->ProgressStep(ptPrinting, index + 1);
    FPrinter.EndPage();
    // Must come last, as the page may be recycled here and must not be used afterwards.
    FinishSheet(page);
    return true;
}

// Keeps what was sent in FSent for PrintWholePage to compare with. The sizes are stored rounded,
// just as they are compared.
void TvrPrintJob::SendPaper(Integer paper, TPrinterOrientation orientation, Extended width, Extended height) {
    FPrinter.SetPaperForPrint(paper, orientation, FSheetCopies, FDuplex, FBin, width, height);
    FSent.Paper = paper;
    FSent.Width = RoundMillimetres(width);
    FSent.Height = RoundMillimetres(height);
    FSent.Bin = FBin;
    FSent.Orientation = orientation;
    FSent.Duplex = FDuplex;
}

void TvrPrintJob::StartDocumentOnce() {
    if (FDocumentStarted) return;
    FPrinter.StartDocument();
    FDocumentStarted = true;
}

void TvrPrintJob::AbortDocument() {
    // Set even when no document is open, since RunPages looks at this flag to end the job.
    FStopped = true;
    if (!FDocumentStarted) return;
    // Cleared so that Run does not try to end the document that is abandoned here.
    FDocumentStarted = false;
    FPrinter.AbortDocument();
}

// Handling messages between sheets keeps the program responsive and lets a stop request be noticed
// by the next TakePage. Without a single page to hand back, the whole cache is emptied.
void TvrPrintJob::FinishSheet(TvrComponent* Page) {
    ProcessMessages();
    ++FSheetsPrinted;
    if (Page)
        FPages.RecyclePage(Page);
    else
        FPages.ClearPageCache();
}

// An empty page fills the unused back of the last sheet. The flag is then cleared, because the
// next page begins on a front side.
void TvrPrintJob::BlankSheet() {
    FPrinter.StartPage();
    FPrinter.EndPage();
    ++FSheetsPrinted;
    FAlternation = false;
}

void TvrPrintJob::ProcessMessages() {
    // A report in headless mode prints without handling window messages.
    if (!FReport->EngineOptions()->HeadlessMode) Application()->ProcessMessages();
}

Extended TvrPrintJob::DotsX(Extended mm) const {
    // There are 25.4 mm to an inch, so 254 mm at 300 dpi is 3000 dots. DotsY does the same with
    // the vertical resolution, which may differ.
    return mm * FPrinter.DPI().X / 25.4L;
}

Extended TvrPrintJob::DotsY(Extended mm) const {
    return mm * FPrinter.DPI().Y / 25.4L;
}
