// The houses the collection benchmarks collect for, on the file or on a server: the registers'
// seed, each house with twelve unpaid fee rows of one item over nine months, and a prepayment
// deposit large enough for every collection a run makes from it; and a house's rows ticked as the
// collection window ticks them.
#pragma once

#include "app/RegisterSeed.h"
#include "app/core/DataDm.h"
#include "app/fees/FeeCollection.h"
#include "app/fees/TickAllUnpaid.h"

#include "db/ADODB.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <memory>

inline void SeedCollectionHouses(int houses, int rowsPerHouse) {
    seed::SeedRegisters(dmData->ADOcnn(), houses);
    dmData->ADOcnn()->BeginTrans();
    for (int i = 0; i < rowsPerHouse; ++i)
        dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFdate, "
                       "F_SFtype, F_SFname, F_amount, F_price, F_totalPrice) select F_ID, F_XQname, F_LDcode, "
                       "F_code, F_FZname, '2026-0" + IntToStr(1 + i % 9) + "-28', '按自定义', '物业管理费', 1, " +
                       IntToStr(10 + i) + ".25, " + IntToStr(10 + i) + ".25 from t_FCinfo");
    dmData->RunSQL("insert into T_YSKrec (F_mainID, F_SFdate, F_price, F_memo1, F_OperFlag) select F_ID, "
                   "'2026-03-01', 100000, '存入', 1 from t_FCinfo");
    dmData->ADOcnn()->CommitTrans();
}

// A house's unpaid rows in a client batch, all ticked, with the receipt that settles them in cash
// or from the prepayment, dated today.
struct TTicked {
    std::unique_ptr<TADOQuery> Rows = std::make_unique<TADOQuery>(nullptr);
    TFeeReceipt Receipt;
};

inline TTicked TickAll(int house, bool prepaid) {
    TTicked t;
    TickAllUnpaid(*t.Rows, dmData->ADOcnn(), house, t.Receipt);
    t.Receipt.SKtype = prepaid ? PrepaymentPayType : String("现  金");
    t.Receipt.SKprice = t.Receipt.YSprice();
    t.Receipt.JFdate = Date();
    return t;
}
