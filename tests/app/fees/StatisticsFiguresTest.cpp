// What the statistics windows hand out, over rows with quantities such as a shared fee's share
// (3.3366...) and a household's sum of them (163.3366...), and a repair without its repair date:
// the grid, the prepared pages of the print-outs and the workbook of 导出 (read back with
// openpyxl, cell kinds checked) show the figures in the office's display formats, numbers and
// dates as typed cells, and the date that is not set empty.
#include "StatisticsFixture.h"
#include "app/PreviewAnswer.h"
#include "app/PrintToPdf.h"

#include "WorkbookReader.h"
#include "app/core/DesktopStandIns.h"

#include "app/core/PubUnit.h"
#include "app/fees/uFrmBXdetailTj.h"
#include "app/fees/uFrmJFTZbillTJ.h"
#include "app/fees/uFrmWYQKbillTJ.h"
#include "app/fees/uFrmYJFYtotalTJ.h"

#include "report/vrClass.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

class StatisticsFigures : public Statistics {
protected:
    void SetUp() override {
        Statistics::SetUp();
        if (HasFatalFailure()) return;
        InstallLayouts();
        // Exports go to the test's own temporary folder.
        const char* tmp = std::getenv("TMPDIR");
        FPreviousTmp = tmp ? tmp : "";
        ForceDirectories(Prog() + "tmp");
        setenv("TMPDIR", (Prog() + "tmp").c_str(), 1);
        // A shared fee of 10.01 split between three households: 3.3366... each, shown 3.34.
        TFeeRow share;
        share.Method = "按公摊";
        share.Item = "公摊电费";
        share.Price = "1.55";
        share.Total = "5.17";
        share.Room = "A101";
        const int id = AddFee(share);
        Exec("update T_wyFYrec set F_amount = 10.01 / 3 where F_ID = :p1", {id});
        // And a metered fee of the same household: 160 more, 163.3366... in all.
        TFeeRow water;
        water.Amount = "160";
        water.Price = "0.5";
        water.Total = "80";
        water.Room = "A101";
        AddFee(water);
        AddRepair("001", seed::EstateA, "101", "王一", "2027-05-02", "2027-05-03", "10", "5");
        AddRepair("002", seed::EstateA, "102", "赵二", "2027-05-04", "1900-08-14", "20", "0.5");
    }
    void TearDown() override {
        if (FPreviousTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", FPreviousTmp.c_str(), 1);
        Statistics::TearDown();
    }
    // The texts of the print-out that click opens, its preview built and closed.
    String Printed(TStatisticsWindow& window, const std::function<void()>& click) {
        User.Form(BuildAndClosePreview());
        click();
        EXPECT_GT(PreparedPageCount(window.vrReport1), 0) << window.Caption();
        static int n = 0;
        PrintReportToPdf(window.vrReport1, Prog() + "tmp/printed-" + std::to_string(++n) + ".pdf");
        return PreparedText(window.vrReport1);
    }
    // The workbook of 导出 that the desktop's spreadsheet program was asked to open, read back.
    TReadWorkbook Exported(TStatisticsWindow& window, TStepPlace where = TStepPlace::current()) {
        const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
        window.ExportClick();
        if (!desktop.AwaitOpened(where)) return TReadWorkbook();
        return ReadWorkbook(Trim(TempDir::ReadAll(desktop.OpenedRecord())));
    }
    // The column of the workbook's title row with that caption (-1 none).
    static int ColumnOf(const TReadWorkbook& book, const String& caption) {
        for (int j = 0; j < book.MaxCol; ++j)
            if (book.TextAt(0, j) == caption) return j;
        return -1;
    }
    static void ExpectNoRawFigure(const String& text) {
        for (const char* raw : {"3.336", "163.336", "666666", "1900-08-14"})
            EXPECT_EQ(text.find(raw), String::npos) << raw << " in\n" << text;
        // No figure or date printed as a bare 0 (a Null turned into a number).
        EXPECT_EQ(("\n" + text).find("\n0\n"), String::npos) << text;
    }

private:
    String FPreviousTmp;
};

TEST_F(StatisticsFigures, NoticesPrintAndExportTheShareAsShown) {
    auto window = Open<TfrmJFTZbillTJ>();
    window->QueryClick();
    ASSERT_EQ(Column(*window, "F_amount").size(), 2u);
    EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_amount")->DisplayFormat(), FmtAmount);

    const String list = Printed(*window, [&] { window->tbprint1Click(); });
    for (const char* shown : {"3.34", "160", "￥1.55", "￥5.17", "￥85.17"})
        EXPECT_NE(list.find(shown), String::npos) << shown << " in\n" << list;
    // Shares of 公摊电费 and cubic metres of 水费 add up to no 计费单位 total, as on the list.
    EXPECT_EQ(Footer(*window, "F_amount"), "");
    EXPECT_EQ(list.find("163.34"), String::npos) << list;
    ExpectNoRawFigure(list);
    const String notices = Printed(*window, [&] { window->tbprint2Click(); });
    EXPECT_NE(notices.find("￥5.17"), String::npos) << notices;
    ExpectNoRawFigure(notices);

    const TReadWorkbook book = Exported(*window);
    ASSERT_TRUE(book.Ok) << book.Output;
    const int amount = ColumnOf(book, "计费单位"), total = ColumnOf(book, "应交费用"), from = ColumnOf(book, "费用起收日期");
    ASSERT_TRUE(amount >= 0 && total >= 0 && from >= 0);
    for (int row : {1, 2}) {
        ASSERT_NE(book.At(row, amount), nullptr);
        EXPECT_EQ(book.At(row, amount)->Kind, "n");
        EXPECT_EQ(book.At(row, amount)->Format, "0.##");
        ASSERT_NE(book.At(row, total), nullptr);
        EXPECT_EQ(book.At(row, total)->Kind, "n");
        EXPECT_EQ(book.At(row, total)->Format, "￥#,##0.00");
        ASSERT_NE(book.At(row, from), nullptr);
        EXPECT_EQ(book.At(row, from)->Kind, "d");
        EXPECT_EQ(book.At(row, from)->Format, "yyyy-mm-dd");
    }
    std::vector<double> amounts{book.At(1, amount)->Number, book.At(2, amount)->Number};
    std::sort(amounts.begin(), amounts.end());
    EXPECT_NEAR(amounts[0], 10.01 / 3, 1e-9);
    EXPECT_EQ(amounts[1], 160);
}

TEST_F(StatisticsFigures, ArrearsShowTheHouseholdsSumAsShown) {
    auto window = Open<TfrmWYQKbillTJ>();
    window->QueryClick();
    ASSERT_EQ(Column(*window, "F_amount").size(), 1u);
    // The grid shows the sum in the quantity format, within its cell.
    EXPECT_EQ(Column(*window, "F_amount")[0].substr(0, 7), "163.336");
    EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_amount")->DisplayFormat(), FmtAmount);
    EXPECT_EQ(window->DBGridGx1->ColumnByFieldName("F_amount")->Footer()->DisplayFormat(), FmtAmount);

    const String list = Printed(*window, [&] { window->tbprint1Click(); });
    for (const char* shown : {"163.34", "￥85.17"})
        EXPECT_NE(list.find(shown), String::npos) << shown << " in\n" << list;
    ExpectNoRawFigure(list);
    const String table = Printed(*window, [&] { window->tbprint2Click(); });
    for (const char* shown : {"3.34", "160", "163.34", "￥85.17"})
        EXPECT_NE(table.find(shown), String::npos) << shown << " in\n" << table;
    ExpectNoRawFigure(table);

    const TReadWorkbook book = Exported(*window);
    ASSERT_TRUE(book.Ok) << book.Output;
    const int amount = ColumnOf(book, "计费单位合计"), total = ColumnOf(book, "应交费用合计");
    ASSERT_TRUE(amount >= 0 && total >= 0);
    ASSERT_NE(book.At(1, amount), nullptr);
    EXPECT_EQ(book.At(1, amount)->Kind, "n");
    EXPECT_NEAR(book.At(1, amount)->Number, 160 + 10.01 / 3, 1e-9);
    EXPECT_EQ(book.At(1, amount)->Format, "0.##");
    ASSERT_NE(book.At(1, total), nullptr);
    EXPECT_EQ(book.At(1, total)->Kind, "n");
    EXPECT_EQ(book.At(1, total)->Number, 85.17);
}

TEST_F(StatisticsFigures, ARepairNotYetMendedHasNoRepairDate) {
    auto window = Open<TfrmBXdetailTj>();
    window->QueryClick();
    ASSERT_EQ(Column(*window, "F_xfDate").size(), 2u);

    const String list = Printed(*window, [&] { window->PrintClick(); });
    for (const char* shown : {"王一", "赵二", "2027-05-03", "￥15.00", "￥20.50"})
        EXPECT_NE(list.find(shown), String::npos) << shown << " in\n" << list;
    ExpectNoRawFigure(list);

    const TReadWorkbook book = Exported(*window);
    ASSERT_TRUE(book.Ok) << book.Output;
    const int owner = ColumnOf(book, "业主姓名"), repaired = ColumnOf(book, "修复日期"),
              reported = ColumnOf(book, "报修日期");
    ASSERT_TRUE(owner >= 0 && repaired >= 0 && reported >= 0);
    for (int row : {1, 2}) {
        ASSERT_NE(book.At(row, reported), nullptr);
        EXPECT_EQ(book.At(row, reported)->Kind, "d");
        if (book.TextAt(row, owner) == "赵二") {
            EXPECT_EQ(book.At(row, repaired), nullptr);
        } else {
            ASSERT_NE(book.At(row, repaired), nullptr);
            EXPECT_EQ(book.At(row, repaired)->Kind, "d");
            EXPECT_EQ(book.At(row, repaired)->Text, "2027-05-03T00:00:00");
        }
    }
}

// A pivot's workbook has the columns it shows: its keys, one per fee item and 费用合计, every one
// titled, the amounts numbers in the money format.
TEST_F(StatisticsFigures, APivotExportsTheColumnsItShows) {
    auto window = Open<TfrmYJFYtotalTJ>();
    const std::vector<String>& items = window->FeeItems();
    ASSERT_FALSE(items.empty());
    ASSERT_LT(items.size(), 15u);
    window->QueryClick();
    const TReadWorkbook book = Exported(*window);
    ASSERT_TRUE(book.Ok) << book.Output;
    const int keys = 4;
    EXPECT_EQ(book.MaxCol, keys + static_cast<int>(items.size()) + 1);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(book.TextAt(0, keys + static_cast<int>(i)), items[i]);
    EXPECT_EQ(book.TextAt(0, book.MaxCol - 1), "费用合计");
    ASSERT_GE(book.MaxRow, 2);
    for (int j = keys; j < book.MaxCol; ++j) {
        ASSERT_NE(book.At(1, j), nullptr) << j;
        EXPECT_EQ(book.At(1, j)->Kind, "n") << j;
        EXPECT_EQ(book.At(1, j)->Format, "￥#,##0.00") << j;
    }
}

} // namespace
