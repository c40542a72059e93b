// The standard report wizards over the designer fixture's houses (vrDM on T_FCinfo): the
// registry entries, the wizard window's lists, navigation, style sheet and previews, the report
// Finish builds (positions, widths, fitting, layouts, dot-matrix), the empty-report wizards, the
// way back when the window is closed without Finish, and the whole road through the responder.
#include "DesignerFixture.h"
#include "StandInDesigner.h"
#include "TempDir.h"

#include "classes/MetaBuilder.h"
#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrStdWizard.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrClassOptions.h"
#include "report/vrClassPage.h"
#include "report/vrDMPClass.h"
#include "report/vrDsgnIntf.h"
#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs the report wizards on the fixture's data set and compares the report they build with
// expected bands, texts and sizes in pixels. Most tests call Open, which resets the report and
// gives a window without showing it, choose fields and groups through the fixture's helpers, and
// then build. Others run a whole wizard through Execute, with a script in User playing the user.
// The report, the wizard registry and the string table are shared state, so tests put back what
// they change there. The three constants are 5, 6 and 7 mm at 96 pixels an inch.
constexpr Extended Mm5 = 18.89765, Mm6 = 22.67718, Mm7 = 26.45671;

std::vector<String> ItemsOf(TListBox* list) {
    std::vector<String> out;
    for (int i = 0; i < list->Count(); ++i)
        out.push_back(list->Items()->Strings(i));
    return out;
}

// Writes "wizstyle.xml" beside the program for the scope's lifetime: the program's folder is a
// folder of the scope's own meanwhile, so that no other test program's wizard (test_designer_desktop
// runs from the same build folder, maybe at the same time) reads the file.
class TStyleFileBesideProgram {
public:
    explicit TStyleFileBesideProgram(const std::string& text) {
        // The folder has to be set before GetModulePath is asked, as the path of the new file is
        // built from it.
        SetProgramFolder(FFolder.Path());
        // Binary mode keeps the bytes as given. The stream closes at the end of the constructor,
        // so the file is complete before a wizard reads it.
        std::ofstream out(GetModulePath() + "wizstyle.xml", std::ios::binary);
        out << text;
    }
    // Runs before FFolder is destroyed, so the program folder no longer points there when the
    // directory goes. It also runs when a test leaves early.
    ~TStyleFileBesideProgram() { SetProgramFolder(""); }

private:
    TempDir FFolder;
};

} // namespace

// A data wizard as the new-table button looks for it: it adds the data set it was given to the
// report's list.
class TvrDBTableWizard : public TvrCustomWizard {
    ORV_META(TvrDBTableWizard, TvrCustomWizard)
    explicit TvrDBTableWizard(TComponent* AOwner) : TvrCustomWizard(AOwner) {}
    // The window creates the wizard from its registered class, so the test cannot reach the object
    // and passes values through statics. The test keeps ownership of the data set.
    static inline TvrDataSet* Made = nullptr;
    // Counts the runs, which tells a click that ran the wizard and was cancelled from a click that
    // did nothing.
    static inline int Runs = 0;
    // What Execute returns; false plays a cancelled wizard, which adds no data set.
    static inline bool Answer = true;
    bool Execute() override {
        ++Runs;
        EXPECT_EQ(Report()->Datasets()->Count(), 0); // the list is cleared first
        if (Answer) Report()->Datasets()->Add(Made);
        return Answer;
    }
};
ORV_META_IMPL(TvrDBTableWizard)
void TvrDBTableWizard::DeclareMeta(meta::Class<TvrDBTableWizard>&) {}

namespace {

// Holds a designer window on the fixture's report and, after Open, a wizard window beside it. The
// helpers work on Wizard, so it must point to a live window when they are called.
class StdWizardTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        vrDesignerStartUp();
        // Keeps the designer's settings in the test's own directory, so that tests do not see each
        // other's.
        Report->IniFile = Dir.File("designer.ini");
        Houses->Open();
        Designer = new TvrDesignerForm(nullptr, Report.get(), false);
        Designer->Show();
        // Gives the starting report whose ReportTitle1 and PageFooter1 several tests look for or
        // put objects on.
        Designer->NewReport();
    }
    void TearDown() override {
        Owned.reset();
        Wizard = nullptr;
        StandIn.reset();
        delete Designer;
        Designer = nullptr;
        DesignerTest::TearDown();
    }

    // A wizard window on the report, reset as when it shows. Its designer stands in for the
    // window, which would stack the bands for showing them.
    TvrStdWizardForm* Open(bool dotMatrix = false) {
        Owned.reset();
        StandIn = std::make_unique<TStandInDesigner>(Report.get());
        Owned = std::make_unique<TvrStdWizardForm>(nullptr);
        Wizard = Owned.get();
        Wizard->Designer = StandIn.get();
        Wizard->Report = Report.get();
        Wizard->DotMatrix = dotMatrix;
        // Comes last because it works with the designer, the report and the dot-matrix flag set
        // above.
        Wizard->Reset();
        return Wizard;
    }
    // Selects the named fields of FieldsLB (only these) and adds them in one go.
    void AddTogether(const std::vector<String>& names) {
        TListBox* list = Wizard->FieldsLB;
        list->ClearSelection();
        for (const String& n : names) {
            const int i = list->Items()->IndexOf(n);
            // In a helper this ASSERT leaves just the helper, not the test; the later comparisons
            // then fail as well.
            ASSERT_GE(i, 0) << n;
            // A list box keeps selected rows and the current row apart, so both are set, as a
            // user's click would do.
            list->SetSelected(i, true);
            list->SetItemIndex(i);
        }
        Wizard->AddFields();
    }
    // Adds the named fields one after another, in this order.
    void AddFields(const std::vector<String>& names) {
        // One call for each name keeps the order given here; AddTogether takes the fields in the
        // order of the list instead.
        for (const String& n : names)
            AddTogether({n});
    }
    // The name must be among the columns still available, that is chosen as a field and not yet a
    // group.
    void Group(const String& name) {
        Wizard->AvailableFieldsLB->SetItemIndex(Wizard->AvailableFieldsLB->Items()->IndexOf(name));
        Wizard->AddGroup();
    }
    // Page 0 is the data page, so the first report page has index 1. A dot-matrix page passes the
    // cast too.
    TvrReportPage* Page1() const { return dynamic_cast<TvrReportPage*>(Report->GetPage(1)); }
    TvrComponent* Object(const char* name) const { return Report->FindObject(name); }
    // Finds derived classes as well, in the order of AllObjects; a test that indexes the result
    // relies on that order.
    template <class T> std::vector<T*> All() const {
        std::vector<T*> out;
        for (TvrComponent* c : Report->AllObjects())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // Takes direct children in their order in the band, which lets tests pair header and data
    // texts by index. The band must not be null.
    std::vector<TvrCustomMemoView*> MemosOf(TvrBand* band) const {
        std::vector<TvrCustomMemoView*> out;
        for (TvrComponent* c : band->Children())
            if (auto* m = dynamic_cast<TvrCustomMemoView*>(c)) out.push_back(m);
        return out;
    }
    // The widths the build measures: header (style "Header") and data (style "Data" over the
    // field's display width in "0"s), with the chosen style.
    void Measure(const String& field, Extended& a, Extended& b, bool dotMatrix = false) {
        std::unique_ptr<TvrCustomMemoView> h, d;
        if (dotMatrix) {
            h = std::make_unique<TvrDMPMemoView>(nullptr);
            d = std::make_unique<TvrDMPMemoView>(nullptr);
        } else {
            h = std::make_unique<TvrMemoView>(nullptr);
            d = std::make_unique<TvrMemoView>(nullptr);
            // The style chosen in StyleLB decides the fonts and with them the widths, so the
            // choice must be the same here and when the report is built.
            TvrStyles* s = Wizard->StyleSheet()->Find(Wizard->StyleLB->Items()->Strings(Wizard->StyleLB->ItemIndex()));
            h->ApplyStyle(s->Find("Header"));
            d->ApplyStyle(s->Find("Data"));
        }
        h->SetText(Utf8ToWide(field));
        // A field with a display width of 10, for example, is measured as ten zeros.
        d->SetText(Utf8ToWide(String(static_cast<size_t>(vrDM->DisplayWidth(field)), '0')));
        a = h->CalcWidth();
        b = d->CalcWidth();
    }
    // The page's usable width set through its right margin.
    void SetUsableWidth(Extended w) {
        TvrReportPage* p = Page1();
        // Margins are in millimetres and w in pixels at 96 an inch. A w of 192 leaves 192 * 25.4 /
        // 96 = 50.8 mm between the margins.
        p->RightMargin = p->PaperWidth() - p->LeftMargin - w * 25.4 / 96;
    }

    TScriptedResponder User;
    // Declared after User, so it is made later and ended earlier than the responder it refers to.
    TInteractionScope Scope{User};
    // Owned by the fixture without a smart pointer: TearDown deletes it, and a test that replaces
    // it has to delete the old one first.
    TvrDesignerForm* Designer = nullptr;
    std::unique_ptr<TStandInDesigner> StandIn;
    std::unique_ptr<TvrStdWizardForm> Owned;
    // Points to the window in Owned, or for a while to a window that a running wizard shows.
    TvrStdWizardForm* Wizard = nullptr;
};

// --- registry -----------------------------------------------------------------------------------

TEST_F(StdWizardTest, RegistryHoldsTheFourWizardsInOrderOnceAndLetsThemGo) {
    struct Row {
        const meta::TClassInfo* Class;
        int Image;
        const char* Key;
        const char* Text;
    };
    const Row rows[] = {{&TvrStdWizard::StaticClassInfo(), 1, "wzStd", "标准报表向导"},
                        {&TvrStdEmptyWizard::StaticClassInfo(), 0, "wzStdEmpty", "标准报表"},
                        {&TvrDotMatrixWizard::StaticClassInfo(), 1, "wzDMP", "点矩阵报表向导"},
                        {&TvrDMPEmptyWizard::StaticClassInfo(), 0, "wzDMPEmpty", "点矩阵报表"}};
    // Walks the wizards in their expected order and collects every place where each is registered.
    // Four results that are consecutive numbers therefore prove the order and that none is there
    // twice.
    auto positions = [] {
        std::vector<int> at;
        for (const meta::TClassInfo* c :
             {&TvrStdWizard::StaticClassInfo(), &TvrStdEmptyWizard::StaticClassInfo(),
              &TvrDotMatrixWizard::StaticClassInfo(), &TvrDMPEmptyWizard::StaticClassInfo()})
            for (int i = 0; i < WizardRegistry()->Count(); ++i)
                if (WizardRegistry()->Items(i)->ClassRef == c) at.push_back(i);
        return at;
    };
    const std::vector<int> at = positions();
    // Stops the test here, as the loop below would otherwise read past the end of at.
    ASSERT_EQ(at.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        if (k > 0) {
            EXPECT_EQ(at[k], at[k - 1] + 1) << k;
        }
        TvrWizardItem* item = WizardRegistry()->Items(at[k]);
        EXPECT_EQ(item->ButtonImageIndex, rows[k].Image) << k;
        EXPECT_FALSE(item->IsToolsWizard) << k;
        EXPECT_EQ(TvrCustomWizard::ClassDescription(*rows[k].Class), rows[k].Text) << k;
    }
    // The description follows the string table each time it is asked.
    GetResources().AddAnsiString("wzStd", "List wizard");
    EXPECT_EQ(TvrCustomWizard::ClassDescription(TvrStdWizard::StaticClassInfo()), "List wizard");
    // Puts the usual text back, since the string table outlives this test.
    GetResources().LoadFromXMLString("<?xml version=\"1.0\" encoding=\"utf-8\"?><Resources CodePage=\"936\">"
                                     "<StrRes Name=\"wzStd\" Text=\"标准报表向导\"/></Resources>");
    // Registering again adds nothing; at the end all four go.
    const int count = WizardRegistry()->Count();
    vrRegisterStdWizards();
    EXPECT_EQ(WizardRegistry()->Count(), count);
    vrUnregisterStdWizards();
    EXPECT_EQ(WizardRegistry()->Count(), count - 4);
    EXPECT_TRUE(positions().empty());
    // The tests that follow need the wizards, so they are registered again after the check that
    // they can go.
    vrRegisterStdWizards();
    EXPECT_EQ(positions().size(), 4u);
}

TEST_F(StdWizardTest, WizardImagesHoldSixCellsOfThirtyTwoPixels) {
    TImageList* images = GetResources().GetWizardImages();
    EXPECT_GE(images->Count(), 6);
    EXPECT_EQ(images->Width(), 32);
}

// --- window and lists -----------------------------------------------------------------------------

TEST_F(StdWizardTest, ShowingResetsTheReportAndCaptionsComeFromTheStringTable) {
    // Something on the old report that the reset has to remove; the empty Page1 below shows that
    // it went together with its band.
    auto* memo = new TvrMemoView(Report->FindObject("PageFooter1"));
    memo->SetName("Kept");
    Open();
    // What is left after the reset is the data page and one report page.
    EXPECT_EQ(Report->GetPagesCount(), 2);
    EXPECT_EQ(Report->GetPage(0)->Name(), "Data");
    EXPECT_EQ(Page1()->Name(), "Page1");
    EXPECT_EQ(Page1()->Children().size(), 0u);
    EXPECT_EQ(Wizard->Caption(), "报表向导");
    EXPECT_EQ(Wizard->StyleTab->Caption(), "样式");
    EXPECT_EQ(Wizard->Step2L->Caption(), "第二步:选择显示字段. ");
    EXPECT_EQ(Wizard->AddAllFieldsB->Caption(), "全部加入 >>");
    EXPECT_EQ(Wizard->AvailableFieldsL1->Caption(), "可用的字段:");
    EXPECT_EQ(Wizard->NewQueryB->Caption(), "新建查询...");
    EXPECT_TRUE(Wizard->PortraitRB->Checked());
    EXPECT_TRUE(Wizard->TabularRB->Checked());
    EXPECT_TRUE(Wizard->FitWidthCB->Checked());
    // The first data set is chosen and its fields listed, the first one current and selected.
    EXPECT_EQ(Wizard->DatasetsCB->Text(), "vrDM");
    EXPECT_EQ(Wizard->FieldsLB->Items()->Strings(0), "F_ID");
    EXPECT_EQ(Wizard->FieldsLB->ItemIndex(), 0);
    EXPECT_TRUE(Wizard->FieldsLB->Selected(0));
    EXPECT_EQ(Wizard->SelectedFieldsLB->Count(), 0);
}

TEST_F(StdWizardTest, FieldListsMoveSelectedFieldsInOrderAndAddAllRestoresTheDataSetsOrder) {
    Open();
    // The data set's own field order, the measure for the lists below.
    TStringList all;
    vrDM->GetFieldList(all);
    AddTogether({"F_code", "F_LDcode"});
    // Taken top to bottom; the field now at the first one's place is current and selected.
    EXPECT_EQ(ItemsOf(Wizard->SelectedFieldsLB), (std::vector<String>{"F_LDcode", "F_code"}));
    const int first = all.IndexOf("F_LDcode");
    EXPECT_EQ(Wizard->FieldsLB->ItemIndex(), first);
    // With F_LDcode taken, the field behind it moves up into its row. This holds because F_code,
    // the other field taken, is not the one directly behind it.
    EXPECT_EQ(Wizard->FieldsLB->Items()->Strings(first), all[first + 1]);
    EXPECT_TRUE(Wizard->FieldsLB->Selected(first));
    EXPECT_EQ(Wizard->FieldsLB->Count(), all.Count() - 2);
    // Removed fields go to the end of the list of fields not chosen.
    Wizard->SelectedFieldsLB->ClearSelection();
    Wizard->SelectedFieldsLB->SetSelected(0, true);
    Wizard->SelectedFieldsLB->SetItemIndex(0);
    // Takes back just the first row, F_LDcode. It now stands at the end of FieldsLB and not at its
    // old place, which is what AddAllFields has to put right later.
    Wizard->RemoveFields();
    EXPECT_EQ(Wizard->FieldsLB->Items()->Strings(Wizard->FieldsLB->Count() - 1), "F_LDcode");
    EXPECT_EQ(ItemsOf(Wizard->SelectedFieldsLB), std::vector<String>{"F_code"});
    EXPECT_EQ(Wizard->SelectedFieldsLB->ItemIndex(), 0);
    // Taking the last field leaves the one before it current; nothing current in an empty list.
    Wizard->SelectedFieldsLB->SetSelected(0, true);
    Wizard->RemoveFields();
    EXPECT_EQ(Wizard->SelectedFieldsLB->ItemIndex(), -1);
    Wizard->RemoveFields(); // nothing current: nothing happens
    EXPECT_EQ(Wizard->FieldsLB->Count(), all.Count());
    // Adding all after reordering gives the data set's order back.
    Wizard->AddAllFields();
    EXPECT_EQ(ItemsOf(Wizard->SelectedFieldsLB).size(), static_cast<size_t>(all.Count()));
    for (int i = 0; i < all.Count(); ++i)
        EXPECT_EQ(Wizard->SelectedFieldsLB->Items()->Strings(i), all[i]) << i;
    EXPECT_EQ(Wizard->FieldsLB->Count(), 0);
    Wizard->AddAllFields(); // nothing left to add
    EXPECT_EQ(Wizard->SelectedFieldsLB->Count(), all.Count());
    Wizard->RemoveAllFields();
    EXPECT_EQ(Wizard->SelectedFieldsLB->Count(), 0);
    EXPECT_EQ(Wizard->FieldsLB->Count(), all.Count());
}

TEST_F(StdWizardTest, UpTwiceMovesTwoFieldsDownTwiceMovesOneFieldTwoPlaces) {
    Open();
    AddFields({"F_XQname", "F_LDcode", "F_DYcode", "F_code"});
    TListBox* s = Wizard->SelectedFieldsLB;
    s->SetItemIndex(2);
    Wizard->FieldUp();
    EXPECT_EQ(ItemsOf(s), (std::vector<String>{"F_XQname", "F_DYcode", "F_LDcode", "F_code"}));
    // The current row stays at 2 although the moved field is now on row 1. That is why a second Up
    // moves another field.
    EXPECT_EQ(s->ItemIndex(), 2);
    Wizard->FieldUp(); // the field now on that row moves
    // The second Up takes F_LDcode back over F_DYcode, so the list is in its first order again.
    EXPECT_EQ(ItemsOf(s), (std::vector<String>{"F_XQname", "F_LDcode", "F_DYcode", "F_code"}));
    s->SetItemIndex(1);
    Wizard->FieldDown();
    Wizard->FieldDown();
    EXPECT_EQ(ItemsOf(s), (std::vector<String>{"F_XQname", "F_DYcode", "F_code", "F_LDcode"}));
    // Down behaves differently: the current row goes along with the field, from 1 to 2 to 3, so
    // two calls carry F_LDcode two places.
    EXPECT_EQ(s->ItemIndex(), 3);
    Wizard->FieldDown(); // the last row stays
    EXPECT_EQ(s->Items()->Strings(3), "F_LDcode");
    s->SetItemIndex(0);
    Wizard->FieldUp();
    EXPECT_EQ(s->Items()->Strings(0), "F_XQname");
}

// The buttons that move a field or a group show arrows (the designer's up and down pictures) with
// the hints 上移 and 下移, not the letters "^" and "v"; a click moves the selected field.
TEST_F(StdWizardTest, TheMoveButtonsShowArrowsAndMoveTheField) {
    Open();
    for (TBitBtn* b : {Wizard->FieldUpB, Wizard->FieldDownB, Wizard->GroupUpB, Wizard->GroupDownB}) {
        SCOPED_TRACE(b == Wizard->FieldUpB || b == Wizard->GroupUpB ? "up" : "down");
        EXPECT_EQ(b->Caption(), "");
        EXPECT_EQ(b->Hint(), b == Wizard->FieldUpB || b == Wizard->GroupUpB ? "上移" : "下移");
        ASSERT_NE(b->Glyph(), nullptr);
        // Counts pixels with a red part below 100. An empty or pale picture stays under the eight
        // needed for an arrow.
        int dark = 0;
        for (int y = 0; y < b->Glyph()->Height(); ++y)
            for (int x = 0; x < b->Glyph()->Width(); ++x)
                dark += GetRValue(b->Glyph()->Pixel(x, y)) < 100;
        EXPECT_GE(dark, 8) << "no arrow";
    }
    AddFields({"F_XQname", "F_LDcode", "F_DYcode"});
    Wizard->SelectedFieldsLB->SetItemIndex(2);
    // Goes through the button's click and not through FieldUp, so a button without its handler
    // would fail here.
    SimulateClick(Wizard->FieldUpB, 5, 5);
    EXPECT_EQ(ItemsOf(Wizard->SelectedFieldsLB), (std::vector<String>{"F_XQname", "F_DYcode", "F_LDcode"}));
}

TEST_F(StdWizardTest, AnyFieldChangeEmptiesTheGroupsAndGroupsMoveOnTheirOwn) {
    Open();
    AddFields({"F_XQname", "F_LDcode", "F_DYcode", "F_code"});
    // Without groups each chosen field is available as a column.
    EXPECT_EQ(ItemsOf(Wizard->AvailableFieldsLB), ItemsOf(Wizard->SelectedFieldsLB));
    Group("F_XQname");
    Group("F_DYcode");
    Group("F_LDcode");
    // Groups stand in the order in which they were added, not in the order of the fields.
    EXPECT_EQ(ItemsOf(Wizard->GroupsLB), (std::vector<String>{"F_XQname", "F_DYcode", "F_LDcode"}));
    EXPECT_EQ(ItemsOf(Wizard->AvailableFieldsLB), std::vector<String>{"F_code"});
    // Moving groups leaves the fields alone.
    Wizard->GroupsLB->SetItemIndex(2);
    Wizard->GroupUp();
    EXPECT_EQ(ItemsOf(Wizard->GroupsLB), (std::vector<String>{"F_XQname", "F_LDcode", "F_DYcode"}));
    // As with fields, Up leaves the current row where it was, while Down below takes it along from
    // 0 to 1.
    EXPECT_EQ(Wizard->GroupsLB->ItemIndex(), 2);
    Wizard->GroupsLB->SetItemIndex(0);
    Wizard->GroupDown();
    EXPECT_EQ(ItemsOf(Wizard->GroupsLB), (std::vector<String>{"F_LDcode", "F_XQname", "F_DYcode"}));
    EXPECT_EQ(Wizard->GroupsLB->ItemIndex(), 1);
    EXPECT_EQ(Wizard->SelectedFieldsLB->Count(), 4);
    // A removed group goes back to the end of the columns.
    Wizard->GroupsLB->SetItemIndex(1);
    Wizard->RemoveGroup();
    EXPECT_EQ(ItemsOf(Wizard->AvailableFieldsLB), (std::vector<String>{"F_code", "F_XQname"}));
    EXPECT_EQ(ItemsOf(Wizard->GroupsLB), (std::vector<String>{"F_LDcode", "F_DYcode"}));
    // Each kind of field change starts the groups again.
    const std::vector<std::function<void()>> changes = {
        [&] { Wizard->SelectedFieldsLB->SetItemIndex(1), Wizard->FieldUp(); },
        [&] { Wizard->SelectedFieldsLB->SetItemIndex(1), Wizard->FieldDown(); },
        [&] { AddFields({"F_FXtype"}); },
        [&] {
            // RemoveFields needs a current row, so the row is both selected and made current.
            Wizard->SelectedFieldsLB->SetSelected(0, true), Wizard->SelectedFieldsLB->SetItemIndex(0);
            Wizard->RemoveFields();
        },
        [&] { Wizard->AddAllFields(); },
    };
    // The changes build on each other: each pass works on the fields the pass before left. Adding
    // all fields comes last, since F_FXtype could not be added after it.
    for (size_t k = 0; k < changes.size(); ++k) {
        // Makes a group first, so that there is something to be emptied in each pass.
        Group(Wizard->AvailableFieldsLB->Items()->Strings(0));
        ASSERT_GE(Wizard->GroupsLB->Count(), 1) << k;
        changes[k]();
        EXPECT_EQ(Wizard->GroupsLB->Count(), 0) << k;
        EXPECT_EQ(ItemsOf(Wizard->AvailableFieldsLB), ItemsOf(Wizard->SelectedFieldsLB)) << k;
    }
}

TEST_F(StdWizardTest, OnlyDatabaseDataSetsAreOfferedSortedWithoutRegardToCase) {
    auto* zeta = new TvrDBDataset(&Module);
    zeta->SetName("Zeta");
    zeta->SetDataSet(Houses.get());
    auto* alpha = new TvrDBDataset(&Module);
    alpha->SetName("alpha");
    alpha->SetDataSet(Houses.get());
    auto* user = new TvrUserDataSet(&Module);
    user->SetName("aUser");
    Open();
    std::vector<String> names;
    for (int i = 0; i < Wizard->DatasetsCB->Items()->Count(); ++i)
        names.push_back(Wizard->DatasetsCB->Items()->Strings(i));
    // Sorting by character codes would put "Zeta" before the two lower-case names. "aUser" would
    // come between them and the front if user data sets were offered.
    EXPECT_EQ(names, (std::vector<String>{"alpha", "vrDM", "Zeta"}));
    EXPECT_EQ(Wizard->ChosenDataSet(), alpha);
    // Choosing another data set lists its fields afresh.
    AddFields({"F_code"});
    Wizard->DatasetsCB->SetItemIndex(2);
    Wizard->RefillFields();
    EXPECT_EQ(Wizard->ChosenDataSet(), zeta);
    // F_code was chosen for the earlier data set and must not be carried over to the new one.
    EXPECT_EQ(Wizard->SelectedFieldsLB->Count(), 0);
    // The window lists these data sets, so it goes before they are deleted.
    Owned.reset();
    Wizard = nullptr;
    delete user;
    delete alpha;
    delete zeta;
}

TEST_F(StdWizardTest, NewTableRunsTheRegisteredDataWizardAndChoosesItsDataSet) {
    Open();
    // The data wizards are not part of this system: without one the buttons do not show.
    EXPECT_FALSE(Wizard->NewTableB->Visible());
    EXPECT_FALSE(Wizard->NewQueryB->Visible());
    // The click is sent although the button is hidden; it must find no wizard and leave the choice
    // alone.
    Wizard->NewTableB->Click(); // none registered: nothing happens
    Wizard->NewQueryB->Click();
    EXPECT_EQ(Wizard->ChosenDataSet(), vrDM);
    auto* made = new TvrDBDataset(&Module);
    made->SetName("Zadded");
    made->SetDataSet(Houses.get());
    TvrDBTableWizard::Made = made;
    WizardRegistry()->Register(&TvrDBTableWizard::StaticClassInfo(), 0);
    // A new window is opened because the buttons' visibility was settled for the old one before
    // the wizard was registered.
    Open();
    EXPECT_TRUE(Wizard->NewTableB->Visible());
    EXPECT_FALSE(Wizard->NewQueryB->Visible());
    AddFields({"F_code"});
    TvrDBTableWizard::Answer = false;
    Wizard->NewTableB->Click();
    EXPECT_EQ(TvrDBTableWizard::Runs, 1);
    EXPECT_EQ(Wizard->ChosenDataSet(), vrDM); // cancelled: the choice stays
    EXPECT_EQ(Wizard->SelectedFieldsLB->Count(), 1);
    TvrDBTableWizard::Answer = true;
    Wizard->NewTableB->Click();
    EXPECT_EQ(TvrDBTableWizard::Runs, 2);
    EXPECT_EQ(Wizard->DatasetsCB->Text(), "Zadded");
    EXPECT_EQ(Wizard->ChosenDataSet(), made);
    EXPECT_EQ(Wizard->SelectedFieldsLB->Count(), 0); // the fields listed afresh
    EXPECT_GT(Wizard->FieldsLB->Count(), 0);
    // Execute added the data set to the report's list, so the window must have taken it out again
    // after choosing it.
    EXPECT_EQ(Report->Datasets()->Count(), 0);
    // The registry outlives the test; a wizard left there would show the button in other tests.
    WizardRegistry()->Unregister(&TvrDBTableWizard::StaticClassInfo());
    Owned.reset();
    Wizard = nullptr;
    delete made;
}

TEST_F(StdWizardTest, NextAndBackFollowThePagesAndDotMatrixHasNoStylePage) {
    for (bool dotMatrix : {false, true}) {
        Open(dotMatrix);
        TPageControl* pages = Wizard->Pages;
        // The dot-matrix window lacks the style page, so it has four pages and ends at the layout
        // page.
        EXPECT_EQ(pages->PageCount(), dotMatrix ? 4 : 5);
        EXPECT_FALSE(Wizard->BackB->Enabled());
        EXPECT_TRUE(Wizard->NextB->Enabled());
        std::vector<TTabSheet*> seen{pages->ActivePage()};
        for (int k = 1; k < pages->PageCount(); ++k) {
            Wizard->NextB->Click();
            seen.push_back(pages->ActivePage());
            EXPECT_TRUE(Wizard->BackB->Enabled()) << k;
            // Finish can be used on the pages in between as well, without going on to the last
            // one.
            EXPECT_TRUE(Wizard->FinishB->Enabled()) << k;
        }
        EXPECT_EQ(seen.back(), dotMatrix ? Wizard->LayoutTab : Wizard->StyleTab);
        EXPECT_FALSE(Wizard->NextB->Enabled());
        EXPECT_EQ(seen[1], Wizard->FieldsTab);
        // Picking a tab updates the buttons too.
        pages->SetActivePage(Wizard->DataTab);
        // The test calls the handler itself after setting the page, in place of a user's click on
        // the tab.
        pages->OnChange(pages);
        EXPECT_FALSE(Wizard->BackB->Enabled());
        Wizard->NextB->Click();
        Wizard->BackB->Click();
        EXPECT_EQ(pages->ActivePage(), Wizard->DataTab);
        EXPECT_FALSE(Wizard->BackB->Enabled());
    }
}

// --- styles and previews --------------------------------------------------------------------------

TEST_F(StdWizardTest, BuiltInStyleSheetHoldsTheFourStylesOfSixItems) {
    Open();
    EXPECT_EQ(ItemsOf(Wizard->StyleLB), (std::vector<String>{"ZezuDerevu", "Standard", "Soft gray", "Corporate"}));
    EXPECT_EQ(Wizard->StyleLB->ItemIndex(), 0);
    TvrStyles* s = Wizard->StyleSheet()->Find("ZezuDerevu");
    ASSERT_EQ(s->Count(), 6);
    const char* items[] = {"Title", "Header", "Group header", "Data", "Group footer", "Header line"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s->Items(i)->Name(), items[i]);
    TvrStyleItem* title = s->Find("Title");
    // 8421504 is 808080 in hexadecimal, a middle grey, and the 16777215 of the font below is
    // FFFFFF, white.
    EXPECT_EQ(title->Color, 8421504);
    EXPECT_EQ(title->Font()->Color(), 16777215);
    EXPECT_EQ(title->Font()->Height(), -16);
    EXPECT_TRUE(title->Font()->Style().Contains(fsBold));
    EXPECT_EQ(s->Find("Data")->Color, clTransparent);
    TvrStyleItem* line = s->Find("Header line");
    EXPECT_EQ(line->Frame()->TypBits(), 8);
    EXPECT_EQ(line->Frame()->Width(), 2);
    EXPECT_EQ(Wizard->StyleSheet()->Find("Standard")->Find("Group footer")->Frame()->TypBits(), 4);
    EXPECT_EQ(Wizard->StyleSheet()->Find("Corporate")->Find("Group header")->Color, 52479);
    // The layout preview shows the chosen layout, in the first style.
    EXPECT_NE(Wizard->LayoutSample()->FindObject("Memo3"), nullptr);
    // Checking the button is enough to change the preview: Memo6 is looked up in the sample only
    // after this.
    Wizard->ColumnarRB->SetChecked(true);
    auto* label = dynamic_cast<TvrCustomMemoView*>(Wizard->LayoutSample()->FindObject("Memo6"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), u"Phone\r\n");
    EXPECT_EQ(label->Color(), clTransparent); // "Header" of "ZezuDerevu"
    EXPECT_EQ(label->Font()->Color(), 128);
    // The style sample follows the chosen style.
    Wizard->StyleLB->SetItemIndex(3);
    Wizard->StyleChosen();
    // The title's colour is 0 in the fourth style and 8421504 in the first, so a sample that did
    // not follow the choice would be noticed.
    EXPECT_EQ(Wizard->StyleSample()->Styles()->Find("Title")->Color, 0);
}

TEST_F(StdWizardTest, StyleFileBesideTheProgramReplacesTheBuiltInSheet) {
    // Made before Open, so that the file is in place when the window reads its styles.
    TStyleFileBesideProgram file("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><stylesheet>"
                                 "<style Name=\"蓝色\"><item Name=\"Title\" Color=\"16711680\"/></style>"
                                 "<style Name=\"Plain\"><item Name=\"Data\"/></style></stylesheet>");
    Open();
    // The file's two styles stand alone; none of the four built-in ones is mixed in.
    EXPECT_EQ(ItemsOf(Wizard->StyleLB), (std::vector<String>{"蓝色", "Plain"}));
}

TEST_F(StdWizardTest, StyleFileThatCannotBeReadFailsExecuteAndLeavesTheReport) {
    // The text breaks off inside a tag, so it cannot be read as XML.
    TStyleFileBesideProgram file("<stylesheet><style Name=\"x\"><item");
    TvrStdWizard wizard(Designer);
    const size_t objects = Report->AllObjects().size();
    EXPECT_THROW(wizard.Execute(), Exception);
    // The same number of objects, with PageFooter1 among them, shows that the style sheet is read
    // before the report is reset.
    EXPECT_EQ(Report->AllObjects().size(), objects);
    EXPECT_NE(Object("PageFooter1"), nullptr);
    EXPECT_TRUE(User.Requests().empty()); // the window never showed
}

TEST_F(StdWizardTest, StylePreviewShowsTheGreyTitleOfZezuDerevu) {
    Open();
    // The bitmap has the size of the preview box, because the frame and the sample are drawn for
    // the width and height passed in.
    TBitmap bmp;
    bmp.SetWidth(Wizard->StylePB->Width());
    bmp.SetHeight(Wizard->StylePB->Height());
    Wizard->PaintSample(bmp.Canvas(), bmp.Width(), bmp.Height(), Wizard->StyleSample());
    EXPECT_EQ(bmp.Canvas()->Pixels(0, 0), clBlack);         // the box's frame
    EXPECT_EQ(bmp.Canvas()->Pixels(5, 5), static_cast<TColor>(ColorToRGB(clWindow))); // its inside
    // The title (264 x 26 at 10, 10): grey where no letter is.
    EXPECT_EQ(bmp.Canvas()->Pixels(14, 14), 8421504);
    // The title covers 10 to 273 across and 10 to 35 down, so this point lies near its lower right
    // corner, and the next one, at 280, lies beside it.
    EXPECT_EQ(bmp.Canvas()->Pixels(268, 33), 8421504);
    EXPECT_EQ(bmp.Canvas()->Pixels(280, 20), static_cast<TColor>(ColorToRGB(clWindow)));
    // The group header row of the sample is pale (16053492).
    EXPECT_EQ(bmp.Canvas()->Pixels(200, 80), 16053492);
}

// --- generation -----------------------------------------------------------------------------------

TEST_F(StdWizardTest, FinishBuildsTheGroupedTabularReport) {
    Open();
    AddFields({"F_code", "F_LDcode", "F_FZname", "F_buildArea", "F_XQname"});
    // Grouping takes F_XQname out of the columns, which leaves four of the five chosen fields.
    Group("F_XQname");
    Wizard->FinishB->Click();
    EXPECT_EQ(Wizard->ModalResult(), mrOk);

    EXPECT_EQ(Report->Datasets()->Count(), 1);
    EXPECT_EQ(Report->Datasets()->GetItem(0)->DataSet(), vrDM);
    TvrReportPage* page = Page1();
    EXPECT_EQ(page->Orientation(), poPortrait);
    // From millimetres to pixels: the expected 718.11 is 190 mm between the margins, 190 * 96 /
    // 25.4.
    const Extended W = (page->PaperWidth() - page->LeftMargin - page->RightMargin) * 96 / 25.4;
    EXPECT_NEAR(W, 718.11, 0.01);

    auto* title = dynamic_cast<TvrReportTitle*>(Object("ReportTitle1"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->Top(), 0, 1e-6);
    EXPECT_NEAR(title->Height(), Mm7, 1e-4);
    auto* titleMemo = dynamic_cast<TvrMemoView*>(Object("Memo1"));
    ASSERT_NE(titleMemo, nullptr);
    EXPECT_EQ(titleMemo->Parent(), title);
    EXPECT_EQ(titleMemo->Text(), u"Report\r\n");
    EXPECT_NEAR(titleMemo->Height(), Mm6, 1e-4);
    EXPECT_EQ(titleMemo->Align, baWidth);
    EXPECT_EQ(titleMemo->HAlign(), TvrHAlign::haCenter);
    EXPECT_EQ(titleMemo->Style(), "Title");
    EXPECT_EQ(titleMemo->Color(), 8421504); // styled

    auto* header = dynamic_cast<TvrPageHeader*>(Object("PageHeader1"));
    ASSERT_NE(header, nullptr);
    EXPECT_NEAR(header->Top(), 30, 1e-6);
    EXPECT_NEAR(header->Height(), Mm6, 1e-4);
    std::vector<TvrCustomMemoView*> heads = MemosOf(header);
    ASSERT_EQ(heads.size(), 5u); // the line and four columns: the group field is no column
    // Index 0 is the line under the headings, so column i is heads[i + 1] from here on.
    EXPECT_EQ(heads[0]->Style(), "Header line");
    EXPECT_NEAR(heads[0]->Width(), W, 1e-6);
    EXPECT_NEAR(heads[0]->Height(), Mm6, 1e-4);
    const char* columns[] = {"F_code", "F_LDcode", "F_FZname", "F_buildArea"};
    Extended total = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(WideToUtf8(heads[i + 1]->Text()), String(columns[i]) + "\r\n");
        EXPECT_EQ(heads[i + 1]->Style(), "Header");
        // Each heading has to start where the one before ends; total carries that edge along and
        // gives the full width after the loop.
        EXPECT_NEAR(heads[i + 1]->Left(), total, 1e-6);
        total += heads[i + 1]->Width();
    }
    EXPECT_NEAR(total, W, 1e-6); // fitted

    auto* group = dynamic_cast<TvrGroupHeader*>(Object("GroupHeader1"));
    ASSERT_NE(group, nullptr);
    // The page header begins at 30 and is 22.67718 high, so the group header starts at its lower
    // edge.
    EXPECT_NEAR(group->Top(), 52.67718, 1e-4);
    EXPECT_EQ(group->Condition, "vrDM.\"F_XQname\"");
    std::vector<TvrCustomMemoView*> g = MemosOf(group);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0]->DataSet(), vrDM);
    EXPECT_EQ(g[0]->DataField, "F_XQname");
    EXPECT_EQ(g[0]->Style(), "Group header");

    auto* data = dynamic_cast<TvrMasterData*>(Object("MasterData1"));
    ASSERT_NE(data, nullptr);
    // The data band lies 30 below the group header, 52.67718 + 30.
    EXPECT_NEAR(data->Top(), 82.67718, 1e-4);
    EXPECT_NEAR(data->Height(), Mm5, 1e-4);
    EXPECT_EQ(data->DataSet(), vrDM);
    std::vector<TvrCustomMemoView*> cells = MemosOf(data);
    ASSERT_EQ(cells.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cells[i]->DataField, columns[i]);
        EXPECT_EQ(cells[i]->DataSet(), vrDM);
        EXPECT_EQ(cells[i]->Style(), "Data");
        // Data texts take over place and width from their headings, so that the columns line up on
        // paper.
        EXPECT_NEAR(cells[i]->Left(), heads[i + 1]->Left(), 1e-6);
        EXPECT_NEAR(cells[i]->Width(), heads[i + 1]->Width(), 1e-6);
    }

    std::vector<TvrGroupFooter*> footers = All<TvrGroupFooter>();
    ASSERT_EQ(footers.size(), 1u);
    // Group footer and page footer are both placed at 1000, well below the other bands of this
    // report.
    EXPECT_NEAR(footers[0]->Top(), 1000, 1e-6);
    EXPECT_TRUE(footers[0]->Children().empty());

    auto* pageFooter = dynamic_cast<TvrPageFooter*>(Object("PageFooter1"));
    ASSERT_NE(pageFooter, nullptr);
    EXPECT_NEAR(pageFooter->Top(), 1000, 1e-6);
    EXPECT_NEAR(pageFooter->Height(), Mm7, 1e-4);
    std::vector<TvrCustomMemoView*> f = MemosOf(pageFooter);
    ASSERT_EQ(f.size(), 3u);
    // The footer's line is a text without content; whether it reads as empty or as one line end
    // does not matter.
    EXPECT_TRUE(f[0]->Text().empty() || f[0]->Text() == u"\r\n");
    EXPECT_EQ(f[0]->Frame()->TypBits(), 4);
    EXPECT_EQ(f[0]->Frame()->Width(), 2);
    EXPECT_EQ(f[1]->Text(), u"[Date] [Time]\r\n");
    EXPECT_TRUE(f[1]->AutoWidth);
    EXPECT_NEAR(f[1]->Top(), 1, 1e-6);
    EXPECT_EQ(f[2]->Text(), u"Page [Page#]\r\n");
    EXPECT_NEAR(f[2]->Left(), 100, 1e-6);
    // 20 mm in pixels, 20 * 96 / 25.4.
    EXPECT_NEAR(f[2]->Width(), 75.5906, 1e-4);
    EXPECT_EQ(f[2]->Align, baRight);
    EXPECT_EQ(f[2]->HAlign(), TvrHAlign::haRight);
    EXPECT_TRUE(f[2]->Style().empty());
    // Names as the designer makes them.
    EXPECT_NE(Object("Memo2"), nullptr);
    EXPECT_EQ(Report->LayoutFileName, "");
    EXPECT_FALSE(Report->DotMatrixReport);
}

TEST_F(StdWizardTest, ColumnsAreFittedToTheUsableWidth) {
    const std::vector<String> fields = {"F_code", "F_FZname", "F_buildArea"};
    struct Case {
        const char* Name;
        bool Fit;
        int Width; // 0: wide enough for every column, 1: between headers and columns, 2: below headers
    };
    const Case cases[] = {{"fitting off", false, 1}, {"columns fit", true, 0}, {"data shrink", true, 1},
                          {"headers scale", true, 2}};
    for (const Case& c : cases) {
        Open();
        AddFields(fields);
        // A holds the heading widths and B the data widths. T adds the wider of the two for each
        // column, H adds the headings and S what the data needs beyond its headings, so T = H + S.
        std::vector<Extended> A(3), B(3);
        Extended T = 0, H = 0, S = 0;
        for (size_t i = 0; i < 3; ++i) {
            Measure(fields[i], A[i], B[i]);
            T += std::max(A[i], B[i]);
            H += A[i];
            if (B[i] > A[i]) S += B[i] - A[i];
        }
        // Without a data text wider than its heading there would be nothing to shrink, and the
        // middle width would be no case of its own.
        ASSERT_GT(S, 0);
        // The middle value is H + S / 2: too narrow for all columns at full width, but wide enough
        // for the headings.
        const Extended W = c.Width == 0 ? T + 50 : c.Width == 1 ? (T + H) / 2 : H / 2;
        // Set after measuring and before building, as the build reads the page's margins.
        SetUsableWidth(W);
        Wizard->FitWidthCB->SetChecked(c.Fit);
        Wizard->BuildReport();
        std::vector<TvrCustomMemoView*> cells = MemosOf(dynamic_cast<TvrBand*>(Object("MasterData1")));
        ASSERT_EQ(cells.size(), 3u) << c.Name;
        Extended total = 0;
        for (size_t i = 0; i < 3; ++i) {
            Extended expected = std::max(A[i], B[i]);
            // Each column gives up its share of what is missing. With W = H + S / 2 the missing T
            // - W is S / 2, so a column 40 wider than its heading loses 20, and no column gets
            // narrower than its heading.
            if (c.Fit && c.Width == 1 && B[i] > A[i]) expected -= (B[i] - A[i]) / S * (T - W);
            // When even the headings do not fit, all columns are scaled from the heading width;
            // with W = H / 2 each gets half of it.
            if (c.Fit && c.Width == 2) expected = A[i] * W / H;
            EXPECT_NEAR(cells[i]->Width(), expected, 1e-6) << c.Name << " " << i;
            total += cells[i]->Width();
        }
        // Columns that fit are not stretched: in that case the total is T, 50 below the page's
        // width, so the sum is not compared.
        if (c.Fit && c.Width != 0) {
            EXPECT_NEAR(total, W, 1e-6) << c.Name;
        }
        // Columns wider than the page start new rows when fitting is off.
        if (!c.Fit) {
            EXPECT_GT(cells.back()->Top(), 0) << c.Name;
        }
    }
}

TEST_F(StdWizardTest, AFieldWiderThanThePageStartsOnRowTwoAlsoWhenFirst) {
    Open();
    AddFields({"F_FZname", "F_code"});
    Extended a, b;
    Measure("F_FZname", a, b);
    // Ten pixels less than the wider of heading and data, so that F_FZname cannot fit into a row.
    SetUsableWidth(std::max(a, b) - 10);
    Wizard->FitWidthCB->SetChecked(false);
    Wizard->BuildReport();
    auto* header = dynamic_cast<TvrBand*>(Object("PageHeader1"));
    std::vector<TvrCustomMemoView*> heads = MemosOf(header);
    // The line and two headings.
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_NEAR(heads[1]->Top(), Mm6, 1e-4); // row one stays empty
    EXPECT_NEAR(heads[1]->Left(), 0, 1e-6);
    // The first column already goes past the page's edge in row two, so F_code needs a third row.
    EXPECT_NEAR(heads[2]->Top(), 2 * Mm6, 1e-4);
    EXPECT_NEAR(header->Height(), 3 * Mm6, 1e-4);
    // The line has to cover the empty first row as well, so it is as high as the whole band.
    EXPECT_NEAR(heads[0]->Height(), 3 * Mm6, 1e-4);
    auto* data = dynamic_cast<TvrBand*>(Object("MasterData1"));
    std::vector<TvrCustomMemoView*> cells = MemosOf(data);
    EXPECT_NEAR(cells[0]->Top(), Mm5, 1e-4);
    EXPECT_NEAR(cells[1]->Top(), 2 * Mm5, 1e-4);
    EXPECT_NEAR(data->Height(), 3 * Mm5, 1e-4);
    // The data band follows the grown header: 30 plus three rows of 6 mm.
    EXPECT_NEAR(data->Top(), 30 + 3 * Mm6, 1e-4);
}

TEST_F(StdWizardTest, ColumnarLayoutPutsLabelsBesideValues) {
    Open();
    const std::vector<String> fields = {"F_code", "F_buildArea", "F_FZname"};
    AddFields(fields);
    Wizard->ColumnarRB->SetChecked(true);
    Wizard->BuildReport();
    EXPECT_EQ(Object("PageHeader1"), nullptr);
    // The widest label sets the width of the whole label column, so that the values start at one
    // edge.
    Extended M = 0;
    std::vector<Extended> B(3);
    for (size_t i = 0; i < 3; ++i) {
        Extended a;
        Measure(fields[i], a, B[i]);
        M = std::max(M, a);
    }
    auto* data = dynamic_cast<TvrBand*>(Object("MasterData1"));
    EXPECT_NEAR(data->Top(), 30, 1e-6); // no page header
    // Three rows of 5 mm for the fields and one more that stays free.
    EXPECT_NEAR(data->Height(), 4 * Mm5, 1e-4);
    std::vector<TvrCustomMemoView*> cells = MemosOf(data);
    ASSERT_EQ(cells.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        // Labels and values alternate, so field 1 has its label at index 2 and its value at index
        // 3.
        TvrCustomMemoView *label = cells[2 * i], *value = cells[2 * i + 1];
        EXPECT_EQ(WideToUtf8(label->Text()), fields[i] + "\r\n");
        EXPECT_EQ(label->Style(), "Header");
        EXPECT_NEAR(label->Width(), M, 1e-6);
        EXPECT_NEAR(label->Top(), Mm5 * i, 1e-4);
        // The values begin 5 mm to the right of the label column.
        EXPECT_NEAR(value->Left(), M + Mm5, 1e-4);
        EXPECT_NEAR(value->Width(), B[i], 1e-6);
        EXPECT_EQ(value->DataField, fields[i]);
        EXPECT_EQ(value->Style(), "Data");
    }
}

TEST_F(StdWizardTest, WithoutDataSetTheBandsStayEmpty) {
    Open();
    // No row chosen stands for a report without data set; the fields are then refilled so that
    // none from vrDM remain.
    Wizard->DatasetsCB->SetItemIndex(-1);
    Wizard->RefillFields();
    Wizard->BuildReport();
    EXPECT_EQ(Report->Datasets()->Count(), 0);
    std::vector<TvrBand*> bands = All<TvrBand>();
    // Title, page header, data and page footer, checked by index in this order; without fields
    // there are no group bands.
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_NE(dynamic_cast<TvrReportTitle*>(bands[0]), nullptr);
    auto* header = dynamic_cast<TvrPageHeader*>(bands[1]);
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->Children().size(), 1u);
    // With no columns the header still carries its line, the one child found here.
    EXPECT_EQ(static_cast<TvrCustomMemoView*>(header->Children()[0])->Style(), "Header line");
    auto* data = dynamic_cast<TvrMasterData*>(bands[2]);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->DataSet(), nullptr);
    EXPECT_TRUE(data->Children().empty());
    EXPECT_NEAR(data->Height(), Mm5, 1e-4);
    EXPECT_NE(dynamic_cast<TvrPageFooter*>(bands[3]), nullptr);
}

TEST_F(StdWizardTest, DotMatrixBuildsCharacterTextsWithoutLineOrStyles) {
    Open(true);
    // The page itself is already of the dot-matrix class after the reset, before anything is
    // built.
    EXPECT_NE(dynamic_cast<TvrDMPPage*>(Page1()), nullptr);
    AddFields({"F_code", "F_LDcode"});
    Wizard->BuildReport();
    EXPECT_TRUE(Report->DotMatrixReport);
    EXPECT_EQ(Report->Styles()->Count(), 0);
    std::vector<TvrCustomMemoView*> memos = All<TvrCustomMemoView>();
    // Keeps the loop below from passing without having checked a text.
    ASSERT_FALSE(memos.empty());
    for (TvrCustomMemoView* m : memos)
        EXPECT_NE(dynamic_cast<TvrDMPMemoView*>(m), nullptr) << m->Name();
    std::vector<TvrCustomMemoView*> heads = MemosOf(dynamic_cast<TvrBand*>(Object("PageHeader1")));
    ASSERT_EQ(heads.size(), 2u); // no line
    // The texts carry the style's name although the report holds no style sheet.
    EXPECT_EQ(heads[0]->Style(), "Header");
}

// --- empty reports ------------------------------------------------------------------------------

TEST_F(StdWizardTest, EmptyWizardsLeaveDataAndPage1) {
    // The second normal run follows a dot-matrix one, so a page class or flag left over from it
    // would show.
    for (bool dotMatrix : {false, true, false}) {
        // Set again in each pass, so that each wizard has a name to clear.
        Report->LayoutFileName = "old.di3";
        std::unique_ptr<TvrCustomWizard> w(dotMatrix ? static_cast<TvrCustomWizard*>(new TvrDMPEmptyWizard(Designer))
                                                     : new TvrStdEmptyWizard(Designer));
        EXPECT_TRUE(w->Execute());
        ASSERT_EQ(Report->GetPagesCount(), 2);
        EXPECT_NE(dynamic_cast<TvrDataPage*>(Report->GetPage(0)), nullptr);
        EXPECT_EQ(Report->GetPage(0)->Name(), "Data");
        EXPECT_EQ(Page1()->Name(), "Page1");
        EXPECT_EQ(dynamic_cast<TvrDMPPage*>(Page1()) != nullptr, dotMatrix);
        EXPECT_TRUE(Page1()->Children().empty());
        EXPECT_EQ(Report->DotMatrixReport, dotMatrix);
        EXPECT_EQ(Report->LayoutFileName, "");
        // The designer has to show the new page, since the page it showed before went with the old
        // report.
        EXPECT_EQ(Designer->Page(), Page1());
    }
}

// --- the way back and the road --------------------------------------------------------------------

TEST_F(StdWizardTest, ClosingWithoutFinishBringsTheReportBack) {
    Report->LayoutFileName = Dir.File("houses.di3");
    auto* memo = new TvrMemoView(Object("ReportTitle1"));
    memo->SetName("Kept");
    memo->SetText(u"物业清单");
    Report->ReportOptions()->Password = "secret"; // no password is asked when it comes back
    // Execute resets and reloads the report in between, which must not make it look saved.
    Designer->SetModified(true);
    TvrStdWizard wizard(Designer);
    User.Form([this](TCustomForm* f) {
        auto* w = static_cast<TvrStdWizardForm*>(f);
        EXPECT_EQ(Object("Kept"), nullptr); // reset while the window shows
        // Moves on a page before cancelling, so that the window is left in the middle of its work.
        w->NextB->Click();
        return mrCancel;
    });
    EXPECT_FALSE(wizard.Execute());
    auto* kept = dynamic_cast<TvrMemoView*>(Object("Kept"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Text(), u"物业清单\r\n");
    EXPECT_NE(Object("PageFooter1"), nullptr);
    EXPECT_EQ(Report->LayoutFileName, Dir.File("houses.di3"));
    EXPECT_EQ(Report->ReportOptions()->Password, "secret");
    // The flag must not stay set once the report is back, or later loads would be taken for
    // internal ones.
    EXPECT_FALSE(Report->InternalReload);
    EXPECT_TRUE(Designer->Modified()); // the unsaved changes are still unsaved
    // The report was loaded again, so the page is looked up by name and not compared with a
    // pointer from before.
    EXPECT_EQ(Designer->Page(), Report->FindObject("Page1"));
    // The wizard's window is the single request; a question for the password would have made a
    // second one.
    EXPECT_EQ(User.Requests().size(), 1u);
}

TEST_F(StdWizardTest, DesignerWindowRegistersTheScriptTemplatesSoANewReportRuns) {
    GetResources().AddAnsiString("PascalScript", "PascalScript"); // no template yet
    // Creating the window is the step under test, so the one from SetUp is replaced after the
    // template was overwritten.
    delete Designer;
    Designer = new TvrDesignerForm(nullptr, Report.get(), false);
    Designer->Show();
    Designer->NewReport();
    // The begin and end lines come from the Pascal template; with the overwritten entry they would
    // be missing.
    EXPECT_EQ(Report->ScriptText()->Text(), "begin\r\n\r\nend.\r\n");
    Report->EngineOptions()->SetSilentMode(true);
    // Preparing the report runs the script too, and the error list is printed when that fails.
    EXPECT_TRUE(Report->PrepareReport(true)) << Report->ErrorList()->Text();
}

// A database data set whose fields cannot be read.
class TBrokenDataSet : public TvrDBDataset {
public:
    using TvrDBDataset::TvrDBDataset;
    // The window asks the chosen data set for its fields, so the error arises after the report has
    // been reset.
    void GetFieldList(TStrings&) override { throw Exception("数据库连接失败"); }
};

TEST_F(StdWizardTest, AFailureWhileTheWindowShowsBringsTheReportBack) {
    auto* broken = new TBrokenDataSet(&Module);
    broken->SetName("aBroken"); // chosen first
    auto* memo = new TvrMemoView(Object("ReportTitle1"));
    memo->SetName("Kept");
    {
        // The inner block ends the wizard before the data set it worked with is deleted.
        TvrStdWizard wizard(Designer);
        try {
            wizard.Execute();
            // Reached only when Execute returns, which would mean that the error was swallowed.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "数据库连接失败");
        }
    }
    EXPECT_NE(Object("Kept"), nullptr);
    EXPECT_NE(Object("PageFooter1"), nullptr);
    delete broken;
}

TEST_F(StdWizardTest, RoadThroughTheWindowBuildsThreeEstatesOfTwelveHouses) {
    TvrStdWizard wizard(Designer);
    User.Form([this](TCustomForm* f) {
        auto* w = static_cast<TvrStdWizardForm*>(f);
        Wizard = w; // the fixture's helpers work on this window
        w->DatasetsCB->SetItemIndex(w->DatasetsCB->Items()->IndexOf("vrDM"));
        // The handler is called by hand after setting the row, in place of a user's choice in the
        // box.
        w->DatasetsCB->OnSelect(w->DatasetsCB);
        w->NextB->Click();
        AddFields({"F_XQname", "F_LDcode", "F_code", "F_FXtype", "F_buildArea"});
        w->NextB->Click();
        Group("F_XQname");
        w->NextB->Click();
        w->LandscapeRB->SetChecked(true);
        EXPECT_TRUE(w->LandscapeImg->Visible());
        EXPECT_FALSE(w->PortraitImg->Visible());
        w->NextB->Click();
        w->StyleLB->SetItemIndex(w->StyleLB->Items()->IndexOf("Corporate"));
        w->StyleLB->Click();
        w->FinishB->Click();
        // The window belongs to the running wizard and will be gone, so the fixture must not keep
        // pointing to it.
        Wizard = nullptr;
        // Finish has already closed the window with its own result, so the script adds none;
        // Execute has to answer true all the same.
        return mrNone;
    });
    ASSERT_TRUE(wizard.Execute());
    EXPECT_EQ(Page1()->Orientation(), poLandscape);
    ASSERT_NE(Report->Styles()->Find("Title"), nullptr);
    EXPECT_EQ(Report->Styles()->Find("Group header")->Color, 52479); // "Corporate"
    // The title text has the 0 of the chosen style and not the grey of the first one, so the
    // choice reached the built objects.
    EXPECT_EQ(dynamic_cast<TvrMemoView*>(Object("Memo1"))->Color(), 0);

    Report->EngineOptions()->SetSilentMode(true);
    ASSERT_TRUE(Report->PrepareReport(true)) << Report->ErrorList()->Text() << Report->ScriptText()->Text() << Report->ScriptLanguage;
    auto* pages = static_cast<TvrPreviewPages*>(Report->PreparedPages());
    std::vector<String> groups;
    int rows = 0, footers = 0, headers = 0;
    std::vector<int> perGroup;
    for (int p = 0; p < pages->GetPageCount(); ++p) {
        TvrComponent* page = pages->GetPreparedPage(p);
        for (TvrComponent* band : page->Children()) {
            // Bands on prepared pages are told apart by how their names begin, as the numbers
            // behind them may differ.
            if (StartsText("GroupHeader", band->Name())) {
                for (TvrComponent* o : band->Children())
                    if (auto* m = dynamic_cast<TvrCustomMemoView*>(o)) groups.push_back(Trim(WideToUtf8(m->Text())));
                // Opens a new counter; the data rows that follow are added to the last one until
                // the next group header.
                perGroup.push_back(0);
            } else if (StartsText("MasterData", band->Name())) {
                ++rows;
                // A row before the first group header has no counter, and back() on an empty
                // vector is not allowed.
                if (!perGroup.empty()) ++perGroup.back();
            } else if (StartsText("PageFooter", band->Name())) {
                ++footers;
                bool number = false;
                for (TvrComponent* o : band->Children())
                    if (auto* m = dynamic_cast<TvrCustomMemoView*>(o))
                        number = number || StartsText("Page " + IntToStr(p + 1), Trim(WideToUtf8(m->Text())));
                // At least one text in the footer has to begin with the page's number, counted
                // from 1 while p counts from 0.
                EXPECT_TRUE(number) << p;
            } else if (StartsText("PageHeader", band->Name())) {
                ++headers;
            }
        }
    }
    EXPECT_EQ(groups, (std::vector<String>{Estates[0], Estates[1], Estates[2]}));
    // The split into three times twelve shows that the groups break at the right rows; the total
    // of 36 alone would not.
    EXPECT_EQ(perGroup, (std::vector<int>{12, 12, 12}));
    EXPECT_EQ(rows, 36);
    // Page headers and footers have to appear once on each prepared page, however many pages the
    // rows fill.
    EXPECT_EQ(footers, pages->GetPageCount());
    EXPECT_EQ(headers, pages->GetPageCount());
}

} // namespace
