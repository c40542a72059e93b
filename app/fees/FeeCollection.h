// Collecting a house's fees against a numbered receipt, and voiding a receipt: the two writers of
// T_wyFKrec, each one write transaction on dmData's connection, called by the collection window,
// the receipt query and the tests alike.
//
// Collect: inside the transaction the house's prepayment balance is read again, the receipt number
// is taken (today as yyyymmdd and a three-digit counter, by NewDatedCode's insert form, which
// writes the receipt under it), the ticked rows of the caller's batch are stored paid under that
// number (an optimistic batch update: a row another station changed since it was loaded fails it),
// the rows carrying the number are counted and summed against the receipt's 选定笔数 and 本次交款,
// and a "预收款" receipt withdraws its amount due from the house's prepayment account. Whatever
// fails, nothing of the collection stays.
//
// Void: inside one transaction the receipt goes, its rows become unpaid again, and a "预收款"
// receipt's amount goes back into the house's account as a deposit naming the receipt.
//
// Receipt numbers are never handed out twice: every number issued is kept (also after its receipt
// is voided) in the table of issued receipt numbers (app/core/IssuedReceipts.h), and today's
// counter counts on from the highest of today's receipts and of the kept numbers, read inside the
// collection's write transaction, so two stations cannot take one number. Whether the database
// keeps them the data module learnt when it opened it (TdmData::IssuedReceiptsKept); where it
// does not (a station that could not make the table in an older database), the counter counts on
// from today's receipts alone.
#pragma once

#include "rtl/Currency.h"
#include "rtl/Types.h"

class TCustomADODataSet;

inline const String PrepaymentPayType = "预收款";
inline const String PrepaymentWithdrawalMemo = "支出物业费";
inline const String PrepaymentRefundMemo = "作废收款单退回";
inline const String MsgReceiptDayFull = "当日收款单据已满999张，不能再收款！";
inline const String MsgFeeRowsChanged = "费用记录已被其他用户更改，请重新选择！";
inline const String MsgPrepaymentAmount = "用预收款交费时，收款金额必须等于应收金额！";
inline const String MsgPrepaymentShort = "帐户余额不足，不能用预收款交费！";
// The database server went away after the collection was sent and before it confirmed it, and
// could not be asked afterwards whether the receipt is there.
inline const String MsgReceiptMaybeSaved = "服务器在确认前断开，本次收款可能已保存，请在交费收款单查询中核对后再收。";
// The receipt being voided is no longer there: another station voided it meanwhile.
inline String MsgReceiptVoidedMeanwhile(const String& code) {
    return "交款单 “" + code + "” 已被其他用户删除！";
}

// What a collection and a void that were saved are told, when more must be said (a list that
// could not be read again afterwards, FollowingSteps.h).
inline String MsgCollected(const String& code) {
    return "收款已保存，收款单号：" + code + "。";
}
inline String MsgReceiptVoided(const String& code) {
    return "交款单 “" + code + "” 已删除。";
}

// One collection as the window holds it. YSprice and ZLprice follow from the others (应收金额 =
// 本次交款 − 优惠金额, 找零 = 收款金额 − 应收金额). The collection takes every amount at the
// office's money places (RoundMoney), and FKprice is the sum of the ticked rows each at those
// places, as the window sums them.
struct TFeeReceipt {
    int HouseId = 0;
    String XQname, LDcode, FZcode, FZname;
    int QFnum = 0;     // 欠费笔数: the house's unpaid rows listed
    Currency QFprice;  // 欠费合计
    int XDnum = 0;     // 选定笔数: the ticked rows
    Currency FKprice;  // 本次交款: their total
    Currency YHprice;  // 优惠金额
    String SKtype;     // 收款方式
    Currency SKprice;  // 收款金额
    String Memo;       // 备注
    TDateTime JFdate = 0; // 收款日期 chosen in the window

    Currency YSprice() const { return FKprice - YHprice; }
    Currency ZLprice() const { return SKprice - YSprice(); }
    bool FromPrepayment() const;
};

// The statement whose highest value is today's last receipt number issued (receipts voided since
// included).
String TodaysReceiptsSql();
// The number the next receipt would get now (what the receipt's JFcode shows before collecting);
// raises when today's counter is full.
String NextReceiptNumber();

// The refusals a "预收款" collection meets, checked before the window offers to print its receipt
// so no receipt is printed for a collection that will not happen: an amount received other than
// the amount due (MsgPrepaymentAmount), an amount due above the house's balance as it stands now
// (MsgPrepaymentShort). Shows the refusal (kind 3) and answers false; true for any other pay type.
// CollectFees checks both again, the balance inside its transaction.
bool CheckPrepaymentCollection(const TFeeReceipt& receipt);

// Stores the ticked rows (F_JFflag true) of rows, a client batch of T_wyFYrec rows of the house
// loaded unpaid, as paid under a new receipt, writes the receipt and, paid from prepayment, the
// withdrawal. Refusals and failures are shown (ShowMess) and answer false with nothing written:
//   a "预收款" amount received other than the amount due   MsgPrepaymentAmount (before anything)
//   a "预收款" amount due above the balance read inside    MsgPrepaymentShort
//   the 1000th receipt of the day                          MsgReceiptDayFull
//   rows another station paid, changed or re-priced        MsgFeeRowsChanged
//   anything else                                          its cause (AppErrors.h: FailureText of
//                                                          SaveFailure)
// When the server went away after the commit was sent and before it confirmed it, the receipt is
// looked up on the connection opened again: there as this collection wrote it (its house, its
// operator, its amount received, as many rows paid under it as were ticked), the collection
// succeeded; not there, nothing was saved (told as a save the server went away in); when it
// cannot be looked up, MsgReceiptMaybeSaved.
// On success code is the receipt number. Either way the batch's rows no longer match the
// database: the caller loads the house's unpaid rows again.
bool CollectFees(TCustomADODataSet* rows, const TFeeReceipt& receipt, String& code);

// A receipt as the database holds it: what its paper prints once it was collected.
struct TStoredReceipt {
    String Code;      // 收款单号
    int HouseId = 0;
    int XDnum = 0;    // 选定笔数
    Currency FKprice; // 本次交款
    Currency YHprice; // 优惠金额
    Currency YSprice; // 应收金额
    Currency SKprice; // 收款金额
    String SKtype;    // 收款方式
    String Memo;      // 备注
    TDateTime JFdate = 0; // 收款日期 as entered when collecting (0 when none is stored)
    String OperName;  // who collected it
};
// The receipt of that number as stored; false when there is none. A database error reaches the
// caller.
bool ReadStoredReceipt(const String& code, TStoredReceipt& receipt);
// The fee rows paid under a receipt number (the parameter code), by their deadline: every field
// of T_wyFYrec, as the collection window lists the unpaid ones.
inline const String StoredReceiptRowsSql =
    "select * from T_wyFYrec where F_JFcode = :code and F_JFflag = true order by F_SFdate ";

// Voids the receipt of that number: deletes it, returns its rows to unpaid (F_JFflag false,
// F_JFcode '') and refunds a "预收款" receipt's F_SKprice as a deposit (F_billCode the number,
// memo PrepaymentRefundMemo). One transaction; a failure changes nothing and shows its message.
// When the server went away before it confirmed the voiding, the receipt is looked up again: gone,
// it was voided.
// False also when there is no such receipt (another station voided it meanwhile): that is shown
// as MsgReceiptVoidedMeanwhile (kind 2).
bool VoidReceipt(const String& code);
