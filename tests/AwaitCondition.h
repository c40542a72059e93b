// A wait with the walks' deadline for tests that run without the desktop tests' display (the
// headless report road, the frames of forms inside forms): the program handles its events until
// what the test acts on has come, never for a fixed time.
#pragma once

#include "app/desktop/StepPlace.h"

#include "rtl/Types.h"

#include <functional>

// Lets the program handle its events until the condition holds, for at most the walks' deadline
// (WalkDeadlineMs); fails at the caller's line with "waited 30 s for <what>" and returns false
// when it does not come.
bool AwaitCondition(const String& what, const std::function<bool()>& condition,
                    TStepPlace where = TStepPlace::current());
