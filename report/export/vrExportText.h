// TvrSimpleTextExport: a prepared report as a plain text file, each page's texts laid out on a
// grid of characters (vrExportText.cpp opens with what the file holds and how it is laid out).
// The file is written under a temporary name and renamed when complete.
#pragma once

#include "report/export/vrExportDialog.h"
#include "report/export/vrExportMatrix.h"
#include "report/vrClassCollaborators.h"
#include "report/vrRounding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class TvrExportFile;
class TvrLineBytes;

// The grid of characters a page of the text exports is laid on: Rows rows of Cols bytes (and eight
// bytes of room past the end: rows may be read eight bytes at a time), blanks where nothing was
// written; per row, the columns written From .. To (To = 0: none, the row is blank).
class TvrCharGrid {
public:
    Integer Cols = 0, Rows = 0;
    std::vector<Integer> From, To;

    // A blank grid of cols × rows. Shortcut: a grid of the same size is kept, the columns the page
    // before wrote blanked; the plain road (shortcuts false) makes it afresh.
    void Reset(Integer cols, Integer rows, bool shortcuts);
    char* Row(Integer row) { return FCells.data() + static_cast<size_t>(row) * static_cast<size_t>(Cols); }
    // The character at (col, row); a blank off the grid.
    char At(Integer col, Integer row) const {
        if (col < 0 || row < 0 || col >= Cols || row >= Rows) return ' ';
        return FCells[static_cast<size_t>(row) * static_cast<size_t>(Cols) + static_cast<size_t>(col)];
    }
    // A line on row `row` from column col, padded to `width` characters as `align` asks: right
    // aligned with blanks before it to the width, centred with width / 2 - bytes / 2 blanks before
    // it, blanks after it to the width; a line no shorter than the width stands as it is. The
    // whole padded line is written, its blanks over what lay there; what falls off the grid is lost.
    void PutLine(Integer col, Integer row, std::string_view line, TvrHAlign align, Integer width);
    void Put(Integer col, Integer row, char c) { PutLine(col, row, std::string_view(&c, 1), TvrHAlign::haLeft, 1); }

private:
    std::vector<char> FCells;
};

inline void TvrCharGrid::PutLine(Integer col, Integer row, std::string_view line, TvrHAlign align, Integer width) {
    if (row < 0 || row >= Rows) return;
    // The padded line: `lead` blanks, the bytes, blanks to `end`.
    const auto size = static_cast<long long>(line.size());
    long long lead = 0;
    if (align == TvrHAlign::haRight)
        lead = std::max<long long>(0, width - size);
    else if (align == TvrHAlign::haCenter && size < width)
        lead = width / 2 - size / 2;
    const long long end = std::max<long long>(lead + size, width);
    // Its characters from .. to lie on the grid, in columns col + from .. col + to.
    const long long from = std::max<long long>(0, -static_cast<long long>(col));
    const long long to = std::min<long long>(end, static_cast<long long>(Cols) - col);
    if (from >= to) return;
    // The first column written, on the grid (col itself may lie left of it).
    char* const at = Row(row) + (col + from);
    std::memset(at, ' ', static_cast<size_t>(to - from));
    const long long textFrom = std::max(from, lead), textTo = std::min(to, lead + size);
    if (textFrom < textTo)
        std::memcpy(at + (textFrom - from), line.data() + (textFrom - lead), static_cast<size_t>(textTo - textFrom));
    Integer &rowFrom = From[static_cast<size_t>(row)], &rowTo = To[static_cast<size_t>(row)];
    rowFrom = std::min(rowFrom, static_cast<Integer>(col + from));
    rowTo = std::max(rowTo, static_cast<Integer>(col + to));
}

class TvrSimpleTextExport : public TvrCustomExportFilter {
    ORV_META(TvrSimpleTextExport, TvrCustomExportFilter)
    explicit TvrSimpleTextExport(TComponent* AOwner);
    explicit TvrSimpleTextExport(TUnlisted);
    ~TvrSimpleTextExport() override;

    bool PageBreaks = true;
    bool Frames = false;
    bool EmptyLines = false;
    bool OEMCodepage = false;
    bool OpenAfterExport = false;

    // The character size of the last page written (report units; 65535 when none was found).
    Extended CharWidth = 65535, CharHeight = 65535;

    int ShowModal() override;
    // False without a file name; a file that cannot be created raises EFCreateError, which the
    // export run reports.
    bool Start() override;
    void StartPage(TvrComponent* Page, Integer Index) override;
    void ExportObject(TvrComponent* Obj) override;
    void FinishPage(TvrComponent* Page, Integer Index) override;
    void Finish() override;

private:
    // A line of a page's object as the grid takes it: `Size` bytes at `Bytes` (nullptr while they
    // are the line kept at its place, FKeptLines), and its length in characters for the character
    // size (AnsiLength of its UTF-8 form).
    struct TLine {
        const char* Bytes;
        Integer Size, Length;
    };
    // A page's object: its place and size in report units as read, its style, its lines (from
    // FirstLine in FLines), its place and size in characters (X, Y, W, H) and the character sizes it
    // offers (0: none) for font size × longest line (WidthUnits) and × lines, once worked out.
    struct TPlaced {
        Extended Left, Top, Width, Height;
        const TvrIEMStyle* Style;
        int FontSize; // the style's (0 without one); offers only above 0
        size_t FirstLine;
        Integer Lines;
        bool CharsKnown = false, OffersKnown = false;
        Integer X = 0, Y = 0, W = 0, H = 0, WidthUnits = 0, HeightUnits = 0;
        Extended WidthOffer = 0, HeightOffer = 0;
    };
    // The page's objects with their lines, and the character size found from them. `again`: the
    // matrix was taken again (LayOut), its objects' places and styles those read on the page before.
    void ReadObjects(TvrIEMatrix& m, bool shortcuts, bool again);
    // placed's style and its font size.
    static void SetStyle(TPlaced& placed, const TvrIEMStyle* style);
    // The page's next line made of n UTF-16 units at `units`, not aligned (or kept at its place from
    // the page before, compared as bytes).
    void MakeLine(const void* units, size_t n, bool shortcuts);
    // FLines' next line, its fields stored one by one: a line put together on the stack and copied
    // whole was read back before its parts had reached memory (a fifth of ReadObjects' samples).
    void AddLine(const char* bytes, Integer size, Integer length) {
        TLine& line = FLines.emplace_back();
        line.Bytes = bytes;
        line.Size = size;
        line.Length = length;
    }
    // The objects in the order they are drawn: in the order the matrix's cells name them (row by
    // row), each once for every run of cells naming it.
    void DrawingOrder(const TvrIEMatrix& m, std::vector<Integer>& order) const;
    std::vector<Integer> FDrawOrder;
    // An object's lines and frame on the grid.
    void DrawObject(TPlaced& obj);
    // The grid squeezed into the file's lines.
    void WritePage();

    // The page's objects in the matrix: laid out anew (Clear, AddObject, Prepare), or, on a page
    // laid out like the one before, its texts taken again (TvrIEMatrix::TextsAgain: true).
    bool LayOut(TvrIEMatrix& m, bool shortcuts);

    std::unique_ptr<TvrIEMatrix> FMatrix;
    // The page's objects as ExportObject met them, placed when the page ends.
    std::vector<TvrReportComponent*> FViews;
    std::unique_ptr<TvrExportFile> FFile;
    String FTarget;
    std::unique_ptr<TvrLineBytes> FBytes;
    bool FBytesOem = false;
    std::vector<TPlaced> FPlaced;
    std::vector<TLine> FLines;
    // By place among the page's lines, the last line made there that was not drawn from the
    // store, with the text it was made of: the page after mostly repeats it at the same place.
    struct TKeptLine {
        WideString Source;
        AnsiString Bytes;
        Integer Length = 0;
        bool Known = false;
    };
    std::vector<TKeptLine> FKeptLines;
    // The character size ReadObjects found last (FPageOffersKnown: from the start both then had,
    // FPageOffersFrom), kept for a page whose objects all offer what they offered then.
    Extended FPageCharWidth = 0, FPageCharHeight = 0;
    TvrExtendedBits FPageOffersFrom;
    bool FPageOffersKnown = false;
    // The character size the kept places in characters were found for.
    TvrExtendedBits FCharsWidth, FCharsHeight;
    TvrCharGrid FGrid;
    // Per column, not 0 where a row holds other than a blank (eight bytes more: made eight
    // columns at a time).
    std::vector<char> FUsed;
    std::vector<Integer> FKeptRuns; // the columns the squeeze keeps, as runs: first column, count
};

class TvrSimpleTextExportDialog : public TvrExportDialog {
    ORV_META(TvrSimpleTextExportDialog, TvrExportDialog)
    explicit TvrSimpleTextExportDialog(TComponent* AOwner);

    TCheckBox *PageBreaksCB = nullptr, *FramesCB = nullptr, *EmptyLinesCB = nullptr, *OEMCB = nullptr,
              *OpenCB = nullptr;

    void Fill(TvrSimpleTextExport& filter);
    void Apply(TvrSimpleTextExport& filter);

private:
    // Each check box with the filter's switch it shows.
    std::array<std::pair<TCheckBox*, bool*>, 5> Switches(TvrSimpleTextExport& filter) const;
};
