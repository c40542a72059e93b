/*
 * Reads single figures for billing a house: its highest meter reading, its prepayment balance and
 * the price of a fee item. Each function runs one query on the data module's connection. Most go
 * through ReadFirst and give zero when there is no value; ReadPrepaymentBalance alone reports a
 * failed read apart from a zero balance.
 */
#include "app/fees/FeeTables.h"

#include "app/registers/RegisterStatement.h"

#include "app/core/DataDm.h"

#include "db/ADODB.h"

#include <functional>

namespace {

// Opens the statement and hands its first row's first field to read; false when there is no
// value (no row, Null, or a failed read, whose message OpenStatement has shown).
bool ReadFirst(const TSqlStatement& statement, const std::function<void(TField*)>& read) {
    // The query lives only for this call, so read must copy the value and not keep the field.
    TADOQuery query(nullptr);
    query.SetConnection(dmData->ADOcnn());
    if (!OpenStatement(&query, statement) || query.IsEmpty()) return false;
    TField* field = query.Fields()[0];
    if (field->IsNull()) return false;
    read(field);
    return true;
}

Currency FirstMoney(const TSqlStatement& statement) {
    Currency value;
    ReadFirst(statement, [&](TField* field) { value = field->AsCurrency(); });
    return value;
}

} // namespace

// Takes the highest reading, not the latest: 120, 150 and then 30 give 150. With no rows max is
// Null and the result 0.
double PreviousReading(int houseId, const String& method, const String& item) {
    TSqlStatement statement;
    statement
        .Add("select max(F_Eamount) from T_wyFYrec where F_mainID = :id and F_SFtype = :method "
             "and F_SFname = :item ")
        .Param("id", houseId)
        .Param("method", method)
        .Param("item", item);
    double value = 0;
    ReadFirst(statement, [&](TField* field) { value = field->AsFloat(); });
    return value;
}

Currency PrepaymentBalance(int houseId) {
    Currency balance;
    ReadPrepaymentBalance(houseId, balance);
    return balance;
}

// F_operFlag gives each amount its sign: 500 with 1 and 120 with -1 leave 380.
bool ReadPrepaymentBalance(int houseId, Currency& balance) {
    TSqlStatement statement;
    statement.Add("select sum(F_price * F_operFlag) as F_price from T_YSKrec where F_mainID = :id ")
        .Param("id", houseId);
    // Cleared first, so a failed read leaves zero and not the caller's old value. A house without
    // rows has a Null sum and returns true with zero.
    balance = Currency();
    TADOQuery query(nullptr);
    query.SetConnection(dmData->ADOcnn());
    if (!OpenStatement(&query, statement)) return false;
    if (!query.IsEmpty() && !query.Fields()[0]->IsNull()) balance = query.Fields()[0]->AsCurrency();
    return true;
}

// Zero also stands for an item not found.
Currency FeeItemPrice(const String& method, const String& item) {
    TSqlStatement statement;
    statement.Add("select F_SFprice from T_FYinfo where F_SFtype = :method and F_name = :item ")
        .Param("method", method)
        .Param("item", item);
    return FirstMoney(statement);
}
