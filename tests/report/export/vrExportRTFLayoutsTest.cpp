// Every shipped layout exported as RTF with the page header and footer printed as the document's
// and read back by LibreOffice: each prepared page is one page of the word processor, in its
// order, under its own footer, and the first page shows the report's title above the column
// titles as the prepared page does.
#include "ExportFixture.h"
#include "ShippedLayouts.h"
#include "TempDir.h"

#include "report/export/vrExportRTF.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A list's texts as an office keeps them: codes, names, amounts and dates, each of its column's
// length in every row (below 90 rows), so that the rows are of one height and fill each page as
// the layout has them fill it: some lists to a fraction of a unit above their page's footer.
String ListText(size_t field, int row) {
    switch (field % 4) {
    case 0:
        return "C" + IntToStr(1000 + row);
    case 1:
        return "名称" + IntToStr(10 + row) + "号";
    case 2:
        return IntToStr(100 + row * 37 % 900) + ".50";
    default:
        return "2026-12-" + IntToStr(10 + row % 20);
    }
}

// The first word of the first text object of the prepared page's band of that class (empty where
// the page has no such band or text).
template <class TBand> String FirstWordOfBand(TvrComponent* page, Extended& top) {
    for (TvrComponent* band : page->Children()) {
        if (!dynamic_cast<TBand*>(band)) continue;
        for (TvrComponent* object : band->Children()) {
            auto* memo = dynamic_cast<TvrCustomMemoView*>(object);
            if (!memo) continue;
            std::istringstream words(Trim(WideToUtf8(memo->Text())));
            std::string word;
            if (!(words >> word)) continue;
            top = band->Top();
            return word;
        }
    }
    return String();
}

// The top of the highest word on page 1 of the PDF that `word` begins with, two characters of it
// at least (pdftotext boxes words apart where their script changes); the largest value where it
// has none.
double WordTop(const String& pdf, const String& word) {
    String boxes;
    EXPECT_EQ(RunProgram("pdftotext -f 1 -l 1 -bbox '" + pdf + "' -", &boxes), 0) << boxes;
    std::istringstream lines(boxes);
    double highest = std::numeric_limits<double>::max();
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find('>'), close = line.rfind("</word>"), at = line.find("yMin=\"");
        double top = 0;
        if (line.find("<word ") == String::npos || close == String::npos || open > close ||
            at == String::npos || std::sscanf(line.c_str() + at, "yMin=\"%lf\"", &top) != 1)
            continue;
        const String boxed = line.substr(open + 1, close - open - 1);
        if (StartsStr(boxed, word) && boxed.size() >= std::min<size_t>(word.size(), 6))
            highest = std::min(highest, top);
    }
    return highest;
}

using RtfShippedLayouts = ShippedLayoutTest;

// With page breaks and the page header and footer as the document's, each section must hold its
// page whole: the rows as high as on the page, the header's and footer's room and the body's
// begin where the page has them. The lists whose last row comes within a unit of the footer lost
// it to a page of its own (the header's and body's tables each took their last border's width
// more than their rows), and the first page put the column titles above the title.
TEST_F(RtfShippedLayouts, EveryPreparedPageIsOnePageOfTheDocumentInItsOrder) {
    TClockOverride clock(EncodeDate(2026, 12, 1) + EncodeTime(12, 0, 0, 0));
    vrStartUp();
    TempDir dir;
    struct TLayout {
        String Stem;
        Integer Pages = 0;
        // The first words of the title and of the column titles on the first page, where it has
        // both with the title above.
        String Title, Heading;
    };
    std::vector<TLayout> layouts;
    String files;
    int multipage = 0;
    // A list's rows fill two pages or three; a sheet prints a page a row, and takes three rows.
    constexpr int ListRows = 60, SheetRows = 3;
    for (const std::filesystem::path& file : ShippedLayoutFiles()) {
        TLayout layout;
        layout.Stem = file.stem().string();
        SCOPED_TRACE(layout.Stem);
        const String text = ReadLayoutFile(file);
        std::unique_ptr<TvrReport> report;
        for (const int rows : {ListRows, SheetRows}) {
            MakeLayoutData(text, layout.Stem + IntToStr(rows), rows, 3, ListText);
            report = std::make_unique<TvrReport>(nullptr);
            ASSERT_TRUE(LoadShippedLayout(*report, file));
            AnswerWindowNames(*report);
            ASSERT_TRUE(report->PrepareReport(true)) << report->ErrorList()->Text();
            layout.Pages = report->PreparedPages()->GetPageCount();
            if (layout.Pages < ListRows) break;
        }
        multipage += layout.Pages > 1 ? 1 : 0;
        auto* pages = static_cast<TvrPreviewPages*>(report->PreparedPages());
        TvrComponent* first = pages->GetPreparedPage(0);
        Extended titleTop = 0, headingTop = 0;
        layout.Title = FirstWordOfBand<TvrReportTitle>(first, titleTop);
        layout.Heading = FirstWordOfBand<TvrPageHeader>(first, headingTop);
        if (layout.Title.empty() || layout.Heading.empty() || titleTop >= headingTop)
            layout.Title = layout.Heading = "";
        auto rtf = TvrCustomExportFilter::CreateNoRegister<TvrRTFExport>();
        rtf->HeaderFooterMode = hfPrint;
        const String target = dir.File(layout.Stem + ".rtf");
        ASSERT_TRUE(ExportWithoutDialog(*report, *rtf, target));
        files += " '" + target + "'";
        layouts.push_back(layout);
    }
    ASSERT_GE(layouts.size(), 38u);
    EXPECT_GE(multipage, 35);
    // One start of LibreOffice lays every document out.
    String output;
    ASSERT_EQ(RunProgram("soffice -env:UserInstallation=file://" + dir.File("profile") +
                             " --headless --convert-to pdf --outdir '" + dir.File("out") + "'" + files,
                         &output),
              0)
        << output;
    int titled = 0;
    for (const TLayout& layout : layouts) {
        SCOPED_TRACE(layout.Stem);
        const String pdf = dir.File("out/" + layout.Stem + ".pdf");
        ASSERT_TRUE(std::filesystem::exists(pdf));
        // Each page of the document is the prepared page of its number: every shipped layout's
        // page footer says "第 [Page#] 页，共 [TotalPages#] 页".
        ASSERT_EQ(RunProgram("pdftotext '" + pdf + "' -", &output), 0) << output;
        output = StringReplace(output, " ", "", TReplaceFlags{rfReplaceAll});
        std::vector<String> laidOut;
        for (size_t from = 0, end; (end = output.find('\f', from)) != String::npos; from = end + 1)
            laidOut.push_back(output.substr(from, end - from));
        EXPECT_EQ(static_cast<Integer>(laidOut.size()), layout.Pages);
        for (size_t p = 0; p < laidOut.size(); ++p) {
            const String own =
                "第" + IntToStr(static_cast<Integer>(p) + 1) + "页，共" + IntToStr(layout.Pages) + "页";
            EXPECT_NE(laidOut[p].find(own), String::npos)
                << "page " << p + 1 << " ends:\n"
                << laidOut[p].substr(laidOut[p].size() - std::min<size_t>(laidOut[p].size(), 120));
        }
        if (layout.Title.empty()) continue;
        ++titled;
        EXPECT_LT(WordTop(pdf, layout.Title), WordTop(pdf, layout.Heading))
            << layout.Title << " above " << layout.Heading;
    }
    EXPECT_GE(titled, 30);
}

} // namespace
