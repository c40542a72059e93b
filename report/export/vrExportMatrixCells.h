// A reader of a prepared matrix's cells for a writer that goes over every cell: a cell's object as
// the common case needs it (its spans, style and the characters of its one line), read from the
// matrix's store without a record and without the checks of the single readers.
//
// The reader takes the store's lists once. A writer that stores bytes into its output between two
// cells would otherwise have every list's place loaded again for each cell: a store through a
// pointer to char may change anything, as far as the compiler knows, and the reader's own copies
// (a local object whose address is not taken) are the only ones it knows untouched.
#pragma once

#include "report/export/vrExportMatrix.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

class TvrIEMCellReader {
public:
    // A cell's object.
    struct TCell {
        // The column span in the low half, the row span in the high half: a writer compares both
        // at once. (Two values of 32 bits kept apart may be merged by the compiler into one read
        // of 64 bits, which waits for their two stores when they were just made.)
        std::uint64_t Spans = 0;
        Integer ColSpan() const { return static_cast<Integer>(static_cast<std::uint32_t>(Spans)); }
        Integer RowSpan() const { return static_cast<Integer>(static_cast<std::uint32_t>(Spans >> 32)); }
        Integer StyleNo = -1;
        // The line of a text object of one line with no link, picture or text kept aside, as
        // TvrIEMatrix::ObjectLineChars gives it; nullptr for any other object (its record tells,
        // and StyleNo is then left as it was).
        const unsigned char* Chars = nullptr;
        size_t Length = 0;
        bool Narrow = false;
    };

    // The matrix is read between Prepare and Clear, and may not change while the reader is used.
    explicit TvrIEMCellReader(const TvrIEMatrix& m)
        : FStore(*m.FStore), FCount(static_cast<std::uint32_t>(std::max<Integer>(m.FObjectCount, 0))),
          FBackdropAt(m.FBackdropAt), FXs(m.FStore->Xs.Found.data()), FYs(m.FStore->Ys.Found.data()),
          FXCount(m.FStore->Xs.Found.size()), FYCount(m.FStore->Ys.Found.size()) {}

    // Object `index`'s spans, style and line into cell; false (cell untouched) for an index out of
    // range, an empty cell.
    bool Read(Integer index, TCell& cell) {
        if (static_cast<std::uint32_t>(index) >= FCount) return false;
        const TRec& r = Rec(index);
        const vrIEMStore::TCovered x = r.X < FXCount ? FXs[r.X] : FStore.Xs.CoveredOf(r.X);
        const vrIEMStore::TCovered y = r.Y < FYCount ? FYs[r.Y] : FStore.Ys.CoveredOf(r.Y);
        cell.Spans = static_cast<std::uint32_t>(x.Span) | std::uint64_t{static_cast<std::uint32_t>(y.Span)} << 32;
        cell.Chars = nullptr;
        // A link, a picture or a text kept aside are only in the record.
        if ((r.Flags & (TStore::fHoldsText | TStore::fAside)) == TStore::fHoldsText &&
            FStore.Texts.OneLineChars(r.Text, cell.Chars, cell.Length, cell.Narrow))
            cell.StyleNo = r.StyleNo;
        return true;
    }

    // Asks for object index's record to be brought near ahead of Read (an index out of range is
    // not looked at).
    void Prefetch(Integer index) {
        if (static_cast<std::uint32_t>(index) < FCount) __builtin_prefetch(&Rec(index));
    }

private:
    using TStore = TvrIEMatrix::TStore;
    using TRec = TStore::TRec;
    using TRecs = TStore::TChunks<TRec>;
    // The record of object index (in range): the store's index as TvrIEMatrix::Stored gives it,
    // its block kept from the record read before (the cells of a row mostly name objects of one
    // block).
    const TRec& Rec(Integer index) {
        size_t k = static_cast<size_t>(index);
        if (FBackdropAt >= 0 && index <= FBackdropAt) k = index == 0 ? static_cast<size_t>(FBackdropAt) : k - 1;
        const size_t block = k >> TRecs::Shift;
        if (block != FBlockNo) {
            FBlockNo = block;
            FBlock = &FStore.Recs[block << TRecs::Shift];
        }
        return FBlock[k & (TRecs::Block - 1)];
    }

    const TStore& FStore;
    std::uint32_t FCount;
    Integer FBackdropAt;
    const vrIEMStore::TCovered *FXs, *FYs;
    size_t FXCount, FYCount;
    size_t FBlockNo = SIZE_MAX;
    const TRec* FBlock = nullptr;
};
