// Every print entry of the office's windows walked as a user on a real display with a window
// manager (Xvfb and openbox, started by the test): the window opened from the main window, its
// rows listed as the user lists them, the print button pressed (or its arrow clicked and the entry
// chosen), and the preview that opens looked at: visible, with pages that hold the window's rows.
// Screenshots of every preview are kept in ScreenshotFolder() to be looked at.
#include "PrintWalkFixture.h"

#include "app/RegisterSeed.h"

#include "app/core/uFrmMain.h"
#include "app/fees/uFrmWuyeFYjsgl.h"
#include "gui/ActnList.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "app/desktop/RealInput.h"
#include "db/ADODB.h"
#include "db/DataSet.h"
#include "gui/StdCtrls.h"
#include "gui/TreeNodeRect.h"
#include "report/vrPreview.h"

#include <vector>

using namespace printwalk;

namespace {

// How the user gets the window's rows on screen before printing.
enum class TListing {
    AsOpened,   // the window lists them when it opens
    Query,      // 查询
    EstateTree, // 阳光小区 double-clicked in the estate tree
    FindDebtor, // 收取物业费: the estate typed, the room typed and searched, every row ticked (全选)
};

struct TPrintEntry {
    const char* Name; // the screenshot's name
    int Action;       // the main window's action that opens the window
    TListing Listing;
    const char* Button;            // the button pressed
    const char* MenuEntry;         // "": the button itself; else the entry chosen from its arrow's menu
    bool GridPreview;              // the grid itself printed into the grid preview
    std::vector<const char*> Seen; // texts the pages hold
};

// Every print entry: each window's 打印, its drop-down's formats, list and table entries, the
// collection's 打印单据 and its question while collecting.
const std::vector<TPrintEntry> Entries = {
    {"estates", 201, TListing::AsOpened, "tbPrint", "", false, {"阳光小区", "翠湖花园"}},
    {"facilities", 203, TListing::AsOpened, "tbPrint", "", false, {"电梯", "水泵"}},
    {"cleaning", 204, TListing::AsOpened, "tbPrint", "", false, {"中心花园"}},
    {"patrol", 205, TListing::AsOpened, "tbPrint", "", false, {"巡逻员甲"}},
    {"parts", 206, TListing::AsOpened, "SpeedButton1", "", false, {"水龙头", "灯泡"}},
    {"fee_items", 207, TListing::AsOpened, "tbPrint", "", false, {"物业费", "卫生费"}},
    {"houses", 301, TListing::EstateTree, "tbPrint", "", false, {"阳光小区", "两室一厅", "未销售"}},
    {"houses_list",
     301,
     TListing::EstateTree,
     "tbPrint",
     "打印房屋档案列表",
     false,
     {"阳光小区", "两室一厅", "未销售"}},
    {"houses_sheet",
     301,
     TListing::EstateTree,
     "tbPrint",
     "打印房屋档案详单",
     false,
     {"房屋档案详单", "阳光小区", "两室一厅"}},
    {"parking", 306, TListing::AsOpened, "tbPrint", "", false, {"C001"}},
    {"parking_list", 306, TListing::AsOpened, "tbPrint", "车位档案统计列表", false, {"C001"}},
    {"parking_form", 306, TListing::AsOpened, "tbPrint", "车位销售租赁表格", false, {"C001"}},
    {"suggestions", 308, TListing::AsOpened, "tbPrint", "", false, {"建议人甲"}},
    {"option_codes", 209, TListing::AsOpened, "tbPrint", "", true, {"设置"}},
    {"fee_ledger", 303, TListing::AsOpened, "tbPrint", "", false, {"水费", "33.30"}},
    {"fee_ledger_list", 303, TListing::AsOpened, "tbPrint", "物业费用记录列表", false, {"水费", "33.30"}},
    {"fee_ledger_table", 303, TListing::AsOpened, "tbPrint", "应交物业费用表格", false, {"33.30"}},
    {"collection_receipt",
     304,
     TListing::FindDebtor,
     "bPrint",
     "",
     false,
     {"物业费收款单据", "业主7", "154.05"}},
    {"prepayments", 305, TListing::AsOpened, "tbPrint", "", false, {"预存物业费", "100.00"}},
    {"repairs", 307, TListing::AsOpened, "tbPrint", "", false, {"厨房漏水"}},
    {"repairs_list", 307, TListing::AsOpened, "tbPrint", "打印报修统计列表", false, {"厨房漏水", "水龙头"}},
    {"repairs_form", 307, TListing::AsOpened, "tbPrint", "打印报修申报表格", false, {"厨房漏水", "水龙头"}},
    {"shared_meters", 208, TListing::AsOpened, "tbPrint", "", false, {"公共水表", "业主7", "业主9"}},
    {"shared_fees", 309, TListing::AsOpened, "tbPrint", "", false, {"公共水表", "90.00"}},
    {"shared_fees_list",
     309,
     TListing::AsOpened,
     "tbPrint",
     "公摊费用记录列表",
     false,
     {"公共水表", "90.00"}},
    {"shared_fees_table",
     309,
     TListing::AsOpened,
     "tbPrint",
     "公摊费用分布表格",
     false,
     {"公共水表", "业主7", "45.00"}},
    {"notices", 401, TListing::Query, "tbPrint", "", false, {"缴费通知单", "100.50", "88.80"}},
    {"notices_list", 401, TListing::Query, "tbPrint", "打印缴费通知单列表", false, {"100.50", "88.80"}},
    {"notices_table", 401, TListing::Query, "tbPrint", "打印缴费通知单表格", false, {"业主7", "100.50"}},
    {"receipts", 402, TListing::Query, "tbPrint", "", false, {"20260310001"}},
    {"receipts_list", 402, TListing::Query, "tbPrint", "打印交费收款单列表", false, {"20260310001"}},
    {"receipts_table",
     402,
     TListing::Query,
     "tbPrint",
     "打印交费收款单表格",
     false,
     {"20260310001", "60.00"}},
    {"arrears", 403, TListing::Query, "tbPrint", "", false, {"业主7", "154.05"}},
    {"arrears_list", 403, TListing::Query, "tbPrint", "打印住户欠费列表", false, {"业主7", "154.05"}},
    {"arrears_table", 403, TListing::Query, "tbPrint", "打印住户欠费表格", false, {"业主7", "33.30"}},
    {"stock", 404, TListing::Query, "tbPrint", "", false, {"P01", "P02"}},
    {"receivable_detail", 501, TListing::Query, "tbPrint", "", false, {"业主7", "100.50"}},
    {"receivable_detail_1", 501, TListing::Query, "tbPrint", "打印格式一", false, {"业主7", "100.50"}},
    {"receivable_detail_2", 501, TListing::Query, "tbPrint", "打印格式二", true, {"业主7", "100.50"}},
    {"receivable_totals", 502, TListing::Query, "tbPrint", "", false, {"业主7", "199.05"}},
    {"receivable_totals_1", 502, TListing::Query, "tbPrint", "打印格式一", false, {"业主7", "199.05"}},
    {"receivable_totals_2", 502, TListing::Query, "tbPrint", "打印格式二", true, {"业主7", "199.05"}},
    {"paid_detail", 503, TListing::Query, "tbPrint", "", false, {"20260310001", "60.00"}},
    {"paid_detail_1", 503, TListing::Query, "tbPrint", "打印格式一", false, {"20260310001", "60.00"}},
    {"paid_detail_2", 503, TListing::Query, "tbPrint", "打印格式二", true, {"20260310001"}},
    {"paid_totals", 504, TListing::Query, "tbPrint", "", false, {"60.00"}},
    {"paid_totals_1", 504, TListing::Query, "tbPrint", "打印格式一", false, {"60.00"}},
    {"paid_totals_2", 504, TListing::Query, "tbPrint", "打印格式二", true, {"60.00"}},
    {"repair_statistics", 505, TListing::Query, "tbPrint", "", false, {"厨房漏水"}},
    {"repair_statistics_1", 505, TListing::Query, "tbPrint", "打印格式一", false, {"厨房漏水"}},
    {"repair_statistics_2", 505, TListing::Query, "tbPrint", "打印格式二", true, {"厨房漏水"}},
    {"business_analysis", 506, TListing::Query, "tbPrint", "", false, {"物业费", "249.30"}},
    {"business_analysis_1", 506, TListing::Query, "tbPrint", "打印格式一", false, {"物业费", "249.30"}},
    {"business_analysis_2", 506, TListing::Query, "tbPrint", "打印格式二", true, {"物业费"}},
};

// The entry's name in the test's name and in messages.
void PrintTo(const TPrintEntry& entry, std::ostream* os) {
    *os << entry.Name;
}

class PrintEntries : public PrintWalk, public ::testing::WithParamInterface<TPrintEntry> {};

TEST_P(PrintEntries, OpensAVisiblePreviewWithTheWindowsRows) {
    const TPrintEntry& entry = GetParam();
    StartWithRows();
    if (HasFatalFailure()) return;
    TSeenPreview seen;
    bool opened = false;
    User.Form([&](TCustomForm* window) {
        opened = true;
        EXPECT_TRUE(AwaitWindow(window));
        if (entry.Listing == TListing::Query) {
            auto* query = dynamic_cast<TToolButton*>(window->FindComponent("tbQuery"));
            EXPECT_NE(query, nullptr);
            if (query) Press(query);
        } else if (entry.Listing == TListing::EstateTree) {
            auto* tree = dynamic_cast<TTreeView*>(window->FindComponent("tvTree"));
            EXPECT_NE(tree, nullptr);
            for (int i = 0; tree && i < tree->Items()->Count(); ++i)
                if (TTreeNode* node = tree->Items()->Item(i);
                    node->Level() == 0 && node->Text() == seed::EstateA) {
                    const TRect row = TreeNodeRect(node);
                    RealDblClick(tree, row.Left + 20, (row.Top + row.Bottom) / 2);
                    break;
                }
            auto* rows = dynamic_cast<TDataSet*>(window->FindComponent("QryTable"));
            EXPECT_NE(rows, nullptr);
            if (rows)
                Await("the estate's houses to be listed", [rows] { return rows->Active() && rows->RecordCount() > 0; });
        } else if (entry.Listing == TListing::FindDebtor) {
            auto* collection = dynamic_cast<TfrmWuyeFYjsgl*>(window);
            EXPECT_NE(collection, nullptr);
            if (collection) FindDebtor(collection);
        }
        auto* button = dynamic_cast<TControl*>(window->FindComponent(entry.Button));
        EXPECT_NE(button, nullptr) << entry.Button;
        if (!button) return static_cast<int>(mrCancel);
        Await(String(entry.Button) + " to be enabled", [button] { return button->Enabled(); });
        if (entry.GridPreview) {
            Press(button, entry.MenuEntry);
            seen = LookAtGridPreview(entry.Name);
        } else {
            Press(button, entry.MenuEntry, [&] { ExpectPreview(seen, entry.Name); });
        }
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(entry.Action));
    EXPECT_TRUE(opened);
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_TRUE(seen.Shown) << "no preview";
    EXPECT_GT(seen.Pages, 0);
    for (const char* text : entry.Seen)
        EXPECT_NE(seen.Text.find(text), String::npos) << text << " is not in the pages:\n" << seen.Text;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, PrintEntries, ::testing::ValuesIn(Entries),
                         [](const ::testing::TestParamInfo<TPrintEntry>& info) {
                             return String(info.param.Name);
                         });

// 收款 on house 7 with its three rows ticked, answering 是 to "打印此收款单据吗？": the collection
// is saved, then its receipt is previewed with the number it was saved under.
TEST_F(PrintWalk, TheCollectQuestionPrintsTheReceiptOnceSaved) {
    StartWithRows();
    if (HasFatalFailure()) return;
    TSeenPreview seen;
    String receiptsWhileShown;
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        FindDebtor(w);
        User.Answer(IDYES);              // 实际收款金额为“￥154.05”，真的确认收费吗？
        User.Answer(IDYES);              // 打印此收款单据吗？
        ExpectPreview(seen, "collect_question",
                      [&](TvrPreviewForm*) { receiptsWhileShown = Read("select count(*) from T_wyFKrec"); });
        RealClick(w->bSK); // 收款
        EXPECT_EQ(w->LastReceipt(), "20260315001");
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(304)); // 收取物业费
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_TRUE(seen.Shown);
    EXPECT_EQ(receiptsWhileShown, "2") << "the collection is saved before its receipt is previewed";
    for (const char* text : {"收款单号：20260315001 ", "业主7", "物业费", "卫生费", "水费", "154.05"})
        EXPECT_NE(seen.Text.find(text), String::npos) << text << "\n" << seen.Text;
    EXPECT_EQ(Read("select F_code, F_YSprice from T_wyFKrec where F_mainID = 7"), "20260315001|154.05");
}

} // namespace
