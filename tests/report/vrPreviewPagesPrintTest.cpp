// Printing prepared pages on a printer that records what it is asked and what each sheet shows:
// page lists, odd and even pages and order, termination, copies and collation, duplex, the print
// dialog, the four print modes with their sheet arithmetic, missing and invalid printers,
// failures during a job, and PaintPage telling a printer by its device.
#include "vrPrintTools.h"

#include "gui/Interaction.h"
#include "gui/Metafile.h"
#include "report/vrPrintDialog.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

namespace {

// Prints small reports of numbered pages through SendToPrinter and compares what the recording
// printer logged and showed on its sheets with what is expected. Rows makes the expected texts:
// Rows({1, 3}) gives P1 and P3. A test sets the print options, prints, reads the log and the
// sheets, and calls Forget before a further job, so that the new results are not mixed with the
// old. Dialogs and message boxes are answered in advance through User. Other tests check the sheet
// arithmetic by itself and how PaintPage treats a printer's canvas.
std::vector<String> Rows(std::initializer_list<int> numbers, const char* prefix = "P") {
    std::vector<String> rows;
    for (int n : numbers)
        rows.push_back(prefix + IntToStr(n));
    return rows;
}

// Build(n) prepares n pages bearing the texts P1 to Pn, and Printed gives the texts beginning with
// P, sheet by sheet. Print is also true when a page list names no page or the report was stopped;
// a cancelled dialog, an unusable printer or a paper without size gives false.
class PrintPages : public ::testing::Test {
protected:
    void Build(Integer rows) {
        Made.AddPage(rows);
        Made.Prepare();
    }
    bool Print() { return Made.Pages()->SendToPrinter(); }
    TRecordingPrinter* Printer() const { return Printers.Printer(); }
    std::vector<String> Printed() const { return Printer()->SheetTexts("P"); }
    void Forget() {
        Printer()->Log.clear();
        Printer()->Sheets.clear();
    }

    TRecorderScope Printers; // before the report: its pages take the printer's paper
    TPrintReport Made;
    // Options refers into Made, and Scope is built on User, so both must stay declared after the
    // member they use; on destruction Scope then goes before User.
    TvrPrintOptions& Options = *Made.Report.PrintOptions();
    TScriptedResponder User;
    TInteractionScope Scope{User};
};

} // namespace

// An open range runs to the last page: "5-" of seven pages gives 5, 6, 7. A list keeps its own
// order and Reverse turns that round: "5, 2" becomes 2, 5. Where no page is left the log has to be
// empty, so the document is not even started.
TEST_F(PrintPages, PageListsParityAndOrderChooseThePages) {
    Build(7);
    struct TCase {
        const char* Numbers;
        TvrPrintPages Parity;
        bool Reverse;
        std::vector<String> Sheets;
    } cases[] = {
        {"", ppAll, false, Rows({1, 2, 3, 4, 5, 6, 7})},
        {"1,3,5-", ppAll, false, Rows({1, 3, 5, 6, 7})},
        {"8", ppAll, false, {}},
        {"3-1", ppAll, false, {}}, // names no page: nothing, not every page
        {"10-20", ppAll, false, {}},
        {"", ppOdd, false, Rows({1, 3, 5, 7})},
        {"", ppEven, false, Rows({2, 4, 6})},
        {"", ppEven, true, Rows({6, 4, 2})},
        {"5, 2", ppAll, true, Rows({2, 5})},
    };
    for (const TCase& c : cases) {
        Forget();
        Options.PageNumbers = c.Numbers;
        Options.PrintPages = c.Parity;
        Options.Reverse = c.Reverse;
        EXPECT_TRUE(Print()) << c.Numbers;
        EXPECT_EQ(Printed(), c.Sheets) << c.Numbers << " " << c.Parity;
        if (c.Sheets.empty()) {
            EXPECT_EQ(Printer()->LogText(), "") << c.Numbers;
        }
    }
}

// From a preview, pages are printed as stored, in turn, each time; the preview then still has its
// page to draw.
TEST_F(PrintPages, FromAPreviewThePagesArePrintedAsStored) {
    Build(4);
    TStubPreview preview(nullptr);
    Made.Report.SetPreview(&preview);
    // Fetching page index 2 first has it built before the job, as a preview showing it would, so
    // printing must leave that page fit for use.
    ASSERT_NE(Made.Pages()->GetPreparedPage(2), nullptr);
    for (int run = 0; run < 2; ++run) {
        Forget();
        EXPECT_TRUE(Print());
        EXPECT_EQ(Printed(), Rows({1, 2, 3, 4})) << run;
    }
    TvrComponent* shown = Made.Pages()->GetPreparedPage(2);
    ASSERT_NE(shown, nullptr);
    auto* memo = dynamic_cast<TvrCustomMemoView*>(shown->FindObject("RowMemo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(Trim(WideToUtf8(memo->Text())), "P3");
    EXPECT_EQ(shown->Left(), 0);
    EXPECT_EQ(shown->Top(), 0);
    // preview is local and is destroyed before the report, so the report must let go of it here.
    Made.Report.SetPreview(nullptr);
}

// Stopping the report (the progress window's Cancel sets the same flag) aborts the document at
// the next page; the sheets sent stay sent, and no further copy begins.
TEST_F(PrintPages, AStoppedReportAbortsTheDocumentAfterThePageItStoppedOn) {
    Build(7);
    Made.Report.ReportOptions()->Name = "收费单";
    std::vector<String> progress;
    Made.Report.OnProgressStart = [&](TvrReport*, TvrProgressType kind, Integer) {
        progress.push_back("start " + IntToStr(kind));
    };
    Made.Report.OnProgress = [&](TvrReport* report, TvrProgressType, Integer page) {
        progress.push_back(IntToStr(page));
        // The flag is set while page 3 is announced; that page is still printed, and the document
        // ends in "abort" before page 4.
        if (page == 3) report->Terminated = true;
    };
    Made.Report.OnProgressStop = [&](TvrReport*, TvrProgressType kind, Integer) {
        progress.push_back("stop " + IntToStr(kind));
    };
    Options.Copies = 2;
    EXPECT_TRUE(Print());
    EXPECT_EQ(Printed(), Rows({1, 2, 3}));
    EXPECT_EQ(progress, (std::vector<String>{"start 2", "1", "2", "3", "stop 2"}));
    EXPECT_EQ(Printer()->LogText(), "paper 9 P 210x297 copies=1 duplex=dmNone bin=7\nstart 收费单\n"
                                    "page\nend\npage\nend\npage\nend\nabort");
}

// Collated copies are made by sending the pages again, so the printer is set to copies=1 and
// OnPrintPage sees copy numbers 1 and 2. Uncollated ones are left to the printer: the three pages
// go out once with copies=2, and the handler sees copy 1 throughout. CopyNo is back at 0 after the
// job.
TEST_F(PrintPages, CollatedCopiesRepeatTheSequenceUncollatedOnesTheSheets) {
    Build(3);
    std::vector<Integer> copies;
    Made.Report.OnPrintPage = [&](TvrComponent*, Integer copy) { copies.push_back(copy); };
    Options.Copies = 2;
    EXPECT_TRUE(Print());
    EXPECT_EQ(Printed(), Rows({1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(copies, (std::vector<Integer>{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(Printer()->Log.front(), "paper 9 P 210x297 copies=1 duplex=dmNone bin=7");

    Forget();
    copies.clear();
    Options.Collate = false;
    EXPECT_TRUE(Print());
    EXPECT_EQ(Printed(), Rows({1, 2, 3}));
    EXPECT_EQ(copies, (std::vector<Integer>{1, 1, 1}));
    EXPECT_EQ(Printer()->Log.front(), "paper 9 P 210x297 copies=2 duplex=dmNone bin=7");
    EXPECT_EQ(Made.Pages()->CopyNo, 0);
}

// A copy of a two-sided report that ends on a front side gets a blank back, so that the next
// copy starts on a sheet of its own.
TEST_F(PrintPages, CollatedTwoSidedCopiesEachStartOnAFrontSide) {
    // Three pages end on a front side, so a blank fills place 4 and the second copy begins at 5.
    // None follows the last copy, which gives 7 sides and not 8; with two pages no blank is
    // needed.
    struct TCase {
        Integer Pages;
        // Override dmNone leaves the page's own duplex in force, dmHorizontal turns two-sided
        // printing on for a page without it, and dmSimplex turns it off.
        TvrDuplexMode PageDuplex, Override;
        std::vector<String> Sheets;
    } cases[] = {
        {3, dmVertical, dmNone, {"P1", "P2", "P3", "", "P1", "P2", "P3"}},
        {2, dmVertical, dmNone, {"P1", "P2", "P1", "P2"}},
        {3, dmNone, dmNone, {"P1", "P2", "P3", "P1", "P2", "P3"}},
        {3, dmNone, dmHorizontal, {"P1", "P2", "P3", "", "P1", "P2", "P3"}},
        {3, dmVertical, dmSimplex, {"P1", "P2", "P3", "P1", "P2", "P3"}},
    };
    for (const TCase& c : cases) {
        TPrintReport made;
        made.AddPage(c.Pages)->Duplex = c.PageDuplex;
        made.Prepare();
        made.Report.PrintOptions()->Copies = 2;
        made.Report.PrintOptions()->DuplexOverride = c.Override;
        Forget();
        EXPECT_TRUE(made.Pages()->SendToPrinter());
        EXPECT_EQ(Printer()->SheetTexts("P"), c.Sheets)
            << c.Pages << " " << c.PageDuplex << " " << c.Override;
        EXPECT_EQ(made.Report.PrintOptions()->DuplexOverride, c.Override);
    }
}

// What the user changes in the dialog holds for the job only, except the duplex; the dialog's
// file (here none) is the printer's, not the options' own.
TEST_F(PrintPages, TheDialogsChoicesHoldForTheJobOnlyButItsDuplexStays) {
    Build(3);
    Made.Report.ReportOptions()->Name = "收费单";
    Options.ShowDialog = true;
    Options.OutputFileName = "/tmp/unused.prn";
    User.Form([](TCustomForm* f) {
        auto* d = static_cast<TvrPrintDialog*>(f);
        d->CopiesE->SetText("2");
        d->CollateCB->SetChecked(false);
        d->PageNumbersE->SetText("2-3");
        d->PageNumbersRB->SetChecked(true);
        // The item's index doubles as the duplex mode, so the box has to list its items in the
        // order of the enum.
        d->DuplexCB->SetItemIndex(dmVertical);
        return mrOk;
    });
    EXPECT_TRUE(Print());
    EXPECT_EQ(Printed(), Rows({2, 3}));
    EXPECT_EQ(Printer()->Log[0], "paper 9 P 210x297 copies=2 duplex=dmVertical bin=7");
    EXPECT_EQ(Printer()->Log[1], "start 收费单");
    EXPECT_EQ(Options.Copies, 1);
    EXPECT_TRUE(Options.Collate);
    EXPECT_EQ(Options.PageNumbers, "");
    EXPECT_TRUE(Options.ShowDialog);
    EXPECT_EQ(Options.DuplexOverride, dmVertical);

    // Without the dialog the options' file is the printer's.
    Forget();
    Options.ShowDialog = false;
    EXPECT_TRUE(Print());
    EXPECT_EQ(Printer()->Log[1], "start 收费单 > /tmp/unused.prn");

    // Cancel prints nothing.
    Forget();
    Options.ShowDialog = true;
    User.Form([](TCustomForm*) { return mrCancel; });
    EXPECT_FALSE(Print());
    EXPECT_EQ(Printer()->LogText(), "");
    EXPECT_EQ(Made.Pages()->CopyNo, 0);
}

// Two cases end in a message box: an empty printer list, and a printer that does not initialise.
// In the second, OnPrintReport and OnAfterPrintReport are still both called, so handlers that set
// something up and take it down stay paired.
TEST_F(PrintPages, WithoutAPrinterOrWithAnInvalidOneNothingIsPrinted) {
    Build(2);
    {
        TRecorderScope none(std::vector<String>{});
        User.Answer(IDOK);
        EXPECT_FALSE(Print());
        ASSERT_FALSE(User.Requests().empty());
        EXPECT_EQ(User.Requests().back().Text, "在你的系统没有安装打印机");
    }
    User.Clear();
    // This comes before the new scope because the printer made there already has to find itself
    // invalid.
    TRecordingPrinter::Valid() = false;
    TRecorderScope invalid({"Ghost"});
    auto* ghost = invalid.Printer();
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->Initialized());
    std::vector<String> events;
    Made.Report.OnPrintReport = [&](TObject*) { events.push_back("print"); };
    Made.Report.OnAfterPrintReport = [&](TObject*) { events.push_back("after"); };
    User.Answer(IDOK);
    EXPECT_FALSE(Print());
    ASSERT_FALSE(User.Requests().empty());
    EXPECT_EQ(User.Requests().back().Text, "Printer selected is not valid");
    EXPECT_EQ(ghost->LogText(), "");
    EXPECT_EQ(events, (std::vector<String>{"print", "after"}));
}

// A paper line is expected where size, orientation or tray differs from the page before. The first
// page takes Bin (1) and the second BinOtherPages (2), so the tray alone brings a second line; the
// two A3 pages share one, and the landscape A4 page gets its own.
TEST_F(PrintPages, TheDefaultModeSendsThePaperWhenItChanges) {
    TvrReportPage* first = Made.AddPage(2, DMPAPER_A4);
    first->Bin = DMBIN_UPPER;
    first->BinOtherPages = DMBIN_LOWER;
    Made.AddPage(2, DMPAPER_A3, "Q");
    Made.AddPage(1, DMPAPER_A4, "R", poLandscape);
    Made.Prepare();
    Made.Report.ReportOptions()->Name = "mixed";
    EXPECT_TRUE(Print());
    EXPECT_EQ(Printer()->LogText(), "paper 9 P 210x297 copies=1 duplex=dmNone bin=1\nstart mixed\npage\nend\n"
                                    "paper 9 P 210x297 copies=1 duplex=dmNone bin=2\npage\nend\n"
                                    "paper 8 P 297x420 copies=1 duplex=dmNone bin=7\npage\nend\npage\nend\n"
                                    "paper 9 L 297x210 copies=1 duplex=dmNone bin=7\npage\nend\nenddoc");
}

// The width ratio is 148 / 210 = 0.7048 and the height ratio 210 / 297 = 0.7071; PrintScale holds
// the smaller. It does so during the job and is back at 1 afterwards, so it is read from
// OnProgress.
TEST_F(PrintPages, TheScaleModeFitsEachPageOnTheSheet) {
    Build(2);
    EXPECT_TRUE(Print());
    // Kept as a copy, since Forget empties the sheets before the scaled job.
    const TPrintedText actual = Printer()->Sheets[0][1]; // header, row
    ASSERT_EQ(actual.Text, "P1");

    Forget();
    Options.PrintMode = pmScale;
    Options.PrintOnSheet = DMPAPER_A5;
    std::vector<Extended> scales;
    Made.Report.OnProgress = [&](TvrReport*, TvrProgressType, Integer) {
        scales.push_back(Made.Pages()->PrintScale);
    };
    EXPECT_TRUE(Print());
    EXPECT_EQ(Printer()->Log[0], "paper 11 P 148x210 copies=1 duplex=dmNone bin=7");
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_NEAR(static_cast<double>(scales[0]), 0.7048, 1e-4);
    EXPECT_EQ(Made.Pages()->PrintScale, 1);
    const TPrintedText scaled = Printer()->Sheets[0][1];
    ASSERT_EQ(scaled.Text, "P1");
    EXPECT_NEAR(scaled.X, actual.X * 148.0 / 210, 3);
    EXPECT_NEAR(scaled.Y, actual.Y * 210.0 / 297, 3);
}

// An A3 page on A4 sheets: turned, cut across its height, each piece clipped to the sheet's
// printable part, the overlap left blank after the first row. Margins that differ between the
// sides count on the side they lie on, so the page's foot is not lost.
TEST_F(PrintPages, TheSplitModeCutsALargePageOntoSheets) {
    // Clips are in tenths of a millimetre, and those after the first start at 30 for an overlap of
    // 3 mm. A turned A4 sheet is 210 mm high, so a page of 420 takes two; margins of 5 leave 200,
    // and it takes three.
    TPrintReport made;
    made.AddPage(1, DMPAPER_A3);
    made.Prepare();
    made.Report.PrintOptions()->PrintMode = pmSplit;
    made.Report.PrintOptions()->PrintOnSheet = DMPAPER_A4;
    struct TCase {
        TvrSheetMargins Margins; // portrait
        std::vector<TRect> Clips;
    } cases[] = {
        {{0, 0, 0, 0}, {{0, 0, 2970, 2100}, {0, 30, 2970, 2100}}},
        {{5, 5, 5, 5}, {{0, 0, 2870, 2000}, {0, 30, 2870, 2000}, {0, 30, 2870, 2000}}},
        {{15, 0, 15, 0}, {{0, 0, 2970, 1800}, {0, 30, 2970, 1800}, {0, 30, 2970, 1800}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Margins.Left);
        TRecordingPrinter::Margins() = c.Margins;
        Forget();
        EXPECT_TRUE(made.Pages()->SendToPrinter());
        EXPECT_EQ(Printer()->Log[0], "paper 9 L 297x210 copies=1 duplex=dmNone bin=7");
        ASSERT_EQ(Printer()->Sheets.size(), c.Clips.size());
        int footers = 0;
        for (size_t s = 0; s < c.Clips.size(); ++s) {
            for (const TPrintedText& t : Printer()->Sheets[s]) {
                EXPECT_TRUE(t.Clipped);
                EXPECT_EQ(t.Clip, c.Clips[s]) << s;
                // Text may be recorded outside the clip as well, so a footer counts on the sheet
                // whose clip holds its top edge.
                if (StartsStr("第", t.Text) && t.Y >= t.Clip.Top && t.Y < t.Clip.Bottom) ++footers;
            }
        }
        EXPECT_EQ(footers, 1); // the page's foot is printed once, inside a printable part
        EXPECT_EQ(Printer()->SheetTexts("P").front(), "P1");
    }
}

// Two A4 pages are 420 mm wide, just the width of a turned A3 sheet, so three pages take two
// sheets. With two copies the copies of a page fill neighbouring cells and the printer is still
// set to copies=1. Letter pages need 2 * 215.9 = 431.8 mm and get a sheet each.
TEST_F(PrintPages, TheJoinModePutsPagesSideBySide) {
    struct TCase {
        Integer Paper;
        Integer Copies;
        const char* Sheet;
        std::vector<String> Sheets;
    } cases[] = {
        {DMPAPER_A4, 1, "paper 8 L 420x297 copies=1 duplex=dmNone bin=7", {"P1|P2", "P3"}},
        {DMPAPER_A4, 2, "paper 8 L 420x297 copies=1 duplex=dmNone bin=7", {"P1|P1", "P2|P2", "P3|P3"}},
        // Two Letter pages would run off an A3 sheet either way.
        {DMPAPER_LETTER, 1, "paper 8 P 297x420 copies=1 duplex=dmNone bin=7", {"P1", "P2", "P3"}},
    };
    for (const TCase& c : cases) {
        TPrintReport made;
        made.AddPage(3, c.Paper);
        made.Prepare();
        TvrPrintOptions& o = *made.Report.PrintOptions();
        o.PrintMode = pmJoin;
        o.PrintOnSheet = DMPAPER_A3;
        o.Copies = c.Copies;
        o.Reverse = true; // not for this mode
        Forget();
        EXPECT_TRUE(made.Pages()->SendToPrinter());
        EXPECT_EQ(Printer()->Log[0], c.Sheet);
        EXPECT_EQ(Printer()->SheetTexts("P"), c.Sheets) << c.Paper << " " << c.Copies;
    }
    // The second cell is a page's width to the right of the first.
    TPrintReport made;
    made.AddPage(2);
    made.Prepare();
    made.Report.PrintOptions()->PrintMode = pmJoin;
    made.Report.PrintOptions()->PrintOnSheet = DMPAPER_A3;
    Forget();
    made.Pages()->SendToPrinter();
    std::vector<TPrintedText> rows;
    for (const TPrintedText& t : Printer()->Sheets.front())
        if (StartsStr("P", t.Text)) rows.push_back(t);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].X - rows[0].X, 2100);
    EXPECT_EQ(rows[1].Y, rows[0].Y);
}

TEST(PrintSheets, PiecesCellsAndArrangements) {
    // A small misfit is allowed either way. A length 8 mm over the unit (305 on 297) still takes
    // one piece, 13 mm over (310) takes two. Two cells of 215.9 need 431.8, for which 430 is
    // enough but 420 is not. A length shorter than the unit, such as 5, gives 1 and not 0.
    const struct {
        Extended Length, Unit;
        Integer Pieces, Cells;
    } counts[] = {
        {420, 297, 2, 1},    {297, 297, 1, 1},    {420, 210, 2, 2}, {305, 297, 1, 1},
        {310, 297, 2, 1},    {420, 207, 2, 2},    {420, 197, 3, 2}, {5, 297, 1, 1},
        {420, 215.9L, 2, 1}, {430, 215.9L, 2, 2}, {200, 297, 1, 1},
    };
    for (const auto& c : counts) {
        EXPECT_EQ(vrSplitPieces(c.Length, c.Unit), c.Pieces) << c.Length << "/" << c.Unit;
        EXPECT_EQ(vrJoinCells(c.Length, c.Unit), c.Cells) << c.Length << "/" << c.Unit;
    }
    // Turning moves the margins with the sheet: {15, 0, 15, 0} takes 30 mm from the 210 mm height
    // and leads to three pieces, while {0, 15, 0, 15} leaves that height whole and two are enough.
    // An A4 page on an A4 sheet is not split because of its margins.
    const struct {
        Extended PageWidth, PageHeight;
        TvrSheetMargins Margins;
        Integer Across, Down;
        bool Turned;
    } splits[] = {
        {297, 420, {0, 0, 0, 0}, 1, 2, true},   {297, 420, {5, 5, 5, 5}, 1, 3, true},
        {297, 420, {15, 0, 15, 0}, 1, 3, true}, {297, 420, {0, 15, 0, 15}, 1, 2, true},
        {210, 297, {5, 5, 5, 5}, 1, 1, false},  {420, 594, {0, 0, 0, 0}, 2, 2, false},
    };
    for (const auto& s : splits) {
        const TvrSheetLayout l = vrSplitLayout(s.PageWidth, s.PageHeight, 210, 297, s.Margins, 3);
        EXPECT_EQ(l.Across, s.Across) << s.PageWidth << " " << s.Margins.Left << " " << s.Margins.Top;
        EXPECT_EQ(l.Down, s.Down) << s.PageWidth << " " << s.Margins.Left << " " << s.Margins.Top;
        EXPECT_EQ(l.Turned, s.Turned) << s.PageWidth;
    }
    // The arrangement holding more pages is expected: 105 x 148 on A3 fits 2 x 2 upright but 4 x 2
    // turned. A sheet smaller than the page still gives one cell.
    const struct {
        Extended SheetWidth, SheetHeight, PageWidth, PageHeight;
        Integer Across, Down;
        bool Turned;
    } joins[] = {
        {297, 420, 210, 297, 2, 1, true},  {297, 420, 215.9L, 279.4L, 1, 1, false},
        {210, 297, 148, 210, 2, 1, true},  {297, 420, 105, 148, 4, 2, true},
        {210, 297, 297, 420, 1, 1, false},
    };
    for (const auto& j : joins) {
        const TvrSheetLayout l = vrJoinLayout(j.SheetWidth, j.SheetHeight, j.PageWidth, j.PageHeight);
        EXPECT_EQ(l.Across, j.Across) << j.PageWidth;
        EXPECT_EQ(l.Down, j.Down) << j.PageWidth;
        EXPECT_EQ(l.Turned, j.Turned) << j.PageWidth;
    }
}

// In the four print modes a page width of 0 has to be noticed before the printer is given paper or
// a document, so the log stays empty and the user gets a message box. Then the page gets its width
// back and the sheet loses its size.
TEST_F(PrintPages, APageOrSheetWithoutSizeEndsTheJobBeforeItStarts) {
    Build(3);
    // A page whose paper lost its size (a custom size of 0 read from a file, say).
    auto* source = static_cast<TvrReportPage*>(Made.Pages()->SourcePages()[0]);
    source->SetPaperSize(DMPAPER_USER);
    source->SetPaperWidth(0);
    for (TvrPrintMode mode : {pmDefault, pmScale, pmSplit, pmJoin}) {
        Forget();
        User.Clear();
        Options.PrintMode = mode;
        Options.PrintOnSheet = DMPAPER_A4;
        User.Answer(IDOK);
        EXPECT_FALSE(Print()) << mode;
        EXPECT_EQ(Printer()->LogText(), "") << mode;
        ASSERT_FALSE(User.Requests().empty());
        EXPECT_EQ(User.Requests().back().Text, vrInvalidPaperSize);
    }
    // A custom sheet of no size.
    source->SetPaperWidth(210);
    // Pages built so far may carry the width of 0; with the cache emptied they are built again
    // from the source page, so the sheet is the one thing left without a size.
    Made.Pages()->ClearPageCache();
    Forget();
    User.Clear();
    Options.PrintMode = pmScale;
    Options.PrintOnSheet = DMPAPER_USER;
    Printer()->SetPaperForView(DMPAPER_USER, poPortrait, 0, 0);
    User.Answer(IDOK);
    EXPECT_FALSE(Print());
    EXPECT_EQ(User.Requests().back().Text, vrInvalidPaperSize);
    Printer()->SetPaperForView(DMPAPER_A4, poPortrait, 0, 0);
}

// A failure of the printer or of the drawing in the middle of a job: a started document is
// abandoned, the options and the copy number come back, and the caller gets the error.
TEST_F(PrintPages, AnErrorDuringAJobAbandonsItAndReachesTheCaller) {
    // The third sheet fails as it begins, so the log ends after the second sheet's "end". In the
    // second job the handler throws at its second call; the dialog's three copies are then undone,
    // while its duplex stays, as after a job that ends well.
    Build(4);
    TRecordingPrinter::FailAtSheet() = 3;
    EXPECT_THROW(Print(), EPrinter);
    EXPECT_EQ(Printer()->LogText(),
              "paper 9 P 210x297 copies=1 duplex=dmNone bin=7\nstart \npage\nend\npage\nend");
    EXPECT_FALSE(Printer()->Printing());
    TRecordingPrinter::FailAtSheet() = 0;

    Forget();
    Options.ShowDialog = true;
    User.Form([](TCustomForm* f) {
        static_cast<TvrPrintDialog*>(f)->CopiesE->SetText("3");
        static_cast<TvrPrintDialog*>(f)->DuplexCB->SetItemIndex(dmHorizontal);
        return mrOk;
    });
    int pages = 0;
    Made.Report.OnPrintPage = [&](TvrComponent*, Integer) {
        if (++pages == 2) throw Exception("the handler failed");
    };
    EXPECT_THROW(Print(), Exception);
    EXPECT_EQ(Printer()->Log.back(), "abort");
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(Options.Copies, 1);
    EXPECT_EQ(Options.DuplexOverride, dmHorizontal);
    EXPECT_EQ(Made.Pages()->CopyNo, 0);
    EXPECT_EQ(Made.Pages()->PrintScale, 1);
}

// Objects that are not printable stay off every printer's canvas, and only off a printer's.
TEST_F(PrintPages, APrinterIsToldByItsDevice) {
    TvrReportPage* page = Made.AddPage(1);
    auto* hidden = new TvrMemoView(page->Children()[1]);
    hidden->SetName("Hidden");
    hidden->SetBounds(300, 0, 200, 20);
    hidden->SetText(u"屏幕专用");
    hidden->Printable = false;
    Made.Prepare();
    auto texts = [](const std::vector<TPrintedText>& records) {
        String all;
        for (const TPrintedText& t : records)
            all += t.Text + "|";
        return all;
    };
    std::vector<TPrintedText> printed;
    TSheetCanvas printer;
    printer.Texts = &printed;
    // Objects are laid out at 96 units per inch and this canvas is painted at 254, so one unit
    // becomes about 2.65 device units.
    Made.Pages()->PaintPage(0, &printer, 254 / 96.0L, 254 / 96.0L, 0, 0);
    EXPECT_EQ(texts(printed).find("屏幕专用"), String::npos) << texts(printed);
    EXPECT_NE(texts(printed).find("P1"), String::npos);

    // The same page is painted again on a metafile, so the printer's pass must have skipped the
    // hidden memo without removing it.
    TMetafile picture;
    {
        TMetafileCanvas canvas(&picture);
        Made.Pages()->PaintPage(0, &canvas, 1, 1, 0, 0);
    }
    String shown;
    for (const TMetaTextRecord& r : picture.TextRecords())
        shown += r.Text + "|";
    EXPECT_NE(shown.find("屏幕专用"), String::npos) << shown;
}
