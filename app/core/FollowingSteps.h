// The steps a window takes after an action that tells its own outcome (a save that was committed,
// or one that failed and said so): opening its lists again, printing what it saved. Their failures
// are not told in boxes of their own (TellFailure and ShowAppException hand them to the step: SetFailureTaker), so one
// click tells one box:
//   - after a save: nothing when every step worked; otherwise one box saying what was saved and,
//     on the next line, what was not done and why, in the words of a reading (never that the save
//     was not done: it was);
//   - after a failure or refusal that was told: nothing more; a list that could not be read says
//     so itself.
#pragma once

#include "app/core/AppErrors.h"
#include "rtl/Types.h"

#include <exception>
#include <functional>
#include <vector>

// What a step left undone, as the box names it.
inline const String MsgListNotRefreshed = "列表没能刷新";
inline const String MsgReceiptNotPrinted = "收款单据没能打印";

struct TFollowingStep {
    String NotDone;            // what the box names when the step failed (MsgListNotRefreshed)
    std::function<void()> Run; // an error escaping it counts as its failure
};

// Runs the steps after a save that was committed, each to its end (a later step runs when an
// earlier one failed). When any failed, one box (kind 2): saved, then a line with the NotDone of
// those that failed joined by "，", "：" and the cause of the first failure (ReadFailureText),
// whose own text is the box's details.
// That box is shown even where the server's going away was told earlier in the action; when the
// server went away, it tells that for the action.
void FollowSaved(const String& saved, const std::vector<TFollowingStep>& steps);
// Runs what follows an action whose failure or refusal was told; its failures are not told again.
void FollowTold(const std::function<void()>& run);
// Runs the readings that open a window (its stored layout, its side list, its list): the first
// failure among them is told as the opening's (FailureText of OpenFailure, its own text behind
// 详细信息 as FailureDetails gives it), once the readings are done, and those after it are not told, so opening a window tells one box however many of
// its readings fail. Each reading still runs: a list that could not be read says so itself. An
// error escaping run is told the same way. Where a following step runs (a window opened from it),
// its failures are the step's. Returns whether a failure was met.
bool OpenTellingOnce(const std::function<void()>& run);

// Held while a following step lets the user work in a window of its own (the receipt's preview,
// from which the user prints and exports): what fails meanwhile is told as anywhere else.
class TFollowingStepPause {
public:
    TFollowingStepPause();
    ~TFollowingStepPause();
    TFollowingStepPause(const TFollowingStepPause&) = delete;
    TFollowingStepPause& operator=(const TFollowingStepPause&) = delete;

private:
    TFailureTaker FTaker; // the running step's taker, given back when the pause ends
};
