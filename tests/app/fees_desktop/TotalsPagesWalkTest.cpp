// The pages of 应交费用汇总统计 and 住户交费汇总统计 walked on a real display with a window manager
// (Xvfb and openbox, started by the test): after 查询 on the houses' page, a click on the tab of the
// buildings or the estates shows that page's rows for the filters filled, and 打印 and 导出 there
// print and export them; a filter changed since is taken when a page is shown again. Screenshots
// are kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "WorkbookReader.h"
#include "app/PreviewAnswer.h"
#include "app/core/DesktopStandIns.h"
#include "app/desktop/RealInput.h"

#include "app/fees/StatisticsTotals.h"
#include "app/fees/uFrmYJFYtotalTJ.h"

#include "db/ADODB.h"
#include "grid/DBGridGx.h"
#include "gui/ComCtrls.h"
#include "gui/Input.h"
#include "gui/StdCtrls.h"
#include "report/vrPreview.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

#include <functional>

namespace {

class TotalsPagesWalk : public FeesWalk {
protected:
    void StartWithFees() {
        StartSeeded();
        if (HasFatalFailure()) return;
        for (const char* values :
             {"(1, '阳光小区', '1号楼', 'A101', '业主1', '按面积', '物业费', 65.35, 1.5, 98.03, False, '')",
              "(3, '阳光小区', '2号楼', 'A102', '业主3', '按面积', '物业费', 80, 1.5, 120, True, '20270520001')",
              "(5, '阳光小区', '3号楼', 'A103', '业主5', '按用量', '水费', 34.25, 0.5, 17.13, False, '')"})
            dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFtype, "
                           "F_SFname, F_amount, F_price, F_totalPrice, F_JFflag, F_JFcode) values " +
                           String(values));
        dmData->RunSQL("insert into T_wyFKrec (F_code, F_XQname, F_LDcode, F_FZcode, F_FZname, F_JFdate, F_SKtype, "
                       "F_XDnum, F_FKprice, F_YSprice, F_SKprice) values ('20270520001', '阳光小区', '2号楼', 'A102', "
                       "'业主3', '2027-05-20', '现金', 1, 120, 120, 120)");
    }
    // A click on the tab of the page, as the user clicks it.
    static void ClickTab(TStatisticsTotals* window, int page, TStepPlace where = TStepPlace::current()) {
        const TRect tab = window->PageControl1->TabRect(page);
        RealClick(window->PageControl1, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2, mbLeft,
                  TShiftState(), where);
        Await(
            "the click to show page " + IntToStr(page),
            [window, page] { return window->ActivePageIndex() == page; }, WalkDeadlineMs, where);
    }
    static String Count(TStatisticsTotals* window) { return window->StatusBar->Panels(2)->Text(); }
    // 打印 on the page shown: the preview's texts.
    String PrintedPage(TStatisticsTotals* window) {
        String printed;
        User.Form(BuildAndClosePreview([&](TvrPreviewForm* preview) { printed = PreparedText(preview->Report()); }));
        RealClick(window->tbPrint);
        return printed;
    }
    // 导出 on the page shown: the workbook the desktop was asked to open (the desktop's stand-in
    // notes it a moment later).
    TReadWorkbook ExportedPage(TStatisticsTotals* window, const TDesktopStandIns& desktop) {
        DeleteFile(desktop.OpenedRecord());
        RealClick(window->tbExpert);
        Await("the desktop to be asked to open the workbook", [&] { return FileExists(desktop.OpenedRecord()); });
        return ReadWorkbook(Trim(TempDir::ReadAll(desktop.OpenedRecord())));
    }
    // The window of the action, walked by look, then left with Esc.
    void OnTotals(int action, const std::function<void(TStatisticsTotals*)>& look) {
        OnActionWindow<TStatisticsTotals>(action, [&](TStatisticsTotals* window) {
            look(window);
            RealKey(VK_ESCAPE);
        });
    }
    TClockOverride Clock{EncodeDate(2027, 5, 31) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(TotalsPagesWalk, APageShowsItsRowsWhenShownAndPrintsAndExportsThem) {
    StartWithFees();
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
    OnTotals(502, [&](TStatisticsTotals* window) {
        TComboBox* estate = dynamic_cast<TfrmYJFYtotalTJ&>(*window).cbbXQname;
        RealClickToFocus(estate);
        RealType(estate, "阳光");
        ASSERT_EQ(estate->Text().rfind("阳光", 0), 0u) << estate->Text();
        RealKey(estate, VK_TAB); // out of the box, its completion list closed
        RealClick(window->tbQuery);
        ASSERT_EQ(window->QryTable->RecordCount(), 3);

        ClickTab(window, 1);
        EXPECT_EQ(window->QryTable1->RecordCount(), 3) << "按楼幢汇总 shown";
        EXPECT_EQ(Count(window), "记录数/3");
        WalkShot("totals_pages_buildings");
        const String printed = PrintedPage(window);
        for (const char* building : {"1号楼", "2号楼", "3号楼"})
            EXPECT_NE(printed.find(building), String::npos) << building << "\n" << printed;
        const TReadWorkbook book = ExportedPage(window, desktop);
        ASSERT_TRUE(book.Ok) << book.Output;
        EXPECT_EQ(book.MaxRow, 4) << "a title row and three buildings";
        EXPECT_EQ(book.TextAt(1, 1), "1号楼");

        ClickTab(window, 2);
        EXPECT_EQ(window->QryTable2->RecordCount(), 1) << "按小区汇总 shown";
        EXPECT_EQ(Count(window), "记录数/1");
        EXPECT_NE(PrintedPage(window).find("阳光小区"), String::npos);

        // Back to the houses with the estate filter emptied: the seed's rows of 翠湖花园 join them.
        TypeOver(estate, String()); // clicked, all of it selected, deleted
        ClickTab(window, 0);
        EXPECT_EQ(window->QryTable->RecordCount(), 4) << "the filter as it stands";
        ClickTab(window, 1);
        EXPECT_EQ(window->QryTable1->RecordCount(), 4);
        WalkShot("totals_pages_refiltered");
    });
    OnTotals(504, [&](TStatisticsTotals* window) {
        RealClick(window->tbQuery);
        ClickTab(window, 1);
        EXPECT_GT(window->QryTable1->RecordCount(), 0) << "住户交费 按楼幢汇总 shown";
        EXPECT_NE(PrintedPage(window).find("2号楼"), String::npos);
        WalkShot("totals_pages_paid_buildings");
    });
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace
