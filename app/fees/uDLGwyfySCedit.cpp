/*
 * Appends one pending fee row per house of a chosen estate to the fee ledger's open query.
 * GenerateFeeRecords runs the dialog modally; OkClick lets it close with mrOk once an estate is
 * given. AppendRows then takes the dates from the pickers, the fee item from the ledger and the
 * houses from the database, and sifts out the houses already billed by their ids. While rows are
 * appended, the ledger's controls, insert guard and field handlers are off; scope guards bring
 * them back on every way out.
 */
#include "app/fees/uDLGwyfySCedit.h"

#include "app/fees/FeeGeneration.h"
#include "app/fees/uFrmWYFYscgl.h"

#include "app/core/DataDm.h"
#include "app/core/FormControls.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "db/Field.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "rtl/DateUtils.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <array>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace {

constexpr int LabelWidth = 120;

// A box behind a label wider than the dialogs' usual one.
template <class T> T* Widen(T* control, int left) {
    // The box only moves: with left 16 it starts at 136, so a box 170 wide ends at 306, inside the
    // client width of 330.
    control->SetLeft(left + LabelWidth);
    return control;
}

// The Add helpers hand back the box alone, so a label is found by its caption. The captions listed
// in the constructor must match those given to the helpers exactly; one that matches nothing
// leaves its label unwidened.
void WidenLabel(TWinControl* parent, const String& caption) {
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(parent->Controls(i)); label && label->Caption() == caption)
            label->SetWidth(LabelWidth);
}

} // namespace

TDLGwyfySCedit::TDLGwyfySCedit(TfrmWYFYscgl* ledger) : TForm(ledger), FLedger(ledger) {
    SetName("DLGwyfySCedit");
    SetCaption(FeeGenerationCaption);
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetKeyPreview(true);
    SetClientWidth(330);
    SetClientHeight(190);
    const int left = 16;
    cbbXQname = Widen(AddEstateCombo(this, this, "cbbXQname", "小区名称：", left, 16, 170), left);
    edtSFname = Widen(AddEdit(this, this, "edtSFname", "费项名称：", left, 48, 170), left);
    edtSFname->SetReadOnly(true);
    edtSFname->SetTabStop(false);
    dtpToDate = Widen(AddDatePicker(this, this, "dtpToDate", "本次生成单据日期：", left, 80, 170), left);
    dtpSFdate = Widen(AddDatePicker(this, this, "dtpSFdate", "本次费用交费期限：", left, 112, 170), left);
    for (const char* caption : {"小区名称：", "费项名称：", "本次生成单据日期：", "本次费用交费期限："})
        WidenLabel(this, caption);
    btnOk = new TButton(this);
    btnOk->SetName("btnOk");
    btnOk->SetParent(this);
    btnOk->SetBounds(130, 152, 80, 26);
    btnOk->SetCaption("确定");
    btnOk->SetDefault(true);
    // OkClick sets the modal result itself. With a result of its own on the button, the dialog
    // would close even when the estate is refused.
    btnOk->OnClick = [this](TObject*) { OkClick(); };
    btnCancel = new TButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(this);
    btnCancel->SetBounds(226, 152, 80, 26);
    btnCancel->SetCaption("取消");
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetCancel(true);
    DoCreate();
}

// Runs at each showing, so the dates start afresh and the fee item is the ledger's current one.
// The deadline proposed is one month on: 31 January gives the last day of February.
void TDLGwyfySCedit::DoShow() {
    dtpToDate->SetDate(Date());
    dtpSFdate->SetDate(IncMonth(Date(), 1));
    edtSFname->SetText(FLedger->CurSFname);
    TForm::DoShow();
}

void TDLGwyfySCedit::OkClick() {
    if (Trim(cbbXQname->Text()).empty()) {
        ShowMess(MsgEstateNameEmpty, 0);
        if (cbbXQname->CanFocus()) cbbXQname->SetFocus();
        return;
    }
    SetModalResult(mrOk);
}

int TDLGwyfySCedit::GenerateFeeRecords() {
    if (ShowModal() != mrOk) return 0;
    return AppendRows(Trim(cbbXQname->Text()));
}

int TDLGwyfySCedit::AppendRows(const String& estate) {
    TfrmWYFYscgl* ledger = FLedger;
    const String method = ledger->CurSFtype;
    const String item = ledger->CurSFname;
    const Currency price = ledger->CurSFprice;
    // Whole days, without a time of day, since the period end is compared with == against the
    // rows' dates. An end of 15 May starts the period on 15 April.
    const TDateTime periodEnd = DateOf(dtpToDate->Date());
    const TDateTime periodStart = IncMonth(periodEnd, -1);
    const TDateTime deadline = DateOf(dtpSFdate->Date());
    const TDateTime today = Date();
    const bool metered = MeteredMethod(method);

    // Taken before the read: a write that comes during or after it changes the mark.
    const TDbDataStamp stamp = FeeDataStamp();
    std::vector<TFeeHouse> houses;
    if (!ReadEstateHouses(estate, method, item, periodEnd, metered, houses) || houses.empty()) return 0;
    // House ids that must get no further row, from three sources: the flag set by the read, the
    // ledger's own rows for the period, and the rows posted below, so a house listed twice by the
    // read is billed once.
    std::unordered_set<int> billed;
    billed.reserve(houses.size() * 2);
    for (const TFeeHouse& house : houses)
        if (house.Billed) billed.insert(house.Id);

    TADOQuery* query = ledger->QryTable;
    if (!query->Active()) return 0;
    query->DisableControls();
    const TScopeExit enable([query] { query->EnableControls(); });
    // The rows the ledger holds for the period, saved or not yet, count as billed too.
    {
        TField* house = query->FieldByName("F_mainID");
        TField* end = query->FieldByName("F_toDate");
        for (query->First(); !query->Eof(); query->Next())
            if (!end->IsNull() && DateOf(end->AsDateTime()) == periodEnd) billed.insert(house->AsInteger());
    }

    ledger->InsertGuard = false;
    const TScopeExit guard([ledger] { ledger->InsertGuard = true; });
    TField* fMain = query->FieldByName("F_mainID");
    TField* fCode = query->FieldByName("F_FZcode");
    TField* fEstate = query->FieldByName("F_XQname");
    TField* fBuilding = query->FieldByName("F_LDcode");
    TField* fOwner = query->FieldByName("F_FZname");
    TField* fFrom = query->FieldByName("F_fromDate");
    TField* fTo = query->FieldByName("F_toDate");
    TField* fDeadline = query->FieldByName("F_SFdate");
    TField* fPrice = query->FieldByName("F_price");
    TField* fPrevious = query->FieldByName("F_Bamount");
    TField* fCurrent = query->FieldByName("F_Eamount");
    TField* fAmount = query->FieldByName("F_amount");
    TField* fTotal = query->FieldByName("F_totalPrice");
    TField* fMemo = query->FieldByName("F_memo1");
    TField* fMethod = query->FieldByName("F_SFtype");
    TField* fItem = query->FieldByName("F_SFname");
    TField* fEdit = query->FieldByName("F_editDate");
    // Every field is given its final value below, the ones the ledger's rules would derive
    // included: the rules rest while the rows are appended, and attach again afterwards. So does
    // the guard of a paid row's amounts, which lets every value of a new (unpaid) row through.
    struct TRestingRules {
        TField* Field;
        TFieldNotifyEvent Change, Validate;
    };
    std::vector<TRestingRules> rules;
    for (TField* ruled : {fPrevious, fCurrent, fAmount, fPrice, fTotal}) {
        rules.push_back({ruled, ruled->OnChange, ruled->OnValidate});
        ruled->OnChange = nullptr;
        ruled->OnValidate = nullptr;
    }
    // rules is declared before this guard, so it is still alive when the lambda runs. The guards
    // unwind in reverse: the field handlers first, then InsertGuard, then the controls.
    const TScopeExit attach([&rules] {
        for (TRestingRules& rule : rules) {
            rule.Field->OnChange = rule.Change;
            rule.Field->OnValidate = rule.Validate;
        }
    });
    // The fields in the order they are given their values, each row's values in the same order.
    TField* const fields[] = {fMain,  fCode,     fEstate,   fBuilding, fOwner, fFrom, fTo,     fDeadline, fPrice,
                              fPrevious, fCurrent, fAmount, fTotal,    fMemo,  fMethod, fItem, fEdit};
    constexpr size_t FieldCount = std::size(fields);
    // values[i] belongs to fields[i], 17 of each, and the indexes below are plain numbers: a field
    // put in the middle of the list shifts those after it. Slots 0 to 4 and 9 to 12 are refilled
    // for each row.
    std::array<Variant, FieldCount> values;
    // What stays the same from row to row.
    values[5] = VarFromDateTime(periodStart);
    values[6] = VarFromDateTime(periodEnd);
    values[7] = VarFromDateTime(deadline);
    values[8] = price;
    values[13] = String();
    values[14] = method;
    values[15] = item;
    values[16] = VarFromDateTime(today);
    int appended = 0, skipped = 0;
    // The houses' texts go into the rows as they are: the houses are not read after this loop.
    for (TFeeHouse& house : houses) {
        // Tested before the texts are moved out of the house, and by the id, which the moves leave
        // intact for the insert after Post.
        if (billed.count(house.Id)) {
            ++skipped;
            continue;
        }
        query->Append();
        values[0] = house.Id;
        values[1] = std::move(house.Code);
        values[2] = std::move(house.Estate);
        values[3] = std::move(house.Building);
        values[4] = std::move(house.Owner);
        double quantity = 0;
        // A metered house with a reading of 350 gets 350, 350, usage 0 and total 0. Otherwise the
        // previous value is 0 and both the current one and the amount are the quantity: 3
        // residents at a price of 5 give 0, 3, 3 and a total of 15.
        if (metered) {
            values[9] = house.Reading;
            values[10] = house.Reading;
            values[11] = 0.0;
        } else {
            quantity = MethodQuantity(method, house.Area, house.Residents);
            values[9] = 0.0;
            values[10] = quantity;
            values[11] = quantity;
        }
        values[12] = MoneyProduct(price, quantity);
        query->StoreFieldValues(fields, values.data(), FieldCount);
        query->Post();
        billed.insert(house.Id);
        ++appended;
    }
    if (appended > 0) {
        // Rows of an earlier generation still pending keep the earlier mark.
        if (!ledger->RowsGenerated) ledger->GeneratedStamp = stamp;
        // Set after the test above, which needs the value from before this run.
        ledger->RowsGenerated = true;
        ledger->ShowRowCount();
        ledger->SetGridEditMode(true);
    }
    if (skipped > 0) ShowMess(FeePeriodExistsMessage(skipped), 0);
    return appended;
}
