#include "app/fees/PayType.h"

#include "app/registers/RegisterStatement.h"

#include "app/core/TypedInput.h"

#include "rtl/StrUtils.h"

namespace {

const String FullWidthBlank = "\u3000";

} // namespace

String PayTypeKey(const String& payType) {
    return ReplaceStr(ReplaceStr(TypedText(payType), " ", ""), FullWidthBlank, "");
}

void AddPayTypeCondition(TSqlStatement& statement, const String& field, const String& typed) {
    const String key = PayTypeKey(typed);
    if (key.empty()) return;
    // The typed text is matched as typed (no wildcards), as every search of the program matches.
    const String spaced = "Replace(Replace(" + field + ", ' ', ''), '" + FullWidthBlank + "', '')";
    statement.Add("and InStr(" + spaced + ", :" + statement.NewParam(key) + ") > 0 ");
}
