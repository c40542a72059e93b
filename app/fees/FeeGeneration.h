// What batch generation and re-dating read and check: the houses of one estate with their earlier
// meter readings and whether they have a row of the period, and at saving, the houses that
// already have a row of a period.
//
// A period is billed once: a house that has a row of the same charging method, fee item and
// period end (F_toDate), saved or pending in the ledger, is not given a second one. Generation
// skips such houses; the ledger's save checks its generated rows again inside its transaction,
// since another station may have saved the same period meanwhile.
#pragma once

#include "db/DbEngine.h"
#include "rtl/Types.h"

#include <set>
#include <vector>

class TADOQuery;

inline const String FeeGenerationCaption = "物业费用台帐生成";
inline const String PeriodDatesCaption = "修改当前抄表日期";
inline const String MsgEstateNameEmpty = "当前小区名称不能为空！";
inline const String MsgNoFeeRowSelected = "请选择需要更改交费记录！";

// "有 n 户本期费用已经存在，未重复生成！"
String FeePeriodExistsMessage(int houses);

// Whether a charging method bills by meter readings (it contains "用量").
bool MeteredMethod(const String& method);
// The quantity a non-metered method bills a house by: "面积" the floor area, otherwise (按住户,
// 按自定义 and the rest) the number of residents.
double MethodQuantity(const String& method, double area, double residents);

// One house as generation bills it, with what its stored rows of the item tell.
struct TFeeHouse {
    int Id = 0;
    String Code;     // F_code
    String Estate;   // F_XQname
    String Building; // F_LDcode
    String Owner;    // F_FZname
    double Area = 0;      // F_buildArea
    double Residents = 0; // F_ZHnum
    double Reading = 0;   // the highest earlier current reading (F_Eamount) of a metered item; 0 when none or billed
    bool Billed = false;  // it has a stored row of the method, item and period end
};

// The houses of the estate named exactly (trimmed, without regard to case) within the operator's
// estate scope, every sale state, in the order of their ids, each with whether the period is
// billed and (when `metered` and not billed) its earlier reading of the method and item, in one
// statement. False
// when the read failed (the data module's open message shown).
bool ReadEstateHouses(const String& estate, const String& method, const String& item, TDateTime periodEnd,
                      bool metered, std::vector<TFeeHouse>& houses);

// The houses that have a stored row of the method, item and period end. Raises on a failing read
// (the caller decides what to show); runs inside the caller's transaction when there is one.
std::set<int> HousesBilledFor(const String& method, const String& item, TDateTime periodEnd);

// The mark of what the program's connection sees (DataStamp). Generation takes it before it reads
// the houses; when the save finds it unchanged inside its transaction, nothing was written since
// that read, by this station or another, and the rows generated from it need no second check.
TDbDataStamp FeeDataStamp();

// One row appended to the ledger and not yet saved.
struct TPendingFeeRow {
    int House = 0;
    String Method;
    String Item;
    TDateTime PeriodEnd = 0;
};
// The rows of the query inserted into its client batch and not yet written (the generated rows);
// the query's position is kept.
std::vector<TPendingFeeRow> PendingInsertedRows(TADOQuery* query);
// The number of houses among the pending rows that already have a stored row of their period
// (inside the save's transaction). Raises on a failing read.
int PendingRowsAlreadyBilled(const std::vector<TPendingFeeRow>& rows);
