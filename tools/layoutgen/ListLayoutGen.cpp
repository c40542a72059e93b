// orvanta-layoutgen: writes the list layout of a window as a report layout file (.di3) through
// the report object model, for the windows that print their list through Qr/ beside the program.
//
//   orvanta-layoutgen [--places N] [--memo NAME[=TEXT]]... [--landscape] [--a3] [--font SIZE] [--sheet]
//                     OUTPUT.di3 TITLE FIELD:CAPTION[:WIDTH[:money][:sum]]...
//                     [--lines FIELD:CAPTION[:WIDTH[:money]]...]
//
// The layout: the title over the first page, the column titles at the top of every page, one
// line per row of the data set "vrDM", money columns in the money format of N decimal places
// (FmtTotal; 2 when not given), and the footer "第 [Page#] 页，共 [TotalPages#] 页". Widths are
// grid pixels (the report's own units); columns wider than the page together are narrowed in
// proportion. Columns marked sum get their total in a summary line after the last row, under
// "合  计" in the first column; --memo adds a text object of that name under the title, empty or
// holding TEXT (a variable the window answers, "[memDate]"); several --memo give a line each,
// for a window to fill before printing (the period of the rows). With --sheet the layout is a detail sheet
// instead: one row of vrDM per page, the title at the top of every page and one line "CAPTION  value" per
// column (the width is then the value's). With --lines each row of vrDM is followed by the rows of
// the detail data set "vrDD" that belong to it (a record's lines): a caption line over them, then
// one line per detail row, indented; a row without lines prints too. --landscape turns the page
// (wide pivots), --a3 takes A3 paper, --font sets the point size of the column titles, lines and sums. A caption
// "UPPER|LOWER" gives the list two title lines: neighbouring columns with the same upper text share
// one upper title, a caption without "|" spans both lines. A line grows with its longest text (its
// cells all as high), a sheet's line with its value, a title line of a window's variables with the
// text it gets; column titles of one level grow with the longest. Built on demand: ninja -C build
// orvanta-layoutgen.
#include "app/core/PubUnit.h"

#include "report/vrClass.h"
#include "report/vrClassObjects.h"
#include "report/vrDBSet.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct TListColumn {
    String Field, Caption;
    Extended Width = 80;
    bool Money = false;
    bool Sum = false;
};

constexpr Extended TitleHeight = 44, HeaderHeight = 24, LineHeight = 22, FooterHeight = 24, LinesIndent = 24;
// A column title of one level holds two lines: a title wider than its column (a fee item's name
// over a narrow amount column) wraps and shows whole.
constexpr Extended WrappingHeaderHeight = 34;

// The page and the point size of the list's cells (0: the report's own).
struct TPageOptions {
    bool Landscape = false;
    // A3 paper instead of A4 (the fifteen-column pivots, whose amounts need more than A4's width).
    bool A3 = false;
    int FontSize = 0;
};
TPageOptions PageOptions;

// The upper and lower title of a two-level caption; the upper is empty for a plain one.
std::pair<String, String> SplitCaption(const String& caption) {
    const size_t bar = caption.find('|');
    if (bar == String::npos) return {String(), caption};
    return {caption.substr(0, bar), caption.substr(bar + 1)};
}

bool ParseColumn(const String& text, TListColumn& column) {
    const std::vector<String> parts = SplitString(text, ":");
    if (parts.size() < 2 || parts.size() > 5 || parts[0].empty()) return false;
    column.Field = parts[0];
    column.Caption = parts[1];
    if (parts.size() > 2 && !parts[2].empty()) column.Width = StrToIntDef(parts[2], 0);
    for (size_t i = 3; i < parts.size(); ++i) {
        if (parts[i] == "money" && !column.Money)
            column.Money = true;
        else if (parts[i] == "sum" && !column.Sum)
            column.Sum = true;
        else
            return false;
    }
    return column.Width > 0;
}

TvrMemoView* NewMemo(TvrComponent* band, const String& name, Extended left, Extended width,
                     const String& text) {
    auto* memo = new TvrMemoView(band);
    memo->SetName(name);
    memo->SetBounds(left, 0, width, band->Height());
    memo->SetText(Utf8ToWide(text));
    memo->SetVAlign(TvrVAlign::vaCenter);
    memo->Font()->SetName("宋体");
    if (PageOptions.FontSize > 0) memo->Font()->SetSize(PageOptions.FontSize);
    return memo;
}

// The width between the page's margins, in report units.
Extended PrintableWidth(const TvrReportPage* page) {
    return (page->PaperWidth() - page->LeftMargin - page->RightMargin) * fr01cm;
}

TvrBand* NewBand(TvrBand* band, TvrReportPage* page, const String& name, Extended top, Extended height) {
    band->SetName(name);
    band->SetBounds(0, top, PrintableWidth(page), height);
    return band;
}

// The money format as the report formats it: the report's numeric formats go to FormatFloat only
// when they hold a "#", and a "#" before the grouping comma changes nothing of what it shows.
String ReportMoneyFormat(int places) {
    const String format = MoneyFormat(places);
    const size_t comma = format.find(',');
    return comma == String::npos ? format : format.substr(0, comma) + "#" + format.substr(comma);
}

// A band whose height follows its objects: its cells each as high as the highest.
void GrowWithCells(TvrBand* band) {
    band->Stretched = true;
    for (TvrComponent* object : band->Children())
        if (auto* cell = dynamic_cast<TvrStretcheable*>(object)) cell->StretchMode = smMaxHeight;
}

// The detail rows under a master band (which prints also for a row without detail rows): a header
// band with the captions, then a detail band over vrDD with one line per row, both indented, after
// the band `above`. Returns the detail band's bottom.
Extended AddDetailLines(TvrReportPage* page, TvrDataBand* master, TvrBand* above, TvrDBDataset* detailData,
                        std::vector<TListColumn> lineColumns, int places) {
    const Extended width = PrintableWidth(page) - LinesIndent;
    Extended total = 0;
    for (const TListColumn& c : lineColumns)
        total += c.Width;
    if (total > width)
        for (TListColumn& c : lineColumns)
            c.Width = c.Width * width / total;
    master->PrintIfDetailEmpty = true;
    // A record, its caption line and its lines move to the next page together rather than leave
    // the record and its caption at the bottom of a page; a record longer than a page gets its
    // caption again at the top of each page its lines go on to.
    master->KeepTogether = true;
    const Extended captionTop = above->Top() + above->Height() + 8;
    auto* captions = static_cast<TvrHeader*>(NewBand(new TvrHeader(page), page, "DetailHeader1", captionTop, LineHeight));
    captions->ReprintOnNewPage = true;
    const Extended detailTop = captionTop + LineHeight + 8;
    auto* lines = static_cast<TvrDataBand*>(NewBand(new TvrDetailData(page), page, "DetailData1", detailTop,
                                                    LineHeight));
    lines->SetDataSet(detailData);
    Extended left = LinesIndent;
    for (size_t i = 0; i < lineColumns.size(); ++i) {
        const TListColumn& c = lineColumns[i];
        const String n = IntToStr(static_cast<int>(i) + 1);
        TvrMemoView* caption = NewMemo(captions, "MemoLineCaption" + n, left, c.Width, c.Caption);
        caption->SetHAlign(TvrHAlign::haCenter);
        caption->Font()->SetStyle(TFontStyles{fsItalic});
        caption->Frame()->SetTyp(TvrFrameTypes{ftBottom});
        TvrMemoView* cell = NewMemo(lines, "MemoDetail" + n, left, c.Width, "[vrDD.\"" + c.Field + "\"]");
        if (c.Money) {
            cell->SetHAlign(TvrHAlign::haRight);
            cell->DisplayFormat()->SetKind(fkNumeric);
            cell->DisplayFormat()->SetFormatStr(ReportMoneyFormat(places));
        }
        left += c.Width;
    }
    GrowWithCells(captions);
    GrowWithCells(lines);
    return detailTop + LineHeight;
}

void BuildListLayout(TvrReport& report, TvrDBDataset* data, const String& title,
                     std::vector<TListColumn> columns, int places,
                     const std::vector<std::pair<String, String>>& memos, TvrDBDataset* detailData, const std::vector<TListColumn>& lineColumns) {
    auto* page = new TvrReportPage(&report);
    page->SetName("Page1");
    page->SetDefaults();
    if (PageOptions.Landscape) page->SetOrientation(poLandscape);
    if (PageOptions.A3) page->SetPaperSize(DMPAPER_A3);
    const Extended pageWidth = PrintableWidth(page);
    Extended total = 0;
    for (const TListColumn& c : columns)
        total += c.Width;
    if (total > pageWidth)
        for (TListColumn& c : columns)
            c.Width = c.Width * pageWidth / total;

    TvrBand* titleBand = NewBand(new TvrReportTitle(page), page, "ReportTitle1", 0, TitleHeight);
    TvrMemoView* titleMemo = NewMemo(titleBand, "MemoTitle", 0, pageWidth, title);
    titleMemo->SetHAlign(TvrHAlign::haCenter);
    titleMemo->Font()->SetSize(16);
    titleMemo->Font()->SetStyle(TFontStyles{fsBold});
    titleBand->SetHeight(TitleHeight + LineHeight * static_cast<Extended>(memos.size()));
    for (size_t i = 0; i < memos.size(); ++i) {
        TvrMemoView* memo = NewMemo(titleBand, memos[i].first, 0, pageWidth, memos[i].second);
        memo->SetBounds(0, TitleHeight + LineHeight * static_cast<Extended>(i), pageWidth, LineHeight);
        // A line of the window's variables (a remark, the house's names) grows with its text.
        if (memos[i].second.find('[') != String::npos) {
            memo->StretchMode = smActualHeight;
            titleBand->Stretched = true;
        }
    }

    const bool twoLevels = std::any_of(columns.begin(), columns.end(),
                                       [](const TListColumn& c) { return !SplitCaption(c.Caption).first.empty(); });
    const Extended headerHeight = twoLevels ? 2 * HeaderHeight : WrappingHeaderHeight;
    TvrBand* header = NewBand(new TvrPageHeader(page), page, "PageHeader1", 80, headerHeight);
    auto* lines = static_cast<TvrDataBand*>(
        NewBand(new TvrMasterData(page), page, "MasterData1", 90 + headerHeight, LineHeight));
    lines->SetDataSet(data);
    auto titleMemo2 = [&](const String& name, Extended left, Extended top, Extended width, Extended height,
                          const String& text) {
        TvrMemoView* caption = NewMemo(header, name, left, width, text);
        caption->SetBounds(left, top, width, height);
        caption->SetHAlign(TvrHAlign::haCenter);
        caption->Font()->SetStyle(TFontStyles{fsBold});
        caption->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    };
    Extended left = 0;
    int upperCount = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TListColumn& c = columns[i];
        const String n = IntToStr(static_cast<int>(i) + 1);
        const auto [upper, lower] = SplitCaption(c.Caption);
        if (upper.empty()) {
            titleMemo2("MemoHeader" + n, left, 0, c.Width, headerHeight, lower);
        } else {
            titleMemo2("MemoHeader" + n, left, HeaderHeight, c.Width, HeaderHeight, lower);
            // The upper title over this column and the neighbours that share it.
            if (i == 0 || SplitCaption(columns[i - 1].Caption).first != upper) {
                Extended width = 0;
                for (size_t j = i; j < columns.size() && SplitCaption(columns[j].Caption).first == upper; ++j)
                    width += columns[j].Width;
                titleMemo2("MemoUpper" + IntToStr(++upperCount), left, 0, width, HeaderHeight, upper);
            }
        }
        TvrMemoView* cell = NewMemo(lines, "MemoLine" + n, left, c.Width, "[vrDM.\"" + c.Field + "\"]");
        cell->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
        if (c.Money) {
            cell->SetHAlign(TvrHAlign::haRight);
            cell->DisplayFormat()->SetKind(fkNumeric);
            cell->DisplayFormat()->SetFormatStr(ReportMoneyFormat(places));
        }
        left += c.Width;
    }
    GrowWithCells(lines);
    if (!twoLevels) GrowWithCells(header);
    Extended bottom = 130 + headerHeight;
    if (!lineColumns.empty()) bottom = AddDetailLines(page, lines, lines, detailData, lineColumns, places) + 10;

    if (std::any_of(columns.begin(), columns.end(), [](const TListColumn& c) { return c.Sum; })) {
        TvrBand* summary = NewBand(new TvrReportSummary(page), page, "ReportSummary1", bottom, LineHeight);
        left = 0;
        for (size_t i = 0; i < columns.size(); ++i) {
            const TListColumn& c = columns[i];
            const String n = IntToStr(static_cast<int>(i) + 1);
            const String text = c.Sum ? "[SUM(vrDM.\"" + c.Field + "\")]" : i == 0 ? "合  计" : "";
            TvrMemoView* cell = NewMemo(summary, "MemoSum" + n, left, c.Width, text);
            cell->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
            if (c.Sum) {
                cell->SetHAlign(TvrHAlign::haRight);
                if (c.Money) {
                    cell->DisplayFormat()->SetKind(fkNumeric);
                    cell->DisplayFormat()->SetFormatStr(ReportMoneyFormat(places));
                }
            }
            left += c.Width;
        }
    }

    TvrBand* footer = NewBand(new TvrPageFooter(page), page, "PageFooter1", bottom + 50, FooterHeight);
    NewMemo(footer, "MemoPage", 0, pageWidth, "第 [Page#] 页，共 [TotalPages#] 页")->SetHAlign(TvrHAlign::haCenter);
    report.Datasets()->Add(data);
    if (!lineColumns.empty()) report.Datasets()->Add(detailData);
}

// One row per page: the title on every page, then a caption and a value per column, each line a
// band of its own (the first the data band, the others its chain of child bands) that grows with
// its value.
void BuildSheetLayout(TvrReport& report, TvrDBDataset* data, const String& title,
                      const std::vector<TListColumn>& columns, int places, TvrDBDataset* detailData,
                      const std::vector<TListColumn>& lineColumns) {
    constexpr Extended CaptionWidth = 120;
    auto* page = new TvrReportPage(&report);
    page->SetName("Page1");
    page->SetDefaults();
    const Extended pageWidth = PrintableWidth(page);
    TvrBand* header = NewBand(new TvrPageHeader(page), page, "PageHeader1", 0, TitleHeight);
    TvrMemoView* titleMemo = NewMemo(header, "MemoTitle", 0, pageWidth, title);
    titleMemo->SetHAlign(TvrHAlign::haCenter);
    titleMemo->Font()->SetSize(16);
    titleMemo->Font()->SetStyle(TFontStyles{fsBold});
    auto* sheet = static_cast<TvrDataBand*>(NewBand(new TvrMasterData(page), page, "MasterData1", 60, LineHeight));
    sheet->SetDataSet(data);
    sheet->StartNewPage = true;
    TvrBand* line = sheet;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TListColumn& c = columns[i];
        const String n = IntToStr(static_cast<int>(i) + 1);
        if (i > 0) {
            auto* next = static_cast<TvrChild*>(NewBand(new TvrChild(page), page, "Child" + IntToStr(static_cast<int>(i)),
                                                        line->Top() + LineHeight + 8, LineHeight));
            line->SetChild(next);
            line = next;
        }
        line->Stretched = true;
        TvrMemoView* caption = NewMemo(line, "MemoCaption" + n, 0, CaptionWidth, c.Caption);
        caption->Font()->SetStyle(TFontStyles{fsBold});
        const Extended width = std::min(c.Width * 3, pageWidth - CaptionWidth);
        TvrMemoView* value =
            NewMemo(line, "MemoValue" + n, CaptionWidth, width, "[vrDM.\"" + c.Field + "\"]");
        value->Frame()->SetTyp(TvrFrameTypes{ftBottom});
        value->StretchMode = smMaxHeight;
        if (c.Money) {
            value->DisplayFormat()->SetKind(fkNumeric);
            value->DisplayFormat()->SetFormatStr(ReportMoneyFormat(places));
        }
    }
    Extended bottom = line->Top() + line->Height();
    if (!lineColumns.empty()) bottom = AddDetailLines(page, sheet, line, detailData, lineColumns, places);
    TvrBand* footer = NewBand(new TvrPageFooter(page), page, "PageFooter1", bottom + 100, FooterHeight);
    NewMemo(footer, "MemoPage", 0, pageWidth, "第 [Page#] 页，共 [TotalPages#] 页")->SetHAlign(TvrHAlign::haCenter);
    report.Datasets()->Add(data);
    if (!lineColumns.empty()) report.Datasets()->Add(detailData);
}

int Usage() {
    std::fprintf(stderr, "usage: orvanta-layoutgen [--places N] [--memo NAME[=TEXT]]... [--landscape] [--a3] [--font SIZE] "
                         "[--sheet] OUTPUT.di3 TITLE FIELD:CAPTION[:WIDTH[:money][:sum]]... "
                         "[--lines FIELD:CAPTION[:WIDTH[:money]]...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<String> args(argv + 1, argv + argc);
    int places = 2;
    std::vector<std::pair<String, String>> memos;
    bool sheet = false;
    while (!args.empty() && StartsStr("--", args[0]) && args[0] != "--lines") {
        const String option = args[0];
        args.erase(args.begin());
        if (option == "--sheet") {
            sheet = true;
        } else if (option == "--landscape") {
            PageOptions.Landscape = true;
        } else if (option == "--a3") {
            PageOptions.A3 = true;
        } else if (option == "--places" && !args.empty()) {
            places = StrToIntDef(args[0], -1);
            if (places < 0 || places > 10) return Usage();
            args.erase(args.begin());
        } else if (option == "--font" && !args.empty()) {
            PageOptions.FontSize = StrToIntDef(args[0], 0);
            if (PageOptions.FontSize < 5 || PageOptions.FontSize > 20) return Usage();
            args.erase(args.begin());
        } else if (option == "--memo" && !args.empty()) {
            String memoName = args[0], memoText;
            args.erase(args.begin());
            const size_t equals = memoName.find('=');
            if (equals != String::npos) {
                memoText = memoName.substr(equals + 1);
                memoName.resize(equals);
            }
            if (memoName.empty()) return Usage();
            memos.emplace_back(memoName, memoText);
        } else {
            return Usage();
        }
    }
    if (args.size() < 3) return Usage();
    std::vector<TListColumn> columns, lineColumns;
    bool inLines = false;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--lines" && !inLines) {
            inLines = true;
            continue;
        }
        TListColumn column;
        if (!ParseColumn(args[i], column) || (inLines && column.Sum)) {
            std::fprintf(stderr, "orvanta-layoutgen: bad column \"%s\"\n", args[i].c_str());
            return Usage();
        }
        (inLines ? lineColumns : columns).push_back(column);
    }
    if (columns.empty() || (inLines && lineColumns.empty())) return Usage();
    try {
        vrStartUp();
        TComponent module(nullptr);
        auto* data = new TvrDBDataset(&module);
        data->SetName("vrDBDataSet1");
        data->SetUserName("vrDM");
        auto* detailData = new TvrDBDataset(&module);
        detailData->SetName("vrDBDataset2");
        detailData->SetUserName("vrDD");
        TvrReport report(nullptr);
        if (sheet)
            BuildSheetLayout(report, data, args[1], columns, places, detailData, lineColumns);
        else
            BuildListLayout(report, data, args[1], columns, places, memos, detailData, lineColumns);
        report.SaveToFile(args[0]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvanta-layoutgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
