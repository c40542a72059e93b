// The designer window's round trip: the engine tests' grouped layout with one object of every
// kind added, as the window keeps it (its bands stacked), opened in the window and saved (the
// clock standing still) gives the same text; that text loads back the same, saves again byte for
// byte and prepares the pages the original did, object by object (class, absolute bounds to 0.01,
// text).
#include "../vrEngineFixture.h"
#include "PreparedObjects.h"

#include "gui/Interaction.h"
#include "report/designer/vrDesgnForm.h"
#include "report/vrChBox.h"
#include "report/vrChart.h"
#include "report/vrClassBand.h"
#include "report/vrClassLine.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPicture.h"
#include "report/vrClassSubreport.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/Streams.h"

#include <fstream>
#include <sstream>

namespace {

String FileText(const String& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

template <class T> T* Add(TvrComponent* parent, const char* name, Extended l, Extended t, Extended w, Extended h) {
    auto* o = new T(parent);
    o->SetName(name);
    o->SetBounds(l, t, w, h);
    return o;
}

// One object of every kind on the grouped layout: a system text, a picture, a diagonal line with
// an arrow, a shape, a check box, a chart, a summary with a child band and a subreport whose page
// has a title, and column bands.
void AddEveryKind(TvrReport* r) {
    auto* page = static_cast<TvrReportPage*>(r->FindObject("Page1"));
    auto* title = static_cast<TvrBand*>(r->FindObject("ReportTitle1"));
    auto* data = static_cast<TvrBand*>(r->FindObject("MasterData1"));
    Add<TvrSysMemoView>(title, "SysMemo1", 320, 0, 120, 20)->Memo()->SetText(u"[Page#]");
    Add<TvrPictureView>(title, "Picture1", 450, 0, 40, 40);
    auto* line = Add<TvrLineView>(title, "Line1", 500, 0, 60, 40);
    line->Diagonal = true;
    line->ArrowEnd = true;
    Add<TvrShapeView>(title, "Shape1", 570, 0, 60, 30);
    Add<TvrCheckBoxView>(data, "CheckBox1", 220, 2, 16, 16);
    auto* summary = Add<TvrReportSummary>(page, "ReportSummary1", 0, 240, 718, 120);
    Add<TvrChartView>(summary, "Chart1", 0, 0, 300, 110);
    Add<TvrMemoView>(summary, "SummaryMemo", 320, 0, 200, 20)->Memo()->SetText(u"合计 [SUM(vrDM.\"F_money\")]");
    auto* child = Add<TvrChild>(page, "Child1", 0, 380, 718, 30);
    summary->SetChild(child);
    Add<TvrMemoView>(child, "ChildMemo", 0, 0, 200, 20)->Memo()->SetText(u"子带");
    auto* subPage = new TvrReportPage(r);
    subPage->SetName("Page2");
    subPage->SetDefaults();
    auto* sub = Add<TvrSubreport>(child, "Subreport1", 320, 0, 200, 20);
    sub->SetPage(subPage);
    auto* subTitle = Add<TvrReportTitle>(subPage, "ReportTitle2", 0, 20, 718, 30);
    Add<TvrMemoView>(subTitle, "SubMemo", 0, 0, 300, 20)->Memo()->SetText(u"子报表");
    Add<TvrColumnHeader>(page, "ColumnHeader1", 0, 430, 718, 20);
    Add<TvrColumnFooter>(page, "ColumnFooter1", 0, 470, 718, 20);
    r->CheckDataPage();
}

} // namespace

class DesignerFormRoundTrip : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vrDesignerStartUp();
    }
    String Path(const char* name) const { return Dir.File(name); }
    // A fresh report that knows the data set, as the application's would.
    void FreshReport() {
        Report = std::make_unique<TvrReport>(nullptr);
        Report->EngineOptions()->NewSilentMode = simSilent;
    }
    void KnowTheData() {
        if (Data && !Report->Datasets()->FindByDataSet(Data)) Report->Datasets()->Add(Data);
    }
    // The designer window opens the file and saves it under another name.
    void OpenAndSave(const String& from, const String& to) {
        FreshReport();
        auto* form = new TvrDesignerForm(nullptr, Report.get(), false);
        form->Show();
        EXPECT_TRUE(form->OpenReportFile(from, true));
        KnowTheData();
        EXPECT_FALSE(form->Modified());
        TScriptedResponder user;
        TInteractionScope scope(user);
        user.File(to);
        EXPECT_TRUE(form->SaveReportFile(true, true));
        delete form;
    }
    TClockOverride Clock{EncodeDateTime(2026, 3, 1, 9, 30, 0, 0)};
};

TEST_F(DesignerFormRoundTrip, EveryKindOpensAndSavesUnchanged) {
    MakeTable(GroupedRows());
    LoadLayout(GroupedLayout);
    AddEveryKind(Report.get());
    Report->ReportOptions()->LastChange = Now();
    const String original = Path("original.di3");
    Report->SaveToFile(original);
    const String originalText = FileText(original);
    ASSERT_FALSE(originalText.empty());

    // The original's pages.
    FreshReport();
    ASSERT_TRUE(Report->LoadFromFile(original));
    KnowTheData();
    ASSERT_TRUE(Prepare());
    const std::vector<String> originalPages = PreparedObjectLines(Pages(), TPreparedBounds::Absolute);
    ASSERT_GT(originalPages.size(), 100u);
    for (const char* cls : {"TvrSysMemoView", "TvrLineView", "TvrShapeView", "TvrCheckBoxView", "TvrChartView"}) {
        bool found = false;
        for (const String& line : originalPages)
            found = found || line.find(String(" ") + cls + " ") != String::npos;
        EXPECT_TRUE(found) << cls << " prints";
    }

    // Opened in the designer window, which stacks the bands, and saved: that is a layout as the
    // designer keeps it. Opened and saved again, it comes out unchanged.
    const String stacked = Path("stacked.di3"), saved = Path("saved.di3");
    OpenAndSave(original, stacked);
    OpenAndSave(stacked, saved);
    const String savedText = FileText(saved);
    EXPECT_EQ(savedText, FileText(stacked));
    EXPECT_NE(savedText.find("TvrChartView"), String::npos);

    // It loads back the same and saves again byte for byte.
    FreshReport();
    ASSERT_TRUE(Report->LoadFromFile(saved));
    KnowTheData();
    const String again = Path("again.di3");
    Report->SaveToFile(again);
    EXPECT_EQ(FileText(again), savedText);
    ASSERT_TRUE(Prepare());
    EXPECT_EQ(PreparedObjectLines(Pages(), TPreparedBounds::Absolute), originalPages);
}
