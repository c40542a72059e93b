#include "app/fees/FeeCollection.h"

#include "app/registers/RegisterStatement.h"
#include "app/registers/SaveTransaction.h"

#include "app/core/AppErrors.h"
#include "app/core/CodeNumbering.h"
#include "app/core/DataDm.h"
#include "app/core/IssuedReceipts.h"
#include "app/core/MoneyPlaces.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "db/DbEngine.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

namespace {

constexpr int kReceiptDigits = 3;

// Records the number as issued; a number recorded already raises EDatabaseKeyViolation.
void RecordIssued(const String& code) {
    TSqlStatement insert;
    insert.Add("insert into " + IssuedReceiptsTable + " (F_code) values (:code)").Param("code", code);
    ExecStatement(dmData->ADOcnn(), insert);
}

String DayText(TDateTime day) {
    return FormatDateTime("yyyy-mm-dd", day);
}

// The house's balance on the connection (inside the caller's transaction, where there is one);
// errors reach the caller. Read straight off the statement: a data set's fields and rows would be
// made for one number.
Currency BalanceInside(int houseId) {
    Currency balance;
    dmData->ADOcnn()->ForEachRow("select sum(F_price * F_operFlag) as F_price from T_YSKrec where F_mainID = :id ",
                                 {{"id", Variant(houseId)}}, [&](const TDbStatement& row) {
                                     if (!row.ColumnMoney(0, balance)) balance = Currency();
                                 });
    return balance;
}

void InsertReceipt(const TFeeReceipt& receipt, Currency balance, const String& code) {
    TSqlStatement insert;
    insert
        .Add("insert into T_wyFKrec(F_mainID,F_LDcode,F_XQname,F_FZcode,F_FZname,F_QFnum,F_QFprice,F_XDnum,"
             "F_FKprice,F_bankPrice,F_YSprice,F_YHprice,F_SKtype,F_SKprice,F_ZLprice,F_memo1,F_code,F_JFdate,"
             "F_OperName) values(:mainID,:LDcode,:XQname,:FZcode,:FZname,:QFnum,:QFprice,:XDnum,:FKprice,"
             ":bankPrice,:YSprice,:YHprice,:SKtype,:SKprice,:ZLprice,:memo1,:code,:JFdate,:OperName)")
        .Param("mainID", receipt.HouseId)
        .Param("LDcode", receipt.LDcode)
        .Param("XQname", receipt.XQname)
        .Param("FZcode", Trim(receipt.FZcode))
        .Param("FZname", Trim(receipt.FZname))
        .Param("QFnum", receipt.QFnum)
        .Param("QFprice", receipt.QFprice)
        .Param("XDnum", receipt.XDnum)
        .Param("FKprice", receipt.FKprice)
        .Param("bankPrice", balance)
        .Param("YSprice", receipt.YSprice())
        .Param("YHprice", receipt.YHprice)
        .Param("SKtype", Trim(receipt.SKtype))
        .Param("SKprice", receipt.SKprice)
        .Param("ZLprice", receipt.ZLprice())
        .Param("memo1", receipt.Memo)
        .Param("code", code)
        .Param("JFdate", DayText(receipt.JFdate))
        .Param("OperName", OperName);
    ExecStatement(dmData->ADOcnn(), insert);
}

// A movement of the house's prepayment account dated today.
void InsertPrepayment(const TFeeReceipt& receipt, Currency price, const String& billCode, const String& memo,
                      int direction) {
    const String today = DayText(Date());
    TSqlStatement insert;
    insert
        .Add("insert into T_YSKrec(F_mainID,F_FZcode,F_XQname,F_LDcode,F_FZname,F_SFdate,F_price,F_billCode,"
             "F_memo1,F_Empname,F_editDate,F_OperFlag) Values(:mainID,:FZcode,:XQname,:LDcode,:FZname,:SFdate,"
             ":price,:BillCode,:Memo1,:EmpName,:editDate,:OperFlag) ")
        .Param("mainID", receipt.HouseId)
        .Param("FZcode", Trim(receipt.FZcode))
        .Param("XQname", receipt.XQname)
        .Param("LDcode", receipt.LDcode)
        .Param("FZname", Trim(receipt.FZname))
        .Param("SFdate", today)
        .Param("price", price)
        .Param("BillCode", billCode)
        .Param("Memo1", memo)
        .Param("EmpName", OperName)
        .Param("editDate", today)
        .Param("OperFlag", direction);
    ExecStatement(dmData->ADOcnn(), insert);
}

// Marks the ticked rows with the receipt number; a row ticked and unticked again goes back to what
// was loaded, so only the ticked rows are written.
void MarkTickedRows(TCustomADODataSet* rows, const String& code) {
    rows->DisableControls();
    const TScopeExit enable([rows] { rows->EnableControls(); });
    if (rows->State() == dsEdit || rows->State() == dsInsert) rows->Post();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        if (!rows->FieldByName("F_JFflag")->AsBoolean()) {
            if (rows->UpdateStatus() != usUnmodified) rows->CancelBatch(arCurrent);
            continue;
        }
        rows->Edit();
        rows->FieldByName("F_JFcode")->SetAsString(code);
        rows->Post();
    }
}

// The rows stored under the number must be exactly the receipt's: as many, the same total, each
// row counted by the amount it shows (at the money places), as the window summed them.
void CheckSettledRows(const TFeeReceipt& receipt, const String& code) {
    int count = 0;
    Currency total;
    dmData->ADOcnn()->ForEachRow("select F_totalPrice from T_wyFYrec where F_JFcode = :code and F_JFflag = true",
                                 {{"code", Variant(code)}}, [&](const TDbStatement& row) {
                                     ++count;
                                     Currency amount;
                                     if (row.ColumnMoney(0, amount)) total += RoundMoney(amount);
                                 });
    if (count != receipt.XDnum || total != receipt.FKprice) throw ESaveRefused(MsgFeeRowsChanged, 3, nullptr);
}

// Whether the receipt of that number is in the database as this collection wrote it: the house's,
// taken by this operator for the amount received, with the rows ticked paid under it. Asked when
// the server went away before it confirmed the collection (another station may have taken the
// number since, had it not been committed).
bool ReceiptSavedAsWritten(const TFeeReceipt& receipt, const String& code) {
    TADOQuery stored;
    stored.SetConnection(dmData->ADOcnn());
    stored.SQL()->SetText("select count(*) from T_wyFKrec where F_code = :code and F_mainID = :house and "
                          "F_OperName = :oper and F_SKprice = :received");
    stored.Parameters()->ParamByName("code")->SetValue(code);
    stored.Parameters()->ParamByName("house")->SetValue(receipt.HouseId);
    stored.Parameters()->ParamByName("oper")->SetValue(OperName);
    stored.Parameters()->ParamByName("received")->SetValue(receipt.SKprice);
    stored.Open();
    if (stored.Fields()[0]->AsInteger() != 1) return false;
    TADOQuery paid;
    paid.SetConnection(dmData->ADOcnn());
    paid.SQL()->SetText("select count(*) from T_wyFYrec where F_JFcode = :code and F_JFflag = true");
    paid.Parameters()->ParamByName("code")->SetValue(code);
    paid.Open();
    return paid.Fields()[0]->AsInteger() == receipt.XDnum;
}

// A collection's failures as SaveFailure tells them, with its own words for a collection the
// server may have saved.
const TFailedOperation CollectionFailure{MsgSaveFailed, "保存失败", MsgReceiptMaybeSaved};

// The receipt's amounts at the money places: what is due, given and received is compared, stored
// and withdrawn in whole units of them.
TFeeReceipt AtMoneyPlaces(TFeeReceipt receipt) {
    for (Currency* amount : {&receipt.QFprice, &receipt.FKprice, &receipt.YHprice, &receipt.SKprice})
        *amount = RoundMoney(*amount);
    return receipt;
}

} // namespace

bool TFeeReceipt::FromPrepayment() const {
    return Trim(SKtype) == PrepaymentPayType;
}

bool CheckPrepaymentCollection(const TFeeReceipt& given) {
    if (!given.FromPrepayment()) return true;
    const TFeeReceipt receipt = AtMoneyPlaces(given);
    if (receipt.SKprice != receipt.YSprice()) {
        ShowMess(MsgPrepaymentAmount, 3);
        return false;
    }
    Currency balance;
    try {
        balance = BalanceInside(receipt.HouseId);
    } catch (const Exception&) {
        // The collection reads the balance again and reports a failure there.
        return true;
    }
    if (receipt.YSprice() > balance) {
        ShowMess(MsgPrepaymentShort, 3);
        return false;
    }
    return true;
}

String TodaysReceiptsSql() {
    const String today = "(F_code Like '" + FormatDateTime("yyyymmdd", Date()) + "%')";
    if (!dmData->IssuedReceiptsKept()) return "Select Max(F_code) As F_code from T_wyFKrec where " + today;
    return "Select Max(F_code) As F_code from (select F_code from T_wyFKrec where " + today +
           " union all select F_code from " + IssuedReceiptsTable + " where " + today + ")";
}

String NextReceiptNumber() {
    // Opened first: the opening tells whether the issued numbers are kept.
    dmData->EnsureConnected();
    return dmData->NewDatedCode(TodaysReceiptsSql(), String(), kReceiptDigits);
}

bool CollectFees(TCustomADODataSet* rows, const TFeeReceipt& given, String& code) {
    code.clear();
    const TFeeReceipt receipt = AtMoneyPlaces(given);
    if (!rows || !rows->Active() || receipt.XDnum <= 0) return false;
    if (receipt.FromPrepayment() && receipt.SKprice != receipt.YSprice()) {
        ShowMess(MsgPrepaymentAmount, 3);
        return false;
    }
    String taken;
    const bool saved = RunSaveTransaction(
        [&] {
            const Currency balance = BalanceInside(receipt.HouseId);
            if (receipt.FromPrepayment() && receipt.YSprice() > balance)
                throw ESaveRefused(MsgPrepaymentShort, 3, nullptr);
            const bool kept = dmData->IssuedReceiptsKept();
            try {
                taken = dmData->NewDatedCode(TodaysReceiptsSql(), String(), kReceiptDigits,
                                             [&](const String& number) {
                                                 if (kept) RecordIssued(number);
                                                 InsertReceipt(receipt, balance, number);
                                             });
            } catch (const ECodeNumberingError&) {
                throw ESaveRefused(MsgReceiptDayFull, 3, nullptr);
            }
            MarkTickedRows(rows, taken);
            try {
                rows->UpdateBatchWithin(arAll);
            } catch (const EDatabaseRowChanged&) {
                throw ESaveRefused(MsgFeeRowsChanged, 3, nullptr);
            }
            CheckSettledRows(receipt, taken);
            if (receipt.FromPrepayment())
                InsertPrepayment(receipt, receipt.YSprice(), String(), PrepaymentWithdrawalMemo, -1);
        },
        CollectionFailure, [&] { return ReceiptSavedAsWritten(receipt, taken); });
    if (saved) code = taken;
    return saved;
}

bool ReadStoredReceipt(const String& code, TStoredReceipt& receipt) {
    dmData->EnsureConnected();
    TADOQuery stored;
    stored.SetConnection(dmData->ADOcnn());
    stored.SQL()->SetText(
        "select F_code, F_mainID, F_XDnum, F_FKprice, F_YHprice, F_YSprice, F_SKprice, F_SKtype, "
        "F_memo1, F_JFdate, F_OperName from T_wyFKrec where F_code = :code");
    stored.Parameters()->ParamByName("code")->SetValue(code);
    stored.Open();
    if (stored.IsEmpty()) return false;
    receipt.Code = stored.FieldByName("F_code")->AsString();
    receipt.HouseId = stored.FieldByName("F_mainID")->AsInteger();
    receipt.XDnum = stored.FieldByName("F_XDnum")->AsInteger();
    receipt.FKprice = stored.FieldByName("F_FKprice")->AsCurrency();
    receipt.YHprice = stored.FieldByName("F_YHprice")->AsCurrency();
    receipt.YSprice = stored.FieldByName("F_YSprice")->AsCurrency();
    receipt.SKprice = stored.FieldByName("F_SKprice")->AsCurrency();
    receipt.SKtype = stored.FieldByName("F_SKtype")->AsString();
    receipt.Memo = stored.FieldByName("F_memo1")->AsString();
    TField* day = stored.FieldByName("F_JFdate");
    receipt.JFdate = day->IsNull() ? TDateTime(0) : DateOf(day->AsDateTime());
    receipt.OperName = stored.FieldByName("F_OperName")->AsString();
    return true;
}

bool VoidReceipt(const String& code) {
    if (code.empty()) return false;
    // Asked when the server went away before it confirmed the voiding: the receipt is gone.
    const auto voided = [&code] {
        TSqlStatement stored;
        stored.Add("select count(*) from T_wyFKrec where F_code = :code").Param("code", code);
        SetStatement(dmData->QryPub(), stored);
        dmData->QryPub()->Open();
        const bool gone = dmData->QryPub()->Fields()[0]->AsInteger() == 0;
        dmData->QryPub()->Close();
        return gone;
    };
    return RunSaveTransaction(
        [&] {
            TADOQuery stored;
            stored.SetConnection(dmData->ADOcnn());
            stored.SQL()->SetText(
                "select F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SKtype, F_SKprice "
                "from T_wyFKrec where F_code = :code");
            stored.Parameters()->ParamByName("code")->SetValue(code);
            stored.Open();
            // Read inside the transaction: a station that voided it first has committed.
            if (stored.IsEmpty()) throw ESaveRefused(MsgReceiptVoidedMeanwhile(code), 2, nullptr);
            TFeeReceipt receipt;
            receipt.HouseId = stored.FieldByName("F_mainID")->AsInteger();
            receipt.XQname = stored.FieldByName("F_XQname")->AsString();
            receipt.LDcode = stored.FieldByName("F_LDcode")->AsString();
            receipt.FZcode = stored.FieldByName("F_FZcode")->AsString();
            receipt.FZname = stored.FieldByName("F_FZname")->AsString();
            receipt.SKtype = stored.FieldByName("F_SKtype")->AsString();
            const Currency received = stored.FieldByName("F_SKprice")->AsCurrency();
            stored.Close();
            // A receipt written before the issued numbers were kept has its number recorded now.
            if (dmData->IssuedReceiptsKept()) {
                TSqlStatement issued;
                issued.Add("select count(*) from " + IssuedReceiptsTable + " where F_code = :code")
                    .Param("code", code);
                SetStatement(dmData->QryPub(), issued);
                dmData->QryPub()->Open();
                const bool recorded = dmData->QryPub()->Fields()[0]->AsInteger() > 0;
                dmData->QryPub()->Close();
                if (!recorded) RecordIssued(code);
            }
            TSqlStatement remove;
            remove.Add("delete from T_wyFKrec where f_code = :code ").Param("code", code);
            ExecStatement(dmData->ADOcnn(), remove);
            TSqlStatement reopen;
            reopen.Add("update t_wyFYrec set F_JFcode = '',F_JFflag = false where F_JFcode = :code ")
                .Param("code", code);
            ExecStatement(dmData->ADOcnn(), reopen);
            if (receipt.FromPrepayment()) InsertPrepayment(receipt, received, code, PrepaymentRefundMemo, 1);
        },
        SaveFailure, voided);
}
