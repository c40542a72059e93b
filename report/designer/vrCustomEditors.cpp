// The designer's start-up registrations of component editors, property editors and hidden
// properties, in the order the lookups rely on: the component-editor lookup takes the last
// registered ancestor, the property-editor lookup scans from the last entry.
#include "report/designer/vrPropEditors.h"

#include "report/designer/vrCustomEditors.h"

#include "gui/Graphics.h"
#include "report/vrClass.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassLine.h"
#include "report/vrClassOptions.h"
#include "report/vrClassSubreport.h"
#include "report/vrDMPClass.h"

namespace vrcustomeditors {

// The registration guard in vrRegisterCustomEditors compares the returned pointer with the
// registered ones, so repeated calls for the same E have to give the same pointer.
template <class E> const TvrPropertyEditorClass* Editor(const char* name) {
    return vrPropertyEditorClassOf<E>(name);
}

// The counterpart for component editors, with the same need for a stable pointer:
// RegisterComponentEditors recognises an earlier run by it.
template <class E> const TvrComponentEditorClass* ComponentEditor(const char* name) {
    return vrComponentEditorClassOf<E>(name);
}

// Since the last registered ancestor wins, general classes are registered before special ones. For
// an object descending from both TvrBand and TvrDataBand, the data band's editor is chosen because
// its entry comes later; swapping the two lines would give it the plain band editor. A new entry
// belongs after those of its base classes.
void RegisterComponentEditors() {
    TvrComponentEditorCollection* r = ComponentEditorRegistry();
    // This class doubles as the marker of an earlier run. It is the first one registered below, so
    // finding it in the registry means that the list has been started before and must not be added
    // again.
    const auto* pageEditor = ComponentEditor<TvrPageEditor>("TvrPageEditor");
    // Once per registry.
    for (int i = 0; i < r->Count(); ++i)
        if (r->Items(i)->EditorClass == pageEditor) return;
    // The memo and line editors are kept in variables because each serves two classes, the
    // ordinary object and its DMP counterpart.
    const auto* memoEditor = ComponentEditor<TvrMemoEditor>("TvrMemoEditor");
    const auto* lineEditor = ComponentEditor<TvrLineEditor>("TvrLineEditor");
    r->Register(&TvrReportPage::StaticClassInfo(), pageEditor);
    // This is the fallback for views without an entry of their own, which is why it precedes the
    // memo, line and picture entries.
    r->Register(&TvrView::StaticClassInfo(), ComponentEditor<TvrViewEditor>("TvrViewEditor"));
    r->Register(&TvrMemoView::StaticClassInfo(), memoEditor);
    r->Register(&TvrSysMemoView::StaticClassInfo(), ComponentEditor<TvrSysMemoEditor>("TvrSysMemoEditor"));
    r->Register(&TvrDMPMemoView::StaticClassInfo(), memoEditor);
    r->Register(&TvrLineView::StaticClassInfo(), lineEditor);
    r->Register(&TvrDMPLineView::StaticClassInfo(), lineEditor);
    r->Register(&TvrPictureView::StaticClassInfo(), ComponentEditor<TvrPictureEditor>("TvrPictureEditor"));
    // The general band entry has to stay ahead of the special band entries that follow it.
    r->Register(&TvrBand::StaticClassInfo(), ComponentEditor<TvrBandEditor>("TvrBandEditor"));
    r->Register(&TvrDataBand::StaticClassInfo(), ComponentEditor<TvrDataBandEditor>("TvrDataBandEditor"));
    r->Register(&TvrHeader::StaticClassInfo(), ComponentEditor<TvrHeaderEditor>("TvrHeaderEditor"));
    r->Register(&TvrPageHeader::StaticClassInfo(), ComponentEditor<TvrPageHeaderEditor>("TvrPageHeaderEditor"));
    r->Register(&TvrPageFooter::StaticClassInfo(), ComponentEditor<TvrPageFooterEditor>("TvrPageFooterEditor"));
    r->Register(&TvrGroupHeader::StaticClassInfo(), ComponentEditor<TvrGroupHeaderEditor>("TvrGroupHeaderEditor"));
    r->Register(&TvrColumnHeader::StaticClassInfo(), ComponentEditor<TvrColumnHeaderEditor>("TvrColumnHeaderEditor"));
    r->Register(&TvrColumnFooter::StaticClassInfo(), ComponentEditor<TvrColumnFooterEditor>("TvrColumnFooterEditor"));
    r->Register(&TvrOverlay::StaticClassInfo(), ComponentEditor<TvrOverlayEditor>("TvrOverlayEditor"));
    r->Register(&TvrDialogControl::StaticClassInfo(), ComponentEditor<TvrDialogControlEditor>("TvrDialogControlEditor"));
    r->Register(&TvrSubreport::StaticClassInfo(), ComponentEditor<TvrSubreportEditor>("TvrSubreportEditor"));
}

} // namespace vrcustomeditors

// Component editors and property editors live in separate registries, each with its own guard. The
// component part therefore runs its check even when the property registry turns out to be filled
// already.
void vrRegisterCustomEditors() {
    using vrcustomeditors::Editor;
    vrcustomeditors::RegisterComponentEditors();
    TvrPropertyEditorCollection* r = PropertyEditorRegistry();
    // Fetched before the guard because it is the marker: it belongs to the first property entry
    // added below. The same editor is used again later for column widths and gaps.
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
    // An entry gives the property's type name, the class it applies to, the property name and the
    // editor. Horizontal measures take the X editor and vertical ones the Y editor, a split kept
    // for all the measures below.
    r->Register("Extended", component, "Left", locX);
    r->Register("Extended", component, "Top", locY);
    r->Register("Extended", component, "Width", locX);
    r->Register("Extended", component, "Height", locY);
    // Paper sizes and margins have their own pair of editors: width and the left and right margins
    // use the X one, height and the top and bottom margins the Y one.
    r->Register("Extended", page, "PaperWidth", paperX);
    r->Register("Extended", page, "PaperHeight", paperY);
    r->Register("Extended", page, "LeftMargin", paperX);
    r->Register("Extended", page, "RightMargin", paperX);
    r->Register("Extended", page, "TopMargin", paperY);
    r->Register("Extended", page, "BottomMargin", paperY);
    // The same editor instance is registered again for the print options' PrintOnSheet below.
    r->Register("Integer", page, "PaperSize", paper);
    // Event properties go through a separate call that takes neither a type name nor a class.
    r->RegisterEventEditor(Editor<TvrEventProperty>("TvrEventProperty"));
    // With no class and no property name the entry is tied to the type alone. The lookup scans
    // from the end, so a narrower entry for the same type has to be registered after the type-wide
    // one, or it would never be reached.
    r->Register("Boolean", nullptr, String(), Editor<TvrBooleanProperty>("TvrBooleanProperty"));
    r->Register("TvrFrame", nullptr, String(), Editor<TvrFrameProperty>("TvrFrameProperty"));
    r->Register("TPicture", nullptr, String(), Editor<TvrPictureProperty>("TvrPictureProperty"));
    r->Register("TBitmap", nullptr, String(), Editor<TvrBitmapProperty>("TvrBitmapProperty"));
    r->Register("TvrDataSet", nullptr, String(), Editor<TvrDataSetProperty>("TvrDataSetProperty"));
    r->Register("String", &TvrView::StaticClassInfo(), "DataField", Editor<TvrDataFieldProperty>("TvrDataFieldProperty"));
    r->Register("TStrings", nullptr, String(), Editor<TvrStringsProperty>("TvrStringsProperty"));
    // The memo text is registered under TWideStrings, a different type name from the TStrings
    // entry above, so the two do not compete.
    r->Register("TWideStrings", &TvrCustomMemoView::StaticClassInfo(), "Memo", Editor<TvrMemoProperty>("TvrMemoProperty"));
    r->Register("TBrushStyle", nullptr, String(), Editor<TvrBrushProperty>("TvrBrushProperty"));
    r->Register("TvrFrameStyle", nullptr, String(), Editor<TvrFrameStyleProperty>("TvrFrameStyleProperty"));
    // One editor serves DisplayFormat on both memo classes, which are registered one by one. Style
    // below is registered for TvrMemoView only.
    const auto* displayFormat = Editor<TvrDisplayFormatProperty>("TvrDisplayFormatProperty");
    r->Register("String", &TvrMemoView::StaticClassInfo(), "DisplayFormat", displayFormat);
    r->Register("String", &TvrDMPMemoView::StaticClassInfo(), "DisplayFormat", displayFormat);
    r->Register("String", &TvrMemoView::StaticClassInfo(), "Style", Editor<TvrStyleProperty>("TvrStyleProperty"));
    r->Register("Extended", &TvrDataBand::StaticClassInfo(), "ColumnWidth", locX);
    r->Register("Extended", &TvrDataBand::StaticClassInfo(), "ColumnGap", locX);
    r->Register("String", &TvrPrintOptions::StaticClassInfo(), "Printer", Editor<TvrPrinterProperty>("TvrPrinterProperty"));
    r->Register("Integer", &TvrPrintOptions::StaticClassInfo(), "PrintOnSheet", paper);
    // These three name a property but no class, so they are bound by type and property name alone.
    // The gap and the width are horizontal and take the X editor, the height takes the Y editor.
    r->Register("Extended", nullptr, "NextCrossGap", locX);
    r->Register("Extended", nullptr, "AddWidth", locX);
    r->Register("Extended", nullptr, "AddHeight", locY);

    // The names form one list separated by semicolons. The string pieces are joined by the
    // compiler without anything between them, so each piece but the last must end in a semicolon;
    // without it "DataSetName" and "DotMatrixReport" would merge into one unknown name.
    r->HideProperties(&TvrReport::StaticClassInfo(),
                      "DefaultLanguage;IniFile;Name;Preview;ScriptLanguage;ScriptText;Tag;Variables;DataSetName;"
                      "DotMatrixReport;OldStyleProgress;ShowProgress;StoreInDFM;ParentReport");
    r->HideProperties(&TvrEngineOptions::StaticClassInfo(),
                      "NewSilentMode;MaxMemSize;PrintIfEmpty;SilentMode;TempDir;UseFileCache");
    r->HideProperties(&TvrPreviewOptions::StaticClassInfo(),
                      "AllowEdit;Buttons;DoubleBuffered;Maximized;MDIChild;Modal;ShowCaptions;Zoom;ZoomMode");
    r->HideProperties(&TvrReportOptions::StaticClassInfo(), "CreateDate;LastChange;Compressed;Password");
    // ColumnWidth is hidden for the page, while the data band's property of that name has its own
    // editor registered above.
    r->HideProperties(page, "Bin;BinOtherPages;ColumnWidth;ColumnPositions;DataSetName;HGuides;VGuides");
    r->HideProperties(&TvrDMPPage::StaticClassInfo(), "BackPicture;Color;Font;Frame");
    r->HideProperties(&TvrReportComponent::StaticClassInfo(), "GroupIndex");
    // DataSetName is listed separately for the report, the page, the view and the data band.
    r->HideProperties(&TvrView::StaticClassInfo(), "DataSetName");
    r->HideProperties(&TvrBand::StaticClassInfo(), "Vertical");
    r->HideProperties(&TvrDataBand::StaticClassInfo(), "DataSetName");
    r->HideProperties(&TvrGroupHeader::StaticClassInfo(), "DrillName");
    r->HideProperties(&TFont::StaticClassInfo(), "Height;Pitch");
    r->HideProperties(&TvrHighlight::StaticClassInfo(), "Active");
    r->HideProperties(&TvrPictureView::StaticClassInfo(), "ImageIndex");
    r->HideProperties(&TvrSubreport::StaticClassInfo(), "Page");
    // Left and Top are hidden for data pages, although editors for these names are registered on
    // TvrComponent above.
    r->HideProperties(&TvrDataPage::StaticClassInfo(), "Left;Tag;Top;Visible");
    r->HideProperties(&TvrCustomMemoView::StaticClassInfo(), "FirstParaBreak;LastParaBreak");
}
