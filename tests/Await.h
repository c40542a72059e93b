// The tests' one wait for what they act on: the program handles its events until the condition
// holds, for at most the walks' deadline, never for a fixed time. The desktop tests (the walks on
// the tests' display), the headless roads of the report and the tests that wait for a program the
// desktop starts (the opener's stand-in) all wait here.
#pragma once

#include "app/desktop/StepPlace.h"

#include "rtl/Types.h"

#include <functional>

// How long a test waits for what it acts on (a window shown and holding the keyboard, a list
// filled, a file written) or for what its step did, before it fails: long enough for a machine
// busy with other work, where a window may take seconds to come.
constexpr int WalkDeadlineMs = 30000;

// Lets the program handle its messages until the condition holds (at most the time given);
// returns whether it came.
bool WaitFor(const std::function<bool()>& condition, int ms = WalkDeadlineMs);
// The same for what a test cannot go on without: the test fails at the caller's line with
// "waited 30 s for <what>" when it does not come. Returns whether it came.
bool Await(const String& what, const std::function<bool()>& condition, int ms = WalkDeadlineMs,
           TStepPlace where = TStepPlace::current());
// Lets the program handle its messages for the time given (a pause, never a wait for something:
// wait for that with WaitFor or Await).
void Settle(int ms = 150);
