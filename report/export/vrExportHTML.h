// TvrHTMLExport: a prepared report as HTML 4.01 pages. The pages are laid into the cell matrix
// and written as one table per report page, with a CSS class per cell style, pictures as files
// beside the page, links between pages, and optionally a file per page and a frameset with a page
// navigator. Texts are UTF-8. Page files are written under a temporary name and renamed when
// complete, so a failed export never leaves a half-written page over an old one.
#pragma once

#include "report/export/vrExportDialog.h"
#include "report/export/vrExportMatrix.h"
#include "report/export/vrExportOut.h"
#include "report/vrClassCollaborators.h"
#include "rtl/StringList.h"

#include <cstddef>
#include <memory>
#include <vector>

class TBitmap;
class TvrExportFile;

class TvrHTMLExport : public TvrCustomExportFilter {
    ORV_META(TvrHTMLExport, TvrCustomExportFilter)
    explicit TvrHTMLExport(TComponent* AOwner);
    explicit TvrHTMLExport(TUnlisted);
    ~TvrHTMLExport() override;

    bool OpenAfterExport = false;
    bool FixedWidth = true;
    bool ExportPictures = true;
    bool PicsInSameFolder = false;
    bool ExportStyles = true;
    bool Navigator = false;
    bool Multipage = false;
    bool MozillaFrames = false; // kept in the settings only
    bool AbsLinks = false;
    bool Background = false;
    bool Centered = false;
    bool EmptyLines = true;
    String URLTarget;
    bool Print = false;

    // Pictures as JPEG (true clears UseGif) or GIF (true clears UseJpeg); neither: BMP.
    bool UseJpeg() const { return FUseJpeg; }
    void SetUseJpeg(bool value);
    bool UseGif() const { return FUseGif; }
    void SetUseGif(bool value);

    // The lines written before the title, right after the body tag, and last.
    TStrings* HTMLDocumentBegin() const { return FBegin.get(); }
    TStrings* HTMLDocumentBody() const { return FBody.get(); }
    TStrings* HTMLDocumentEnd() const { return FEnd.get(); }

    int ShowModal() override;
    bool Start() override;
    void StartPage(TvrComponent* Page, Integer Index) override;
    void ExportObject(TvrComponent* Obj) override;
    void FinishPage(TvrComponent* Page, Integer Index) override;
    void Finish() override;

    // A cell text as written: "&" as "&amp;", a quotation mark as "&quot;", CR LF as "<br>", lone
    // LF dropped, trimmed, "&nbsp;" when empty. With markup not allowed "<" and ">" are escaped too.
    static String EscapeText(const String& utf8, bool markup);
    // Letters and digits kept, every other byte as "%" and two upper-case hexadecimal digits.
    static String UrlEncode(const String& utf8);

private:
    void Init();
    // Writes the matrix's pages as the page file fileName; false, and no file written, when the
    // progress window's Cancel stopped it.
    bool WritePage(const String& fileName, bool singleFile);
    void WriteStyles(TvrExportOut& out);
    // Writes the cell of object `index` in `column` (see vrExportHTML.cpp): the plain road
    // (WritePlainCell) or, for a text of one line, its shortcut; `text` is room for its text.
    void WriteCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell, String& text);
    void WritePlainCell(TvrExportBytes& out, Integer index, Integer colSpan, Integer rowSpan, String& text);
    // Writes a cell's opening without its ">" at p, which has room for OpeningRoom bytes; returns
    // its end.
    char* PutOpening(char* p, Integer styleNo, Integer colSpan, Integer rowSpan) const;
    void WriteContent(TvrExportBytes& out, TvrIEMObject& obj, String& text);
    // Room for any opening: "<td", then colspan and rowspan of ten digits each and a class of
    // eleven characters, 21 bytes each (66 in all).
    static constexpr size_t OpeningRoom = 72;
    // By column, the cell of a text of one line written last (see vrExportHTML.cpp).
    struct TKeptCell;
    std::vector<TKeptCell> FKeptCells;
    String SavePicture(TBitmap& bitmap, const String& stem);
    String ReportTitle() const;
    void Fail(const String& text);
    bool FUseJpeg = true, FUseGif = false;
    std::unique_ptr<TStringList> FBegin = std::make_unique<TStringList>(), FBody = std::make_unique<TStringList>(),
                                 FEnd = std::make_unique<TStringList>();
    std::unique_ptr<TvrIEMatrix> FMatrix;
    std::unique_ptr<TBitmap> FBackground;
    Integer FPageCount = 0, FPicCount = 0;
    String FTarget, FPicFolder, FLinkPrefix, FFramePrefix;
    bool FFailed = false;
};

class TvrHTMLExportDialog : public TvrExportDialog {
    ORV_META(TvrHTMLExportDialog, TvrExportDialog)
    explicit TvrHTMLExportDialog(TComponent* AOwner);

    TCheckBox *StylesCB = nullptr, *PicsSameCB = nullptr, *FixWidthCB = nullptr, *NavigatorCB = nullptr,
              *MultipageCB = nullptr, *BackgrCB = nullptr, *OpenAfterCB = nullptr;
    TLabel* PicturesL = nullptr;
    TComboBox* PFormatCB = nullptr;

    void Fill(TvrHTMLExport& filter);
    void Apply(TvrHTMLExport& filter);
};
