#include "app/fees/FeeGeneration.h"

#include "app/registers/RegisterStatement.h"

#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "db/JetSql.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

String FeePeriodExistsMessage(int houses) {
    return "有 " + IntToStr(houses) + " 户本期费用已经存在，未重复生成！";
}

bool MeteredMethod(const String& method) {
    return AnsiContainsStr(method, "用量");
}

double MethodQuantity(const String& method, double area, double residents) {
    return AnsiContainsStr(method, "面积") ? area : residents;
}

namespace {

// The houses through a query's fields, as the statement's values read into a data set.
bool ReadThroughQuery(const TSqlStatement& statement, bool metered, std::vector<TFeeHouse>& houses) {
    TADOQuery query(nullptr);
    query.SetConnection(dmData->ADOcnn());
    if (!OpenStatement(&query, statement)) return false;
    TField* id = query.FieldByName("F_ID");
    TField* code = query.FieldByName("F_code");
    TField* name = query.FieldByName("F_XQname");
    TField* building = query.FieldByName("F_LDcode");
    TField* owner = query.FieldByName("F_FZname");
    TField* area = query.FieldByName("F_buildArea");
    TField* residents = query.FieldByName("F_ZHnum");
    TField* answer = query.Fields()[7];
    houses.reserve(static_cast<size_t>(query.RecordCount()));
    for (query.First(); !query.Eof(); query.Next()) {
        const bool billed = metered ? answer->IsNull() : answer->AsInteger() > 0;
        houses.push_back({id->AsInteger(), code->AsString(), name->AsString(), building->AsString(),
                          owner->AsString(), area->AsFloat(), residents->AsFloat(),
                          metered && !billed ? answer->AsFloat() : 0, billed});
    }
    return true;
}

// How the statement's values are stored.
constexpr int StoredInteger = TDbStatement::stInteger, StoredFloat = TDbStatement::stFloat,
              StoredText = TDbStatement::stText, StoredNull = TDbStatement::stNull;

// The houses straight from the statement's rows, their values as the query's fields give them.
// False, with houses cleared, at a value stored otherwise than the columns keep them (a number
// where a text belongs, a text where a number does): the query's fields then read them.
bool ReadFromRows(const TSqlStatement& statement, bool metered, std::vector<TFeeHouse>& houses) {
    bool plain = true;
    const auto text = [&](const TDbStatement& row, int column, String& value) {
        const int type = row.ColumnType(column);
        if (type == StoredText) {
            size_t length = 0;
            const char* chars = row.ColumnText(column, length);
            value.assign(chars, length);
        } else if (type != StoredNull)
            plain = false;
    };
    const auto number = [&](const TDbStatement& row, int column) {
        const int type = row.ColumnType(column);
        if (type == StoredInteger || type == StoredFloat) return row.ColumnDouble(column);
        if (type != StoredNull) plain = false;
        return 0.0;
    };
    dmData->ADOcnn()->ForEachRow(statement.Text, statement.Params, [&](const TDbStatement& row) {
        if (!plain) return;
        TFeeHouse house;
        // A column's storage class is asked before its value is read (a read may convert it).
        if (row.ColumnType(0) != StoredInteger) {
            plain = false;
            return;
        }
        const Int64 id = row.ColumnInt64(0);
        if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
            plain = false;
            return;
        }
        house.Id = static_cast<int>(id);
        text(row, 1, house.Code);
        text(row, 2, house.Estate);
        text(row, 3, house.Building);
        text(row, 4, house.Owner);
        house.Area = number(row, 5);
        house.Residents = number(row, 6);
        const int answer = row.ColumnType(7);
        if (answer != StoredNull && answer != StoredInteger && answer != StoredFloat) plain = false;
        if (metered) {
            house.Billed = answer == StoredNull;
            if (!house.Billed) house.Reading = row.ColumnDouble(7);
        } else
            house.Billed = answer != StoredNull && row.ColumnInt64(7) > 0;
        houses.push_back(std::move(house));
    });
    if (!plain) houses.clear();
    return plain;
}

} // namespace

bool ReadEstateHouses(const String& estate, const String& method, const String& item, TDateTime periodEnd,
                      bool metered, std::vector<TFeeHouse>& houses) {
    houses.clear();
    // The earlier rows of each house are found through the index on (F_mainID, F_SFtype,
    // F_SFname), house by house, instead of reading the whole fee table. A metered item reads
    // them once for both answers: no reading (Null) where the period is billed, otherwise the
    // highest one (0 without rows); a billed house is skipped whatever its reading.
    const String rowsOfItem = "from T_wyFYrec as R where R.F_mainID = H.F_ID and R.F_SFtype = :method and "
                              "R.F_SFname = :item";
    const String ofPeriod = "R.F_toDate = " + JetDateLiteral(DateOf(periodEnd));
    const String billedOrReading =
        metered ? "(select iif(count(iif(" + ofPeriod + ", 1, null)) > 0, null, coalesce(max(R.F_Eamount), 0)) " +
                      rowsOfItem + ") as F_reading"
                : "(select count(*) " + rowsOfItem + " and " + ofPeriod + ") as F_billed";
    TSqlStatement statement;
    statement
        .Add("select F_ID,F_code,F_XQname,F_LDcode,F_FZname,F_buildArea,F_ZHnum," + billedOrReading +
             " from T_FCinfo as H where F_XQname = :estate " + XQScopeSQL)
        .Param("method", method)
        .Param("item", item)
        .Param("estate", Trim(estate));
    // Read from the statement's rows as they come, without a data set of them; a failing read
    // tells the data module's open message, as opening the query does.
    bool read = false;
    try {
        read = ReadFromRows(statement, metered, houses);
    } catch (const Exception& error) {
        houses.clear();
        TellFailure(OpenFailure, error);
        return false;
    }
    if (!read && !ReadThroughQuery(statement, metered, houses)) return false;
    // In the order of their ids, put here rather than by the statement: SQLite would sort every
    // column of every row once more, after reading them through the estate's index. Houses that
    // come in that order already stay as they are; otherwise the ids are sorted with their places,
    // and each house moved once to its own.
    if (std::is_sorted(houses.begin(), houses.end(),
                       [](const TFeeHouse& a, const TFeeHouse& b) { return a.Id < b.Id; }))
        return true;
    std::vector<std::pair<int, size_t>> order;
    order.reserve(houses.size());
    for (size_t i = 0; i < houses.size(); ++i)
        order.emplace_back(houses[i].Id, i);
    std::sort(order.begin(), order.end());
    std::vector<TFeeHouse> sorted;
    sorted.reserve(houses.size());
    for (const auto& place : order)
        sorted.push_back(std::move(houses[place.second]));
    houses.swap(sorted);
    return true;
}

TDbDataStamp FeeDataStamp() {
    return dmData->ADOcnn()->Database().DataStamp();
}

std::set<int> HousesBilledFor(const String& method, const String& item, TDateTime periodEnd) {
    TADOQuery query(nullptr);
    query.SetConnection(dmData->ADOcnn());
    query.SQL()->SetText("select distinct F_mainID from T_wyFYrec where F_SFtype = :method and F_SFname = :item "
                         "and F_toDate = " +
                         JetDateLiteral(DateOf(periodEnd)));
    query.Parameters()->ParamByName("method")->SetValue(method);
    query.Parameters()->ParamByName("item")->SetValue(item);
    query.Open();
    std::set<int> houses;
    TField* house = query.Fields()[0];
    for (query.First(); !query.Eof(); query.Next())
        if (!house->IsNull()) houses.insert(house->AsInteger());
    return houses;
}

std::vector<TPendingFeeRow> PendingInsertedRows(TADOQuery* query) {
    std::vector<TPendingFeeRow> rows;
    if (!query->Active() || !query->HasPendingChanges()) return rows;
    query->DisableControls();
    const TBookmark position = query->GetBookmark();
    const TScopeExit restore([&] {
        if (query->BookmarkValid(position)) query->GotoBookmark(position);
        query->EnableControls();
    });
    TField* house = query->FieldByName("F_mainID");
    TField* method = query->FieldByName("F_SFtype");
    TField* item = query->FieldByName("F_SFname");
    TField* end = query->FieldByName("F_toDate");
    for (query->First(); !query->Eof(); query->Next())
        if (query->UpdateStatus() == usInserted)
            rows.push_back({house->AsInteger(), method->AsString(), item->AsString(),
                            end->IsNull() ? 0 : DateOf(end->AsDateTime())});
    return rows;
}

int PendingRowsAlreadyBilled(const std::vector<TPendingFeeRow>& rows) {
    // One read per period (method, item and end) among the rows, mostly just one.
    std::map<std::tuple<String, String, TDateTime>, std::set<int>> billed;
    std::set<int> counted;
    for (const TPendingFeeRow& row : rows) {
        const auto key = std::make_tuple(UpperCase(row.Method), UpperCase(row.Item), row.PeriodEnd);
        auto it = billed.find(key);
        if (it == billed.end()) it = billed.emplace(key, HousesBilledFor(row.Method, row.Item, row.PeriodEnd)).first;
        if (it->second.count(row.House)) counted.insert(row.House);
    }
    return static_cast<int>(counted.size());
}
