// File, New... on a real display (Xvfb with a window manager, started by the test), walked as a new
// user would over the designer fixture's houses: the New Items dialog, the standard wizard (vrDM,
// five fields, grouped by estate, landscape, tabular, fitted, "Corporate"), the preview of the
// report it built, and that report printed to the PDF printer and read back with pdftotext. The
// pictures of the steps are kept in ScreenshotFolder() to be looked at.
#include "../../app/desktop/MenuEntry.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"

#include "PdfInfo.h"
#include "app/PrintToPdf.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrNewItem.h"
#include "report/designer/vrStdWizard.h"
#include "report/vrClassPage.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

class NewItemRoadOnScreen : public DesignerTest {
protected:
    void TearDown() override {
        if (Form) Form->SetModified(false);
        delete Form;
        Form = nullptr;
        DesignerTest::TearDown();
    }
    void Shot(const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
        ++Shots;
    }
    // A click on the list's entry, as a user picks it: the entry alone is selected.
    static void Pick(TListBox* list, const String& name) {
        const int i = list->Items()->IndexOf(name);
        ASSERT_GE(i, 0) << name;
        const TRect r = list->ItemRect(i);
        ASSERT_LE(r.Bottom, list->ClientHeight()) << name << " lies below what the list shows";
        RealClick(list, r.Left + 10, (r.Top + r.Bottom) / 2);
    }
    // The first words of the text's lines: a data row begins with its house's code.
    static std::vector<std::string> FirstWords(const std::string& text) {
        std::vector<std::string> words;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            std::string word;
            if (in >> word) words.push_back(word);
        }
        return words;
    }
    TvrDesignerForm* Form = nullptr;
    int Shots = 0;
};

TEST_F(NewItemRoadOnScreen, FileNewStandardWizardPreviewAndPdf) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    vrDesignerStartUp();
    Report->IniFile = Dir.File("designer.ini");
    Houses->Open();
    Form = new TvrDesignerForm(nullptr, Report.get(), false);
    Form->SetBounds(20, 20, 1240, 720);
    Form->Show();
    Form->NewReport();
    ASSERT_TRUE(WaitFor([&] { return Form->Visible(); }));
    AwaitWindowsPlaced();

    TScriptedResponder user;
    TInteractionScope scope(user);
    // New Items: the standard wizard, chosen on the items page.
    user.Form([&](TCustomForm* f) {
        auto* d = dynamic_cast<TvrNewItemForm*>(f);
        EXPECT_NE(d, nullptr) << f->ClassName();
        if (!d || !AwaitWindow(d)) return mrCancel;
        const String standard = TvrCustomWizard::ClassDescription(TvrStdWizard::StaticClassInfo());
        for (int i = 0; i < d->ItemsLV->ItemCount(); ++i)
            if (d->ItemsLV->Items(i)->Caption() == standard) ClickListViewItem(d->ItemsLV, i);
        EXPECT_TRUE(d->ItemsLV->Selected());
        Shot("road_new_items");
        RealClick(d->OkB);
        return mrNone;
    });
    // The wizard's five steps.
    user.Form([&](TCustomForm* f) {
        auto* w = dynamic_cast<TvrStdWizardForm*>(f);
        EXPECT_NE(w, nullptr) << f->ClassName();
        if (!w || !AwaitWindow(w)) return mrCancel;
        ChooseEntry(w->DatasetsCB, String("vrDM"));
        Shot("road_wizard_data");
        RealClick(w->NextB);
        for (const char* field : {"F_XQname", "F_code", "F_LDcode", "F_FXtype", "F_buildArea"}) {
            Pick(w->FieldsLB, field);
            RealClick(w->AddFieldB);
        }
        EXPECT_EQ(w->SelectedFieldsLB->Count(), 5);
        Shot("road_wizard_fields");
        RealClick(w->NextB);
        Pick(w->AvailableFieldsLB, "F_XQname");
        RealClick(w->AddGroupB);
        EXPECT_EQ(w->GroupsLB->Count(), 1);
        Shot("road_wizard_groups");
        RealClick(w->NextB);
        for (TRadioButton* choice : {w->LandscapeRB, w->TabularRB}) {
            RealClick(choice, 6, choice->Height() / 2);
            EXPECT_TRUE(choice->Checked()) << choice->Name();
        }
        Tick(w->FitWidthCB);
        Shot("road_wizard_layout");
        RealClick(w->NextB);
        Pick(w->StyleLB, "Corporate");
        Shot("road_wizard_style");
        RealClick(w->FinishB);
        return mrNone;
    });
    ChooseActionEntry(Form, Form->NewItemCmd);
    EXPECT_EQ(user.Pending(), 0);
    auto* page = dynamic_cast<TvrReportPage*>(Report->FindObject("Page1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Orientation(), poLandscape);
    EXPECT_TRUE(Form->Modified());
    EXPECT_EQ(Form->Page(), page);
    Shot("road_designed");

    // The preview: three estates of 12 houses, with group headers and page footers; printed to
    // the PDF printer from there.
    const String pdf = Dir.File("houses.pdf");
    int groups = 0, rows = 0, footers = 0, pages = 0;
    bool printed = false;
    user.Form([&](TCustomForm* f) {
        auto* preview = dynamic_cast<TvrPreviewForm*>(f);
        EXPECT_NE(preview, nullptr) << f->ClassName();
        if (!preview) return mrCancel;
        Await("the preview's first page",
              [&] { return !preview->Preview()->Running() && preview->Preview()->PageCount() >= 1; });
        auto* prepared = static_cast<TvrPreviewPages*>(Report->PreparedPages());
        pages = prepared->GetPageCount();
        for (int p = 0; p < pages; ++p)
            for (TvrComponent* band : prepared->GetPreparedPage(p)->Children()) {
                groups += StartsText("GroupHeader", band->Name());
                rows += StartsText("MasterData", band->Name());
                footers += StartsText("PageFooter", band->Name());
            }
        Shot("road_preview");
        printed = PrintReportToPdf(Report.get(), pdf);
        return mrCancel;
    });
    ChooseActionEntry(Form, Form->PreviewCmd);
    EXPECT_EQ(user.Pending(), 0);
    EXPECT_EQ(groups, 3);
    EXPECT_EQ(rows, 36);
    EXPECT_GE(pages, 1);
    EXPECT_EQ(footers, pages);
    ASSERT_TRUE(printed);
    ASSERT_TRUE(FileExists(pdf));
    const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
    for (const char* estate : Estates)
        EXPECT_NE(text.find(estate), std::string::npos) << estate << "\n" << text;
    // Each estate has the houses 101 to 112: every code begins three rows, 36 in all.
    const std::vector<std::string> first = FirstWords(text);
    int codes = 0;
    for (int k = 0; k < 12; ++k) {
        const auto n = static_cast<int>(std::count(first.begin(), first.end(), std::to_string(101 + k)));
        EXPECT_EQ(n, 3) << 101 + k;
        codes += n;
    }
    EXPECT_EQ(codes, 36) << text;
    EXPECT_EQ(Shots, 8);
}

} // namespace
