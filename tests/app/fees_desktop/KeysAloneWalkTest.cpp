// Windows worked by keys alone and heard through a screen reader's accessibility tree, on a real
// display with a window manager (Xvfb and openbox, started by the test), as "admin" on the seeded
// database:
// - the pickers, in one program start: Return queries from where a picker opens and from the
//   filter's text box (楼幢号) after it; Tab goes round its tab stops (the filter's boxes, 查询
//   where it is one, 确定, 关闭, the list) and back, out of the list too, and a screen reader
//   hears each by its name as the focus comes to it, nothing else told as focused; in the list
//   Down goes to the second row and Return picks it as 确定 does;
// - a grid that takes Tab for its cells is left by Ctrl+Tab and entered again by Ctrl+Shift+Tab.
#include "FeesWalkFixture.h"
#include "app/RegisterSeed.h"

#include "app/core/DataDm.h"

#include "app/fees/uFrmCltBXGL.h"
#include "app/fees/uFrmCltBXedit.h"
#include "app/fees/uFrmGTFYinfoEdit.h"
#include "app/fees/uFrmGTFYinfoGL.h"
#include "app/fees/uFrmGTFYscEdit.h"
#include "app/fees/uFrmWYyskEdit.h"

#include "db/ADODB.h"
#include "db/DataSource.h"
#include "grid/DBGridGx.h"
#include "gui/Accessibility.h"
#include "gui/StdCtrls.h"

#include <functional>
#include <vector>

namespace {

// A picker opened from a record dialog: the action opening the list window, the list window's
// button opening the dialog, the dialog's button opening the picker; what a screen reader hears
// at each tab stop from where the picker opens round to it again; the field of the picker's list
// telling the row picked, and what the dialog took from the picker (read once the picker closed).
struct TPickerCase {
    const char* What;
    int Action;
    const char* NewRecord;
    const char* Opener;
    std::vector<String> TabRound;
    const char* Field;
    std::function<String(TCustomForm* dialog)> Taken;
};

// The last row's field of the data set.
String LastRowField(TDataSet* rows, const char* field) {
    if (!rows->Active() || rows->IsEmpty()) return "(no row)";
    rows->Last();
    return rows->FieldByName(field)->AsString();
}

const TPickerCase PickerCases[] = {
    {"the house picker of 预收款管理",
     305,
     "tbNew",
     "sbFind",
     {"combo box 小区名称", "text 楼幢号", "combo box 产权状况", "push button 确定", "push button 关闭",
      "tree 房屋信息选择", "table 房屋信息选择"},
     "F_code",
     [](TCustomForm* dialog) { return static_cast<TfrmWYyskEdit*>(dialog)->edtFZcode->Text(); }},
    {"the household picker of 公摊费用设置",
     208,
     "tbNew",
     "btnAdd",
     {"combo box 小区名称：", "text 楼幢号：", "push button 查询", "check box 只显示有住户房间",
      "push button 确定", "push button 关闭", "table 房屋信息选择"},
     "F_ID",
     [](TCustomForm* dialog) {
         return LastRowField(static_cast<TfrmGTFYinfoEdit*>(dialog)->Register()->QryDetail, "F_mainID");
     }},
    {"the shared meter picker of 生成公摊费",
     309,
     "tbNew",
     "sbFind",
     {"combo box 小区名称：", "text 楼幢号：", "push button 查询", "push button 确定", "push button 关闭",
      "table 公摊表选择 1", "table 公摊表选择 2"},
     "F_code",
     [](TCustomForm* dialog) { return static_cast<TfrmGTFYscEdit*>(dialog)->edtCode->Text(); }},
    {"the part picker of 报修管理",
     307,
     "tbNew",
     "btnAdd",
     {"combo box 按类别过滤：", "text 请输入配件的编号、名称或产地：", "push button 查询",
      "push button 新增配件", "push button 确定", "push button 关闭", "table 设备配件选择"},
     "F_code",
     [](TCustomForm* dialog) {
         return LastRowField(static_cast<TfrmCltBXedit*>(dialog)->Register()->QryDetail, "F_PJcode");
     }},
};

// Roles of the areas of a window: the focus is told of what they hold.
bool Area(const String& role) {
    return role == "client" || role == "pane" || role == "grouping" || role == "window" || role == "dialog";
}

// What a screen reader hears of the focus, "role name": the outermost object told as focused
// that says something (a combo box, which says its value as its name, by its label; a row of
// page tabs, which says nothing itself, by its current tab). Objects told as focused apart from
// it are added after " + ".
String Heard(TCustomForm* window) {
    String heard;
    std::function<void(const TAccessibleNode&)> walk = [&](const TAccessibleNode& node) {
        if (node.Focused && !Area(node.Role)) {
            String labels;
            for (const String& label : node.LabelledBy)
                labels += (labels.empty() ? "" : "/") + label;
            const String said = node.Role == "combo box" || node.Name.empty() ? labels : node.Name;
            if (!said.empty()) {
                heard += (heard.empty() ? "" : " + ") + node.Role + " " + said;
                return;
            }
        }
        for (const TAccessibleNode& child : node.Children)
            walk(child);
    };
    walk(AccessibleTree(window));
    return heard;
}

class KeysAloneWalk : public FeesWalk {
protected:
    // The picker played by keys: Tab round, then to its list, Down, Return. Returns the row picked.
    String PlayPicker(const TPickerCase& c, TCustomForm* picker) {
        auto* list = dynamic_cast<TDBGridGx*>(picker->FindComponent("DBGridGx1"));
        if (!list) {
            ADD_FAILURE() << picker->Caption() << " has no list";
            return String();
        }
        TDataSet* rows = list->DataSource()->DataSet();
        // Return in the filter's first box, where the picker opens, queries (the house picker
        // opens with an empty list).
        TWinControl* first = picker->ActiveControl();
        RealKey(VK_RETURN);
        const auto twoRows = [rows] { return rows->Active() && rows->RecordCount() >= 2; };
        if (!Await("the list to hold two rows", twoRows)) return String();
        // So does Return in the text box after it (楼幢号, a part's code): the list, closed here,
        // is read again.
        RealKey(VK_TAB);
        EXPECT_NE(dynamic_cast<TEdit*>(picker->ActiveControl()), nullptr) << "Tab to the filter's text box";
        rows->Close();
        RealKey(VK_RETURN);
        if (!Await("Return in the text box to read the list again", twoRows)) return String();
        RealKey(VK_TAB, TShiftState{ssShift});
        EXPECT_EQ(picker->ActiveControl(), first) << "Shift+Tab back to the filter's first box";
        std::vector<String> round{Heard(picker)};
        for (int presses = 0; presses < 12; ++presses) {
            RealKey(VK_TAB);
            if (picker->ActiveControl() == first) break;
            round.push_back(Heard(picker));
        }
        EXPECT_EQ(picker->ActiveControl(), first) << "Tab never came round";
        EXPECT_EQ(round, c.TabRound);
        for (int presses = 0; presses < 12 && picker->ActiveControl() != list; ++presses)
            RealKey(VK_TAB);
        EXPECT_EQ(picker->ActiveControl(), list);
        rows->First();
        RealKey(VK_DOWN);
        if (!Await("the second row to be the current one", [rows] { return rows->RecNo() == 2; }))
            return String();
        const String picked = rows->FieldByName(c.Field)->AsString();
        RealKey(VK_RETURN);
        // (The part picker adds the part and stays open for more: Esc closes it then.)
        if (picker->ModalResult() == mrNone) {
            Await("the part to leave the list", [rows, &c, &picked] {
                return rows->IsEmpty() || rows->FieldByName(c.Field)->AsString() != picked;
            });
            RealKey(VK_ESCAPE);
        }
        EXPECT_NE(picker->ModalResult(), mrNone) << "the picker stayed open";
        return picked;
    }
};

TEST_F(KeysAloneWalk, EveryPickerIsGoneRoundByTabAndPicksByReturn) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    // Two shared meters to choose from.
    for (const char* meter : {"('M8', '八号楼水表'", "('M9', '九号楼水表'"})
        dmData->RunSQL("insert into t_GTinfo (F_code, F_name, F_type, F_amount, F_XQname) values " +
                       String(meter) + ", '水费', 100, '" + seed::EstateA + "')");
    for (const TPickerCase& c : PickerCases) {
        SCOPED_TRACE(c.What);
        String picked, taken;
        User.Form([&](TCustomForm* window) {
            EXPECT_TRUE(AwaitWindow(window));
            User.Form([&](TCustomForm* dialog) {
                EXPECT_TRUE(AwaitWindow(dialog));
                User.Form([&](TCustomForm* picker) {
                    EXPECT_TRUE(AwaitWindow(picker));
                    picked = PlayPicker(c, picker);
                    return static_cast<int>(picker->ModalResult() != mrNone ? mrNone : mrCancel);
                });
                auto* opener = dynamic_cast<TControl*>(dialog->FindComponent(c.Opener));
                EXPECT_NE(opener, nullptr) << dialog->Caption() << " has no " << c.Opener;
                if (opener) RealClick(opener);
                EXPECT_TRUE(AwaitWindow(dialog));
                taken = c.Taken(dialog);
                return static_cast<int>(mrCancel);
            });
            auto* newRecord = dynamic_cast<TControl*>(window->FindComponent(c.NewRecord));
            EXPECT_NE(newRecord, nullptr) << window->Caption() << " has no " << c.NewRecord;
            if (newRecord) RealClick(newRecord);
            EXPECT_TRUE(AwaitWindow(window));
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(c.Action);
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_FALSE(picked.empty());
        EXPECT_EQ(taken, picked);
    }
}

// The repair record's list of materials steps through its cells with Tab: Ctrl+Tab moves the
// focus on out of it to the next tab stop (确定), heard by its name, and Ctrl+Shift+Tab back.
TEST_F(KeysAloneWalk, CtrlTabLeavesAGridThatTakesTabForItsCells) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    User.Form([&](TCustomForm* window) {
        EXPECT_TRUE(AwaitWindow(window));
        User.Form([&](TCustomForm* form) {
            auto* dialog = dynamic_cast<TfrmCltBXedit*>(form);
            EXPECT_NE(dialog, nullptr) << form->ClassName();
            if (!dialog) return static_cast<int>(mrCancel);
            EXPECT_TRUE(AwaitWindow(dialog));
            TDBGridGx* grid = dialog->DBGridGx1;
            for (int presses = 0; presses < 30 && !grid->Focused(); ++presses)
                RealKey(VK_TAB);
            if (!Await("Tab to reach the materials", [grid] { return grid->Focused(); }))
                return static_cast<int>(mrCancel);
            const String field = grid->SelectedField() ? grid->SelectedField()->FieldName() : String();
            RealKey(VK_TAB);
            EXPECT_TRUE(Await("Tab to go to the next cell", [grid, &field] {
                return grid->Focused() && grid->SelectedField() &&
                       grid->SelectedField()->FieldName() != field;
            }));
            RealKey(VK_TAB, TShiftState{ssCtrl});
            EXPECT_TRUE(Await("Ctrl+Tab to leave the materials", [grid] { return !grid->Focused(); }));
            EXPECT_EQ(dialog->ActiveControl(), dialog->Button1);
            EXPECT_EQ(Heard(dialog), "push button 确定");
            RealKey(VK_TAB, TShiftState{ssCtrl, ssShift});
            EXPECT_TRUE(
                Await("Ctrl+Shift+Tab to come back to the materials", [grid] { return grid->Focused(); }));
            EXPECT_EQ(Heard(dialog), "table 住户报修记录 - 新增");
            return static_cast<int>(mrCancel);
        });
        auto* newRecord = dynamic_cast<TControl*>(window->FindComponent("tbNew"));
        EXPECT_NE(newRecord, nullptr);
        if (newRecord) RealClick(newRecord);
        EXPECT_TRUE(AwaitWindow(window));
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(307);
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace
