// The RTF export: the filter, which gathers the exported pages into the cell matrix and writes the
// document at its end (the writer: vrExportRTFDocument.h; the dialog: vrExportRTFDialog.cpp).
//
// The document, in the order written (CRLF: the bytes CR LF):
//   document   = "{\rtf1\ansi" CRLF fonttable colortable info section(0) body tiny "\par" CRLF "}" CRLF
//   fonttable  = "{\fonttbl" ("{\f" n "\fcharset" charset " " name ";}")* "}" CRLF, lines cut
//                before 255 bytes; the fonts and colours in the order the cells first bring them
//   colortable = "{\colortbl;" ("\red" r "\green" g "\blue" b ";")* "}" CRLF, lines cut likewise
//   info       = "{\info{\title " title "}{\author " Creator "}{\creatim\yr" .. "\min" nn "}}" CRLF
//   section    = "\pgwsxn" w "\pghsxn" h "\marglsxn" .. "\margbsxn" b ["\headery" t "\footery" b]
//                CRLF ["\lndscpsxn" CRLF] [header footer]
//   header     = "{\header " CRLF row* tiny "\par}" CRLF, footer likewise (HeaderFooterMode
//                hfPrint, see below)
//   body       = (row | tiny "\sect" CRLF section tiny "\par" CRLF)*   a section where a page begins
// With the page header and footer as the document's (hfPrint) and page breaks, each page is a
// section that stands its rows where the page has them (WritePageSections): its header group holds
// the rows of the page header's band where that band holds the page's first rows ("headery" its
// top, the body's margin its bottom), its footer group those of the page footer's band where that
// holds its last rows ("footery" its bottom, the body's margin its top); a page header below
// another band (under the first page's title) is body. A page without a header of its own has an
// empty group where the section before shows one, or goes on with it where the export leaves the
// pages' headers out. The rows are as high as on the page (their edges rounded, not their
// heights), the first and last of each table lower by what a word processor takes around them: the
// paragraph a section opens with, the one that ends the section or group, and the last row's bottom
// border, which it draws below the table. Without page breaks the document is one section, with
// the first page's header that there is and the last page's footer, its margins grown by their
// rows; the body leaves their rows out.
//   tiny       = "\pard\plain\fs1\sl-1\slmult0"   a paragraph of the least height (TinyParagraph)
//   row        = definition "\pard\intbl" CRLF cell+ "\pard\intbl{" definition "\row}" CRLF
//                one a matrix row with a cell of the pass; a row without one is left out
//   definition = "\trowd\trrh" ["-"] height "\trgaph15" celldef*     (MakeRowDefinition)
//   celldef    = ("\clvmrg" | ["\clvmgf"] ["\clcbpat" fill] "\clvertal" ("t" | "c" | "b")) borders
//                "\cltxlrtb\cellx" right      "\clvmrg": continued; "\clvmgf": opens a span of rows
//   cell       = text cell    alignment "{" font part [paragraph part] " " text "\cell}"
//                             (PutTextCell); text as vrRTFEncode writes it, or with markup the
//                             tags' switches ("\b ", "\i0 ", "\cf" n " " ..) before each
//                             character and "\plain" at the end
//              | picture      "{\sb0\li0\sl0\slmult0 {\pict" ... "}\cell}" CRLF (PictureCell)
//              | continued    "{\fs" min(height / 15, 20) "\cell}"   a later row of an object
//                             that spans rows
// An object's cell is written in the first row and column of its placement; the cells to its
// right in that row add nothing, and its first column in the rows below is a continued cell.
#include "report/export/vrExportRTF.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportRTFDocument.h"
#include "report/vrClassBand.h"
#include "report/vrClassReport.h"
#include "rtl/ScopeGuards.h"

#include <exception>
#include <memory>

ORV_META_IMPL(TvrRTFExport)
void TvrRTFExport::DeclareMeta(meta::Class<TvrRTFExport>& c) {
    using T = TvrRTFExport;
    c.Property("ExportEMF", &T::ExportEMF, &T::ExportEMF).Default(true);
    c.Property("ExportPageBreaks", &T::ExportPageBreaks, &T::ExportPageBreaks).Default(true);
    c.Property("ExportPictures", &T::ExportPictures, &T::ExportPictures).Default(true);
    c.Property("OpenAfterExport", &T::OpenAfterExport, &T::OpenAfterExport).Default(false);
    c.Property("Wysiwyg", &T::Wysiwyg, &T::Wysiwyg).Default(true);
    c.Property("Creator", &T::Creator, &T::Creator);
    c.Property("SuppressPageHeadersFooters", &T::SuppressPageHeadersFooters, &T::SuppressPageHeadersFooters)
        .Default(false);
    c.Property("HeaderFooterMode", &T::HeaderFooterMode, &T::HeaderFooterMode).Default(hfText);
    c.Property("AutoSize", &T::AutoSize, &T::AutoSize).Default(false);
}

TvrRTFExport::TvrRTFExport(TComponent* AOwner) : TvrCustomExportFilter(AOwner) {
    Init();
}

TvrRTFExport::TvrRTFExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    Init();
}

void TvrRTFExport::Init() {
    ShowDialog = true;
    vrNameFilter(*this, 8504, 8505, "RTFexport");
}

int TvrRTFExport::ShowModal() {
    return TvrExportDialog::Run<TvrRTFExportDialog>(*this);
}

bool TvrRTFExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    FMatrix = std::make_unique<TvrIEMatrix>();
    TvrIEMatrix& m = *FMatrix;
    m.ProgressWindow = ShowProgress;
    m.MergeTolerance = Wysiwyg ? 0.5L : 10.0L;
    m.RotatedAsPicture = true;
    m.Backdrop = true;
    m.BackdropCropped = true;
    // A page's section has its top margin: the room above the page's highest object is no row of
    // its own (it would push the page's last rows onto another page).
    m.PageGaps = false;
    m.MetafilePictures = ExportEMF;
    FPagePlaces.clear();
    FPlaces = TvrRTFPagePlaces();
    return true;
}

void TvrRTFExport::ExportObject(TvrComponent* Obj) {
    if (!FMatrix || !Obj) return;
    struct TKind {
        bool Header = false, Footer = false, View = false, Memo = false;
    };
    const TKind kind = vrClassAnswer(*Obj, [Obj] {
        return TKind{vrClassCast<TvrPageHeader>(Obj) != nullptr, vrClassCast<TvrPageFooter>(Obj) != nullptr,
                     vrClassCast<TvrView>(Obj) != nullptr, vrClassCast<TvrCustomMemoView>(Obj) != nullptr};
    });
    if (kind.Header) {
        FMatrix->SetHeaderBand(static_cast<TvrPageHeader*>(Obj));
        FPlaces.Header = true;
        FPlaces.HeaderTop = Obj->AbsTop();
        FPlaces.HeaderBottom = FPlaces.HeaderTop + Obj->Height();
    }
    if (kind.Footer) {
        FMatrix->SetFooterBand(static_cast<TvrPageFooter*>(Obj));
        FPlaces.Footer = true;
        FPlaces.FooterTop = Obj->AbsTop();
        FPlaces.FooterBottom = FPlaces.FooterTop + Obj->Height();
    }
    if (!kind.View) return; // (a band is no view)
    auto* view = static_cast<TvrView*>(Obj);
    if (!view->Printable && !ExportNotPrintable) return;
    if (kind.Memo || ExportPictures) FMatrix->AddObject(view);
}

void TvrRTFExport::FinishPage(TvrComponent* Page, Integer Index) {
    if (!FMatrix) return;
    // The page's objects lie in the matrix below the pages before, by the offset the page began at.
    const Extended offset = FMatrix->PageOffsetY;
    vrAddPageRecord(*FMatrix, Page, Index);
    if (const TvrIEMPage* record = FMatrix->PageByIndex(FMatrix->PageCount() - 1))
        FPlaces.ObjectsTop = record->TopY - offset;
    FPagePlaces.push_back(FPlaces);
    FPlaces = TvrRTFPagePlaces();
    // A page's header and footer name the objects of that page alone: the page and its bands go
    // once it is exported, and a band of a later page may be made where one of them was.
    FMatrix->SetHeaderBand(nullptr);
    FMatrix->SetFooterBand(nullptr);
}

void TvrRTFExport::Finish() {
    // The matrix goes however the export ends; while an error passes, nothing is written.
    const TScopeExit forget([this] { FMatrix.reset(); });
    if (!FMatrix || std::uncaught_exceptions() > 0) return;
    try {
        FMatrix->Prepare();
        TvrExportFile file(FTarget);
        vrRTF::TRTFDocument(*this, *FMatrix, FPagePlaces).Write(file.Stream());
        file.Commit();
        if (OpenAfterExport) vrOpenExportedFile(Report, FTarget);
    } catch (const Exception& e) {
        vrExportError(Report, e.Message());
    }
}
