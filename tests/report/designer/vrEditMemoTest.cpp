// The text editor: opening on the object's text, its keys, insertion of expressions, aggregates
// and format tags, the Format and Highlight tabs, its settings and the texts outside GBK.
#include "EditDialogsFixture.h"
#include "gui/Colors.h"
#include "gui/InputSimulation.h"
#include "report/designer/vrEditFormat.h"
#include "report/designer/vrEditHighlight.h"
#include "report/designer/vrEditMemo.h"
#include "report/designer/vrEditSysMemo.h"
#include "report/designer/vrUnicodeMemo.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/IniFiles.h"

#include <gtest/gtest.h>

namespace {

class MemoEditorTest : public EditDialogsTest {
protected:
    int Run(std::function<void(TvrMemoEditorForm*)> play, int result = mrOk) {
        delete Editor;
        Editor = new TvrMemoEditorForm(Designer.get()); // the designer frees the last one
        Editor->MemoView = Memo;
        User.Form([=](TCustomForm* f) {
            play(static_cast<TvrMemoEditorForm*>(f));
            return result;
        });
        return Editor->ShowModal();
    }
    // Runs the editor on the text with the caret at the position, lets it insert, gives its text.
    String Inserted(const String& text, int caret, std::function<void(TvrMemoEditorForm*)> insert) {
        Memo->SetText(Utf8ToWide(text));
        Run([=](TvrMemoEditorForm* d) {
            d->M->SetSelStart(caret);
            insert(d);
        });
        // The object's text ends with a line break.
        String result = WideToUtf8(Editor->ResultText);
        EXPECT_TRUE(result.ends_with("\r\n")) << result;
        return result.substr(0, result.size() - 2);
    }
    // Answers the format dialog of Insert format with the format.
    void AnswerFormat(TvrFormatKind kind, const String& str, const String& sep) {
        User.Form([=](TCustomForm* f) {
            auto* d = static_cast<TvrFormatEditorForm*>(f);
            d->CategoryLB->SetItemIndex(static_cast<int>(kind));
            d->CategoryLB->Click();
            d->FormatE->SetText(str);
            d->SplE->SetText(sep);
            return mrOk;
        });
    }
    TvrMemoEditorForm* Editor = nullptr;
};

TEST_F(MemoEditorTest, OpensOnTheTextWithTheCaretAtTheStartAndItsCaptions) {
    Memo->SetText(u"abc\r\ndef");
    Run([](TvrMemoEditorForm* d) {
        EXPECT_EQ(GetWideText(d->M), u"abc\r\ndef\r\n");
        EXPECT_EQ(d->M->SelStart(), 0);
        EXPECT_EQ(d->M->SelLength(), 0);
        EXPECT_EQ(d->PageControl1->ActivePage(), d->TextTS);
        EXPECT_EQ(d->TextTS->Caption(), "文本");
        EXPECT_EQ(d->FormatTS->Caption(), "格式");
        EXPECT_EQ(d->HighlightTS->Caption(), "突显");
        EXPECT_EQ(d->ExprB->Hint(), "插入运算式");
        // The layout: the tabs over a strip of button height + 8, the buttons 4 from the edges.
        EXPECT_EQ(d->PageControl1->Height(), d->ClientHeight() - d->OkB->Height() - 8);
        EXPECT_EQ(d->CancelB->Left() + d->CancelB->Width(), d->ClientWidth() - 4);
        EXPECT_EQ(d->OkB->Left() + d->OkB->Width(), d->CancelB->Left() - 4);
        EXPECT_EQ(d->CancelB->Top() + d->CancelB->Height(), d->ClientHeight() - 4);
        // The embedded editors' boxes sit on their tabs.
        EXPECT_EQ(d->FormatEditor()->CategoryGB->Parent(), d->FormatTS);
        EXPECT_EQ(d->HighlightEditor()->ConditionGB->Parent(), d->HighlightTS);
    });
    EXPECT_EQ(User.Requests()[0].Caption, "备忘");
}

TEST_F(MemoEditorTest, CtrlEnterGivesOkEscCancelAndCtrlASelectsAll) {
    Memo->SetText(u"abc");
    EXPECT_EQ(Run([](TvrMemoEditorForm* d) {
                  SimulateKey(d->M, 'A', TShiftState{ssCtrl});
                  EXPECT_EQ(d->M->SelLength(), static_cast<int>(GetWideText(d->M).size()));
                  SimulateKey(d->M, VK_RETURN, TShiftState{ssCtrl});
              }, mrNone),
              mrOk);
    EXPECT_EQ(Editor->ResultText, u"abc\r\n");
    EXPECT_EQ(Run([](TvrMemoEditorForm* d) { SimulateKey(d->M, VK_ESCAPE); }, mrNone), mrCancel);
}

TEST_F(MemoEditorTest, CancelWritesNeitherFormatNorHighlightAndOkWritesBoth) {
    for (int result : {mrCancel, mrOk}) {
        Memo->DisplayFormat()->SetKind(fkText);
        Memo->Highlight()->SetCondition("");
        Run(
            [](TvrMemoEditorForm* d) {
                d->FormatEditor()->CategoryLB->SetItemIndex(1);
                d->FormatEditor()->CategoryLB->Click();
                d->FormatEditor()->FormatE->SetText("%2.2f");
                d->HighlightEditor()->ConditionE->SetText("Value > 100");
                d->HighlightEditor()->BoldCB->SetChecked(true);
            },
            result);
        const bool ok = result == mrOk;
        EXPECT_EQ(Memo->DisplayFormat()->Kind(), ok ? fkNumeric : fkText);
        EXPECT_EQ(Memo->DisplayFormat()->FormatStr(), ok ? "%2.2f" : "");
        EXPECT_EQ(Memo->Highlight()->Condition(), ok ? "Value > 100" : "");
        EXPECT_EQ(Memo->Highlight()->Font()->Style().Contains(fsBold), ok);
    }
}

TEST_F(MemoEditorTest, TheFontIsTheObjectsInBlackOrTheDesignersMemoFont) {
    Memo->Font()->SetName("Tahoma");
    Memo->Font()->SetHeight(-19);
    Memo->Font()->SetColor(clRed);
    Run([](TvrMemoEditorForm* d) {
        EXPECT_EQ(d->M->Font()->Name(), "Tahoma");
        EXPECT_EQ(d->M->Font()->Height(), -19);
        EXPECT_EQ(d->M->Font()->Color(), clBlack);
    });
    vrMemoEditorSettings().UseObjectFont = false;
    vrMemoEditorSettings().MemoFontName = "Courier New";
    vrMemoEditorSettings().MemoFontSize = 12;
    Run([](TvrMemoEditorForm* d) {
        EXPECT_EQ(d->M->Font()->Name(), "Courier New");
        EXPECT_EQ(d->M->Font()->Size(), 12);
    });
}

TEST_F(MemoEditorTest, WordWrapAndThePlacementComeBackAtTheNextOpening) {
    Run([this](TvrMemoEditorForm* d) {
        EXPECT_TRUE(Report->GetIniFile()->ReadBool("Form4.TvrMemoEditorForm", "Visible", false));
        EXPECT_FALSE(d->WrapB->Down());
        EXPECT_EQ(d->M->ScrollBars(), ssBoth);
        d->M->SetText("keep");
        d->WrapB->Click();
        EXPECT_TRUE(d->WrapB->Down());
        EXPECT_TRUE(d->M->WordWrap());
        EXPECT_EQ(d->M->ScrollBars(), ssVertical);
        EXPECT_EQ(d->M->Text(), "keep");
        d->SetBounds(30, 40, 600, 500);
    });
    Run([](TvrMemoEditorForm* d) {
        EXPECT_TRUE(d->WrapB->Down());
        EXPECT_TRUE(d->M->WordWrap());
        EXPECT_EQ(d->Width(), 600);
        EXPECT_EQ(d->Height(), 500);
        // The tab area never goes below 324 x 252.
        d->SetBounds(0, 0, 100, 100);
        EXPECT_GE(d->PageControl1->Width(), 324);
        EXPECT_GE(d->PageControl1->Height(), 252);
    });
    std::unique_ptr<TCustomIniFile> ini = Report->GetIniFile();
    EXPECT_TRUE(ini->ReadBool("Form4.TvrMemoEditorForm", "WordWrap", false));
}

TEST_F(MemoEditorTest, InsertExpressionPutsItBetweenTheDelimiters) {
    const struct {
        const char* delimiters;
        const char* expression;
        const char* text;
    } cases[] = {{"[,]", "<vrDM.\"F_code\">", "a[vrDM.\"F_code\"]b"},
                 {"[,]", "<a> + <b>", "a[<a> + <b>]b"},
                 {"[,]", "Date", "a[Date]b"},
                 {"<%,%>", "Date", "a<%Date%>b"},
                 {"[,]", "", "ab"}};
    for (const auto& c : cases) {
        Memo->ExpressionDelimiters = c.delimiters;
        Designer->Answers = {c.expression};
        EXPECT_EQ(Inserted("ab", 1, [](TvrMemoEditorForm* d) { d->ExprB->Click(); }), c.text) << c.expression;
        EXPECT_EQ(Designer->Asked.back(), "");
    }
}

TEST_F(MemoEditorTest, InsertAggregateInsertsTheSystemTextEditorsAggregate) {
    const String text = Inserted("ab", 2, [this](TvrMemoEditorForm* d) {
        User.Form([](TCustomForm* f) {
            auto* s = static_cast<TvrSysMemoEditorForm*>(f);
            EXPECT_EQ(s->Caption(), "插入合计");
            s->FuncCB->ChooseListEntry(s->FuncCB->Items()->IndexOf("COUNT"));
            s->BandCB->ChooseListEntry(0);
            return mrOk;
        });
        d->AggrB->Click();
    });
    EXPECT_EQ(text, "ab[COUNT(MasterData1)]");
}

TEST_F(MemoEditorTest, InsertFormatBuildsTheLocalFormatTag) {
    const char previous = FormatSettings().DecimalSeparator;
    const struct {
        TvrFormatKind kind;
        const char* str;
        const char* sep;
        const char* text;
        int caret;
        const char* result;
    } cases[] = {{fkNumeric, "%2.2f", ",", "[x]", 3, "[x #n%2,2f]"},
                 {fkNumeric, "%2.2n", ".", "ab", 2, "ab #n%2.2n"},
                 {fkNumeric, "%2.2f", "", "ab", 2, "ab #n%2.2f"},
                 {fkDateTime, "dd mmm yyyy", ",", "[d]", 3, "[d #ddd mmm yyyy]"},
                 {fkBoolean, "No,Yes", ",", "ab", 1, "a #bNo,Yesb"},
                 {fkText, "", ",", "ab", 2, "ab"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Inserted(c.text, c.caret,
                           [&](TvrMemoEditorForm* d) {
                               AnswerFormat(c.kind, c.str, c.sep);
                               d->FormatB->Click();
                           }),
                  c.result)
            << c.str;
    }
    FormatSettings().DecimalSeparator = previous;
}

// Texts are UTF-16 from the object to the control and back, whatever the font's character set:
// a character set of 134 used to send the text through GBK and turn these into "?".
TEST_F(MemoEditorTest, TextsOutsideGbkSurviveOpeningAndOk) {
    Memo->Font()->SetCharset(134);
    const WideString text = u"€ 한 😀\r\n";
    Memo->SetText(text);
    Run([](TvrMemoEditorForm*) {});
    EXPECT_EQ(Editor->ResultText, text);

    TvrSysMemoEditorForm sys(Designer.get());
    sys.ResultText = text;
    User.Answer(mrOk);
    sys.ShowModal();
    EXPECT_EQ(sys.ResultText, u"€ 한 😀");
}

} // namespace

namespace {

class EditDialogsHelpTest : public EditDialogsTest {};

TEST_F(EditDialogsHelpTest, EachDialogAnswersF1WithItsHelpTopic) {
    std::vector<String> topics;
    TvrHelpViewer previous = SetHelpViewer([&](const String&, const String& topic) { topics.push_back(topic); });
    TComponent* owner = Designer.get();
    TForm* dialogs[] = {new TvrMemoEditorForm(owner), new TvrSysMemoEditorForm(owner),
                        new TvrFormatEditorForm(owner), new TvrHighlightEditorForm(owner)};
    for (TForm* d : dialogs) {
        Word key = VK_F1;
        d->KeyDown(key, {});
        EXPECT_EQ(key, 0) << d->ClassName();
    }
    SetHelpViewer(previous);
    EXPECT_EQ(topics.size(), 4u);
}

} // namespace
