// A virtual display with a window manager for the tests of real windows: Xvfb on a free display
// (1366 x 768, the size of a small office screen) and openbox on it, started once for the test
// program and gone with it. Every test program that links this file brings them up before its
// first test, so the toolkit starts on that display; when they do not come up (a tool missing,
// Xvfb not up within WalkDeadlineMs of its start, or openbox not taking windows within
// WalkDeadlineMs of the display's coming up: each gets the whole deadline), no test runs and the
// program fails, saying why.
#pragma once

#include "StepPlace.h"

#include "rtl/Types.h"

#include <functional>
#include <vector>

// True when the display and its window manager run (started on the first call, which waits for
// each in turn as long as a walk waits for a window); false, with the reason in XServerProblem,
// when Xvfb or openbox is missing or does not come up in its time.
bool XServerRunning();
const String& XServerProblem();
// True once XServerRunning() started them (it does not start them).
bool XServerStarted();

// What xprop prints of a window's property ("" when it cannot run).
String XProp(const String& windowId, const String& property);
// The windows the window manager manages, as xprop names them ("0x400006"), from the bottom of
// its stacking order to the top.
std::vector<String> StackedWindows();
// The folder the tests keep their screenshots in, with a trailing "/".
String ScreenshotFolder();

// How long a walk waits for what it acts on (a window shown and holding the keyboard, a list
// filled) or for what its step did, before it fails: long enough for a machine busy with other
// work, where a window may take seconds to come.
constexpr int WalkDeadlineMs = 30000;

// Lets the program handle its messages until the condition holds (at most the time given).
bool WaitFor(const std::function<bool()>& condition, int ms = WalkDeadlineMs);
// The same for what a walk cannot go on without: the test fails at the caller's line with
// "waited 30 s for <what>" when it does not come. Returns whether it came.
bool Await(const String& what, const std::function<bool()>& condition, int ms = WalkDeadlineMs,
           TStepPlace where = TStepPlace::current());
// Lets the program handle its messages for the time given (a pause, never a wait for something:
// wait for that with WaitFor or Await).
void Settle(int ms = 150);
