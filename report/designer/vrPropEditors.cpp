// The designer's property editors.
#include "report/designer/vrPropEditors.h"

#include "classes/MetaProps.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/vrClass.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "report/vrUnicodeUtils.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"

#include <cmath>

namespace vrpropeditors {

// Centimetres are the fallback when the object is null or is not a designer host.
TvrRulerUnits UnitsOf(TObject* designer) {
    auto* host = dynamic_cast<TvrDesignerHost*>(designer);
    return host ? host->Units() : ruCM;
}

// Whole numbers without decimals, others with exactly two.
String UnitText(Extended v) {
    // The tolerance lets a value that a unit conversion has left a hair off still count as whole:
    // 3.0000000001 gives 3, while 2.5 gives 2.50.
    if (std::fabs(v - std::nearbyint(v)) < 1e-9) return FloatToStrF(std::nearbyint(v), TFloatFormat::ffFixed, 18, 0);
    return FloatToStrF(v, TFloatFormat::ffFixed, 18, 2);
}

// The text object's text becomes its field reference when it is bound to a field.
void RebuildFieldText(TPersistent* obj) {
    auto* memo = dynamic_cast<TvrCustomMemoView*>(obj);
    // Anything but a text object bound to a field is left untouched. For a data set Orders and a
    // field City the text becomes [Orders."City"].
    if (!memo || !memo->IsDataField()) return;
    const String text = "[" + memo->DataSet()->UserName() + ".\"" + memo->DataField + "\"]";
    memo->Memo()->SetText(Utf8ToWide(text));
}

TvrReport* ReportOf(const TvrPropertyEditor& e) {
    TvrComponent* c = e.GetReportComponent();
    return c ? c->GetReport() : nullptr;
}

// A check mark of three stacked polylines through the three points.
void CheckMark(TCanvas* c, TPoint a, TPoint b, TPoint d) {
    c->Pen()->SetColor(clBlack);
    for (int k = 0; k < 3; ++k)
        c->Polyline({Point(a.X, a.Y + k), Point(b.X, b.Y + k), Point(d.X, d.Y + k)});
}

int CheckIndent() {
    return Screen()->PixelsPerInch() > 96 ? 2 : 0;
}

// A sample line of a frame style, 32 pixels from x at height y.
void SampleLine(TCanvas* c, int style, int x, int y) {
    c->Pen()->SetColor(clBlack);
    // Two lines of one pixel at y - 1 and y + 1, with the gap between them at y.
    if (style == fsDouble) {
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetWidth(1);
        c->MoveTo(x, y - 1);
        c->LineTo(x + 32, y - 1);
        c->MoveTo(x, y + 1);
        c->LineTo(x + 32, y + 1);
    } else {
        // The two styles past the pen's own are drawn dotted (alternate dots) and solid (squares).
        static const TPenStyle pens[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psSolid, psDot, psSolid};
        // A style outside 0 to 7 is drawn solid instead of reading past the table.
        c->Pen()->SetStyle(pens[style >= 0 && style < 8 ? style : 0]);
        c->Pen()->SetWidth(2);
        c->MoveTo(x, y);
        c->LineTo(x + 32, y);
    }
    // The pen belongs to the caller's canvas, so its style and width go back to plain for the next
    // drawing. The colour stays black.
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
}

// Owner-drawn items may come from a list box or a combo box, which share no canvas accessor here.
// Any other control gives null, and the callers then draw nothing further.
TCanvas* ListCanvas(TWinControl* list) {
    if (auto* box = dynamic_cast<TCustomListBox*>(list)) return box->Canvas();
    if (auto* combo = dynamic_cast<TCustomComboBox*>(list)) return combo->Canvas();
    return nullptr;
}

String ListEntry(TWinControl* list, Integer index) {
    TStrings* items = nullptr;
    if (auto* box = dynamic_cast<TCustomListBox*>(list)) items = box->Items();
    if (auto* combo = dynamic_cast<TCustomComboBox*>(list)) items = combo->Items();
    // An index outside the list gives an empty string, so callers need no check of their own.
    return items && index >= 0 && index < items->Count() ? items->Strings(index) : String();
}

} // namespace vrpropeditors

using namespace vrpropeditors;

// --- positions, sizes, paper ------------------------------------------------------------------------

String TvrLocSizeXProperty::ValueText() {
    // The property is kept in pixels at 96 to the inch, whatever unit is shown: 96 reads as 2.54
    // in centimetres, 1 in inches and 96 in pixels. The text is rounded to two decimals, so it may
    // carry less than the value: 100 pixels show as 2.65.
    const Extended v = GetFloatValue();
    switch (UnitsOf(Designer())) {
    case ruCM: return UnitText(v / 96 * 2.54);
    case ruInches: return UnitText(v / 96);
    case ruPixels: return UnitText(v);
    case ruChars: return UnitText(v / Ratio);
    }
    return UnitText(v);
}

void TvrLocSizeXProperty::ApplyValueText(const String& Text) {
    // The reverse of ValueText, unit by unit; a factor changed in one has to change in the other.
    // In centimetres, 2.54 is stored as 96.
    Extended v = StrToFloatLoose(Text);
    switch (UnitsOf(Designer())) {
    case ruCM: v = v * 96 / 2.54; break;
    case ruInches: v = v * 96; break;
    case ruPixels: break;
    case ruChars: v = v * Ratio; break;
    }
    SetFloatValue(v);
}

String TvrPaperXProperty::ValueText() {
    // Paper sizes are kept in millimetres, unlike the pixels of TvrLocSizeXProperty. A width of
    // 210 shows as 21 in centimetres, 8.27 in inches and 793.70 in pixels.
    const Extended v = GetFloatValue();
    switch (UnitsOf(Designer())) {
    case ruCM: return UnitText(v / 10);
    case ruInches: return UnitText(v / 25.4);
    case ruPixels: return UnitText(v * 96 / 25.4);
    case ruChars: return UnitText(v * 96 / 25.4 / Ratio);
    }
    return UnitText(v);
}

void TvrPaperXProperty::ApplyValueText(const String& Text) {
    Extended v = StrToFloatLoose(Text);
    switch (UnitsOf(Designer())) {
    case ruCM: v = v * 10; break;
    case ruInches: v = v * 25.4; break;
    case ruPixels: v = v * 25.4 / 96; break;
    // Multiplying by Ratio turns characters into pixels, and 25.4 / 96 turns those into
    // millimetres, undoing the steps of ValueText.
    case ruChars: v = v * 25.4 / 96 * Ratio; break;
    }
    SetFloatValue(v);
}

// --- papers and printers ---------------------------------------------------------------------------

String TvrPaperProperty::ValueText() {
    TvrCustomPrinter* printer = GetPrinters().CurrentPrinter();
    // Without a printer there are no paper names to look in, so the bare number is shown.
    if (!printer) return IntToStr(static_cast<Integer>(GetOrdValue()));
    Integer index = printer->IndexOfPaper(static_cast<Integer>(GetOrdValue()));
    // A paper the current printer does not list is shown under the name of its entry 256; if it
    // lacks that too, the text is empty. The stored number is not changed.
    if (index < 0) index = printer->IndexOfPaper(256);
    return index < 0 ? String() : printer->PaperList()->Strings(index);
}

void TvrPaperProperty::ApplyValueText(const String& Text) {
    TvrCustomPrinter* printer = GetPrinters().CurrentPrinter();
    // The name is looked up in the current printer, so the same text can stand for another number
    // on another printer. Without a printer 256 is stored.
    SetOrdValue(printer ? printer->PaperNameToNumber(Text) : 256);
}

void TvrPaperProperty::GetValues() {
    TvrPropertyEditor::GetValues();
    if (TvrCustomPrinter* printer = GetPrinters().CurrentPrinter())
        for (Integer i = 0; i < printer->PaperList()->Count(); ++i)
            Values().Add(printer->PaperList()->Strings(i));
}

void TvrPrinterProperty::GetValues() {
    TvrPropertyEditor::GetValues();
    // The entry for the default printer comes first, ahead of the installed names.
    Values().Add(GetResources().GetString("prDefault"));
    const TStringList& names = GetPrinters().PrinterNames();
    for (Integer i = 0; i < names.Count(); ++i)
        Values().Add(names.Strings(i));
}

// --- data sets and fields --------------------------------------------------------------------------

String TvrDataSetProperty::ValueText() {
    auto* ds = dynamic_cast<TvrDataSet*>(GetObjectProp(EditedObject(), *EditedPropertyInfo()));
    TvrReport* report = ReportOf(*this);
    // The alias is the report's name for the data set, so a report is needed as well; without
    // either one the text for an unassigned property is shown.
    if (ds && report) return report->GetAlias(ds);
    return GetResources().GetString("prNotAssigned");
}

void TvrDataSetProperty::GetValues() {
    TvrPropertyEditor::GetValues();
    TvrReport* report = ReportOf(*this);
    if (!report) return;
    report->GetDataSetList(Values(), false);
    // When the edited object is itself a data set, its own name is taken out of the list, so that
    // it is not offered as its own source.
    if (auto* own = dynamic_cast<TvrDataSet*>(EditedObject())) {
        const Integer at = Values().IndexOf(own->UserName());
        if (at >= 0) Values().Delete(at);
    }
}

void TvrDataSetProperty::ApplyValueText(const String& Text) {
    TvrDataSet* ds = nullptr;
    // Empty text is a valid choice and sets the property to null. A name the report does not know
    // goes to InvalidValue.
    if (!Text.empty()) {
        TvrReport* report = ReportOf(*this);
        ds = report ? report->GetDataset(Text) : nullptr;
        if (!ds) InvalidValue();
    }
    // FObjects and FProps run in parallel, one property entry for each edited object. Objects
    // whose property is read-only are passed over.
    for (size_t i = 0; i < FObjects.size(); ++i)
        if (FProps[i]->IsWritable()) SetObjectProp(FObjects[i], *FProps[i], ds);
    // Has to follow the assignment, because the new text is built from the object's current data
    // set.
    RebuildFieldText(EditedObject());
}

String TvrDataFieldProperty::ValueText() {
    return GetStrValue();
}

void TvrDataFieldProperty::GetValues() {
    TvrPropertyEditor::GetValues();
    auto* view = dynamic_cast<TvrView*>(EditedObject());
    // The field names come from the view's data set, so the list gets no fields until one is
    // assigned.
    if (view && view->DataSet()) view->DataSet()->GetFieldList(Values());
}

void TvrDataFieldProperty::ApplyValueText(const String& Text) {
    // The field is stored first, since RebuildFieldText reads it back from the object.
    SetStrValue(Text);
    RebuildFieldText(EditedObject());
}

// --- event handlers --------------------------------------------------------------------------------

namespace vrpropeditors {

String ScriptLanguage(const TvrPropertyEditor& e) {
    auto* designer = dynamic_cast<TvrCustomDesigner*>(e.Designer());
    // PascalScript stands in when there is no designer or it has no report.
    return designer && designer->Report() ? designer->Report()->ScriptLanguage : String("PascalScript");
}

} // namespace vrpropeditors

void TvrEventProperty::GetValues() {
    TvrPropertyEditor::GetValues();
    auto* designer = dynamic_cast<TvrCustomDesigner*>(Designer());
    if (!designer) return;
    const std::unique_ptr<TStringList> code = designer->GetCode();
    // The event's type name goes along with the code, so the search knows which kind of handler is
    // wanted.
    GetEventHandlers(*code, ScriptLanguage(*this), EditedPropertyInfo()->TypeName, Values());
}

// Opens the handler named by the property or, when there is none, names one after the object and
// event and finds or adds it in the script. The result tells the caller whether the property's
// value was changed.
bool TvrEventProperty::Edit() {
    auto* host = dynamic_cast<TvrDesignerHost*>(Designer());
    if (!host || !IsAllowed(drDontEditReportScript)) return false;
    const String language = ScriptLanguage(*this);
    const String current = GetStrValue();
    std::unique_ptr<TStringList> code = host->GetCode();
    if (!current.empty()) {
        const Integer at = FindEventHandler(*code, language, current);
        host->ShowCode(nullptr, at >= 0 ? at + 3 : 2, 1, false);
        return false;
    }
    auto* obj = dynamic_cast<TComponent*>(EditedObject());
    // An object Memo1 and an event OnClick give Memo1OnClick.
    const String name = (obj ? obj->Name() : String()) + GetName();
    ApplyValueText(name);
    const Integer at = FindEventHandler(*code, language, name);
    // A procedure of that name is already in the script, so the property is just tied to it and no
    // second one is added.
    if (at >= 0) {
        host->ShowCode(nullptr, at + 3, 3, true);
        return true;
    }
    const Integer line = AddEventHandler(*code, language, EditedPropertyInfo()->TypeName, name);
    if (line == -1) {
        // The name was stored before the handler existed, so it is taken back before raising;
        // otherwise the property would name a procedure that was not added.
        ApplyValueText(String());
        throw Exception(GetResources().GetString("dsCantFindProc"));
    }
    // The changed code is handed over here, because the new handler is so far only in this copy.
    // The calls above pass null, as they have changed nothing in the script.
    host->ShowCode(code.get(), line, 3, true);
    return true;
}

void TvrStyleProperty::GetValues() {
    TvrPropertyEditor::GetValues();
    auto* designer = dynamic_cast<TvrCustomDesigner*>(Designer());
    // The style list is reached through designer and report, and any of the three may be absent.
    if (designer && designer->Report() && designer->Report()->Styles()) designer->Report()->Styles()->GetList(Values());
}

// --- owner-drawn rows ------------------------------------------------------------------------------

bool TvrBooleanProperty::Edit() {
    // Flips the value without a dialog and reports a change. The inspector calls this for a press
    // on the row's check box.
    SetOrdValue(GetOrdValue() ? 0 : 1);
    return true;
}

void TvrBooleanProperty::GetValues() {
    TvrPropertyEditor::GetValues();
    // DrawListItem compares an entry with the text True to decide on the check mark, so the
    // spelling here and there must agree.
    Values().Add("False");
    Values().Add("True");
}

void TvrBooleanProperty::PaintValue(TCanvas* Canvas, const TRect& R) {
    TvrPropertyEditor::PaintValue(Canvas, R);
    const int d = CheckIndent();
    const TBrushStyle brush = Canvas->Brush()->Style();
    Canvas->Brush()->SetStyle(bsClear);
    // The box comes out square: for a cell 15 high it is 10 wide and runs from 1 to 11 below the
    // top. The clear brush lets the background show through, and its former style is put back
    // afterwards.
    Canvas->Rectangle(R.Left, R.Top + 1, R.Left + (R.Bottom - R.Top) - 5, R.Bottom - 4);
    Canvas->Brush()->SetStyle(brush);
    if (GetOrdValue())
        CheckMark(Canvas, Point(R.Left + d + 2, R.Top + d + 5), Point(R.Left + d + 4, R.Top + d + 7),
                  Point(R.Left + d + 9, R.Top + d + 2));
}

void TvrBooleanProperty::DrawListItem(TWinControl* ListControl, Integer Index, const TRect& R, Integer State) {
    TvrPropertyEditor::DrawListItem(ListControl, Index, R, State);
    TCanvas* c = ListCanvas(ListControl);
    if (!c) return;
    const int d = CheckIndent();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindow);
    c->Pen()->SetColor(0x808080);
    c->Rectangle(R.Left + 2, R.Top + 2, R.Left + (R.Bottom - R.Top) - 2, R.Bottom - 2);
    // The mark depends on the entry's text and not on the property's current value, so the True
    // line shows it in either case.
    if (ListEntry(ListControl, Index) == "True")
        CheckMark(c, Point(R.Left + d + 5, R.Top + d + 6), Point(R.Left + d + 7, R.Top + d + 8),
                  Point(R.Left + d + 12, R.Top + d + 3));
}

void TvrBrushProperty::PaintValue(TCanvas* Canvas, const TRect& R) {
    TvrPropertyEditor::PaintValue(Canvas, R);
    Canvas->Brush()->SetColor(clBlack);
    // The stored number is used directly as the brush style, so the square is a sample of the
    // pattern itself.
    Canvas->Brush()->SetStyle(static_cast<TBrushStyle>(GetOrdValue()));
    Canvas->Rectangle(R.Left, R.Top + 1, R.Left + (R.Bottom - R.Top) - 5, R.Bottom - 4);
    // A pattern left on the canvas would show up in whatever is filled next.
    Canvas->Brush()->SetStyle(bsSolid);
}

void TvrBrushProperty::DrawListItem(TWinControl* ListControl, Integer Index, const TRect& R, Integer State) {
    TvrPropertyEditor::DrawListItem(ListControl, Index, R, State);
    TCanvas* c = ListCanvas(ListControl);
    if (!c) return;
    const TColor back = c->Brush()->Color();
    c->Brush()->SetColor(clBlack);
    // The position in the list is taken as the brush style, so the values must be listed in the
    // order of TBrushStyle.
    c->Brush()->SetStyle(static_cast<TBrushStyle>(Index));
    c->Rectangle(R.Left + 2, R.Top + 2, R.Left + (R.Bottom - R.Top) - 2, R.Bottom - 2);
    c->Brush()->SetStyle(bsSolid);
    // The same canvas draws the other entries, so the background colour it came with is put back.
    c->Brush()->SetColor(back);
}

void TvrFrameStyleProperty::PaintValue(TCanvas* Canvas, const TRect& R) {
    const TBrushStyle brush = Canvas->Brush()->Style();
    Canvas->Brush()->SetStyle(bsClear);
    // The text starts at 38 to clear the sample box, which is 34 wide. The base method is not
    // called, so this is the row's one drawing of its text.
    Canvas->TextOut(R.Left + 38, R.Top, ValueText());
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Pen()->SetColor(0x808080);
    Canvas->Rectangle(R.Left, R.Top + 1, R.Left + 34, R.Bottom - 4);
    // The sample of 32 pixels starts one pixel inside the box and runs at half its height: for a
    // cell from 0 to 15 the box spans 1 to 11 and the line lies at y 6.
    SampleLine(Canvas, static_cast<int>(GetOrdValue()), R.Left + 1, (R.Top + 1 + R.Bottom - 4) / 2);
    Canvas->Brush()->SetStyle(brush);
}

void TvrFrameStyleProperty::DrawListItem(TWinControl* ListControl, Integer Index, const TRect& R, Integer) {
    TCanvas* c = ListCanvas(ListControl);
    if (!c) return;
    // Fills with the brush colour the canvas came with, before white is set for the sample box.
    // That colour is kept in back and restored at the end.
    c->FillRect(R);
    c->TextOut(R.Left + 40, R.Top + 1, ListEntry(ListControl, Index));
    const TColor back = c->Brush()->Color();
    c->Brush()->SetColor(clWhite);
    c->Pen()->SetColor(0x808080);
    c->Rectangle(R.Left + 2, R.Top + 2, R.Left + 36, R.Bottom - 2);
    // The list position serves as the style number, so the entries must be in the order that
    // SampleLine counts in.
    SampleLine(c, Index, R.Left + 3, (R.Top + R.Bottom) / 2);
    c->Brush()->SetColor(back);
}
