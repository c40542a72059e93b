/*
 * Keeps the windows alive while a database statement waits and lets the user cut a long wait. One
 * watcher is called repeatedly during a wait: it first only handles events, then shows a box and
 * turns its buttons into answers. The box and the number of the action that cut a wait are kept
 * between calls.
 */
#include "app/core/DatabaseWait.h"

#include "app/core/AppErrors.h"

#include "db/DbWait.h"
#include "gui/Interaction.h"
#include "gui/UserActions.h"
#include "rtl/Types.h"

#include <memory>

namespace {

class TWaitBoxWatcher : public TDbWaitWatcher {
public:
    TDbWaitAnswer Waiting(const TDbWaitState& state) override {
        if (state.Waited < kWaitPaintAfter) return TDbWaitAnswer::Wait;
        ProcessEventsWhileWaiting();
        if (state.Cut) {
            FBox.reset();
            return TDbWaitAnswer::Wait;
        }
        const int seconds = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(state.Waited).count());
        const String text = state.Server ? MsgServerNotAnswering(seconds) : MsgFileNotAnswering(seconds);
        if (!FBox) {
            // The threshold runs from the last choice to wait on, the text from the wait's start:
            // after that choice at 4 seconds, the box returns at about 7 and says 7.
            if (state.SinceWaitOn < kWaitAskAfter) return TDbWaitAnswer::Wait;
            TInteractionRequest request;
            request.Kind = TInteractionKind::WaitBox;
            request.Caption = MsgWaitCaption;
            request.Text = text;
            request.Items = {MsgWaitOn, MsgWaitCut};
            FBox = Interaction::ShowWaiting(request);
        } else {
            FBox->SetText(text);
        }
        switch (FBox->Pressed()) {
        case 1:
            FBox.reset();
            return TDbWaitAnswer::WaitOn;
        case 2:
            FBox.reset();
            FCutIn = UserActionNumber();
            return TDbWaitAnswer::Cut;
        default:
            return TDbWaitAnswer::Wait;
        }
    }
    void Ended() override { FBox.reset(); }
    // The action the user cut a wait in lasts until his next press (outside any, nothing stands).
    bool CutInAction() override { return FCutIn != 0 && FCutIn == UserActionNumber(); }

private:
    std::unique_ptr<TWaitingBox> FBox;
    // The user's action in which he last cut a wait, 0 for none.
    unsigned long FCutIn = 0;
};

} // namespace

void WatchDatabaseWaits(bool watching) {
    // Static, because the registered pointer is used long after this call returns.
    static TWaitBoxWatcher watcher;
    SetDbWaitWatcher(watching ? &watcher : nullptr);
}
