// The variables editor over the designer fixture: the tree of categories and variables, new names,
// renaming, deleting, the expression memo, the list editor, variables files, OK and Cancel, the
// data tree and the splitters kept between openings.
#include "DataTreeFixture.h"

#include "gui/ComCtrls.h"
#include "gui/ControlInput.h"
#include "gui/ExtCtrls.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrEditStrings.h"
#include "report/designer/vrEditVariables.h"
#include "report/vrVariables.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/SysUtils.h"

#include <fstream>

namespace {
// The items of a collection as "name=value".
std::vector<String> VarItems(const TvrVariables* variables) {
    std::vector<String> items;
    for (int i = 0; i < variables->Count(); ++i)
        items.push_back(variables->GetItem(i)->Name + "=" + VarToStr(variables->GetItem(i)->Value));
    return items;
}

// The tree as indented lines: "+" for a category node, "-" for a variable node.
std::vector<String> VarTreeLines(TvrVarEditorForm& form) {
    std::vector<String> lines;
    for (TTreeNode* n = form.RootNode(); n; n = n->GetNext()) {
        // The root is neither a category nor a variable and gets no mark. A node's level gives the
        // indent, so a variable has two blanks inside a category and one outside.
        const char* mark = TvrVarEditorForm::IsCategoryNode(n) ? "+" : TvrVarEditorForm::IsVariableNode(n) ? "-" : "";
        lines.push_back(String(static_cast<size_t>(n->Level()), ' ') + mark + n->Text());
    }
    return lines;
}

// Gives the first match from the top and skips the root, or null when there is none. A category
// and a variable can show the same text; the category is found if it stands higher in the tree.
TTreeNode* VarNode(TvrVarEditorForm& form, const String& text) {
    for (TTreeNode* n = form.RootNode(); n; n = n->GetNext())
        if (n->Text() == text && n != form.RootNode()) return n;
    return nullptr;
}

// Calls the tree's key handler directly instead of sending a key message, so only that handler is
// tested.
void VarTreeKey(TvrVarEditorForm& form, Word key) {
    form.VarTree->OnKeyDown(form.VarTree, key, TShiftState());
}

// A failed ASSERT leaves only this helper, and the calling test goes on. The node stays selected
// afterwards, so callers can read its text from Selected. Passing false to EndEdit accepts the
// typed name.
void RenameVarNode(TvrVarEditorForm& form, const String& from, const String& to) {
    TTreeNode* node = VarNode(form, from);
    ASSERT_TRUE(node) << from;
    form.VarTree->SetSelected(node);
    form.EditB->Click();
    ASSERT_TRUE(form.VarTree->IsEditing());
    form.VarTree->SetEditorText(to);
    node->EndEdit(false);
}

void WriteVarFile(const String& file, const char* text) {
    // Binary mode keeps the line ends as written. The stream closes on return, so the file is
    // complete when the form loads it.
    std::ofstream out(file, std::ios::binary);
    out << text;
}
} // namespace

class VarEditorTest : public DataTreeTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as it prepares the fixture that the next line uses. The
        // settings file lies in the test's directory, so positions saved by the form can be read
        // back from there.
        DataTreeTest::SetUp();
        Report->IniFile = Dir.File("designer.ini");
    }
    // Opens the editor modally; the handler plays the user and gives the modal result.
    bool Edit(std::function<int(TvrVarEditorForm&)> play) {
        // Queued before vrEditVariables, which returns only when the form has closed. Handlers
        // that click OkB or CancelB, or send a closing key, return mrNone and leave the result to
        // that action.
        User.Form([play](TCustomForm* f) { return play(*static_cast<TvrVarEditorForm*>(f)); });
        return vrEditVariables(Designer.get());
    }
    // Declared before Scope, which holds on to it and so has to be destroyed first.
    TScriptedResponder User;
    TInteractionScope Scope{User};
};

TEST_F(VarEditorTest, NewCategoriesAreNumberedAndShownWithoutTheBlank) {
    EXPECT_FALSE(Edit([](TvrVarEditorForm& form) {
        // With no variables the root itself carries this text; it changes to the plain heading as
        // soon as there is an item.
        EXPECT_EQ((std::vector<String>{"(未定义变量)"}), VarTreeLines(form));
        EXPECT_EQ("编辑变量", form.Caption());
        EXPECT_EQ("  运算式:", form.ExprPanel->Caption());
        form.NewVarB->Click(); // no category: nothing
        VarTreeKey(form, VK_INSERT);  // no category: a category
        EXPECT_EQ((std::vector<String>{"变量", " +New Category1"}), VarTreeLines(form));
        form.NewCategoryB->Click();
        EXPECT_EQ((std::vector<String>{"变量", " +New Category1", " +New Category2"}), VarTreeLines(form));
        // A category is stored as an item whose name begins with a blank, which the tree leaves
        // out. This blank is all that tells it from a variable in the collection.
        EXPECT_EQ((std::vector<String>{" New Category1=", " New Category2="}), VarItems(form.Variables()));
        return mrCancel;
    }));
    EXPECT_EQ(0, Report->Variables()->Count());
}

TEST_F(VarEditorTest, NewVariableGoesAfterTheLastVariableOfItsCategory) {
    // The variables listed here get the value 1, as the results below show.
    AddCategory("A", {"x", "y"});
    AddCategory("B", {"z"});
    EXPECT_TRUE(Edit([](TvrVarEditorForm& form) {
        // With A selected, the new variable goes after y and before B, not to the end of the
        // collection. The numbers run on over all categories, so the next ones, both in B, are 2
        // and 3.
        form.VarTree->SetSelected(VarNode(form, "A"));
        form.NewVarB->Click();
        form.VarTree->SetSelected(VarNode(form, "z")); // a variable: its category
        VarTreeKey(form, VK_INSERT);
        form.VarTree->SetSelected(form.RootNode()); // the root: the last category
        form.NewVarB->Click();
        EXPECT_EQ((std::vector<String>{"变量", " +A", "  -x", "  -y", "  -New Variable1", " +B", "  -z",
                                       "  -New Variable2", "  -New Variable3"}),
                  VarTreeLines(form));
        form.OkB->Click();
        return mrNone;
    }));
    EXPECT_EQ((std::vector<String>{" A=", "x=1", "y=1", "New Variable1=", " B=", "z=1", "New Variable2=",
                                   "New Variable3="}),
              VarItems(Report->Variables()));
}

TEST_F(VarEditorTest, RenamingKeepsNamesUnique) {
    AddCategory("A", {"x", "y"});
    AddCategory("B", {});
    struct Case {
        const char* from;
        const char* to;
        const char* shown; // the node's text afterwards
        bool refused;
    };
    // The order matters, since each case starts from the names the one before left. After "x"
    // becomes "A", two nodes show that text; the next case finds the category, which stands first,
    // and renames it to Totals while the variable stays A.
    const Case cases[] = {
        {"x", "y", "x", true},       // used by another variable
        {"x", "Y", "x", true},       // names are compared without case
        {"A", "B", "A", true},       // used by another category
        {"x", "A", "A", false},      // a category's name without the blank is free
        {"A", "Totals", "Totals", false},
        {"y", "Y", "Y", false},      // the same variable in other letters
        {"Y", "Y", "Y", false},      // unchanged
    };
    Edit([&](TvrVarEditorForm& form) {
        for (const Case& c : cases) {
            // Forgets the requests of earlier cases, so one box is expected for a refusal and none
            // for an accepted name.
            User.Clear();
            if (c.refused) User.Answer(mrOk);
            RenameVarNode(form, c.from, c.to);
            EXPECT_EQ(c.shown, form.VarTree->Selected()->Text()) << c.from << ">" << c.to;
            if (c.refused) {
                EXPECT_EQ(1u, User.Requests().size()) << c.from << ">" << c.to;
                if (!User.Requests().empty()) {
                    EXPECT_EQ("名称重复", User.Requests()[0].Text);
                }
            } else {
                EXPECT_TRUE(User.Requests().empty()) << c.from << ">" << c.to;
            }
        }
        EXPECT_EQ((std::vector<String>{" Totals=", "A=1", "Y=1", " B="}), VarItems(form.Variables()));
        form.EditB->Click();
        EXPECT_TRUE(form.VarTree->IsEditing());
        // Moving the selection ends the edit that was open on the variable, so the check below can
        // only fail if EditB opened one on the root.
        form.VarTree->SetSelected(form.RootNode());
        form.EditB->Click(); // never the root
        EXPECT_FALSE(form.VarTree->IsEditing());
        return mrCancel;
    });
}

TEST_F(VarEditorTest, DeletingACategoryDeletesItsVariables) {
    AddCategory("A", {"x", "y"});
    AddCategory("B", {"z"});
    Edit([](TvrVarEditorForm& form) {
        form.VarTree->SetSelected(VarNode(form, "A"));
        // Removes the category's item and the two variables after it, up to the next category.
        VarTreeKey(form, VK_DELETE);
        EXPECT_EQ((std::vector<String>{" B=", "z=1"}), VarItems(form.Variables()));
        form.VarTree->SetSelected(VarNode(form, "z"));
        form.DeleteB->Click();
        form.VarTree->SetSelected(form.RootNode());
        form.DeleteB->Click(); // never the root
        EXPECT_EQ((std::vector<String>{"变量", " +B"}), VarTreeLines(form));
        form.VarTree->SetSelected(VarNode(form, "B"));
        // The last item goes, so the root returns to the text of an empty tree.
        form.DeleteB->Click();
        EXPECT_EQ((std::vector<String>{"(未定义变量)"}), VarTreeLines(form));
        EXPECT_EQ(0, form.Variables()->Count());
        return mrCancel;
    });
    // The report still has A, x, y, B and z, as the form was cancelled.
    EXPECT_EQ(5, Report->Variables()->Count());
}

TEST_F(VarEditorTest, TheMemoShowsAndStoresTheSelectedVariablesExpression) {
    AddCategory("A", {"x", "y"});
    EXPECT_TRUE(Edit([](TvrVarEditorForm& form) {
        form.VarTree->SetSelected(VarNode(form, "x"));
        EXPECT_EQ("1", form.ExprMemo->Text());
        form.ExprMemo->SetText("[Date]");
        // Marks the text as typed by the user, since it was put in by code. The expression is
        // stored when the selection moves on or OK is clicked.
        form.ExprMemo->SetModified(true);
        // Leaving x stores its expression, and the memo is then emptied for the category.
        form.VarTree->SetSelected(VarNode(form, "A"));
        EXPECT_EQ("", form.ExprMemo->Text());
        form.ExprMemo->SetText("not stored"); // a category has no expression
        form.ExprMemo->SetModified(true);
        form.VarTree->SetSelected(VarNode(form, "y"));
        EXPECT_EQ("1", form.ExprMemo->Text());
        form.ExprMemo->SetText("2 * [x]");
        form.ExprMemo->SetModified(true);
        form.OkB->Click(); // stores the pending expression
        return mrNone;
    }));
    EXPECT_EQ((std::vector<String>{" A=", "x=[Date]", "y=2 * [x]"}), VarItems(Report->Variables()));
}

TEST_F(VarEditorTest, TheListEditorTurnsLinesIntoCategoriesAndVariables) {
    AddCategory("A", {"x", "y"});
    Edit([this](TvrVarEditorForm& form) {
        // Leaves an expression pending on y, which must be stored before the list editor rebuilds
        // the items.
        form.VarTree->SetSelected(VarNode(form, "y"));
        form.ExprMemo->SetText("typed");
        form.ExprMemo->SetModified(true);
        User.Form([](TCustomForm* f) {
            TStrings* lines = static_cast<TvrStringsEditorForm*>(f)->Memo->Lines();
            // In the list the blank marks a variable, and a category has none. That is the
            // opposite of the stored names, where the category has the blank.
            EXPECT_EQ("A\r\n x\r\n y\r\n", lines->Text());
            // Here x keeps its 1 and Total is new without a value. The line " X" repeats x in
            // another case and adds nothing, and y moves under the new category Totals with the
            // expression typed before.
            lines->SetText("A\n x\n   \n Total\nTotals\n X\n\n y\n");
            return int(mrOk);
        });
        form.EditListB->Click();
        // The expression typed before is kept; blank lines go; a known name keeps its value, a
        // repeated one gives one item.
        EXPECT_EQ((std::vector<String>{" A=", "x=1", "Total=", " Totals=", "y=typed"}), VarItems(form.Variables()));
        EXPECT_EQ((std::vector<String>{"变量", " +A", "  -x", "  -Total", " +Totals", "  -y"}), VarTreeLines(form));
        // The nodes were made anew, so the selection starts again at the root.
        EXPECT_EQ(form.RootNode(), form.VarTree->Selected());
        return mrCancel;
    });
}

TEST_F(VarEditorTest, VariablesOutsideAnyCategoryAreVariables) {
    // Set without a category, so these become direct children of the root.
    Report->Variables()->SetVariable("u1", Variant(String("2")));
    Report->Variables()->SetVariable("u2", Variant(String("3")));
    Edit([](TvrVarEditorForm& form) {
        EXPECT_EQ((std::vector<String>{"变量", " -u1", " -u2"}), VarTreeLines(form));
        form.VarTree->SetSelected(VarNode(form, "u1"));
        EXPECT_EQ("2", form.ExprMemo->Text());
        form.NewVarB->Click(); // no category: nothing
        EXPECT_EQ(2, form.Variables()->Count());
        RenameVarNode(form, "u1", "v");
        form.VarTree->SetSelected(VarNode(form, "u2"));
        form.DeleteB->Click();
        EXPECT_EQ((std::vector<String>{"v=2"}), VarItems(form.Variables()));
        // Insert on a variable outside any category finds none to add to, so it makes a category,
        // as it does in an empty tree.
        VarTreeKey(form, VK_INSERT); // no category yet: a category
        // Builds the tree again from the collection. The variable stands before the category
        // there, so it stays outside it.
        form.FillTree();
        EXPECT_EQ((std::vector<String>{"变量", " -v", " +New Category1"}), VarTreeLines(form));
        return mrCancel;
    });
}

TEST_F(VarEditorTest, FilesLoadOnlyAsVariablesAndLeaveTheCopyOtherwise) {
    AddCategory("A", {"x"});
    const String saved = Dir.File("saved.dd3");
    const String upper = Dir.File("upper.dd3");
    // The root is accepted with a capital letter, the item without a value becomes the category C,
    // and the element that is not an item is skipped.
    WriteVarFile(upper, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<Variables><item Name=\" C\"/><item Name=\"v\" Value=\"3\"/><other Name=\"w\"/></Variables>\n");
    const String style = Dir.File("style.dd3");
    WriteVarFile(style, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<style Name=\"\"><item Name=\"Style1\"/></style>\n");
    Edit([&](TvrVarEditorForm& form) {
        // Saves A and x before anything else is loaded, for the load at the end of the handler.
        User.File(saved);
        form.SaveB->Click();
        EXPECT_TRUE(FileExists(saved));
        User.File(upper);
        // Loading replaces the items instead of adding to them: A and x are gone afterwards.
        form.LoadB->Click();
        EXPECT_EQ((std::vector<String>{" C=", "v=3"}), VarItems(form.Variables()));
        EXPECT_EQ((std::vector<String>{"变量", " +C", "  -v"}), VarTreeLines(form));
        // Another root, and a file that is not there: the copy stays, the error is shown.
        for (const String& file : {style, Dir.File("missing.dd3")}) {
            User.Clear();
            // The file dialog takes the first answer and the error box the second.
            User.File(file).Answer(mrOk);
            form.LoadB->Click();
            EXPECT_EQ(2u, User.Requests().size()) << file;
            if (User.Requests().size() != 2u) continue;
            EXPECT_EQ(TInteractionKind::MessageBox, User.Requests()[1].Kind);
            EXPECT_FALSE(User.Requests()[1].Text.empty());
            EXPECT_EQ((std::vector<String>{" C=", "v=3"}), VarItems(form.Variables())) << file;
        }
        // Loading still works after the two failures and brings back what was saved at the start.
        User.Clear();
        User.File(saved);
        form.LoadB->Click();
        EXPECT_EQ((std::vector<String>{" A=", "x=1"}), VarItems(form.Variables()));
        return mrCancel;
    });
    // Reads the file without the form, so the check covers the file itself. Cancelling the editor
    // does not undo a save.
    TvrVariables back;
    back.LoadFromFile(saved);
    EXPECT_EQ((std::vector<String>{" A=", "x=1"}), VarItems(&back));
}

TEST_F(VarEditorTest, AnotherRootIsAnInvalidFileFormat) {
    const String style = Dir.File("style.dd3");
    WriteVarFile(style, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<style Name=\"\"><item Name=\"Style1\"/></style>\n");
    AddCategory("A", {});
    Edit([&](TvrVarEditorForm& form) {
        User.File(style).Answer(mrOk);
        form.LoadB->Click();
        // Here the exact message is checked for a well-formed file whose root is a style.
        EXPECT_EQ("Invalid file format", User.Requests().back().Text);
        EXPECT_EQ((std::vector<String>{" A="}), VarItems(form.Variables()));
        return mrCancel;
    });
}

TEST_F(VarEditorTest, CancelLeavesTheReport) {
    AddCategory("A", {"x"});
    EXPECT_FALSE(Edit([](TvrVarEditorForm& form) {
        // Adds a category and deletes a variable, both on the copy; the report must show neither.
        form.NewCategoryB->Click();
        form.VarTree->SetSelected(VarNode(form, "x"));
        form.DeleteB->Click();
        form.CancelB->Click();
        return mrNone;
    }));
    EXPECT_EQ((std::vector<String>{" A=", "x=1"}), VarItems(Report->Variables()));
}

TEST_F(VarEditorTest, DataTreeDoubleClickInsertsIntoTheMemo) {
    AddCategory("A", {"x"});
    Edit([](TvrVarEditorForm& form) {
        TvrDataTreeForm* tree = form.DataTree();
        // The data tree is a form of its own whose tab control has been moved into this form's
        // panel.
        EXPECT_EQ(form.Panel, tree->TabControl->Parent());
        EXPECT_EQ(64, tree->HintPanel->Height());
        form.VarTree->SetSelected(VarNode(form, "x"));
        // Puts the caret after the "1" with nothing selected, so the field is inserted there and
        // replaces nothing.
        form.ExprMemo->SetSelStart(1);
        form.ExprMemo->SetSelLength(0);
        TTreeNode* field = nullptr;
        for (TTreeNode* n = tree->DataTree->Items()->GetFirstNode(); n; n = n->GetNext())
            if (n->Text() == "Mid") field = n;
        EXPECT_TRUE(field);
        tree->DataTree->SetSelected(field);
        // Drags are taken from the embedded data tree's own trees only.
        auto accepts = [&](TObject* source) {
            // Starts as true, so a refusal shows only if the handler clears it.
            bool accept = true;
            form.ExprMemo->OnDragOver(form.ExprMemo, source, 1, 1, dsDragMove, accept);
            return accept;
        };
        EXPECT_TRUE(accepts(tree->DataTree));
        EXPECT_FALSE(accepts(form.VarTree));
        tree->OnDblClick(tree->DataTree);
        EXPECT_EQ("1<vrDD.\"Mid\">", form.ExprMemo->Text());
        // Leaving x stores the memo. SetModified is not called here, so the insertion itself has
        // to count as a change.
        form.VarTree->SetSelected(form.RootNode());
        EXPECT_EQ("1<vrDD.\"Mid\">", VarToStr(form.Variables()->Variables("x")));
        return mrCancel;
    });
}

TEST_F(VarEditorTest, SplittersAndTheDataTreesTabReturnAtTheNextOpening) {
    Edit([](TvrVarEditorForm& form) {
        // The sizes at a first opening, with nothing saved yet.
        EXPECT_EQ(76, form.ExprMemo->Height());
        EXPECT_EQ(400, form.Panel->Width());
        // The panel holds the caption panel and the memo below it, so 120 more than the caption's
        // height leaves the memo 120 high.
        form.MemoPanel->SetHeight(form.ExprPanel->Height() + 120);
        form.Panel->SetWidth(300);
        form.DataTree()->ShowTab(1);
        return mrCancel;
    });
    // The positions were written although the form closed with mrCancel; they belong to the window
    // and not to the variables.
    std::unique_ptr<TCustomIniFile> settings = Report->GetIniFile();
    EXPECT_EQ(120, settings->ReadInteger("Form4.TvrVarEditorForm", "Split1Pos", 0));
    EXPECT_EQ(300, settings->ReadInteger("Form4.TvrVarEditorForm", "Split2Pos", 0));
    // A new form reads the sizes and the tab back.
    Edit([](TvrVarEditorForm& form) {
        EXPECT_EQ(120, form.ExprMemo->Height());
        EXPECT_EQ(300, form.Panel->Width());
        EXPECT_EQ(1, form.DataTree()->ActiveTab());
        return mrCancel;
    });
}

TEST_F(VarEditorTest, KeysOfTheWindowAndOfTheTree) {
    AddCategory("A", {"x"});
    // Ctrl+Enter is OK; F2 and Enter rename, Delete deletes; Esc while a name is edited leaves the
    // window open.
    EXPECT_TRUE(Edit([](TvrVarEditorForm& form) {
        form.VarTree->SetSelected(VarNode(form, "x"));
        SendKeyMessage(form.VarTree, VK_F2);
        EXPECT_TRUE(form.VarTree->IsEditing());
        SimulateKey(form.VarTree, VK_ESCAPE); // the editor's
        EXPECT_FALSE(form.VarTree->IsEditing());
        // Esc ended only the edit of the name; mrNone shows that the window was not closed along
        // with it.
        EXPECT_EQ(mrNone, form.ModalResult());
        SendKeyMessage(form.VarTree, VK_RETURN);
        EXPECT_TRUE(form.VarTree->IsEditing());
        // The typed text replaces the old name as a whole: the result is "Rate", not "xRate".
        SimulateTyping(form.VarTree, "Rate");
        SimulateKey(form.VarTree, VK_RETURN); // the editor's
        EXPECT_FALSE(form.VarTree->IsEditing());
        EXPECT_EQ(mrNone, form.ModalResult());
        EXPECT_EQ("Rate", form.VarTree->Selected()->Text());
        SendKeyMessage(form.VarTree, VK_DELETE);
        // Without Ctrl, Enter on the tree starts renaming, so the shift state is what makes this
        // OK.
        SendKeyMessage(form.VarTree, VK_RETURN, TShiftState{ssCtrl});
        return mrNone;
    }));
    EXPECT_EQ((std::vector<String>{" A="}), VarItems(Report->Variables()));
    EXPECT_FALSE(Edit([](TvrVarEditorForm& form) {
        form.NewCategoryB->Click();
        // The same key as above, but sent to the tree itself, cancels the window and with it the
        // new category.
        SendKeyMessage(form.VarTree, VK_ESCAPE);
        return mrNone;
    }));
    // Only category A is left, from the first opening, in which its variable was deleted and OK
    // given.
    EXPECT_EQ(1, Report->Variables()->Count());
}
