// The grid print (打印格式二) of the statistics windows walked as a user on a real display with a
// window manager (Xvfb and openbox, started by the test), over the print walks' rows with house
// 7's 卫生费 at ￥52,999,999.47, an estate's yearly cleaning fee: the window opened from the main
// window, 查询 pressed, 打印 pressed by its arrow and 打印格式二 chosen. Every figure the window's
// grid shows, in its cells and its 合 计 line, is read whole in the printed page, inside its cell,
// never as '#' nor cut; on screen the widest figure of the 合 计 line shows whole in its tip when
// the pointer rests on it. Screenshots of the window, the tip and the preview are kept.
#include "PrintWalkFixture.h"

#include "app/desktop/RealInput.h"
#include "app/fees/StatisticsWindow.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "grid/DBGridGx.h"
#include "gui/ComCtrls.h"
#include "gui/HintWindow.h"
#include "rtl/CodePage.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <vector>

using namespace printwalk;

// (Named: the test's name of a window, PrintTo, is the print entries' too.)
namespace gridprintfigures {

struct TFiguresWindow {
    const char* Name; // the screenshots' name
    int Action;       // the main window's action that opens the window
};

void PrintTo(const TFiguresWindow& window, std::ostream* os) {
    *os << window.Name;
}

} // namespace gridprintfigures

namespace {

using gridprintfigures::TFiguresWindow;

const std::vector<TFiguresWindow> Windows = {
    {"receivable_detail", 501}, // 应交费用明细统计
    {"receivable_totals", 502}, // 应交费用汇总统计, 按用户汇总
    {"business_analysis", 506}, // 物业收费经营分析
};

// A statistics window the main window opened, and its 查询 button.
struct TShownStatistics {
    TStatisticsWindow* Window = nullptr;
    TToolButton* Query = nullptr;
};

// Waits until the window the main window opened shows and holds the keyboard: the statistics
// window with its 查询, or both null (and the walk failed at the caller's line) when it is no
// statistics window or has no 查询.
TShownStatistics AwaitStatistics(TCustomForm* window, TStepPlace where = TStepPlace::current()) {
    EXPECT_TRUE(AwaitWindow(window, true, where));
    auto* statistics = dynamic_cast<TStatisticsWindow*>(window);
    auto* query = dynamic_cast<TToolButton*>(window->FindComponent("tbQuery"));
    if (!statistics || !query) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no statistics window with 查询";
        return {};
    }
    return {statistics, query};
}

// The figures the grid shows: the text of every numeric cell of its visible columns, row by row,
// and of every footer that shows a number.
std::vector<String> ShownFigures(TDBGridGx* grid) {
    std::vector<String> figures;
    TDataSet* data = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    if (!data || !data->Active()) return figures;
    const auto hasDigit = [](const String& text) { return text.find_first_of("0123456789") != String::npos; };
    const TBookmark at = data->GetBookmark();
    for (data->First(); !data->Eof(); data->Next())
        for (int c = 0; c < grid->Columns()->Count(); ++c) {
            TColumnGx* column = grid->Columns()->ColumnAt(c);
            if (column->Visible() && dynamic_cast<TNumericField*>(column->Field()) &&
                hasDigit(column->CurrentCellText()))
                figures.push_back(column->CurrentCellText());
        }
    if (!at.empty() && data->BookmarkValid(at)) data->GotoBookmark(at);
    for (int row = 0; row < grid->FooterRowCount(); ++row)
        for (int c = 0; c < grid->Columns()->Count(); ++c) {
            TColumnGx* column = grid->Columns()->ColumnAt(c);
            const TFooterValueTypeGx type = column->FooterForRow(row)->ValueType();
            const String text = grid->FooterValueText(row, column);
            if (column->Visible() && (type == fvtSum || type == fvtAvg || type == fvtCount) && hasDigit(text))
                figures.push_back(text);
        }
    return figures;
}

// The footer figure of the grid with the most characters and a point inside its cell.
std::pair<String, TPoint> WidestFooterFigure(TDBGridGx* grid) {
    std::pair<String, TPoint> widest;
    for (int row = 0; row < grid->FooterRowCount(); ++row)
        for (int c = 0; c < grid->Columns()->Count(); ++c) {
            TColumnGx* column = grid->Columns()->ColumnAt(c);
            const String text = grid->FooterValueText(row, column);
            if (!column->Visible() || column->FooterForRow(row)->ValueType() != fvtSum ||
                Utf8ToWide(text).size() <= Utf8ToWide(widest.first).size())
                continue;
            const TRect cell = grid->CellScreenRect(grid->IndicatorOffset() + c, grid->RowsCount() + row);
            widest = {text, TPoint(cell.Right - 8, (cell.Top + cell.Bottom) / 2)};
        }
    return widest;
}

// The pointer rested on a point of the grid: the tip that comes shows the text.
void ReadTip(TDBGridGx* grid, const TPoint& place, const String& text, const String& shot) {
    RealMouseMove(grid, place.X, place.Y);
    Await("the tip of " + text + " to show it", [&text] {
        const THintWindow* tip = ShownHintWindow();
        return tip && tip->Visible() && tip->HintText() == text;
    });
    WalkShot(shot);
    RealMouseMove(grid, 4, 4);
}

// The pointer rested on the widest figure of the grid's 合 计 line (tens of millions, written
// smaller in its cell): its tip shows it whole.
void ReadWidestTotalInItsTip(TDBGridGx* grid, const String& shot) {
    const std::pair<String, TPoint> widest = WidestFooterFigure(grid);
    EXPECT_EQ(std::count(widest.first.begin(), widest.first.end(), ','), 2)
        << "not tens of millions: " << widest.first;
    ReadTip(grid, widest.second, widest.first, shot + "_tip");
}

class GridPrintFigures : public PrintWalk, public ::testing::WithParamInterface<TFiguresWindow> {};

TEST_P(GridPrintFigures, PrintEveryFigureTheGridShowsWhole) {
    const TFiguresWindow& entry = GetParam();
    StartWithRows();
    if (HasFatalFailure()) return;
    Exec("update T_wyFYrec set F_price = 52999999.47, F_totalPrice = 52999999.47 where F_SFname = '卫生费'");
    std::vector<String> figures;
    TSeenPreview seen;
    bool opened = false;
    User.Form([&](TCustomForm* window) {
        opened = true;
        const TShownStatistics statistics = AwaitStatistics(window);
        auto* print = dynamic_cast<TToolButton*>(window->FindComponent("tbPrint"));
        EXPECT_NE(print, nullptr) << "no 打印";
        if (!statistics.Window || !print) return static_cast<int>(mrCancel);
        Press(statistics.Query);
        TDBGridGx* grid = statistics.Window->ActiveGrid();
        Await("the rows to be listed and 打印 enabled", [grid, print] {
            TDataSet* data = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
            return print->Enabled() && data && data->Active() && data->RecordCount() > 0;
        });
        figures = ShownFigures(grid);
        WalkShot("figures_" + String(entry.Name) + "_window");
        ReadWidestTotalInItsTip(grid, String("figures_") + entry.Name);
        Press(print, "打印格式二");
        seen = LookAtGridPreview(String("figures_") + entry.Name);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(entry.Action));
    EXPECT_TRUE(opened);
    EXPECT_EQ(User.Pending(), 0);
    ASSERT_TRUE(seen.Shown) << "no preview";
    // The cleaning fee is among what the grid shows, so the page is read for it.
    bool cleaningFee = false;
    for (const String& figure : figures)
        cleaningFee = cleaningFee || figure.find("52,999,999.47") != String::npos;
    EXPECT_TRUE(cleaningFee) << "the grid does not show 52,999,999.47";
    for (const String& figure : figures) {
        bool printed = false;
        for (const TMetaTextRecord& line : seen.Lines)
            printed = printed || line.Text == figure;
        EXPECT_TRUE(printed) << figure << " is not printed whole:\n" << seen.Text;
    }
    for (const TMetaTextRecord& line : seen.Lines) {
        EXPECT_EQ(line.Text.find('#'), String::npos) << "a mark in place of a figure: " << line.Text;
        if (line.Text.find_first_of("0123456789") == String::npos || IsRectEmpty(line.ClipRect)) continue;
        // Whole inside the cell that clips it.
        EXPECT_GE(line.Bounds.Left, line.ClipRect.Left - 2) << line.Text;
        EXPECT_LE(line.Bounds.Right, line.ClipRect.Right + 2) << line.Text;
    }
}

INSTANTIATE_TEST_SUITE_P(StatisticsWindows, GridPrintFigures, ::testing::ValuesIn(Windows),
                         [](const ::testing::TestParamInfo<TFiguresWindow>& info) {
                             return String(info.param.Name);
                         });

// 缴费通知单查询统计, whose 合 计 line showed '#' for the cleaning fee, listed by 查询: its widest
// total shows whole in its tip, and so does the cleaning fee's 单位价格, too wide for its narrow
// column even at 7 pt (it shows '#' there).
TEST_F(PrintWalk, NoticeStatisticsShowTheCleaningFeeWholeInTips) {
    StartWithRows();
    if (HasFatalFailure()) return;
    Exec("update T_wyFYrec set F_price = 52999999.47, F_totalPrice = 52999999.47 where F_SFname = '卫生费'");
    bool opened = false;
    User.Form([&](TCustomForm* window) {
        opened = true;
        const TShownStatistics statistics = AwaitStatistics(window);
        if (!statistics.Window) return static_cast<int>(mrCancel);
        Press(statistics.Query);
        TDBGridGx* grid = statistics.Window->ActiveGrid();
        TDataSet* data = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
        if (!Await("the rows to be listed",
                   [data] { return data && data->Active() && data->RecordCount() > 0; }))
            return static_cast<int>(mrCancel);
        ReadWidestTotalInItsTip(grid, "figures_notices");
        // The cleaning fee's row, among the rows listed from the grid's top.
        int row = 0, priceColumn = -1;
        for (data->First(); !data->Eof() && data->FieldByName("F_SFname")->AsString() != "卫生费";
             data->Next())
            ++row;
        for (int c = 0; c < grid->Columns()->Count(); ++c)
            if (SameText(grid->Columns()->ColumnAt(c)->FieldName(), "F_price")) priceColumn = c;
        data->First();
        EXPECT_GE(priceColumn, 0) << "no 单位价格 column";
        if (priceColumn < 0) return static_cast<int>(mrCancel);
        const TRect cell =
            grid->CellScreenRect(grid->IndicatorOffset() + priceColumn, grid->TitleOffset() + row);
        ReadTip(grid, TPoint(cell.Right - 8, (cell.Top + cell.Bottom) / 2), "￥52,999,999.47",
                "figures_notices_price_tip");
        RealKey(VK_ESCAPE);
        return static_cast<int>(mrCancel);
    });
    ASSERT_TRUE(ClickDesktopButton(401));
    EXPECT_TRUE(opened);
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace
