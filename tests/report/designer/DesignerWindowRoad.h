// A new user's road through the designer window itself: the report opens its designer on the
// engine tests' grouped layout; a text inserted by a click and one by a drag, a band from the
// band menu, a text moved and resized by the mouse and by the keys, undo and redo, a zoom by
// Ctrl+wheel, the units changed on the status bar, a preview, save as, close, the designer
// opened again and the layout reopened from the recent list: it prepares the pages it did before
// it was saved. Each step checks what it did; Shot is called where a picture is worth looking at,
// Settle where a real display needs a moment. The settings go into a registry of the road's own.
#pragma once

#include "../vrEngineFixture.h"
#include "PreparedObjects.h"

#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "report/designer/vrDesgnForm.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrDsgnIntf.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

class DesignerWindowRoad : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vrDesignerStartUp();
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        MakeTable(GroupedRows());
        File = Dir.File("grouped.di3");
        std::ofstream(File, std::ios::binary) << GroupedLayout;
        ASSERT_TRUE(Report->LoadFromFile(File));
        KnowTheData();
        Report->OldStyleProgress = true;
    }
    void TearDown() override {
        delete Report->DesignerWindow();
        Application()->ProcessMessages();
        TRegistry::SetStorageFile("");
        EngineTest::TearDown();
    }
    void KnowTheData() {
        Report->EngineOptions()->NewSilentMode = simSilent;
        if (!Report->Datasets()->FindByDataSet(Data)) Report->Datasets()->Add(Data);
    }
    TvrDesignerForm* Designer() const { return static_cast<TvrDesignerForm*>(Report->DesignerWindow()); }
    TvrComponent* Object(const char* name) const { return Report->FindObject(name); }
    // Every object of every prepared page: class, absolute bounds to 0.01 and text.
    std::vector<String> PreparedObjects() { return PreparedObjectLines(Pages(), TPreparedBounds::Absolute); }
    // The designer's preview: the pages it showed.
    std::vector<String> PreviewPages(TvrDesignerForm* f) {
        std::vector<String> shown;
        TScriptedResponder user;
        TInteractionScope scope(user);
        user.Form([&](TCustomForm*) {
            shown = PreparedObjects();
            return mrCancel;
        });
        f->PreviewCmd->Execute();
        EXPECT_EQ(user.Requests().size(), 1u);
        if (!user.Requests().empty()) {
            EXPECT_EQ(user.Requests()[0].FormClass, "TvrPreviewForm");
        }
        return shown;
    }

    void Walk(const std::function<void(const String&)>& shot, const std::function<void()>& settle) {
        const TShiftState none, ctrl{ssCtrl}, shift{ssShift};
        Report->DesignReport(false, false);
        TvrDesignerForm* f = Designer();
        ASSERT_NE(f, nullptr);
        settle();
        EXPECT_EQ(f->Caption(), "ZezuDerevu - grouped.di3");
        ASSERT_EQ(f->Page(), Object("Page1"));
        // A second call does nothing while the window is open.
        Report->DesignReport(false, false);
        EXPECT_EQ(Designer(), f);
        TDesignerWorkspace* ws = f->Workspace;
        auto px = [ws](Extended units) { return static_cast<int>(std::nearbyint(units * ws->Scale)); };
        auto drag = [&](int x0, int y0, int x1, int y1, TShiftState s) {
            SimulateMouseMove(ws, x0, y0, s);
            SimulateMouseDown(ws, mbLeft, x0, y0, s);
            SimulateMouseMove(ws, (x0 + x1) / 2, (y0 + y1) / 2, s);
            SimulateMouseMove(ws, x1, y1, s);
            SimulateMouseUp(ws, mbLeft, x1, y1, s);
        };
        TToolButton* textButton = nullptr;
        for (TToolButton* b : f->PaletteButtons) {
            TvrObjectItem* row = ReportObjectRegistry()->Items(b->Tag());
            if (row->ClassRef == &TvrMemoView::StaticClassInfo() && row->CategoryName.empty()) textButton = b;
        }
        ASSERT_NE(textButton, nullptr);
        shot("designer-window-1-opened");

        // A new user's designer opens the text editor of each inserted text ("EditAfterInsert");
        // the user closes it unchanged.
        TScriptedResponder editors;
        auto editing = std::make_unique<TInteractionScope>(editors);
        auto closeTheEditor = [&] {
            if (f->EditAfterInsert) editors.Form([](TCustomForm*) { return static_cast<int>(mrCancel); });
        };

        // A text by a click in the title, at the default size in centimetres.
        TvrComponent* title = Object("ReportTitle1");
        closeTheEditor();
        SimulateClick(textButton, 5, 5);
        const int cx = px(450), cy = px(title->AbsTop() + 5);
        drag(cx, cy, cx, cy, none);
        ASSERT_EQ(f->DesignerSelection.size(), 1u);
        auto* clicked = dynamic_cast<TvrMemoView*>(f->DesignerSelection.front());
        ASSERT_NE(clicked, nullptr);
        EXPECT_EQ(clicked->Parent(), title);
        EXPECT_NEAR(clicked->Width(), 94.48825, 1e-4);
        EXPECT_NEAR(clicked->Height(), 18.89765, 1e-4);
        EXPECT_TRUE(f->Modified());
        const String clickedName = clicked->Name();

        // A text drawn by a drag in the group footer.
        TvrComponent* footer = Object("GroupFooter1");
        SimulateClick(textButton, 5, 5);
        const int dx = px(400), dy = px(footer->AbsTop() + 2);
        closeTheEditor();
        drag(dx, dy, dx + px(150), dy + px(18), none);
        ASSERT_EQ(f->DesignerSelection.size(), 1u);
        auto* drawn = dynamic_cast<TvrMemoView*>(f->DesignerSelection.front());
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->Parent(), footer);
        EXPECT_NEAR(drawn->Width(), 150, 4);
        const String drawnName = drawn->Name();

        // A summary band from the band menu; the title item is off, the page has one.
        f->BandsPopupPopup(); // as the band button does before it drops the menu down
        std::vector<TMenuEntry> bands = SimulateMenuOpen(f->BandsPopup->Items());
        ASSERT_GE(bands.size(), 2u);
        EXPECT_FALSE(bands[0].Enabled);
        EXPECT_TRUE(bands[1].Enabled);
        SimulateMenuChoice(f->BandsPopup->Items(), 1);
        TvrReportSummary* summary = nullptr;
        for (TvrComponent* o : Object("Page1")->Children())
            if (auto* s = dynamic_cast<TvrReportSummary*>(o)) summary = s;
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(editors.Pending(), 0);
        editing.reset();
        shot("designer-window-2-inserted");

        // The code text moved 10 mm by the mouse and made wider by its right edge; then one grid
        // step right with Ctrl and one wider with Shift.
        TvrComponent* code = Object("CodeMemo");
        const Extended left0 = code->Left(), width0 = code->Width();
        const int mx = px(code->AbsLeft() + 20), my = px(code->AbsTop() + 10);
        f->DesignerSelection = {f->Page()};
        drag(mx, my, mx + px(10 * fr01cm), my, none);
        EXPECT_NEAR(code->Left(), left0 + 10 * fr01cm, 1.0);
        const int right = px(code->AbsLeft() + code->Width()), middle = px(code->AbsTop() + code->Height() / 2);
        drag(right, middle, right + px(6 * fr01cm), middle, none);
        EXPECT_NEAR(code->Width(), width0 + 6 * fr01cm, 1.0);
        f->DesignerSelection = {code};
        const Extended left1 = code->Left(), width1 = code->Width();
        SimulateKey(ws, VK_RIGHT, ctrl);
        SimulateKey(ws, VK_RIGHT, shift);
        EXPECT_GT(code->Left(), left1);
        EXPECT_GT(code->Width(), width1);
        const Extended left2 = code->Left(), width2 = code->Width();

        // Undo takes the last change back (the objects are made anew), redo brings it again.
        ASSERT_TRUE(f->UndoCmd->Enabled());
        SimulateKey(ws, 'Z', ctrl);
        code = Object("CodeMemo");
        ASSERT_NE(code, nullptr);
        EXPECT_NEAR(code->Width(), width1, 1e-6);
        EXPECT_NEAR(code->Left(), left2, 1e-6);
        ASSERT_TRUE(f->RedoCmd->Enabled());
        f->RedoCmd->Execute();
        code = Object("CodeMemo");
        ASSERT_NE(code, nullptr);
        EXPECT_NEAR(code->Width(), width2, 1e-6);
        EXPECT_NE(Object(clickedName.c_str()), nullptr);
        EXPECT_NE(Object(drawnName.c_str()), nullptr);

        // Ctrl+wheel zooms in a step; the scale box follows.
        SimulateWheel(ws, 120, px(300), px(100), ctrl);
        EXPECT_GT(f->Scale(), 1.0);
        EXPECT_EQ(f->ScaleCB->Text(), FloatToStr(std::nearbyint(f->Scale() * 100)) + "%");
        settle();
        shot("designer-window-3-zoomed");

        // A double click on the units panel goes over to inches.
        SimulateDblClick(f->StatusBar, 10, f->StatusBar->Height() / 2);
        EXPECT_EQ(f->Units(), ruInches);
        EXPECT_EQ(f->StatusBar->Panels(0)->Text(), "英寸");

        // The preview shows the pages; the layout is as it was after it.
        const Extended codeLeft = Object("CodeMemo")->Left();
        const std::vector<String> before = PreviewPages(f);
        ASSERT_GT(before.size(), 100u);
        ASSERT_NE(Object("CodeMemo"), nullptr);
        EXPECT_NEAR(Object("CodeMemo")->Left(), codeLeft, 1e-6);

        // Save as, then close: nothing is asked.
        const String saved = Dir.File("物业清单.di3");
        {
            TScriptedResponder user;
            TInteractionScope scope(user);
            user.File(saved);
            f->SaveAsCmd->Execute();
            EXPECT_EQ(user.Pending(), 0);
        }
        EXPECT_EQ(f->Caption(), "ZezuDerevu - 物业清单.di3");
        EXPECT_FALSE(f->Modified());
        shot("designer-window-4-saved");
        {
            TScriptedResponder user;
            TInteractionScope scope(user);
            f->Close();
            EXPECT_TRUE(user.Requests().empty());
        }
        settle();
        Application()->ProcessMessages();
        ASSERT_EQ(Designer(), nullptr) << "closed, the window lets the report go";

        // Opened again: the saved file heads the recent list; chosen, it comes back.
        Report->Clear();
        Report->DesignReport(false, false);
        f = Designer();
        ASSERT_NE(f, nullptr);
        settle();
        const std::vector<TMenuEntry> entries = SimulateMenuOpen(f->FileMenu);
        int recent = -1;
        for (size_t i = 0; i < entries.size() && recent < 0; ++i)
            if (entries[i].Caption == saved) recent = static_cast<int>(i);
        ASSERT_GE(recent, 0) << "the recent list names the saved file";
        SimulateMenuChoice(f->FileMenu, recent);
        EXPECT_EQ(f->Caption(), "ZezuDerevu - 物业清单.di3");
        EXPECT_FALSE(f->Modified());
        ASSERT_NE(Object(clickedName.c_str()), nullptr);
        ASSERT_NE(Object(drawnName.c_str()), nullptr);
        settle();
        shot("designer-window-5-reopened");
        KnowTheData();
        EXPECT_EQ(PreviewPages(f), before);
    }

    String File;
};
