// A list of two columns whose stretched rows each have a stretched child band, opened in the
// designer on a real display and previewed with Ctrl+P: two pages, two rows on each, each child
// under its own row, every text inside its page. Its third row used to run off the first page,
// its children to pages of their own, and the second column's child lay over the first's. The
// pictures are kept in ScreenshotFolder().
#include "../../TempDir.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"

#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "report/designer/vrDesgnForm.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/MathUtils.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

class PageRoomPreview : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        vrDesignerStartUp();
        Report->IniFile = Files.File("designer.ini");
    }
    TempDir Files;
};

String CellBand(const String& cls, const String& name, int top, const String& attrs, const String& first, int lines) {
    String text = first;
    for (int i = 1; i <= lines; ++i)
        text += "&#13;&#10;" + String(cls == "TvrChild" ? "说明 " : "住户备注 ") + IntToStr(i);
    return "    <" + cls + " Name=\"" + name + "\" Left=\"0\" Top=\"" + IntToStr(top) +
           "\" Width=\"718\" Height=\"20\" Stretched=\"True\" " + attrs + ">\n      <TvrMemoView Name=\"" + name +
           "Memo\" Left=\"0\" Top=\"0\" Width=\"280\" Height=\"20\" StretchMode=\"smActualHeight\" Frame.Typ=\"15\" "
           "Text=\"" + text + "\"/>\n    </" + cls + ">\n";
}

} // namespace

TEST_F(PageRoomPreview, RowsOfCellsWithChildBandsPreviewInsideTheirPages) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    const String file = Files.File("两列清单.di3");
    {
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n"
               "<TvrReport Version=\"4.9.32\" DotMatrixReport=\"False\" ScriptLanguage=\"PascalScript\">\n"
               "  <TvrReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
               "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">\n"
            << CellBand("TvrMasterData", "MasterData1", 100,
                        "RowCount=\"4\" Columns=\"2\" ColumnWidth=\"300\" AllowSplit=\"True\" Child=\"Child1\"",
                        "第 [Line#] 行", 40)
            << CellBand("TvrChild", "Child1", 200, "", "第 [Line#] 行的说明", 10)
            << "  </TvrReportPage>\n</TvrReport>\n";
    }
    ASSERT_TRUE(Report->LoadFromFile(file));
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->Show();
    ASSERT_TRUE(WaitFor([&] { return form->Active(); }));
    AwaitWindowsPlaced();

    // Ctrl+P: the preview, zoomed out twice to show the whole first page.
    int shownPages = -1;
    user.Form([&](TCustomForm* f) {
        auto* preview = dynamic_cast<TvrPreviewForm*>(f);
        EXPECT_NE(preview, nullptr) << f->ClassName();
        if (!preview) return int(mrCancel);
        EXPECT_TRUE(WaitFor([&] { return !preview->Preview()->Running() && preview->Preview()->PageCount() > 0; }));
        RealClick(preview->ZoomMinusB);
        RealClick(preview->ZoomMinusB);
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "page-room-preview.png"));
        shownPages = preview->Preview()->PageCount();
        return int(mrCancel);
    });
    RealKey('P', TShiftState{ssCtrl});
    ASSERT_TRUE(WaitFor([&] { return shownPages >= 0; })) << "the preview did not open";
    EXPECT_EQ(shownPages, 2);
    EXPECT_EQ(user.Pending(), 0);

    // What the preview showed: on each page two rows side by side, each child under its row, all
    // inside the page.
    auto* pages = dynamic_cast<TvrPreviewPages*>(Report->PreparedPages());
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->GetPageCount(), 2);
    const Extended printable = 277 * 3.77953;
    for (int p = 0; p < 2; ++p) {
        std::vector<String> firstLines;
        for (TvrComponent* band : pages->GetPreparedPage(p)->Children()) {
            EXPECT_LE(band->Top() + band->Height(), printable + 0.01) << band->Name() << " page " << p + 1;
            for (TvrComponent* o : band->Children())
                if (auto* m = dynamic_cast<TvrCustomMemoView*>(o)) {
                    const String text = WideToUtf8(m->Text());
                    firstLines.push_back(text.substr(0, text.find('\r')) + "@" + IntToStr(Round(band->Left())));
                }
        }
        const String a = IntToStr(p * 2 + 1), b = IntToStr(p * 2 + 2);
        EXPECT_EQ(firstLines, (std::vector<String>{"第 " + a + " 行@0", "第 " + a + " 行的说明@0", "第 " + b + " 行@300",
                                                   "第 " + b + " 行的说明@300"}));
    }
}
