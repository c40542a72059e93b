// Report printing through layout files in Qr beside the program, with the data module's report
// data sets "vrDM" (master) and "vrDD" (detail), and the components the data module owns for it.
//
// ShowLayoutReport shows the report in its preview (TvrReport::ShowReport: modal, the pages built
// inside the preview's loop), from which the user prints, saves or exports, its figures in the
// office's display formats (ApplyReportFieldFormats); DesignLayoutReport
// opens the layout in the report designer (TvrReport::DesignReport).
#include "app/core/DataDm.h"
#include "app/core/ListNotRead.h"
#include "app/core/ReportFieldFormats.h"

#include "gridprint/PrnDbggx.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrDesgnForm.h"
#include "report/export/vrDMPExport.h"
#include "report/export/vrExportCSV.h"
#include "report/export/vrExportDBF.h"
#include "report/export/vrExportHTML.h"
#include "report/export/vrExportImage.h"
#include "report/export/vrExportRTF.h"
#include "report/export/vrExportTXT.h"
#include "report/export/vrExportText.h"
#include "report/export/vrExportXML.h"
#include "report/export/vrrcExports.h"
#include "report/vrClass.h"
#include "report/vrClassDesigner.h"
#include "report/vrDBSet.h"
#include "rtl/FileUtils.h"

namespace {

TvrDBDataset* NewReportDataSet(TComponent* owner, const String& name, const String& userName) {
    auto* dataSet = new TvrDBDataset(owner);
    dataSet->SetName(name);
    dataSet->SetUserName(userName);
    return dataSet;
}

// Loads the layout file (a missing file gives an empty report and no message) and binds the data.
void LoadLayoutReport(TvrReport* report, const String& file, TvrDBDataset* master, TDataSet* masterData,
                      TvrDBDataset* detail, TDataSet* detailData) {
    // The classes a layout names are registered once, before the first layout loads.
    vrStartUp();
    report->LoadFromFile(IncludeTrailingPathDelimiter(ProgramFolder()) + "Qr/" + file);
    master->SetDataSet(masterData);
    detail->SetDataSet(detailData);
}

// The designer class until the designer's start-up has run: runs it (it enters the designer
// window's own class) and makes the designer through that.
TvrCustomDesigner* DesignerOnFirstUse(TComponent* owner, TvrReport* report, bool previewDesigner) {
    vrDesignerStartUp();
    const TvrDesignerClass designer = vrDesignerClass();
    // A start-up that had run before (and a class cleared since) enters nothing: no designer.
    using TFunction = TvrCustomDesigner* (*)(TComponent*, TvrReport*, bool);
    const TFunction* self = designer.target<TFunction>();
    if (!designer || (self && *self == &DesignerOnFirstUse)) return nullptr;
    return designer(owner, report, previewDesigner);
}

} // namespace

void TdmData::CreatePrintComponents() {
    vrDBDataSet1 = NewReportDataSet(this, "vrDBDataSet1", "vrDM");
    vrDBDataset2 = NewReportDataSet(this, "vrDBDataset2", "vrDD");
    pDBGgrid = new TPrintDBGridGx(this);
    pDBGgrid->SetName("pDBGgrid");
    pDBGgrid->SetOptions(pghFitGridToPageWidth | pghColored | pghFitingByColWidths);
    pDBGgrid->SetUnits(MM);
    // The export texts are in the resources before any filter is made.
    vrLoadExportStrings();
    vrXMLExport1 = new TvrXMLExport(this);
    vrXMLExport1->SetName("vrXMLExport1");
    vrCSVExport1 = new TvrCSVExport(this);
    vrCSVExport1->SetName("vrCSVExport1");
    vrCSVExport1->Separator = ";";
    vrDBFExport1 = new TvrDBFExport(this);
    vrDBFExport1->SetName("vrDBFExport1");
    vrHTMLExport1 = new TvrHTMLExport(this);
    vrHTMLExport1->SetName("vrHTMLExport1");
    vrBMPExport1 = new TvrBMPExport(this);
    vrBMPExport1->SetName("vrBMPExport1");
    vrJPEGExport1 = new TvrJPEGExport(this);
    vrJPEGExport1->SetName("vrJPEGExport1");
    vrGIFExport1 = new TvrGIFExport(this);
    vrGIFExport1->SetName("vrGIFExport1");
    // Dot-matrix reports print through this one.
    vrDotMatrixExport1 = new TvrDotMatrixExport(this);
    vrDotMatrixExport1->SetName("vrDotMatrixExport1");
    vrTXTExport1 = new TvrTXTExport(this);
    vrTXTExport1->SetName("vrTXTExport1");
    vrSimpleTextExport1 = new TvrSimpleTextExport(this);
    vrSimpleTextExport1->SetName("vrSimpleTextExport1");
    vrRTFExport1 = new TvrRTFExport(this);
    vrRTFExport1->SetName("vrRTFExport1");
    // Each print window's design entry opens the designer window. Its registrations (object
    // classes, editors, wizards, its string tables) are made when a designer is first asked for,
    // not at every start.
    if (!vrDesignerClass()) vrDesignerClass() = DesignerOnFirstUse;
    vrDesigner1 = new TvrDesigner(this);
    vrDesigner1->SetName("vrDesigner1");
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-13);
    vrDesigner1->SetDefaultFont(&font);
}

void TdmData::ShowLayoutReport(TvrReport* report, const String& file, TDataSet* master, TDataSet* detail) {
    ShowLayoutReport(report, file, master, detail, nullptr);
}

void TdmData::ShowLayoutReport(TvrReport* report, const String& file, TDataSet* master, TDataSet* detail,
                               const std::function<void(TvrReport* report)>& beforePreparing) {
    // A list that could not be read prints no report, as if it had no rows.
    if (TellListNotRead(master) || TellListNotRead(detail)) return;
    LoadLayoutReport(report, file, vrDBDataSet1, master, vrDBDataset2, detail);
    // The figures print as the lists show them, in the office's formats; the layout file keeps its
    // own (the designer shows and saves what the file holds).
    const std::map<String, TDataSet*> dataSets{{vrDBDataSet1->UserName(), master},
                                               {vrDBDataset2->UserName(), detail}};
    ApplyReportFieldFormats(report, dataSets);
    // The detail's rows of each master row print their unset dates empty too.
    const TNotSetDatesEmptyWhilePrinting datesEmpty(dataSets);
    if (beforePreparing) beforePreparing(report);
    report->ShowReport(true);
}

void TdmData::DesignLayoutReport(TvrReport* report, const String& file, TDataSet* master, TDataSet* detail) {
    LoadLayoutReport(report, file, vrDBDataSet1, master, vrDBDataset2, detail);
    report->DesignReport();
}
