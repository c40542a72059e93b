/*
 * Inserts, updates and deletes rows of T_YSKrec and refuses a change that leaves a house's balance
 * negative. The house of a stored row is looked up before the row is touched, then the statement
 * runs, then the balance is summed with the change included. A refusal is an exception thrown
 * after the write, so the caller has to roll its transaction back to undo the row.
 */
#include "app/fees/PrepaymentAccount.h"

#include "app/registers/RegisterStatement.h"
#include "app/registers/SaveTransaction.h"

#include "app/core/DataDm.h"
#include "app/core/MoneyPlaces.h"

#include "db/ADODB.h"
#include "rtl/Format.h"

namespace {

String MovementDayText(TDateTime day) {
    return FormatDateTime("yyyy-MM-dd", day);
}

// The house the stored row belongs to; raises EStaleRecord when the row is gone.
int MovementHouse(int id) {
    TADOQuery row;
    row.SetConnection(dmData->ADOcnn());
    row.SQL()->SetText("select F_mainID from T_YSKrec where F_ID = :ID");
    row.Parameters()->ParamByName("ID")->SetValue(id);
    row.Open();
    if (row.IsEmpty()) throw EStaleRecord(MsgRecordChanged);
    // A null house becomes 0, which CheckHouseBalance skips.
    return row.Fields()[0]->IsNull() ? 0 : row.Fields()[0]->AsInteger();
}

// The house's balance read inside the caller's transaction; errors reach the caller.
Currency BalanceInsideSave(int houseId) {
    TADOQuery query;
    query.SetConnection(dmData->ADOcnn());
    query.SQL()->SetText("select sum(F_price * F_OperFlag) from T_YSKrec where F_mainID = :id");
    query.Parameters()->ParamByName("id")->SetValue(houseId);
    query.Open();
    // A sum without group by gives one row even when nothing matches, and its value is null: a
    // house whose last row was just deleted has balance 0 and passes.
    if (query.IsEmpty() || query.Fields()[0]->IsNull()) return Currency();
    return query.Fields()[0]->AsCurrency();
}

// Rows of no house (written before houses were required) have no account to keep above zero.
void CheckHouseBalance(int houseId, TWinControl* focus) {
    if (houseId <= 0) return;
    if (BalanceInsideSave(houseId) < Currency()) throw ESaveRefused(MsgBalanceBelowZero, 0, focus);
}

} // namespace

int WritePrepayment(const TPrepaymentMovement& movement, int id, TWinControl* focus) {
    const bool inserting = id <= 0;
    // Read before the update overwrites F_mainID, since afterwards the house the row leaves could
    // not be found. An insert leaves no house, hence 0.
    const int leftHouse = inserting ? 0 : MovementHouse(id);
    TSqlStatement statement;
    if (inserting)
        statement.Add("Insert into T_YSKrec(F_mainID,F_FZcode,F_XQname,F_LDcode,F_FZname, F_SFdate,F_price,F_billCode,"
                      "F_memo1,F_Empname,F_editDate,F_OperFlag) Values(:mainID,:FZcode,:XQname,:LDcode,:FZname,:SFdate,"
                      ":price,:BillCode, :Memo1,:EmpName,:editDate,:OperFlag)");
    else
        statement
            .Add("Update T_YSKrec Set F_mainID = :mainID,F_FZcode = :FZcode,F_XQname = :XQname, F_LDcode = :LDcode,"
                 "F_FZname = :FZname,F_SFdate = :SFdate,F_price = :Price, F_billCode = :billCode,F_memo1 = :memo1,"
                 "F_Empname = :Empname,F_editDate = :editDate, F_OperFlag = :OperFlag Where F_ID = :ID")
            .Param("ID", id);
    // The insert and the update spell some parameter names in different case, and each name is
    // passed as its own statement writes it. A negative direction is stored as -1, and 0 or more
    // as 1, so the balance sum only meets those two factors.
    statement.Param("mainID", movement.HouseId)
        .Param("FZcode", movement.FZcode)
        .Param("XQname", movement.XQname)
        .Param("LDcode", movement.LDcode)
        .Param("FZname", movement.FZname)
        .Param("SFdate", MovementDayText(movement.SFdate))
        .Param(inserting ? "price" : "Price", RoundMoney(movement.Price))
        .Param(inserting ? "BillCode" : "billCode", movement.BillCode)
        .Param(inserting ? "Memo1" : "memo1", movement.Memo)
        .Param(inserting ? "EmpName" : "Empname", movement.EmpName)
        .Param("editDate", MovementDayText(movement.EditDate))
        .Param("OperFlag", movement.OperFlag < 0 ? -1 : 1);
    if (ExecStatement(dmData->QryPub(), statement) == 0) throw EStaleRecord(MsgRecordChanged);
    int written = id;
    // The highest F_ID is the new row only while no other insert can come between the two
    // statements, which the caller's transaction has to ensure.
    if (inserting) {
        TADOQuery newest;
        newest.SetConnection(dmData->ADOcnn());
        newest.SQL()->SetText("select max(F_ID) from T_YSKrec");
        newest.Open();
        written = newest.Fields()[0]->AsInteger();
    }
    CheckHouseBalance(movement.HouseId, focus);
    // An unchanged house was already checked above. Moving a deposit of 300 from house 5 to house
    // 7 lowers house 5, so here house 5 can refuse the edit.
    if (leftHouse != movement.HouseId) CheckHouseBalance(leftHouse, focus);
    return written;
}

void DeletePrepayment(int id) {
    // Read first, because the deleted row can no longer tell whose balance to check. Removing a
    // deposit that was partly withdrawn is what can fail.
    const int house = MovementHouse(id);
    TSqlStatement remove;
    remove.Add("delete from T_YSKrec where F_ID = :ID").Param("ID", id);
    ExecStatement(dmData->QryPub(), remove);
    CheckHouseBalance(house, nullptr);
}
