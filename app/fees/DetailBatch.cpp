/*
 * Both entry points close the detail before changing its statement and link, then share one
 * opening that hands a std::exception to TellFailure instead of the caller.
 */
#include "app/fees/DetailBatch.h"

#include "app/core/DataDm.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"

#include <exception>

namespace {

void OpenDetail(TADOQuery* detail) {
    try {
        detail->Open();
    } catch (const std::exception& error) {
        TellFailure(OpenFailure, error);
    }
}

} // namespace

void FollowListRows(TADOQuery* detail, const String& statement, TDataSource* list) {
    detail->Close();
    detail->SQL()->SetText(statement);
    detail->SetDataSource(list);
    OpenDetail(detail);
}

void ShowRowsOfKey(TADOQuery* detail, const String& statement, const String& param, const String& key) {
    detail->Close();
    // Drops any link left by FollowListRows, so the rows depend on key and not on the list's
    // current row.
    detail->SetDataSource(nullptr);
    detail->SQL()->SetText(statement);
    detail->Parameters()->ParamByName(param)->SetValue(key);
    OpenDetail(detail);
}
