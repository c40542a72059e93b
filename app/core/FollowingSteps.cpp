/*
 * Runs follow-up work with a failure taker in place, so that failures are collected instead of
 * each opening a box, and tells at most one box afterwards. There is one current taker:
 * SetFailureTaker returns the one it replaces, and whoever sets one must give the earlier one
 * back, which is what lets these calls nest. RunStep collects for a single step, while
 * OpenTellingOnce collects for a window's readings unless a taker is already there to receive
 * them.
 */
#include "app/core/FollowingSteps.h"

#include "app/core/AppErrors.h"
#include "app/core/Vardessa.h"

#include "rtl/ScopeGuards.h"

namespace {

// What a step met: its first failure.
struct TStepFailure {
    bool Failed = false;
    String Text;             // ReadFailureText of the failure
    String Details;          // the failure's own text (FailureDetails)
    bool ServerGone = false; // the database server went away
};

void Take(TStepFailure& step, const std::exception& error) {
    if (step.Failed) return;
    step.Failed = true;
    step.Text = ReadFailureText(error);
    step.Details = FailureDetails(step.Text, error);
    step.ServerGone = ServerWentAway(error);
}

// Runs run as a following step: the failures told meanwhile, and an error escaping it, are its own.
TStepFailure RunStep(const std::function<void()>& run) {
    TStepFailure step;
    // The taker refers to step, so restore is declared after it: it is destroyed first and takes
    // the taker out while step still exists.
    TFailureTaker outer = SetFailureTaker([&step](const std::exception& error) { Take(step, error); });
    const TScopeExit restore([&outer] { SetFailureTaker(std::move(outer)); });
    try {
        run();
    } catch (const std::exception& error) {
        Take(step, error);
    }
    return step;
}

String Joined(const std::vector<String>& parts, const String& separator) {
    String text;
    for (const String& part : parts)
        text += (text.empty() ? String() : separator) + part;
    return text;
}

} // namespace

void FollowSaved(const String& saved, const std::vector<TFollowingStep>& steps) {
    std::vector<String> notDone;
    TStepFailure first;
    for (const TFollowingStep& step : steps) {
        const TStepFailure failure = RunStep(step.Run);
        if (!failure.Failed) continue;
        notDone.push_back(step.NotDone);
        // Later failures add their NotDone to the list, but the cause told stays that of the
        // earliest failed step.
        if (!first.Failed) first = failure;
    }
    if (notDone.empty()) return;
    ShowMessBesideServerGone(saved + "\n" + Joined(notDone, "，") + "：" + first.Text, 2, first.ServerGone,
                             TMessParts{String(), first.Details});
}

void FollowTold(const std::function<void()>& run) {
    RunStep(run);
}

bool OpenTellingOnce(const std::function<void()>& run) {
    struct TOpening {
        // The earlier taker is known only once SetFailureTaker has returned, so take reads it from
        // here through its reference.
        TFailureTaker Outer;
        bool Failed = false;
        String Text;
        String Details; // the failure's own text (FailureDetails)
        bool ServerGone = false;
    } opening;
    const auto take = [&opening](const std::exception& error) {
        // With an outer taker, each failure goes straight to it and Failed stays false, so no box
        // is shown here.
        if (opening.Outer) {
            opening.Outer(error);
            return;
        }
        if (opening.Failed) return;
        opening.Failed = true;
        opening.Text = FailureText(OpenFailure, error);
        opening.Details = FailureDetails(opening.Text, error);
        opening.ServerGone = ServerWentAway(error);
    };
    opening.Outer = SetFailureTaker(take);
    {
        // This block ends before the box is shown, so the earlier taker is back in place by then.
        const TScopeExit restore([&opening] { SetFailureTaker(std::move(opening.Outer)); });
        try {
            run();
        } catch (const std::exception& error) {
            take(error);
        }
    }
    if (!opening.Failed) return false;
    // As TellFailure tells it: the server's going away once an action of the user.
    const TMessParts parts{String(), opening.Details};
    if (opening.ServerGone)
        ShowServerGoneMess(opening.Text, parts);
    else
        ShowMess(opening.Text, 3, parts);
    return true;
}

// An empty taker counts as none, so an OpenTellingOnce run during the pause shows its own box.
TFollowingStepPause::TFollowingStepPause() : FTaker(SetFailureTaker(nullptr)) {}

TFollowingStepPause::~TFollowingStepPause() {
    SetFailureTaker(std::move(FTaker));
}
