// The objects of prepared pages as comparable lines, for the designer's round trips.
#pragma once

#include "report/vrClassMemo.h"
#include "report/vrPreview.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"

#include <vector>

enum class TPreparedBounds {
    Named,   // the object's name and its bounds within its parent, to 0.0001
    Absolute // no names (a reopened layout may rename); absolute bounds to 0.01
};

// Every object of every prepared page: page number, class, bounds and text.
inline std::vector<String> PreparedObjectLines(TvrPreviewPages* pages, TPreparedBounds bounds) {
    std::vector<String> out;
    for (int i = 0; i < pages->GetPageCount(); ++i) {
        TvrComponent* page = pages->GetPreparedPage(i);
        if (!page) continue;
        for (TvrComponent* o : page->AllObjects()) {
            String line = IntToStr(i) + " " + o->ClassName();
            if (bounds == TPreparedBounds::Named)
                line += " " + o->Name() + Format(" %.4f %.4f %.4f %.4f", {o->Left(), o->Top(), o->Width(), o->Height()});
            else
                line += Format(" %.2f %.2f %.2f %.2f", {o->AbsLeft(), o->AbsTop(), o->Width(), o->Height()});
            if (auto* m = dynamic_cast<TvrCustomMemoView*>(o)) line += " " + WideToUtf8(m->Text());
            out.push_back(line);
        }
    }
    return out;
}
