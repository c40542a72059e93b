// Report printing through layout files in Qr beside the program: a list layout written by the
// layout generator, prepared over the rows of vrDM, and a layout file that is missing.
#include "GridServicesFixture.h"
#include "app/PreviewAnswer.h"
#include "app/core/AppErrors.h"

#include "db/ADODB.h"
#include "gui/Interaction.h"
#include "report/designer/vrDesgnForm.h"
#include "report/export/vrExportCSV.h"
#include "report/export/vrExportDBF.h"
#include "report/export/vrExportHTML.h"
#include "report/export/vrExportImage.h"
#include "report/export/vrExportXML.h"
#include "report/vrClass.h"
#include "report/vrClassDesigner.h"
#include "report/vrClassObjects.h"
#include "report/vrDBSet.h"
#include "report/vrDsgnIntf.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/ErrorWording.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class LayoutReport : public GridServices {
protected:
    void SetUp() override {
        GridServices::SetUp();
        vrStartUp();
        Dm->ADOcnn()->Execute(
            "create table T_list (F_ID counter, F_code text(10), F_name text(50), F_price currency)");
        Dm->ADOcnn()->BeginTrans();
        for (int i = 1; i <= 100; ++i)
            Dm->ADOcnn()->Execute(
                Format("insert into T_list (F_code, F_name, F_price) values ('C%.3d', '名称%d', %d.5)",
                       {i, i, i * 10}));
        Dm->ADOcnn()->CommitTrans();
        Show("select * from T_list order by F_ID");
    }
    // Runs the layout generator into Qr beside the program.
    int Generate(const String& file, const String& arguments) {
        ForceDirectories(Prog() + "Qr");
        return std::system(
            (String(ORV_LAYOUTGEN) + " '" + Prog() + "Qr/" + file + "' " + arguments + " 2>/dev/null")
                .c_str());
    }
    // The texts of the bands of a prepared page whose names start with the prefix, with the page
    // macros filled in as drawing the page fills them.
    static std::vector<String> BandTexts(TvrPreviewPages* pages, int page, const String& prefix) {
        std::vector<String> texts;
        for (TvrComponent* band : pages->GetPreparedPage(page)->Children()) {
            if (!band->IsBand() || !StartsText(prefix, band->Name())) continue;
            String text;
            for (TvrComponent* object : band->Children())
                if (auto* memo = dynamic_cast<TvrCustomMemoView*>(object)) {
                    memo->TotalPages = pages->GetPageCount();
                    memo->ApplyPrintMacros();
                    text += (text.empty() ? "" : "|") + Trim(WideToUtf8(memo->Text()));
                }
            texts.push_back(text);
        }
        return texts;
    }
    TScriptedResponder User; // any message box would be an unexpected request
    TInteractionScope Scope{User};
};

TEST_F(LayoutReport, AGeneratedListLayoutPreparesEveryRowInOrderWithPageNumbers) {
    ASSERT_EQ(Generate("frTestGL.di3", "测试列表 F_code:编号:80 F_name:名称:160 F_price:金额:100:money"), 0);
    TvrReport report(nullptr);
    bool shown = false;
    User.Form(BuildAndClosePreview([&](TvrPreviewForm* preview) { shown = preview->Visible(); }));
    Dm->ShowLayoutReport(&report, "frTestGL.di3", Query.get());
    // The report's preview was shown, modal: the call returned when it closed.
    EXPECT_TRUE(shown);
    EXPECT_EQ(report.PreviewWindow(), nullptr);
    EXPECT_EQ(Dm->vrDBDataSet1->DataSet(), Query.get());
    EXPECT_EQ(Dm->vrDBDataSet1->UserName(), "vrDM");
    EXPECT_EQ(Dm->vrDBDataset2->UserName(), "vrDD");
    auto* pages = static_cast<TvrPreviewPages*>(report.PreparedPages());
    const int count = pages->GetPageCount();
    ASSERT_GE(count, 2);
    std::vector<String> lines;
    for (int p = 0; p < count; ++p) {
        SCOPED_TRACE(p);
        for (const String& line : BandTexts(pages, p, "MasterData"))
            lines.push_back(line);
        EXPECT_EQ(BandTexts(pages, p, "PageHeader"), std::vector<String>{"编号|名称|金额"});
        EXPECT_EQ(BandTexts(pages, p, "PageFooter"),
                  std::vector<String>{Format("第 %d 页，共 %d 页", {p + 1, count})});
    }
    EXPECT_EQ(BandTexts(pages, 0, "ReportTitle"), std::vector<String>{"测试列表"});
    ASSERT_EQ(lines.size(), 100u);
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(lines[static_cast<size_t>(i - 1)],
                  Format("C%.3d|名称%d|%s", {i, i, FormatFloat("￥,0.00", i * 10 + 0.5).c_str()}));
    EXPECT_EQ(lines[99], "C100|名称100|￥1,000.50");
    ASSERT_EQ(User.Requests().size(), 1u);
    EXPECT_EQ(User.Requests()[0].FormClass, "TvrPreviewForm");
}

// Every column title of the layouts the program ships shows whole: a fee item's name of five
// characters (物业管理费) in a pivot's narrow amount column wraps to two lines, and the title's
// height holds both (the top line was cut off).
TEST_F(LayoutReport, EveryShippedColumnTitleHoldsItsTextWhole) {
    int titles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(String(ORV_SOURCE_DIR) + "/app/Qr")) {
        if (entry.path().extension() != ".di3") continue;
        TvrReport report(nullptr);
        ASSERT_TRUE(report.LoadFromFile(entry.path().string())) << entry.path();
        for (TvrComponent* page : report.Children())
            for (TvrComponent* band : page->Children()) {
                if (!band->IsBand() || !StartsText("PageHeader", band->Name())) continue;
                for (TvrComponent* object : band->Children()) {
                    auto* memo = dynamic_cast<TvrCustomMemoView*>(object);
                    if (!memo) continue;
                    String text = WideToUtf8(memo->Text());
                    if (StartsText("[Csz", text)) memo->SetText(Utf8ToWide("物业管理费"));
                    ++titles;
                    EXPECT_LE(memo->CalcHeight(), memo->Height() + 0.5)
                        << entry.path().filename() << " " << memo->Name() << " " << WideToUtf8(memo->Text());
                }
            }
    }
    EXPECT_GT(titles, 100);
}

TEST_F(LayoutReport, AMissingLayoutIsAnEmptyReportWithoutAMessage) {
    TvrReport report(nullptr);
    User.Form(BuildAndClosePreview());
    Dm->ShowLayoutReport(&report, "frNoSuchList.di3", Query.get());
    EXPECT_EQ(report.LayoutFileName, "");
    EXPECT_EQ(report.FindObject("MasterData1"), nullptr);
    EXPECT_EQ(static_cast<TvrPreviewPages*>(report.PreparedPages())->GetPageCount(), 0);
    // The empty report's preview, and no message.
    ASSERT_EQ(User.Requests().size(), 1u);
    EXPECT_EQ(User.Requests()[0].FormClass, "TvrPreviewForm");
    EXPECT_TRUE(Messages.empty());
}

// A query of the user's own that the database refuses (a function it does not have): the report's
// list of errors, and the box that shows it, name the function in the program's words, as the
// program's start installs them.
TEST_F(LayoutReport, ARefusedQueryIsListedInTheProgramsWords) {
    ASSERT_EQ(Generate("frTestGL.di3", "测试列表 F_code:编号:80 F_name:名称:160"), 0);
    const TErrorWording previous = SetErrorWording(CaughtErrorText);
    const TScopeExit restore([&] { SetErrorWording(previous); });
    TADOQuery refused;
    refused.SetConnection(Dm->ADOcnn());
    refused.SQL()->SetText("select F_code, Str(F_ID) as F_name from T_list");
    TvrReport report(nullptr);
    User.Form(BuildAndClosePreview()).Answer(mrOk);
    Dm->ShowLayoutReport(&report, "frTestGL.di3", &refused);
    const String told = MsgCauseUndefinedFunction("Str");
    EXPECT_EQ(Trim(report.ErrorList()->Text()), told);
    bool boxed = false;
    for (const TInteractionRequest& request : User.Requests())
        if (request.Kind == TInteractionKind::MessageBox) {
            boxed = true;
            EXPECT_NE(request.Text.find(told), String::npos) << request.Text;
            EXPECT_EQ(request.Text.find("Undefined function"), String::npos) << request.Text;
        }
    EXPECT_TRUE(boxed);
}

TEST_F(LayoutReport, TheGeneratorRefusesABadColumn) {
    EXPECT_NE(Generate("frBad.di3", "标题 F_code"), 0);
    EXPECT_NE(Generate("frBad.di3", "标题 F_code:编号:80:euro"), 0);
    EXPECT_FALSE(FileExists(Prog() + "Qr/frBad.di3"));
}

} // namespace

TEST_F(LayoutReport, TheDataModuleHoldsTheExportFiltersThePreviewLists) {
    std::vector<String> listed;
    for (int i = 0; i < ExportFilterRegistry()->Count(); ++i)
        listed.push_back(ExportFilterRegistry()->Items(i)->Filter->GetDescription());
    for (const char* description : {"Excel 表格 (XML)", "CSV 文件", "dBase (DBF) export", "HTML 文件"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), description), listed.end()) << description;
    EXPECT_EQ(Dm->vrXMLExport1->Name(), "vrXMLExport1");
    EXPECT_EQ(Dm->vrCSVExport1->Separator, ";");
    EXPECT_EQ(Dm->vrDBFExport1->Owner(), Dm.get());
    EXPECT_EQ(Dm->vrHTMLExport1->Name(), "vrHTMLExport1");
    EXPECT_EQ(Dm->vrBMPExport1->Name(), "vrBMPExport1");
    EXPECT_EQ(Dm->vrJPEGExport1->JPEGQuality, 90);
    EXPECT_EQ(Dm->vrGIFExport1->Owner(), Dm.get());
}

// The data module leaves the designer's registrations to the first designer asked for: that one is
// the designer window itself, with the designer's object classes and categories entered.
TEST_F(LayoutReport, TheFirstDesignerAskedForIsTheDesignerWindowWithItsRegistrations) {
    ASSERT_TRUE(static_cast<bool>(vrDesignerClass()));
    TvrReport report(nullptr);
    std::unique_ptr<TvrCustomDesigner> designer(vrDesignerClass()(nullptr, &report, false));
    ASSERT_NE(designer, nullptr);
    EXPECT_NE(dynamic_cast<TvrDesignerForm*>(designer.get()), nullptr);
    EXPECT_GT(ReportObjectRegistry()->Count(), 0);
    // Later designers come straight from the designer window's class.
    std::unique_ptr<TvrCustomDesigner> second(vrDesignerClass()(nullptr, &report, true));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->PreviewDesigner());
}
