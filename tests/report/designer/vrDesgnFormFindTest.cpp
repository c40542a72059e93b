// The designer window's find and replace: in the text objects of a page, from the caret on the
// code page, with the confirmation's four answers, and on text beyond the 8-bit code page.
#include "DesignerFormFixture.h"

#include "gui/Interaction.h"
#include "report/designer/vrSynMemo.h"
#include "report/vrSearchDialog.h"

namespace {

// Runs the designer's find and replace commands with the user's answers scripted beforehand.
// Search queues the answer that fills in the search dialog; a test adds the message box answers
// after it, in the order they will be asked for, and then executes FindCmd or ReplaceCmd.
// FindNextCmd goes on with the last search without opening the dialog again. The outcome is read
// from the selection, the memos' text or the code lines, and from the responder's requests and
// pending answers. The interaction scope must be in place before a command runs.
class DesignerFindTest : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        Data = Band("MasterData1");
        // A fatal failure in SetUp keeps the test body from running, so no test adds memos to a
        // null band.
        ASSERT_TRUE(Data);
    }
    // Answers the search dialog with these texts and OK.
    void Search(TScriptedResponder& user, const String& text, const String& replace = String(),
                bool caseSensitive = false, bool fromTop = true) {
        // The lambda runs when the dialog opens, after Search has returned, so it holds copies of
        // the texts; references to the parameters would dangle by then.
        user.Form([=, this](TCustomForm* f) {
            auto* d = static_cast<TvrSearchDialog*>(f);
            d->TextE->SetText(text);
            d->ReplaceE->SetText(replace);
            d->CaseCB->SetChecked(caseSensitive);
            // From the top is a choice of the code page only.
            EXPECT_EQ(d->TopCB->Enabled(), Form->Page() == nullptr);
            // The replace panel is tied to the text given: an empty replace goes with FindCmd, a
            // filled one with ReplaceCmd. A replacement by nothing can't be scripted through this
            // helper.
            EXPECT_EQ(d->ReplacePanel->Visible(), !replace.empty());
            // On a report page the box is disabled and fromTop has no effect.
            if (d->TopCB->Enabled()) d->TopCB->SetChecked(fromTop);
            return mrOk;
        });
    }
    static int Count(const TScriptedResponder& user, TInteractionKind kind) {
        int n = 0;
        for (const TInteractionRequest& r : user.Requests())
            n += r.Kind == kind;
        // The comparison adds 1 or 0. Requests pile up over the responder's life, so the count
        // covers all commands run so far, not just the last one.
        return n;
    }
    // The object's text without the line break its last line ends with.
    static WideString TextOf(const TvrMemoView* m) {
        WideString t = m->Memo()->Text();
        // Strips all trailing breaks, so "new\r\n" compares as "new", and blank lines at the end
        // go unnoticed.
        while (!t.empty() && (t.back() == u'\n' || t.back() == u'\r'))
            t.pop_back();
        return t;
    }
    TvrBand* Data = nullptr;
};

TEST_F(DesignerFindTest, TheNextMatchingTextObjectBecomesTheSelection) {
    struct Case {
        const char* Text;
        bool CaseSensitive;
        // "TOTAL" without case finds object 1 (Total) ahead of object 2 (sub total); "total" with
        // case passes over object 1 and finds 2.
        int Match; // index into the three objects; -1: none
    } cases[] = {{"total", false, 1}, {"TOTAL", false, 1}, {"total", true, 2}, {"Total", true, 1},
                 {"总计", false, 0}, {"missing", false, -1}};
    for (const Case& c : cases) {
        std::vector<TvrMemoView*> memos{Add(Data, 0, 0, 50, 10, u"总计 sum"), Add(Data, 60, 0, 50, 10, u"Total"),
                                        Add(Data, 120, 0, 50, 10, u"sub total")};
        // With the page selected at the start, a memo in the selection afterwards can only come
        // from the find.
        Select({Form->Page()});
        TScriptedResponder user;
        TInteractionScope scope(user);
        Search(user, c.Text, String(), c.CaseSensitive);
        // A search without a match ends in a message box, which needs an answer of its own.
        if (c.Match < 0) user.Answer(mrOk);
        Form->FindCmd->Execute();
        EXPECT_EQ(user.Pending(), 0) << c.Text;
        if (c.Match >= 0) {
            EXPECT_EQ(Form->DesignerSelection, TvrObjectList{memos[c.Match]}) << c.Text;
        } else {
            ASSERT_EQ(Count(user, TInteractionKind::MessageBox), 1) << c.Text;
            // The literal text fits because "missing" is the one case without a match.
            EXPECT_EQ(user.Requests().back().Text, "找不到文字 'missing'");
        }
        EXPECT_FALSE(Form->Modified()) << "finding changes nothing";
        // Left in place, these objects would be searched in the next case too.
        for (TvrMemoView* m : memos)
            delete m;
    }
}

TEST_F(DesignerFindTest, FindNextGoesOnAndIsOfferedOnlyAfterASearch) {
    EXPECT_FALSE(Form->FindNextCmd->Enabled());
    TvrMemoView* a = Add(Data, 0, 0, 50, 10, u"apple");
    TvrMemoView* b = Add(Data, 60, 0, 50, 10, u"pineapple");
    Select({Form->Page()});
    TScriptedResponder user;
    TInteractionScope scope(user);
    Search(user, "apple");
    Form->FindCmd->Execute();
    EXPECT_TRUE(Form->FindNextCmd->Enabled());
    EXPECT_EQ(Form->DesignerSelection, TvrObjectList{a});
    // The match is by substring: "apple" is found inside "pineapple".
    Form->FindNextCmd->Execute();
    EXPECT_EQ(Form->DesignerSelection, TvrObjectList{b});
    user.Answer(mrOk);
    Form->FindNextCmd->Execute();
    EXPECT_EQ(Count(user, TInteractionKind::MessageBox), 1);
    EXPECT_EQ(user.Pending(), 0);
}

TEST_F(DesignerFindTest, ReplaceAsksAndAllStopsAsking) {
    TvrMemoView* a = Add(Data, 0, 0, 50, 10, u"Old and old");
    TvrMemoView* b = Add(Data, 60, 0, 50, 10, u"nothing");
    TvrMemoView* c = Add(Data, 120, 0, 50, 10, u"OLD");
    TvrMemoView* d = Add(Data, 180, 0, 50, 10, u"old again");
    Select({Form->Page()});
    TScriptedResponder user;
    TInteractionScope scope(user);
    Search(user, "old", "new");
    user.Answer(mrNo).Answer(mrAll);
    Form->ReplaceCmd->Execute();
    // The first match is only selected (No); the next one is answered All and so is the rest.
    EXPECT_EQ(TextOf(a), u"Old and old");
    // Find Next carries on the replace, not just the find: it passes over b, asks at c, and after
    // All changes c and d without another question.
    Form->FindNextCmd->Execute();
    EXPECT_EQ(user.Pending(), 0);
    EXPECT_EQ(Count(user, TInteractionKind::MessageBox), 2) << "All is asked once";
    EXPECT_EQ(TextOf(b), u"nothing");
    EXPECT_EQ(TextOf(c), u"new");
    EXPECT_EQ(TextOf(d), u"new again");
    EXPECT_EQ(user.Requests()[1].Text, "要替换此处的 'old' 吗?");
    EXPECT_TRUE(Form->Modified());
    EXPECT_EQ(Form->DesignerSelection, TvrObjectList{d});
}

TEST_F(DesignerFindTest, YesReplacesEveryOccurrenceInTheObjectAndCancelNothing) {
    TvrMemoView* a = Add(Data, 0, 0, 50, 10, u"ab AB ab");
    TvrMemoView* b = Add(Data, 60, 0, 50, 10, u"ab");
    Select({Form->Page()});
    TScriptedResponder user;
    TInteractionScope scope(user);
    Search(user, "ab", "x", true);
    user.Answer(mrYes);
    Form->ReplaceCmd->Execute();
    // The single Yes changes both "ab" in the object, while the case-sensitive search leaves "AB"
    // alone.
    EXPECT_EQ(TextOf(a), u"x AB x");
    EXPECT_EQ(TextOf(b), u"ab") << "Yes answers one object";
    user.Answer(mrCancel);
    Form->FindNextCmd->Execute();
    EXPECT_EQ(TextOf(b), u"ab");
}

TEST_F(DesignerFindTest, CharactersBeyondTheCodePageSurviveAReplace) {
    TvrMemoView* m = Add(Data, 0, 0, 50, 10, u"\U0001F600 Größe ÄRGER");
    Select({Form->Page()});
    TScriptedResponder user;
    TInteractionScope scope(user);
    Search(user, "ärger", "Ruhe");
    user.Answer(mrYes);
    Form->ReplaceCmd->Execute();
    // The lower-case search text finds the upper-case word, so case is ignored for letters outside
    // ASCII too, and the rest of the line keeps its characters.
    EXPECT_EQ(TextOf(m), u"\U0001F600 Größe Ruhe");
    Search(user, "\xF0\x9F\x98\x80", "\xE2\x98\xBA");
    user.Answer(mrYes);
    Form->ReplaceCmd->Execute();
    EXPECT_EQ(TextOf(m), u"\u263A Größe Ruhe");
}

TEST_F(DesignerFindTest, OnTheCodePageTheSearchStartsAtTheCaret) {
    Form->CodeMemo->SetText("x := 1;\r\ny := x;\r\nz := x;");
    Form->ReloadPages(-1);
    ASSERT_EQ(Form->Page(), nullptr);
    Form->CodeMemo->MoveCaret(1, 2);
    TScriptedResponder user;
    TInteractionScope scope(user);
    Search(user, "x", "w", false, false);
    user.Answer(mrAll);
    Form->ReplaceCmd->Execute();
    EXPECT_EQ(user.Pending(), 0);
    // Strings counts from 0 and the editor's lines from 1, hence the - 1.
    EXPECT_EQ(Form->CodeMemo->Lines().Strings(1 - 1), "x := 1;");
    EXPECT_EQ(Form->CodeMemo->Lines().Strings(2 - 1), "y := w;");
    EXPECT_EQ(Form->CodeMemo->Lines().Strings(3 - 1), "z := w;");
    EXPECT_TRUE(Form->Modified());
    // A replacement that contains the text is not searched again.
    Search(user, "w", "ww", false, true);
    user.Answer(mrAll);
    Form->ReplaceCmd->Execute();
    EXPECT_EQ(Form->CodeMemo->Lines().Strings(3 - 1), "z := ww;");
}

} // namespace
