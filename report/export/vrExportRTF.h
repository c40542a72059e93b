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

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

class TComboBox;

enum TvrHeaderFooterMode { hfText, hfPrint, hfNone };
ORV_ENUM(TvrHeaderFooterMode, hfText, hfPrint, hfNone)

// A text as RTF writes it: "\", "{" and "}" escaped, a CR before an LF that is not the last
// character preceded by "\line", code units from 128 as "\u" + signed decimal + "\'3f".
String vrRTFEncode(const WideString& text);

// A cell's text as UTF-16 units: a byte each when Narrow (every unit below 256), else two bytes
// each, not aligned (a WideString's units, or a line as the cell matrix keeps it).
struct TvrRTFText {
    const unsigned char* Bytes = nullptr;
    size_t Length = 0;
    bool Narrow = false;
};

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
    // The cell border control words of a style.
    String Borders(const TvrIEMStyle& style);
    // A text cell's head: alignment, "{", the font part for a font of `size` half points, the
    // paragraph part when asked, and the blank that ends the control words. KeptHead: the head of
    // a text that is not empty (the style's font size), made once per style, paragraph and FFactor.
    String CellHead(const TvrIEMStyle& style, Integer size, bool paragraph);
    const String& KeptHead(const TvrIEMStyle& style, bool paragraph);
    // Adds a text cell of this style and text (lines joined by CR LF) to out: the one road every
    // text cell takes (see the grammar atop vrExportRTF.cpp).
    void PutTextCell(TvrExportBytes& out, const TvrIEMStyle& style, bool markup, const TvrRTFText& text,
                     Extended rowHeight);
    // The text cell of object `index` read from its record: the plain road of PutObjectCell.
    void PutRecordCell(TvrExportBytes& out, Integer index, Extended rowHeight);
    // Adds the text cell of object `index` in matrix column `column`, read as `cell`, of `style`.
    void PutObjectCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell,
                       const TvrIEMStyle& style, Extended rowHeight);
    // By matrix column, the cell of a text of one line beyond ASCII without markup written last
    // there: its style, FFactor, stored line (its bytes and width) and the cell's bytes.
    struct TKeptCell {
        const TvrIEMStyle* Style = nullptr;
        Extended Factor = 0;
        bool Narrow = false;
        String Stored;
        String Bytes;
    };
    std::vector<TKeptCell> FKeptCells;
    String PictureCell(TvrIEMObject& obj);
    bool PassTakes(TPass pass, bool inHeader, bool inFooter) const;

    std::unique_ptr<TvrIEMatrix> FMatrix;
    String FTarget;
    std::vector<String> FFonts;
    std::vector<Integer> FCharsets;
    std::vector<String> FColors;
    std::vector<TColorRef> FColorValues; // the colours of FColors, looked up before any text is made
    Extended FFactor = 15.0;
    std::map<std::pair<const TvrIEMStyle*, bool>, String> FHeads;
    Extended FHeadFactor = 0; // the FFactor FHeads were made for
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
