// 报修管理's two prints walked on a real display with a window manager (Xvfb and openbox, started
// by the test): the register opened from the main window, 打印's arrow clicked and 打印报修统计列表
// or 打印报修申报表格 chosen, the preview looked at. Repairs without material lines print as rows
// and as forms and count in the totals, before and after a repair with a line joins them.
// Screenshots of the previews are kept in ScreenshotFolder() to be looked at.
#include "PrintWalkFixture.h"

#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/core/uFrmMain.h"
#include "app/fees/uFrmCltBXGL.h"
#include "db/ADODB.h"
#include "gui/ComCtrls.h"
#include "report/vrPreview.h"

using namespace printwalk;

namespace {

class RepairPrintWalk : public PrintWalk {
protected:
    // A repair of house 7 (阳光小区 1号楼) with its service and material costs.
    static void AddRepair(const String& code, const String& service, const String& material, const String& memo) {
        Exec("insert into T_ZHBX (F_code, F_mainID, F_FZcode, F_FZname, F_XQname, F_LDcode, F_bxDate, F_JDemp, "
             "F_memo1, F_WXemp, F_xfDate, F_memo2, F_MYtype, F_fwPrice, F_wlPrice, F_totalprice) values ('" +
             code + "', 7, '102', '业主7', '" + seed::EstateA + "', '1号楼', '2026-03-05', '张三', '" + memo +
             "', '李四', '2026-03-06', '已修好', '满意', " + service + ", " + material + ", " + service + " + " +
             material + ")");
    }
    // 报修管理 opened, its rows listed, the print chosen from 打印's arrow: what the preview showed.
    TSeenPreview PrintFromTheRegister(const String& entry, const String& shot, int repairs) {
        TSeenPreview seen;
        OnActionWindow<TfrmCltBXGL>(307, [&](TfrmCltBXGL* reg) {
            Await("the register to list " + IntToStr(repairs) + " repairs",
                  [reg, repairs] { return reg->QryTable->RecordCount() == repairs; });
            User.MenuItem(entry);
            ExpectPreview(seen, shot);
            RealClick(reg->tbPrint, reg->tbPrint->Width() - 4, reg->tbPrint->Height() / 2); // its arrow
            RealClick(reg->tbExit);
        });
        EXPECT_EQ(User.Pending(), 0);
        EXPECT_TRUE(seen.Shown) << entry << ": no preview";
        return seen;
    }
    // Whether the texts follow one another in the pages' text (one object a line).
    static ::testing::AssertionResult InOrder(const String& text, std::initializer_list<const char*> texts) {
        size_t at = 0;
        for (const char* t : texts) {
            at = text.find(String(t) + "\n", at);
            if (at == String::npos) return ::testing::AssertionFailure() << t << " does not follow in:\n" << text;
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(RepairPrintWalk, RepairsWithoutLinesPrintInBothLayoutsAndAddUp) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    StartSeeded();
    if (HasFatalFailure()) return;
    AddRepair("001", "2025", "0", "厨房水管漏水");
    AddRepair("002", "88.5", "0", "灯不亮");

    // Two repairs, neither with a line: both rows, and their sums under 合  计.
    TSeenPreview list = PrintFromTheRegister("打印报修统计列表", "repairs_no_lines_list", 2);
    EXPECT_EQ(list.Pages, 1);
    EXPECT_TRUE(InOrder(list.Text, {"用户报修统计列表", "001", "厨房水管漏水", "￥2,025.00", "￥0.00", "￥2,025.00",
                                    "002", "灯不亮", "￥88.50", "￥0.00", "￥88.50", "合  计", "￥2,113.50",
                                    "￥0.00", "￥2,113.50"}));
    // A form per repair.
    TSeenPreview forms = PrintFromTheRegister("打印报修申报表格", "repairs_no_lines_forms", 2);
    EXPECT_EQ(forms.Pages, 2);
    EXPECT_TRUE(InOrder(forms.Text, {"住户报修申报表", "001", "厨房水管漏水", "￥2,025.00", "住户报修申报表", "002",
                                     "灯不亮", "￥88.50"}));

    // Repair 003 with one line of material joins them: all three, and the sums of all three.
    AddRepair("003", "0", "35.5", "水龙头坏了");
    Exec("insert into t_ZHBXdetail (F_code, F_PJcode, F_PJname, F_type, F_unit, F_amount, F_price, F_totalprice, "
         "F_PJid) values ('003', 'P01', '水龙头', '五金', '个', 1, 35.5, 35.5, 1)");
    list = PrintFromTheRegister("打印报修统计列表", "repairs_with_a_line_list", 3);
    EXPECT_EQ(list.Pages, 1);
    EXPECT_TRUE(InOrder(list.Text, {"001", "￥2,025.00", "002", "￥88.50", "003", "水龙头坏了", "￥0.00", "￥35.50",
                                    "￥35.50", "配件编号", "P01", "水龙头", "￥35.50", "合  计", "￥2,113.50",
                                    "￥35.50", "￥2,149.00"}));
    forms = PrintFromTheRegister("打印报修申报表格", "repairs_with_a_line_forms", 3);
    EXPECT_EQ(forms.Pages, 3);
    EXPECT_TRUE(InOrder(forms.Text, {"001", "￥2,025.00", "002", "￥88.50", "003", "￥35.50", "P01", "水龙头"}));
}

} // namespace
