// The system text editor: the aggregate it builds over MasterData1 of vrDM, the sample line, how
// it opens on a text and what OK gives.
#include "EditDialogsFixture.h"
#include "report/designer/vrEditSysMemo.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

namespace {

// Runs the form once for each text and keeps it after closing, so that ResultText can be read
// then.
class SysMemoEditorTest : public EditDialogsTest {
protected:
    int Run(const String& text, std::function<void(TvrSysMemoEditorForm*)> play, bool aggregateOnly = false,
            int result = mrOk) {
        // Deleting null is harmless on the first run; later runs free the form of the run before.
        // ResultText and AggregateOnly are set before ShowModal because the form opens according
        // to them.
        delete Editor;
        Editor = new TvrSysMemoEditorForm(Designer.get()); // the designer frees the last one
        Editor->ResultText = Utf8ToWide(text);
        Editor->AggregateOnly = aggregateOnly;
        User.Form([=](TCustomForm* f) {
            play(static_cast<TvrSysMemoEditorForm*>(f));
            return result;
        });
        return Editor->ShowModal();
    }
    // Valid only after Run, since Editor is null until then.
    String Result() const { return WideToUtf8(Editor->ResultText); }
    // The user picks a list entry of a box (or types it).
    static void Choose(TComboBox* box, const String& text) {
        // IndexOf gives -1 for a text that is not in the list, and then the text is typed instead.
        const int i = box->Items()->IndexOf(text);
        if (i >= 0)
            box->ChooseListEntry(i);
        else
            box->SetText(text);
    }
    TvrSysMemoEditorForm* Editor = nullptr;
};

TEST_F(SysMemoEditorTest, BuildsTheAggregatesOfMasterData1) {
    // The last argument is a sum of flags: 1 for invisible, 2 for running, so both give 3, and
    // with neither it is left out. COUNT takes no field, and an expression replaces the field.
    const struct {
        const char* function;
        bool invisible, running;
        const char* expression;
        const char* result;
    } cases[] = {
        {"COUNT", true, true, "", "[COUNT(MasterData1,3)]"},
        {"COUNT", false, false, "", "[COUNT(MasterData1)]"},
        {"SUM", false, false, "", "[SUM(<vrDM.\"F_buildArea\">,MasterData1)]"},
        {"SUM", false, true, "", "[SUM(<vrDM.\"F_buildArea\">,MasterData1,2)]"},
        {"AVG", true, false, "", "[AVG(<vrDM.\"F_buildArea\">,MasterData1,1)]"},
        {"MAX", false, false, "[F_useArea] * 2", "[MAX([F_useArea] * 2,MasterData1)]"},
    };
    for (const auto& c : cases) {
        Run("", [&](TvrSysMemoEditorForm* d) {
            d->AggrRB->Click();
            Choose(d->FuncCB, c.function);
            Choose(d->BandCB, "MasterData1");
            EXPECT_EQ(d->DataSetCB->Text(), "vrDM");
            Choose(d->FieldCB, "F_buildArea");
            d->InvisibleCB->SetChecked(c.invisible);
            // Click runs the handler on the state just set and does not turn it over, as the flags
            // in the expected results show.
            d->InvisibleCB->Click();
            d->RunningCB->SetChecked(c.running);
            d->RunningCB->Click();
            // Set after the field, because picking a field empties the expression.
            d->ExprE->SetText(c.expression);
            // The sample line shows the aggregate without the brackets that the result has.
            EXPECT_EQ("[" + d->SampleL->Caption() + "]", c.result);
        });
        EXPECT_EQ(Result(), c.result) << c.function;
    }
}

TEST_F(SysMemoEditorTest, TheBandFillsTheDataSetAndFieldsAndAFieldEmptiesTheExpression) {
    Run("", [](TvrSysMemoEditorForm* d) {
        EXPECT_EQ(d->BandCB->Items()->Count(), 1);
        EXPECT_EQ(d->DataSetCB->Items()->IndexOf("vrDM"), 0);
        EXPECT_EQ(d->FieldCB->Items()->Count(), 0);
        d->AggrRB->Click();
        Choose(d->BandCB, "MasterData1");
        EXPECT_GE(d->FieldCB->Items()->IndexOf("F_buildArea"), 0);
        // With a band but no field picked yet, the typed expression alone is the argument of SUM.
        d->ExprE->SetText("1");
        EXPECT_EQ(d->SampleL->Caption(), "SUM(1,MasterData1)");
        Choose(d->FieldCB, "F_useArea");
        EXPECT_EQ(d->ExprE->Text(), "");
        EXPECT_EQ(d->SampleL->Caption(), "SUM(<vrDM.\"F_useArea\">,MasterData1)");
        d->ExprE->SetText("2");
        // Picking a data set empties the expression too, even when it is the one already shown.
        Choose(d->DataSetCB, "vrDM");
        EXPECT_EQ(d->ExprE->Text(), "");
        d->SysRB->Click();
        EXPECT_EQ(d->SampleL->Caption(), "");
    });
}

TEST_F(SysMemoEditorTest, ReopensOnTheModeOfItsText) {
    // A text that is an entry of the system list, or an empty one, opens in system mode; others
    // open as text, even an aggregate the form could have built. The line end at the end is
    // dropped, so "abc\r\n" comes back as "abc".
    const struct {
        const char* text;
        bool system;
        const char* box;
    } cases[] = {{"[PAGE#]\r\n", true, "[PAGE#]"},
                 {"[PAGE#] of [TOTALPAGES#]\r\n", true, "[PAGE#] of [TOTALPAGES#]"},
                 {"[COUNT(MasterData1,3)]\r\n", false, "[COUNT(MasterData1,3)]"},
                 {"abc\r\n", false, "abc"},
                 {"abc", false, "abc"},
                 {"", true, ""}};
    for (const auto& c : cases) {
        Run(c.text, [&](TvrSysMemoEditorForm* d) {
            EXPECT_EQ(d->SysRB->Checked(), c.system) << c.text;
            EXPECT_EQ(d->TextRB->Checked(), !c.system) << c.text;
            EXPECT_EQ((c.system ? d->SysCB->Text() : d->TextE->Text()), c.box);
        });
        EXPECT_EQ(Result(), c.box);
    }
    Run("", [](TvrSysMemoEditorForm* d) {
        std::vector<String> entries;
        for (int i = 0; i < d->SysCB->Items()->Count(); ++i)
            entries.push_back(d->SysCB->Items()->Strings(i));
        EXPECT_EQ(entries, (std::vector<String>{"[DATE]", "[TIME]", "[PAGE#]", "[TOTALPAGES#]",
                                                "[PAGE#] of [TOTALPAGES#]", "[LINE#]"}));
        d->TextRB->Click();
        d->TextE->SetText("€한😀");
    });
    // The last character takes two UTF-16 units, so the string has four; all must come through the
    // edit box unchanged.
    EXPECT_EQ(Editor->ResultText, u"€한😀");
    EXPECT_EQ(User.Requests().back().Caption, "系统备忘");
}

TEST_F(SysMemoEditorTest, AggregateOnlyShowsOnlyTheAggregateBox) {
    Run("", [](TvrSysMemoEditorForm* d) {
        EXPECT_EQ(d->Caption(), "插入合计");
        EXPECT_TRUE(d->AggrRB->Checked());
        // The element type is spelled out because the list mixes different control classes, from
        // which it could not be deduced.
        for (TControl* c : std::initializer_list<TControl*>{d->SysRB, d->AggrRB, d->TextRB, d->SysGB, d->TextGB})
            EXPECT_FALSE(c->Visible()) << c->Name();
        EXPECT_TRUE(d->AggrGB->Visible());
        EXPECT_EQ(d->AggrGB->Top(), 4);
        // With the other boxes hidden, the buttons follow the aggregate box: a height of 200 would
        // put OkB at 218.
        EXPECT_EQ(d->OkB->Top(), d->AggrGB->Height() + 18);
        EXPECT_EQ(d->ClientHeight(), d->CancelB->Top() + 33);
        Choose(d->FuncCB, "COUNT");
        Choose(d->BandCB, "MasterData1");
    }, true);
    EXPECT_EQ(Result(), "[COUNT(MasterData1)]");
}

TEST_F(SysMemoEditorTest, TheExpressionButtonTakesANonEmptyResult) {
    // One answer for each click on ExprB. The first replaces "a"; the second is empty and changes
    // nothing, though the editor was asked with the new text.
    Designer->Answers = {"<vrDM.\"F_useArea\">", ""};
    Run("", [](TvrSysMemoEditorForm* d) {
        d->AggrRB->Click();
        d->ExprE->SetText("a");
        d->ExprB->Click();
        d->ExprB->Click();
        EXPECT_EQ(d->ExprE->Text(), "<vrDM.\"F_useArea\">");
    });
    EXPECT_EQ(Designer->Asked, (std::vector<String>{"a", "<vrDM.\"F_useArea\">"}));
    // No band was picked, so the aggregate has no band argument.
    EXPECT_EQ(Result(), "[SUM(<vrDM.\"F_useArea\">)]");
}

} // namespace
