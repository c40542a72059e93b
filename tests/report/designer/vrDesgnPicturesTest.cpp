// The designer window's tool bars as a user looks at them: every button with a picture shows one
// (from the icon theme, or drawn where the theme has none), and no two buttons of one bar look
// alike.
#include "DesignerWindowRoad.h"
#include "PictureChecks.h"

#include "gui/ComCtrls.h"
#include "gui/Menus.h"

namespace {

class DesignerPictures : public DesignerWindowRoad {};

TEST_F(DesignerPictures, EveryButtonOfEachBarShowsAPictureOfItsOwn) {
    Report->DesignReport(false, false);
    TvrDesignerForm* f = Designer();
    ASSERT_NE(f, nullptr);
    for (TToolBar* bar : {f->StandardTB, f->TextTB, f->FrameTB, f->AlignTB, f->CodeTB, f->ObjectsTB1}) {
        SCOPED_TRACE(bar->Name());
        ASSERT_NE(bar->Images(), nullptr);
        EXPECT_EQ(picturechecks::AlikeButtons(bar), std::vector<std::vector<String>>());
        int pictured = 0;
        for (int i = 0; i < bar->ButtonCount(); ++i) {
            TToolButton* b = bar->Buttons(i);
            if (b->Style() == tbsSeparator || b->Style() == tbsDivider || b->ImageIndex() < 0) continue;
            EXPECT_GE(picturechecks::Covered(*bar->Images(), b->ImageIndex()), 16) << b->Name();
            ++pictured;
        }
        EXPECT_GE(pictured, 6);
    }
}

// Group shows the group picture on its button and menu item, although its action carries the
// picture 94 (the breakpoint's): the action's changes of enabling do not bring that one back.
TEST_F(DesignerPictures, GroupShowsTheGroupPicture) {
    Report->DesignReport(false, false);
    TvrDesignerForm* f = Designer();
    ASSERT_NE(f, nullptr);
    auto* button = dynamic_cast<TToolButton*>(f->FindComponent("GroupB"));
    auto* item = dynamic_cast<TMenuItem*>(f->FindComponent("GroupMI"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(f->GroupCmd->ImageIndex(), 94);
    for (bool enabled : {false, true, false}) {
        f->GroupCmd->SetEnabled(enabled);
        EXPECT_EQ(button->ImageIndex(), 17);
        EXPECT_EQ(item->ImageIndex(), 17);
    }
}

} // namespace
