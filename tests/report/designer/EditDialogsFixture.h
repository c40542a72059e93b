// The report of the designer fixture with a page holding the data band MasterData1 over vrDM and
// a text object on it, a stand-in designer owning the dialogs whose expression editor answers
// from a queue, and a responder playing the user.
#pragma once

#include "DesignerFixture.h"
#include "StandInDesigner.h"
#include "gui/Interaction.h"
#include "report/designer/vrEditCommon.h"
#include "report/vrClass.h"

#include <deque>

class EditorDesigner : public TStandInDesigner {
public:
    using TStandInDesigner::TStandInDesigner;
    // The expression editor's answers, in order; each call records the expression it opened on.
    std::deque<String> Answers;
    std::vector<String> Asked;
    String InsertExpression(const String& e) override {
        Asked.push_back(e);
        if (Answers.empty()) return String();
        String a = Answers.front();
        Answers.pop_front();
        return a;
    }
};

class EditDialogsTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        Report->IniFile = Dir.File("designer.ini");
        Houses->Open(); // its fields are listed
        Page = new TvrReportPage(Report.get());
        Band = new TvrDataBand(Page);
        Band->SetName("MasterData1");
        Band->SetDataSet(vrDM);
        Memo = new TvrMemoView(Band);
        Memo->SetName("Memo1");
        Designer = std::make_unique<EditorDesigner>(Report.get());
        Designer->DesignerObjects = {Page, Band, Memo};
        vrMemoEditorSettings() = TvrMemoEditorSettings();
    }
    void TearDown() override {
        Designer.reset();
        DesignerTest::TearDown();
    }

    TScriptedResponder User;
    TInteractionScope Scope{User};
    TvrReportPage* Page = nullptr;
    TvrDataBand* Band = nullptr;
    TvrMemoView* Memo = nullptr;
    std::unique_ptr<EditorDesigner> Designer;
};
