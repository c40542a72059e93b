// The registers walked through on a real display with a window manager (Xvfb and openbox, started
// by the test), as a new user on the seeded database: log in, add and rename an estate, add a
// facility, add, sell, move into and vacate a house with Enter through the fields, export and
// print the list; then the site registers, fee items, parking (a space sold to a house from the
// picker) and spare parts (stock in and a return by function keys). Screenshots are kept in
// ScreenshotFolder() to be looked at.
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/core/StartupFixture.h"
#include "app/desktop/XServer.h"

#include "app/registers/ListSearchPanel.h"
#include "app/registers/RegisterWindows.h"
#include "app/registers/uDLGfcinfoCX.h"
#include "app/registers/uDLGpjDepotJTH.h"
#include "app/registers/uFrmBJinfoEdit.h"
#include "app/registers/uFrmBJinfoGL.h"
#include "app/registers/uFrmCarPosEdit.h"
#include "app/registers/uFrmCarPosEdit1.h"
#include "app/registers/uFrmCarPosGL.h"
#include "app/registers/uFrmFYinfoEdit.h"
#include "app/registers/uFrmFYinfoGL.h"
#include "app/registers/uFrmPJdepotEdit.h"
#include "app/registers/uFrmPJdepotGL.h"
#include "app/registers/uFrmXLinfoEdit.h"
#include "app/registers/uFrmXLinfoGL.h"
#include "app/registers/uFrmYJinfoEdit.h"
#include "app/registers/uFrmYJinfoGL.h"
#include "app/registers/uFrmFCinfoEdit.h"
#include "app/registers/uFrmFCinfoGL.h"
#include "app/registers/uFrmPublicSetEdit.h"
#include "app/registers/uFrmPublicSetGL.h"
#include "app/registers/uFrmXQinfoGL.h"

#include "app/core/AppStart.h"
#include "app/core/DesktopStandIns.h"

#include "controls/kxCurrEdit.h"
#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ActnList.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/ExtCtrls.h"
#include "gui/Input.h"
#include "gui/Menus.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "gui/TreeNodeRect.h"
#include "report/vrClass.h"
#include "rtl/FileUtils.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include "TempDir.h"
#include "Unwritable.h"
#include "WorkbookReader.h"
#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/uFrmBtnImage.h"
#include "app/desktop/DesktopButton.h"
#include "app/desktop/GridSteps.h"
#include "app/desktop/RealInput.h"
#include "app/desktop/WalkSteps.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

void Shot(const String& name) {
    AwaitScreenAtRest();
    SaveScreenAsPng(ScreenshotFolder() + name + ".png");
}

// Each step below fails at the caller's line.

// Enter pressed on the focused control moves the focus on, as Tab does; the names passed.
std::vector<String> EnterThrough(TCustomForm* form, int presses, TStepPlace where = TStepPlace::current()) {
    std::vector<String> names;
    for (int i = 0; i < presses; ++i) {
        TWinControl* focused = form->ActiveControl();
        if (!focused) break;
        names.push_back(focused->Name());
        RealKey(focused, VK_RETURN, TShiftState(), where);
    }
    return names;
}

// A click on the window's control of that name (a tool button, a push button).
void Press(TCustomForm* window, const String& name, TStepPlace where = TStepPlace::current()) {
    auto* control = dynamic_cast<TControl*>(window->FindComponent(name));
    if (!control) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << window->Caption() << " has no " << name;
        return;
    }
    RealClick(control, where);
}

// 打印 clicked (its left part where it has a menu arrow too).
void PressPrint(TListWindow* list, TStepPlace where = TStepPlace::current()) {
    RealClick(list->tbPrint, 8, list->tbPrint->Height() / 2, mbLeft, TShiftState(), where);
}

// 退出 clicked (or the window's own closing button), then the wait, with the walks' deadline,
// until the window is closing: on a busy machine the click may be handled after it was sent.
void PressExit(TListWindow* list, TControl* button = nullptr, TStepPlace where = TStepPlace::current()) {
    RealClick(button ? button : list->tbExit, where);
    Await("退出 to close " + list->Caption(), [list] { return list->ModalResult() != mrNone; }, WalkDeadlineMs,
          where);
}

// The processes whose command line names the file (the program and the opener that started it).
// A process that ends while its command line is read (the system then refuses the read) names
// nothing.
std::vector<int> ProcessesNaming(const String& file) {
    std::vector<int> pids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const String name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != String::npos) continue;
        String line;
        try {
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            line.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::ios_base::failure&) {
            continue;
        }
        if (line.find(file) != String::npos) pids.push_back(std::stoi(name));
    }
    return pids;
}

// In 房产住户, estate A double-clicked in the tree and 全  部 clicked, as a user does: true once the
// estate's houses are listed (else the walk fails at the caller's line).
bool ListEstateAHouses(TfrmFCinfoGL* houses, TStepPlace where = TStepPlace::current()) {
    for (int i = 0; i < houses->tvTree->Items()->Count(); ++i)
        if (TTreeNode* node = houses->tvTree->Items()->Item(i); node->Text() == seed::EstateA) {
            const TRect row = TreeNodeRect(node);
            RealDblClick(houses->tvTree, row.Left + 20, (row.Top + row.Bottom) / 2, where);
            break;
        }
    RealClick(houses->RadioGroup1->Buttons(3), 6, 6, mbLeft, TShiftState(), where); // 全  部
    return Await(
        "the estate's houses to be listed",
        [houses] { return houses->QryTable->Active() && houses->QryTable->RecordCount() > 0; },
        WalkDeadlineMs, where);
}

class RegistersWalk : public Startup {
protected:
    void StartAsNewUser(TStepPlace where = TStepPlace::current()) {
        ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
        RegisterRegisterWindows();
        User.Form(Login("admin", {""}));
        ASSERT_TRUE(StartOrvanta());
        FrmMain->Show();
        ASSERT_TRUE(AwaitWindow(FrmMain, true, where));
        seed::SeedRegisters(dmData->ADOcnn());
    }
    // Rows of a statement on the program's connection, columns joined by "|".
    static std::vector<String> Read(const String& sql) {
        TADOQuery q;
        q.SetConnection(dmData->ADOcnn());
        q.SQL()->SetText(sql);
        q.Open();
        std::vector<String> rows;
        for (q.First(); !q.Eof(); q.Next()) {
            String row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row += (i ? "|" : "") + q.Fields()[i]->AsString();
            rows.push_back(row);
        }
        return rows;
    }
    // Opens an action's window from the desktop (its button clicked); the handler plays it.
    template <class T>
    void RunAction(int code, std::function<void(T*)> play, TStepPlace where = TStepPlace::current()) {
        User.Form([play, where](TCustomForm* form) {
            T* window = dynamic_cast<T*>(form);
            EXPECT_NE(window, nullptr);
            if (!window) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(window, true, where));
            play(window);
            return static_cast<int>(mrCancel);
        });
        ASSERT_TRUE(ClickDesktopButton(code, where));
        EXPECT_EQ(User.Pending(), 0);
    }
    template <class T> void Dialog(std::function<void(T*)> play, TStepPlace where = TStepPlace::current()) {
        User.Form([play, where](TCustomForm* form) {
            T* dialog = dynamic_cast<T*>(form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                EXPECT_TRUE(AwaitWindow(dialog, true, where));
                play(dialog);
            }
            return static_cast<int>(mrNone);
        });
    }
};

TEST_F(RegistersWalk, EstatesFacilitiesAndAHouseFromAddToVacate) {
    StartAsNewUser();

    RunAction<TfrmXQinfoGL>(201, [&](TfrmXQinfoGL* estates) {
        RealClick(estates->tbNew);
        ASSERT_TRUE(Await("the estate's fields to show", [estates] { return estates->Panel1->Visible(); }));
        EXPECT_EQ(estates->edtCode->Text(), "003");
        RealType(estates->edtName, "新星小区");
        EXPECT_EQ(EnterThrough(estates, 3), (std::vector<String>{"edtName", "edtAddress", "rceLDamount"}));
        Shot("estate_new");
        RealKey('S', TShiftState{ssCtrl});
        EXPECT_FALSE(estates->Panel1->Visible());
        RealClick(estates->tbEdit);
        ASSERT_TRUE(RealClickToFocus(estates->edtName));
        RealKey(estates->edtName, 'A', TShiftState{ssCtrl});
        RealType(estates->edtName, "新星家园");
        EXPECT_EQ(estates->edtName->Text(), "新星家园");
        RealClick(estates->tbSave);
        EXPECT_FALSE(estates->Panel1->Visible()) << "保存 ends the edit";
        Shot("estates");
        User.Form(BuildAndClosePreview());
        PressPrint(estates);
        PressExit(estates);
    });
    EXPECT_EQ(Read("select F_code, F_name from T_XQinfo where F_code = '003'"),
              std::vector<String>{"003|新星家园"});

    RunAction<TfrmPublicSetGL>(203, [&](TfrmPublicSetGL* facilities) {
        Dialog<TfrmPublicSetEdit>([](TfrmPublicSetEdit* dialog) {
            TypeOverAndLeave(dialog->cbbXQname, "新星家园");
            TypeOver(dialog->edtName, "电动门");
            TypeOver(dialog->rceAmount, "2");
            TypeOverAndLeave(dialog->ceprice, "3.5");
            Shot("facility_edit");
            Untick(dialog->CheckBox1); // 连续新增
            RealClick(dialog->Button1);
        });
        RealClick(facilities->tbNew);
        RealClick(facilities->CheckBox2); // 包含已停用
        EXPECT_TRUE(facilities->CheckBox2->Checked());
        Shot("facilities");
        const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
        RealClick(facilities->ToolButton1); // 导出
        EXPECT_TRUE(WaitFor([&] { return FileExists(desktop.OpenedRecord()); }));
        PressExit(facilities);
    });
    EXPECT_EQ(Read("select F_totalprice from T_publicSet where F_name = '电动门'"), std::vector<String>{"7"});

    RunAction<TfrmFCinfoGL>(301, [&](TfrmFCinfoGL* houses) {
        ListEstateAHouses(houses);
        Shot("houses");
        Dialog<TfrmFCinfoEdit>([](TfrmFCinfoEdit* dialog) {
            TypeOver(dialog->cbbXQname, seed::EstateA);
            EXPECT_EQ(EnterThrough(dialog, 4),
                      (std::vector<String>{"cbbXQname", "edtDYcode", "edtcode", "edtLouceng"}));
            TypeOver(dialog->edtLDcode, "8号楼");
            TypeOver(dialog->edtDYcode, "1单元");
            TypeOver(dialog->edtcode, "801");
            TypeOverAndLeave(dialog->rcebuildarea, "96.5");
            Shot("house_new");
            RealClick(dialog->Button1);
        });
        RealClick(houses->tbNew);
        Dialog<TfrmFCinfoEdit>([](TfrmFCinfoEdit* dialog) {
            TypeOver(dialog->edtFZname, "李明");
            TypeOverAndLeave(dialog->cbbFZsex, "男");
            TypeOverAndLeave(dialog->ceHTprice, "520000");
            ShowPageOf(dialog->dtpHTDate);
            TickDate(dialog->dtpHTDate);
            Shot("house_sale");
            RealClick(dialog->Button1);
        });
        Press(houses, "tbSale");
        Dialog<TfrmFCinfoEdit>([](TfrmFCinfoEdit* dialog) {
            TypeOver(dialog->edtZHname, "李明");
            ShowPageOf(dialog->dtpRZdate);
            TickDate(dialog->dtpRZdate);
            TypeOverAndLeave(dialog->rceZHnum, "3");
            Shot("house_movein");
            RealClick(dialog->Button1);
        });
        Press(houses, "tbRZ");
        User.Answer(IDYES);
        Press(houses, "tbZK");
        Shot("houses_after");
        User.MenuItem("打印房屋档案详单").Form(BuildAndClosePreview());
        RealClick(houses->tbPrint, houses->tbPrint->Width() - 4, houses->tbPrint->Height() / 2);
        // The entry chosen runs once the menu has closed: its preview comes after the click.
        Await("the preview of 打印房屋档案详单", [this] { return User.Pending() == 0; });
        const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
        RealClick(houses->ToolButton1); // 导出
        EXPECT_TRUE(WaitFor([&] { return FileExists(desktop.OpenedRecord()); }));
        PressExit(houses);
    });
    EXPECT_EQ(Read("select F_curStatus, F_FZname, F_ZHname, F_RZdate from T_FCinfo where F_code = '801'"),
              std::vector<String>{"已入住|李明||1900-08-14"});
}

// A database file the user may not write: the program says so as it starts, then goes on; a new
// estate typed and saved with Ctrl+S is refused with the read-only file named as the cause (not
// the connection), and the dialog keeps what was typed.
TEST_F(RegistersWalk, AReadOnlyDatabaseIsToldAtTheStartAndNamedWhenASaveFails) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    ASSERT_TRUE(CreateDefaultDatabase(Prog() + "data/"));
    const String file = Prog() + "data/wuyegl.mdb";
    TUnwritable unwritable(file);
    ASSERT_TRUE(unwritable.Done()) << unwritable.Problem();
    RegisterRegisterWindows();
    User.Answer(IDOK).Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    FrmMain->Show();
    ASSERT_TRUE(AwaitWindow(FrmMain));
    ASSERT_GE(User.Requests().size(), 1u);
    EXPECT_EQ(User.Requests()[0].Text, MsgDatabaseReadOnly + "\n" + file);
    String typed;
    RunAction<TfrmXQinfoGL>(201, [&](TfrmXQinfoGL* estates) {
        RealClick(estates->tbNew);
        ASSERT_TRUE(Await("the estate's fields to show", [estates] { return estates->Panel1->Visible(); }));
        RealClick(estates->edtName);
        RealType(estates->edtName, "新星小区");
        User.Answer(IDOK); // the save's message
        RealKey(estates->edtName, 'S', TShiftState{ssCtrl});
        Shot("estate_read_only");
        typed = estates->edtName->Text();
        EXPECT_TRUE(estates->Panel1->Visible()) << "the estate's fields stay open";
        RealClick(estates->tbCancel); // 取消: 退出 is there again
        PressExit(estates);
    });
    EXPECT_EQ(typed, "新星小区");
    EXPECT_EQ(User.Requests().back().Text, "保存失败：" + MsgCauseReadOnly);
    EXPECT_EQ(Read("select count(*) from T_XQinfo where F_name = '新星小区'"), std::vector<String>{"0"});
}

TEST_F(RegistersWalk, SiteRegistersFeeItemsParkingAndSpareParts) {
    StartAsNewUser();
    // Each list: a record added in its dialog, a search, print and export.
    auto walkList = [&](TListWindow* list, const String& name, int searchColumn, const String& text) {
        ChooseEntry(list->ComboBox1, searchColumn);
        if (list->ComboBox2->Visible()) {
            TypeOverAndLeave(list->ComboBox2, text);
            RealClick(list->SpeedButton1); // 查询
        } else {
            EXPECT_TRUE(RealClickToFocus(list->Edit1)) << name;
            RealType(list->Edit1, text);
        }
        EXPECT_EQ(list->QryTable->RecordCount(), 1) << name;
        Shot(name);
        User.Form(BuildAndClosePreview());
        PressPrint(list);
        const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
        RealClick(list->ToolButton1); // 导出
        EXPECT_TRUE(WaitFor([&] { return FileExists(desktop.OpenedRecord()); })) << name;
        PressExit(list);
    };
    RunAction<TfrmBJinfoGL>(204, [&](TfrmBJinfoGL* list) {
        Dialog<TfrmBJinfoEdit>([](TfrmBJinfoEdit* dialog) {
            TypeOverAndLeave(dialog->cbbXQname, seed::EstateA);
            TypeOverAndLeave(dialog->cbbArea, "东区");
            TypeOver(dialog->edtFZRemp, "张三");
            TypeOverAndLeave(dialog->cbbtype, "保洁");
            TypeOver(dialog->YSmem, "合格");
            Shot("cleaning_edit");
            Untick(dialog->CheckBox1); // 连续新增
            RealKey('S', TShiftState{ssCtrl});
        });
        RealClick(list->tbNew);
        walkList(list, "cleaning", 3, "张");
    });
    RunAction<TfrmXLinfoGL>(205, [&](TfrmXLinfoGL* list) {
        Dialog<TfrmXLinfoEdit>([](TfrmXLinfoEdit* dialog) {
            TypeOver(dialog->edtDSRemp, "王五");
            TypeOverAndLeave(dialog->cbbXLtype, "巡查");
            TypeOver(dialog->Memo1, "夜间巡查正常");
            Shot("patrol_edit");
            Untick(dialog->CheckBox1); // 连续新增
            RealClick(dialog->Button1);
        });
        RealClick(list->tbNew);
        walkList(list, "patrol", 1, "王");
    });
    RunAction<TfrmYJinfoGL>(308, [&](TfrmYJinfoGL* list) {
        Dialog<TfrmYJinfoEdit>([](TfrmYJinfoEdit* dialog) {
            TypeOver(dialog->edtYZcode, "1-101");
            TypeOver(dialog->edtYZname, "业主1");
            TypeOverAndLeave(dialog->cbbContenttype, "绿化");
            TypeOver(dialog->Memo1, "希望增加花坛");
            Shot("suggestion_edit");
            Untick(dialog->CheckBox1); // 连续新增
            RealClick(dialog->Button1);
        });
        RealClick(list->tbNew);
        RealClick(list->Button1); // 刷新列表: the new content type is offered
        EXPECT_EQ(list->vleList->ItemCount(), 2);
        walkList(list, "suggestions", 2, "业主");
    });
    RunAction<TfrmFYinfoGL>(207, [&](TfrmFYinfoGL* list) {
        Dialog<TfrmFYinfoEdit>([](TfrmFYinfoEdit* dialog) {
            TypeOver(dialog->edtName, "电梯费");
            ChooseEntry(dialog->cbbSFtype, String("按住户"));
            TypeOverAndLeave(dialog->ceSFprice, "12.5");
            Shot("feeitem_edit");
            Untick(dialog->CheckBox1); // 连续新增
            RealClick(dialog->Button1);
        });
        RealClick(list->tbNew);
        walkList(list, "feeitems", 0, "004");
    });
    EXPECT_EQ(Read("select F_code, F_SFprice from T_FYinfo where F_name = '电梯费'"),
              std::vector<String>{"004|12.5"});

    RunAction<TfrmCarPosGL>(306, [&](TfrmCarPosGL* list) {
        Dialog<TfrmCarPosEdit>([](TfrmCarPosEdit* dialog) {
            EXPECT_TRUE(RealClickToFocus(dialog->edtCode));
            RealType(dialog->edtCode, "C003");
            TypeOver(dialog->edtAddress, "地下二层");
            TypeOverAndLeave(dialog->ceYSprice, "150000");
            Shot("space_new");
            RealClick(dialog->Button1);
        });
        RealClick(list->tbNew);
        Dialog<TfrmCarPosEdit1>([this](TfrmCarPosEdit1* dialog) {
            User.Form([](TCustomForm* form) {
                TTreeNode* building = nullptr;
                auto* picker = dynamic_cast<TDLGfcinfoCX*>(form);
                EXPECT_NE(picker, nullptr);
                if (!picker) return static_cast<int>(mrCancel);
                EXPECT_TRUE(AwaitWindow(picker));
                TTreeNode* estate = nullptr;
                for (int i = 0; i < picker->tvTree->Items()->Count() && !building; ++i)
                    if (picker->tvTree->Items()->Item(i)->Text() == seed::EstateB) {
                        estate = picker->tvTree->Items()->Item(i);
                        building = estate->Item(0);
                    }
                if (!building) {
                    ADD_FAILURE() << "no building of " << seed::EstateB << " in the picker's tree";
                    return static_cast<int>(mrCancel);
                }
                // The estate opened (a double click on it) when its buildings do not show yet,
                // then the building double-clicked: its houses are listed.
                if (IsRectEmpty(TreeNodeRect(building))) {
                    const TRect row = TreeNodeRect(estate);
                    RealDblClick(picker->tvTree, row.Left + 20, (row.Top + row.Bottom) / 2);
                    Await("the buildings of " + seed::EstateB + " to show",
                          [building] { return !IsRectEmpty(TreeNodeRect(building)); });
                }
                const TRect row = TreeNodeRect(building);
                RealDblClick(picker->tvTree, row.Left + 20, (row.Top + row.Bottom) / 2);
                Await("the building's houses to be listed",
                      [picker] { return picker->QryTable->Active() && picker->QryTable->RecordCount() > 0; });
                ClickCellShowing(picker->DBGridGx1, seed::RoomCode(13));
                Shot("space_picker");
                RealClick(picker->BitBtn1);
                return static_cast<int>(mrNone);
            });
            RealClick(dialog->sbFind);
            ChooseEntry(dialog->cbbCQstatus, String("出售"));
            TypeOverAndLeave(dialog->ceSJprice, "160000");
            Shot("space_sale");
            RealClick(dialog->Button1);
        });
        Press(list, "tbPZ"); // 销售
        walkList(list, "parking", 0, "C003");
    });
    EXPECT_EQ(Read("select F_CQstatus, F_FZname from T_carPos where F_code = 'C003'"),
              std::vector<String>{"出售|业主14"});

    RunAction<TfrmPJdepotGL>(206, [&](TfrmPJdepotGL* list) {
        Dialog<TfrmPJdepotEdit>([](TfrmPJdepotEdit* dialog) {
            TypeOver(dialog->edtcode, "P001");
            TypeOver(dialog->edtname, "水管");
            TypeOverAndLeave(dialog->cbbtype, "管材");
            TypeOver(dialog->ceprice1, "12.5");
            TypeOver(dialog->cePrice2, "8");
            TypeOver(dialog->rceAmount, "5");
            TypeOverAndLeave(dialog->cbbXQname, seed::EstateA);
            Shot("part_new");
            RealClick(dialog->Button1);
        });
        ASSERT_TRUE(RealClickToFocus(list->DBGridGx1));
        RealKey(list->DBGridGx1, VK_F2);
        Dialog<TDLGpjDepotJTH>([](TDLGpjDepotJTH* dialog) {
            EXPECT_EQ(dialog->ActiveControl(), dialog->rceAddAmount);
            RealType(dialog->rceAddAmount, "3");
            Shot("part_stockin");
            RealClick(dialog->Button1);
        });
        RealKey(list->DBGridGx1, VK_F5);
        Dialog<TDLGpjDepotJTH>([](TDLGpjDepotJTH* dialog) {
            RealClick(dialog->RadioGroup1->Buttons(1), 6, 6);
            EXPECT_EQ(dialog->RadioGroup1->ItemIndex(), 1);
            TypeOverAndLeave(dialog->rceAddAmount, "2");
            Shot("part_return");
            RealClick(dialog->Button1);
        });
        RealKey(list->DBGridGx1, VK_F5);
        ASSERT_TRUE(RealClickToFocus(list->edtQryCode));
        RealType(list->edtQryCode, "水");
        Shot("parts");
        User.Form(BuildAndClosePreview());
        RealClick(list->sbPrint); // 打印
        const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
        RealClick(list->sbExport); // 导出
        EXPECT_TRUE(WaitFor([&] { return FileExists(desktop.OpenedRecord()); }));
        PressExit(list, list->sbClose); // 关闭
    });
    EXPECT_EQ(Read("select F_amount from T_PJinfo where F_code = 'P001'"), std::vector<String>{"6"});
    EXPECT_EQ(Read("select F_OperFlag, F_amount, F_OperName from T_pjJHrec order by F_ID"),
              (std::vector<String>{"1|3|admin", "-1|2|admin"}));
}

// 导出 in 房产住户 on a machine set up by ./run.sh: the desktop's program for workbooks (the
// package list's LibreOffice Calc) starts with the workbook the list was written to. The
// program's processes are found by the workbook's name, looked at on the screen and ended.
TEST_F(RegistersWalk, ExportOfTheHousesOpensTheWorkbookInTheSpreadsheetProgram) {
    StartAsNewUser();
    // The spreadsheet program keeps its profile in a configuration folder of the test's own, so
    // it starts an instance of its own; the workbook goes into a temporary folder of the test.
    // Both are put back however the walk ends: a later walk of the program must not find its
    // temporary folder gone with this one's.
    const TempDir config, temp;
    const String previousConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const String previousTemp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    const TScopeExit putBack([&] {
        setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
        if (previousConfig.empty()) unsetenv("XDG_CONFIG_HOME");
        setenv("TMPDIR", previousTemp.c_str(), 1);
        if (previousTemp.empty()) unsetenv("TMPDIR");
    });
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("TMPDIR", temp.Path().c_str(), 1);
    std::vector<int> started;
    String workbook;
    User.Form([&](TCustomForm* form) {
        auto* houses = dynamic_cast<TfrmFCinfoGL*>(form);
        EXPECT_NE(houses, nullptr);
        if (!houses) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(houses));
        const std::vector<String> windowsBefore = StackedWindows();
        RealClick(houses->ToolButton1); // 导出
        const std::vector<String> written = FindFiles(temp.Path(), "*.xlsx");
        EXPECT_EQ(written.size(), 1u);
        if (written.size() == 1) {
            workbook = IncludeTrailingPathDelimiter(temp.Path()) + written[0];
            // The spreadsheet program starts (it may take a minute on a busy machine) and its
            // window shows, for the picture.
            EXPECT_TRUE(WaitFor([&] { return !(started = ProcessesNaming(workbook)).empty(); }, 60000));
            WaitFor([&] { return StackedWindows().size() > windowsBefore.size(); }, 60000);
            Shot("houses_export_spreadsheet");
            // The spreadsheet program's window stands over the list: it is ended first, and the
            // list comes back to the front before 退出 is clicked.
            for (int pid : ProcessesNaming(workbook))
                kill(pid, SIGTERM);
            EXPECT_TRUE(WaitFor([&] { return ProcessesNaming(workbook).empty(); }));
            EXPECT_TRUE(AwaitWindow(houses));
        }
        PressExit(houses);
        return static_cast<int>(houses->ModalResult() != mrNone ? mrNone : mrCancel);
    });
    ASSERT_NE(FrmBtnImage, nullptr);
    RealClick(FrmBtnImage->ButtonOf(301)); // 房产住户 on the desktop
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_FALSE(started.empty()) << "no program was started with " << workbook;
    for (int pid : ProcessesNaming(workbook))
        kill(pid, SIGTERM);
    EXPECT_TRUE(WaitFor([&] { return ProcessesNaming(workbook).empty(); }));
}

// 导出 in 房产住户 writes each figure in the format the list shows it in: 合同金额 as money
// (￥ with thousands and two places) and the areas with up to two places, as the fee lists write
// them, read back from the workbook with an independent reader.
TEST_F(RegistersWalk, ExportOfTheHousesWritesMoneyAndAreasInTheirFormats) {
    StartAsNewUser();
    dmData->RunSQL("update T_FCinfo set F_HTprice = 9999999.99, F_buildArea = 96.5, F_useArea = 80.25");
    const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
    String opened;
    RunAction<TfrmFCinfoGL>(301, [&](TfrmFCinfoGL* houses) {
        ASSERT_TRUE(ListEstateAHouses(houses));
        RealClick(houses->ToolButton1); // 导出
        EXPECT_TRUE(WaitFor([&] { return FileExists(desktop.OpenedRecord()); }));
        opened = Trim(TempDir::ReadAll(desktop.OpenedRecord()));
        PressExit(houses);
    });
    ASSERT_TRUE(FileExists(opened)) << opened;
    const TReadWorkbook book = ReadWorkbook(opened);
    ASSERT_TRUE(book.Ok) << book.Output;
    std::map<std::string, int> column;
    for (int c = 0; c < book.MaxCol; ++c)
        column[book.TextAt(0, c)] = c;
    struct TCase {
        const char* Title;
        double Value;
        const char* Format;
    };
    const TCase cases[] = {
        {"合同金额", 9999999.99, "￥#,##0.00"},
        {"建筑面积", 96.5, "0.##"},
        {"使用面积", 80.25, "0.##"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        ASSERT_TRUE(column.count(c.Title)) << "no column titled " << c.Title;
        const TReadCell* cell = book.At(1, column[c.Title]);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Kind, "n");
        EXPECT_DOUBLE_EQ(cell->Number, c.Value);
        EXPECT_EQ(cell->Format, c.Format);
    }
}


} // namespace
