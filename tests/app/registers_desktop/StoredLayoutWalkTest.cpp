// A list window whose stored column layout holds widths no screen has (a damaged database, or one
// written by another program): the estates list opened from the menu on a real display (Xvfb and
// openbox, started by the test). A width of 2,147,483,647 overflowed the grid's geometry, and one
// of 2,000,000 took seconds and 300 MB for each paint of the title. Screenshots are kept in
// ScreenshotFolder() to be looked at.
#include "PeakMemory.h"
#include "app/RegisterSeed.h"
#include "app/core/StartupFixture.h"
#include "app/desktop/DesktopButton.h"
#include "app/desktop/RealInput.h"
#include "app/desktop/XServer.h"

#include "app/core/AppStart.h"
#include "app/core/DesktopStandIns.h"
#include "app/registers/RegisterWindows.h"
#include "app/registers/uFrmXQinfoGL.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/Bitmap.h"
#include "gui/ControlShot.h"
#include "gui/Input.h"
#include "gui/Screenshot.h"

namespace {

class StoredLayoutWalk : public Startup {
protected:
};

} // namespace

TEST_F(StoredLayoutWalk, AListWithWidthsBeyondAnyScreenOpensAndPaints) {
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    RegisterRegisterWindows();
    User.Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    FrmMain->Show();
    ASSERT_TRUE(AwaitWindow(FrmMain));
    seed::SeedRegisters(dmData->ADOcnn());
    dmData->ADOcnn()->Execute("update cfg_Grid set F_Width = 2000000 where F_name = 'XQinfoGL' and F_FieldName = 'F_code'");
    dmData->ADOcnn()->Execute(
        "update cfg_Grid set F_Width = 2147483647 where F_name = 'XQinfoGL' and F_FieldName = 'F_address'");

    User.Form([](TCustomForm* form) {
        auto* estates = dynamic_cast<TfrmXQinfoGL*>(form);
        EXPECT_NE(estates, nullptr);
        if (!estates) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(estates));
        TDBGridGx* grid = estates->DBGridGx1;
        // The first column is as wide as the grid allows and shows its title across the window.
        EXPECT_EQ(grid->Columns()->ColumnAt(0)->Width(), 32767);
        AwaitScreenAtRest();
        SaveScreenAsPng(ScreenshotFolder() + "stored-layout-wide-column.png");
        TBitmap shot;
        ResetPeakMemory();
        const long before = PeakMemoryKb();
        GrabControl(grid, shot);
        EXPECT_LT(PeakMemoryKb() - before, 32 * 1024);
        // The user moves right to the far column, whose stored width overflowed the geometry: the
        // list selects whole rows, so the view scrolls by a column at each key.
        // The list clicked on the first row's indicator (a click on a cell would bring that cell
        // into view), then Right pressed twice.
        const TRect indicator = grid->CellScreenRect(0, grid->TitleOffset());
        RealClick(grid, (indicator.Left + indicator.Right) / 2, (indicator.Top + indicator.Bottom) / 2);
        if (!Await("the list to take the focus", [grid] { return grid->Focused(); }))
            return static_cast<int>(mrCancel);
        for (int i = 0; i < 2; ++i) {
            RealKey(grid, VK_RIGHT);
        }
        EXPECT_EQ(grid->TopLeftCell().X, 3); // the address column first, after the indicator
        EXPECT_EQ(grid->Columns()->ColumnAt(2)->Width(), 32767);
        AwaitScreenAtRest();
        SaveScreenAsPng(ScreenshotFolder() + "stored-layout-far-column.png");
        RealClick(estates->tbExit); // 退出
        EXPECT_NE(estates->ModalResult(), mrNone) << "退出 left the estates open";
        return static_cast<int>(estates->ModalResult() != mrNone ? mrNone : mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(201)); // 小区信息设置
    EXPECT_EQ(User.Pending(), 0);
}
