// TvrRTFExport: a prepared report as one RTF document. The cell matrix lays the objects of all
// pages out in rows and columns; each matrix row becomes a table row whose cells carry the texts
// (font, colour, borders, fill, vertical alignment, markup) or the pictures as embedded
// metafiles. Pages become sections with their sizes and margins; page header and footer bands may
// become the document's header and footer. The document is written in Finish, under a temporary
// name, and renamed when complete.
#pragma once

#include "report/export/vrExportDialog.h"
#include "report/export/vrExportMatrix.h"
#include "report/export/vrExportOut.h"
#include "report/vrClassCollaborators.h"

#include <memory>
#include <unordered_map>
#include <vector>

class TComboBox;

enum TvrHeaderFooterMode { hfText, hfPrint, hfNone };
ORV_ENUM(TvrHeaderFooterMode, hfText, hfPrint, hfNone)

// A text as RTF writes it: "\", "{" and "}" escaped, a CR before an LF that is not the last
// character preceded by "\line", code units from 128 as "\u" + signed decimal + "\'3f".
String vrRTFEncode(const WideString& text);
// The escaping part alone (UTF-16 in, UTF-16 out).
WideString vrRTFEscape(const WideString& text);

class TvrRTFExport : public TvrCustomExportFilter {
    ORV_META(TvrRTFExport, TvrCustomExportFilter)
    explicit TvrRTFExport(TComponent* AOwner);
    explicit TvrRTFExport(TUnlisted);
    ~TvrRTFExport() override;

    bool ExportEMF = true;
    bool ExportPageBreaks = true;
    bool ExportPictures = true;
    bool OpenAfterExport = false;
    bool Wysiwyg = true;
    String Creator = "ZezuDerevu";
    TvrHeaderFooterMode HeaderFooterMode = hfText;
    bool AutoSize = false;

    String GetDescription() override;
    int ShowModal() override;
    bool Start() override;
    void ExportObject(TvrComponent* Obj) override;
    void FinishPage(TvrComponent* Page, Integer Index) override;
    void Finish() override;

private:
    enum TPass { passHeader, passFooter, passBody };
    void Init();
    void WriteDocument(TStream& out);
    // What a cell's definition in its row's definition is made of.
    enum TCellDefKind : unsigned char { cdOpens, cdOpensSpan, cdContinues };
    struct TCellDef {
        const TvrIEMStyle* Style = nullptr;
        Integer Right = 0; // the cell's right edge as the definition gives it ("cellx")
        TCellDefKind Kind = cdOpens;
        bool operator==(const TCellDef&) const = default;
    };
    // The row's opening (its definition before its cells) and closing (the definition again,
    // ending the row) for these cells, a row of this height.
    void MakeRowDefinition(const std::vector<TCellDef>& defs, Integer height, TvrExportBytes& open,
                           TvrExportBytes& close);
    Integer ColorIndex(TColor color);
    Integer FontIndex(const String& name, Integer charset);
    String SectionProperties(Integer page) const;
    // The cell border control words of a style, made once per style and document.
    const String& Borders(const TvrIEMStyle& style);
    // Adds the cell of a text object in matrix column `column` to out.
    void AppendTextCell(TvrExportBytes& out, TvrIEMObject& obj, Extended rowHeight, Integer column);
    // The same for a text of one line without markup, given by its style and line.
    void AppendLineCell(TvrExportBytes& out, const TvrIEMStyle& style, const WideString& line, Extended rowHeight,
                        Integer column);
    struct TKeptCell;
    // Adds a text cell made from its text (its lines joined by CR LF), keeping its bytes in `kept`
    // when given.
    void AppendCell(TvrExportBytes& out, const TvrIEMStyle& style, bool markup, const WideString& text,
                    Extended rowHeight, TKeptCell* kept);
    // Forgets the cell heads made for another FFactor.
    void NewCellHeads();
    String PictureCell(TvrIEMObject& obj);
    bool PassTakes(TPass pass, bool inHeader, bool inFooter) const;

    std::unique_ptr<TvrIEMatrix> FMatrix;
    String FTarget;
    std::vector<String> FFonts;
    std::vector<Integer> FCharsets;
    std::vector<String> FColors;
    std::vector<TColorRef> FColorValues; // the colours of FColors, looked up before any text is made
    Integer FCurrentPage = 0;
    Extended FFactor = 15.0;
    // Made once per cell style of the document being written (the paragraph also per FFactor).
    // The cell's opening up to its text: alignment, "{", font part, with the paragraph part (Open)
    // or without it (OpenBlank, for a text of blanks), and the blank that ends the control words.
    // OpenPiece is Open when it fits (copied at a fixed size with the cell's text behind it), else
    // empty.
    struct TCellHead {
        String Open, OpenBlank;
        TvrExportPiece<128> OpenPiece;
        bool OpenFits = false;
    };
    std::unordered_map<const TvrIEMStyle*, String> FBorders;
    std::unordered_map<const TvrIEMStyle*, TCellHead> FCellHeads;
    // The head of a style's cells of text (FFactor as it is now).
    TCellHead& CellHead(const TvrIEMStyle& style);
    Extended FHeadFactor = 0;
    // The style whose head was found last, and that head (in FCellHeads).
    const TvrIEMStyle* FLastHeadStyle = nullptr;
    TCellHead* FLastHead = nullptr;
    // The head of the empty text written last: its style (none: not made), font size, whether it
    // has the paragraph part, and its bytes.
    struct TEmptyHead {
        const TvrIEMStyle* Style = nullptr;
        Integer Size = 0;
        bool Paragraph = false;
        String Bytes;
    };
    TEmptyHead FEmptyHead;
    WideString FCellText; // the text of a cell of several lines, its room kept
    // By matrix column, the cell written last for a text of one line of other than ASCII
    // characters, without markup: its style, the line and the cell's bytes (a column mostly
    // repeats its texts, whose encoding is the costly part). No style: none kept.
    struct TKeptCell {
        const TvrIEMStyle* Style = nullptr;
        WideString Line;
        String Bytes;
    };
    std::vector<TKeptCell> FKeptCells;
    String FontPart(const TvrIEMStyle& style, Integer size);
    String ParagraphPart(const TvrIEMStyle& style) const;
};

class TvrRTFExportDialog : public TvrExportDialog {
    ORV_META(TvrRTFExportDialog, TvrExportDialog)
    explicit TvrRTFExportDialog(TComponent* AOwner);

    TLabel* HeadFootL = nullptr;
    TComboBox* PColontitulCB = nullptr;
    TCheckBox *WCB = nullptr, *PageBreaksCB = nullptr, *PicturesCB = nullptr, *ContinuousCB = nullptr,
              *OpenCB = nullptr;

    void Fill(TvrRTFExport& filter);
    void Apply(TvrRTFExport& filter);
};
