// The export cell matrix's Prepare: the edges sorted, merged and cut, each place's cells, the
// objects painted on the grid, the fragments of objects painted over, frame lines merged and
// empty rows removed.
#include "report/export/vrExportMatrixWork.h"

#include "gui/Bitmap.h"
#include "gui/Metafile.h"
#include "report/vrProgress.h"
#include "report/vrRes.h"
#include "report/vrShortcuts.h"
#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

void TvrIEMWork::Step() {
    if (FProgress) FProgress->StepProgress();
}

namespace {

// The edges in ascending order, as std::sort gives them. Pages placed from the top down add
// their rows' edges in order, and the backdrop its edges after them: the edges in order from the
// first are kept, the others sorted apart and merged in.
void SortEdges(std::vector<Extended>& edges) {
    const auto ordered = std::is_sorted_until(edges.begin(), edges.end());
    if (ordered == edges.end()) return;
    std::vector<Extended> plain;
    if (vrChecking || !vrShortcutsOn()) {
        plain = edges;
        std::sort(plain.begin(), plain.end());
    }
    if (!vrShortcutsOn()) {
        edges = std::move(plain);
        return;
    }
    std::sort(ordered, edges.end());
    std::inplace_merge(edges.begin(), ordered, edges.end());
    if constexpr (vrChecking) vrCheck(edges == plain, "the edges sorted by merging in those out of order");
}

} // namespace

void TvrIEMWork::MergeEdges(std::vector<Extended>& edges, Extended limit) {
    SortEdges(edges);
    // Of two edges closer than the tolerance the later one survives. (In place: an edge is moved
    // down only after its comparison with the next one.)
    size_t kept = 0;
    for (size_t i = 0; i < edges.size(); ++i)
        if (i + 1 >= edges.size() || edges[i + 1] - edges[i] >= M.MergeTolerance) edges[kept++] = edges[i];
    edges.resize(kept);
    TEdgeAdder& adder = &edges == &FColumnEdges ? FColumnAdder : FRowAdder;
    adder.Assign(edges);
    if (limit <= 0) return;
    const size_t n = edges.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const Extended a = edges[i], b = edges[i + 1];
        if (b - a <= limit) continue;
        const auto parts = static_cast<long long>(std::trunc((b - a) / limit));
        for (long long k = 1; k <= parts; ++k) AddEdge(edges, a + static_cast<Extended>(k) * limit);
    }
    if (edges.size() != n) {
        SortEdges(edges);
        adder.Assign(edges);
    }
}

namespace {

// Where the last search began and ended: objects come row by row, so the next object usually
// begins at the same edge as the last or at the edge where the last one ended.
struct TSpanHint {
    size_t Start = 0, End = 0;
};

// The cells a place from `value` to `value + size` covers: from the first edge not below value
// to the first edge at or beyond its end ({0, 1} when no edge lies at or beyond value). The edges
// the hint names are tried first, the one where the last search ended before the one where it
// began (places come mostly row after row): each is taken only when it is the first not below
// value.
[[gnu::always_inline]] inline vrIEMStore::TCovered FindSpan(const std::vector<Extended>& edges, const Extended& value,
                                                          const Extended& size, TSpanHint& hint) {
    const size_t n = edges.size();
    const auto first = [&](size_t h) { return h < n && edges[h] >= value && (h == 0 || edges[h - 1] < value); };
    size_t at;
    if (first(hint.End))
        at = hint.End;
    else if (first(hint.Start))
        at = hint.Start;
    else
        at = static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), value) - edges.begin());
    if constexpr (vrChecking)
        vrCheck(at == static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), value) - edges.begin()),
                "the edge a span search's hint names");
    if (at == n) return {0, 1};
    size_t end = at;
    if (size > 0) {
        const Extended last = value + size;
        while (end + 1 < n && edges[++end] < last) {
        }
    }
    hint = {at, end};
    return {static_cast<std::int32_t>(at), static_cast<std::int32_t>(end - at)};
}

} // namespace

bool TvrIEMWork::SpansAndCells() {
    // Each place's cells first (an object's cells depend on its places alone), then the objects
    // paint their cells in turn (painting reads only the objects before).
    const Integer columnCount = M.ColumnCount, rowCount = M.RowCount;
    bool overlaps = false;
    const bool shortcuts = vrShortcutsOn();
    // Each place's cells, by place index beside the places (the objects of a report share a few
    // thousand places); none is given any longer.
    const auto settle = [shortcuts](vrIEMStore::TPlaces& places, const std::vector<Extended>& edges) {
        const size_t count = places.Size();
        places.Found.resize(count);
        places.Given.Clear();
        vrIEMStore::TCovered* const found = places.Found.data();
        TSpanHint hint;
        for (size_t k = 0; k < count; ++k) {
            if (!shortcuts) hint = TSpanHint{SIZE_MAX, SIZE_MAX};
            found[k] = FindSpan(edges, places[k].Value.Get(), places[k].Size.Get(), hint);
        }
    };
    using TCovered = vrIEMStore::TCovered;
    TStore& st = FStore;
    const size_t cellCount = static_cast<size_t>(columnCount) * static_cast<size_t>(rowCount);
    settle(st.Xs, FColumnEdges);
    settle(st.Ys, FRowEdges);
    // The objects a later one was painted over (by index, a bit each).
    FUnsettled.assign((static_cast<size_t>(M.FObjectCount) + 7) / 8, 0);
    // On the plain road Fragments looks at every object (and at none of the pieces it adds).
    if (!shortcuts)
        for (Integer i = 0; i < M.FObjectCount; ++i)
            FUnsettled[static_cast<size_t>(i) / 8] |= static_cast<unsigned char>(1u << (i % 8));
    FCells.assign(cellCount, -1);
    // What the painting reads and writes.
    Integer* const cells = FCells.data();
    const auto stride = static_cast<size_t>(columnCount);
    unsigned char* const cut = FUnsettled.data();
    const TCovered* const xs = st.Xs.Found.data();
    const TCovered* const ys = st.Ys.Found.data();
    // Which styles have no fill (the styles the objects hold; StyleWithFill adds only styles
    // that the objects painted already take).
    std::vector<unsigned char> unfilled(FStyles.size());
    for (size_t k = 0; k < FStyles.size(); ++k) unfilled[k] = FStyles[k]->Look.Fill == clTransparent;
    const unsigned char* const clear = unfilled.data();
    const auto styleCount = static_cast<Integer>(unfilled.size());
    // An object without fill over another takes the other's fill, which depends on the two styles
    // alone: the answer for the pair met last is kept (neighbours over one fill share their
    // style), as is the style of the object met last under another (mostly the same one, the
    // backdrop or a band's fill; an object's style is settled once it was painted).
    Integer pairOwn = -1, pairUnder = -2, pairAnswer = -1;
    Integer lastUnder = -1, lastUnderStyle = -1;
    // (Apart from the painting, which it would crowd: most objects meet the pair met last.)
    // The style an object of style `no` takes over an object of style `underStyle`, worked out.
    const auto fillOf = [&](Integer no, Integer underStyle) {
        const TvrIEMStyle& own = *FStyles[static_cast<size_t>(no)];
        const TvrIEMStyle* s = underStyle >= 0 ? FStyles[static_cast<size_t>(underStyle)].get() : nullptr;
        return s && s->Look.Fill != own.Look.Fill && s->Look.Fill != own.Look.FontColor ? StyleWithFill(no, s->Look.Fill)
                                                                                        : no;
    };
    const auto fillOver = [&](Integer no, Integer under) __attribute__((noinline)) {
        if (under != lastUnder || !shortcuts) {
            lastUnder = under;
            lastUnderStyle = st.Recs[Stored(under)].StyleNo;
        }
        if (no != pairOwn || lastUnderStyle != pairUnder || !shortcuts) {
            pairOwn = no;
            pairUnder = lastUnderStyle;
            pairAnswer = fillOf(no, lastUnderStyle);
        }
        return pairAnswer;
    };
    // A cell painted with object i: the object there before is marked cut.
    const auto take = [&overlaps, cut](Integer& cell, Integer i) {
        if (cell >= 0) {
            overlaps = true;
            cut[static_cast<size_t>(cell) / 8] |= static_cast<unsigned char>(1u << (cell % 8));
        }
        cell = i;
    };
    // The cells of an object's rectangle in the grid, painted with object i.
    const auto paintRect = [&](const TCovered& x, const TCovered& y, Integer i) __attribute__((noinline)) {
        const Integer r0 = std::max<Integer>(y.Index, 0), r1 = std::min<Integer>(y.Index + y.Span, rowCount);
        const Integer c0 = std::max<Integer>(x.Index, 0), c1 = std::min<Integer>(x.Index + x.Span, columnCount);
        // The first object (mostly the backdrop over everything) finds every cell empty.
        if (i == 0) {
            for (Integer r = r0; r < r1; ++r)
                std::fill(cells + static_cast<size_t>(r) * stride + c0, cells + static_cast<size_t>(r) * stride + c1, 0);
            return;
        }
        for (Integer r = r0; r < r1; ++r)
            for (Integer c = c0; c < c1; ++c) take(cells[static_cast<size_t>(r) * stride + static_cast<size_t>(c)], i);
    };
    const auto paint = [&](TStore::TRec& rec, Integer i) __attribute__((always_inline)) {
        const TCovered x = xs[rec.X], y = ys[rec.Y];
        // The object's first cell, when it lies in the grid.
        Integer* const first =
            static_cast<std::uint32_t>(x.Index) < static_cast<std::uint32_t>(columnCount) &&
                    static_cast<std::uint32_t>(y.Index) < static_cast<std::uint32_t>(rowCount)
                ? cells + static_cast<size_t>(x.Index) + static_cast<size_t>(y.Index) * stride
                : nullptr;
        const Integer no = rec.StyleNo;
        if (first && no >= 0 && *first >= 0 &&
            (no < styleCount ? clear[no] != 0 : FStyles[static_cast<size_t>(no)]->Look.Fill == clTransparent)) {
            // The pair met last is the pair when the object under is the one met last (its
            // style is settled) and the object's style is the same.
            rec.StyleNo = shortcuts && *first == lastUnder && no == pairOwn ? pairAnswer : fillOver(no, *first);
            if constexpr (vrChecking)
                vrCheck(rec.StyleNo == fillOf(no, st.Recs[Stored(*first)].StyleNo), "the fill of an object over another");
        }
        // The cells of the grid the object covers: mostly one.
        if (first && x.Span == 1 && y.Span == 1)
            take(*first, i);
        else
            paintRect(x, y, i);
    };
    // The objects in turn, their records read from the store a block at a time: the backdrop,
    // stored last, is the first object, and the records before it are each one index later.
    using TRecs = vrIEMStore::TChunks<TStore::TRec>;
    const size_t count = st.Recs.Size();
    const size_t backdropAt = FBackdropAt >= 0 ? static_cast<size_t>(FBackdropAt) : count;
    const size_t later = FBackdropAt >= 0 ? 1 : 0;
    if (backdropAt < count) paint(st.Recs[backdropAt], 0);
    for (size_t from = 0; from < count; from += TRecs::Block) {
        TStore::TRec* const block = &st.Recs[from];
        const size_t to = std::min(count, from + TRecs::Block);
        for (size_t k = from; k < to; ++k) {
            if (k == backdropAt) continue;
            paint(block[k - from], static_cast<Integer>(k < backdropAt ? k + later : k));
        }
    }
    // Fragments looks only at the objects painted over: one nothing was painted over holds
    // either its whole rectangle of cells or, with a place beyond the grid's last edge, none.
    if (!overlaps && shortcuts) FUnsettled.clear();
    return overlaps;
}

void TvrIEMWork::Fragments() {
    TStore& st = FStore;
    const Integer columnCount = M.ColumnCount, rowCount = M.RowCount;
    Integer* const cells = FCells.data();
    const size_t stride = static_cast<size_t>(columnCount);
    // An object painted over whose cells turn out to be its whole rectangle is marked settled
    // here too; the pieces added lie past the list's end.
    unsigned char* const unsettled = FUnsettled.data();
    const size_t unsettledCount = FUnsettled.size() * 8;
    const auto isUnsettled = [unsettled, unsettledCount](Integer index) {
        const auto i = static_cast<std::uint32_t>(index);
        return i < unsettledCount && ((unsettled[i / 8] >> (i % 8)) & 1) != 0;
    };
    for (Integer row = 0; row < rowCount; ++row) {
        Integer* const line = cells + static_cast<size_t>(row) * stride;
        for (Integer col = 0; col < columnCount; ++col) {
            // The next cell of an object painted over (an empty cell's -1 lies past the list too).
            while (col < columnCount && !isUnsettled(line[col]))
                ++col;
            if (col == columnCount) break;
            const Integer index = line[col];
            const size_t k = Stored(index);
            Integer w = 0;
            while (col + w < columnCount && line[col + w] == index)
                ++w;
            // Down while the row below holds the object in the same w cells (past them it may too):
            // mostly one cell (a strip of the backdrop between columns of objects).
            Integer h = 1;
            if (w == 1) {
                for (const Integer* below = line + stride + col; row + h < rowCount && *below == index;
                     ++h, below += stride) {
                }
            } else {
                for (const Integer* below = line + stride; row + h < rowCount; ++h, below += stride) {
                    Integer run = 0;
                    while (run < w && below[col + run] == index)
                        ++run;
                    if (run < w) break;
                }
            }
            TStore::TRec& origin = st.Recs[k];
            const vrIEMStore::TCovered x = st.Xs.CoveredOf(origin.X), y = st.Ys.CoveredOf(origin.Y);
            if (col == x.Index && row == y.Index && w == x.Span && h == y.Span) {
                unsettled[static_cast<size_t>(index) / 8] &= static_cast<unsigned char>(~(1u << (index % 8)));
                continue;
            }
            // Partly covered: a fragment takes this rectangle.
            const vrIEMStore::TPlace &ox = st.Xs[origin.X], &oy = st.Ys[origin.Y];
            const Extended oLeft = ox.Value.Get(), oWidth = ox.Size.Get(), oTop = oy.Value.Get(),
                           oHeight = oy.Size.Get();
            const TvrIEMStyle* originStyle =
                origin.StyleNo >= 0 ? FStyles[static_cast<size_t>(origin.StyleNo)].get() : nullptr;
            const bool originText = origin.Flags & TStore::fHoldsText;
            TvrIEMObject& frag = NewBuilt();
            frag.StyleNo = origin.StyleNo;
            frag.HoldsText = originText;
            frag.HtmlMarkup = origin.Flags & TStore::fHtml;
            frag.Left = FColumnEdges[static_cast<size_t>(col)];
            frag.Width = FColumnEdges[static_cast<size_t>(std::min(col + w, M.ColumnCount - 1))] - frag.Left;
            frag.Top = FRowEdges[static_cast<size_t>(row)];
            frag.Height = FRowEdges[static_cast<size_t>(std::min(row + h, M.RowCount - 1))] - frag.Top;
            if (oTop + oHeight - frag.Top > oHeight / 3 && oLeft + oWidth - frag.Left > oWidth / 3) {
                // The text and the picture go to the fragment.
                st.ReadLines(origin, k, frag.Lines);
                origin.Text = 0;
                origin.Flags = origin.Flags | TStore::fHoldsText;
                if (origin.Flags & TStore::fAside) {
                    TStore::TAside& a = st.Aside.at(static_cast<std::uint32_t>(k));
                    a.Lines.reset();
                    FBuiltBitmap = std::move(a.Bitmap);
                    frag.Bitmap = FBuiltBitmap.get();
                }
            }
            if (originStyle) {
                TvrFrameTypes sides;
                const TvrFrameTypes& typ = originStyle->Look.FrameSides;
                if (typ.Contains(ftLeft) && frag.Left == oLeft) sides.Include(ftLeft);
                if (typ.Contains(ftTop) && frag.Top == oTop) sides.Include(ftTop);
                if (typ.Contains(ftRight) && frag.Left + frag.Width == oLeft + oWidth) sides.Include(ftRight);
                if (typ.Contains(ftBottom) && frag.Top + frag.Height == oTop + oHeight) sides.Include(ftBottom);
                if (sides != typ) frag.StyleNo = StyleWithSides(origin.StyleNo, sides);
            }
            const Integer placement[4] = {col, row, w, h};
            StoreBuilt(placement);
            const Integer fragIndex = M.FObjectCount - 1;
            for (Integer r = 0; r < h; ++r)
                std::fill_n(line + static_cast<size_t>(r) * stride + col, w, fragIndex);
        }
    }
}

void TvrIEMWork::MergeFrameLines() {
    // Without a framed style no cell has a side to drop.
    if (std::none_of(FStyles.begin(), FStyles.end(), [](const auto& s) { return !s->Look.FrameSides.Empty(); })) return;
    TStore& st = FStore;
    const auto styleOf = [&](Integer index) -> const TvrIEMStyle* {
        const Integer no = st.Recs[Stored(index)].StyleNo;
        return no >= 0 ? FStyles[static_cast<size_t>(no)].get() : nullptr;
    };
    for (Integer row = 0; row < M.RowCount; ++row)
        for (Integer col = 0; col < M.ColumnCount; ++col) {
            const Integer index = Cell(col, row);
            if (index < 0) continue;
            const TvrIEMStyle* own = styleOf(index);
            if (!own) continue;
            TvrFrameTypes sides = own->Look.FrameSides;
            const auto sameLine = [&](Integer other, TvrFrameType side) {
                if (other < 0 || other == index) return false;
                const TvrIEMStyle* s = styleOf(other);
                return s && s->Look.FrameSides.Contains(side) && s->Look.FrameWidth == own->Look.FrameWidth &&
                       s->Look.FrameColor == own->Look.FrameColor;
            };
            if (sides.Contains(ftTop) && row > 0 && sameLine(Cell(col, row - 1), ftBottom)) sides.Exclude(ftTop);
            if (sides.Contains(ftLeft) && col > 0 && sameLine(Cell(col - 1, row), ftRight)) sides.Exclude(ftLeft);
            if (sides != own->Look.FrameSides) {
                TStore::TRec& rec = st.Recs[Stored(index)];
                rec.StyleNo = StyleWithSides(rec.StyleNo, sides);
            }
        }
}

void TvrIEMWork::MarkEmptyRows(std::vector<unsigned char>& gone) const {
    const auto columns = static_cast<size_t>(M.ColumnCount);
    for (Integer r = 0; r + 1 < M.RowCount; ++r) {
        const Integer* const line = FCells.data() + static_cast<size_t>(r) * columns;
        if (std::all_of(line, line + columns, [](Integer cell) { return cell < 0; })) gone[static_cast<size_t>(r)] = 1;
    }
}

void TvrIEMWork::MarkPageGaps(std::vector<unsigned char>& gone) const {
    // Page q's objects begin at the first edge at or below its highest object's top, the objects of
    // the pages before end at the first edge at or below the bottom of page q - 1 at the latest:
    // the rows between them hold neither (only a backdrop, when there is one).
    const auto edgeAt = [this](const Extended& y) {
        return static_cast<size_t>(std::lower_bound(FRowEdges.begin(), FRowEdges.end(), y) - FRowEdges.begin());
    };
    const size_t lastRow = gone.empty() ? 0 : gone.size() - 1; // (the last edge's row stays)
    for (size_t q = 1; q < FPages.size(); ++q) {
        const size_t from = edgeAt(FPages[q - 1]->BottomY), to = std::min(edgeAt(FPages[q]->TopY), lastRow);
        for (size_t r = from; r < to; ++r) gone[r] = 1;
    }
}

void TvrIEMWork::RemoveRows(const std::vector<unsigned char>& gone) {
    const size_t rows = FRowEdges.size();
    const auto columns = static_cast<size_t>(M.ColumnCount);
    if (rows == 0 || std::find(gone.begin(), gone.end(), 1) == gone.end()) return;
    // The pages' tops and ends, in order, move with the rows (met as the edges are walked down).
    std::vector<Extended*> marks;
    marks.reserve(2 * FPages.size());
    for (auto& page : FPages)
        for (Extended* y : {&page->TopY, &page->BottomY})
            if (*y == *y) marks.push_back(y);
    std::stable_sort(marks.begin(), marks.end(), [](const Extended* a, const Extended* b) { return *a < *b; });
    size_t mark = 0;
    while (mark < marks.size() && *marks[mark] < FRowEdges[0]) ++mark; // above every row: stays
    // Walking the edges down: an edge that stays moves up by the height of the rows removed above
    // it, and a y within its row with it; a y at an edge lies where the edge does (a page that
    // ends where a row begins still ends there, to the last bit). A removed row takes its top edge
    // with it: a y at that edge or within the row lies where the next edge that stays comes to lie
    // (a page that ends in a removed row ends where that row began).
    std::vector<Extended*> waiting;
    Extended lifted = 0;
    size_t kept = 0;
    for (size_t r = 0; r < rows; ++r) {
        const Extended edge = FRowEdges[r]; // (edges are written at kept <= r only)
        const bool out = r + 1 < rows && gone[r];
        const Extended next = r + 1 < rows ? FRowEdges[r + 1] : std::numeric_limits<Extended>::infinity();
        for (; mark < marks.size() && *marks[mark] < next; ++mark) {
            if (out || *marks[mark] == edge)
                waiting.push_back(marks[mark]);
            else
                *marks[mark] -= lifted;
        }
        if (out) {
            lifted += next - edge;
            continue;
        }
        const Extended to = edge - lifted;
        for (Extended* y : waiting) *y = to;
        waiting.clear();
        FRowEdges[kept] = to;
        if (kept != r)
            std::copy_n(FCells.begin() + static_cast<std::ptrdiff_t>(r * columns), columns,
                        FCells.begin() + static_cast<std::ptrdiff_t>(kept * columns));
        ++kept;
    }
    FRowEdges.resize(kept);
    FCells.resize(kept * columns);
    FRowAdder.Assign(FRowEdges);
    M.RowCount = static_cast<Integer>(kept);
    // The rows each place covers, counted without the removed ones.
    std::vector<std::int32_t> before(rows + 1, 0); // by row: the rows removed above it
    for (size_t r = 0; r < rows; ++r) before[r + 1] = before[r] + (r + 1 < rows && gone[r] ? 1 : 0);
    const auto recount = [&](vrIEMStore::TCovered& c) {
        if (c.Index < 0 || static_cast<size_t>(c.Index) >= rows) return;
        const auto from = static_cast<size_t>(c.Index);
        const size_t to = std::min(rows, from + static_cast<size_t>(std::max<std::int32_t>(c.Span, 0)));
        c.Span -= before[to] - before[from];
        c.Index -= before[from];
    };
    vrIEMStore::TPlaces& ys = FStore.Ys;
    for (vrIEMStore::TCovered& c : ys.Found) recount(c);
    for (size_t i = 0; i < ys.Given.Size(); ++i) recount(ys.Given[i]);
}

void TvrIEMWork::Prepare() {
    std::unique_ptr<TvrProgress> progress;
    if (M.ProgressWindow) {
        progress = std::make_unique<TvrProgress>(nullptr);
        progress->StartProgress(11, GetResources().GetString("ProgressWait"), true, false);
        FProgress = progress.get();
    }
    const TScopeExit forget([&] { FProgress = nullptr; });
    // Records handed out before are made again from the store (Prepare changes styles and texts).
    ForgetRecords();
    if (M.Backdrop) {
        // A new style's look (a fresh font, zeros elsewhere), white.
        TvrTextLook look;
        vrSetLookFont(look, TFont());
        look.Fill = clWhite;
        TvrIEMObject& obj = NewBuilt();
        obj.StyleNo = AddStyle(StyleOf(look, false, false));
        obj.Left = M.BackdropCropped ? M.LeastLeft : 0;
        obj.Top = M.BackdropCropped ? M.LeastTop : 0;
        // Up to the rightmost and lowest objects' edges from wherever it starts (nothing without
        // objects).
        obj.Width = std::max<Extended>(M.MaxRight - obj.Left, 0);
        obj.Height = std::max<Extended>(M.MaxBottom - obj.Top, 0);
        AddEdge(FColumnEdges, 0);
        AddEdge(FRowEdges, 0);
        AddEdge(FColumnEdges, obj.Left + obj.Width);
        AddEdge(FRowEdges, obj.Top + obj.Height);
        // The backdrop is the first object: the store keeps it last and maps the indexes.
        FBackdropAt = static_cast<Integer>(StoreBuilt());
    }
    Step();
    MergeEdges(FColumnEdges, M.MaxColumnWidth);
    Step();
    MergeEdges(FRowEdges, M.MaxRowHeight);
    Step();
    M.ColumnCount = static_cast<Integer>(FColumnEdges.size());
    M.RowCount = static_cast<Integer>(FRowEdges.size());
    const bool overlaps = SpansAndCells();
    Step();
    Step();
    // Where no object was painted over another, each object's cells are its rectangle whole (its
    // span ends before the last edge): none is cut into fragments. The checking build looks at
    // every object all the same, as the plain road does, and finds none to cut.
    if (overlaps || !vrShortcutsOn()) {
        Fragments();
    } else if constexpr (vrChecking) {
        const Integer objects = M.FObjectCount;
        FUnsettled.assign((static_cast<size_t>(objects) + 7) / 8, 0xFF);
        Fragments();
        vrCheck(M.FObjectCount == objects, "objects none was painted over");
    }
    FUnsettled.clear();
    Step();
    if (M.MergeFrames) MergeFrameLines();
    Step();
    progress.reset();
    if (!M.KeepEmptyRows || !M.PageGaps) {
        std::vector<unsigned char> gone(static_cast<size_t>(std::max<Integer>(M.RowCount, 0)), 0);
        if (!M.KeepEmptyRows) MarkEmptyRows(gone);
        if (!M.PageGaps) MarkPageGaps(gone);
        RemoveRows(gone);
    }
    // (A fragment takes its text from the object cut; the backdrop is no object met by AddObject.)
    FAgainPrepared = FAgainOk && !overlaps && !M.Backdrop;
}

