// A collection's rows as a test picks them: every unpaid fee row of one house, ticked paid.
#pragma once

#include "app/fees/FeeCollection.h"

#include "db/ADODB.h"
#include "rtl/Format.h"

// Opens the house's unpaid fee rows in rows (a client-side batch on the connection) and ticks
// every one paid, counting them and their amounts into the receipt both as the rows owed
// (QFnum, QFprice) and as the rows settled (XDnum, FKprice). Nothing is written: CollectFees
// writes the batch.
inline void TickAllUnpaid(TADOQuery& rows, TADOConnection* connection, int house, TFeeReceipt& receipt) {
    rows.SetConnection(connection);
    rows.SetLockType(ltBatchOptimistic);
    rows.SQL()->SetText("select * from T_wyFYrec where F_JFflag = false and F_mainID = " + IntToStr(house));
    rows.Open();
    receipt.HouseId = house;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        rows.Edit();
        rows.FieldByName("F_JFflag")->SetAsBoolean(true);
        rows.Post();
        ++receipt.XDnum;
        receipt.FKprice += rows.FieldByName("F_totalPrice")->AsCurrency();
    }
    receipt.QFnum = receipt.XDnum;
    receipt.QFprice = receipt.FKprice;
}
