// Every shipped layout printed from its window on a real display with a window manager (Xvfb and
// openbox, started by the test) over the print walks' rows with the largest amounts and long
// remarks: every money column of every table holding ￥999,999.99 and every remark 300 characters.
// The window is opened from the main window, its rows listed as the user lists them (its page
// chosen by a click on its tab), the print chosen with a click on 打印 (its arrow and the menu's
// entry); the preview shows the layout (a fee pivot on A4 landscape), and every line of every page
// lies inside its text object's frame. With ORV_KEEP_PRINTS naming a folder, each print is also printed to the PDF
// printer into <layout>.pdf there, to be looked at.
#include "PrintWalkFixture.h"

#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/core/DefaultDatabase.h"
#include "app/core/uFrmMain.h"
#include "app/fees/uFrmWuyeFYjsgl.h"
#include "db/ADODB.h"
#include "app/fees/uFrmWYFYscgl.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Metafile.h"
#include "gui/Printers.h"
#include "gui/StdCtrls.h"
#include "gui/TreeNodeRect.h"
#include "report/vrClass.h"
#include "report/vrClassPage.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

#include <cstdlib>
#include <regex>
#include <set>

using namespace printwalk;

// (Named: the test's name of a print, PrintTo, is the print entries' too.)
namespace largestprints {

// How the user gets the window's rows on screen before printing.
enum class TRowsListing {
    AsOpened,   // the window lists them when it opens
    Query,      // 查询
    EstateTree, // 阳光小区 double-clicked in the estate tree
    FindDebtor, // 收取物业费: the estate and 业主7 typed and searched, every row ticked (全选)
    AreaMethod, // 应交物业费用管理: the method 按面积 chosen with the keyboard (its fee table of quantities)
};

struct TLargePrint {
    const char* Layout; // the layout the print shows
    int Action;         // the main window's action that opens the window
    TRowsListing Listing;
    const char* Button;    // the button pressed
    const char* MenuEntry; // "": the button itself; else the entry chosen from its arrow's menu
    const char* Tabs;      // "": none; else the page control (TPageControl) whose tab is clicked first
    int Tab;
};

void PrintTo(const TLargePrint& print, std::ostream* os) {
    *os << print.Layout;
}

} // namespace largestprints

namespace {

using largestprints::TLargePrint;
using largestprints::TRowsListing;


const std::vector<TLargePrint> Prints = {
    {"frXQinfoGL", 201, TRowsListing::AsOpened, "tbPrint", "", "", 0},
    {"frPublicSetGL", 203, TRowsListing::AsOpened, "tbPrint", "", "", 0},
    {"frBJinfoGL", 204, TRowsListing::AsOpened, "tbPrint", "", "", 0},
    {"frXLinfoGL", 205, TRowsListing::AsOpened, "tbPrint", "", "", 0},
    {"frGoodList", 206, TRowsListing::AsOpened, "SpeedButton1", "", "", 0},
    {"frFYinfoGL", 207, TRowsListing::AsOpened, "tbPrint", "", "", 0},
    {"frFCinfoGL", 301, TRowsListing::EstateTree, "tbPrint", "打印房屋档案列表", "", 0},
    {"frFCinfoGL1", 301, TRowsListing::EstateTree, "tbPrint", "打印房屋档案详单", "", 0},
    {"frCarPosGL", 306, TRowsListing::AsOpened, "tbPrint", "车位档案统计列表", "", 0},
    {"frCarPosGL1", 306, TRowsListing::AsOpened, "tbPrint", "车位销售租赁表格", "", 0},
    {"frYJinfoGL", 308, TRowsListing::AsOpened, "tbPrint", "", "", 0},
    {"frWYFYscgl", 303, TRowsListing::AsOpened, "tbPrint", "物业费用记录列表", "", 0},
    {"frWYFYscgl1", 303, TRowsListing::AsOpened, "tbPrint", "应交物业费用表格", "", 0},
    {"frWYFYscgl2", 303, TRowsListing::AreaMethod, "tbPrint", "应交物业费用表格", "", 0},
    {"frWuyeFYjsGL", 304, TRowsListing::FindDebtor, "bPrint", "", "", 0},
    {"frWYyskgl", 305, TRowsListing::AsOpened, "tbPrint", "", "", 0},
    {"frCltBXgl", 307, TRowsListing::AsOpened, "tbPrint", "打印报修统计列表", "", 0},
    {"frCltBXgl1", 307, TRowsListing::AsOpened, "tbPrint", "打印报修申报表格", "", 0},
    {"frGTFYinfoGL", 208, TRowsListing::AsOpened, "tbPrint", "", "", 0},
    {"frGTFYscgl", 309, TRowsListing::AsOpened, "tbPrint", "公摊费用记录列表", "", 0},
    {"frGTFYscgl1", 309, TRowsListing::AsOpened, "tbPrint", "公摊费用分布表格", "", 0},
    {"frJFTZbillTJ", 401, TRowsListing::Query, "tbPrint", "打印缴费通知单列表", "", 0},
    {"frJFTZbillTJ1", 401, TRowsListing::Query, "tbPrint", "打印缴费通知单表格", "", 0},
    {"frJFSKbillTJ", 402, TRowsListing::Query, "tbPrint", "打印交费收款单列表", "", 0},
    {"frJFSKbillTJ1", 402, TRowsListing::Query, "tbPrint", "打印交费收款单表格", "", 0},
    {"frWYQKbillTJ", 403, TRowsListing::Query, "tbPrint", "打印住户欠费列表", "", 0},
    {"frWYQKbillTJ1", 403, TRowsListing::Query, "tbPrint", "打印住户欠费表格", "", 0},
    {"frKCPJdetailTJ", 404, TRowsListing::Query, "tbPrint", "", "", 0},
    {"frYJFYdetailTJ", 501, TRowsListing::Query, "tbPrint", "打印格式一", "", 0},
    {"frYJFYtotalTJ", 502, TRowsListing::Query, "tbPrint", "", "PageControl1", 0},
    {"frYJFYtotalTJ1", 502, TRowsListing::Query, "tbPrint", "", "PageControl1", 1},
    {"frYJFYtotalTJ2", 502, TRowsListing::Query, "tbPrint", "", "PageControl1", 2},
    {"frZHJFdetailTJ", 503, TRowsListing::Query, "tbPrint", "打印格式一", "", 0},
    {"frZHJFtotalTJ", 504, TRowsListing::Query, "tbPrint", "", "PageControl1", 0},
    {"frZHJFtotalTJ1", 504, TRowsListing::Query, "tbPrint", "", "PageControl1", 1},
    {"frZHJFtotalTJ2", 504, TRowsListing::Query, "tbPrint", "", "PageControl1", 2},
    {"frBXdetailTj", 505, TRowsListing::Query, "tbPrint", "打印格式一", "", 0},
    {"frWYJYtotalTJ", 506, TRowsListing::Query, "tbPrint", "打印格式一", "", 0},
};

// The fee pivots: with the seed's three fee items their columns fit A4 landscape, which the preview
// shows instead of their layouts' A3.
const std::set<String> PivotLayouts = {"frYJFYdetailTJ", "frYJFYtotalTJ",  "frYJFYtotalTJ1", "frYJFYtotalTJ2",
                                       "frZHJFtotalTJ",  "frZHJFtotalTJ1", "frZHJFtotalTJ2"};

// The paper of the preview's first page, in millimetres: "297 x 210 landscape".
String PreviewPaper(TvrReport* report) {
    auto* pages = dynamic_cast<TvrPreviewPages*>(report->PreparedPages());
    auto* page = pages ? dynamic_cast<TvrReportPage*>(pages->GetPreparedPage(0)) : nullptr;
    if (!page) return "no page";
    return FloatToStr(page->PaperWidth()) + " x " + FloatToStr(page->PaperHeight()) +
           (page->Orientation() == poLandscape ? " landscape" : " portrait");
}

// A remark of 300 characters as an office types it, a number among its words.
String LongRemark() {
    const WideString pattern = u"厨房水管漏水2025号";
    WideString text;
    while (text.size() < 300)
        text += pattern;
    return WideToUtf8(text.substr(0, 300));
}

class LargestPrints : public PrintWalk, public ::testing::WithParamInterface<TLargePrint> {
protected:
    // Every money column of every table holds 999,999.99, every memo column the long remark.
    static void Enlarge() {
        static const std::regex column(R"(^\s*(F_[A-Za-z0-9_]+)\s+(CURRENCY|MEMO)\b)");
        for (const String& statement : DefaultDatabaseStatements()) {
            if (!StartsText("CREATE TABLE ", statement)) continue;
            const String rest = TrimLeft(statement.substr(13));
            const String table = rest.substr(0, rest.find_first_of(" (\t\n"));
            size_t start = 0;
            while (start < statement.size()) {
                size_t end = statement.find('\n', start);
                if (end == String::npos) end = statement.size();
                const String line = statement.substr(start, end - start);
                std::smatch m;
                if (std::regex_search(line, m, column))
                    Exec("update " + table + " set " + String(m[1]) + " = " +
                         (String(m[2]) == "CURRENCY" ? String("999999.99") : "'" + LongRemark() + "'"));
                start = end + 1;
            }
        }
    }
    // The rows listed as the user lists them.
    static void ListRows(TCustomForm* window, const TLargePrint& print, TControl* button) {
        if (print.Listing == TRowsListing::Query) {
            auto* query = dynamic_cast<TControl*>(window->FindComponent("tbQuery"));
            ASSERT_NE(query, nullptr);
            RealClick(query);
            Await("打印 to be enabled after 查询", [button] { return button->Enabled(); });
        } else if (print.Listing == TRowsListing::EstateTree) {
            auto* tree = dynamic_cast<TTreeView*>(window->FindComponent("tvTree"));
            ASSERT_NE(tree, nullptr);
            for (int i = 0; i < tree->Items()->Count(); ++i)
                if (TTreeNode* node = tree->Items()->Item(i); node->Level() == 0 && node->Text() == seed::EstateA) {
                    const TRect row = TreeNodeRect(node);
                    RealDblClick(tree, row.Left + 20, (row.Top + row.Bottom) / 2);
                    break;
                }
            auto* rows = dynamic_cast<TDataSet*>(window->FindComponent("QryTable"));
            ASSERT_NE(rows, nullptr);
            Await("the estate's houses to be listed",
                  [rows] { return rows->Active() && rows->RecordCount() > 0; });
        } else if (print.Listing == TRowsListing::FindDebtor) {
            auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(window);
            ASSERT_NE(w, nullptr);
            FindDebtor(w);
            if (::testing::Test::HasFatalFailure()) return;
            Await("打印单据 to be enabled", [button] { return button->Enabled(); });
        } else if (print.Listing == TRowsListing::AreaMethod) {
            auto* ledger = dynamic_cast<TfrmWYFYscgl*>(window);
            ASSERT_NE(ledger, nullptr);
            // 按面积 chosen from the method's list: the box clicked, the next entry taken.
            TComboBox* methods = ledger->cbbListType;
            RealClick(methods);
            if (!Await("the list of methods to drop down", [methods] { return methods->DroppedDown(); }))
                return;
            RealKey(VK_DOWN);
            RealKey(VK_RETURN);
            Await("the grid to take the layout by area (frWYFYscgl2.di3)",
                  [ledger] { return ledger->TableLayoutFile() == "frWYFYscgl2.di3"; });
        }
    }
    // A click on the tab of the page.
    static void ChooseTab(TCustomForm* window, const TLargePrint& print) {
        TComponent* tabs = window->FindComponent(print.Tabs);
        if (auto* pages = dynamic_cast<TPageControl*>(tabs)) {
            const TRect tab = pages->TabRect(print.Tab);
            RealClick(pages, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
            Await("the page " + IntToStr(print.Tab) + " of " + print.Tabs + " to show",
                  [pages, print] { return pages->ActivePageIndex() == print.Tab; });
        } else {
            ADD_FAILURE() << "no page control " << print.Tabs;
        }
    }
    // The lines the report's pages draw outside their text objects' frames (the boxes they are
    // clipped to and the gaps of 2 across and 1 down around them).
    static std::vector<String> LinesOutsideTheirFrames(TvrReport* report) {
        std::vector<String> outside;
        auto* pages = dynamic_cast<TvrPreviewPages*>(report->PreparedPages());
        for (int p = 0; pages && p < pages->GetPageCount(); ++p) {
            TMetafile page;
            {
                TMetafileCanvas canvas(&page);
                pages->PaintPage(p, &canvas, 1, 1, 0, 0);
            }
            for (const TMetaTextRecord& line : page.TextRecords()) {
                const TRect& box = line.ClipRect;
                const TRect& drawn = line.Bounds;
                if (IsRectEmpty(box) || drawn.Left < box.Left - 2 || drawn.Right > box.Right + 2 ||
                    drawn.Top < box.Top - 1 || drawn.Bottom > box.Bottom + 1)
                    outside.push_back("page " + IntToStr(p + 1) + ": \"" + line.Text + "\"");
            }
        }
        return outside;
    }
};

TEST_P(LargestPrints, PrintFromTheirWindowsWithEveryLineInsideItsFrame) {
    const TLargePrint& print = GetParam();
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    StartWithRows();
    if (HasFatalFailure()) return;
    Enlarge();
    TSeenPreview seen;
    String layout, paper;
    std::vector<String> outside;
    OnActionWindow<TCustomForm>(print.Action, [&](TCustomForm* window) {
        auto* button = dynamic_cast<TControl*>(window->FindComponent(print.Button));
        ASSERT_NE(button, nullptr) << print.Button;
        ListRows(window, print, button);
        if (*print.Tabs) ChooseTab(window, print);
        EXPECT_TRUE(button->Enabled()) << print.Button;
        if (*print.MenuEntry) User.MenuItem(print.MenuEntry);
        ExpectPreview(seen, String("largest_") + print.Layout, [&](TvrPreviewForm* preview) {
            TvrReport* report = preview->Report();
            layout = ExtractFileName(report->LayoutFileName);
            outside = LinesOutsideTheirFrames(report);
            paper = PreviewPaper(report);
            if (const char* keep = std::getenv("ORV_KEEP_PRINTS")) {
                report->PrintOptions()->Printer = TPrinter::PdfPrinterName;
                report->PrintOptions()->ShowDialog = false;
                report->PrintOptions()->OutputFileName = String(keep) + "/" + print.Layout + ".pdf";
                EXPECT_TRUE(report->PreparedPages()->SendToPrinter());
            }
        });
        if (*print.MenuEntry)
            RealClick(button, button->Width() - 4, button->Height() / 2); // its arrow
        else
            RealClick(button);
    });
    EXPECT_EQ(User.Pending(), 0);
    EXPECT_TRUE(seen.Shown) << "no preview";
    EXPECT_EQ(layout, String(print.Layout) + ".di3");
    EXPECT_GT(seen.Pages, 0);
    if (PivotLayouts.count(print.Layout)) {
        EXPECT_EQ(paper, "297 x 210 landscape");
    }
    for (const String& line : outside)
        ADD_FAILURE() << print.Layout << " " << line << " lies outside its frame";
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LargestPrints, ::testing::ValuesIn(Prints),
                         [](const ::testing::TestParamInfo<TLargePrint>& info) {
                             return String(info.param.Layout);
                         });

} // namespace
