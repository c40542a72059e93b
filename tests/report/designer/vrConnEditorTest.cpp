// The named connections editor over a registry of the test's own: reading both roots, moving a
// connection between them, what Esc and the title-bar close keep, deleting and editing rows.
#include "DataTreeFixture.h"

#include "gui/ComCtrls.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrConnEditor.h"

namespace {
const char* const Key = "\\Software\\Vure Vuviror\\Connections";

// Each value of the key as "name=string"; "(none)" when the key does not exist.
std::vector<String> Values(HKEY root) {
    // An empty vector means the key exists but holds no values, so the tests can tell a key left
    // empty from one that was never created. Opening read-only keeps this check from creating the
    // key itself.
    TRegistry registry;
    registry.SetRootKey(root);
    if (!registry.OpenKeyReadOnly(Key)) return {"(none)"};
    TStringList names;
    registry.GetValueNames(names);
    std::vector<String> values;
    for (int i = 0; i < names.Count(); ++i)
        values.push_back(names[i] + "=" + registry.ReadString(names[i]));
    return values;
}

// Creates the key when it is missing. A failed ASSERT_TRUE leaves this helper alone, not the
// calling test, and it compiles here because the function returns void.
void Write(HKEY root, const char* name, const char* text) {
    TRegistry registry;
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey(Key, true));
    registry.WriteString(name, text);
}

// Joins the caption and the sub-items with "|", so one comparison covers name, root, type and
// connection string, as in "Main|System|ADO Database|db=1".
std::vector<String> ListRows(TListView* list) {
    std::vector<String> rows;
    for (int i = 0; i < list->ItemCount(); ++i) {
        TListItem* item = list->Items(i);
        String row = item->Caption();
        for (int s = 0; s < item->SubItems()->Count(); ++s)
            row += "|" + item->SubItems()->Strings(s);
        rows.push_back(row);
    }
    return rows;
}

// A modal showing of the editor played by the handler.
void Play(TvrReport* report, std::function<void(TvrConnEditorForm*)> play) {
    // The scope must be open before ShowModal, because the responder plays the window in place of
    // a user. The handler returns the form's own ModalResult, so whatever play did last (OK, Esc
    // or Close) decides how the showing ends.
    TScriptedResponder responder;
    TInteractionScope scope(responder);
    responder.Form([&](TCustomForm* f) {
        play(static_cast<TvrConnEditorForm*>(f));
        return int(f->ModalResult());
    });
    TvrConnEditorForm form(nullptr);
    form.Report = report;
    form.ShowModal();
}
} // namespace

using ConnEditorTest = DataTreeTest;

TEST_F(ConnEditorTest, EmptyRegistryGivesAnEmptyListAndClosingLeavesBothKeysEmpty) {
    Play(Report.get(), [](TvrConnEditorForm* form) {
        EXPECT_EQ(0, form->ConnLV->ItemCount());
        form->OKB->Click();
    });
    EXPECT_EQ(std::vector<String>{}, Values(HKEY_LOCAL_MACHINE));
    EXPECT_EQ(std::vector<String>{}, Values(HKEY_CURRENT_USER));
}

TEST_F(ConnEditorTest, SystemToUserMovesTheValueAndEscSaves) {
    Write(HKEY_LOCAL_MACHINE, "Main", "db=1");
    Write(HKEY_LOCAL_MACHINE, "Stock", "db=2");
    Write(HKEY_CURRENT_USER, "Mine", "db=3");
    TScriptedResponder itemAnswers;
    Play(Report.get(), [&](TvrConnEditorForm* form) {
        // Rows of the machine root come first and those of the user root follow, so index 0 below
        // is "Main".
        EXPECT_EQ((std::vector<String>{"Main|System|ADO Database|db=1", "Stock|System|ADO Database|db=2",
                                       "Mine|User|ADO Database|db=3"}),
                  ListRows(form->ConnLV));
        form->ConnLV->SetItemIndex(0);
        // The item window opens while the editor is still being shown, so it needs a responder of
        // its own. The inner scope lasts until the end of this lambda.
        TScriptedResponder inner;
        TInteractionScope scope(inner);
        inner.Form([](TCustomForm* f) {
            auto* edit = static_cast<TvrConnectionItemEdit*>(f);
            EXPECT_EQ("Main", edit->NameE->Text());
            EXPECT_TRUE(edit->SystemRB->Checked());
            EXPECT_EQ("db=1", edit->ConnE->Text());
            edit->UserRB->SetChecked(true);
            edit->ConnE->SetText("db=9");
            return int(mrOk);
        });
        form->EditConnection();
        // Changing the root rewrites the row where it stands: "Main" stays at index 0, although a
        // fresh reading of the registry would list it after "Stock".
        EXPECT_EQ("Main|User|ADO Database|db=9", ListRows(form->ConnLV)[0]);
        SimulateKey(form, VK_ESCAPE);
    });
    // Saving has to remove "Main" from the machine root as well as write it to the user root;
    // otherwise the connection would exist twice.
    EXPECT_EQ((std::vector<String>{"Stock=db=2"}), Values(HKEY_LOCAL_MACHINE));
    EXPECT_EQ((std::vector<String>{"Main=db=9", "Mine=db=3"}), Values(HKEY_CURRENT_USER));
}

TEST_F(ConnEditorTest, TitleBarCloseDiscardsTheChanges) {
    Write(HKEY_CURRENT_USER, "Mine", "db=3");
    Play(Report.get(), [](TvrConnEditorForm* form) {
        // Deleting the row touches the list and not the registry. The stored value survives
        // because Close ends the showing without saving.
        form->ConnLV->DeleteItem(0);
        form->Close();
    });
    EXPECT_EQ((std::vector<String>{"Mine=db=3"}), Values(HKEY_CURRENT_USER));
}

TEST_F(ConnEditorTest, NewRowDeleteAnsweredNoKeepsTheRow) {
    Play(Report.get(), [](TvrConnEditorForm* form) {
        TScriptedResponder inner;
        TInteractionScope scope(inner);
        inner.Form([](TCustomForm* f) {
            auto* edit = static_cast<TvrConnectionItemEdit*>(f);
            EXPECT_TRUE(edit->SystemRB->Checked());
            EXPECT_EQ("", edit->NameE->Text());
            edit->NameE->SetText("Fresh");
            edit->ConnE->SetText("db=5");
            return int(mrOk);
        });
        form->NewConnection();
        ASSERT_EQ(1, form->ConnLV->ItemCount());
        EXPECT_EQ(0, form->ConnLV->ItemIndex());
        // The answer has to be queued before DeleteConnection asks its question. No keeps the row,
        // and the same call with Yes then removes it.
        inner.Answer(IDNO);
        form->DeleteConnection();
        EXPECT_EQ("Delete connection Fresh?", inner.Requests().back().Text);
        EXPECT_EQ(1, form->ConnLV->ItemCount());
        inner.Answer(IDYES);
        form->DeleteConnection();
        EXPECT_EQ(0, form->ConnLV->ItemCount());
        // A name typed into the item window is dropped on cancel, so no row appears.
        inner.Form([](TCustomForm* f) {
            static_cast<TvrConnectionItemEdit*>(f)->NameE->SetText("Again");
            return int(mrCancel);
        });
        form->NewConnection();
        EXPECT_EQ(0, form->ConnLV->ItemCount());
        form->OKB->Click();
    });
    EXPECT_EQ(std::vector<String>{}, Values(HKEY_LOCAL_MACHINE));
}

TEST_F(ConnEditorTest, EditOnlyOnAdoRowsAndConnectionButtonNeedsTheEvent) {
    Play(Report.get(), [](TvrConnEditorForm* form) {
        // The row is built by hand because its type column must differ from "ADO Database", which
        // is what makes EditConnection ignore it.
        TListItem* item = form->ConnLV->AddItem();
        item->SetCaption("Odd");
        item->SubItems()->Add("System");
        item->SubItems()->Add("Other");
        item->SubItems()->Add("x");
        form->ConnLV->SetItemIndex(0);
        TScriptedResponder inner; // no answer: an item window would raise
        TInteractionScope scope(inner);
        form->EditConnection();
        EXPECT_EQ(0u, inner.Requests().size());
        form->OKB->Click();
    });
    // The hand-made row is listed under "System", yet OK writes no value for it to the machine
    // root.
    EXPECT_EQ(std::vector<String>{}, Values(HKEY_LOCAL_MACHINE));

    // The item window is used here without being shown. With no OnEditConnection handler the
    // button leaves the text alone; with one, the handler gets the current string and its result
    // replaces it, so "old" becomes "old;new".
    TvrConnectionItemEdit edit(nullptr);
    edit.Report = Report.get();
    edit.ConnE->SetText("old");
    edit.ConnBClick();
    EXPECT_EQ("old", edit.ConnE->Text());
    Report->OnEditConnection = [](const String& s) { return s + ";new"; };
    edit.ConnB->Click();
    EXPECT_EQ("old;new", edit.ConnE->Text());
}
