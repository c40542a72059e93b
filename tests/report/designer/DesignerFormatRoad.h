// A new user's road through the designer window's formatting and arranging: on a new report three
// texts are placed with the text button and typed in place (one with a character beyond the 8-bit
// code page), selected with Shift, made bold, framed, centred, aligned, sized and spaced from the
// tool bars, a word replaced in all of them, a child band added from the workspace's popup menu,
// and every step undone back to the new report. The dialogs and menus are answered through
// Interaction; Shot is called where a picture is worth looking at.
#pragma once

#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "report/designer/vrDesgnForm.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrClassReport.h"
#include "report/vrDsgnIntf.h"
#include "report/vrSearchDialog.h"
#include "rtl/CodePage.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

class TFormatRoad {
public:
    TFormatRoad() {
        vrDesignerStartUp();
        Report = std::make_unique<TvrReport>(nullptr);
        Form.reset(new TvrDesignerForm(nullptr, Report.get(), false));
        Form->SetBounds(20, 20, 1200, 760);
        Form->Show();
    }

    TvrDesignerWorkspace* Ws() const { return Form->Workspace; }
    // Workspace pixels of a point in units.
    int Px(Extended units) const { return static_cast<int>(std::nearbyint(units * Ws()->Scale)); }
    String Saved() const {
        TStringStream stream;
        Report->SaveToStream(stream);
        return stream.DataString();
    }
    static WideString TextOf(const TvrComponent* o) {
        WideString t = static_cast<const TvrCustomMemoView*>(o)->Text();
        while (!t.empty() && (t.back() == u'\n' || t.back() == u'\r'))
            t.pop_back();
        return t;
    }
    void Click(TControl* c, TShiftState s = TShiftState()) {
        SimulateMouseMove(c, 4, 4, s);
        SimulateMouseDown(c, mbLeft, 4, 4, s);
        SimulateMouseUp(c, mbLeft, 4, 4, s);
    }
    void ClickAt(int x, int y, TShiftState s = TShiftState()) {
        SimulateMouseMove(Ws(), x, y, s);
        SimulateMouseDown(Ws(), mbLeft, x, y, s);
        SimulateMouseUp(Ws(), mbLeft, x, y, s);
    }

    void Walk(const std::function<void(const String& name)>& shot) {
        TScriptedResponder user;
        TInteractionScope scope(user);
        const TShiftState shift{ssShift}, alt{ssAlt};
        Form->NewReport();
        const String opened = Saved();
        auto* data = dynamic_cast<TvrBand*>(Report->FindObject("MasterData1"));
        ASSERT_TRUE(data);
        const Extended bandTop = data->Top();

        // Three texts placed with the text button, each typed in place.
        int memoRow = -1;
        for (int i = 0; i < ReportObjectRegistry()->Count() && memoRow < 0; ++i)
            if (ReportObjectRegistry()->Items(i)->ClassRef == &TvrMemoView::StaticClassInfo()) memoRow = i;
        ASSERT_GE(memoRow, 0);
        const char* const texts[3] = {"甲 total \xF0\x9F\x98\x80", "乙 Total", "丙"};
        const Extended lefts[3] = {20, 300, 150}, tops[3] = {1, 3, 2};
        std::vector<TvrComponent*> memos;
        for (int i = 0; i < 3; ++i) {
            // With "EditAfterInsert" on (a new user's setting) the text's editor opens at once:
            // the user closes it and types in place.
            if (Form->EditAfterInsert) user.Form([](TCustomForm*) { return mrCancel; });
            Form->ObjectsButtonClick(memoRow);
            ClickAt(Px(lefts[i]), Px(bandTop + tops[i] * 3.78));
            ASSERT_EQ(Form->DesignerSelection.size(), 1u);
            TvrComponent* m = Form->DesignerSelection.front();
            ASSERT_TRUE(dynamic_cast<TvrMemoView*>(m)) << i;
            memos.push_back(m);
            const int x = Px(m->AbsLeft() + 20), y = Px(m->AbsTop() + 8);
            ClickAt(x, y, alt);
            ASSERT_TRUE(Ws()->InplaceMemo->IsOpen()) << i << " " << m->AbsLeft() << " " << m->AbsTop();
            SimulateTyping(Ws()->InplaceMemo, texts[i]);
            ClickAt(Px(600), Px(bandTop + 40));
            EXPECT_EQ(WideToUtf8(TextOf(m)), texts[i]);
        }
        EXPECT_EQ(data->Children().size(), 3u);


        // Selected with Shift, in the order clicked.
        for (int i = 0; i < 3; ++i)
            ClickAt(Px(memos[i]->AbsLeft() + 5), Px(memos[i]->AbsTop() + 5), i ? shift : TShiftState());
        ASSERT_EQ(Form->DesignerSelection, TvrObjectList(memos.begin(), memos.end()));
        EXPECT_TRUE(Form->BoldB->Enabled());
        shot("format_three_selected");

        // Formatting and arranging from the tool bars, each a step of its own.
        int steps = 0;
        for (TToolButton* b : {Form->BoldB, Form->FrameAllB, Form->TextAlignCenterB})
            Click(b), ++steps;
        for (TvrComponent* m : memos) {
            auto* memo = static_cast<TvrMemoView*>(m);
            EXPECT_TRUE(memo->Font()->Style().Contains(fsBold));
            EXPECT_EQ(memo->Frame()->Typ(), (TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
            EXPECT_EQ(memo->HAlign(), TvrHAlign::haCenter);
        }
        memos[0]->SetWidth(memos[0]->Width() + 40);
        Form->SetModified(true), ++steps;
        for (TToolButton* b : {Form->AlignTopsB, Form->SameWidthB, Form->SpaceHorzB})
            Click(b), ++steps;
        EXPECT_DOUBLE_EQ(memos[1]->Top(), memos[0]->Top());
        EXPECT_DOUBLE_EQ(memos[2]->Width(), memos[0]->Width());
        EXPECT_NEAR(memos[2]->Left() - memos[0]->Left(), memos[1]->Left() - memos[2]->Left(), 1e-9)
            << "the middle text stands halfway";
        shot("format_formatted");

        // "total" replaced everywhere, the answer All given once.
        user.Form([](TCustomForm* f) {
            auto* d = static_cast<TvrSearchDialog*>(f);
            d->TextE->SetText("total");
            d->ReplaceE->SetText("合计");
            return mrOk;
        });
        user.Answer(mrAll);
        Form->ReplaceCmd->Execute();
        steps += 2;
        EXPECT_EQ(user.Pending(), 0);
        EXPECT_EQ(WideToUtf8(TextOf(memos[0])), "甲 合计 \xF0\x9F\x98\x80");
        EXPECT_EQ(WideToUtf8(TextOf(memos[1])), "乙 合计");
        shot("format_replaced");

        // A child band from the popup menu of the data band.
        // (A band is taken by its title strip above it, as wide as the page lays the band out
        // when the workspace is drawn; offscreen nothing is drawn.)
        Form->Page()->AlignChildren();
        const int bx = Px(650), by = Px(data->Top() - Ws()->BandHeader / 2);
        ClickAt(bx, by);
        ASSERT_EQ(Form->DesignerSelection, TvrObjectList{data}) << Form->DesignerSelection.front()->Name();
        user.MenuItem("添加子band");
        SimulateContextMenu(Ws(), bx, by);
        EXPECT_EQ(user.Pending(), 0);
        ASSERT_TRUE(data->Child());
        steps += 2;
        shot("format_child_band");

        // Back, one step at a time, to the report as it was made.
        int undone = 0;
        while (Saved() != opened && Form->UndoCmd->Enabled() && undone < 40) {
            Form->Undo();
            ++undone;
        }
        EXPECT_GE(undone, steps);
        EXPECT_EQ(Saved(), opened);
        shot("format_undone");
    }

    std::unique_ptr<TvrReport> Report;
    std::unique_ptr<TvrDesignerForm> Form;
};
