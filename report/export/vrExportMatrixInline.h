// The cell readers of TvrIEMatrix (vrExportMatrix.h), inline (made so wherever they are called): the exports call them once or more
// for every cell, and a call to a reader would cost more than the reading. A source that calls
// one includes this header (its .cpp: headers include vrExportMatrix.h alone); the matrix's header
// declares them inline, so a source that calls one without it is told so by the compiler.
#pragma once

#include "report/export/vrExportMatrix.h"
#include "report/export/vrExportMatrixWork.h"

#include <cstddef>
#include <vector>

[[gnu::always_inline]] inline Integer TvrIEMatrix::CellAt(Integer col, Integer row) const {
    if (col < 0 || row < 0 || col >= ColumnCount || row >= RowCount) return -1;
    const size_t i = static_cast<size_t>(col + row * ColumnCount);
    const std::vector<Integer>& cells = FWork->FCells;
    return i < cells.size() ? cells[i] : -1;
}

[[gnu::always_inline]] inline TvrIEMObject* TvrIEMatrix::ObjectByIndex(Integer index) const {
    if (index < 0 || index >= FObjectCount) return nullptr;
    if (TvrIEMObject* o = FWork->HandedOut(index)) return o;
    return FWork->Made(index);
}

// The record handed out for an object holds its Written until the record is made again for
// another index (Made and ForgetRecords write it back): while it is out, it is the one to read
// and set.
[[gnu::always_inline]] inline Integer TvrIEMatrix::ObjectWritten(Integer index) const {
    const TvrIEMWork& w = *FWork;
    if (index < 0 || index >= FObjectCount) return 0;
    if (const TvrIEMObject* o = w.HandedOut(index)) return o->Written;
    return w.FStore.Recs[w.Stored(index)].Written;
}

[[gnu::always_inline]] inline void TvrIEMatrix::SetObjectWritten(Integer index, Integer value) {
    TvrIEMWork& w = *FWork;
    if (index < 0 || index >= FObjectCount) return;
    if (TvrIEMObject* o = w.HandedOut(index))
        o->Written = value;
    else
        w.FStore.Recs[w.Stored(index)].Written = value;
}

[[gnu::always_inline]] inline bool TvrIEMatrix::ReadCell(Integer index, TvrIEMCell& cell) const {
    using TStore = vrIEMStore::TStore;
    const TvrIEMWork& w = *FWork;
    if (index < 0 || index >= FObjectCount) return false;
    const TStore& st = w.FStore;
    const TStore::TRec& r = st.Recs[w.Stored(index)];
    const vrIEMStore::TCovered x = st.Xs.CoveredOf(r.X), y = st.Ys.CoveredOf(r.Y);
    cell.Col = x.Index;
    cell.ColSpan = x.Span;
    cell.Row = y.Index;
    cell.RowSpan = y.Span;
    cell.StyleNo = r.StyleNo;
    cell.HoldsText = r.Flags & TStore::fHoldsText;
    cell.HtmlMarkup = r.Flags & TStore::fHtml;
    cell.Chars = nullptr;
    // A link, a picture or a text kept aside are only in the record.
    if ((r.Flags & (TStore::fHoldsText | TStore::fAside)) == TStore::fHoldsText)
        st.Texts.OneLineChars(r.Text, cell.Chars, cell.Length, cell.Narrow);
    return true;
}

[[gnu::always_inline]] inline void TvrIEMatrix::ObjectPlace(Integer index, Extended& left, Extended& top, Extended& width, Extended& height) const {
    const TvrIEMWork& w = *FWork;
    if (index < 0 || index >= FObjectCount) {
        left = top = width = height = 0;
        return;
    }
    w.FStore.ReadPlace(w.FStore.Recs[w.Stored(index)], left, top, width, height);
}

[[gnu::always_inline]] inline Extended TvrIEMatrix::ColumnPos(Integer index) const {
    const TvrIEMWork& w = *FWork;
    if (index < 0 || static_cast<size_t>(index) >= w.FColumnEdges.size()) return 0;
    return w.FColumnEdges[static_cast<size_t>(index)];
}

[[gnu::always_inline]] inline Extended TvrIEMatrix::RowPos(Integer index) const {
    const TvrIEMWork& w = *FWork;
    if (index < 0 || static_cast<size_t>(index) >= w.FRowEdges.size()) return 0;
    return w.FRowEdges[static_cast<size_t>(index)];
}
