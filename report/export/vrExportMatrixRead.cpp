// The export cell matrix's reading: the records made from the store and handed out, and the
// matrix's readers.
#include "report/export/vrExportMatrix.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrExportMatrixWork.h"

#include "gui/Bitmap.h"
#include "gui/Metafile.h"
#include "rtl/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// --- TvrIEMObject --------------------------------------------------------------------------------

// The coordinates are cleared as bytes (all-zero bits are +0): faster than assigning 0 to each
// in the fresh memory a matrix makes its objects in.
TvrIEMObject::TvrIEMObject() {
    // All sizeof(Extended) bytes are cleared, not just the ten that hold the value:
    // TTenBytes::CopyTo later writes only those ten, so the padding stays zero for as long as the
    // object is reused.
    for (Extended* c : {&Left, &Top, &Width, &Height}) std::memset(static_cast<void*>(c), 0, sizeof(Extended));
}

String TvrIEMObject::Text() const {
    String text;
    AppendText(text);
    return text;
}

// The break goes before every line but the first, so no line break ends the text: lines "a" and
// "b" add the four bytes a, CR, LF, b. With no lines, out is left as it was.
void TvrIEMObject::AppendText(String& out) const {
    for (Integer i = 0; i < Lines.Count(); ++i) {
        if (i > 0) out += "\r\n";
        const WideString& line = Lines.StringRef(i);
        // A line of ASCII characters is its own UTF-8 (most are).
        char16_t high = 0;
        // ORing the units keeps every bit set in any of them, so the result is below 0x80 only
        // when each unit is. An empty line gives 0 and adds nothing.
        for (const char16_t c : line) high |= c;
        if (high < 0x80) {
            const size_t at = out.size();
            out.resize(at + line.size());
            for (size_t k = 0; k < line.size(); ++k) out[at + k] = static_cast<char>(line[k]);
        } else {
            AppendWideToUtf8(out, line);
        }
    }
}

// --- the store (vrExportMatrixStore.h) -----------------------------------------------------------

void vrIEMStore::TStore::Clear() {
    Recs.Clear();
    Xs.Clear();
    Ys.Clear();
    Texts.Clear();
    // The entries are keyed by record index, and those indexes start again at 0 once Recs is
    // emptied, so both must be cleared together. This also frees the pictures that objects filled
    // earlier may still point to.
    Aside.clear();
}

void vrIEMStore::TStore::ReadLines(const TRec& r, size_t k, TvrIEMLines& lines) const {
    // Reference 0 stands both for no lines and for a text too long for the blocks; only Lines in
    // the aside entry tells them apart. A record set aside just for a link or picture falls
    // through to Read, which clears the lines for 0.
    if (r.Text == 0 && (r.Flags & fAside)) {
        const TAside& a = Aside.at(static_cast<std::uint32_t>(k));
        if (a.Lines) {
            lines.Assign(*a.Lines);
            return;
        }
    }
    Texts.Read(r.Text, lines);
}

void vrIEMStore::TStore::Fill(TvrIEMObject& o, const TRec& r, size_t k,
                               const std::vector<std::unique_ptr<TvrIEMStyle>>& styles) const {
    o.StyleNo = r.StyleNo;
    // A negative StyleNo means no style. The pointer is borrowed from styles.
    o.CellStyle = r.StyleNo >= 0 ? styles[static_cast<size_t>(r.StyleNo)].get() : nullptr;
    o.Written = r.Written;
    o.HoldsText = r.Flags & fHoldsText;
    o.InHeader = r.Flags & fInHeader;
    o.InFooter = r.Flags & fInFooter;
    o.HtmlMarkup = r.Flags & fHtml;
    // The object may still hold another record's values, so the link and both pictures are reset
    // before the aside entry, if there is one, sets them.
    if (!o.Hyperlink.empty()) o.Hyperlink.clear();
    o.Bitmap = nullptr;
    o.MetaPicture = nullptr;
    if (r.Flags & fAside) {
        const TAside& a = Aside.at(static_cast<std::uint32_t>(k));
        o.Hyperlink = a.Hyperlink;
        o.Bitmap = a.Bitmap.get();
        o.MetaPicture = a.MetaPicture.get();
    }
    ReadPlace(r, o.Left, o.Top, o.Width, o.Height);
}

// Indexes equal modulo CacheSize share one slot, so the object returned holds its record only
// until another such index is asked for. Asking for the same index again refills the object from
// the store; of what a caller changed in it, only Written lasts.
TvrIEMObject* TvrIEMWork::Made(Integer index) {
    if (FCache.empty()) FCache.resize(CacheSize);
    TCacheSlot& slot = FCache[static_cast<size_t>(index) % CacheSize];
    TStore& st = FStore;
    if (slot.Index >= 0) {
        // Written must go back while slot.Index still names the old record, and before Fill reads
        // it again in case the same index is asked for.
        st.Recs[Stored(slot.Index)].Written = slot.Object->Written;
    } else {
        // A slot is listed only when it goes from free to taken, so it appears once in FCacheTaken
        // however often its record changes.
        FCacheTaken.push_back(static_cast<std::uint16_t>(&slot - FCache.data()));
        if (!slot.Object) slot.Object = std::make_unique<TvrIEMObject>();
    }
    slot.Index = index;
    const size_t k = Stored(index);
    const TStore::TRec& r = st.Recs[k];
    TvrIEMObject& o = *slot.Object;
    st.ReadLines(r, k, o.Lines);
    st.Fill(o, r, k, FStyles);
    return &o;
}

// Writes each Written back through Stored, so it must run while the slots' indexes still lead to
// their own records. The objects stay allocated for Made to fill again.
void TvrIEMWork::ForgetRecords() {
    for (const std::uint16_t k : FCacheTaken) {
        TCacheSlot& slot = FCache[k];
        FStore.Recs[Stored(slot.Index)].Written = slot.Object->Written;
        slot.Index = -1;
    }
    FCacheTaken.clear();
}

// --- the other readers ---------------------------------------------------------------------------

Integer TvrIEMatrix::StyleCount() const {
    return static_cast<Integer>(FWork->FStyles.size());
}

Integer TvrIEMatrix::PageCount() const {
    return static_cast<Integer>(FWork->FPages.size());
}

void TvrIEMatrix::ObjectBand(Integer index, bool& inHeader, bool& inFooter) const {
    const TvrIEMWork& w = *FWork;
    if (index < 0 || index >= FObjectCount) {
        inHeader = inFooter = false;
        return;
    }
    // The flags are read straight from the record, so no object is made and no cache slot changes
    // hands.
    const std::uint32_t flags = w.FStore.Recs[w.Stored(index)].Flags;
    inHeader = flags & vrIEMStore::TStore::fInHeader;
    inFooter = flags & vrIEMStore::TStore::fInFooter;
}
TvrIEMStyle* TvrIEMatrix::StyleByIndex(Integer index) const {
    if (index < 0 || index >= StyleCount()) return nullptr;
    return FWork->FStyles[static_cast<size_t>(index)].get();
}

TvrIEMPage* TvrIEMatrix::PageByIndex(Integer index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return FWork->FPages[static_cast<size_t>(index)].get();
}

Extended TvrIEMatrix::PageBottom(Integer index) const {
    const TvrIEMPage* p = PageByIndex(index);
    return p ? p->BottomY : 0;
}

bool TvrIEMatrix::SameLayout(const TvrIEMatrix& other) const {
    // Equal counts come first because the loops below use this matrix's counts to index both.
    if (ColumnCount != other.ColumnCount || RowCount != other.RowCount || ObjectCount() != other.ObjectCount())
        return false;
    for (Integer c = 0; c < ColumnCount; ++c)
        if (TvrExtendedBits(ColumnPos(c)) != TvrExtendedBits(other.ColumnPos(c))) return false;
    for (Integer r = 0; r < RowCount; ++r) {
        if (TvrExtendedBits(RowPos(r)) != TvrExtendedBits(other.RowPos(r))) return false;
        for (Integer c = 0; c < ColumnCount; ++c)
            if (CellAt(c, r) != other.CellAt(c, r)) return false;
    }
    for (Integer i = 0; i < ObjectCount(); ++i) {
        const TvrIEMObject &a = *ObjectByIndex(i), &b = *other.ObjectByIndex(i);
        // Styles are compared by content, not by StyleNo. Once both are known to be null or both
        // set, testing a.CellStyle alone makes it safe to dereference b's.
        if (a.Lines.Count() != b.Lines.Count() || (a.CellStyle == nullptr) != (b.CellStyle == nullptr) ||
            (a.CellStyle && !a.CellStyle->SameAs(*b.CellStyle)))
            return false;
        for (Integer k = 0; k < a.Lines.Count(); ++k)
            if (a.Lines.StringRef(k) != b.Lines.StringRef(k)) return false;
        for (const auto& [x, y] : {std::pair{&a.Left, &b.Left}, {&a.Top, &b.Top}, {&a.Width, &b.Width}, {&a.Height, &b.Height}})
            if (TvrExtendedBits(*x) != TvrExtendedBits(*y)) return false;
    }
    return true;
}
