// The report options dialog in the designer window, played through the responder: the printer
// list with its ports, copies that are no whole number, the host's password, inheritance from a
// template of the template folder and detaching it again, the folder of templates, and the
// description written back.
#include "../../TempDir.h"
#include "PaperPrinter.h"

#include "gui/Bitmap.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/Interaction.h"
#include "gui/Picture.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEditOptions.h"
#include "report/designer/vrEditPicture.h"
#include "report/designer/vrEditReport.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/Registry.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Two printers: "Office" on the port "LPT1:" (current) and "Plain" without a port.
class TwoPrintersScope {
public:
    // Both setters hand back what was set before, which is kept for the destructor. Fill comes
    // last because it rebuilds the printer list from the new reader and maker.
    TwoPrintersScope() {
        FReader = TvrPrinters::SetNamesReader([] { return TvrPrinterNames{{"Office", "Plain"}, "Office"}; });
        FMaker = TvrPrinters::SetPrinterMaker([](const String& name, const String&) {
            return std::make_unique<TPaperPrinter>(name, name == "Office" ? "LPT1:" : "");
        });
        GetPrinters().Fill();
    }
    // The list is filled again after the originals are back, or the two made-up printers would
    // stay in it for later tests.
    ~TwoPrintersScope() {
        TvrPrinters::SetNamesReader(FReader);
        TvrPrinters::SetPrinterMaker(FMaker);
        GetPrinters().Fill();
    }

private:
    TvrPrinterNamesReader FReader;
    TvrPrinterMaker FMaker;
};

// Opens the report options in a live designer form, with two made-up printers and a template
// folder holding one saved report. SetUp writes the template, builds the form and clears its
// modified flag; Run plays the user in the dialog; the tests then read the report, the form and
// the printer list.
class ReportOptions : public ::testing::Test {
protected:
    void SetUp() override {
        vrDesignerStartUp();
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        // The folder has to exist before the template is saved into it.
        ForceDirectories(TemplateDir());
        // The template: a page with one text object of its own.
        {
            // This report lives only for the block. What the tests use later is the file it leaves
            // behind.
            TvrReport base(nullptr);
            auto* page = new TvrReportPage(&base);
            page->SetName("Page1");
            auto* memo = new TvrMemoView(page);
            // The name is the template's mark: a report in which "BaseMemo" can be found has taken
            // over the template's objects.
            memo->SetName("BaseMemo");
            memo->SetBounds(20, 20, 100, 20);
            base.SaveToFile(TemplateFile());
        }
        Report = std::make_unique<TvrReport>(nullptr);
        Report->IniFile = Dir.File("designer.ini");
        Form = new TvrDesignerForm(nullptr, Report.get(), false);
        Form->Show();
        Form->NewReport();
        Form->TemplateFolder = TemplateDir();
        // Cleared last, so a modified flag seen later comes from the dialog and not from setting
        // up.
        Form->SetModified(false);
    }
    void TearDown() override {
        // The form works on the report through a raw pointer, so it has to go first.
        delete Form;
        Form = nullptr;
        Report.reset();
        TRegistry::SetStorageFile("");
    }
    String TemplateDir() const { return Dir.File("templates"); }
    String TemplateFile() const { return Dir.File("templates/base.di3"); }
    // The report options command with the user's play on the dialog.
    void Run(std::function<int(TvrReportEditorForm*)> play) {
        // The scope has to last for the whole command, because the dialog is shown and closed
        // inside Execute.
        TInteractionScope scope(User);
        User.Form([play](TCustomForm* f) { return play(static_cast<TvrReportEditorForm*>(f)); });
        Form->ReportOptionsCmd->Execute();
    }

    TempDir Dir;
    // A member, so it is in place before SetUp builds the form and the dialogs see the two
    // printers from the start.
    TwoPrintersScope Printers;
    TScriptedResponder User;
    std::unique_ptr<TvrReport> Report;
    TvrDesignerForm* Form = nullptr;
};

TEST_F(ReportOptions, ShowsTheReportsOptions) {
    Report->PrintOptions()->Printer = "Plain";
    Report->PrintOptions()->Copies = 3;
    Report->PrintOptions()->Collate = false;
    Report->EngineOptions()->DoublePass = true;
    Report->EngineOptions()->PrintIfEmpty = false;
    TvrReportOptions* o = Report->ReportOptions();
    o->Password = "秘密";
    o->Name = "月报";
    o->Author = "王";
    o->Description()->SetText("一\r\n二");
    o->VersionMajor = "1";
    o->VersionBuild = "7";
    // A date is a whole number of days and a time a fraction of one, so adding them gives one
    // moment. The next line has no fraction and shows as midnight.
    o->CreateDate = EncodeDate(2026, 1, 2) + EncodeTime(3, 4, 5, 0);
    o->LastChange = EncodeDate(2026, 2, 3);
    Run([](TvrReportEditorForm* f) {
        EXPECT_EQ(f->Caption(), "报表设置");
        // Entry 0 stands for the default printer, so "Office" is 1 and "Plain" is 2.
        EXPECT_EQ(f->PrinterLB->ItemIndex(), 2);
        EXPECT_EQ(f->CopiesE->Text(), "3");
        EXPECT_FALSE(f->CollateCB->Checked());
        EXPECT_TRUE(f->DoublePassCB->Checked());
        EXPECT_FALSE(f->PrintIfEmptyCB->Checked());
        EXPECT_TRUE(f->PasswordE->Enabled());
        EXPECT_EQ(f->PasswordE->Text(), "秘密");
        // Only the display is masked; the edit's text still holds the password itself.
        EXPECT_EQ(f->PasswordE->PasswordChar(), '*');
        EXPECT_EQ(f->NameE->Text(), "月报");
        EXPECT_EQ(f->AuthorE->Text(), "王");
        EXPECT_EQ(f->DescriptionM->Lines()->Count(), 2);
        EXPECT_EQ(f->MajorE->Text(), "1");
        EXPECT_EQ(f->BuildE->Text(), "7");
        EXPECT_EQ(f->CreatedValueL->Caption(), "2026-01-02 03:04:05");
        EXPECT_EQ(f->ChangedValueL->Caption(), "2026-02-03 00:00:00");
        EXPECT_TRUE(f->KeepRB->Checked());
        return mrCancel;
    });
    // Showing the options and cancelling must not count as a change to the report.
    EXPECT_FALSE(Form->Modified());
}

TEST_F(ReportOptions, PrinterEntriesShowTheirPorts) {
    Run([](TvrReportEditorForm* f) {
        EXPECT_EQ(f->PrinterLB->Items()->Count(), 3);
        EXPECT_EQ(f->PrinterEntryText(0), "预设");
        // A port is added only where there is one, which is why "Plain" shows its bare name.
        EXPECT_EQ(f->PrinterEntryText(1), "Office 在 LPT1:");
        EXPECT_EQ(f->PrinterEntryText(2), "Plain");
        f->PrinterLB->SetItemIndex(2);
        return mrOk;
    });
    EXPECT_EQ(Report->PrintOptions()->Printer, "Plain");
    // The printer list has no default entry, so entry 2 of the dialog is printer 1 here. OK
    // switches the active printer as well as storing the name.
    EXPECT_EQ(GetPrinters().ActivePrinterIndex(), 1);
    EXPECT_TRUE(Form->Modified());
    Run([](TvrReportEditorForm* f) {
        f->PrinterLB->SetItemIndex(0);
        return mrOk;
    });
    // The default printer is stored under the caption of its entry.
    EXPECT_EQ(Report->PrintOptions()->Printer, "预设");
}

TEST_F(ReportOptions, APrinterNotInstalledOpensWithNoneSelectedAndOkKeepsIt) {
    Report->PrintOptions()->Printer = "Gone";
    Run([](TvrReportEditorForm* f) {
        // The unknown name matches no entry. OK with nothing selected has to leave the stored name
        // alone, or opening the dialog on a machine without that printer would lose it.
        EXPECT_EQ(f->PrinterLB->ItemIndex(), -1);
        return mrOk;
    });
    EXPECT_EQ(Report->PrintOptions()->Printer, "Gone");
}

TEST_F(ReportOptions, CopiesThatAreNoWholeNumberKeepTheDialogOpenAndWriteNothing) {
    Report->PrintOptions()->Printer = "Office";
    Report->PrintOptions()->Copies = 2;
    // A fraction, an empty edit and a word: three ways of not being a whole number.
    for (const char* typed : {"2.5", "", "two"}) {
        SCOPED_TRACE(typed);
        // The requests of the last round are dropped, since the count below is per round.
        User.Clear();
        TInteractionScope scope(User);
        User.Form([typed](TCustomForm* form) {
                auto* f = static_cast<TvrReportEditorForm*>(form);
                // Valid changes made next to the bad copies. The checks below want the old printer
                // and a single pass, so the copies have to be read before anything is written.
                f->PrinterLB->SetItemIndex(2);
                f->DoublePassCB->SetChecked(true);
                f->CopiesE->SetText(typed);
                return mrOk;
            })
            .Answer(mrOk)
            .Form([typed](TCustomForm* form) {
                // The dialog comes back with the text as typed, not reset to the stored 2.
                EXPECT_EQ(static_cast<TvrReportEditorForm*>(form)->CopiesE->Text(), typed);
                return mrCancel;
            });
        Form->ReportOptionsCmd->Execute();
        ASSERT_EQ(User.Requests().size(), 3u);
        EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::MessageBox);
        EXPECT_NE(User.Requests()[1].Text.find("复印份数"), String::npos) << User.Requests()[1].Text;
        EXPECT_EQ(Report->PrintOptions()->Printer, "Office");
        EXPECT_EQ(Report->PrintOptions()->Copies, 2);
        EXPECT_FALSE(Report->EngineOptions()->DoublePass);
        EXPECT_FALSE(Form->Modified());
    }
    Run([](TvrReportEditorForm* f) {
        // Spaces around the number are accepted, so " 4 " is stored as 4.
        f->CopiesE->SetText(" 4 ");
        return mrOk;
    });
    EXPECT_EQ(Report->PrintOptions()->Copies, 4);
}

TEST_F(ReportOptions, AHostPasswordCanBeNeitherSeenNorChanged) {
    Report->ReportOptions()->Password = "own";
    Report->ReportOptions()->HostPassword = "host";
    Run([](TvrReportEditorForm* f) {
        EXPECT_FALSE(f->PasswordE->Enabled());
        EXPECT_EQ(f->PasswordE->Text(), "");
        // Setting the text from code works on a disabled edit, so this checks that OK itself skips
        // the password while a host password is set.
        f->PasswordE->SetText("typed");
        return mrOk;
    });
    EXPECT_EQ(Report->ReportOptions()->Password, "own");
    // Without a host password the same edit is open again and its text is stored.
    Report->ReportOptions()->HostPassword.clear();
    Run([](TvrReportEditorForm* f) {
        f->PasswordE->SetText("new");
        return mrOk;
    });
    EXPECT_EQ(Report->ReportOptions()->Password, "new");
}

TEST_F(ReportOptions, InheritingFromATemplateAndDetachingAgain) {
    Run([this](TvrReportEditorForm* f) {
        EXPECT_EQ(f->StateL->Caption(), "报表不是继承的.");
        EXPECT_FALSE(f->DetachRB->Enabled());
        EXPECT_EQ(f->FolderE->Text(), TemplateDir());
        EXPECT_EQ(f->TemplatesLV->ViewStyle(), vsIcon);
        EXPECT_EQ(f->TemplatesLV->ShownImages()->Width(), 32);
        EXPECT_EQ(f->TemplatesLV->ItemCount(), 1);
        EXPECT_EQ(f->TemplatesLV->Items(0)->Caption(), "base.di3");
        EXPECT_EQ(f->TemplatesLV->Items(0)->ImageIndex(), 5);
        // Both steps are needed: the selected template says what to inherit from, and the radio
        // button says to do it.
        f->TemplatesLV->SetItemIndex(0);
        f->InheritRB->SetChecked(true);
        f->NameE->SetText("继承的");
        return mrOk;
    });
    EXPECT_EQ(Report->ParentReport(), TemplateFile());
    TvrComponent* inherited = Report->FindObject("BaseMemo");
    ASSERT_NE(inherited, nullptr);
    // The object arrives from the template file and is marked as inherited, unlike one the report
    // made itself.
    EXPECT_TRUE(inherited->IsInherited());
    // The report's own bands stay, the designer shows the report again.
    EXPECT_NE(Report->FindObject("MasterData1"), nullptr);
    EXPECT_NE(Form->Page(), nullptr);
    EXPECT_TRUE(Form->Modified());
    EXPECT_EQ(Report->ReportOptions()->Name, "继承的");

    Run([this](TvrReportEditorForm* f) {
        // The second dialog reads the parent that the first one stored, and only now can the
        // report be detached.
        EXPECT_EQ(f->StateL->Caption(), "报表是从基本报表继承的: " + TemplateFile());
        EXPECT_TRUE(f->DetachRB->Enabled());
        f->DetachRB->SetChecked(true);
        return mrOk;
    });
    EXPECT_EQ(Report->ParentReport(), "");
    // Looked up again rather than reusing the old pointer. Detaching clears the parent but keeps
    // the object, which now counts as the report's own.
    inherited = Report->FindObject("BaseMemo");
    ASSERT_NE(inherited, nullptr);
    EXPECT_FALSE(inherited->IsInherited());
}

TEST_F(ReportOptions, InheritWithoutATemplateChangesNothing) {
    // Counted beforehand, so that an object added or lost shows even when its name is not known.
    const size_t objects = Report->AllObjects().size();
    Run([](TvrReportEditorForm* f) {
        // The radio button is set but no template is selected. OK then closes the dialog without
        // touching the report.
        f->InheritRB->SetChecked(true);
        return mrOk;
    });
    EXPECT_EQ(Report->ParentReport(), "");
    EXPECT_EQ(Report->AllObjects().size(), objects);
    EXPECT_EQ(Report->FindObject("BaseMemo"), nullptr);
}

TEST_F(ReportOptions, TheTemplateFolderChangesOnlyToAFolderThatExists) {
    const String other = Dir.File("other");
    ForceDirectories(other);
    TInteractionScope scope(User);
    User.Form([this, other](TCustomForm* form) {
        auto* f = static_cast<TvrReportEditorForm*>(form);
        // Enter on a folder that does not exist keeps the list and the folder.
        f->FolderE->SetText(Dir.File("missing"));
        // Plays the Enter key in the folder edit.
        f->FolderEntered();
        EXPECT_EQ(f->TemplatesLV->ItemCount(), 1);
        EXPECT_EQ(Form->TemplateFolder, TemplateDir());
        // The folder browser opens on the typed folder; the one chosen is listed.
        f->FolderE->SetText(TemplateDir());
        // The click opens the folder browser, which takes the folder queued below. That one is
        // empty, so the list goes to 0 templates.
        f->FolderB->Click();
        EXPECT_EQ(f->FolderE->Text(), other);
        EXPECT_EQ(f->TemplatesLV->ItemCount(), 0);
        // Enter on an existing folder lists it.
        f->FolderE->SetText(TemplateDir());
        f->FolderEntered();
        EXPECT_EQ(f->TemplatesLV->ItemCount(), 1);
        return mrCancel;
    });
    // Queued after the play but before the command, so it is waiting when the play clicks the
    // browse button.
    User.File(other);
    Form->ReportOptionsCmd->Execute();
    ASSERT_GE(User.Requests().size(), 2u);
    EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::SelectDirectory);
    EXPECT_EQ(User.Requests()[1].Caption, "Select folder");
    // The browser has to start on the folder typed in the edit.
    EXPECT_EQ(User.Requests()[1].Value, TemplateDir());
    EXPECT_EQ(Form->TemplateFolder, TemplateDir());
}

TEST_F(ReportOptions, TheDescriptionIsWrittenBack) {
    Run([](TvrReportEditorForm* f) {
        f->NameE->SetText("季报");
        f->AuthorE->SetText("李");
        // The line break at the end does not start a third line, so two lines are stored.
        f->DescriptionM->Lines()->SetText("甲\r\n乙\r\n");
        f->MajorE->SetText("2");
        f->MinorE->SetText("3");
        f->ReleaseE->SetText("4");
        f->BuildE->SetText("5");
        f->CollateCB->SetChecked(false);
        f->PrintIfEmptyCB->SetChecked(false);
        return mrOk;
    });
    TvrReportOptions* o = Report->ReportOptions();
    EXPECT_EQ(o->Name, "季报");
    EXPECT_EQ(o->Author, "李");
    EXPECT_EQ(o->Description()->Count(), 2);
    EXPECT_EQ(o->Description()->Strings(1), "乙");
    // The parts are strings, so adding them joins them: "2", "3", "4" and "5" in order. Two edits
    // mixed up would give another sequence.
    EXPECT_EQ(o->VersionMajor + o->VersionMinor + o->VersionRelease + o->VersionBuild, "2345");
    EXPECT_FALSE(Report->PrintOptions()->Collate);
    EXPECT_FALSE(Report->EngineOptions()->PrintIfEmpty);
}

TEST_F(ReportOptions, BrowseShowsThePictureEditorsResultAndOkStoresIt) {
    TBitmap large(400, 300);
    TInteractionScope scope(User);
    User.Form([this, &large](TCustomForm* form) {
        auto* f = static_cast<TvrReportEditorForm*>(form);
        // The answer for the picture editor is queued inside the running play, just before the
        // click that opens it.
        User.Form([&large](TCustomForm* editor) {
            static_cast<TvrPictureEditorForm*>(editor)->Image1->Picture()->SetGraphic(&large);
            return mrOk;
        });
        f->BrowseB->Click();
        EXPECT_EQ(f->PictureImg->Picture()->Width(), 400);
        // Larger than its frame: stretched.
        EXPECT_TRUE(f->PictureImg->Stretch());
        return mrOk;
    });
    Form->ReportOptionsCmd->Execute();
    // The picture was so far only in the dialog; OK puts it into the report at its full size, not
    // at that of the frame.
    EXPECT_EQ(Report->ReportOptions()->Picture()->Width(), 400);
    EXPECT_EQ(Report->ReportOptions()->Picture()->Height(), 300);
}

TEST_F(ReportOptions, BothDialogsAnswerF1WithTheirHelpTopic) {
    std::vector<String> topics;
    // The viewer is shared by the whole program, so the previous one is kept and put back below.
    // Otherwise a later F1 would call a lambda whose topics list is gone.
    TvrHelpViewer previous =
        SetHelpViewer([&](const String&, const String& topic) { topics.push_back(topic); });
    TvrReportEditorForm report(Form);
    TvrOptionsEditor options(Form);
    for (TForm* d : std::initializer_list<TForm*>{&report, &options}) {
        // A variable because KeyDown may change it: a key that has been handled comes back as 0.
        // It is set anew for each dialog.
        Word key = VK_F1;
        d->KeyDown(key, {});
        EXPECT_EQ(key, 0) << d->ClassName();
    }
    SetHelpViewer(previous);
    EXPECT_EQ(topics.size(), 2u);
}

TEST_F(ReportOptions, TheCommandFollowsTheRestrictions) {
    // The fixture's form was built without restrictions. It makes way for one created after the
    // component has been given them.
    delete Form;
    TvrDesigner component(nullptr);
    component.Restrictions.Include(drDontChangeReportOptions);
    Form = new TvrDesignerForm(nullptr, Report.get(), false);
    EXPECT_FALSE(Form->ReportOptionsCmd->Enabled());
    // The restriction covers the report's options only; the designer's own stay open.
    EXPECT_TRUE(Form->OptionsCmd->Enabled());
    // Deleted here while the component is still alive, and set to null so that TearDown does not
    // delete it a second time.
    delete Form;
    Form = nullptr;
}

} // namespace
