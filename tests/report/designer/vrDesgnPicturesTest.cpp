// The designer window's tool bars as a user looks at them: every button with a picture shows one
// (from the icon theme, or drawn where the theme has none), and no two buttons of one bar look
// alike.
#include "DesignerWindowRoad.h"
#include "PictureChecks.h"

#include "gui/ComCtrls.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "report/vrRes.h"

#include <algorithm>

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

// The pictures of each entry of a menu as it shows, the separators left out.
std::vector<size_t> Pictures(TMenuItem* menu) {
    std::vector<size_t> pictures;
    for (const TMenuEntry& e : SimulateMenuOpen(menu))
        if (!e.Separator) pictures.push_back(e.Picture);
    return pictures;
}

size_t Pictured(const std::vector<size_t>& pictures) {
    return static_cast<size_t>(std::count_if(pictures.begin(), pictures.end(), [](size_t p) { return p != 0; }));
}

// The menus show the pictures of their commands: 文件 and 编辑 with those of the tool bars'
// buttons, the band menu its data bands, and a palette category's menu (绘制) each object's own
// picture, so its four lines (all named 斜线) are told apart.
TEST_F(DesignerPictures, TheMenusShowTheirCommandsPictures) {
    Report->DesignReport(false, false);
    TvrDesignerForm* f = Designer();
    ASSERT_NE(f, nullptr);
    // New report, new page, new dialog, open, save, preview, page settings.
    EXPECT_GE(Pictured(Pictures(f->FileMenu)), 7u);
    // Undo, redo, cut, copy, paste, delete, delete page, group, ungroup, to front, to back.
    EXPECT_GE(Pictured(Pictures(f->EditMenu)), 11u);
    EXPECT_GE(Pictured(Pictures(f->PagePopup->Items())), 4u);
    EXPECT_EQ(Pictured(Pictures(f->BandsPopup->Items())), 6u); // master data to 6th level

    TToolButton* draw = nullptr;
    for (TToolButton* b : f->PaletteButtons)
        if (b->Hint() == GetResources().GetString("obCatDraw")) draw = b;
    ASSERT_NE(draw, nullptr);
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.MenuItem(String()); // the menu closed without a choice
    SimulateClick(draw, 5, 5);
    std::vector<size_t> linePictures;
    const std::vector<TMenuEntry> entries = SimulateMenuOpen(f->ObjectsPopup->Items());
    ASSERT_GE(entries.size(), 9u);
    std::vector<size_t> pictures;
    for (const TMenuEntry& e : entries) {
        EXPECT_NE(e.Picture, 0u) << e.Caption;
        pictures.push_back(e.Picture);
        if (e.Caption == GetResources().GetString("obDiagLine")) linePictures.push_back(e.Picture);
    }
    EXPECT_EQ(linePictures.size(), 4u);
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end()) << "two entries look alike";
}

} // namespace
