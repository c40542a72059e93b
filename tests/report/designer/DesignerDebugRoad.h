// The debugger's road on the designer window: a fee list whose data band counts its rows in a
// script handler. On the code page the user puts a breakpoint into the handler with F5 and clicks
// the run button; at the stop the debug line and the executable lines show, a step (F7) goes to
// the next line, the evaluate window (Ctrl+F7) computes an expression, and the stop button ends
// the run. The stops are played by a timer while the run waits; each step checks what it did and
// Shot is called where a picture is worth looking at.
#pragma once

#include "gui/CheckLst.h"
#include "gui/DeferredCall.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEvaluate.h"
#include "report/designer/vrSynMemo.h"
#include "report/designer/vrWatch.h"
#include "report/vrClass.h"
#include "report/vrClassObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class TDebugRoadForm {
public:
    TDebugRoadForm() {
        vrDesignerStartUp();
        Report = std::make_unique<TvrReport>(nullptr);
        Form = new TvrDesignerForm(nullptr, Report.get(), false);
        Form->SetBounds(30, 20, 1000, 640);
        Form->Show();
        Form->NewReport();
        auto* page = static_cast<TvrReportPage*>(Report->GetPage(1));
        auto* data = dynamic_cast<TvrMasterData*>(Report->FindObject("MasterData1"));
        if (!data) {
            data = new TvrMasterData(page);
            data->SetName("MasterData1");
            data->SetBounds(0, 60, 718, 20);
        }
        data->SetRowCount(3);
        data->OnBeforePrint = "MasterData1OnBeforePrint";
        auto* memo = new TvrMemoView(data);
        memo->CreateUniqueName();
        memo->SetBounds(0, 0, 300, 20);
        memo->SetText(u"第 [Line#] 户 物业管理费");
        TStringList lines;
        for (const char* l : {"var Houses, Total: Integer;", "",
                              "procedure MasterData1OnBeforePrint(Sender: TvrComponent);", "begin",
                              "  // 每户合计", "  Houses := Houses + 1;", "  Total := Total + Houses * 10;",
                              "end;", "", "begin", "  Houses := 0;", "end."})
            lines.Add(l);
        Form->CodeMemo->SetLines(lines);
        Form->WatchForm->SetWatchText("Houses\nTotal");
        for (int i = 0; i < 2; ++i)
            Form->WatchForm->Watches().SetObjects(i, reinterpret_cast<TObject*>(std::uintptr_t(1)));
        FTimer = std::make_unique<TTimer>(nullptr);
        FTimer->SetInterval(20);
        FTimer->OnTimer = [this](TObject*) { Tick(); };
    }
    ~TDebugRoadForm() {
        FTimer.reset();
        delete Form;
    }

    void Walk(const std::function<void(const String& name)>& shot) {
        // Ctrl+E shows the code page; F5 puts a breakpoint on the caret line.
        SimulateKey(Form, 'E', TShiftState{ssCtrl});
        ASSERT_EQ(Form->Page(), nullptr);
        ASSERT_TRUE(Form->CodeTB->Visible());
        Form->CodeMemo->MoveCaret(3, 6);
        SimulateKey(Form->CodeMemo, VK_F5);
        ASSERT_TRUE(Form->CodeMemo->IsBreakpoint(6));
        shot("debug_breakpoint");

        int stops = 0;
        // At the breakpoint: the debug line, the executable marks and the watches.
        When([this] { return Form->ScriptPaused; }, [this, &stops, shot] {
            ++stops;
            EXPECT_EQ(Form->CodeMemo->DebugLine(), 6);
            EXPECT_TRUE(Form->CodeMemo->LineMarkedExecutable(6));
            EXPECT_TRUE(Form->CodeMemo->LineMarkedExecutable(7));
            EXPECT_FALSE(Form->CodeMemo->LineMarkedExecutable(5));
            EXPECT_EQ(Form->WatchForm->WatchLB->Items()->Strings(0), "Houses: 0");
            shot("debug_stop");
            SimulateKey(Form->CodeMemo, VK_F7);
        });
        // The step stops at the next line, with the count now 1.
        When([this] { return Form->ScriptPaused; }, [this, &stops, shot] {
            ++stops;
            EXPECT_EQ(Form->CodeMemo->DebugLine(), 7);
            EXPECT_EQ(Form->WatchForm->WatchLB->Items()->Strings(0), "Houses: 1");
            Form->CodeMemo->SetSelection(TPoint(3, 7), TPoint(8, 7));
            // The key comes after this step: the next step plays the evaluate window's own loop.
            PostDeferredCall(Form->CodeMemo, [this] { SimulateKey(Form->CodeMemo, VK_F7, TShiftState{ssCtrl}); });
        });
        // The evaluate window, preset with the selection, computes an expression.
        When([] { return Evaluate() != nullptr; }, [shot] {
            TvrEvaluateForm* e = Evaluate();
            EXPECT_EQ(e->ExpressionE->Text(), "Total");
            e->ExpressionE->SetText("Houses * 100 + Total");
            e->EvaluateExpression();
            EXPECT_EQ(e->ResultM->Text(), "100");
            shot("debug_evaluate");
            e->SetModalResult(mrCancel);
        });
        // The stop button ends the run and its script; the preview shows the rows built before.
        When([this] { return Form->ScriptPaused && Evaluate() == nullptr; }, [this] {
            SimulateClick(Form->StopScriptB, 5, 5);
            EXPECT_FALSE(Form->ScriptPaused);
            EXPECT_TRUE(Report->Terminated);
        });
        When([] { return ModalWindow() != nullptr; }, [shot] {
            shot("debug_stopped_preview");
            ModalWindow()->SetModalResult(mrOk);
        });
        FTimer->SetEnabled(true);
        SimulateClick(Form->RunScriptB, 5, 5);
        FTimer->SetEnabled(false);
        EXPECT_EQ(stops, 2);
        EXPECT_TRUE(FSteps.empty());
        EXPECT_FALSE(Form->ScriptRunning);
        EXPECT_EQ(Form->CodeMemo->DebugLine(), -1);
        EXPECT_EQ(Report->ErrorList()->Count(), 0) << Report->ErrorList()->Text();
        EXPECT_EQ(ModalWindow(), nullptr);
        shot("debug_stopped");
    }

    std::unique_ptr<TvrReport> Report;
    TvrDesignerForm* Form = nullptr;

private:
    static TCustomForm* ModalWindow() {
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (TCustomForm* f = Screen()->Forms(i); f->Visible() && f->Modal()) return f;
        return nullptr;
    }
    static TvrEvaluateForm* Evaluate() {
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (auto* e = dynamic_cast<TvrEvaluateForm*>(Screen()->Forms(i)); e && e->Visible()) return e;
        return nullptr;
    }
    // The next step runs once its condition holds; a step may run the message loop (a modal
    // window), under which the following steps go on.
    void When(std::function<bool()> condition, std::function<void()> action) {
        FSteps.push_back({std::move(condition), std::move(action)});
    }
    // A step's pictures let the events run: the next step waits for the step to end.
    void Tick() {
        if (FBusy || FSteps.empty() || !FSteps.front().Condition()) return;
        auto action = std::move(FSteps.front().Action);
        FSteps.pop_front();
        FBusy = true;
        action();
        FBusy = false;
    }
    struct TStep {
        std::function<bool()> Condition;
        std::function<void()> Action;
    };
    std::deque<TStep> FSteps;
    bool FBusy = false;
    std::unique_ptr<TTimer> FTimer;
};
