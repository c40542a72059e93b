// A new user's road through the designer window's layout: the first start's arrangement, a tool
// bar dragged off its bar to float, the data tree dragged from the right under the inspector and
// the report tree hidden from the View menu; the window closed and opened again comes back in the
// same arrangement. Each step checks what it did; Shot is called where a picture is worth looking
// at. The settings go into a registry of the road's own.
#pragma once

#include "TempDir.h"
#include "gui/Docking.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrSynMemo.h"
#include "report/designer/vrWatch.h"
#include "report/vrClassReport.h"
#include "rtl/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TDesignerLayoutRoad {
public:
    TDesignerLayoutRoad() {
        vrDesignerStartUp();
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        Report = std::make_unique<TvrReport>(nullptr);
        Open();
    }
    ~TDesignerLayoutRoad() {
        Form.reset();
        Report.reset();
        TRegistry::SetStorageFile("");
    }
    void Open() {
        Form.reset(new TvrDesignerForm(nullptr, Report.get(), false));
        Form->Show();
    }

    // What the user arranged, read back after the window came again.
    struct TArrangement {
        TWinControl* DataTreeSite;
        std::vector<TControl*> LeftSite;
        bool FrameFloating;
        TPoint FramePlace;
        bool FrameWindowShown;
        bool ReportTreeShown;
    };
    TArrangement Arrangement() const {
        TArrangement a;
        a.DataTreeSite = Form->DataTreeForm->HostDockSite();
        a.LeftSite = Form->LeftDockSite2->DockManager()->Controls();
        a.FrameFloating = Form->FrameTB->Floating();
        TCustomForm* host = Form->FrameTB->FloatHost();
        a.FramePlace = host ? Point(host->Left(), host->Top()) : Point(-1, -1);
        a.FrameWindowShown = host && host->Visible();
        a.ReportTreeShown = Form->ReportTreeForm->Visible();
        return a;
    }

    void Walk(const std::function<void(const String&)>& shot, const std::function<void()>& settle) {
        TvrDesignerForm* f = Form.get();
        // The first start: inspector and report tree on the left, data tree on the right.
        ASSERT_EQ(f->DataTreeForm->HostDockSite(), f->RightDockSite);
        ASSERT_EQ(f->ObjectInspector->HostDockSite(), f->LeftDockSite2);
        ASSERT_TRUE(f->FrameTB->Visible());
        shot("designer-layout-1-first-start");

        // The frame bar dragged by its grip down over the page floats there.
        const TPoint over = f->ScrollBox->ClientToScreen(Point(300, 200));
        SimulateDockDrag(f->FrameTB, over);
        settle();
        ASSERT_TRUE(f->FrameTB->Floating());
        EXPECT_TRUE(f->FrameTB->Visible());
        // Its window is as large as the bar was in the control bar.
        EXPECT_EQ(f->FrameTB->FloatHost()->ClientWidth(), 305);
        EXPECT_EQ(f->FrameTB->HostDockSite(), nullptr);

        // The data tree dragged by its grabber onto the lower part of the left site docks below
        // the inspector.
        TvrDockSite* left = f->LeftDockSite2;
        const TPoint below = left->ClientToScreen(Point(left->Width() / 2, left->Height() - 20));
        SimulateDockDrag(f->DataTreeForm, below);
        settle();
        ASSERT_EQ(f->DataTreeForm->HostDockSite(), left);
        const std::vector<TControl*> order = left->DockManager()->Controls();
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(order.back(), f->DataTreeForm);
        // The right site emptied itself.
        EXPECT_EQ(f->RightDockSite->Width(), 0);

        // The report tree hidden from the View menu.
        f->ToolbarsCmd->Execute();
        f->ReportTreeTBCmd->Execute();
        EXPECT_FALSE(f->ReportTreeForm->Visible());
        settle();
        shot("designer-layout-2-arranged");

        const TArrangement before = Arrangement();
        Form->Close();
        settle();
        Open();
        settle();
        f = Form.get();
        const TArrangement after = Arrangement();
        EXPECT_EQ(after.DataTreeSite, f->LeftDockSite2);
        std::vector<TControl*> expected{f->ReportTreeForm, f->ObjectInspector, f->DataTreeForm};
        EXPECT_EQ(after.LeftSite, expected);
        EXPECT_EQ(before.LeftSite.size(), after.LeftSite.size());
        EXPECT_TRUE(after.FrameFloating);
        EXPECT_TRUE(after.FrameWindowShown);
        EXPECT_EQ(after.FramePlace.X, before.FramePlace.X);
        EXPECT_EQ(after.FramePlace.Y, before.FramePlace.Y);
        EXPECT_FALSE(after.ReportTreeShown);
        EXPECT_EQ(f->RightDockSite->Width(), 0);
        shot("designer-layout-3-reopened");

        // On the code page the watch list lies under the code.
        f->SelectPage(nullptr);
        settle();
        EXPECT_EQ(f->WatchForm->HostDockSite(), f->CodeDockSite);
        EXPECT_TRUE(f->WatchForm->Visible());
        EXPECT_EQ(f->CodeDockSite->Height(), 100);
        EXPECT_GT(f->WatchForm->Top() + f->CodeDockSite->Top(), f->CodeMemo->Top() + f->CodeMemo->Height() - 1);
        shot("designer-layout-4-code-page");
    }

    TempDir Dir;
    std::unique_ptr<TvrReport> Report;
    std::unique_ptr<TvrDesignerForm> Form;
};
