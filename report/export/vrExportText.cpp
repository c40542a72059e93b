// The plain text export: the filter, its page layout and its dialog.
//
// The file, page after page:
//   file = page*        page = line* [FF]        line = byte* CR LF
// FF (0x0C) ends each page when PageBreaks. A line is empty only with EmptyLines and never ends in
// a blank or a control character (a byte of 0 to 32). The texts are written in the program's code
// page (GBK), or in the OEM code page with OEMCodepage: ASCII as it is (TvrLineBytes).
//
// A page goes through a text matrix (vrNewTextMatrix: texts wrapped as the objects show them) and
// is laid out on a grid of characters:
// - The character size. Each object whose style has a font size (size > 0) offers a width,
//   Width * 6 / (size * the length of its longest line), at least 1 (1 for an object without
//   text), and, when it has lines, a height, Height * 5 / (lines * size) unless 0 (report units; a
//   line's length is the AnsiLength of its UTF-8 form). The page's character width and height
//   are the smallest offered (65535 when none: CharWidth, CharHeight).
// - The grid: rint(page width / character width) columns, rint(page height / character height)
//   rows, all blanks.
// - An object's left, top, width and height in characters (x, y, w, h) are its own divided by the
//   character size and rounded (vrNearestInteger); one of them beyond the integers, and nothing of
//   the object is drawn.
// - Its line k lies on row y + k from column x, padded to w - 1 characters: left aligned with
//   blanks after it, right aligned with blanks before it, centred with (w - 1) / 2 - bytes / 2
//   blanks before it and the rest after it; a line no shorter than w - 1 stands as it is. The whole
//   padded line is written, its blanks over what lay there; what falls off the grid is lost.
// - The objects are drawn in the order the matrix's cells name them (row by row), a later one over
//   an earlier.
// - With Frames, a framed object's sides: '|' in columns x - 1 (left) and x + w - 2 (right) on rows
//   y .. y + h - 1, then '-' on rows y - 1 (top) and y + h - 1 (bottom) from column x - 1 to x + w - 2.
// - The squeeze: a column blank in every row is dropped when the two columns before it are blank
//   too (a run of blank columns keeps its first two); the last column always stays.
// - Row after row, a line of the kept columns less its trailing blanks and control characters.
//
// The shortcuts (vrShortcuts.h), each taken while vrShortcutsOn() and checked against its plain
// road in the checking build:
// - A text of one line is read as the matrix stores it (ReadCell), an ASCII one drawn from the
//   store's bytes (a narrow one not all ASCII from its record). Plain road: the object's record,
//   its lines converted.
// - A line made is kept at its place among the page's lines with its text: the same text there on
//   the next page takes its bytes again (pages of one layout repeat many texts). Plain road: made.
// - An object's place in characters is kept while its place and size and the character size have
//   the same bytes as on the page before, the character size it offers while its place and size,
//   font size and longest line's length and lines do. Plain road: worked out.
// - A page whose matrix was taken again, every object offering what it offered on the page
//   before, has that page's character size. Plain road: the smallest offer found.
// - The grid is kept from page to page, blanked where the page before wrote. Plain road: made afresh.
// - A page whose objects are those of the page before, each with the same look stamp, position
//   and size, keeps the matrix the page before was laid out in, its texts taken again
//   (TvrIEMatrix::TextsAgain), and draws its objects in the order found from the cells then.
//   Plain road: the matrix cleared, the objects placed and prepared, the order found from the cells.
#include "report/export/vrExportText.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrDMPExport.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrrcExports.h"
#include "report/vrRes.h"
#include "report/vrRounding.h"
#include "report/vrShortcuts.h"

#include <cmath>
#include <cstdint>
#include <exception>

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
    vrNameFilter(*this, 8801, 8802, "SimpleTextExport");
}

TvrSimpleTextExport::TvrSimpleTextExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    vrNameFilter(*this, 8801, 8802, "SimpleTextExport");
}

TvrSimpleTextExport::~TvrSimpleTextExport() = default;

int TvrSimpleTextExport::ShowModal() {
    return TvrExportDialog::Run<TvrSimpleTextExportDialog>(*this);
}

// The matrix a page is laid out in.
static std::unique_ptr<TvrIEMatrix> NewPageMatrix() {
    return vrNewTextMatrix(0.5L, true);
}

bool TvrSimpleTextExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    // The file first: when it cannot be created nothing else is made.
    FFile = std::make_unique<TvrExportFile>(FTarget);
    FMatrix = NewPageMatrix();
    return true;
}

void TvrSimpleTextExport::StartPage(TvrComponent*, Integer) {
    FViews.clear();
    CharWidth = CharHeight = 65535;
}

void TvrSimpleTextExport::ExportObject(TvrComponent* Obj) {
    if (!FMatrix) return;
    // Mostly the class of the object before, whose answer is kept.
    if (Obj && vrClassAnswer(*Obj, [Obj] { return vrClassCast<TvrView>(Obj) != nullptr; }))
        FViews.push_back(static_cast<TvrView*>(Obj));
}

void TvrSimpleTextExport::FinishPage(TvrComponent* Page, Integer) {
    if (!FMatrix || !FFile || std::uncaught_exceptions() > 0) return;
    TvrIEMatrix& m = *FMatrix;
    const bool shortcuts = vrShortcutsOn();
    const bool again = LayOut(m, shortcuts);
    // A matrix taken again names its objects in the cells the page before's did.
    if (!again) {
        DrawingOrder(m, FDrawOrder);
    } else if constexpr (vrChecking) {
        std::vector<Integer> order;
        DrawingOrder(m, order);
        vrCheck(order == FDrawOrder, "the drawing order of a matrix taken again");
    }
    if (!FBytes || FBytesOem != OEMCodepage) {
        FBytes = std::make_unique<TvrLineBytes>(OEMCodepage, false);
        FBytesOem = OEMCodepage;
        for (TKeptLine& kept : FKeptLines) kept.Known = false;
    }
    ReadObjects(m, shortcuts, again);
    FGrid.Reset(std::max<Integer>(0, static_cast<Integer>(std::rint(Page->Width() / CharWidth))),
                std::max<Integer>(0, static_cast<Integer>(std::rint(Page->Height() / CharHeight))), shortcuts);
    const TvrExtendedBits charWidth(CharWidth), charHeight(CharHeight);
    if (!(charWidth == FCharsWidth && charHeight == FCharsHeight)) {
        FCharsWidth = charWidth;
        FCharsHeight = charHeight;
        for (TPlaced& placed : FPlaced) placed.CharsKnown = false;
    }
    for (const Integer index : FDrawOrder) DrawObject(FPlaced[static_cast<size_t>(index)]);
    WritePage();
}

void TvrSimpleTextExport::DrawingOrder(const TvrIEMatrix& m, std::vector<Integer>& order) const {
    // Each object once for every run of cells naming it (drawing it again at once changes nothing).
    order.clear();
    Integer drawn = -1;
    for (Integer r = 0; r < m.RowCount - 1; ++r)
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            if (index < 0 || index == drawn || index >= m.ObjectCount()) continue;
            order.push_back(index);
            drawn = index;
        }
}

bool TvrSimpleTextExport::LayOut(TvrIEMatrix& m, bool shortcuts) {
    if (shortcuts && m.TextsAgain(FViews)) {
        if constexpr (vrChecking) {
            const std::unique_ptr<TvrIEMatrix> plain = NewPageMatrix();
            for (TvrReportComponent* view : FViews) plain->AddObject(view);
            plain->Prepare();
            vrCheck(m.SameLayout(*plain), "a page laid out like the one before, its texts taken again");
        }
        return true;
    }
    m.Clear();
    for (TvrReportComponent* view : FViews) m.AddObject(view);
    m.Prepare();
    return false;
}

void TvrSimpleTextExport::ReadObjects(TvrIEMatrix& m, bool shortcuts, bool again) {
    const auto objects = static_cast<size_t>(std::max<Integer>(0, m.ObjectCount()));
    FPlaced.resize(objects);
    FLines.clear();
    // Whether every object offers what it offered on the page before (the matrix taken again,
    // each object's place, style and offers kept): the smallest offers are those of that page.
    bool offersAsBefore = shortcuts && again && FPageOffersKnown && FPageOffersFrom == TvrExtendedBits(CharWidth) &&
                          FPageOffersFrom == TvrExtendedBits(CharHeight);
    for (size_t i = 0; i < objects; ++i) {
        const auto index = static_cast<Integer>(i);
        TvrIEMCell cell;
        m.ReadCell(index, cell);
        // (A narrow text not all ASCII is read from its record: its characters need converting.)
        const auto* const chars = reinterpret_cast<const char*>(cell.Chars);
        const bool stored = shortcuts && chars && !(cell.Narrow && !vrAsciiBytes(chars, cell.Length));
        const TvrIEMObject* obj = stored ? nullptr : m.ObjectByIndex(index);
        TPlaced& placed = FPlaced[i];
        // Taken again: the place and style read on the page before, from the same record.
        const bool known = again && stored;
        if constexpr (vrChecking)
            if (known) {
                Extended left, top, width, height;
                m.ObjectPlace(index, left, top, width, height);
                vrCheck((vrBytesDiffer(left, placed.Left) | vrBytesDiffer(top, placed.Top) |
                         vrBytesDiffer(width, placed.Width) | vrBytesDiffer(height, placed.Height)) == 0 &&
                            placed.Style == m.StyleByIndex(cell.StyleNo),
                        "the place and style of an object of a matrix taken again");
            }
        if (!known) offersAsBefore = false;
        // The place read (known: the one kept is it), kept in `placed` where its bytes differ
        // (always on the plain road): placed's place is the object's from here on.
        if (!known) {
            Extended left, top, width, height;
            if (stored) {
                m.ObjectPlace(index, left, top, width, height);
            } else {
                vrCopyExtended(left, obj->Left);
                vrCopyExtended(top, obj->Top);
                vrCopyExtended(width, obj->Width);
                vrCopyExtended(height, obj->Height);
            }
            if (!shortcuts || (vrBytesDiffer(left, placed.Left) | vrBytesDiffer(top, placed.Top) |
                               vrBytesDiffer(width, placed.Width) | vrBytesDiffer(height, placed.Height)) != 0) {
                placed.CharsKnown = placed.OffersKnown = false;
                vrCopyExtended(placed.Left, left);
                vrCopyExtended(placed.Top, top);
                vrCopyExtended(placed.Width, width);
                vrCopyExtended(placed.Height, height);
            }
        }
        placed.FirstLine = FLines.size();
        // The length of the object's longest line.
        Integer longest = 0;
        if (stored) {
            const auto n = static_cast<Integer>(cell.Length);
            if (!known) SetStyle(placed, m.StyleByIndex(cell.StyleNo));
            placed.Lines = 1;
            if (cell.Narrow)
                AddLine(chars, n, n);
            else
                MakeLine(chars, cell.Length, true);
            longest = FLines.back().Length;
            if constexpr (vrChecking) {
                const TvrIEMObject* record = m.ObjectByIndex(index);
                AnsiString bytes;
                FBytes->Convert(record->Lines.StringRef(0), bytes);
                const TLine& line = FLines.back();
                vrCheck(record->Lines.Count() == 1 && record->CellStyle == placed.Style &&
                            (line.Bytes == nullptr || bytes == std::string_view(line.Bytes, static_cast<size_t>(n))) &&
                            (vrBytesDiffer(placed.Left, record->Left) | vrBytesDiffer(placed.Top, record->Top) |
                             vrBytesDiffer(placed.Width, record->Width) | vrBytesDiffer(placed.Height, record->Height)) == 0,
                        "a text of one line as the matrix stores it");
            }
        } else {
            SetStyle(placed, obj->CellStyle);
            placed.Lines = obj->Lines.Count();
            for (Integer k = 0; k < placed.Lines; ++k) {
                const WideString& line = obj->Lines.StringRef(k);
                MakeLine(line.data(), line.size(), shortcuts);
                longest = std::max(longest, FLines.back().Length);
            }
        }
        // The candidates for the character size this object offers.
        const int size = placed.FontSize;
        if constexpr (vrChecking)
            vrCheck(size == (placed.Style ? placed.Style->FontSize() : 0), "the font size kept with a style");
        if (size <= 0) continue;
        const Integer widthUnits = size * longest, heightUnits = size * placed.Lines;
        const auto widthOffer = [&] { return longest > 0 ? std::max(placed.Width * 6 / widthUnits, 1.0L) : 1; };
        const auto heightOffer = [&] { return placed.Lines > 0 ? placed.Height * 5 / heightUnits : 0; };
        if (!shortcuts || !placed.OffersKnown || widthUnits != placed.WidthUnits ||
            heightUnits != placed.HeightUnits) {
            placed.WidthOffer = widthOffer();
            placed.HeightOffer = heightOffer();
            placed.WidthUnits = widthUnits;
            placed.HeightUnits = heightUnits;
            placed.OffersKnown = true;
            offersAsBefore = false;
        } else if constexpr (vrChecking)
            vrCheck(TvrExtendedBits(placed.WidthOffer) == TvrExtendedBits(widthOffer()) &&
                        TvrExtendedBits(placed.HeightOffer) == TvrExtendedBits(heightOffer()),
                    "the character size an object offers kept from the page before");
    }
    // The character size: the smallest of the candidates offered.
    const auto smallest = [&](Extended& charWidth, Extended& charHeight) {
        for (const TPlaced& placed : FPlaced) {
            if (placed.FontSize <= 0) continue;
            if (placed.WidthOffer < charWidth) charWidth = placed.WidthOffer;
            if (placed.HeightOffer != 0 && placed.HeightOffer < charHeight) charHeight = placed.HeightOffer;
        }
    };
    FPageOffersFrom = TvrExtendedBits(CharWidth);
    FPageOffersKnown = shortcuts && FPageOffersFrom == TvrExtendedBits(CharHeight);
    if (offersAsBefore) {
        if constexpr (vrChecking) {
            Extended charWidth = CharWidth, charHeight = CharHeight;
            smallest(charWidth, charHeight);
            vrCheck(TvrExtendedBits(charWidth) == TvrExtendedBits(FPageCharWidth) &&
                        TvrExtendedBits(charHeight) == TvrExtendedBits(FPageCharHeight),
                    "the character size of the page before, every object offering what it offered then");
        }
        vrCopyExtended(CharWidth, FPageCharWidth);
        vrCopyExtended(CharHeight, FPageCharHeight);
    } else {
        smallest(CharWidth, CharHeight);
        vrCopyExtended(FPageCharWidth, CharWidth);
        vrCopyExtended(FPageCharHeight, CharHeight);
    }
    // The lines made or kept point at their bytes only now (the kept lines may have grown).
    for (size_t k = 0; k < FLines.size(); ++k)
        if (!FLines[k].Bytes) {
            FLines[k].Bytes = FKeptLines[k].Bytes.data();
            FLines[k].Size = static_cast<Integer>(FKeptLines[k].Bytes.size());
        }
}

void TvrSimpleTextExport::SetStyle(TPlaced& placed, const TvrIEMStyle* style) {
    placed.Style = style;
    placed.FontSize = style ? style->FontSize() : 0;
}

void TvrSimpleTextExport::MakeLine(const void* units, size_t n, bool shortcuts) {
    const size_t at = FLines.size();
    if (at >= FKeptLines.size()) FKeptLines.resize(at + 1);
    TKeptLine& kept = FKeptLines[at];
    const size_t bytes = n * sizeof(char16_t);
    if (!shortcuts || !kept.Known || kept.Source.size() != n || std::memcmp(kept.Source.data(), units, bytes) != 0) {
        kept.Source.resize(n);
        std::memcpy(kept.Source.data(), units, bytes);
        kept.Length = FBytes->Convert(kept.Source, kept.Bytes);
        kept.Known = true;
    } else if constexpr (vrChecking) {
        AnsiString made;
        const Integer length = FBytes->Convert(kept.Source, made);
        vrCheck(made == kept.Bytes && length == kept.Length, "a line kept at its place from the page before");
    }
    AddLine(nullptr, 0, kept.Length);
}

void TvrSimpleTextExport::DrawObject(TPlaced& obj) {
    const auto chars = [](const Extended& value, const Extended& size) { return vrNearestInteger(value / size); };
    if (!obj.CharsKnown) {
        obj.X = chars(obj.Left, CharWidth);
        obj.Y = chars(obj.Top, CharHeight);
        obj.W = chars(obj.Width, CharWidth);
        obj.H = chars(obj.Height, CharHeight);
        obj.CharsKnown = true;
    } else if constexpr (vrChecking) {
        vrCheck(obj.X == chars(obj.Left, CharWidth) && obj.Y == chars(obj.Top, CharHeight) &&
                    obj.W == chars(obj.Width, CharWidth) && obj.H == chars(obj.Height, CharHeight),
                "an object's place in characters kept from the page before");
    }
    const Integer x = obj.X, y = obj.Y, w = obj.W, h = obj.H;
    if (x == INT32_MIN || y == INT32_MIN || w == INT32_MIN || h == INT32_MIN) return;
    const TvrIEMStyle* style = obj.Style;
    const TvrHAlign align = style ? style->Look.HAlign : TvrHAlign::haLeft;
    for (long long k = std::max<long long>(0, -static_cast<long long>(y)); k < obj.Lines && y + k < FGrid.Rows; ++k) {
        const TLine& line = FLines[obj.FirstLine + static_cast<size_t>(k)];
        FGrid.PutLine(x, static_cast<Integer>(y + k), {line.Bytes, static_cast<size_t>(line.Size)}, align, w - 1);
    }
    if (!Frames || !style) return;
    const TvrFrameTypes& sides = style->Look.FrameSides;
    if (sides.Contains(ftLeft))
        for (Integer r = y; r < y + h; ++r) FGrid.Put(x - 1, r, '|');
    if (sides.Contains(ftRight))
        for (Integer r = y; r < y + h; ++r) FGrid.Put(x + w - 2, r, '|');
    if (sides.Contains(ftTop))
        for (Integer c = x - 1; c <= x + w - 2; ++c) FGrid.Put(c, y - 1, '-');
    if (sides.Contains(ftBottom))
        for (Integer c = x - 1; c <= x + w - 2; ++c) FGrid.Put(c, y + h - 1, '-');
}

void TvrCharGrid::Reset(Integer cols, Integer rows, bool shortcuts) {
    if (shortcuts)
        for (size_t r = 0; r < To.size(); ++r)
            if (To[r] > From[r])
                std::memset(Row(static_cast<Integer>(r)) + From[r], ' ', static_cast<size_t>(To[r] - From[r]));
    Cols = cols;
    Rows = rows;
    const size_t cells = static_cast<size_t>(cols) * static_cast<size_t>(rows) + 8;
    if (!shortcuts || FCells.size() != cells)
        FCells.assign(cells, ' ');
    else if constexpr (vrChecking)
        vrCheck(std::all_of(FCells.begin(), FCells.end(), [](char c) { return c == ' '; }),
                "the grid left blank by the page before");
    From.assign(static_cast<size_t>(rows), cols);
    To.assign(static_cast<size_t>(rows), 0);
}

void TvrSimpleTextExport::WritePage() {
    const auto cols = static_cast<size_t>(FGrid.Cols), rows = static_cast<size_t>(FGrid.Rows);
    // The columns in use: a column's mark is the or over the rows of its bytes, each xor a blank
    // (not 0 where a byte is not a blank), made eight columns at a time over the columns each row
    // holds (what is read past them is blanks, or lies past the grid's columns).
    constexpr std::uint64_t blanks8 = 0x2020202020202020u;
    FUsed.assign(cols + 8, 0);
    for (size_t r = 0; r < rows; ++r) {
        const char* const row = FGrid.Row(static_cast<Integer>(r));
        for (size_t c = 0, end = static_cast<size_t>(FGrid.To[r]); c < end; c += 8) {
            std::uint64_t eight, marks;
            std::memcpy(&eight, row + c, 8);
            std::memcpy(&marks, FUsed.data() + c, 8);
            marks |= eight ^ blanks8;
            std::memcpy(FUsed.data() + c, &marks, 8);
        }
    }
    // The columns kept, as runs.
    std::vector<Integer>& runs = FKeptRuns;
    runs.clear();
    size_t kept = 0;
    Integer blanks = 0;
    for (Integer c = 0; c < FGrid.Cols; ++c) {
        blanks = FUsed[static_cast<size_t>(c)] ? 0 : blanks + 1;
        if (blanks >= 3 && c != FGrid.Cols - 1) continue;
        ++kept;
        if (!runs.empty() && runs[runs.size() - 2] + runs.back() == c)
            ++runs.back();
        else
            runs.insert(runs.end(), {c, 1});
    }
    // Each row squeezed straight into the file's buffer (at most every kept column and a line end a
    // row, and the form feed).
    TvrExportOut& out = FFile->Out();
    char* to = out.Room(rows * (kept + 2) + 1);
    for (size_t r = 0; r < rows; ++r) {
        const char* const line = FGrid.Row(static_cast<Integer>(r));
        const Integer end = FGrid.To[r];
        char* const lineStart = to;
        for (size_t k = 0; k < runs.size() && runs[k] < end; k += 2) {
            const auto n = static_cast<size_t>(std::min(runs[k + 1], end - runs[k]));
            std::memcpy(to, line + runs[k], n);
            to += n;
        }
        while (to > lineStart && static_cast<unsigned char>(to[-1]) <= ' ') --to;
        if (to > lineStart || EmptyLines) to = std::copy_n("\r\n", 2, to);
    }
    if (PageBreaks) *to++ = '\x0C';
    out.Advance(to);
    out.FlushWhenFull();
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
    vrSetCaptions({{this, "8800"}, {GroupQuality, "8302"}, {PageBreaksCB, "6"}, {FramesCB, "8312"},
                   {EmptyLinesCB, "8305"}, {OEMCB, "8304"}, {OpenCB, "8706"}});
    FinishCreate(484, 214);
}

std::array<std::pair<TCheckBox*, bool*>, 5> TvrSimpleTextExportDialog::Switches(TvrSimpleTextExport& filter) const {
    return {{{PageBreaksCB, &filter.PageBreaks},
             {FramesCB, &filter.Frames},
             {EmptyLinesCB, &filter.EmptyLines},
             {OEMCB, &filter.OEMCodepage},
             {OpenCB, &filter.OpenAfterExport}}};
}

void TvrSimpleTextExportDialog::Fill(TvrSimpleTextExport& filter) {
    FillPageRange(filter);
    for (auto [box, value] : Switches(filter)) box->SetChecked(*value);
}

void TvrSimpleTextExportDialog::Apply(TvrSimpleTextExport& filter) {
    ReadPageRange(filter);
    for (auto [box, value] : Switches(filter)) *value = box->Checked();
}
