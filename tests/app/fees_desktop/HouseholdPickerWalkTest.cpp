// The household picker of 公摊费用设置 on a real display with a window manager (Xvfb and openbox,
// started by the test): houses marked with a click and Ctrl+clicks are all added to the meter by
// 确定, and saved with it. Screenshots are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/desktop/RealInput.h"

#include "app/fees/uDLGgtcltXZ.h"
#include "app/fees/uFrmGTFYinfoEdit.h"
#include "app/fees/uFrmGTFYinfoGL.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/StdCtrls.h"

#include <set>

namespace {

class HouseholdPickerWalk : public FeesWalk {};

// A click on the first house, Ctrl+clicks on the third and the fourth, 确定: the meter holds the
// three, and 确定 of the meter saves them.
TEST_F(HouseholdPickerWalk, EveryHouseMarkedWithCtrlIsAdded) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    std::set<int> marked, added; // house ids (rooms of several buildings share a code)
    User.Form([&](TCustomForm* form) {
        auto* meters = dynamic_cast<TfrmGTFYinfoGL*>(form);
        EXPECT_NE(meters, nullptr) << form->ClassName();
        if (!meters) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(meters));
        User.Form([&](TCustomForm* form) {
            auto* meter = dynamic_cast<TfrmGTFYinfoEdit*>(form);
            EXPECT_NE(meter, nullptr) << form->ClassName();
            if (!meter) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(meter));
            if (meter->CheckBox1->Checked()) RealClick(meter->CheckBox1);
            Await("连续新增 to be unticked", [meter] { return !meter->CheckBox1->Checked(); });
            EXPECT_TRUE(RealClickToFocus(meter->edtCode));
            RealType(meter->edtCode, "M7");
            EXPECT_TRUE(RealClickToFocus(meter->edtName));
            RealType(meter->edtName, "七号楼水表");
            User.Form([&](TCustomForm* form) {
                auto* picker = dynamic_cast<TDLGgtcltXZ*>(form);
                EXPECT_NE(picker, nullptr) << form->ClassName();
                if (!picker) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(picker));
                TDBGridGx* grid = picker->DBGridGx1;
                if (!Await("the picker to list four houses", [picker] {
                        return picker->QryTable->Active() && picker->QryTable->RecordCount() >= 4;
                    }))
                    return static_cast<int>(mrCancel);
                // Row 1 clicked, rows 3 and 4 Ctrl+clicked: the house of each as it becomes current.
                struct {
                    int Row;
                    TShiftState Shift;
                    int Marked; // rows marked afterwards
                } clicks[] = {{0, TShiftState(), 1}, {2, TShiftState{ssCtrl}, 2}, {3, TShiftState{ssCtrl}, 3}};
                for (const auto& click : clicks) {
                    const TRect cell = grid->CellScreenRect(grid->FixedColsCount() + 3, grid->FixedRowsCount() + click.Row);
                    RealClick(grid, cell.Left + 4, (cell.Top + cell.Bottom) / 2, mbLeft, click.Shift);
                    Await("row " + IntToStr(click.Row + 1) + " to be marked",
                          [&] { return grid->SelectedRows()->BookmarkCount() == click.Marked; });
                    marked.insert(picker->QryTable->FieldByName("F_ID")->AsInteger());
                }
                WalkShot("household_picker_marked");
                RealClick(picker->BitBtn1);
                Await("确定 to close the picker", [picker] { return picker->ModalResult() == mrOk; });
                return static_cast<int>(mrNone);
            });
            RealClick(meter->btnAdd);
            Await("新增 to open the picker", [this] { return User.Pending() == 0; });
            TADOQuery* households = meter->Register()->QryDetail;
            for (households->First(); !households->Eof(); households->Next())
                added.insert(households->FieldByName("F_mainID")->AsInteger());
            WalkShot("household_picker_added");
            RealClick(meter->Button1);
            Await("确定 to save the meter", [meter] { return meter->ModalResult() == mrOk; });
            return static_cast<int>(mrNone);
        });
        RealClick(meters->tbNew);
        Await("新增 to open the meter's dialog", [this] { return User.Pending() == 0; });
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(208);
    Await("公摊费用设置 to open its window", [this] { return User.Pending() == 0; });
    EXPECT_EQ(marked.size(), 3u);
    EXPECT_EQ(added, marked);
    TADOQuery saved;
    saved.SetConnection(dmData->ADOcnn());
    saved.SQL()->SetText("select F_mainID from t_GTdetail where F_code = 'M7'");
    saved.Open();
    std::set<int> stored;
    for (saved.First(); !saved.Eof(); saved.Next())
        stored.insert(saved.Fields()[0]->AsInteger());
    EXPECT_EQ(stored, marked);
}

} // namespace
