// The prepayment account's movements (T_YSKrec) as the prepayment register writes them: a
// deposit has the direction 1, a withdrawal -1, the amount is always stored positive and at the
// office's money places (300.005 is stored 300.01, as the fee rows and receipts are). Each write
// runs inside the caller's transaction and ends with the balance of every house it touched read
// again on the same connection: a house whose balance would fall below zero refuses the write, so
// no money is handed out that was never paid in, whichever stations write at the same time (the
// connection's write transactions are serialised).
#pragma once

#include "rtl/Currency.h"
#include "rtl/Types.h"

class TWinControl;

inline const String MsgBalanceBelowZero = "帐户余额不能小于零！";
inline const String MsgPrepaymentHouseEmpty = "当前房间编号不能为空！";
inline const String MsgPrepaymentZero = "预收款金额不能为零！";

struct TPrepaymentMovement {
    int HouseId = 0;
    String FZcode, XQname, LDcode, FZname;
    TDateTime SFdate = 0;   // 收款日期
    TDateTime EditDate = 0; // 编辑日期
    Currency Price;         // positive; stored at the money places
    String BillCode;
    String Memo;
    String EmpName;
    int OperFlag = 1; // 1 收款, -1 支取
};

// Inside the caller's transaction: inserts the movement (id <= 0) or updates the row of that id,
// then checks the balance of its house and, when an edit moves the row to another house, of the
// house it leaves. A balance below zero raises ESaveRefused(MsgBalanceBelowZero, 0, focus); a row
// that is gone raises EStaleRecord. Returns the row's F_ID.
int WritePrepayment(const TPrepaymentMovement& movement, int id, TWinControl* focus = nullptr);

// Inside the caller's transaction: deletes the row and checks its house's balance as above.
void DeletePrepayment(int id);
