// TvrXMLExport: the prepared report as one spreadsheet XML document: a style per cell style of
// the matrix, worksheets cut as Split says, merged cells for objects that span several cells,
// numbers as numeric cells, row page breaks, and the margins and orientation of the first page.
// Written under a temporary name and renamed when complete; with OpenExcelAfterExport the
// desktop's program opens it.
#pragma once

#include "report/export/vrExportDialog.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrix.h"
#include "report/vrClassCollaborators.h"

#include <memory>
#include <vector>

enum TvrSplitToSheet { ssNotSplit, ssRPages, ssPrintOnPrev, ssRowsCount };
ORV_ENUM(TvrSplitToSheet, ssNotSplit, ssRPages, ssPrintOnPrev, ssRowsCount)

class TvrXMLExport : public TvrCustomExportFilter {
    ORV_META(TvrXMLExport, TvrCustomExportFilter)
    explicit TvrXMLExport(TComponent* AOwner);
    explicit TvrXMLExport(TUnlisted);

    bool ExportStyles = true;
    bool ExportPageBreaks = true;
    bool OpenExcelAfterExport = false;
    bool Wysiwyg = true;
    bool Background = true;
    String Creator = "ZezuDerevu";
    bool EmptyLines = true;
    TvrSplitToSheet Split = ssNotSplit;
    Integer RowsCount() const { return FRowsCount; }
    // Above 0 also sets Split to ssRowsCount; 0 or less stores 0 and sets ssNotSplit.
    void SetRowsCount(Integer value);

    int ShowModal() override;
    bool Start() override;
    void ExportObject(TvrComponent* Obj) override;
    void FinishPage(TvrComponent* Page, Integer Index) override;
    void Finish() override;

    // A number format of the report ("%2.2f") as the spreadsheet's ("0.00").
    static String ConvertNumberFormat(const String& format);
    // A text escaped for an XML element or attribute, or with cell for a cell (the rules open the .cpp).
    static String EscapeText(const String& text, bool cell = false);

private:
    void WriteDocument(TvrExportFile& file);
    String SheetName(const String& raw, Integer q);
    // A cell's bytes (WritePlainCell, or the shortcut WriteKeptCell for a text of one line).
    void WriteCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell);
    void WritePlainCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell);
    void WriteKeptCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell);
    // A cell's opening "<Cell ss:Index=... >".
    void PutOpening(TvrExportBytes& out, Integer column, Integer styleNo, const TvrIEMCell& cell) const;

    std::unique_ptr<TvrIEMatrix> FMatrix;
    String FTarget;
    Integer FRowsCount = 0;
    std::vector<String> FSheetNames;
    // By column, the Data element WriteKeptCell wrote last, its stored characters and style.
    struct TKeptData {
        const unsigned char* Chars = nullptr;
        size_t Length = 0;
        Integer StyleNo = -1;
        TvrExportBytes Data;
    };
    std::vector<TKeptData> FKept;
    String FText;             // a cell's text, its room kept
    TvrExportBytes FCellBytes; // a cell by the plain road, to compare with its shortcut
};

class TvrXMLExportDialog : public TvrExportDialog {
    ORV_META(TvrXMLExportDialog, TvrExportDialog)
    explicit TvrXMLExportDialog(TComponent* AOwner);

    TCheckBox *ContinuousCB = nullptr, *PageBreaksCB = nullptr, *WCB = nullptr, *BackgrCB = nullptr;
    TCheckBox* OpenExcelCB = nullptr;
    TGroupBox* SplitToSheetGB = nullptr;
    TRadioButton *NotSplitRB = nullptr, *RPagesRB = nullptr, *PrintOnPrevRB = nullptr, *RowsCountRB = nullptr;
    TEdit* ERows = nullptr;

    void Fill(TvrXMLExport& filter);
    // After OK: the filter's settings from the controls.
    void Apply(TvrXMLExport& filter);
    // A rows count that is no number keeps the dialog open with a message.
    bool CanClose() override;
};
