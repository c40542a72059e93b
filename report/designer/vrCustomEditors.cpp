// The designer's start-up registrations of property editors and hidden properties, in the order
// the lookup relies on: it scans from the last entry.
#include "report/designer/vrPropEditors.h"

#include "gui/Graphics.h"
#include "report/vrClass.h"
#include "report/vrClassOptions.h"
#include "report/vrClassSubreport.h"
#include "report/vrDMPClass.h"

namespace vrcustomeditors {

template <class E> const TvrPropertyEditorClass* Editor(const char* name) {
    return vrPropertyEditorClassOf<E>(name);
}

} // namespace vrcustomeditors

void vrRegisterCustomEditors() {
    using vrcustomeditors::Editor;
    TvrPropertyEditorCollection* r = PropertyEditorRegistry();
    const auto* locX = Editor<TvrLocSizeXProperty>("TvrLocSizeXProperty");
    // Once per registry.
    for (int i = 0; i < r->Count(); ++i)
        if (r->Items(i)->EditorClass == locX) return;
    const auto* locY = Editor<TvrLocSizeYProperty>("TvrLocSizeYProperty");
    const auto* paperX = Editor<TvrPaperXProperty>("TvrPaperXProperty");
    const auto* paperY = Editor<TvrPaperYProperty>("TvrPaperYProperty");
    const auto* paper = Editor<TvrPaperProperty>("TvrPaperProperty");
    const meta::TClassInfo* component = &TvrComponent::StaticClassInfo();
    const meta::TClassInfo* page = &TvrReportPage::StaticClassInfo();
    r->Register("Extended", component, "Left", locX);
    r->Register("Extended", component, "Top", locY);
    r->Register("Extended", component, "Width", locX);
    r->Register("Extended", component, "Height", locY);
    r->Register("Extended", page, "PaperWidth", paperX);
    r->Register("Extended", page, "PaperHeight", paperY);
    r->Register("Extended", page, "LeftMargin", paperX);
    r->Register("Extended", page, "RightMargin", paperX);
    r->Register("Extended", page, "TopMargin", paperY);
    r->Register("Extended", page, "BottomMargin", paperY);
    r->Register("Integer", page, "PaperSize", paper);
    r->RegisterEventEditor(Editor<TvrEventProperty>("TvrEventProperty"));
    r->Register("Boolean", nullptr, String(), Editor<TvrBooleanProperty>("TvrBooleanProperty"));
    // The frame, picture and bitmap editors (dialogs) come here.
    r->Register("TvrDataSet", nullptr, String(), Editor<TvrDataSetProperty>("TvrDataSetProperty"));
    r->Register("String", &TvrView::StaticClassInfo(), "DataField", Editor<TvrDataFieldProperty>("TvrDataFieldProperty"));
    // The string-list and memo editors (dialogs) come here.
    r->Register("TBrushStyle", nullptr, String(), Editor<TvrBrushProperty>("TvrBrushProperty"));
    r->Register("TvrFrameStyle", nullptr, String(), Editor<TvrFrameStyleProperty>("TvrFrameStyleProperty"));
    // The display-format editors (dialogs) come here.
    r->Register("String", &TvrMemoView::StaticClassInfo(), "Style", Editor<TvrStyleProperty>("TvrStyleProperty"));
    r->Register("Extended", &TvrDataBand::StaticClassInfo(), "ColumnWidth", locX);
    r->Register("Extended", &TvrDataBand::StaticClassInfo(), "ColumnGap", locX);
    r->Register("String", &TvrPrintOptions::StaticClassInfo(), "Printer", Editor<TvrPrinterProperty>("TvrPrinterProperty"));
    r->Register("Integer", &TvrPrintOptions::StaticClassInfo(), "PrintOnSheet", paper);
    r->Register("Extended", nullptr, "NextCrossGap", locX);
    r->Register("Extended", nullptr, "AddWidth", locX);
    r->Register("Extended", nullptr, "AddHeight", locY);

    r->HideProperties(&TvrReport::StaticClassInfo(),
                      "DefaultLanguage;IniFile;Name;Preview;ScriptLanguage;ScriptText;Tag;Variables;DataSetName;"
                      "DotMatrixReport;OldStyleProgress;ShowProgress;StoreInDFM;ParentReport");
    r->HideProperties(&TvrEngineOptions::StaticClassInfo(),
                      "NewSilentMode;MaxMemSize;PrintIfEmpty;SilentMode;TempDir;UseFileCache");
    r->HideProperties(&TvrPreviewOptions::StaticClassInfo(),
                      "AllowEdit;Buttons;DoubleBuffered;Maximized;MDIChild;Modal;ShowCaptions;Zoom;ZoomMode");
    r->HideProperties(&TvrReportOptions::StaticClassInfo(), "CreateDate;LastChange;Compressed;Password");
    r->HideProperties(page, "Bin;BinOtherPages;ColumnWidth;ColumnPositions;DataSetName;HGuides;VGuides");
    r->HideProperties(&TvrDMPPage::StaticClassInfo(), "BackPicture;Color;Font;Frame");
    r->HideProperties(&TvrReportComponent::StaticClassInfo(), "GroupIndex");
    r->HideProperties(&TvrView::StaticClassInfo(), "DataSetName");
    r->HideProperties(&TvrBand::StaticClassInfo(), "Vertical");
    r->HideProperties(&TvrDataBand::StaticClassInfo(), "DataSetName");
    r->HideProperties(&TvrGroupHeader::StaticClassInfo(), "DrillName");
    r->HideProperties(&TFont::StaticClassInfo(), "Height;Pitch");
    r->HideProperties(&TvrHighlight::StaticClassInfo(), "Active");
    r->HideProperties(&TvrPictureView::StaticClassInfo(), "ImageIndex");
    r->HideProperties(&TvrSubreport::StaticClassInfo(), "Page");
    r->HideProperties(&TvrDataPage::StaticClassInfo(), "Left;Tag;Top;Visible");
    r->HideProperties(&TvrCustomMemoView::StaticClassInfo(), "FirstParaBreak;LastParaBreak");
}
