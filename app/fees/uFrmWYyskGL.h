// The prepayment register (action 305, "预收款管理"): the movements of the houses' prepayment
// accounts (T_YSKrec) on the register family's list window, deposits (收款) and withdrawals (支取,
// drawn in red) listed signed so the footer of 金额 is the listed rows' net balance; searched by a
// column and a payment-date range, grouped in the side list by estate, owner, handler or type.
// Movements are added and edited in TfrmWYyskEdit; no save or delete may take a house's balance
// below zero (PrepaymentAccount.h).
#pragma once

#include "app/registers/ListWindow.h"

class TDateTimePicker;
class TLabel;
class TSpeedButton;

inline const String PrepaymentRegisterCaption = "预收款管理";
inline const String PrepaymentLayout = "frWYyskgl.di3";

class TfrmWYyskGL : public TListWindow {
public:
    explicit TfrmWYyskGL(TComponent* AOwner);
    String ClassName() const override { return "TfrmWYyskGL"; }

    TLabel* Label3;
    TDateTimePicker* dtpFromDate; // 收款日期：自
    TLabel* Label4;
    TDateTimePicker* dtpToDate; // 至
    TSpeedButton* sbFind;       // 查询
    TSpeedButton* SpeedButton2; // shows or hides the side list

    void DeleteClick() override;
    // The grouping chosen in cbbListType: estates, owners and handlers of the operator's scope,
    // or the type list 全部 (key "0"), 收款 ("1"), 支取 (no key), which lists again on a click.
    void ListTypeChanged();

protected:
    bool BuildListStatement(TSqlStatement& statement) override;
    void FillOpeningGroupList() override;
    void OpenEditor(bool editMode) override;
    String DeleteQuestion() const override;

private:
    bool FTypeGroup = false; // the side list shows the types
};

// The open register, through which its dialog reaches the list (nullptr while none is open).
extern TfrmWYyskGL* frmWYyskGL;
