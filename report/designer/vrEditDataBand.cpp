// The data band editor.
#include "report/designer/vrEditDataBand.h"

#include "classes/MetaBuilder.h"
#include "gui/ComCtrls.h"
#include "gui/ImgList.h"
#include "gui/StdCtrls.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassReport.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

#include <algorithm>

// Lets the user bind a data band to one of the report's data sets, or to none and give a record
// count instead. The caller sets Band before showing the form; DoShow then loads the list and the
// count from it, and DoHide writes both back only when the form closes with mrOk. List index 0 is
// reserved for the "not assigned" entry, and the painting, the click handler and the write-back
// all depend on that position.
ORV_META_IMPL(TvrDataBandEditorForm)
void TvrDataBandEditorForm::DeclareMeta(meta::Class<TvrDataBandEditorForm>&) {}

TvrDataBandEditorForm::TvrDataBandEditorForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrDataBandEditorForm");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(236);
    SetClientHeight(262);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    SetKeyPreview(true);

    DataSetsLB = new TListBox(this);
    DataSetsLB->SetParent(this);
    DataSetsLB->SetBounds(8, 8, 220, 180);
    DataSetsLB->SetStyle(lbOwnerDrawFixed);
    DataSetsLB->SetItemHeight(18);
    DataSetsLB->OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        DrawEntry(DataSetsLB->Canvas(), index, rect);
    };
    // Picking a real data set resets the count: with 5 in the box, a click on index 2 makes it 0.
    // Index 0 leaves the count alone, since it matters when no data set is assigned.
    DataSetsLB->OnClick = [this](TObject*) {
        if (DataSetsLB->ItemIndex() > 0) CountUD->SetPosition(0);
    };
    DataSetsLB->OnDblClick = [this](TObject*) { SetModalResult(mrOk); };

    CountL = new TLabel(this);
    CountL->SetParent(this);
    CountL->SetBounds(8, 200, 100, 13);
    CountE = new TEdit(this);
    CountE->SetParent(this);
    CountE->SetBounds(120, 196, 108, 21);
    CountUD = new TUpDown(this);
    CountUD->SetParent(this);
    CountUD->SetMin(0);
    // DoHide clamps the typed count to this same upper bound, so the two must change together.
    CountUD->SetMax(32767);
    CountUD->SetAssociate(CountE);

    OkB = new TButton(this);
    OkB->SetParent(this);
    OkB->SetBounds(72, 230, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB = new TButton(this);
    CancelB->SetParent(this);
    CancelB->SetBounds(153, 230, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    SetCaption(GetResourceStringById(3100));
    CountL->SetCaption(GetResourceStringById(3101));
    OkB->SetCaption(GetResourceStringById(1));
    CancelB->SetCaption(GetResourceStringById(2));
    vrMirrorForReadingOrder(this);
}

void TvrDataBandEditorForm::DrawEntry(TCanvas* canvas, int index, const TRect& rect) {
    canvas->FillRect(rect);
    if (index > 0) GetResources().GetDesignerImages()->Draw(canvas, rect.Left + 2, rect.Top + 1, 53);
    // The text starts at the same offset for every entry, so the first one, which has no image,
    // still lines up with the others.
    canvas->TextOut(rect.Left + 22, rect.Top + 2, DataSetsLB->Items()->Strings(index));
}

void TvrDataBandEditorForm::DoShow() {
    TForm::DoShow();
    DataSetsLB->Clear();
    if (!Band) return;
    TStringList names;
    if (TvrReport* report = Band->GetReport()) report->GetDataSetList(names, false);
    // Sorting has to come before the insertion, or the "not assigned" entry would be sorted in
    // among the names and lose index 0.
    names.Sort();
    names.Insert(0, GetResources().GetString("dbNotAssigned"));
    DataSetsLB->Items()->Assign(names);
    // Stays 0 when the band has no data set or its data set is not in the list.
    int selected = 0;
    for (int i = 1; i < names.Count(); ++i)
        if (Band->DataSet() && names.Objects(i) == static_cast<TObject*>(Band->DataSet())) selected = i;
    DataSetsLB->SetItemIndex(selected);
    CountUD->SetPosition(Band->RowCount());
}

void TvrDataBandEditorForm::DoHide() {
    TForm::DoHide();
    if (ModalResult() != mrOk || !Band) return;
    const int index = DataSetsLB->ItemIndex();
    // Index 0 and -1 (nothing selected) both clear the band's data set.
    Band->SetDataSet(index > 0 ? dynamic_cast<TvrDataSet*>(DataSetsLB->Items()->Objects(index)) : nullptr);
    // Text that is no number falls back to the up-down position. Numbers outside the range are
    // clamped: 40000 becomes 32767 and -3 becomes 0.
    Band->SetRowCount(std::clamp(StrToIntDef(CountE->Text(), CountUD->Position()), 0, 32767));
}

void TvrDataBandEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    }
}
