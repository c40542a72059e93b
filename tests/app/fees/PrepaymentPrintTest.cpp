// The prepayment register's and the receipt query's layouts printed to the PDF printer and read
// back with pdftotext (rows, footer sums, "memDate", each receipt with its settled rows), and their
// Excel exports read back with openpyxl.
#include "CollectionFixture.h"
#include "app/PreviewAnswer.h"

#include "PdfInfo.h"
#include "WorkbookReader.h"

#include "app/core/DesktopStandIns.h"
#include "app/fees/uFrmJFSKbillTJ.h"
#include "app/fees/uFrmWYyskGL.h"

#include "gui/ComCtrls.h"
#include "gui/Printers.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"
#include "rtl/StrUtils.h"
#include "app/PrintToPdf.h"

#include <cstdlib>

namespace {

class PrepaymentPrint : public Collection {
protected:
    void SetUp() override {
        Collection::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        InstallLayouts();
        // 2-0301 withdraws 30 of its 100; 1-0101 pays in cash.
        Dm->RunSQL("insert into T_YSKrec (F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_SFdate, F_price, "
                   "F_billCode, F_memo1, F_OperFlag) values (" +
                   IntToStr(House301) + ", '绿园', '2', '2-0301', '王三', '2027-04-03', 30, 'Z007', '退款', -1)");
        Pay(House101, "20270405001");
    }
    void TearDown() override {
        // The tests point this global at a window owned by a local unique_ptr, which is gone by
        // now; it is cleared before the base teardown runs so that nothing there can follow a
        // dangling pointer.
        frmWYyskGL = nullptr;
        Collection::TearDown();
    }
    // Marks the house's rows paid under a receipt of that number (as a collection leaves them).
    void Pay(int house, const String& code) {
        // Only unpaid rows of the one date are taken, so rows already settled keep their receipt
        // code. F_JFcode is what ties the rows to the receipt inserted next.
        Dm->RunSQL("update T_wyFYrec set F_JFflag = true, F_JFcode = '" + code + "' where F_JFflag = false and "
                   "F_SFdate = '2027-04-30' and F_mainID = " + IntToStr(house));
        // The amounts are literals, not summed from the rows: every receipt made here is 254.35,
        // so two of them total 508.70.
        Dm->RunSQL("insert into T_wyFKrec (F_code, F_mainID, F_XQname, F_LDcode, F_FZcode, F_FZname, F_XDnum, "
                   "F_FKprice, F_YHprice, F_YSprice, F_SKtype, F_SKprice, F_JFdate, F_OperName) values ('" + code +
                   "', " + IntToStr(house) + ", '绿园', '1', '1-0101', '王一', 3, 254.35, 0, 254.35, '现  金', 260, "
                   "'2027-04-05', 'admin')");
    }
    // Works on pages already prepared, so the window's print click has to come first. The name
    // becomes the PDF's file name.
    String Printed(TvrReport* report, const String& name) {
        EXPECT_GT(report->PreparedPages()->GetPageCount(), 0) << name;
        EXPECT_TRUE(PrintReportToPdf(report, Prog() + name + ".pdf"));
        // With the variable set to a directory, page one is also written there as a PNG for
        // looking at; unset, nothing changes.
        if (const char* pages = std::getenv("ORV_PREPAYMENT_PAGES"))
            CommandOutput("pdftoppm -png -r 60 -f 1 -l 1 '" + Prog() + name + ".pdf' '" + String(pages) + "/" + name +
                          "'");
        // The layout option keeps the text in its place on the page, which the comparisons of
        // positions rely on.
        return CommandOutput("pdftotext -layout '" + Prog() + name + ".pdf' -");
    }
    // Checks presence only, in any order; a failure shows the missing piece and the whole text.
    static void ExpectAll(const String& text, std::initializer_list<const char*> expected) {
        for (const char* e : expected)
            EXPECT_NE(text.find(e), String::npos) << e << "\n" << text;
    }
    // The workbook the export opened on the desktop.
    TReadWorkbook Exported(const TDesktopStandIns& desktop, const String& title,
                           TStepPlace where = TStepPlace::current()) {
        if (!desktop.AwaitOpened(where)) return TReadWorkbook();
        const String file = Trim(TempDir::ReadAll(desktop.OpenedRecord()));
        // One character more than the title is compared, to take in the dash; the rest of the name
        // is left open.
        EXPECT_EQ(ExtractFileName(file).substr(0, title.size() + 1), title + "-");
        return ReadWorkbook(file);
    }
};

TEST_F(PrepaymentPrint, TheRegisterPrintsItsMovementsAndTheBalance) {
    auto list = std::make_unique<TfrmWYyskGL>(nullptr);
    frmWYyskGL = list.get();
    list->Show();
    ASSERT_EQ(list->QryTable->RecordCount(), 2);
    // Queued first because the preview opens inside the click.
    User.Form(BuildAndClosePreview());
    list->PrintClick();
    ExpectAll(Printed(list->vrReport1, "prepayments"),
              {"预收款统计列表", "2-0301", "王三", "Z007", "退款", "100.00", "-￥30.00", "70.00", "合 计",
               "第 1 页，共 1 页"});
}

TEST_F(PrepaymentPrint, TheRegisterExportHoldsTheSignedAmounts) {
    const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
    auto list = std::make_unique<TfrmWYyskGL>(nullptr);
    frmWYyskGL = list.get();
    list->Show();
    list->ExportClick();
    const TReadWorkbook book = Exported(desktop, "预收款统计列表");
    ASSERT_TRUE(book.Ok) << book.Output;
    // The column is found by its heading, so moving columns does not break the test; -1 means no
    // such heading.
    int priceColumn = -1;
    for (int col = 0; col < book.MaxCol; ++col)
        if (book.TextAt(0, col) == "金额") priceColumn = col;
    ASSERT_GE(priceColumn, 0);
    ASSERT_NE(book.At(2, priceColumn), nullptr);
    EXPECT_EQ(book.At(1, priceColumn)->Number, 100.0);
    // The withdrawal is stored as 30 with F_OperFlag -1 and has to arrive as a negative number.
    EXPECT_EQ(book.At(2, priceColumn)->Number, -30.0);
}

TEST_F(PrepaymentPrint, TheReceiptsPrintAsAListAndWithTheirRows) {
    Pay(House102, "20270405002");
    auto window = std::make_unique<TfrmJFSKbillTJ>(nullptr);
    window->Show();
    window->dtpFromDate->SetDate(EncodeDate(2027, 4, 1));
    // Only the start date is set, hence the open end in the printed period.
    window->dtpFromDate->SetChecked(true);
    window->QueryClick();
    ASSERT_EQ(window->QryTable->RecordCount(), 2);
    User.Form(BuildAndClosePreview());
    window->tbprint1Click();
    ExpectAll(Printed(window->vrReport1, "receipts"),
              {"交费收款单查询统计列表", "统计日期：自 2027-04-01 至 记帐最后一天", "20270405001", "20270405002",
               "254.35", "508.70", "合 计"});
    User.Form(BuildAndClosePreview());
    window->tbprint2Click();
    // Both layouts print through the same vrReport1, so the list was read before this click
    // replaced its pages.
    const String table = Printed(window->vrReport1, "receipt-rows");
    ExpectAll(table, {"20270405001", "20270405002", "物业管理费", "卫生费", "水费", "129.75", "180.00", "57.60"});
    // Each receipt's rows follow it: 1-0102's 180.00 after its receipt, 1-0101's 129.75 before it.
    EXPECT_LT(table.find("129.75"), table.find("20270405002"));
    // find gives the first occurrence, so this also proves that 180.00 stands nowhere before the
    // second receipt.
    EXPECT_GT(table.find("180.00"), table.find("20270405002"));
    // "打印" prints the list.
    User.Form(BuildAndClosePreview());
    window->PrintClick();
    ExpectAll(Printed(window->vrReport1, "receipts-button"), {"交费收款单查询统计列表", "508.70"});
}

TEST_F(PrepaymentPrint, TheReceiptExportHoldsTheAmounts) {
    const TDesktopStandIns desktop(Prog(), "libreoffice-calc.desktop");
    auto window = std::make_unique<TfrmJFSKbillTJ>(nullptr);
    window->Show();
    window->QueryClick();
    window->ExportClick();
    const TReadWorkbook book = Exported(desktop, "交费收款单查询统计列表");
    ASSERT_TRUE(book.Ok) << book.Output;
    int column = -1;
    for (int col = 0; col < book.MaxCol; ++col)
        if (book.TextAt(0, col) == "实收金额") column = col;
    ASSERT_GE(column, 0);
    ASSERT_NE(book.At(1, column), nullptr);
    // Compared exactly as a number, so an export that rounds or writes text fails.
    EXPECT_EQ(book.At(1, column)->Number, 254.35);
}

} // namespace
