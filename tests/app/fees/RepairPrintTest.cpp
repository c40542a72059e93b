// The repair register's two layouts printed to the PDF printer and read back with pdftotext: the
// records on vrDM with their lines on vrDD, on the file and on the server.
#include "RepairsFixture.h"
#include "app/PreviewAnswer.h"

#include "PdfInfo.h"
#include "app/core/DesktopStandIns.h"

#include "controls/kxCurrEdit.h"
#include "gui/Printers.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrPreviewPages.h"
#include "rtl/FileUtils.h"
#include "app/PrintToPdf.h"

#include <filesystem>

namespace {

class RepairPrint : public OnEngines<Repairs> {
protected:
    // Both layout files are copied into this test's own program folder before a register opens.
    // The early return matters because a failed ASSERT in the base SetUp leaves only that
    // function, and the copying would go on without a usable folder.
    void SetUp() override {
        Repairs::SetUp();
        if (HasFatalFailure()) return;
        ForceDirectories(Prog() + "Qr");
        for (const char* file : {"frCltBXgl.di3", "frCltBXgl1.di3"})
            std::filesystem::copy_file(String(ORV_SOURCE_DIR) + "/app/Qr/" + file, Prog() + "Qr/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // Prints whatever vrReport1 holds at the moment, so PrintFormat must have run for the wanted
    // layout first. A failed print is recorded without ending the test.
    String PrintedText(TfrmCltBXGL& reg, const String& name) {
        TvrReport* report = reg.vrReport1;
        EXPECT_TRUE(PrintReportToPdf(report, Prog() + name));
        // With the variable set, the PDF is also kept in the folder it names, which must already
        // exist because copy_file makes none.
        if (const char* keep = std::getenv("ORV_KEEP_PRINTS"))
            std::filesystem::copy_file(Prog() + name, String(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        // The final "-" sends the text to standard output, where it is captured; -layout keeps the
        // columns side by side as printed.
        return CommandOutput("pdftotext -layout '" + Prog() + name + "' -");
    }
    // Looks for each text anywhere on its own, so neither order nor repetition is checked; a miss
    // shows the whole print.
    static void ExpectAll(const String& text, std::initializer_list<const char*> expected) {
        for (const char* e : expected)
            EXPECT_NE(text.find(e), String::npos) << e << "\n" << text;
    }
};

TEST_P(RepairPrint, BothLayoutsPrintTheRecordsWithTheirLines) {
    auto reg = OpenRegister();
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "张三");
        d->Memo1->SetText("厨房漏水");
        d->ceFWprice->SetValue(30);
        Pick(d, {TapA, Pipe});
        // SetQuantity changes the line at the cursor, so the pipe's line is located first. Its 2
        // at 12.5 make the 25.00 expected below.
        ASSERT_TRUE(d->Register()->QryDetail->Locate("F_PJcode", "P03"));
        SetQuantity(d, 2);
    }));
    ASSERT_TRUE(AddRepair(*reg, [&](TfrmCltBXedit* d) {
        Owner(d, "李四");
        d->Memo1->SetText("灯不亮");
        Pick(d, {Bulb});
    }));
    reg->QryTable->First();
    // The answer is queued before PrintFormat, which opens the preview that it closes.
    User.Form(BuildAndClosePreview());
    reg->PrintFormat(0);
    const String list = PrintedText(*reg, "repairs.pdf");
    // The totals add up: 30.00 for the work and 68.00 for the parts give 98.00.
    ExpectAll(list, {"用户报修统计列表", "001", "张三", "厨房漏水", "水龙头", "水管", "25.00", "002", "李四", "灯泡",
                     "8.00", "30.00", "68.00", "98.00", "合 计", "第 1 页，共 1 页"});
    EXPECT_LT(list.find("水管"), list.find("李四")) << "a record's lines follow it";
    reg->QryTable->First();
    User.Form(BuildAndClosePreview());
    reg->PrintFormat(1);
    const String sheets = PrintedText(*reg, "repair-sheets.pdf");
    // Two records make two pages here, where the list held both on one.
    ExpectAll(sheets, {"住户报修申报表", "张三", "厨房漏水", "水龙头", "水管", "李四", "灯泡", "第 2 页，共 2 页"});
    EXPECT_TRUE(Messages.empty());
}

ORV_APP_ON_BOTH_ENGINES(RepairPrint);

} // namespace
