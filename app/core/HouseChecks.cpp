/*
 * Decides whether a house may be stored under its estate, building and code. The tests run from
 * cheap to costly and the first that fails gives the refusal: empty fields, then an estate unknown
 * within the operator's scope, then a code already taken. CheckHouse asks the database for one
 * house, while THouseBatchCheck reads both tables once in its constructor and answers from memory,
 * so it does not see rows stored by others after that.
 */
#include "app/core/HouseChecks.h"

#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"

#include "db/ADODB.h"
#include "db/DB.h"
#include "rtl/StrUtils.h"

#include <cstdint>

namespace {

// The first column of the first row of a statement with its parameters (0 without a row).
int FirstHouseId(const String& sql, const std::vector<std::pair<String, String>>& params) {
    TADOQuery query;
    query.SetConnection(dmData->ADOcnn());
    query.SQL()->SetText(sql);
    for (const auto& [name, value] : params)
        query.Parameters()->ParamByName(name)->SetValue(value);
    query.Open();
    return query.IsEmpty() ? 0 : query.Fields()[0]->AsInteger();
}

// The texts upper-cased (ASCII letters, as the database's comparison folds them) into one key,
// each after its length.
String HeldKey(const String& estate, const String& building, const String& code) {
    // The lengths keep different splits apart: "ab","c","d" and "a","bc","d" would both join to
    // "abcd", but their lengths 2,1,1 and 1,2,1 differ. They are written in the machine's own byte
    // order, so the key is fit for use in memory only.
    String key;
    key.reserve(estate.size() + building.size() + code.size() + 3 * sizeof(uint32_t));
    for (const String* text : {&estate, &building, &code}) {
        const uint32_t length = static_cast<uint32_t>(text->size());
        key.append(reinterpret_cast<const char*>(&length), sizeof length);
        for (const char c : *text)
            key += UpCase(c);
    }
    return key;
}

} // namespace

THouseRefusal CheckHouseGiven(const String& estate, const String& code) {
    if (estate.empty()) return {MsgHouseEstateEmpty, 0, THouseField::Estate};
    if (code.empty()) return {MsgHouseCodeEmpty, 0, THouseField::Code};
    return {};
}

THouseRefusal CheckHouseStored(const String& estate, const String& building, const String& code, int ownId) {
    if (FirstHouseId("select F_ID from T_XQinfo where F_name = :name " + XQNameScopeSQL, {{"name", estate}}) <= 0)
        return {MsgHouseEstateUnknown, 0, THouseField::Estate};
    const int holder = FirstHouseId(
        "Select F_ID From T_FCinfo Where (F_Code = :code and F_XQname = :XQname and F_LDcode = :LDcode) ",
        {{"code", code}, {"XQname", estate}, {"LDcode", building}});
    // A house being edited may keep its own code: with ownId 12, holder 12 passes and holder 7 is
    // refused.
    if (holder > 0 && holder != ownId) return {MsgHouseCodeTaken, 3, THouseField::Code};
    return {};
}

THouseRefusal CheckHouse(const String& estate, const String& building, const String& code, int ownId) {
    THouseRefusal refusal = CheckHouseGiven(estate, code);
    if (!refusal.Passed()) return refusal;
    return CheckHouseStored(estate, building, code, ownId);
}

THouseBatchCheck::THouseBatchCheck() {
    TADOQuery query;
    query.SetConnection(dmData->ADOcnn());
    query.SQL()->SetText("select F_name, F_ID from T_XQinfo where (F_name is not null) " + XQNameScopeSQL);
    query.Open();
    for (TField *name = query.Fields()[0], *id = query.Fields()[1]; !query.Eof(); query.Next())
        FEstates.emplace(UpperCase(name->AsString()), id->AsInteger() > 0);
    query.Close();
    // Rows with a Null part are left out because the "=" tests of CheckHouseStored do not match
    // Null either.
    query.SQL()->SetText("select F_XQname, F_LDcode, F_code, F_ID from T_FCinfo where (F_XQname is not null) and "
                         "(F_LDcode is not null) and (F_code is not null)");
    query.Open();
    TField* estate = query.Fields()[0];
    TField* building = query.Fields()[1];
    TField* code = query.Fields()[2];
    TField* id = query.Fields()[3];
    for (; !query.Eof(); query.Next())
        FHeld.emplace(HeldKey(estate->AsString(), building->AsString(), code->AsString()), id->AsInteger() > 0);
}

THouseRefusal THouseBatchCheck::CheckAndHold(const String& estate, const String& building, const String& code) {
    THouseRefusal refusal = CheckHouseGiven(estate, code);
    if (!refusal.Passed()) return refusal;
    const auto known = FEstates.find(UpperCase(estate));
    if (known == FEstates.end() || !known->second) return {MsgHouseEstateUnknown, 0, THouseField::Estate};
    // The key is entered only after the estate has passed, so a house refused for its estate holds
    // nothing. An entry already there refuses when true; a false one, from a row whose id is not
    // positive, is taken over below. An accepted key stays held for the life of this object, so a
    // second house with it in the same batch is refused.
    const auto [held, fresh] = FHeld.emplace(HeldKey(estate, building, code), true);
    if (!fresh && held->second) return {MsgHouseCodeTaken, 3, THouseField::Code};
    held->second = true;
    return {};
}
