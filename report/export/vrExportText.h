// TvrSimpleTextExport: a prepared report as a plain text file. Each page goes through the cell
// matrix; a character size is taken from the texts found (the smallest of Width × 6 / (size ×
// longest line) and Height × 5 / (lines × size) over the objects, in report units), the texts are
// laid on a character grid of the page's size with optional ASCII frames, runs of more than two
// blank columns are squeezed to two, and the non-blank lines are written (in the program's code
// page, or the OEM code page). The file is written under a temporary name and renamed when
// complete.
#pragma once

#include "report/export/vrExportDialog.h"
#include "report/export/vrExportMatrix.h"
#include "report/vrClassCollaborators.h"
#include "report/vrRounding.h"

#include <cstdint>
#include <memory>
#include <vector>

class TvrExportFile;
class TvrLineBytes;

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

    String GetDescription() override;
    int ShowModal() override;
    // False without a file name; a file that cannot be created raises EFCreateError, which the
    // export run reports.
    bool Start() override;
    void StartPage(TvrComponent* Page, Integer Index) override;
    void ExportObject(TvrComponent* Obj) override;
    void FinishPage(TvrComponent* Page, Integer Index) override;
    void Finish() override;

private:
    void Init();
    // What the grid needs of a page's object, read from the matrix once per page (the cells
    // name an object once or more).
    // Its place in characters is kept with its place and size in report units (the object at the
    // same index on the page after mostly has the same ones, told by their bytes) while the
    // character size stays.
    struct TDrawn {
        Extended Left, Top, Width, Height;
        const TvrIEMStyle* Style;
        Integer Lines;
        bool CharsKnown = false;
        Integer X0 = 0, Y0 = 0, W = 0, H = 0;
    };
    std::vector<TDrawn> FDrawn;
    // The character size the kept places in characters were found for.
    TvrExtendedBits FCharsWidth, FCharsHeight;
    // The object of entry index.
    void DrawObject(TDrawn& obj, Integer index);
    // DrawObject for an object of one line, its place in characters known, without frames (most
    // objects): the line drawn at once when it lies in the grid's rows from its first column on.
    void DrawOneLine(TDrawn& obj, Integer index);
    // Draws characters from..to of a line padded to its run (its `length` bytes after `lead`
    // blanks) into grid row r from column x on, and widens the row's written columns.
    void PutPaddedLine(size_t r, long long x, long long from, long long to, const char* bytes, Integer length,
                       Integer lead);
    void Put(Integer col, Integer row, char c);
    // Lengths in whole characters of the page's character width or height, as
    // vrNearestInteger(length / size) gives them; the last few are kept by their bytes (equal
    // bytes give the same count), as the objects of a row share their top, width and height and
    // the rows repeat their lefts.
    struct TChars {
        static constexpr int Kept = 4;
        Extended Size = 1;
        TvrExtendedBits Lengths[Kept];
        Integer Counts[Kept] = {};
        int Known = 0, Next = 0;
        void Start(const Extended& size);
        Integer Of(const Extended& length);
    };
    TChars FLeftChars, FTopChars, FWidthChars, FHeightChars;
    std::unique_ptr<TvrIEMatrix> FMatrix;
    std::unique_ptr<TvrExportFile> FFile;
    String FTarget;
    Integer FCols = 0, FRows = 0;
    std::vector<char> FGrid;
    bool FGridBlank = false; // FGrid holds only blanks (each page leaves it so)
    // Per row of the grid, the columns written to it, from .. to (to = 0: none; the rest of the
    // row is blanks): only these are searched for used columns, closed up and trimmed.
    std::vector<Integer> FRowFrom, FRowTo;
    // Mark columns from .. to of a row as written.
    void Touch(size_t row, Integer from, Integer to) {
        if (from < FRowFrom[row]) FRowFrom[row] = from;
        if (to > FRowTo[row]) FRowTo[row] = to;
    }
    // The lines of the page's objects as written, with the AnsiLength of each line's UTF-8 form,
    // and where each object's first line is; kept across pages for their room. A line that is
    // not ASCII is kept as found too (FLineKnown set), for the page after, which mostly repeats
    // it at the same place.
    std::vector<WideString> FLineSources;
    std::vector<char> FLineKnown;
    std::vector<AnsiString> FLineBytes;
    std::vector<Integer> FLineLengths;
    // The bytes each line is drawn from: an ASCII line of one-line text straight from the
    // matrix's store (valid until the matrix is cleared), any other from FLineBytes.
    std::vector<const char*> FLineData;
    std::vector<Integer> FLineSize;
    // A one-line text's characters that are not ASCII, decoded for the line made of them.
    WideString FDecoded;
    std::vector<size_t> FFirstLine;
    // Per column, whether a row holds other than a blank there: a bit a column, 64 to a word (one
    // word more than the columns take: a mark may reach into it).
    std::vector<std::uint64_t> FUsedColumns;
    // Set when a line was drawn where its row was written before (or a frame was drawn): the
    // used columns are then found in the grid. Until then each line marks the columns of its
    // bytes that are not blank, and those bytes are what the page shows.
    bool FScanUsed = false;
    // Marks the columns from col on of the n bytes at `bytes` that are not blanks (read where the
    // line's bytes come from, not from the grid just written).
    void MarkUsed(long long col, const char* bytes, size_t n);
    // The page's styles with their font sizes (0: none), by style number, found once a page.
    struct TPageStyle {
        const TvrIEMStyle* Style;
        int Size;
    };
    std::vector<TPageStyle> FPageStyles;
    std::vector<Integer> FKeptColumns; // the kept columns as runs: first column, count
    std::unique_ptr<TvrLineBytes> FBytes;
    bool FBytesOem = false;
};

class TvrSimpleTextExportDialog : public TvrExportDialog {
    ORV_META(TvrSimpleTextExportDialog, TvrExportDialog)
    explicit TvrSimpleTextExportDialog(TComponent* AOwner);

    TCheckBox *PageBreaksCB = nullptr, *FramesCB = nullptr, *EmptyLinesCB = nullptr, *OEMCB = nullptr,
              *OpenCB = nullptr;

    void Fill(TvrSimpleTextExport& filter);
    void Apply(TvrSimpleTextExport& filter);
};
