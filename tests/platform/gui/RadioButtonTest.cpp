// Radio buttons clicked as a user clicks them: the one clicked is checked and the others of its
// parent are not (those of another parent keep theirs); a click on the one already checked leaves
// it checked and runs nothing.
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TRadioButton* Radio(TWinControl* parent, int top, int& clicks) {
    auto* radio = new TRadioButton(parent);
    radio->SetParent(parent);
    radio->SetBounds(8, top, 120, 17);
    radio->OnClick = [&clicks](TObject*) { ++clicks; };
    return radio;
}

TEST(RadioButtons, AClickOnTheCheckedOneLeavesItCheckedAndAnotherTakesTheCheck) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    auto* orientation = new TPanel(form.get());
    orientation->SetParent(form.get());
    orientation->SetBounds(0, 0, 150, 80);
    auto* layout = new TPanel(form.get());
    layout->SetParent(form.get());
    layout->SetBounds(150, 0, 150, 80);
    int clicks = 0, otherClicks = 0;
    TRadioButton* portrait = Radio(orientation, 8, clicks);
    TRadioButton* landscape = Radio(orientation, 32, clicks);
    TRadioButton* tabular = Radio(layout, 8, otherClicks);
    form->Show();
    portrait->SetChecked(true);
    tabular->SetChecked(true);
    clicks = otherClicks = 0;

    SimulateClick(portrait, 6, 8);
    EXPECT_TRUE(portrait->Checked()) << "a click on the checked button left it unchecked";
    EXPECT_FALSE(landscape->Checked());
    EXPECT_EQ(clicks, 0);

    SimulateClick(landscape, 6, 8);
    EXPECT_TRUE(landscape->Checked());
    EXPECT_FALSE(portrait->Checked());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tabular->Checked()) << "another parent's button keeps its check";

    SimulateClick(tabular, 6, 8);
    EXPECT_TRUE(tabular->Checked());
    EXPECT_TRUE(landscape->Checked());
    EXPECT_EQ(otherClicks, 0);
}

} // namespace
