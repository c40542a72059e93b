// The collection window's rows: the house search, the house's unpaid rows, the totals, the ticks
// and the title sort of both grids.
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "app/fees/FeeCollection.h"
#include "app/fees/FeeTables.h"

#include "app/registers/ListWindow.h"
#include "app/registers/RegisterStatement.h"
#include "app/registers/SearchCondition.h"

#include "app/core/DataDm.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "grid/DBGridGxColumns.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/StdCtrls.h"
#include "gui/UserActions.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <initializer_list>

// An empty estate stops the search before anything is touched, so the house and amounts already
// shown stay as they are.
void TfrmWuyeFYjsgl::QueryHouses() {
    const String estate = Trim(cbbXQname->Text());
    if (estate.empty()) {
        ShowMess(MsgEstateEmpty, 0);
        if (cbbXQname->CanFocus()) cbbXQname->SetFocus();
        return;
    }
    TSqlStatement statement;
    // The always-true condition gives the scope text and each later condition something to follow,
    // whichever of them turn out empty.
    statement.Add("select F_ID,F_XQname,F_code,F_FZname,F_DYcode,F_LDcode from t_FCinfo where (1=1) " + XQScopeSQL +
                  " ");
    // The typed texts match as typed: "%" or "_" finds the rows that hold it, not every row.
    AddTextCondition(statement, "F_XQname", estate, tmContains);
    AddAnyTextCondition(statement, {"F_code", "F_FZname"}, edtQRYcode->Text(), tmContains);
    statement.Add("order by F_XQname,F_LDcode,F_code ");
    // The list opened on its first house scrolls to it, and its rows and totals follow (once: the
    // scroll loads them); none found clears what the last house showed, and a list that could not
    // be read says so.
    SetUnread(String());
    // The note is cleared before the open, not after it: the open already scrolls to the first
    // house, and a failure to read that house's rows sets a note that has to survive.
    if (!OpenStatement(QryTable, statement)) {
        // The note is set before ClearHouse because ShowAmounts, at its end, blanks the boxes only
        // when FUnread is filled.
        SetUnread(MsgHousesUnread);
        ClearHouse();
    } else if (QryTable->IsEmpty()) {
        ClearHouse();
    }
}

void TfrmWuyeFYjsgl::HouseChanged() {
    // While FPrinting is set, a report is moving through the house list; loading rows here would
    // replace QryTable1 and lose the cashier's ticks.
    if (FPrinting) return;
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ClearHouse();
        return;
    }
    LoadUnpaidFees();
}

// Leaves FUnread alone, so the caller decides how the zeroed figures look: blank with a note set,
// zeros without one. The zero FFKprice also turns the buttons off.
void TfrmWuyeFYjsgl::ClearHouse() {
    QryTable1->Close();
    QryTemp->Close();
    edtFZcode->SetText("");
    edtFZname->SetText("");
    FQFnum = 0;
    FQFprice = Currency();
    FBankPrice = Currency();
    FXDnum = 0;
    FFKprice = Currency();
    FYHprice = Currency();
    FYSprice = Currency();
    FSKprice = Currency();
    FZLprice = Currency();
    ShowAmounts();
}

void TfrmWuyeFYjsgl::LoadUnpaidFees() {
    if (!QryTable->Active() || QryTable->IsEmpty()) return;
    TSqlStatement statement;
    // F_JFflag serves twice, as the paid flag this query filters on and as the tick in the loaded
    // rows. Every row therefore arrives unticked, and any reload drops the ticks unless they are
    // put back as ReloadWithTicks does.
    statement.Add("select * from T_wyFYrec where (F_JFflag = false) and F_mainID = :house " + XQScopeSQL + " ")
        .Param("house", QryTable->FieldByName("F_ID")->AsInteger());
    switch (RadioGroup1->ItemIndex()) {
    case 1: {
        const TDateTime month = dtpYF->Date();
        Word year = 0, mon = 0, day = 0;
        DecodeDate(month, year, mon, day);
        // Both ends of the month are included, and the last day is worked out for the year: a date
        // in February 2024 gives #2024-02-01# to #2024-02-29#.
        statement.Add("and (F_SFdate >=#" + FormatDateTime("yyyy-mm-01", month) + "# and F_SFdate <= #" +
                      FormatDateTime("yyyy-mm-", month) + IntToStr(DaysInAMonth(year, mon)) + "#) ");
        break;
    }
    case 2:
        AddTextCondition(statement, "F_SFname", cbbSX->Text(), tmContains);
        break;
    default:
        break;
    }
    statement.Add("order by F_SFdate ");
    bool read = false;
    {
        // The former value is restored rather than false, because ReloadWithTicks calls this with
        // FTicking already set and still needs it afterwards.
        const bool ticking = FTicking;
        FTicking = true;
        const TScopeExit restore([this, ticking] { FTicking = ticking; });
        read = OpenStatement(QryTable1, statement);
    }
    // Recorded whether or not the read succeeded, so that ReadAgainIfUnread can tell a retry
    // within the same action from a later one. The note must then be set before RefreshTotals,
    // which goes by FUnread.
    FUnreadInAction = UserActionNumber();
    SetUnread(read ? String() : MsgHouseFeesUnread);
    RefreshTotals();
}

void TfrmWuyeFYjsgl::ReadAgainIfUnread() {
    // Once an action: the click that moved to the house has read it (in vain) already.
    if (FUnread != MsgHouseFeesUnread) return;
    // An action number of 0 does not hold the retry back; only a real action that matches the
    // recorded one does.
    if (UserActionNumber() != 0 && FUnreadInAction == UserActionNumber()) return;
    LoadUnpaidFees();
}

// The note is also the state: RefreshTotals and ShowAmounts take any filled text as "not read",
// and ReadAgainIfUnread compares the text itself, so only the failed fee read is tried again, not
// a failed house search.
void TfrmWuyeFYjsgl::SetUnread(const String& note) {
    FUnread = note;
    lblUnread->SetCaption(note);
    lblUnread->SetVisible(!note.empty());
}

void TfrmWuyeFYjsgl::RefreshTotals() {
    if (!QryTable->Active() || QryTable->IsEmpty()) {
        ClearHouse();
        return;
    }
    edtFZcode->SetText(QryTable->FieldByName("F_code")->AsString());
    edtFZname->SetText(QryTable->FieldByName("F_FZname")->AsString());
    Currency balance;
    // The balance is asked for only when the rows were read; if it fails, it sets the same note,
    // and the check below then handles both failures in one way.
    if (FUnread.empty() && !ReadPrepaymentBalance(QryTable->FieldByName("F_ID")->AsInteger(), balance)) {
        // Rows without their balance are no answer either.
        QryTable1->Close();
        SetUnread(MsgHouseFeesUnread);
    }
    if (!FUnread.empty()) {
        // Nothing read is shown as an amount: the boxes stay blank, the buttons off.
        QryTable1->Close();
        FQFnum = 0;
        FQFprice = Currency();
        FBankPrice = Currency();
        // With QryTable1 closed the sums come out as zero, which clears the remaining amounts and
        // disables the buttons.
        TicksChanged();
        return;
    }
    FQFnum = QryTable1->RecordCount();
    FQFprice = SumFees(1);
    FBankPrice = balance;
    TicksChanged();
}

Currency TfrmWuyeFYjsgl::SumFees(int kind) {
    Currency total;
    int count = 0;
    if (!QryTable1->Active() || QryTable1->IsEmpty()) return total;
    // A row still being edited is posted first, so that a tick just made is part of the count.
    if (QryTable1->State() == dsEdit || QryTable1->State() == dsInsert) QryTable1->Post();
    const int current = QryTable1->FieldByName("F_ID")->AsInteger();
    {
        QryTable1->DisableControls();
        const TScopeExit enable([this] { QryTable1->EnableControls(); });
        for (QryTable1->First(); !QryTable1->Eof(); QryTable1->Next()) {
            const bool ticked = QryTable1->FieldByName("F_JFflag")->AsBoolean();
            // Each row by the amount it shows: a row an older database keeps with four decimals
            // is owed at the money places.
            if (kind == 1 || (kind == 2 && ticked))
                total += RoundMoney(QryTable1->FieldByName("F_totalPrice")->AsCurrency());
            if (ticked) ++count;
        }
        // The return to the starting row happens inside the block, before the controls are enabled
        // again, so the grid does not show the walk.
        QryTable1->Locate("F_ID", current);
    }
    return kind == 3 ? Currency::FromInt(count) : total;
}

int TfrmWuyeFYjsgl::TickedCount() {
    return static_cast<int>(SumFees(3).ToDouble());
}

// Any change of ticks starts the payment afresh, since a discount or received amount belonged to
// the former total. With 100 ticked and a discount of 10, ticking another 20 gives 120 to pay, no
// discount, 120 received and no change.
void TfrmWuyeFYjsgl::TicksChanged() {
    FXDnum = TickedCount();
    FFKprice = SumFees(2);
    FYHprice = Currency();
    FYSprice = FFKprice;
    FSKprice = FYSprice;
    FZLprice = FSKprice - FYSprice;
    ShowAmounts();
}

void TfrmWuyeFYjsgl::ShowAmounts() {
    const bool showing = FShowing;
    FShowing = true;
    const TScopeExit restore([this, showing] { FShowing = showing; });
    // A figure not read shows nothing (a zero would read as an answer); the amounts show in the
    // office's money format once the window is shown.
    const String blank = "''";
    for (TCustomNumEdit* edit : std::initializer_list<TCustomNumEdit*>{rceQFnum, rceXDnum})
        edit->SetDisplayFormat(FUnread.empty() ? edit->DefaultDisplayFormat() : blank);
    for (TCurrencyEdit* edit : {ceQFprice, ceFKprice, ceBankPrice, ceYHprice, ceYSprice, ceSKprice, ceZLprice})
        edit->SetDisplayFormat(!FUnread.empty() ? blank : FShown ? FmtTotal : edit->DefaultDisplayFormat());
    rceQFnum->SetValue(FQFnum);
    ceQFprice->SetValue(FQFprice.ToDouble());
    rceXDnum->SetValue(FXDnum);
    ceFKprice->SetValue(FFKprice.ToDouble());
    ceBankPrice->SetValue(FBankPrice.ToDouble());
    ceYHprice->SetValue(FYHprice.ToDouble());
    ceYSprice->SetValue(FYSprice.ToDouble());
    ceSKprice->SetValue(FSKprice.ToDouble());
    ceZLprice->SetValue(FZLprice.ToDouble());
    // The ticked total before discount decides, not the amount due: 100 ticked with a discount of
    // 100 leaves nothing due, yet the buttons stay on.
    const bool some = FFKprice != Currency();
    for (TButton* button : {bSK, bYH, bSet, bPrint})
        button->SetEnabled(some);
}

// The amount due is not altered here. With 80 due, 100 typed gives a change of 20, and 70 typed
// gives -10.
void TfrmWuyeFYjsgl::SetSKprice(Currency value) {
    // Kept as typed (the box is being typed in); the change is worked out at the money places.
    FSKprice = value;
    FZLprice = RoundMoney(FSKprice) - FYSprice;
    ShowAmounts();
}

// Rounding comes before the subtraction, so the amount due stays at the money places. 100 ticked
// with a discount of 12.50 leaves 87.50 due; the received amount is reset to that, replacing one
// typed earlier, and the change is zero.
void TfrmWuyeFYjsgl::ApplyDiscount(Currency discount) {
    FYHprice = RoundMoney(discount);
    FYSprice = FFKprice - FYHprice;
    FSKprice = FYSprice;
    FZLprice = FSKprice - FYSprice;
    ShowAmounts();
}

void TfrmWuyeFYjsgl::ToggleTick() {
    if (!QryTable1->Active() || QryTable1->IsEmpty()) return;
    TField* tick = QryTable1->FieldByName("F_JFflag");
    QryTable1->Edit();
    tick->SetAsBoolean(!tick->AsBoolean());
    QryTable1->Post();
}

void TfrmWuyeFYjsgl::SelectAllClick() {
    if (!QryTable1->Active() || QryTable1->IsEmpty()) return;
    {
        const bool ticking = FTicking;
        FTicking = true;
        const TScopeExit restore([this, ticking] { FTicking = ticking; });
        QryTable1->DisableControls();
        // Guards unwind in reverse order: the controls come back while FTicking is still set, and
        // the single recount below runs after both.
        const TScopeExit enable([this] { QryTable1->EnableControls(); });
        for (QryTable1->First(); !QryTable1->Eof(); QryTable1->Next()) {
            QryTable1->Edit();
            QryTable1->FieldByName("F_JFflag")->SetAsBoolean(true);
            QryTable1->Post();
        }
        QryTable1->First();
    }
    TicksChanged();
}

void TfrmWuyeFYjsgl::ReselectClick() {
    if (!QryTable1->Active()) return;
    {
        const bool ticking = FTicking;
        FTicking = true;
        const TScopeExit restore([this, ticking] { FTicking = ticking; });
        // Reopening uses the same statement and house, and its F_JFflag = false condition brings
        // the rows back unticked.
        QryTable1->Close();
        QryTable1->Open();
    }
    TicksChanged();
}

void TfrmWuyeFYjsgl::ChoiceChanged() {
    const int choice = RadioGroup1->ItemIndex();
    {
        // The month and item are set without their own reload: one reload follows.
        const bool showing = FShowing;
        FShowing = true;
        const TScopeExit restore([this, showing] { FShowing = showing; });
        const auto month = dtpYF->OnChange;
        const auto item = cbbSX->OnChange;
        dtpYF->OnChange = nullptr;
        cbbSX->OnChange = nullptr;
        dtpYF->SetVisible(choice == 1);
        // Each switch of choice starts from today's month and an empty item, so nothing entered
        // under an earlier choice filters the new list.
        dtpYF->SetDate(Date());
        cbbSX->SetVisible(choice == 2);
        cbbSX->SetText("");
        dtpYF->OnChange = month;
        cbbSX->OnChange = item;
    }
    LoadUnpaidFees();
}

// Ticks are kept as row ids, which stay valid for another query or after a reload or sort. The
// walk leaves QryTable1 at its end, not on the row it started from.
std::set<int> TfrmWuyeFYjsgl::TickedIds() {
    std::set<int> ids;
    if (!QryTable1->Active()) return ids;
    QryTable1->DisableControls();
    const TScopeExit enable([this] { QryTable1->EnableControls(); });
    for (QryTable1->First(); !QryTable1->Eof(); QryTable1->Next())
        if (QryTable1->FieldByName("F_JFflag")->AsBoolean()) ids.insert(QryTable1->FieldByName("F_ID")->AsInteger());
    return ids;
}

void TfrmWuyeFYjsgl::ReloadWithTicks(const std::set<int>& ticked) {
    {
        const bool ticking = FTicking;
        FTicking = true;
        const TScopeExit restore([this, ticking] { FTicking = ticking; });
        LoadUnpaidFees();
        if (QryTable1->Active()) {
            QryTable1->DisableControls();
            const TScopeExit enable([this] { QryTable1->EnableControls(); });
            // An id that is no longer among the unpaid rows simply finds no match: with 4, 7 and 9
            // ticked and 7 paid meanwhile, 4 and 9 are ticked again.
            for (QryTable1->First(); !QryTable1->Eof(); QryTable1->Next())
                if (ticked.count(QryTable1->FieldByName("F_ID")->AsInteger())) {
                    QryTable1->Edit();
                    QryTable1->FieldByName("F_JFflag")->SetAsBoolean(true);
                    QryTable1->Post();
                }
            QryTable1->First();
        }
    }
    // LoadUnpaidFees has already shown totals, but for unticked rows; this second pass counts the
    // restored ticks.
    RefreshTotals();
}

void TfrmWuyeFYjsgl::TitleClick(TDBGridGx* grid, TADOQuery* query, TColumnGx* column) {
    SortByTitle(grid, query, column, true, true);
}
