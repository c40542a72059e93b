// File, New...: the New Items dialog's wizards and templates, what OK carries out, and the save
// question a modified report asks first.
#include "DesignerFormFixture.h"

#include "classes/MetaBuilder.h"
#include "report/designer/vrDesgnComponent.h"
#include "gui/Bitmap.h"
#include "gui/ComCtrls.h"
#include "gui/ImgList.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrNewItem.h"
#include "report/vrClassDesigner.h"
#include "report/vrDsgnIntf.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// What the test wizards saw and did.
struct NewItemWizardLog {
    // Runs counts Execute calls and Alive counts wizard objects not yet destroyed, so an Alive of
    // 0 after a test means that whatever was created was also freed.
    int Runs = 0;
    int Alive = 0;
    // Result and Raise are inputs that a test sets before it opens the dialog; the other fields
    // are written by the wizards.
    bool Result = true;
    bool Raise = false;
    TvrCustomDesigner* Designer = nullptr;
    TvrReport* Report = nullptr;
};
// The dialog creates wizards from their class info, so a test holds no pointer to them. This one
// shared log is how the two sides talk, and SetUp resets it because it lives as long as the
// process.
NewItemWizardLog& WizardLog() {
    static NewItemWizardLog log;
    return log;
}

// A wizard that adds a page named after it and answers WizardLog().Result.
class TNewItemWizardBase : public TvrCustomWizard {
public:
    explicit TNewItemWizardBase(TComponent* AOwner) : TvrCustomWizard(AOwner) { ++WizardLog().Alive; }
    ~TNewItemWizardBase() override { --WizardLog().Alive; }
    bool Execute() override {
        ++WizardLog().Runs;
        // The designer and report are noted before the throw below, so they are recorded even in a
        // run that fails.
        WizardLog().Designer = Designer();
        WizardLog().Report = Report();
        // Throwing before the page is created leaves the report untouched, which is why the
        // failure test can expect an unmodified form.
        if (WizardLog().Raise) throw Exception("the wizard failed");
        // substr(7) skips "Wizard " (seven characters), so "Wizard B" adds a page named "PageB". A
        // new test wizard needs a description of the same shape, as substr throws when the start
        // lies past the end of the string.
        if (WizardLog().Result) (new TvrReportPage(Report()))->SetName("Page" + GetDescription().substr(7));
        return WizardLog().Result;
    }
};

class TNewItemWizardB : public TNewItemWizardBase {
    // The parent named here is TvrCustomWizard, not the direct base, because TNewItemWizardBase
    // has no metadata of its own.
    ORV_META(TNewItemWizardB, TvrCustomWizard)
    using TNewItemWizardBase::TNewItemWizardBase;
    String GetDescription() const override { return "Wizard B"; }
};

class TNewItemWizardA : public TNewItemWizardBase {
    ORV_META(TNewItemWizardA, TvrCustomWizard)
    using TNewItemWizardBase::TNewItemWizardBase;
    String GetDescription() const override { return "Wizard A"; }
};

class TNewItemWizardC : public TNewItemWizardBase {
    ORV_META(TNewItemWizardC, TvrCustomWizard)
    using TNewItemWizardBase::TNewItemWizardBase;
    String GetDescription() const override { return "Wizard C"; }
};

} // namespace

// The unnamed namespace is closed around these definitions and reopened after them; its classes
// can still be named at file scope, and their members may be defined there. The DeclareMeta bodies
// are empty because the test wizards add no properties.
ORV_META_IMPL(TNewItemWizardB)
void TNewItemWizardB::DeclareMeta(meta::Class<TNewItemWizardB>&) {}
ORV_META_IMPL(TNewItemWizardA)
void TNewItemWizardA::DeclareMeta(meta::Class<TNewItemWizardA>&) {}
ORV_META_IMPL(TNewItemWizardC)
void TNewItemWizardC::DeclareMeta(meta::Class<TNewItemWizardC>&) {}

namespace {

// Gives each test a private template folder and two registered wizards on top of the designer form
// fixture. Tests queue the user's actions on a TScriptedResponder, open the dialog and then check
// the report, the form and the wizard log.
class NewItemTest : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        WizardLog() = NewItemWizardLog();
        // The process id keeps parallel runs apart and the test name keeps tests apart.
        Dir = std::filesystem::temp_directory_path() /
              ("vrnewitem-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Dir);
        // The plural form is needed: the name of a parameterized test contains a slash, as in
        // ".../Cancel", so Dir can be more than one level deep.
        std::filesystem::create_directories(Dir);
        Form->TemplateFolder = Dir.string();
        // The registry may hold the program's own wizards: the test's come after them.
        First = WizardRegistry()->Count();
        // B is registered before A so that registry order differs from alphabetical order. The
        // second argument is the image index that the listing test reads back: 1 for B and 0 for
        // A.
        WizardRegistry()->Register(&TNewItemWizardB::StaticClassInfo(), 1);
        WizardRegistry()->Register(&TNewItemWizardA::StaticClassInfo(), 0);
    }
    void TearDown() override {
        // The registry is shared beyond one test, so the entries must go again. C is in the list
        // although a single test registers it, so this call is also made for a class that was not
        // registered.
        for (const meta::TClassInfo* c : {&TNewItemWizardB::StaticClassInfo(), &TNewItemWizardA::StaticClassInfo(),
                                          &TNewItemWizardC::StaticClassInfo()})
            WizardRegistry()->Unregister(c);
        DesignerFormFixture::TearDown();
        std::filesystem::remove_all(Dir);
    }
    String Path(const String& name) const { return (Dir / name).string(); }
    // A layout file whose page holds one text object with the text.
    void WriteTemplate(const String& file, const WideString& text) {
        // The report is built from the outside in: the page gets the report, the band gets the
        // page and the memo gets the band. The object names matter, since tests look up
        // "TemplateMemo" and "Page1" after loading.
        TvrReport t(nullptr);
        (new TvrDataPage(&t))->SetName("Data");
        auto* page = new TvrReportPage(&t);
        page->SetName("Page1");
        page->SetDefaults();
        auto* band = new TvrMasterData(page);
        band->SetName("MasterData1");
        auto* memo = new TvrMemoView(band);
        memo->SetName("TemplateMemo");
        memo->Memo()->SetText(text);
        t.SaveToFile(file);
    }
    // Runs File, New... with the user playing the dialog.
    void NewItem(TScriptedResponder& user, std::function<int(TvrNewItemForm*)> play) {
        // The handler must be queued before the command runs, because Execute returns after the
        // dialog has closed. What play returns serves as the dialog's result, such as mrOk or
        // mrCancel. If another form opened, the cast would hand play a null pointer.
        user.Form([play](TCustomForm* f) { return play(dynamic_cast<TvrNewItemForm*>(f)); });
        Form->NewItemCmd->Execute();
    }
    // Chooses a template by its file name on the template page.
    static void ChooseTemplate(TvrNewItemForm* d, const String& name, bool inherit) {
        // The dialog opens on the items page, so the template page has to be brought up first, as
        // a user would do.
        d->Pages->SetActivePage(d->TemplateTab);
        // Captions are bare file names, so name is given without its folder. If nothing matches,
        // nothing gets selected and OK then has no effect, so a misspelt name shows up as a
        // template that was not loaded.
        for (int i = 0; i < d->TemplateLV->ItemCount(); ++i)
            if (d->TemplateLV->Items(i)->Caption() == name) d->TemplateLV->Items(i)->SetSelected(true);
        d->InheritCB->SetChecked(inherit);
    }
    // Null when the report has no object of that name or when it is not a memo; tests use it to
    // check both that a template was loaded and that it was not.
    TvrMemoView* TemplateMemo() const { return dynamic_cast<TvrMemoView*>(Report->FindObject("TemplateMemo")); }
    std::filesystem::path Dir;
    // Number of wizards registered before the test's own. B is therefore at First, A at First + 1
    // and, where registered, C at First + 2.
    int First = 0;
};

TEST_F(NewItemTest, ListsTheWizardsInRegistryOrderAndTheTemplatesSorted) {
    // A wizard with a picture of its own gets it appended to the wizard images.
    TBitmap picture;
    picture.SetSize(32, 32);
    // The index -1 means that C has no ready image; the listing is expected to replace it with the
    // index of the appended picture.
    WizardRegistry()->Register(&TNewItemWizardC::StaticClassInfo(), -1);
    WizardRegistry()->Items(WizardRegistry()->Count() - 1)->ButtonBitmap = &picture;
    // The files are created out of order, and notes.txt must be left out of the list. Their
    // content is no valid layout, which does not matter here because none of them is loaded.
    for (const char* name : {"b.di3", "A.di3", "c.di3", "notes.txt"})
        std::ofstream((Dir / name).string()) << "x";
    TScriptedResponder user;
    TInteractionScope scope(user);
    // The lists are filled while the dialog is open and compared after it has closed, when d must
    // no longer be used.
    std::vector<String> wizards, templates, paths;
    std::vector<int> wizardImages, templateImages;
    std::vector<void*> entries;
    NewItem(user, [&](TvrNewItemForm* d) {
        EXPECT_EQ(d->Caption(), "新项目");
        EXPECT_EQ(d->ItemsTab->Caption(), "项目");
        EXPECT_EQ(d->TemplateTab->Caption(), "模板");
        EXPECT_EQ(d->InheritCB->Caption(), "继承报表");
        EXPECT_EQ(d->Pages->ActivePage(), d->ItemsTab);
        // Starting at First skips the wizards that were there before the test.
        for (int i = First; i < d->ItemsLV->ItemCount(); ++i) {
            wizards.push_back(d->ItemsLV->Items(i)->Caption());
            wizardImages.push_back(d->ItemsLV->Items(i)->ImageIndex());
            entries.push_back(d->ItemsLV->Items(i)->Data());
        }
        for (int i = 0; i < d->TemplateLV->ItemCount(); ++i) {
            TListItem* item = d->TemplateLV->Items(i);
            templates.push_back(item->Caption());
            templateImages.push_back(item->ImageIndex());
            // A template item's Data is not a pointer but an index into Templates(), which holds
            // the full paths. A wizard item's Data, by contrast, is the registry entry itself.
            paths.push_back(d->Templates()->Strings(static_cast<int>(reinterpret_cast<std::intptr_t>(item->Data()))));
        }
        return mrCancel;
    });
    EXPECT_EQ(wizards, (std::vector<String>{"Wizard B", "Wizard A", "Wizard C"}));
    TvrWizardItem* c = WizardRegistry()->Items(First + 2);
    // An appended picture takes the last place, so its index is the image count minus one.
    EXPECT_EQ(c->ButtonImageIndex, GetResources().GetWizardImages()->Count() - 1);
    EXPECT_EQ(wizardImages, (std::vector<int>{1, 0, c->ButtonImageIndex}));
    EXPECT_EQ(entries, (std::vector<void*>{WizardRegistry()->Items(First), WizardRegistry()->Items(First + 1), c}));
    EXPECT_EQ(templates, (std::vector<String>{"A.di3", "b.di3", "c.di3"}));
    EXPECT_EQ(templateImages, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(paths, (std::vector<String>{Path("A.di3"), Path("b.di3"), Path("c.di3")}));
    // Listing made each wizard once, to ask its description, and freed it; none ran.
    EXPECT_EQ(WizardLog().Alive, 0);
    EXPECT_EQ(WizardLog().Runs, 0);
    // The registry entry lives until TearDown but picture ends with this function, so the pointer
    // is cleared before it can dangle.
    WizardRegistry()->Items(First + 2)->ButtonBitmap = nullptr;
}

// Result is what the wizard answers and Modified is the form's expected state afterwards. The two
// cases show that the form is marked modified when the wizard answers true and left alone when it
// answers false.
struct NewItemWizardCase {
    bool Result;
    bool Modified;
};

class NewItemWizardRun : public NewItemTest, public ::testing::WithParamInterface<NewItemWizardCase> {};

TEST_P(NewItemWizardRun, TheChosenWizardRunsOnTheDesignerAndAChangeMarksTheReportModified) {
    WizardLog().Result = GetParam().Result;
    TScriptedResponder user;
    TInteractionScope scope(user);
    NewItem(user, [&](TvrNewItemForm* d) {
        // First + 1 is Wizard A, hence the check for "PageA" below. Picking the second entry also
        // shows that the selection decides, not the first row.
        d->ItemsLV->Items(First + 1)->SetSelected(true);
        return mrOk;
    });
    EXPECT_EQ(WizardLog().Runs, 1);
    EXPECT_EQ(WizardLog().Designer, Form);
    EXPECT_EQ(WizardLog().Report, Report.get());
    EXPECT_EQ(WizardLog().Alive, 0);
    EXPECT_EQ(Form->Modified(), GetParam().Modified);
    EXPECT_EQ(Report->FindObject("PageA") != nullptr, GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(Results, NewItemWizardRun,
                         ::testing::Values(NewItemWizardCase{true, true}, NewItemWizardCase{false, false}));

// The steps of NewItem are written out here because the answer to the message box must be queued
// after the dialog's handler and before the command runs.
TEST_F(NewItemTest, AWizardThatFailsIsToldAsAMessage) {
    WizardLog().Raise = true;
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* f) {
        dynamic_cast<TvrNewItemForm*>(f)->ItemsLV->Items(First)->SetSelected(true);
        return mrOk;
    });
    user.Answer(IDOK);
    Form->NewItemCmd->Execute();
    // Request 0 is the dialog itself and request 1 is the message about the exception.
    ASSERT_EQ(user.Requests().size(), 2u);
    EXPECT_EQ(user.Requests()[1].Text, "the wizard failed");
    EXPECT_EQ(WizardLog().Alive, 0);
    EXPECT_FALSE(Form->Modified());
}

TEST_F(NewItemTest, ADoubleClickOnAnItemConfirms) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    int result = mrNone;
    NewItem(user, [&](TvrNewItemForm* d) {
        // Only the test's wizards: the first one's row is at the top.
        while (d->ItemsLV->ItemCount() > First + 2)
            d->ItemsLV->DeleteItem(d->ItemsLV->ItemCount() - 1);
        // Removing the first First rows moves Wizard B to row 0, under the fixed click position.
        // With First = 3, rows 0 to 2 go and the former row 3 becomes row 0.
        for (int i = 0; i < First; ++i)
            d->ItemsLV->DeleteItem(0);
        SimulateDblClick(d->ItemsLV, 40, 12);
        result = d->ModalResult();
        // mrNone leaves the result to the double click. Returning mrOk here would confirm the
        // dialog even if the click had done nothing.
        return mrNone;
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(WizardLog().Runs, 1);
    EXPECT_TRUE(Report->FindObject("PageB"));
}

TEST_F(NewItemTest, OkWithNothingSelectedChangesNothing) {
    WriteTemplate(Path("Invoice.di3"), u"From the template");
    Report->LayoutFileName = Path("mine.di3");
    // The first pass presses OK on the items page and the second on the template page. The
    // responder is new in each pass, so the request count starts from zero.
    for (bool templatePage : {false, true}) {
        TScriptedResponder user;
        TInteractionScope scope(user);
        const size_t objects = Report->AllObjects().size();
        NewItem(user, [&](TvrNewItemForm* d) {
            if (templatePage) d->Pages->SetActivePage(d->TemplateTab);
            EXPECT_EQ(d->TemplateLV->ItemCount(), 1);
            return mrOk;
        });
        EXPECT_EQ(Report->AllObjects().size(), objects) << templatePage;
        // A template that loads clears the file name, so the kept name shows that no load took
        // place.
        EXPECT_EQ(Report->LayoutFileName, Path("mine.di3")) << templatePage;
        EXPECT_FALSE(Form->Modified()) << templatePage;
        EXPECT_EQ(WizardLog().Runs, 0) << templatePage;
        EXPECT_TRUE(user.Requests().size() == 1) << templatePage;
    }
}

TEST_F(NewItemTest, ATemplateIsLoadedWithoutItsFileName) {
    WriteTemplate(Path("Invoice.di3"), u"From the template");
    // A name is set first so that the test can see it being cleared.
    Report->LayoutFileName = Path("mine.di3");
    TScriptedResponder user;
    TInteractionScope scope(user);
    NewItem(user, [&](TvrNewItemForm* d) {
        ChooseTemplate(d, "Invoice.di3", false);
        return mrOk;
    });
    ASSERT_TRUE(TemplateMemo());
    // The text of a string list ends every line with a line break, so one line written without a
    // break is read back with "\r\n".
    EXPECT_EQ(TemplateMemo()->Memo()->Text(), u"From the template\r\n");
    // The template contains no object of this name, so finding one would mean that earlier
    // contents had survived the load.
    EXPECT_FALSE(Report->FindObject("ReportTitle1"));
    EXPECT_TRUE(Report->LayoutFileName.empty());
    EXPECT_TRUE(Report->ParentReport().empty());
    EXPECT_EQ(Form->Caption(), "ZezuDerevu - Untitled.di3");
    // The designer shows the loaded report's first page.
    EXPECT_EQ(Form->Page(), Report->FindObject("Page1"));
    EXPECT_FALSE(Form->Modified());
    // The one request is the dialog: an unmodified report brings no save question, and a load that
    // works shows no message.
    EXPECT_EQ(user.Requests().size(), 1u);
}

TEST_F(NewItemTest, TheTemplateEventLoadsInsteadOfTheFile) {
    WriteTemplate(Path("Invoice.di3"), u"From the template");
    TvrReport* seenReport = nullptr;
    String seenName;
    // The handler adds a page and does not read the file, so a "TemplateMemo" in the report would
    // mean that the file had been loaded as well. The name it receives is the full path, not the
    // caption.
    Report->OnLoadTemplate = [&](TvrReport* r, const String& name) {
        seenReport = r;
        seenName = name;
        (new TvrReportPage(r))->SetName("ByEvent");
    };
    TScriptedResponder user;
    TInteractionScope scope(user);
    NewItem(user, [&](TvrNewItemForm* d) {
        ChooseTemplate(d, "Invoice.di3", false);
        return mrOk;
    });
    EXPECT_EQ(seenReport, Report.get());
    EXPECT_EQ(seenName, Path("Invoice.di3"));
    EXPECT_FALSE(TemplateMemo());
    EXPECT_TRUE(Report->FindObject("ByEvent"));
    // The designer was reloaded on what the event left: a data page joins it.
    EXPECT_TRUE(Report->FindObject("Data"));
    EXPECT_TRUE(Report->LayoutFileName.empty());
    // The handler refers to local variables of this test, and the report is still in use during
    // TearDown, so it is detached here.
    Report->OnLoadTemplate = nullptr;
}

// Damaged is a file that cannot be parsed, Missing is one deleted while the dialog is open, and
// Raised is an exception from the load event after it has already changed the report.
enum class NewItemFailureKind { Damaged, Missing, Raised };

struct NewItemFailureCase {
    const char* Name;
    NewItemFailureKind Kind;
    const char* Message; // the start of the one message shown ("" for the missing file's)
};

class NewItemFailure : public NewItemTest, public ::testing::WithParamInterface<NewItemFailureCase> {};

TEST_P(NewItemFailure, ATemplateThatFailsClearsTheFileNameReloadsAndTells) {
    const NewItemFailureKind kind = GetParam().Kind;
    if (kind == NewItemFailureKind::Damaged) {
        // The text breaks off inside a tag, before the attribute has a value, so the XML is not
        // well formed.
        std::ofstream(Path("Broken.di3")) << "<?xml version=\"1.0\"?><vrReport><Page1 Left=";
    } else {
        // Raised needs a real file too: the handler does not read it, but the dialog must list it
        // before it can be chosen.
        WriteTemplate(Path("Broken.di3"), u"x");
    }
    if (kind == NewItemFailureKind::Raised)
        Report->OnLoadTemplate = [](TvrReport* r, const String&) {
            (new TvrReportPage(r))->SetName("HalfLoaded");
            throw Exception("the template is locked");
        };
    Report->LayoutFileName = Path("mine.di3");
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* f) {
        ChooseTemplate(dynamic_cast<TvrNewItemForm*>(f), "Broken.di3", false);
        // Gone between the listing and the choice.
        if (kind == NewItemFailureKind::Missing) std::filesystem::remove(Dir / "Broken.di3");
        return mrOk;
    });
    user.Answer(IDOK);
    Form->NewItemCmd->Execute();
    ASSERT_EQ(user.Requests().size(), 2u);
    EXPECT_EQ(user.Requests()[1].Kind, TInteractionKind::MessageBox);
    // The missing file's message contains the test's own folder, so it is put together here and
    // not kept in the case table. The Chinese text says that the file cannot be loaded.
    const String expected = kind == NewItemFailureKind::Missing ? "无法载入文件 " + Path("Broken.di3") : GetParam().Message;
    EXPECT_TRUE(StartsStr(expected, user.Requests()[1].Text)) << user.Requests()[1].Text;
    if (kind == NewItemFailureKind::Damaged) {
        EXPECT_NE(user.Requests()[1].Text.find("Invalid file format"), String::npos) << user.Requests()[1].Text;
    }
    EXPECT_TRUE(Report->LayoutFileName.empty());
    // Reloaded on what the load left, with a data page and the page tabs of it.
    EXPECT_TRUE(Report->FindObject("Data"));
    // The tab bar holds one tab more than the report has pages, so a report with two pages shows
    // three tabs.
    EXPECT_EQ(Form->PageTabs->TabCount(), Report->GetPagesCount() + 1);
    EXPECT_EQ(Form->Caption(), "ZezuDerevu - Untitled.di3");
    EXPECT_FALSE(Report->FindObject("ReportTitle1"));
    EXPECT_FALSE(Form->Modified());
    if (kind == NewItemFailureKind::Raised) {
        // What the handler added before it threw stays in the report; a failed load is not rolled
        // back.
        EXPECT_TRUE(Report->FindObject("HalfLoaded"));
    }
    Report->OnLoadTemplate = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, NewItemFailure,
    ::testing::Values(NewItemFailureCase{"Damaged", NewItemFailureKind::Damaged, ""},
                      NewItemFailureCase{"Missing", NewItemFailureKind::Missing, ""},
                      NewItemFailureCase{"Raised", NewItemFailureKind::Raised, "the template is locked"}),
    [](const auto& info) { return String(info.param.Name); });

// Needs no form or folder, as the function works on the two strings. The folder may come with or
// without its final slash: "/opt/orvanta" must give "Invoice.di3", not "/Invoice.di3".
TEST(NewItemParentName, InsideTheFolderRelativeElseAbsolute) {
    struct Case {
        const char* Path;
        const char* Folder;
        const char* Expected;
    } cases[] = {
        {"/opt/orvanta/templates/Invoice.di3", "/opt/orvanta/", "templates/Invoice.di3"},
        {"/opt/orvanta/Invoice.di3", "/opt/orvanta", "Invoice.di3"},
        {"/srv/layouts/Invoice.di3", "/opt/orvanta/", "/srv/layouts/Invoice.di3"},
        // A folder whose name begins like the program's is not inside it.
        {"/opt/orvanta2/Invoice.di3", "/opt/orvanta/", "/opt/orvanta2/Invoice.di3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TvrNewItemForm::ParentReportName(c.Path, c.Folder), c.Expected) << c.Path;
}

TEST_F(NewItemTest, InheritingSetsTheParentReport) {
    // A template outside the program's folder is inherited by its absolute path; one inside it
    // by its path from there.
    const std::filesystem::path inside =
        std::filesystem::path(Report->GetApplicationFolder()) /
        ("vrnewitem-templates-" + std::to_string(::getpid()));
    std::filesystem::create_directories(inside);
    WriteTemplate(Path("Outside.di3"), u"Outside");
    WriteTemplate((inside / "Inside.di3").string(), u"Inside");
    // A template of the same relative name beside the report's former file is not the one meant.
    std::filesystem::create_directories(Dir / inside.filename());
    // The report's former file lies in Dir, so the relative parent name would also fit this copy
    // if it were resolved from there. The three templates hold different texts, so the memo shows
    // which file was read.
    WriteTemplate((Dir / inside.filename() / "Inside.di3").string(), u"Beside the former file");
    TStringList list;
    list.Add(Path("Outside.di3"));
    list.Add((inside / "Inside.di3").string());
    // The folder is cleared so that the templates come from the list event below, which can offer
    // files from two folders at once.
    Form->TemplateFolder.clear();
    TvrDesigner component(nullptr);
    component.OnGetTemplateList = [&](TStrings* l) { l->Assign(list); };
    struct Case {
        const char* File;
        String Parent;
        const char16_t* Text;
    } cases[] = {
        {"Outside.di3", Path("Outside.di3"), u"Outside"},
        {"Inside.di3", inside.filename().string() + "/Inside.di3", u"Inside"},
    };
    for (const Case& c : cases) {
        // Set again in each pass because the load clears it; without it the copy beside the former
        // file would not be put to the test.
        Report->LayoutFileName = Path("mine.di3");
        TScriptedResponder user;
        TInteractionScope scope(user);
        NewItem(user, [&](TvrNewItemForm* d) {
            ChooseTemplate(d, c.File, true);
            return mrOk;
        });
        EXPECT_EQ(Report->ParentReport(), c.Parent) << c.File;
        ASSERT_TRUE(TemplateMemo()) << c.File;
        EXPECT_EQ(TemplateMemo()->Memo()->Text(), WideString(c.Text) + u"\r\n");
        // Having the right text is not enough: the memo must also be marked as coming from the
        // parent report, unlike after a plain template load.
        EXPECT_TRUE(TemplateMemo()->IsInherited()) << c.File;
        EXPECT_TRUE(Report->LayoutFileName.empty());
        EXPECT_EQ(user.Requests().size(), 1u) << c.File;
    }
    // This folder lies in the program's folder, outside Dir, so TearDown does not remove it.
    std::filesystem::remove_all(inside);
}

// The save question comes first, as for a new report: Cancel does nothing, No goes on, Yes saves
// and goes on.
struct NewItemAskCase {
    // Answer is the button pressed on the save question; DialogShown and Saved say whether the New
    // Items dialog must follow and whether mine.di3 must exist afterwards.
    const char* Name;
    int Answer;
    bool DialogShown;
    bool Saved;
};

class NewItemAsks : public NewItemTest, public ::testing::WithParamInterface<NewItemAskCase> {};

TEST_P(NewItemAsks, AModifiedReportAsksTheSaveQuestionFirst) {
    Report->LayoutFileName = Path("mine.di3");
    Form->SetModified(true);
    TScriptedResponder user;
    TInteractionScope scope(user);
    // Queued before the dialog's handler because the question has to come first.
    user.Answer(GetParam().Answer);
    bool shown = false;
    // After Cancel no dialog may open, so no handler is queued; one left over would also break the
    // Pending check at the end.
    if (GetParam().Answer != IDCANCEL)
        user.Form([&](TCustomForm*) {
            shown = true;
            return mrCancel;
        });
    Form->NewItemCmd->Execute();
    ASSERT_FALSE(user.Requests().empty());
    // The question, "Save changes to mine.di3?", shows the file name without its folder.
    EXPECT_EQ(user.Requests()[0].Text, "保存修改到 mine.di3?");
    EXPECT_EQ(shown, GetParam().DialogShown);
    // SetUp created the folder empty, so the file can exist only if the answer led to a save.
    EXPECT_EQ(FileExists(Path("mine.di3")), GetParam().Saved);
    // Zero means that every queued answer and handler was used, so no expected prompt was left
    // out.
    EXPECT_EQ(user.Pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, NewItemAsks,
                         ::testing::Values(NewItemAskCase{"Cancel", IDCANCEL, false, false},
                                           NewItemAskCase{"No", IDNO, true, false},
                                           NewItemAskCase{"Yes", IDYES, true, true}),
                         [](const auto& info) { return String(info.param.Name); });

TEST_F(NewItemTest, TheCommandFollowsTheNewReportRestriction) {
    TvrDesigner component(nullptr);
    component.Restrictions.Include(drDontCreateReport);
    TScriptedResponder user;
    TInteractionScope scope(user);
    // Calls the form's method directly instead of going through NewItemCmd. The form is unmodified
    // and nothing is queued, so an empty request list means that the dialog did not open.
    Form->NewItem();
    EXPECT_TRUE(user.Requests().empty());
}

} // namespace
