// TvrRTFExport: a prepared report as one RTF document. The cell matrix lays the objects of all
// pages out in rows and columns; each matrix row becomes a table row whose cells carry the texts
// (font, colour, borders, fill, vertical alignment, markup) or the pictures as embedded
// metafiles. Pages become sections with their sizes and margins; page header and footer bands may
// become the document's header and footer. The document is written in Finish, under a temporary
// name, and renamed when complete.
#pragma once

#include "report/export/vrExportDialog.h"
#include "report/export/vrExportMatrix.h"
#include "report/vrClassCollaborators.h"

#include <memory>
#include <vector>

class TComboBox;

enum TvrHeaderFooterMode { hfText, hfPrint, hfNone };
ORV_ENUM(TvrHeaderFooterMode, hfText, hfPrint, hfNone)

// A text as RTF writes it: "\", "{" and "}" escaped, a CR before an LF that is not the last
// character preceded by "\line", code units from 128 as "\u" + signed decimal + "\'3f".
String vrRTFEncode(const WideString& text);

// Where a prepared page's page header and footer bands lie on its paper and where its highest
// object does (report units from the paper's top edge): a page's section puts its header, body
// and footer there. A band the page did not export is absent.
struct TvrRTFPagePlaces {
    Extended ObjectsTop = 0;
    bool Header = false, Footer = false;
    Extended HeaderTop = 0, HeaderBottom = 0, FooterTop = 0, FooterBottom = 0;
};

class TvrRTFExport : public TvrCustomExportFilter {
    ORV_META(TvrRTFExport, TvrCustomExportFilter)
    explicit TvrRTFExport(TComponent* AOwner);
    explicit TvrRTFExport(TUnlisted);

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
    void Init();

    std::unique_ptr<TvrIEMatrix> FMatrix;
    String FTarget;
    // By exported page, where its bands and objects lie; and those of the page being exported.
    std::vector<TvrRTFPagePlaces> FPagePlaces;
    TvrRTFPagePlaces FPlaces;
};

class TvrRTFExportDialog : public TvrExportDialog {
    ORV_META(TvrRTFExportDialog, TvrExportDialog)
    explicit TvrRTFExportDialog(TComponent* AOwner);

    TLabel* HeadFootL = nullptr;
    TComboBox* PColontitulCB = nullptr;
    TCheckBox *WCB = nullptr, *PageBreaksCB = nullptr, *PicturesCB = nullptr, *ContinuousCB = nullptr,
              *OpenCB = nullptr;
    // Shown while the header and footer mode is chosen without page breaks: the document is then
    // one section, with one header and footer, whose page numbers do not count.
    TLabel* PrintNoteL = nullptr;

    void Fill(TvrRTFExport& filter);
    void Apply(TvrRTFExport& filter);
    void ShowPrintNote();
};
