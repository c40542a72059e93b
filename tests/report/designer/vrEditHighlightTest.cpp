// The highlight editor: opening on the object's highlight, the background choice, colours through
// the colour dialog, the condition through the expression editor, and what OK and Cancel write.
#include "EditDialogsFixture.h"
#include "gui/Colors.h"
#include "report/designer/vrEditHighlight.h"

#include <gtest/gtest.h>

namespace {

class HighlightEditorTest : public EditDialogsTest {
protected:
    // The colours answer the colour dialogs that the user opens on the form.
    int Run(std::function<void(TvrHighlightEditorForm*)> play, int result = mrOk, std::vector<TColor> colors = {}) {
        delete Editor;
        Editor = new TvrHighlightEditorForm(Designer.get()); // the designer frees the last one
        Editor->MemoView = Memo;
        User.Form([=](TCustomForm* f) {
            play(static_cast<TvrHighlightEditorForm*>(f));
            return result;
        });
        for (TColor c : colors)
            User.PickColor(c);
        return Editor->ShowModal();
    }
    TvrHighlightEditorForm* Editor = nullptr;
};

TEST_F(HighlightEditorTest, ATransparentBackgroundOpensOnTransparentWithTheColourButtonDisabled) {
    Memo->Highlight()->SetCondition("Value > 1");
    Run([](TvrHighlightEditorForm* d) {
        EXPECT_TRUE(d->TransparentRB->Checked());
        EXPECT_FALSE(d->OtherRB->Checked());
        EXPECT_FALSE(d->BackColorB->Enabled());
        EXPECT_EQ(d->ConditionE->Text(), "Value > 1");
        EXPECT_EQ(d->Caption(), "突显");
        EXPECT_EQ(d->TransparentRB->Caption(), "透明");
    });
    Memo->Highlight()->SetColor(clYellow);
    Run([](TvrHighlightEditorForm* d) {
        EXPECT_TRUE(d->OtherRB->Checked());
        EXPECT_TRUE(d->BackColorB->Enabled());
        EXPECT_EQ(d->BackColor(), clYellow);
    });
}

TEST_F(HighlightEditorTest, OtherAndAColourAreStoredOnOkWithTheObjectsFontAndTheStyles) {
    Memo->Font()->SetName("Tahoma");
    Memo->Font()->SetSize(14);
    Memo->Highlight()->Font()->SetName("Courier New");
    Memo->Highlight()->Font()->SetSize(8);
    Memo->Highlight()->Font()->SetColor(clBlue);
    Memo->Highlight()->SetActive(true);
    Run(
        [](TvrHighlightEditorForm* d) {
        d->ConditionE->SetText("[F_buildArea] > 100");
        d->OtherRB->Click();
        EXPECT_TRUE(d->BackColorB->Enabled());
        d->BackColorB->Click();
        d->FontColorB->Click();
        d->BoldCB->SetChecked(true);
        d->ItalicCB->SetChecked(true);
        d->UnderlineCB->SetChecked(true);
        },
        mrOk, {clRed, clLime});
    EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::Color);
    EXPECT_EQ(User.Requests()[2].Color, clBlue);
    const TvrHighlight* h = Memo->Highlight();
    EXPECT_EQ(h->Color(), clRed);
    EXPECT_EQ(h->Condition(), "[F_buildArea] > 100");
    EXPECT_EQ(h->Font()->Name(), "Tahoma");
    EXPECT_EQ(h->Font()->Size(), 14);
    EXPECT_EQ(h->Font()->Color(), clLime);
    EXPECT_EQ(h->Font()->Style(), (TFontStyles{fsBold, fsItalic, fsUnderline}));
    EXPECT_TRUE(h->Active());
}

TEST_F(HighlightEditorTest, CancelChangesNothingAndTransparentDropsTheColour) {
    Memo->Highlight()->SetColor(clYellow);
    Memo->Highlight()->SetCondition("a");
    Run(
        [](TvrHighlightEditorForm* d) {
            d->ConditionE->SetText("b");
            d->TransparentRB->Click();
            d->BoldCB->SetChecked(true);
        },
        mrCancel);
    EXPECT_EQ(Memo->Highlight()->Color(), clYellow);
    EXPECT_EQ(Memo->Highlight()->Condition(), "a");
    EXPECT_FALSE(Memo->Highlight()->Font()->Style().Contains(fsBold));
    Run([](TvrHighlightEditorForm* d) { d->TransparentRB->Click(); });
    EXPECT_EQ(Memo->Highlight()->Color(), clTransparent);
}

TEST_F(HighlightEditorTest, TheConditionButtonTakesANonEmptyResultOfTheExpressionEditor) {
    Memo->Highlight()->SetCondition("x");
    Designer->Answers = {"", "<vrDM.\"F_buildArea\"> > 100"};
    Run([](TvrHighlightEditorForm* d) {
        d->ConditionB->Click();
        EXPECT_EQ(d->ConditionE->Text(), "x");
        d->ConditionB->Click();
    });
    EXPECT_EQ(Designer->Asked, (std::vector<String>{"x", "x"}));
    EXPECT_EQ(Memo->Highlight()->Condition(), "<vrDM.\"F_buildArea\"> > 100");
}

} // namespace
