/*
 * Cleans text taken from dialog boxes and limits the boxes to their columns' sizes, which it reads
 * over the shared connection of dmData.
 */
#include "app/core/TypedInput.h"

#include "app/core/DataDm.h"

#include "db/ADODB.h"
#include "gui/StdCtrls.h"
#include "rtl/StrUtils.h"

#include <algorithm>

namespace {

String WithoutNul(String text) {
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

} // namespace

String TypedText(const String& text) {
    // Most texts hold no NUL: trimmed without a copy made first.
    if (text.find('\0') == String::npos) return Trim(text);
    // NULs go first, so that blanks next to one at the edge are trimmed too.
    return Trim(WithoutNul(text));
}

String TypedMemo(const String& text) {
    return WithoutNul(text);
}

void LimitToColumns(const String& table, const std::vector<std::pair<TControl*, String>>& boxes) {
    TADOQuery columns;
    columns.SetConnection(dmData->ADOcnn());
    // Returns no rows; only the field definitions are wanted.
    columns.SQL()->SetText("select * from " + table + " where 1 = 0");
    columns.Open();
    for (const auto& [box, fieldName] : boxes) {
        const TField* field = columns.FindField(fieldName);
        // A missing, memo or sizeless column gives 0, and its box keeps the limit it had.
        const int size = field && !field->IsBlob() ? field->Size() : 0;
        if (size <= 0) continue;
        if (auto* edit = dynamic_cast<TCustomEdit*>(box))
            edit->SetMaxLength(size);
        else if (auto* combo = dynamic_cast<TCustomComboBox*>(box))
            combo->SetMaxLength(size);
    }
}
