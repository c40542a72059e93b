// The fee pivots' print. Their layouts hold the key columns, fifteen amount columns and 费用合计 on
// A3 landscape, each amount column as wide as a total of ￥99,999,999.99 needs in 7 points. The
// print leaves out the amount columns beyond the fee-item list, takes the smallest of A4 and A3
// landscape whose printable width holds the columns kept at their layout's width (A4 up to eight
// fee items), and gives what room the page has left to the amount columns kept; the objects that
// span the page (titles, the period, the page footer, lines) follow the page's width.
#include "app/fees/StatisticsPivot.h"

#include "gui/Printers.h"
#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

void TStatisticsPivot::PrintClick() {
    ShowLayout(ActivePrintLayout(), nullptr, [this](TvrReport* report) { DropUnlisted(report); });
}

namespace {

// The papers a pivot prints on, landscape, smallest first.
constexpr Integer PivotPapers[] = {DMPAPER_A4, DMPAPER_A3};

// How far an object's edge may lie from a margin and still be taken as lying on it (the layouts
// keep their widths to two places, the page its width in units of 0.1 mm).
constexpr Extended PivotMarginSlack = 0.5;
// How far apart two edges may be and still be one.
constexpr Extended PivotEdgeSlack = 0.01;

// The positions n of the "F_SZ<n>" and "Csz<n>" (the column's title) the text names (any case),
// in order.
std::vector<int> PivotAmountPositions(const String& text) {
    std::vector<int> positions;
    const String lower = LowerCase(text);
    for (const char* name : {"f_sz", "csz"}) {
        const size_t length = std::char_traits<char>::length(name);
        for (size_t at = lower.find(name); at != String::npos; at = lower.find(name, at + length)) {
            // "csz" inside another name ("f_csz...") is not a title.
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(lower[at - 1])) || lower[at - 1] == '_')) continue;
            size_t end = at + length;
            int position = 0;
            while (end < lower.size() && lower[end] >= '0' && lower[end] <= '9' && position < 1000)
                position = position * 10 + (lower[end++] - '0');
            if (end > at + length) positions.push_back(position);
        }
    }
    return positions;
}

// Amount columns by their left edge: their width.
using TPivotSpans = std::map<Extended, Extended>;

// The columns of a page: those left out and those kept.
struct TPivotColumns {
    TPivotSpans Dropped, Kept;
};

// Where an edge at x goes when the dropped columns close up and every kept column widens by extra:
// left by each dropped column that ends at x or before, right by extra for each such kept one.
Extended PivotEdge(Extended x, const TPivotColumns& columns, Extended extra) {
    Extended moved = x;
    for (const auto& [left, width] : columns.Dropped)
        if (left + width <= x + PivotEdgeSlack) moved -= width;
    for (const auto& [left, width] : columns.Kept)
        if (left + width <= x + PivotEdgeSlack) moved += extra;
    return moved;
}

Extended PivotPrintableWidth(Extended paperWidth, const TvrReportPage& page) {
    return (paperWidth - page.LeftMargin - page.RightMargin) * fr01cm;
}

// Gives a landscape page of one of the pivot papers the smallest of them whose printable width
// holds `needed` units. A page the designer turned or gave other paper keeps its paper, as does one
// that none of them holds.
void FitPivotPaper(TvrReportPage* page, Extended needed) {
    if (page->Orientation() != poLandscape) return;
    if (std::find(std::begin(PivotPapers), std::end(PivotPapers), page->PaperSize()) == std::end(PivotPapers)) return;
    for (const Integer paper : PivotPapers) {
        Extended width = 0, height = 0;
        if (!PaperSizeFromTable(paper, width, height)) continue;
        // The table's sizes are portrait: the landscape page is as wide as the paper is high.
        if (PivotPrintableWidth(height, *page) + PivotEdgeSlack < needed) continue;
        if (paper != page->PaperSize()) page->SetPaperSize(paper);
        return;
    }
}

// One page of a pivot's layout with the fee items `listed`: see DropUnlisted.
void FitPivotPage(TvrReportPage* page, int listed) {
    // The objects shown; the columns left out (their objects hidden) and kept (the listed items'
    // and 费用合计's).
    TPivotColumns columns;
    std::vector<TvrView*> shown;
    for (TvrComponent* object : page->AllObjects()) {
        auto* view = dynamic_cast<TvrView*>(object);
        if (!view) continue;
        auto* memo = dynamic_cast<TvrCustomMemoView*>(view);
        const String text = memo ? WideToUtf8(memo->Text()) : String();
        const std::vector<int> positions = PivotAmountPositions(text);
        // A text that also shows a listed column (or anything else than the pivot columns) stays.
        bool unlisted = !positions.empty();
        for (int position : positions)
            if (position <= listed || position > PivotColumnCount) unlisted = false;
        if (unlisted) {
            memo->SetVisible(false);
            columns.Dropped[memo->Left()] = std::max(columns.Dropped[memo->Left()], memo->Width());
            continue;
        }
        if (!positions.empty() || ContainsText(text, "F_totalPrice")) columns.Kept[memo->Left()] = memo->Width();
        if (view->Visible()) shown.push_back(view);
    }
    // What spans the page runs from margin to margin on the page chosen; the rest takes, with the
    // dropped columns closed up and the kept ones at the layout's width, the width `needed`.
    const Extended width = PivotPrintableWidth(page->PaperWidth(), *page);
    const auto spansPage = [width](const TvrView* view) {
        return view->Left() <= PivotMarginSlack && view->Left() + view->Width() >= width - PivotMarginSlack;
    };
    Extended needed = 0;
    for (const TvrView* view : shown)
        if (!spansPage(view)) needed = std::max(needed, PivotEdge(view->Left() + view->Width(), columns, 0));
    FitPivotPaper(page, needed);
    const Extended newWidth = PivotPrintableWidth(page->PaperWidth(), *page);
    const Extended extra =
        columns.Kept.empty() ? 0 : std::max<Extended>(0, newWidth - needed) / static_cast<Extended>(columns.Kept.size());
    for (TvrView* view : shown) {
        const Extended left = view->Left(), right = left + view->Width();
        if (spansPage(view)) {
            view->SetWidth(newWidth - left);
            continue;
        }
        const Extended newLeft = PivotEdge(left, columns, extra), newRight = PivotEdge(right, columns, extra);
        if (newLeft != left) view->SetLeft(newLeft);
        if (newRight - newLeft != view->Width()) view->SetWidth(newRight - newLeft);
    }
}

} // namespace

void TStatisticsPivot::DropUnlisted(TvrReport* report) const {
    const int listed = static_cast<int>(FFeeItems.size());
    for (TvrComponent* child : report->Children())
        if (auto* page = dynamic_cast<TvrReportPage*>(child)) FitPivotPage(page, listed);
}
