// What a screen reader finds in the designer on a real display (Xvfb with a window manager): every
// tool bar has a name, and so does every button of the alignment, object palette, text format and
// frame bars (their hints, as their pictures show nothing a reader can say), no two buttons of a
// bar the same; every box of the window and its tool windows, the format bar's among them, is named
// or tied to a label; in the page settings dialog every text box and list is tied to its label.
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"

#include "gui/Accessibility.h"
#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEditPage.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrWatch.h"
#include "report/vrCtrls.h"
#include "rtl/Registry.h"
#include "rtl/StrUtils.h"

#include "../../TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace {

class DesignerNamesOnScreen : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        TRegistry::SetStorageFile(Files.File("registry.ini"));
        vrDesignerStartUp();
        RegisterScriptTemplates();
        Houses->Open();
        Form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
        Form->Show();
        ASSERT_TRUE(AwaitWindow(Form.get())) << "the designer did not become active";
    }
    void TearDown() override {
        if (Form) Form->SetModified(false);
        Form.reset();
        TRegistry::SetStorageFile("");
        DesignerTest::TearDown();
    }
    TempDir Files;
    std::unique_ptr<TvrDesignerForm> Form;
};

// The controls whose accessible name is empty, by their component names.
std::vector<String> Unnamed(const std::vector<TControl*>& controls) {
    std::vector<String> unnamed;
    for (TControl* control : controls)
        if (AccessibleTree(control).Name.empty()) unnamed.push_back(control->Name());
    return unnamed;
}

std::vector<TControl*> ButtonsOf(TToolBar* bar) {
    std::vector<TControl*> buttons;
    for (int i = 0; i < bar->ControlCount(); ++i) {
        TControl* c = bar->Controls(i);
        auto* b = dynamic_cast<TToolButton*>(c);
        if (b && (b->Style() == tbsSeparator || b->Style() == tbsDivider)) continue;
        buttons.push_back(c);
    }
    return buttons;
}

bool IsDesignerBox(const TControl* control) {
    return dynamic_cast<const TCustomEdit*>(control) || dynamic_cast<const TCustomComboBox*>(control) ||
           dynamic_cast<const TDateTimePicker*>(control);
}

// The boxes shown below the parent that a screen reader cannot name, by their component names: a
// combo box (named by its value) not tied to a label, any other box without a name.
void UnnamedBoxes(TWinControl* parent, std::vector<String>& unnamed) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->Visible()) continue;
        if (IsDesignerBox(control)) {
            const TAccessibleNode node = AccessibleTree(control);
            const bool named =
                dynamic_cast<TCustomComboBox*>(control) ? !node.LabelledBy.empty() : !Trim(node.Name).empty();
            if (!named)
                unnamed.push_back(parent->Name() + "." + (control->Name().empty() ? control->ClassName() : control->Name()));
        }
        if (auto* child = dynamic_cast<TWinControl*>(control)) UnnamedBoxes(child, unnamed);
    }
}

} // namespace

TEST_F(DesignerNamesOnScreen, ToolBarsAndTheirButtonsHaveNames) {
    for (TToolBar* bar : {Form->StandardTB, Form->TextTB, Form->FrameTB, Form->AlignTB, Form->ExtraToolsTB,
                          Form->ObjectsTB1}) {
        SCOPED_TRACE(bar->Name());
        EXPECT_FALSE(AccessibleTree(bar).Name.empty()) << "the tool bar has no name";
        EXPECT_EQ(Unnamed(ButtonsOf(bar)), std::vector<String>{}) << "buttons without a name";
    }
    EXPECT_EQ(AccessibleTree(Form->AlignTB).Name, "对齐");
}

// Each button of a bar says what it does: no two buttons of one bar share a name.
TEST_F(DesignerNamesOnScreen, NoTwoButtonsOfABarShareAName) {
    for (TToolBar* bar : {Form->StandardTB, Form->TextTB, Form->FrameTB, Form->AlignTB, Form->ExtraToolsTB,
                          Form->ObjectsTB1}) {
        std::map<String, std::vector<String>> byName;
        for (TControl* button : ButtonsOf(bar))
            if (dynamic_cast<TToolButton*>(button)) byName[AccessibleTree(button).Name].push_back(button->Name());
        for (const auto& [name, buttons] : byName)
            EXPECT_EQ(buttons.size(), 1u) << bar->Name() << ": \"" << name << "\" names " << buttons.front() << " and "
                                          << buttons.back();
    }
}

// Every box of the designer's window, its bars' font, size and style boxes among them, is named by
// a label a screen reader is told it is labelled by (a combo box says its value as its name).
TEST_F(DesignerNamesOnScreen, EveryBoxIsNamedOrTiedToALabel) {
    for (TToolBar* bar : {Form->TextTB, Form->FrameTB})
        bar->SetVisible(true);
    // The tool windows too, docked in the window or standing beside it.
    std::vector<String> unnamed;
    for (TWinControl* window : std::initializer_list<TWinControl*>{
             Form.get(), Form->ObjectInspector, Form->DataTreeForm, Form->ReportTreeForm, Form->WatchForm})
        if (window && (window == Form.get() || !Form->ContainsControl(window))) UnnamedBoxes(window, unnamed);
    EXPECT_EQ(unnamed, std::vector<String>{});
    const std::pair<TControl*, const char*> told[] = {
        {Form->FontNameCB, "字体名称"}, {Form->FontSizeCB, "字体大小"}, {Form->StyleCB, "样式"}};
    for (const auto& [box, label] : told)
        EXPECT_EQ(AccessibleTree(box).LabelledBy, std::vector<String>{label}) << box->Name();
}

TEST_F(DesignerNamesOnScreen, ThePageDialogsBoxesAreTiedToTheirLabels) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    // Each box with the label beside it or above it: the label a screen reader is told the box is
    // labelled by, and the label's caption.
    std::vector<std::pair<String, String>> said;
    bool shown = false;
    user.Form([&](TCustomForm* form) {
        auto* d = dynamic_cast<TvrPageEditorForm*>(form);
        EXPECT_NE(d, nullptr);
        if (!d) return static_cast<int>(mrCancel);
        shown = WaitFor([d] { return d->Visible(); }, 30000);
        const std::pair<TControl*, TLabel*> boxes[] = {
            {d->E1, d->WidthL},
            {d->E2, d->HeightL},
            {d->E3, d->LeftL},
            {d->E4, d->TopL},
            {d->E5, d->RightL},
            {d->E6, d->BottomL},
            {d->ComB2, d->FirstPageL},
            {d->ComB3, d->OtherPagesL},
            {d->ColCountE, d->ColumnCountL},
            {d->ColWidthE, d->ColumnWidthL},
            {d->ColPosM, d->ColumnPosL},
            {d->DuplexCB, d->DuplexL},
        };
        for (const auto& [box, label] : boxes) {
            EXPECT_FALSE(Trim(label->Caption()).empty()) << label->Name();
            // Told as labelled by its label (a combo box's name is its value; an edit is named
            // by its label too).
            const TAccessibleNode node = AccessibleTree(box);
            const String caption = Trim(StripHotkey(label->Caption()));
            String tie = node.LabelledBy.empty() ? String("(no label)") : node.LabelledBy.front();
            if (!dynamic_cast<TCustomComboBox*>(box) && node.Name != caption) tie += ", named " + node.Name;
            said.emplace_back(label->Name() + ": " + tie, label->Name() + ": " + caption);
        }
        return static_cast<int>(mrCancel);
    });
    TvrPageEditorForm dialog(Form.get());
    dialog.ShowModal();
    EXPECT_TRUE(shown) << "the page settings dialog did not show";
    ASSERT_EQ(said.size(), 12u);
    for (const auto& [name, label] : said)
        EXPECT_EQ(name, label);
}
