// The collection window's commands: the discount dialog, 收款, the receipt's print and design,
// and the receipt's variables.
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "app/fees/FeeCollection.h"
#include "app/fees/uDLGFKman.h"

#include "app/registers/RegisterStatement.h"

#include "app/core/DataDm.h"
#include "app/core/FollowingSteps.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrDBSet.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <functional>
#include <memory>
#include <vector>

void TfrmWuyeFYjsgl::ShowDiscount() {
    auto dialog = std::make_unique<TdlgFKman>(this);
    dialog->ShowModal();
}

TFeeReceipt TfrmWuyeFYjsgl::Receipt() const {
    TFeeReceipt receipt;
    if (QryTable->Active() && !QryTable->IsEmpty()) {
        receipt.HouseId = QryTable->FieldByName("F_ID")->AsInteger();
        receipt.LDcode = QryTable->FieldByName("F_LDcode")->AsString();
        receipt.XQname = QryTable->FieldByName("F_XQname")->AsString();
    }
    receipt.FZcode = Trim(edtFZcode->Text());
    receipt.FZname = Trim(edtFZname->Text());
    receipt.QFnum = FQFnum;
    receipt.QFprice = FQFprice;
    receipt.XDnum = FXDnum;
    receipt.FKprice = FFKprice;
    receipt.YHprice = FYHprice;
    receipt.SKtype = Trim(cbbSKtype->Text());
    receipt.SKprice = RoundMoney(FSKprice);
    receipt.Memo = Memo1->Text();
    receipt.JFdate = dtpJFdate->Date();
    return receipt;
}

void TfrmWuyeFYjsgl::CollectClick() {
    if (!QryTable->Active() || QryTable->IsEmpty() || !QryTable1->Active() || QryTable1->IsEmpty()) return;
    // The amount received counts at the money places, as the amount due does; the question names
    // it as collected, in the money format the amounts show (an emptied or zero box shows
    // nothing, the question "￥0.00").
    const Currency received = RoundMoney(FSKprice);
    if (ShowMess("实际收款金额为“" + FormatCurr(FmtTotal, received) + "”，真的确认收费吗？", 1) == 2) return;
    if (received < FYSprice &&
        ShowMess("实际收款比实际应收金额少 “" + CurrToStr(FYSprice - received) + "”，真的确认收费吗？", 1) == 2)
        return;
    // A collection that will be refused offers no receipt to print.
    if (!CheckPrepaymentCollection(Receipt())) return;
    // Asked where the cashier expects it; the receipt prints once the collection is saved, from
    // what was saved, and a collection refused or failed prints nothing.
    const bool print = ShowMess(MsgPrintReceipt, 1) == 1;
    const std::set<int> ticked = TickedIds();
    String code;
    bool collected = false;
    {
        // The collection marks the rows itself: no recount per row.
        FTicking = true;
        const TScopeExit quiet([this] { FTicking = false; });
        collected = CollectFees(QryTable1, Receipt(), code);
    }
    if (collected) {
        FLastReceipt = code;
        // Told as saved whatever the reading after it meets: one box names the receipt and what
        // could not be done.
        std::vector<TFollowingStep> steps;
        if (print) steps.push_back({MsgReceiptNotPrinted, [this, code] { PrintStoredReceipt(code); }});
        steps.push_back({MsgListNotRefreshed, [this] { LoadUnpaidFees(); }});
        FollowSaved(MsgCollected(code), steps);
    } else {
        // The rows as they stand now, with the operator's ticks where the row is still unpaid; the
        // failure was told, a list that cannot be read now says so itself.
        FollowTold([this, &ticked] { ReloadWithTicks(ticked); });
    }
}

void TfrmWuyeFYjsgl::PrepareReceiptRows() {
    QryTemp->Close();
    if (!QryTable1->Active()) return;
    QryTemp->SQL()->SetText(QryTable1->SQL()->Text());
    for (int i = 0; i < QryTable1->Parameters()->Count(); ++i) {
        TParameter* source = QryTable1->Parameters()->Items(i);
        QryTemp->Parameters()->ParamByName(source->Name())->SetValue(source->Value());
    }
    const std::set<int> ticked = TickedIds();
    QryTemp->Open();
    QryTemp->SetSort(QryTable1->Sort());
    QryTemp->DisableControls();
    const TScopeExit enable([this] { QryTemp->EnableControls(); });
    QryTemp->First();
    while (!QryTemp->Eof()) {
        if (ticked.count(QryTemp->FieldByName("F_ID")->AsInteger())) {
            QryTemp->Edit();
            QryTemp->FieldByName("F_JFflag")->SetAsBoolean(true);
            QryTemp->Post();
            QryTemp->Next();
        } else {
            QryTemp->Delete();
        }
    }
    QryTemp->First();
}

void TfrmWuyeFYjsgl::WithReceiptData(const std::function<void()>& use) {
    PrepareReceiptRows();
    // A report walking the house list (the designer's preview, a layout the user changed) loads
    // no rows on its moves and leaves the window on its house with its ticks.
    const int houseId = QryTable->FieldByName("F_ID")->AsInteger();
    FPrinting = true;
    const TScopeExit back([this, houseId] {
        if (QryTable->Active()) QryTable->Locate("F_ID", houseId);
        FPrinting = false;
    });
    use();
}

namespace {

// The house a receipt was collected for is no longer in the window's house list.
const String MsgReceiptHouseGone = "房屋列表中已没有这张收款单的房屋。";

} // namespace

void TfrmWuyeFYjsgl::PrintStoredReceipt(const String& code) {
    auto stored = std::make_unique<TStoredReceipt>();
    if (!ReadStoredReceipt(code, *stored)) throw Exception(MsgReceiptVoidedMeanwhile(code));
    TSqlStatement rows;
    rows.Add(StoredReceiptRowsSql).Param("code", code);
    if (!OpenStatement(QryTemp, rows)) return;
    if (!QryTable1->Sort().empty()) QryTemp->SetSort(QryTable1->Sort());
    QryTemp->First();
    // The receipt's house is the one collected for, current in the house list (a report walking
    // the list loads no rows on its moves, and leaves the window on that house).
    const int houseId = stored->HouseId;
    FPrinting = true;
    const TScopeExit done([this, houseId] {
        if (QryTable->Active()) QryTable->Locate("F_ID", houseId);
        FPrinting = false;
        FPrinted.reset();
    });
    if (!QryTable->Active() || !QryTable->Locate("F_ID", houseId)) throw Exception(MsgReceiptHouseGone);
    FPrinted = std::move(stored);
    // In the preview the cashier prints and exports: what fails there is told there.
    const TFollowingStepPause previewing;
    dmData->ShowLayoutReport(vrReport1, FeeCollectionLayout, QryTable, QryTemp);
}

void TfrmWuyeFYjsgl::PrintClick() {
    if (!QryTable->Active() || QryTable->IsEmpty()) return;
    WithReceiptData([this] { dmData->ShowLayoutReport(vrReport1, FeeCollectionLayout, QryTable, QryTemp); });
}

void TfrmWuyeFYjsgl::DesignClick() {
    if (!QryTable->Active() || QryTable->IsEmpty()) return;
    // The designer's preview shows the receipt as 打印单据 would.
    WithReceiptData(
        [this] { dmData->DesignLayoutReport(vrReport1, FeeCollectionLayout, QryTable, QryTemp); });
}

namespace {

// The receipt's variables, each read from one receipt: the one stored, or the one the window
// would collect.
struct TReceiptVariable {
    const char* Name;
    Variant (*Value)(const TStoredReceipt& receipt);
};

const TReceiptVariable ReceiptVariables[] = {
    {"FKprice", [](const TStoredReceipt& r) { return Variant(FormatCurr(FmtTotal, r.FKprice)); }},
    {"YHprice", [](const TStoredReceipt& r) { return Variant(FormatCurr(FmtTotal, r.YHprice)); }},
    {"YSprice", [](const TStoredReceipt& r) { return Variant(FormatCurr(FmtTotal, r.YSprice)); }},
    {"Memo1", [](const TStoredReceipt& r) { return Variant(Trim(r.Memo)); }},
    {"XDnum", [](const TStoredReceipt& r) { return Variant(IntToStr(r.XDnum)); }},
    {"SKtype", [](const TStoredReceipt& r) { return Variant(Trim(r.SKtype)); }},
    {"JFdate",
     [](const TStoredReceipt& r) {
         return Variant(r.JFdate == TDateTime(0) ? String() : FormatDateTime("yyyy-mm-dd", r.JFdate));
     }},
    {"JFcode", [](const TStoredReceipt& r) { return Variant(r.Code); }},
    {"OperName", [](const TStoredReceipt& r) { return Variant(r.OperName); }},
};

} // namespace

TStoredReceipt TfrmWuyeFYjsgl::ShownReceipt(bool withNumber) const {
    TStoredReceipt shown;
    // Not collected yet: the number the next receipt would take, marked as such (another station
    // may take it first); asked of the database only when the report shows it.
    if (withNumber) shown.Code = NextReceiptNumber() + MsgReceiptNotCollected;
    shown.HouseId =
        QryTable->Active() && !QryTable->IsEmpty() ? QryTable->FieldByName("F_ID")->AsInteger() : 0;
    shown.XDnum = FXDnum;
    shown.FKprice = FFKprice;
    shown.YHprice = FYHprice;
    shown.YSprice = FYSprice;
    shown.SKprice = FSKprice;
    shown.SKtype = cbbSKtype->Text();
    shown.Memo = Memo1->Text();
    shown.JFdate = DateOf(dtpJFdate->Date());
    shown.OperName = OperName;
    return shown;
}

bool TfrmWuyeFYjsgl::vrReport1GetValue(const String& name, Variant& value) {
    for (const TReceiptVariable& variable : ReceiptVariables) {
        if (name != variable.Name) continue;
        // The receipt saved prints every figure as stored; before collecting, the window's.
        value = variable.Value(FPrinted ? *FPrinted : ShownReceipt(name == "JFcode"));
        return true;
    }
    return false;
}
