/*
 * Takes a discount for the amount being settled and hands it to the collection window. The
 * constructor copies the window's figures into the edits, typing recalculates the settled amount,
 * and Confirm checks the discount before anything is written back. The total is read once at
 * construction, so display and check use the same figure throughout.
 */
#include "app/fees/uDLGFKman.h"

#include "app/fees/uFrmWuyeFYjsgl.h"

#include "app/core/FormControls.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "gui/StdCtrls.h"

namespace {

TCurrencyEdit* AddAmount(TdlgFKman* dialog, const String& name, const String& caption, int top, bool readOnly) {
    TCurrencyEdit* edit = AddCurrencyEdit(dialog, dialog, name, caption, 20, top, 150);
    edit->SetDecimalPlaces(4);
    edit->SetDisplayFormat(FmtTotal);
    edit->SetReadOnly(readOnly);
    return edit;
}

} // namespace

TdlgFKman::TdlgFKman(TfrmWuyeFYjsgl* window) : TForm(window), FWindow(window), FTotal(window->FKprice()) {
    SetName("dlgFKman");
    SetCaption(DiscountCaption);
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poOwnerFormCenter);
    SetClientWidth(270);
    SetClientHeight(200);
    lblTitle = new TLabel(this);
    lblTitle->SetName("lblTitle");
    lblTitle->SetParent(this);
    lblTitle->SetCaption("现金收费窗口");
    lblTitle->SetVisible(false);
    ceZHprice = AddAmount(this, "ceZHprice", "帐户余额", 16, true);
    ceFKprice = AddAmount(this, "ceFKprice", "本次结款", 48, true);
    ceYHprice = AddAmount(this, "ceYHprice", "优惠金额", 80, false);
    ceSKprice = AddAmount(this, "ceSKprice", "实结金额", 112, true);
    ceZHprice->SetValue(window->BankPrice().ToDouble());
    ceFKprice->SetValue(FTotal.ToDouble());
    ceYHprice->SetValue(window->YHprice().ToDouble());
    // Calculated directly, because the change handler is attached only on the next line and has
    // not run for the starting values.
    ceSKprice->SetValue((FTotal - window->YHprice()).ToDouble());
    ceYHprice->OnChange = [this](TObject*) { ceSKprice->SetValue((FTotal - Discount()).ToDouble()); };
    btnOk = new TButton(this);
    btnOk->SetName("btnOk");
    btnOk->SetParent(this);
    btnOk->SetBounds(60, 156, 80, 26);
    btnOk->SetCaption("确定");
    btnOk->SetDefault(true);
    // The button has no modal result of its own, so a refused discount leaves the dialog open for
    // correction.
    btnOk->OnClick = [this](TObject*) {
        if (Confirm()) SetModalResult(mrOk);
    };
    btnClose = new TButton(this);
    btnClose->SetName("btnClose");
    btnClose->SetParent(this);
    btnClose->SetBounds(156, 156, 80, 26);
    btnClose->SetCaption("关闭");
    btnClose->SetModalResult(mrCancel);
    btnClose->SetCancel(true);
    // The discount is the one amount typed here; a read-only amount with the focus would show its
    // plain edit text, which is empty for 0, instead of its formatted value.
    SetActiveControl(ceYHprice);
    DoCreate();
}

Currency TdlgFKman::Discount() const {
    // Rounding happens here, so the amount shown, the amount checked and the amount handed over
    // are the same.
    return RoundMoney(MoneyOf(ceYHprice));
}

bool TdlgFKman::Confirm() {
    const Currency discount = Discount();
    // Both limits are allowed: with a total of 100, discounts of 0 and 100 pass, while -0.01 and
    // 100.01 are refused.
    if (discount < Currency() || discount > FTotal) {
        ShowMess(MsgDiscountRange, 3);
        if (ceYHprice->CanFocus()) ceYHprice->SetFocus();
        return false;
    }
    // The window is updated before the caller sets mrOk, so it already holds the discount when the
    // dialog closes.
    FWindow->ApplyDiscount(discount);
    return true;
}
