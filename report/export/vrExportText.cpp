// The plain text export: the filter, its page layout and its dialog.
#include "report/export/vrExportText.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrDMPExport.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrrcExports.h"
#include "report/vrRes.h"
#include "report/vrRounding.h"
#include "rtl/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

ORV_META_IMPL(TvrSimpleTextExport)
void TvrSimpleTextExport::DeclareMeta(meta::Class<TvrSimpleTextExport>& c) {
    using T = TvrSimpleTextExport;
    c.Property("PageBreaks", &T::PageBreaks, &T::PageBreaks).Default(true);
    c.Property("Frames", &T::Frames, &T::Frames).Default(false);
    c.Property("EmptyLines", &T::EmptyLines, &T::EmptyLines).Default(false);
    c.Property("OEMCodepage", &T::OEMCodepage, &T::OEMCodepage).Default(false);
    c.Property("OpenAfterExport", &T::OpenAfterExport, &T::OpenAfterExport).Default(false);
}

TvrSimpleTextExport::TvrSimpleTextExport(TComponent* AOwner) : TvrCustomExportFilter(AOwner) {
    Init();
}

TvrSimpleTextExport::TvrSimpleTextExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    Init();
}

TvrSimpleTextExport::~TvrSimpleTextExport() = default;

void TvrSimpleTextExport::Init() {
    vrLoadExportStrings();
    FilterDescription = GetResourceStringById(8801);
    DefaultExtension = GetResourceStringById(8802);
}

String TvrSimpleTextExport::GetDescription() {
    return GetResources().GetString("SimpleTextExport");
}

int TvrSimpleTextExport::ShowModal() {
    TvrSimpleTextExportDialog dialog(nullptr);
    dialog.Fill(*this);
    if (dialog.ShowModal() != mrOk) return mrCancel;
    dialog.Apply(*this);
    return dialog.ChooseFile(*this) ? mrOk : mrCancel;
}

bool TvrSimpleTextExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    // The file first: when it cannot be created nothing else is made.
    FFile = std::make_unique<TvrExportFile>(FTarget);
    FMatrix = vrNewTextMatrix(0.5L, true);
    return true;
}

void TvrSimpleTextExport::StartPage(TvrComponent*, Integer) {
    if (FMatrix) FMatrix->Clear();
    CharWidth = CharHeight = 65535;
}

void TvrSimpleTextExport::ExportObject(TvrComponent* Obj) {
    if (!FMatrix) return;
    // Mostly the class of the object before, whose answer is kept.
    if (Obj && vrClassAnswer(*Obj, [Obj] { return vrClassCast<TvrView>(Obj) != nullptr; }))
        FMatrix->AddObject(static_cast<TvrView*>(Obj));
}

void TvrSimpleTextExport::Put(Integer col, Integer row, char c) {
    if (col >= 0 && row >= 0 && col < FCols && row < FRows) {
        FGrid[static_cast<size_t>(row) * static_cast<size_t>(FCols) + static_cast<size_t>(col)] = c;
        Touch(static_cast<size_t>(row), col, col + 1);
    }
}

void TvrSimpleTextExport::TChars::Start(const Extended& size) {
    vrCopyExtended(Size, size);
    Known = Next = 0;
}

Integer TvrSimpleTextExport::TChars::Of(const Extended& length) {
    const TvrExtendedBits bits(length);
    for (int k = 0; k < Known; ++k)
        if (Lengths[k] == bits) return Counts[k];
    const Integer count = vrNearestInteger(length / Size);
    Lengths[Next] = bits;
    Counts[Next] = count;
    Next = (Next + 1) % Kept;
    if (Known < Kept) ++Known;
    return count;
}

namespace {
constexpr std::uint64_t GridBlanks = 0x2020202020202020u, GridLow7 = 0x7F7F7F7F7F7F7F7Fu, GridHigh = 0x8080808080808080u;

// The high bit of each of eight bytes that is not a blank.
inline std::uint64_t GridNonBlanks(std::uint64_t x) {
    x ^= GridBlanks; // a blank byte becomes 0
    return (((x & GridLow7) + GridLow7) | x) & GridHigh;
}

// The bytes of eight that are not blanks as eight bits, bit k for byte k.
inline unsigned NonBlankBits(std::uint64_t x) {
    return static_cast<unsigned>(((GridNonBlanks(x) >> 7) * 0x0102040810204080u) >> 56);
}

// The n bytes at `bytes` (1 to 7) in the first n bytes of a word (what lies after them is not
// defined), read in two pieces that overlap, none past the bytes.
inline std::uint64_t ShortWord(const char* bytes, size_t n) {
    if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + n - 4, 4);
        return first | std::uint64_t{last} << (8 * (n - 4));
    }
    if (n >= 2) {
        std::uint16_t first, last;
        std::memcpy(&first, bytes, 2);
        std::memcpy(&last, bytes + n - 2, 2);
        return first | std::uint64_t{last} << (8 * (n - 2));
    }
    return static_cast<unsigned char>(bytes[0]);
}

// Marks columns col .. col + 63 as `marks` tells (bit k for column col + k) among the bits of the
// used columns, 64 to a word (the word after col's is there).
// (Both words written whatever the column: a choice that depends on it would often be guessed
// wrong.)
inline void MarkColumns(std::uint64_t* used, size_t col, std::uint64_t marks) {
    const size_t w = col / 64;
    const unsigned shift = col % 64;
    used[w] |= marks << shift;
    used[w + 1] |= (marks >> 1) >> (63 - shift);
}
} // namespace

[[gnu::always_inline]] inline void TvrSimpleTextExport::MarkUsed(long long col, const char* bytes, size_t n) {
    // Read where the bytes were copied from: a read of the grid's bytes just written waits for the
    // writes. None is read past the bytes.
    std::uint64_t* const used = FUsedColumns.data();
    const auto at = static_cast<size_t>(col);
#if defined(__SSE2__)
    // Sixteen at a time as the bits of the bytes that are not blanks; a line of 8 to 16 bytes (most
    // are short) read as its first eight and its last eight moved down to follow them, the last
    // fewer than sixteen of a longer one as its last sixteen, shifted down past those marked.
    const __m128i blanks = _mm_set1_epi8(' ');
    const auto marksOf = [&blanks](__m128i sixteen) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, blanks))) ^ 0xFFFFu;
    };
    if (n < 8) {
        if (n > 0) MarkColumns(used, at, NonBlankBits(ShortWord(bytes, n)) & ((1u << n) - 1));
    } else if (n <= 16) {
        std::uint64_t first, last;
        std::memcpy(&first, bytes, 8);
        std::memcpy(&last, bytes + n - 8, 8);
        // (n = 8: the last eight are the first eight again, their marks masked off.)
        const __m128i sixteen =
            _mm_set_epi64x(static_cast<long long>(last >> ((8 * (16 - n)) % 64)), static_cast<long long>(first));
        MarkColumns(used, at, marksOf(sixteen) & ((std::uint64_t{1} << n) - 1));
    } else {
        size_t j = 0;
        for (; j + 16 <= n; j += 16)
            MarkColumns(used, at + j, marksOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + j))));
        if (j < n)
            MarkColumns(used, at + j,
                        marksOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n - 16))) >> (16 - (n - j)));
    }
#else
    size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        std::uint64_t x;
        std::memcpy(&x, bytes + j, 8);
        MarkColumns(used, at + j, NonBlankBits(x));
    }
    if (j < n) MarkColumns(used, at + j, NonBlankBits(ShortWord(bytes + j, n - j)) & ((1u << (n - j)) - 1));
#endif
}

// Where a line of `length` bytes starts in its padded run of `width` characters (lead blanks
// before it) and where the run ends, as vrPadRight, vrPadLeft and vrCentre pad it.
static inline void PaddedRun(TvrHAlign align, Integer width, Integer length, Integer& lead, Integer& total) {
    lead = 0;
    if (align == haRight)
        lead = std::max<Integer>(0, width - length);
    else if (align == haCenter && length < width)
        lead = width / 2 - length / 2;
    total = align == haRight ? lead + length : std::max(lead + length, width);
}

[[gnu::always_inline]] inline void TvrSimpleTextExport::PutPaddedLine(size_t r, long long x, long long from,
                                                                     long long to, const char* bytes,
                                                                     Integer length, Integer lead) {
    char* const line = FGrid.data() + r * static_cast<size_t>(FCols);
    // Characters from..to of the padded line: blanks before lead, the bytes, blanks after (not
    // written where the row is still blank: outside the columns written to it).
    Integer& rowFrom = FRowFrom[r];
    Integer& rowTo = FRowTo[r];
    const bool blank = x + to <= rowFrom || x + from >= rowTo;
    const long long textEnd = lead + static_cast<long long>(length);
    const long long textFrom = std::max<long long>(from, lead), textTo = std::min<long long>(to, textEnd);
    if (!blank) {
        FScanUsed = true;
        const long long leadTo = std::min<long long>(to, lead);
        if (from < leadTo) std::memset(line + (x + from), ' ', static_cast<size_t>(leadTo - from));
        const long long tailFrom = std::max<long long>(from, textEnd);
        if (tailFrom < to) std::memset(line + (x + tailFrom), ' ', static_cast<size_t>(to - tailFrom));
    }
    if (textFrom < textTo) {
        const auto n = static_cast<size_t>(textTo - textFrom);
        vrCopyBytes(line + (x + textFrom), bytes + (textFrom - lead), n);
        if (!FScanUsed) MarkUsed(x + textFrom, bytes + (textFrom - lead), n);
    }
    if (x + from < rowFrom) rowFrom = static_cast<Integer>(x + from);
    if (x + to > rowTo) rowTo = static_cast<Integer>(x + to);
}

void TvrSimpleTextExport::DrawObject(TDrawn& obj, Integer index) {
    if (!obj.CharsKnown) {
        obj.X0 = FLeftChars.Of(obj.Left);
        obj.Y0 = FTopChars.Of(obj.Top);
        obj.W = FWidthChars.Of(obj.Width);
        obj.H = FHeightChars.Of(obj.Height);
        obj.CharsKnown = true;
    }
    const Integer x0 = obj.X0, y0 = obj.Y0, w = obj.W, h = obj.H;
    // A place or size beyond any grid (a NaN among them) draws nothing.
    if (x0 == INT32_MIN || y0 == INT32_MIN || w == INT32_MIN || h == INT32_MIN) return;
    const TvrIEMStyle* style = obj.Style;
    const TvrHAlign align = style ? style->Look.HAlign : haLeft;
    // Each line is padded to w - 1 characters as vrPadRight, vrPadLeft and vrCentre pad it:
    // lead blanks, the bytes, then blanks to the width; the whole run is written, blanks too.
    const Integer width = w - 1;
    // Offsets in 64 bits: a position beyond the grid's reach cannot overflow, and x + a stays
    // within the row for every a in from..to. Characters before `from` lie left of the grid, those
    // from `room` on right of it; lines whose row lies outside the grid are not drawn.
    const long long x = x0, y = y0;
    const long long from = std::max<long long>(0, -x), room = static_cast<long long>(FCols) - x;
    const long long firstLine = std::max<long long>(0, -y), endLine = std::min<long long>(obj.Lines, FRows - y);
    if (from < room) {
        const size_t first = FFirstLine[static_cast<size_t>(index)];
        for (long long i = firstLine; i < endLine; ++i) {
            const char* const bytes = FLineData[first + static_cast<size_t>(i)];
            const Integer length = FLineSize[first + static_cast<size_t>(i)];
            Integer lead, total;
            PaddedRun(align, width, length, lead, total);
            const long long to = std::min<long long>(total, room);
            if (from >= to) continue;
            PutPaddedLine(static_cast<size_t>(y + i), x, from, to, bytes, length, lead);
        }
    }
    if (!Frames || !style) return;
    FScanUsed = true;
    const TvrFrameTypes& sides = style->Look.FrameSides;
    if (sides.Contains(ftLeft))
        for (Integer r = y0; r < y0 + h; ++r) Put(x0 - 1, r, '|');
    if (sides.Contains(ftRight))
        for (Integer r = y0; r < y0 + h; ++r) Put(x0 + w - 2, r, '|');
    if (sides.Contains(ftTop))
        for (Integer c = x0 - 1; c <= x0 + w - 2; ++c) Put(c, y0 - 1, '-');
    if (sides.Contains(ftBottom))
        for (Integer c = x0 - 1; c <= x0 + w - 2; ++c) Put(c, y0 + h - 1, '-');
}

[[gnu::always_inline]] inline void TvrSimpleTextExport::DrawOneLine(TDrawn& obj, Integer index) {
    const Integer x0 = obj.X0, y0 = obj.Y0, w = obj.W;
    // Left of the grid, outside its rows or beyond any grid: as DrawObject draws it.
    if (x0 < 0 || y0 < 0 || y0 >= FRows || w == INT32_MIN || obj.H == INT32_MIN) {
        DrawObject(obj, index);
        return;
    }
    // The line padded as DrawObject pads it, from column 0 of the padded line to `to`.
    const size_t first = FFirstLine[static_cast<size_t>(index)];
    const Integer length = FLineSize[first];
    const TvrHAlign align = obj.Style ? obj.Style->Look.HAlign : haLeft;
    Integer lead, total;
    PaddedRun(align, w - 1, length, lead, total);
    const long long x = x0, to = std::min<long long>(total, static_cast<long long>(FCols) - x);
    if (to <= 0) return;
    PutPaddedLine(static_cast<size_t>(y0), x, 0, to, FLineData[first], length, lead);
}

void TvrSimpleTextExport::FinishPage(TvrComponent* Page, Integer) {
    if (!FMatrix || !FFile || std::uncaught_exceptions() > 0) return;
    TvrIEMatrix& m = *FMatrix;
    m.Prepare();
    if (!FBytes || FBytesOem != OEMCodepage) {
        FBytes = std::make_unique<TvrLineBytes>(OEMCodepage, false);
        FBytesOem = OEMCodepage;
        FLineKnown.assign(FLineKnown.size(), 0);
    }
    // One pass over the page's objects: what the grid needs of each, its lines as written with
    // their lengths (made once for measuring and writing), and the character size. A line found
    // at the same place on the page before (pages of one layout repeat many texts) keeps the bytes
    // made of it then.
    // The objects of a page mostly share their height and widths: the last candidates are kept,
    // told by the bytes of the width or height (a value just read is compared as its bytes: a
    // load of it as a number would wait for the writes of its pieces). Each style's font size is
    // found once.
    // On the plain road (vrShortcutsOn) every object is read from its record, every line made
    // anew and every object's candidates offered, and the grid is made afresh for each page.
    const bool shortcuts = vrShortcutsOn();
    FPageStyles.clear();
    for (Integer k = 0; k < m.StyleCount(); ++k) {
        const TvrIEMStyle* style = m.StyleByIndex(k);
        FPageStyles.push_back({style, style->FontSize()});
    }
    struct TCandidate {
        Extended Extent = 0;   // compared as its bytes
        bool Positive = false; // the width kept is above 0
        Integer Units = 0;     // 0: none kept (a candidate's units are above 0)
        Extended Value = 0;
    } widthOf, heightOf;
    size_t count = 0;
    const auto objects = static_cast<size_t>(std::max<Integer>(0, m.ObjectCount()));
    FFirstLine.resize(objects);
    FDrawn.resize(objects);
    for (size_t i = 0; i < objects; ++i) {
        const auto index = static_cast<Integer>(i);
        // A text of one line (most are) is read from the matrix's store with its style and place,
        // without the object's whole record, its characters as the store keeps them; any other
        // object from its record.
        Integer styleNo = -1;
        const unsigned char* chars = nullptr;
        size_t charCount = 0;
        bool narrow = false;
        const bool oneLine = shortcuts && m.ObjectLineChars(index, chars, charCount, narrow, styleNo);
        const TvrIEMObject* obj = oneLine ? nullptr : m.ObjectByIndex(index);
        Extended objLeft, objTop, objWidth, objHeight;
        if (oneLine) {
            m.ObjectPlace(index, objLeft, objTop, objWidth, objHeight);
        } else {
            vrCopyExtended(objLeft, obj->Left);
            vrCopyExtended(objTop, obj->Top);
            vrCopyExtended(objWidth, obj->Width);
            vrCopyExtended(objHeight, obj->Height);
        }
        const bool listed = oneLine && static_cast<size_t>(styleNo) < FPageStyles.size();
        const TvrIEMStyle* style = listed ? FPageStyles[static_cast<size_t>(styleNo)].Style
                                   : oneLine ? nullptr
                                             : obj->CellStyle;
        TDrawn& drawn = FDrawn[i];
        if (!shortcuts || (vrBytesDiffer(objLeft, drawn.Left) | vrBytesDiffer(objTop, drawn.Top) |
                           vrBytesDiffer(objWidth, drawn.Width) | vrBytesDiffer(objHeight, drawn.Height)) != 0) {
            drawn.CharsKnown = false;
            vrCopyExtended(drawn.Left, objLeft);
            vrCopyExtended(drawn.Top, objTop);
            vrCopyExtended(drawn.Width, objWidth);
            vrCopyExtended(drawn.Height, objHeight);
        }
        drawn.Style = style;
        const Integer lines = oneLine ? 1 : obj->Lines.Count();
        drawn.Lines = lines;
        FFirstLine[i] = count;
        Integer longest = 0;
        for (Integer k = 0; k < lines; ++k, ++count) {
            if (count == FLineBytes.size()) {
                FLineSources.emplace_back();
                FLineKnown.push_back(0);
                FLineBytes.emplace_back();
                FLineLengths.push_back(0);
                FLineData.push_back(nullptr);
                FLineSize.push_back(0);
            }
            FLineData[count] = nullptr;
            if (oneLine) {
                // A line of ASCII characters is its own bytes in both code pages (most are): drawn
                // straight from the store.
                // (A line kept here from a page before stays kept, its bytes and length with it.)
                if (narrow && vrAsciiBytes(reinterpret_cast<const char*>(chars), charCount)) {
                    const auto n = static_cast<Integer>(charCount);
                    FLineData[count] = reinterpret_cast<const char*>(chars);
                    FLineSize[count] = n;
                    longest = std::max(longest, n);
                    continue;
                }
                // A line of wider characters kept from the page before is compared as stored.
                if (!narrow && FLineKnown[count] && vrSameUnits(FLineSources[count], chars, charCount)) {
                    longest = std::max(longest, FLineLengths[count]);
                    continue;
                }
                FDecoded.resize(charCount);
                if (narrow)
                    for (size_t b = 0; b < charCount; ++b) FDecoded[b] = chars[b];
                else
                    std::memcpy(FDecoded.data(), chars, charCount * sizeof(char16_t));
            }
            const WideString& line = oneLine ? FDecoded : obj->Lines.StringRef(k);
            // A line that was not ASCII here on the page before and is the same keeps the bytes
            // made of it then (pages of one layout repeat many texts at the same place).
            // (Compared as bytes: equal UTF-16 units are equal bytes.)
            if (shortcuts && FLineKnown[count] && vrSameUnits(FLineSources[count], line.data(), line.size())) {
                longest = std::max(longest, FLineLengths[count]);
                continue;
            }
            // A line of ASCII characters is its own bytes in both code pages (most are): made
            // while it is checked, as cheaply as comparing it with a line kept.
            AnsiString& bytes = FLineBytes[count];
            const size_t n = line.size();
            bytes.resize(n);
            char16_t high = 0;
            for (size_t b = 0; b < n; ++b) {
                high |= line[b];
                bytes[b] = static_cast<char>(line[b]);
            }
            if (high < 0x80) {
                FLineKnown[count] = 0;
                FLineLengths[count] = static_cast<Integer>(n);
            } else {
                FLineSources[count] = line;
                FLineKnown[count] = 1;
                FLineLengths[count] = FBytes->Convert(line, bytes);
            }
            longest = std::max(longest, FLineLengths[count]);
        }
        int size = 0;
        if (listed)
            size = FPageStyles[static_cast<size_t>(styleNo)].Size;
        else if (style)
            size = style->FontSize();
        // A style without a font size offers no character size.
        if (size <= 0) continue;
        // With the width of an object taken before (a positive one) and no more units, the
        // candidate is no smaller than that object's (a quotient rounds monotonically), so it
        // cannot lower the character width. (Equal bytes are an equal width; a width equal in
        // other bytes offers its candidate again, which changes nothing.)
        const Integer units = size * longest;
        if (!shortcuts || longest <= 0 ||
            !(widthOf.Positive && vrBytesDiffer(objWidth, widthOf.Extent) == 0 && units <= widthOf.Units)) {
            if (longest > 0) {
                vrCopyExtended(widthOf.Extent, objWidth);
                widthOf.Positive = objWidth > 0;
                widthOf.Units = units;
                widthOf.Value = objWidth * 6 / units;
            }
            Extended widthCandidate = longest > 0 ? widthOf.Value : 0;
            if (widthCandidate < 1) widthCandidate = 1;
            if (widthCandidate < CharWidth) CharWidth = widthCandidate;
        }
        // The candidate of the object before, when it is this one's too, was offered then already
        // (the character height only falls).
        if (lines > 0 &&
            (!shortcuts || !(vrBytesDiffer(objHeight, heightOf.Extent) == 0 && lines * size == heightOf.Units))) {
            vrCopyExtended(heightOf.Extent, objHeight);
            heightOf.Units = lines * size;
            heightOf.Value = objHeight * 5 / (lines * size);
            if (heightOf.Value != 0 && heightOf.Value < CharHeight) CharHeight = heightOf.Value;
        }
    }
    // The lines not drawn from the store are drawn from their bytes made here (only now: the
    // lists may have grown on this page, moving the bytes of short lines).
    for (size_t k = 0; k < count; ++k)
        if (!FLineData[k]) {
            FLineData[k] = FLineBytes[k].data();
            FLineSize[k] = static_cast<Integer>(FLineBytes[k].size());
        }
    FCols = std::max<Integer>(0, static_cast<Integer>(std::rint(Page->Width() / CharWidth)));
    FRows = std::max<Integer>(0, static_cast<Integer>(std::rint(Page->Height() / CharHeight)));
    // The grid is left blank after each page (only the columns written are blanked again): it is
    // made afresh only when its size changes or a page before did not end.
    const size_t cells = static_cast<size_t>(FCols) * static_cast<size_t>(FRows);
    // (Eight bytes more: the rows are copied out in words.)
    if (!shortcuts || !FGridBlank || FGrid.size() != cells + 8) FGrid.assign(cells + 8, ' ');
    FGridBlank = false;
    FRowFrom.assign(static_cast<size_t>(FRows), FCols);
    FRowTo.assign(static_cast<size_t>(FRows), 0);
    const TvrExtendedBits charWidth(CharWidth), charHeight(CharHeight);
    if (!(charWidth == FCharsWidth && charHeight == FCharsHeight)) {
        FCharsWidth = charWidth;
        FCharsHeight = charHeight;
        for (TDrawn& drawn : FDrawn) drawn.CharsKnown = false;
    }
    FLeftChars.Start(CharWidth);
    FWidthChars.Start(CharWidth);
    FTopChars.Start(CharHeight);
    FHeightChars.Start(CharHeight);
    const auto cols = static_cast<size_t>(FCols);
    FUsedColumns.assign((cols + 63) / 64 + 1, 0);
    // On the plain road the columns in use are found by looking at every row written.
    FScanUsed = !shortcuts;
    // An object is drawn for every cell it covers, in the cells' order (a later one over an
    // earlier); drawing the object just drawn again changes nothing.
    Integer drawn = -1;
    for (Integer r = 0; r < m.RowCount - 1; ++r)
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            if (index < 0 || index == drawn || static_cast<size_t>(index) >= objects) continue;
            TDrawn& object = FDrawn[static_cast<size_t>(index)];
            if (shortcuts && object.Lines == 1 && object.CharsKnown && !Frames)
                DrawOneLine(object, index);
            else
                DrawObject(object, index);
            drawn = index;
        }

    // Runs of blank columns keep two of their columns (the last column always stays). The columns
    // in use are those the lines marked, or, where lines were drawn over each other, found row by
    // row, eight at a time; the kept columns once, as runs; then every row is closed up run by run.
    std::uint64_t* const used = FUsedColumns.data();
    // Columns outside a row's written ones are blanks there.
    for (Integer row = 0; FScanUsed && row < FRows; ++row) {
        if (row == 0) std::fill(FUsedColumns.begin(), FUsedColumns.end(), 0);
        const auto end = static_cast<size_t>(FRowTo[static_cast<size_t>(row)]);
        if (end == 0) continue;
        const char* line = FGrid.data() + static_cast<size_t>(row) * cols;
        size_t col = static_cast<size_t>(FRowFrom[static_cast<size_t>(row)]);
        for (; col + 8 <= end; col += 8) {
            std::uint64_t x;
            std::memcpy(&x, line + col, 8);
            MarkColumns(used, col, NonBlankBits(x));
        }
        if (col < end)
            MarkColumns(used, col, NonBlankBits(ShortWord(line + col, end - col)) & ((1u << (end - col)) - 1));
    }
    std::vector<Integer>& runs = FKeptColumns; // pairs: first column, count
    runs.clear();
    size_t keptCount = 0;
    // 64 columns at a time: a column is dropped when it and the two before it are blank (the
    // last column is not), and the kept ones are taken run by run, a run going on from the word
    // before joined to its run.
    std::uint64_t before = 0; // the blank columns of the word before
    for (size_t w = 0; w * 64 < cols; ++w) {
        std::uint64_t blank = ~used[w];
        if (w == (cols - 1) / 64) blank &= ~(std::uint64_t{1} << ((cols - 1) % 64));
        const std::uint64_t inGrid = (w + 1) * 64 <= cols ? ~std::uint64_t{0} : (std::uint64_t{1} << (cols % 64)) - 1;
        std::uint64_t kept = ~(blank & (blank << 1 | before >> 63) & (blank << 2 | before >> 62)) & inGrid;
        before = blank;
        keptCount += static_cast<size_t>(__builtin_popcountll(kept));
        while (kept != 0) {
            const auto start = static_cast<unsigned>(__builtin_ctzll(kept));
            const std::uint64_t from = kept >> start;
            const unsigned length = ~from == 0 ? 64 - start : static_cast<unsigned>(__builtin_ctzll(~from));
            const auto col = static_cast<Integer>(w * 64 + start);
            if (!runs.empty() && runs[runs.size() - 2] + runs.back() == col)
                runs.back() += static_cast<Integer>(length);
            else {
                runs.push_back(col);
                runs.push_back(static_cast<Integer>(length));
            }
            kept = start + length >= 64 ? 0 : kept & (~std::uint64_t{0} << (start + length));
        }
    }
    // Each row closed up (its kept columns, run by run, as far as its written columns reach: only
    // blanks lie past them) straight into the file's buffer, then its trailing blanks and control
    // characters dropped. The page takes at most every kept column and a line end a row, and the
    // form feed.
    const size_t most = static_cast<size_t>(FRows) * (keptCount + 2) + 1;
    TvrExportOut& out = FFile->Out();
    // (Eight bytes more: the runs are copied in whole words.)
    char* to = out.Room(most + 8);
    // (The runs as values: the bytes written could be their list, for all the compiler knows.)
    const Integer* const runAt = runs.data();
    const size_t runCount = runs.size();
    for (Integer row = 0; row < FRows; ++row) {
        const char* begin = FGrid.data() + static_cast<size_t>(row) * cols;
        const Integer written = FRowTo[static_cast<size_t>(row)];
        // A row nothing was written to (most rows of a page of short lines) is an empty line.
        if (written == 0) {
            if (EmptyLines) {
                *to++ = '\r';
                *to++ = '\n';
            }
            continue;
        }
        char* const lineStart = to;
        const char* lastRun = begin;
        size_t lastCount = 0;
        for (size_t k = 0; k < runCount && runAt[k] < written; k += 2) {
            const auto count = static_cast<size_t>(std::min(runAt[k + 1], written - runAt[k]));
            // In words of eight (the grid has eight bytes of room past its end): what is copied
            // past the run is copied over by what follows, or lies past the page's text.
            const char* const run = begin + runAt[k];
            for (size_t j = 0; j < count; j += 8) std::memcpy(to + j, run + j, 8);
            to += count;
            lastRun = run;
            lastCount = count;
        }
        // Eight trailing bytes at a time while all are control characters or blanks (a byte's
        // high bit set in `above` when it lies above a blank), up to the last that is not; the
        // last eight read from the grid when the last run held them (a read of the copy just made
        // would wait for it).
        bool ended = false;
        for (std::uint64_t x; to - lineStart >= 8; to -= 8) {
            std::memcpy(&x, lastCount >= 8 ? lastRun + lastCount - 8 : to - 8, 8);
            lastCount = 0;
            const std::uint64_t above = (((x & GridLow7) + 0x5F5F5F5F5F5F5F5Fu) | x) & GridHigh;
            if (above != 0) {
                to -= 7 - (63 - __builtin_clzll(above)) / 8;
                ended = true;
                break;
            }
        }
        while (!ended && to > lineStart && static_cast<unsigned char>(to[-1]) <= 32) --to;
        if (to > lineStart || EmptyLines) {
            *to++ = '\r';
            *to++ = '\n';
        }
    }
    if (PageBreaks) *to++ = '\x0C';
    out.Advance(to);
    out.FlushWhenFull();
    // Blank again what the page wrote.
    for (Integer row = 0; row < FRows; ++row) {
        const auto r = static_cast<size_t>(row);
        if (FRowTo[r] > FRowFrom[r])
            std::memset(FGrid.data() + r * cols + static_cast<size_t>(FRowFrom[r]), ' ',
                        static_cast<size_t>(FRowTo[r] - FRowFrom[r]));
    }
    FGridBlank = true;
}

void TvrSimpleTextExport::Finish() {
    FMatrix.reset();
    std::unique_ptr<TvrExportFile> file = std::move(FFile);
    if (!file || std::uncaught_exceptions() > 0) return;
    file->Commit();
    if (OpenAfterExport) vrOpenExportedFile(Report, FTarget);
}

// --- the dialog ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrSimpleTextExportDialog)
void TvrSimpleTextExportDialog::DeclareMeta(meta::Class<TvrSimpleTextExportDialog>&) {}

TvrSimpleTextExportDialog::TvrSimpleTextExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrSimpleTextExportDialog");
    GroupQuality = Place<TGroupBox>(nullptr, "GroupQuality", 276, 4, 200, 136);
    PageBreaksCB = Place<TCheckBox>(GroupQuality, "PageBreaksCB", 12, 20, 176, 17);
    FramesCB = Place<TCheckBox>(GroupQuality, "FramesCB", 12, 44, 176, 17);
    EmptyLinesCB = Place<TCheckBox>(GroupQuality, "EmptyLinesCB", 12, 68, 176, 17);
    OEMCB = Place<TCheckBox>(GroupQuality, "OEMCB", 12, 92, 176, 17);
    OpenCB = Place<TCheckBox>(nullptr, "OpenCB", 8, 150, 260, 17);
    const TvrResources& res = GetResources();
    SetCaption(res.GetString("8800"));
    GroupQuality->SetCaption(res.GetString("8302"));
    PageBreaksCB->SetCaption(res.GetString("6"));
    FramesCB->SetCaption(res.GetString("8312"));
    EmptyLinesCB->SetCaption(res.GetString("8305"));
    OEMCB->SetCaption(res.GetString("8304"));
    OpenCB->SetCaption(res.GetString("8706"));
    SaveDialog1->SetFilter(res.GetString("8801"));
    SaveDialog1->SetDefaultExt(res.GetString("8802"));
    FinishCreate(484, 214);
}

void TvrSimpleTextExportDialog::Fill(TvrSimpleTextExport& filter) {
    FillPageRange(filter);
    PageBreaksCB->SetChecked(filter.PageBreaks);
    FramesCB->SetChecked(filter.Frames);
    EmptyLinesCB->SetChecked(filter.EmptyLines);
    OEMCB->SetChecked(filter.OEMCodepage);
    OpenCB->SetChecked(filter.OpenAfterExport);
}

void TvrSimpleTextExportDialog::Apply(TvrSimpleTextExport& filter) {
    ReadPageRange(filter);
    filter.PageBreaks = PageBreaksCB->Checked();
    filter.Frames = FramesCB->Checked();
    filter.EmptyLines = EmptyLinesCB->Checked();
    filter.OEMCodepage = OEMCB->Checked();
    filter.OpenAfterExport = OpenCB->Checked();
}
