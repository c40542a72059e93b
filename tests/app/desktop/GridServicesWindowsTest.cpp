// The data module's grid services on a real display with a window manager, as a new user on the
// default database: the decimal places window opened from the menu, the column chooser over a
// list, and an export of that list (to the desktop's spreadsheet program, and the error box when
// there is none). Screenshots are kept in ScreenshotFolder() to be looked at.
#include "MenuEntry.h"
#include "RealInput.h"
#include "WalkSteps.h"
#include "XServer.h"
#include "app/core/StartupFixture.h"

#include "app/core/AppStart.h"
#include "app/core/DesktopStandIns.h"
#include "app/core/uFrmDispFieldXZ.h"
#include "app/core/uFrmSysInfoGl.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/CheckLst.h"
#include "gui/ControlShot.h"
#include "gui/DialogWatch.h"
#include "gui/Menus.h"
#include "gui/Screenshot.h"
#include "rtl/FileUtils.h"

namespace {

// A list window as the register windows will have it: a grid over the estates, with the layout
// of its window key.
class TTestList : public TForm {
public:
    explicit TTestList(TComponent* owner) : TForm(owner) {
        SetCaption("小区资料");
        SetBounds(100, 80, 900, 420);
        Query.SetConnection(dmData->ADOcnn());
        Query.SQL()->SetText("select * from T_XQinfo order by F_code");
        Query.Open();
        Source.SetDataSet(&Query);
        Grid = new TDBGridGx(this);
        Grid->SetParent(this);
        Grid->SetAlign(alClient);
        Grid->SetDataSource(&Source);
        dmData->LoadGridLayout(Grid, "XQinfoGL");
    }
    ~TTestList() override { DestroyComponents(); }
    TADOQuery Query;
    TDataSource Source{nullptr};
    TDBGridGx* Grid;
};

class GridServicesWindows : public Startup {
protected:
    void StartAsNewUser(TStepPlace where = TStepPlace::current()) {
        ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
        User.Form(Login("admin", {""}));
        ASSERT_TRUE(StartOrvanta());
        FrmMain->Show();
        ASSERT_TRUE(AwaitWindow(FrmMain, true, where));
        for (int i = 1; i <= 3; ++i)
            dmData->ADOcnn()->Execute(
                "insert into T_XQinfo (F_code, F_name, F_address, F_LDamount) values ('00" + IntToStr(i) +
                "', '阳光小区" + IntToStr(i) + "', '中山路" + IntToStr(i) + "号', " + IntToStr(i * 4) + ")");
    }
};

TEST_F(GridServicesWindows, DecimalPlacesFromTheMenu) {
    StartAsNewUser();
    TMenuItem* item = FrmMain->mnuTop[0]->Find("系统当前配置");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->Enabled());
    User.Form([](TCustomForm* form) {
        auto* window = dynamic_cast<TfrmSysInfoGl*>(form);
        EXPECT_NE(window, nullptr);
        if (!window) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(window));
        EXPECT_EQ(WindowTitle(WindowSystemId(window)), "软件当前设置");
        SaveScreenAsPng(ScreenshotFolder() + "sysinfo.png");
        TypeOverAndLeave(window->rceTotal, "4");
        RealClick(window->btnOk);
        return static_cast<int>(mrNone);
    });
    User.Answer(IDOK); // "当前软件设置更改成功！"
    ChooseMenuEntry(item);
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_EQ(FmtTotal, "￥,0.00##");
    EXPECT_EQ(User.Requests().back().Text, MsgSettingsSaved);
}

TEST_F(GridServicesWindows, TheChooserAndAnExportOfAList) {
    StartAsNewUser();
    TTestList list(FrmMain);
    list.Show();
    ASSERT_TRUE(AwaitWindow(&list));
    User.Form([](TCustomForm* form) {
        auto* chooser = dynamic_cast<TFrmDispFieldXZ*>(form);
        EXPECT_NE(chooser, nullptr);
        if (!chooser) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(chooser));
        AwaitScreenAtRest();
        SaveScreenAsPng(ScreenshotFolder() + "chooser.png");
        // 位置 unticked: a click on its box.
        const TRect place = chooser->CheckListBox1->ItemRect(2);
        RealClick(chooser->CheckListBox1, place.Left + 8, (place.Top + place.Bottom) / 2);
        EXPECT_TRUE(Await("位置 to be unticked", [chooser] { return !chooser->CheckListBox1->Checked(2); }));
        RealClick(chooser->btnOk);
        return static_cast<int>(mrNone);
    });
    dmData->ChooseGridColumns(list.Grid);
    EXPECT_FALSE(list.Grid->Columns()->ColumnAt(2)->Visible());
    AwaitScreenAtRest();
    SaveScreenAsPng(ScreenshotFolder() + "list.png");

    {
        const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
        const String file = dmData->ExportGridToExcel(list.Grid, "小区资料统计列表");
        EXPECT_TRUE(Await("the desktop to be asked to open the workbook",
                          [&] { return FileExists(desktop.OpenedRecord()); }));
        EXPECT_EQ(TempDir::ReadAll(desktop.OpenedRecord()), file + "\n");
        std::remove(file.c_str());
    }

    // Without a spreadsheet program: the platform's error box, seen as it shows, says where the
    // workbook was written.
    const TDesktopStandIns none(Prog(), "");
    TInteractionResponder* responder = Interaction::SetResponder(nullptr);
    TToolkitDialog shown;
    WatchToolkitDialog(
        [&](const TToolkitDialog& dialog) {
            shown = dialog;
            SaveScreenAsPng(ScreenshotFolder() + "excel_missing.png");
            return true;
        },
        "确定", WalkDeadlineMs);
    const String file = dmData->ExportGridToExcel(list.Grid, "小区资料统计列表");
    Interaction::SetResponder(responder);
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(shown.Title, "错误");
    EXPECT_EQ(shown.Text, MsgExcelMissing + "\n" + MsgWorkbookSavedAs + file);
    EXPECT_TRUE(shown.TextSelectable) << "the workbook's name can be copied";
    std::remove(file.c_str());
    list.Hide();
}

} // namespace
