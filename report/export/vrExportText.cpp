// The plain text export: the filter, its page layout and its dialog.
#include "report/export/vrExportText.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrDMPExport.h"
#include "report/export/vrExportFile.h"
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

void TvrSimpleTextExport::DrawObject(TvrIEMObject& obj, Integer index) {
    const Integer x0 = FLeftChars.Of(obj.Left), y0 = FTopChars.Of(obj.Top);
    const Integer w = FWidthChars.Of(obj.Width), h = FHeightChars.Of(obj.Height);
    // A place or size beyond any grid (a NaN among them) draws nothing.
    if (x0 == INT32_MIN || y0 == INT32_MIN || w == INT32_MIN || h == INT32_MIN) return;
    const TvrIEMStyle* style = obj.CellStyle;
    const size_t first = FFirstLine[static_cast<size_t>(index)];
    const TvrHAlign align = style ? style->HAlign : haLeft;
    // Each line is padded to w - 1 characters as vrPadRight, vrPadLeft and vrCentre pad it:
    // lead blanks, the bytes, then blanks to the width; the whole run is written, blanks too.
    const Integer width = w - 1;
    for (Integer i = 0; i < obj.Lines.Count(); ++i) {
        const Integer row = y0 + i;
        if (row < 0 || row >= FRows) continue;
        const AnsiString& bytes = FLineBytes[first + static_cast<size_t>(i)];
        const auto length = static_cast<Integer>(bytes.size());
        Integer lead = 0;
        if (align == haRight)
            lead = std::max<Integer>(0, width - length);
        else if (align == haCenter && length < width)
            lead = width / 2 - length / 2;
        const Integer total = align == haRight ? lead + length : std::max(lead + length, width);
        // Offsets in 64 bits: a position beyond the grid's reach (INT32_MIN for a NaN) cannot
        // overflow, and x + a stays within the row for every a in from..to.
        const long long x = x0;
        const long long from = std::max<long long>(0, -x), to = std::min<long long>(total, FCols - x);
        if (from >= to) continue;
        char* line = FGrid.data() + static_cast<size_t>(row) * static_cast<size_t>(FCols);
        // Characters from..to of the padded line: blanks before lead, the bytes, blanks after.
        const auto fill = [&](long long a, long long b) {
            if (a < b) std::memset(line + (x + a), ' ', static_cast<size_t>(b - a));
        };
        const long long textFrom = std::max<long long>(from, lead), textTo = std::min<long long>(to, lead + length);
        fill(from, std::min<long long>(to, lead));
        if (textFrom < textTo)
            std::memcpy(line + (x + textFrom), bytes.data() + (textFrom - lead), static_cast<size_t>(textTo - textFrom));
        fill(std::max<long long>(from, lead + length), to);
        Touch(static_cast<size_t>(row), static_cast<Integer>(x + from), static_cast<Integer>(x + to));
    }
    if (!Frames || !style) return;
    const TvrFrameTypes& sides = style->Frame.Typ;
    if (sides.Contains(ftLeft))
        for (Integer r = y0; r < y0 + h; ++r) Put(x0 - 1, r, '|');
    if (sides.Contains(ftRight))
        for (Integer r = y0; r < y0 + h; ++r) Put(x0 + w - 2, r, '|');
    if (sides.Contains(ftTop))
        for (Integer c = x0 - 1; c <= x0 + w - 2; ++c) Put(c, y0 - 1, '-');
    if (sides.Contains(ftBottom))
        for (Integer c = x0 - 1; c <= x0 + w - 2; ++c) Put(c, y0 + h - 1, '-');
}

void TvrSimpleTextExport::FinishPage(TvrComponent* Page, Integer) {
    if (!FMatrix || !FFile || std::uncaught_exceptions() > 0) return;
    TvrIEMatrix& m = *FMatrix;
    m.Prepare();
    if (!FBytes || FBytesOem != OEMCodepage) {
        FBytes = std::make_unique<TvrLineBytes>(OEMCodepage, false);
        FBytesOem = OEMCodepage;
        FLineSources.clear();
    }
    // Each object's lines as written, with their lengths, made once for measuring and writing. A
    // line found at the same place on the page before (pages of one layout repeat many texts) keeps
    // the bytes made of it then.
    size_t count = 0;
    FFirstLine.resize(static_cast<size_t>(m.ObjectCount()));
    for (Integer i = 0; i < m.ObjectCount(); ++i) {
        const TvrIEMObject* obj = m.ObjectByIndex(i);
        FFirstLine[static_cast<size_t>(i)] = count;
        for (Integer k = 0; k < obj->Lines.Count(); ++k, ++count) {
            const WideString& line = obj->Lines.StringRef(k);
            if (count == FLineSources.size()) {
                FLineSources.push_back(line);
                FLineBytes.resize(count + 1);
                FLineLengths.resize(count + 1);
            } else if (FLineSources[count] == line) {
                continue;
            } else {
                FLineSources[count] = line;
            }
            // A line of ASCII characters is its own bytes in both code pages (most are).
            char16_t high = 0;
            for (const char16_t c : line) high |= c;
            if (high < 0x80) {
                AnsiString& bytes = FLineBytes[count];
                bytes.resize(line.size());
                for (size_t k = 0; k < line.size(); ++k) bytes[k] = static_cast<char>(line[k]);
                FLineLengths[count] = static_cast<Integer>(line.size());
            } else {
                FLineLengths[count] = FBytes->Convert(line, FLineBytes[count]);
            }
        }
    }
    // The objects of a page mostly share their font, height and widths: the font's size and the
    // last candidates are kept.
    struct {
        bool Known = false;
        int Height = 0, PixelsPerInch = 0, Size = 0;
    } sizeOf;
    struct TCandidate {
        Extended Extent = -1;
        Integer Units = 0;
        Extended Value = 0;
    } widthOf, heightOf;
    for (Integer i = 0; i < m.ObjectCount(); ++i) {
        TvrIEMObject* obj = m.ObjectByIndex(i);
        const TFont* font = obj->CellStyle ? obj->CellStyle->Font() : nullptr;
        if (font && (!sizeOf.Known || font->Height() != sizeOf.Height ||
                     font->PixelsPerInch() != sizeOf.PixelsPerInch))
            sizeOf = {true, font->Height(), font->PixelsPerInch(), font->Size()};
        const int size = font ? sizeOf.Size : 0;
        // A style without a font size offers no character size.
        if (size <= 0) continue;
        Integer longest = 0;
        const size_t first = FFirstLine[static_cast<size_t>(i)];
        for (Integer k = 0; k < obj->Lines.Count(); ++k)
            longest = std::max(longest, FLineLengths[first + static_cast<size_t>(k)]);
        // With the width of an object taken before (a positive one) and no more units, the
        // candidate is no smaller than that object's (a quotient rounds monotonically), so it
        // cannot lower the character width.
        const Integer units = size * longest;
        if (longest <= 0 || !(obj->Width > 0 && obj->Width == widthOf.Extent && units <= widthOf.Units)) {
            if (longest > 0) widthOf = {obj->Width, units, obj->Width * 6 / units};
            Extended widthCandidate = longest > 0 ? widthOf.Value : 0;
            if (widthCandidate < 1) widthCandidate = 1;
            if (widthCandidate < CharWidth) CharWidth = widthCandidate;
        }
        const Integer lines = obj->Lines.Count();
        if (lines > 0 && (obj->Height != heightOf.Extent || lines * size != heightOf.Units))
            heightOf = {obj->Height, lines * size, obj->Height * 5 / (lines * size)};
        const Extended heightCandidate = lines > 0 ? heightOf.Value : 0;
        if (heightCandidate != 0 && heightCandidate < CharHeight) CharHeight = heightCandidate;
    }
    FCols = std::max<Integer>(0, static_cast<Integer>(std::rint(Page->Width() / CharWidth)));
    FRows = std::max<Integer>(0, static_cast<Integer>(std::rint(Page->Height() / CharHeight)));
    FGrid.assign(static_cast<size_t>(FCols) * static_cast<size_t>(FRows), ' ');
    FRowFrom.assign(static_cast<size_t>(FRows), FCols);
    FRowTo.assign(static_cast<size_t>(FRows), 0);
    FLeftChars.Start(CharWidth);
    FWidthChars.Start(CharWidth);
    FTopChars.Start(CharHeight);
    FHeightChars.Start(CharHeight);
    for (Integer r = 0; r < m.RowCount - 1; ++r)
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            if (TvrIEMObject* obj = m.ObjectByIndex(index)) DrawObject(*obj, index);
        }

    // Runs of blank columns keep two of their columns (the last column always stays). The columns
    // in use are found row by row, eight at a time; the kept columns once, as runs; then every row
    // is closed up run by run.
    const auto cols = static_cast<size_t>(FCols);
    constexpr std::uint64_t Blanks = 0x2020202020202020u, Low7 = 0x7F7F7F7F7F7F7F7Fu, High = 0x8080808080808080u;
    const size_t words = (cols + 7) / 8;
    FUsedColumns.assign(words * 8, 0);
    char* used = FUsedColumns.data();
    // Columns outside a row's written ones are blanks there.
    for (Integer row = 0; row < FRows; ++row) {
        const auto end = static_cast<size_t>(FRowTo[static_cast<size_t>(row)]);
        if (end == 0) continue;
        const char* line = FGrid.data() + static_cast<size_t>(row) * cols;
        size_t col = static_cast<size_t>(FRowFrom[static_cast<size_t>(row)]);
        for (; col + 8 <= end; col += 8) {
            std::uint64_t x, u;
            std::memcpy(&x, line + col, 8);
            x ^= Blanks; // a blank byte becomes 0
            const std::uint64_t nonBlank = (((x & Low7) + Low7) | x) & High;
            std::memcpy(&u, used + col, 8);
            u |= nonBlank;
            std::memcpy(used + col, &u, 8);
        }
        for (; col < end; ++col) used[col] = static_cast<char>(used[col] | (line[col] != ' '));
    }
    std::vector<Integer>& runs = FKeptColumns; // pairs: first column, count
    runs.clear();
    size_t keptCount = 0;
    Integer run = 0;
    FKeptBefore.resize(cols + 1);
    Integer* keptBefore = FKeptBefore.data();
    for (Integer col = 0; col < FCols; ++col) {
        keptBefore[col] = static_cast<Integer>(keptCount);
        const bool blank = col < FCols - 1 && !used[col];
        run = blank ? run + 1 : 0;
        if (run > 2) continue;
        if (!runs.empty() && runs[runs.size() - 2] + runs.back() == col)
            ++runs.back();
        else {
            runs.push_back(col);
            runs.push_back(1);
        }
        ++keptCount;
    }
    keptBefore[cols] = static_cast<Integer>(keptCount);
    // A row none wrote stays blank.
    if (keptCount < cols)
        for (Integer row = 0; row < FRows; ++row) {
            if (FRowTo[static_cast<size_t>(row)] == 0) continue;
            char* begin = FGrid.data() + static_cast<size_t>(row) * cols;
            size_t to = 0;
            for (size_t k = 0; k < runs.size(); k += 2) {
                const auto count = static_cast<size_t>(runs[k + 1]);
                std::memmove(begin + to, begin + runs[k], count);
                to += count;
            }
            std::fill(begin + to, begin + FCols, ' ');
        }

    AnsiString& out = FPageText;
    out.clear();
    for (Integer row = 0; row < FRows; ++row) {
        const char* begin = FGrid.data() + static_cast<size_t>(row) * cols;
        // Past the row's written columns, closed up, there are only blanks.
        auto length = static_cast<size_t>(keptBefore[FRowTo[static_cast<size_t>(row)]]);
        // Eight trailing bytes at a time while all are control characters or blanks.
        for (std::uint64_t x; length >= 8; length -= 8) {
            std::memcpy(&x, begin + length - 8, 8);
            if ((x & High) != 0 || ((x + 0x5F5F5F5F5F5F5F5Fu) & High) != 0) break;
        }
        while (length > 0 && static_cast<unsigned char>(begin[length - 1]) <= 32) --length;
        if (length > 0 || EmptyLines) {
            out.append(begin, length);
            out += "\r\n";
        }
    }
    if (PageBreaks) out += '\x0C';
    FFile->Put(out.data(), out.size());
    FGrid.clear();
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
