/*
 * Helpers for tests that open a report preview: one builds a callback that answers the preview
 * form with mrCancel, the others read text and page count from a report's prepared pages, giving
 * "" or 0 when there are none.
 */
#include "PreviewAnswer.h"

#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "report/vrClassMemo.h"
#include "report/vrClassReport.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

String PreparedText(TvrReport* report) {
    auto* pages = report ? dynamic_cast<TvrPreviewPages*>(report->PreparedPages()) : nullptr;
    if (!pages) return String();
    // Memos are taken page by page, then band by band; an empty memo still adds a newline.
    String text;
    for (int p = 0; p < pages->GetPageCount(); ++p)
        for (TvrComponent* band : pages->GetPreparedPage(p)->Children())
            for (TvrComponent* object : band->Children())
                if (auto* memo = dynamic_cast<TvrCustomMemoView*>(object))
                    text += Trim(WideToUtf8(memo->Text())) + "\n";
    return text;
}

int PreparedPageCount(TvrReport* report) {
    auto* pages = report ? dynamic_cast<TvrPreviewPages*>(report->PreparedPages()) : nullptr;
    return pages ? pages->GetPageCount() : 0;
}

std::function<int(TCustomForm*)> BuildAndClosePreview(std::function<void(TvrPreviewForm*)> look) {
    // look is captured by copy because the callback outlives this call.
    return [look](TCustomForm* form) {
        auto* preview = dynamic_cast<TvrPreviewForm*>(form);
        EXPECT_NE(preview, nullptr) << (form ? form->ClassName() : String("no form"));
        if (!preview) return static_cast<int>(mrCancel);
        TvrReport* report = preview->Report();
        // Firing the enabled timer by hand finishes its work before look runs.
        if (report && report->PrepareTimer() && report->PrepareTimer()->Enabled())
            report->PrepareTimer()->Timer();
        if (look) look(preview);
        return static_cast<int>(mrCancel);
    };
}
