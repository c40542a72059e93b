// TvrSimpleTextExport: a prepared report as a plain text file, each page's texts laid out on a
// grid of characters (vrExportText.cpp opens with what the file holds and how it is laid out).
// The file is written under a temporary name and renamed when complete.
#pragma once

#include "report/export/vrExportDialog.h"
#include "report/export/vrExportMatrix.h"
#include "report/vrClassCollaborators.h"
#include "report/vrRounding.h"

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
    // A line of a page's object as the grid takes it: `Size` bytes at `Bytes` (nullptr while they
    // are the line kept at its place, FKeptLines), and its length in characters for the character
    // size (AnsiLength of its UTF-8 form).
    struct TLine {
        const char* Bytes;
        Integer Size, Length;
    };
    // A page's object: its place and size in report units as read, its style, its lines (from
    // FirstLine in FLines) and its place and size in characters (X, Y, W, H) once worked out.
    struct TPlaced {
        Extended Left, Top, Width, Height;
        const TvrIEMStyle* Style;
        size_t FirstLine;
        Integer Lines;
        bool CharsKnown = false;
        Integer X = 0, Y = 0, W = 0, H = 0;
    };
    // The page's objects with their lines, and the character size found from them.
    void ReadObjects(TvrIEMatrix& m, bool shortcuts);
    // The page's next line made of `text` (or kept at its place from the page before).
    void MakeLine(const WideString& text, bool shortcuts);
    // An object's lines and frame on the grid.
    void DrawObject(TPlaced& obj);
    // A line on row `row` from column x, padded to `width` characters as `align` asks.
    void PutLine(Integer row, Integer x, Integer width, TvrHAlign align, const TLine& line);
    void Put(Integer col, Integer row, char c);
    // The grid squeezed into the file's lines.
    void WritePage();

    std::unique_ptr<TvrIEMatrix> FMatrix;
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
    WideString FDecoded; // a stored line's characters as a text
    // The character size the kept places in characters were found for.
    TvrExtendedBits FCharsWidth, FCharsHeight;
    // The grid: FRows rows of FCols characters (and eight bytes of room past its end); per row, the
    // column after the last one written (0: none, the row is blank).
    Integer FCols = 0, FRows = 0;
    std::vector<char> FGrid;
    std::vector<Integer> FRowEnd;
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
};
