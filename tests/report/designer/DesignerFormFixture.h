// A designer window on a new report in centimetres on A4 with margins of 10 mm: the title, the
// master data band and the page footer (with its page number) stacked on Page1. Objects are put
// on bands and selected as the workspace would.
#pragma once

#include "report/designer/vrDesgnForm.h"

#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

class DesignerFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vrDesignerStartUp();
        Report = std::make_unique<TvrReport>(nullptr);
        Open();
    }
    void TearDown() override {
        delete Form;
        Form = nullptr;
        Report.reset();
    }
    void Open() {
        Form = new TvrDesignerForm(nullptr, Report.get(), false);
        Form->Show();
        Form->NewReport();
    }
    TvrBand* Band(const String& name) const { return dynamic_cast<TvrBand*>(Report->FindObject(name)); }
    // An object on the band; its top is counted from the band's.
    template <class T = TvrMemoView> T* Add(TvrBand* band, Extended left, Extended top, Extended width,
                                            Extended height, const WideString& text = WideString()) {
        auto* o = new T(band);
        o->CreateUniqueName();
        o->SetBounds(left, top, width, height);
        if constexpr (std::is_base_of_v<TvrCustomMemoView, T>) {
            if (!text.empty()) o->Memo()->SetText(text);
        }
        return o;
    }
    // The object lists made again (as after an insertion) and the selection, in this order.
    void Select(const std::vector<TvrComponent*>& objects) {
        Form->RebuildObjectLists();
        Form->DesignerSelection.assign(objects.begin(), objects.end());
        Form->SelectionChanged(Form);
    }
    std::unique_ptr<TvrReport> Report;
    TvrDesignerForm* Form = nullptr;
};
