// The system text editor.
#include "report/designer/vrEditSysMemo.h"

#include "classes/MetaBuilder.h"
#include "gui/AccessibleName.h"
#include "gui/Colors.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrEditCommon.h"
#include "report/vrClass.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"

// Lets the user compose a text from one of three sources, the radio buttons deciding which one
// counts. The caller sets ResultText, and AggregateOnly if wanted, before showing the form. DoShow
// then fills the lists from the designer's report and picks the mode that fits the text. While the
// form is open, each change in the aggregate box redraws the sample through AggregateText. DoHide
// uses the same method, so what the sample shows is what OK stores, apart from the added brackets.
ORV_META_IMPL(TvrSysMemoEditorForm)
void TvrSysMemoEditorForm::DeclareMeta(meta::Class<TvrSysMemoEditorForm>&) {}

namespace {

// These names go into the aggregate text as they stand, and AggregateText compares against
// "COUNT", so a change to that entry must be made there too.
const char* const SysMemoFunctions[] = {"SUM", "MIN", "MAX", "AVG", "COUNT"};

} // namespace

// Only the fixed parts are set up here. The band and data set lists depend on the report and are
// filled at each DoShow.
TvrSysMemoEditorForm::TvrSysMemoEditorForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrSysMemoEditorForm");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetClientWidth(340);
    SysRB = vrPlaceEditControl<TRadioButton>(this, this, "SysRB", 8, 4, 200, 17);
    SysGB = vrPlaceEditControl<TGroupBox>(this, this, "SysGB", 4, 22, 332, 44);
    SysCB = vrPlaceEditControl<TComboBox>(this, SysGB, "SysCB", 8, 14, 316, 21);
    AggrRB = vrPlaceEditControl<TRadioButton>(this, this, "AggrRB", 8, 72, 200, 17);
    AggrGB = vrPlaceEditControl<TGroupBox>(this, this, "AggrGB", 4, 90, 332, 186);
    FuncL = vrPlaceEditControl<TLabel>(this, AggrGB, "FuncL", 8, 18, 100, 13);
    FuncCB = vrPlaceEditControl<TComboBox>(this, AggrGB, "FuncCB", 112, 14, 212, 21);
    // A pure drop-down list, so the function is one of the names above. The band, data set and
    // field boxes also take typed text.
    FuncCB->SetStyle(csDropDownList);
    for (const char* f : SysMemoFunctions)
        FuncCB->Items()->Add(f);
    FuncCB->SetItemIndex(0);
    BandL = vrPlaceEditControl<TLabel>(this, AggrGB, "BandL", 8, 42, 100, 13);
    BandCB = vrPlaceEditControl<TComboBox>(this, AggrGB, "BandCB", 112, 38, 212, 21);
    DataSetL = vrPlaceEditControl<TLabel>(this, AggrGB, "DataSetL", 8, 66, 100, 13);
    DataSetCB = vrPlaceEditControl<TComboBox>(this, AggrGB, "DataSetCB", 112, 62, 212, 21);
    FieldL = vrPlaceEditControl<TLabel>(this, AggrGB, "FieldL", 8, 90, 100, 13);
    FieldCB = vrPlaceEditControl<TComboBox>(this, AggrGB, "FieldCB", 112, 86, 212, 21);
    ExprL = vrPlaceEditControl<TLabel>(this, AggrGB, "ExprL", 8, 114, 100, 13);
    ExprE = vrPlaceEditControl<TEdit>(this, AggrGB, "ExprE", 112, 110, 186, 21);
    ExprB = vrPlaceEditControl<TSpeedButton>(this, AggrGB, "ExprB", 302, 110, 22, 21);
    ExprB->SetCaption("...");
    ExprB->SetHint(GetResources().GetString("dsEditExpression")); // what a screen reader calls it
    InvisibleCB = vrPlaceEditControl<TCheckBox>(this, AggrGB, "InvisibleCB", 8, 136, 156, 17);
    RunningCB = vrPlaceEditControl<TCheckBox>(this, AggrGB, "RunningCB", 168, 136, 156, 17);
    SampleL = vrPlaceEditControl<TLabel>(this, AggrGB, "SampleL", 8, 158, 316, 20);
    // With automatic sizing off, the label keeps its strip of 316 by 20 however long the aggregate
    // gets. It must be opaque for its colour to show.
    SampleL->SetAutoSize(false);
    SampleL->SetTransparent(false);
    SampleL->SetColor(clInfoBk);
    TextRB = vrPlaceEditControl<TRadioButton>(this, this, "TextRB", 8, 282, 200, 17);
    TextGB = vrPlaceEditControl<TGroupBox>(this, this, "TextGB", 4, 300, 332, 44);
    TextE = vrPlaceEditControl<TEdit>(this, TextGB, "TextE", 8, 14, 316, 21);
    OkB = vrPlaceEditControl<TButton>(this, this, "OkB", 180, 352, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB = vrPlaceEditControl<TButton>(this, this, "CancelB", 261, 352, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    // The button top of 352 gives a client height of 385, which leaves 8 below the 25 high
    // buttons.
    SetClientHeight(CancelB->Top() + 33);

    SysRB->OnClick = [this](TObject*) { CheckMode(SysRB); };
    AggrRB->OnClick = [this](TObject*) { CheckMode(AggrRB); };
    TextRB->OnClick = [this](TObject*) { CheckMode(TextRB); };
    auto refresh = [this](TObject*) { RefreshSample(); };
    FuncCB->OnChange = refresh;
    InvisibleCB->OnClick = refresh;
    RunningCB->OnClick = refresh;
    ExprE->OnChange = refresh;
    BandCB->OnChange = [this](TObject*) { BandChosen(); };
    DataSetCB->OnChange = [this](TObject*) { DataSetChosen(); };
    FieldCB->OnChange = [this](TObject*) { FieldChosen(); };
    // The designer gets the present expression to start from. An empty answer leaves the box as it
    // was, and without an owning designer the button does nothing.
    ExprB->OnClick = [this](TObject*) {
        TvrDesignerHost* designer = vrOwnerDesigner(this);
        if (!designer) return;
        const String expression = designer->InsertExpression(ExprE->Text());
        if (!expression.empty()) ExprE->SetText(expression);
    };

    const TvrResources& res = GetResources();
    SetCaption(res.GetString("3300"));
    FuncL->SetCaption(res.GetString("3301"));
    BandL->SetCaption(res.GetString("3302"));
    DataSetL->SetCaption(res.GetString("3303"));
    FieldL->SetCaption(res.GetString("3304"));
    ExprL->SetCaption(res.GetString("3305"));
    SysRB->SetCaption(res.GetString("3306"));
    AggrRB->SetCaption(res.GetString("3307"));
    TextRB->SetCaption(res.GetString("3308"));
    InvisibleCB->SetCaption(res.GetString("3309"));
    RunningCB->SetCaption(res.GetString("3310"));
    OkB->SetCaption(res.GetString("1"));
    CancelB->SetCaption(res.GetString("2"));
    for (int i = 1; i <= 6; ++i)
        SysCB->Items()->Add(res.GetString("vt" + IntToStr(i)));
    // The list of variables and the text box stand under no label: the radio button above each
    // says what it holds.
    TieCaptionToBox(SysRB, SysCB);
    TieCaptionToBox(TextRB, TextE);
    vrHelpOnF1(this);
    vrMirrorForReadingOrder(this);
    DoCreate();
}

// The three buttons are set before the sample is refreshed, because RefreshSample reads AggrRB to
// decide whether there is anything to show.
void TvrSysMemoEditorForm::CheckMode(TRadioButton* chosen) {
    for (TRadioButton* rb : {SysRB, AggrRB, TextRB})
        rb->SetChecked(rb == chosen);
    RefreshSample();
}

// Invisible counts 1 and running counts 2, so both together give 3. SUM over field Qty of data set
// Orders, band MasterData1 and both boxes ticked gives SUM(<Orders."Qty">,MasterData1,3). COUNT
// with the same band and only running ticked gives COUNT(MasterData1,2).
String TvrSysMemoEditorForm::AggregateText() const {
    const int flags = (InvisibleCB->Checked() ? 1 : 0) + (RunningCB->Checked() ? 2 : 0);
    const String function = FuncCB->Text();
    const String band = BandCB->Text();
    String s = function + "(";
    // COUNT has no value to work on, so its arguments begin with the band, and the expression,
    // data set and field are ignored.
    if (function != "COUNT") {
        // A typed expression wins over the chosen field. That is why DataSetChosen and FieldChosen
        // empty the expression box.
        if (!ExprE->Text().empty())
            s += ExprE->Text();
        else
            s += "<" + DataSetCB->Text() + ".\"" + FieldCB->Text() + "\">";
        if (!band.empty()) s += "," + band;
        if (flags != 0) s += "," + IntToStr(flags);
    } else {
        s += band;
        if (flags != 0) s += "," + IntToStr(flags);
    }
    return s + ")";
}

void TvrSysMemoEditorForm::RefreshSample() {
    SampleL->SetCaption(AggrRB->Checked() ? AggregateText() : String());
}

// The list is cleared before the lookup, so a data set name the report does not know leaves no
// fields of the previous one.
void TvrSysMemoEditorForm::FillFields() {
    FieldCB->Items()->Clear();
    TvrDataSet* ds = FReport ? FReport->GetDataset(DataSetCB->Text()) : nullptr;
    if (ds) ds->GetFieldList(*FieldCB->Items());
}

// Finds the band by its name among the designer's objects and takes over its data set. Unlike
// DataSetChosen, it keeps a typed expression.
void TvrSysMemoEditorForm::BandChosen() {
    TvrDesignerHost* designer = vrOwnerDesigner(this);
    if (designer && FReport) {
        for (TvrComponent* c : designer->DesignerObjects) {
            auto* band = dynamic_cast<TvrDataBand*>(c);
            if (!band || band->Name() != BandCB->Text()) continue;
            TvrDataSet* ds = band->DataSet();
            // A band with no data set, or with a TvrUserDataSet, leaves the data set and field
            // boxes as they stand.
            if (ds && !dynamic_cast<TvrUserDataSet*>(ds)) {
                // The alias is what FillFields passes to GetDataset, so the text must be set
                // before that call.
                DataSetCB->SetText(FReport->GetAlias(ds));
                FillFields();
            }
            break;
        }
    }
    RefreshSample();
}

void TvrSysMemoEditorForm::DataSetChosen() {
    FillFields();
    ExprE->SetText(String());
    RefreshSample();
}

void TvrSysMemoEditorForm::FieldChosen() {
    ExprE->SetText(String());
    RefreshSample();
}

// The report is fetched anew at each show. Without a designer FReport is null, and the band and
// data set lists stay empty.
void TvrSysMemoEditorForm::DoShow() {
    TvrDesignerHost* designer = vrOwnerDesigner(this);
    FReport = designer ? designer->Report() : nullptr;
    BandCB->Items()->Clear();
    if (designer)
        for (TvrComponent* c : designer->DesignerObjects)
            if (dynamic_cast<TvrDataBand*>(c)) BandCB->Items()->Add(c->Name());
    DataSetCB->Items()->Clear();
    if (FReport) FReport->GetDataSetList(*DataSetCB->Items(), false);

    // The object's text ends with a line break, which the choice leaves out.
    WideString start = ResultText;
    // One line break at most is removed, the line feed first because it stands last: "Page\r\n"
    // becomes "Page", and "a\r\n\r\n" keeps its first break.
    if (!start.empty() && start.back() == u'\n') start.pop_back();
    if (!start.empty() && start.back() == u'\r') start.pop_back();
    const String text = WideToUtf8(start);

    if (AggregateOnly) {
        SetCaption(GetResources().GetString("agAggregate"));
        // The button is hidden below but must still be checked, since RefreshSample and DoHide go
        // by it. ResultText plays no part in this mode.
        CheckMode(AggrRB);
        // The element type is spelled out because the controls are of different classes and a
        // plain braced list would have no common type.
        for (TControl* c : std::initializer_list<TControl*>{SysRB, AggrRB, TextRB, SysCB, TextE, SysGB, TextGB})
            c->SetVisible(false);
        AggrGB->SetTop(4);
        // With the box at its height of 186 the buttons move to 204, and the client height becomes
        // 237.
        OkB->SetTop(AggrGB->Height() + 18);
        CancelB->SetTop(AggrGB->Height() + 18);
        SetClientHeight(CancelB->Top() + 33);
    } else if (!text.empty() && SysCB->Items()->IndexOf(text) < 0) {
        // Text that is not in the system list is edited as plain text. This holds for a bracketed
        // aggregate too, which is not taken apart into the boxes again.
        CheckMode(TextRB);
        TextE->SetText(text);
        SetActiveControl(TextE);
    } else {
        // Reached with an empty text or one that matches an entry of the system list.
        CheckMode(SysRB);
        SysCB->SetText(text);
    }
    RefreshSample();
    TForm::DoShow();
}

// ResultText changes only on OK, so after a cancel it still holds the starting text. The line
// break that DoShow left out is not put back here, and only an aggregate gets brackets.
void TvrSysMemoEditorForm::DoHide() {
    if (ModalResult() == mrOk) {
        if (SysRB->Checked())
            ResultText = Utf8ToWide(SysCB->Text());
        else if (AggrRB->Checked())
            ResultText = Utf8ToWide("[" + AggregateText() + "]");
        else
            ResultText = Utf8ToWide(TextE->Text());
    }
    TForm::DoHide();
}
