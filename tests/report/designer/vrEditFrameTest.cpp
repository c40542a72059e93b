// The frame editor: the line chosen, the line buttons, widths and the selectors' answers.
#include "gui/ComCtrls.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnCtrls.h"
#include "report/designer/vrEditFrame.h"
#include "report/designer/vrrcDesign.h"
#include "report/vrClass.h"
#include "report/vrClassView.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

class FrameEditor : public ::testing::Test {
protected:
    void SetUp() override {
        vrStartUp();
        vrrcDesignStartUp();
        Form = std::make_unique<TvrFrameEditorForm>(nullptr);
        Frame = Form->Frame();
        Form->Show();
    }
    std::unique_ptr<TvrFrameEditorForm> Form;
    TvrFrame* Frame = nullptr;
};

TEST_F(FrameEditor, OpensOnTheLeftLine) {
    EXPECT_EQ(Form->Caption(), "外框编辑器");
    EXPECT_EQ(Form->LineCB->ItemIndex(), 1);
    EXPECT_EQ(Form->LineCB->Items()->Strings(0), "外框线");
    EXPECT_EQ(Form->LineCB->Items()->Strings(4), "底线");
    EXPECT_EQ(Form->SelectedLine(), Frame->LeftLine());
    const TvrFrameLine* lines[] = {Frame->LeftLine(), Frame->LeftLine(), Frame->RightLine(),
                                   Frame->TopLine(), Frame->BottomLine()};
    for (int i = 0; i < 5; ++i) {
        Form->LineCB->SetItemIndex(i);
        EXPECT_EQ(Form->SelectedLine(), lines[i]) << i;
    }
}

TEST_F(FrameEditor, AllLinesTakeTheStyleChosen) {
    Form->LineCB->SetItemIndex(0);
    Form->Command(8);
    auto* selector = dynamic_cast<TvrLineSelector*>(Form->Selector);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->Tag(), 8);
    selector->SelectedStyle = fsDash;
    selector->OnSelected(selector);
    for (TvrFrameLine* line : {Frame->LeftLine(), Frame->TopLine(), Frame->RightLine(), Frame->BottomLine()})
        EXPECT_EQ(line->Style, fsDash);
    EXPECT_EQ(Frame->Style(), fsDash);
}

TEST_F(FrameEditor, LineButtonsAndShadowAreIndependent) {
    Form->ShadowB->Click();
    EXPECT_TRUE(Frame->DropShadow());
    Form->TopB->Click();
    Form->LeftB->Click();
    EXPECT_EQ(Frame->Typ(), (TvrFrameTypes{ftTop, ftLeft}));
    Form->TopB->Click();
    EXPECT_EQ(Frame->Typ(), (TvrFrameTypes{ftLeft}));
    Form->AllB->Click();
    EXPECT_EQ(Frame->Typ(), (TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
    EXPECT_TRUE(Form->TopB->Down() && Form->BottomB->Down() && Form->LeftB->Down() && Form->RightB->Down());
    Form->NoneB->Click();
    EXPECT_TRUE(Frame->Typ().Empty());
    EXPECT_FALSE(Form->LeftB->Down());
    EXPECT_TRUE(Frame->DropShadow());
    EXPECT_TRUE(Form->ShadowB->Down());
    Form->ShadowWidthCB->SetText("6");
    Form->ShadowWidthCB->OnExit(Form->ShadowWidthCB);
    EXPECT_EQ(Frame->ShadowWidth(), 6);
    EXPECT_TRUE(Frame->Typ().Empty());
}

TEST_F(FrameEditor, WidthBoxReadsLooseNumbers) {
    Form->LineCB->SetItemIndex(2);
    Form->WidthCB->SetText("0,5");
    Form->WidthCB->OnExit(Form->WidthCB);
    EXPECT_EQ(Frame->RightLine()->Width, 0.5);
    EXPECT_EQ(Frame->LeftLine()->Width, 1);
    Form->WidthCB->SetText("1.5");
    Form->WidthCB->OnExit(Form->WidthCB);
    EXPECT_EQ(Frame->RightLine()->Width, 1.5);
    Form->RefreshControls();
    EXPECT_EQ(Form->WidthCB->Text(), "1.5");
}

TEST_F(FrameEditor, WidthThatIsNoNumberKeepsTheWidth) {
    Frame->LeftLine()->Width = 2;
    Form->RefreshControls();
    // The command raises the conversion error; the refresh puts the kept width back in the box.
    struct Case {
        const char* Text;
        bool Fails;
        Extended Width;
    };
    for (const Case& c : {Case{"abc", true, 2}, Case{"", true, 2}, Case{" 3 ", false, 3}, Case{"0,1", false, 0.1}}) {
        Form->LineCB->SetItemIndex(1);
        auto run = [&] {
            Form->WidthCB->SetText(c.Text);
            Form->Command(9);
        };
        if (c.Fails)
            EXPECT_THROW(run(), EConvertError) << c.Text;
        else
            EXPECT_NO_THROW(run()) << c.Text;
        EXPECT_DOUBLE_EQ(Frame->LeftLine()->Width, c.Width) << c.Text;
        EXPECT_EQ(Form->WidthCB->Text(), FloatToStr(c.Width)) << c.Text;
    }
}

TEST_F(FrameEditor, SelectorAnswersSetColourStyleAndShadowColour) {
    Form->LineCB->SetItemIndex(3);
    Form->Command(7);
    auto* colors = dynamic_cast<TvrColorSelector*>(Form->Selector);
    ASSERT_NE(colors, nullptr);
    colors->SelectedColor = clRed;
    colors->OnSelected(colors);
    EXPECT_EQ(Frame->TopLine()->Color, clRed);
    EXPECT_EQ(Frame->LeftLine()->Color, clBlack);

    Form->Command(8);
    auto* styles = dynamic_cast<TvrLineSelector*>(Form->Selector);
    ASSERT_NE(styles, nullptr);
    styles->SelectedStyle = fsDot;
    styles->OnSelected(styles);
    EXPECT_EQ(Frame->TopLine()->Style, fsDot);
    EXPECT_EQ(Frame->BottomLine()->Style, fsSolid);

    Form->Command(11);
    auto* shadow = dynamic_cast<TvrColorSelector*>(Form->Selector);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->Tag(), 11);
    shadow->SelectedColor = clBlue;
    shadow->OnSelected(shadow);
    EXPECT_EQ(Frame->ShadowColor(), clBlue);
    EXPECT_EQ(Frame->TopLine()->Color, clRed);
}

} // namespace
