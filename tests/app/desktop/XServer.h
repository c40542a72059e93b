// A virtual display with a window manager for the tests of real windows: Xvfb on a free display
// (1366 x 768, the size of a small office screen) and openbox on it, started once for the test
// program and gone with it. Every test program that links this file brings them up before its
// first test, so the toolkit starts on that display; when they do not come up (a tool missing,
// Xvfb not up within WalkDeadlineMs of its start, or openbox not taking windows within
// WalkDeadlineMs of the display's coming up: each gets the whole deadline), no test runs and the
// program fails, saying why.
#pragma once

#include "Await.h"
#include "StepPlace.h"

#include "rtl/Types.h"

#include <vector>

// The walks wait for what they act on with Await and WaitFor (Await.h).

// True when the display and its window manager run (started on the first call, which waits for
// each in turn as long as a walk waits for a window); false, with the reason in XServerProblem,
// when Xvfb or openbox is missing or does not come up in its time.
bool XServerRunning();
// Once they run, their display is named in this variable as well as in DISPLAY: a test program
// that a walk starts again as a process of its own (a second station) finds both naming the same
// display and works on it, rather than bringing up a display and a window manager of its own (half
// a processor second and a second or more, for a process that shows nothing). A program that must
// start its own (DisplayStartTest's) is started without it.
inline constexpr const char* WalkDisplayVar = "ORV_WALK_DISPLAY";
const String& XServerProblem();
// True once XServerRunning() started them (it does not start them).
bool XServerStarted();

// What xprop prints of a window's property ("" when it cannot run). Its text beyond ASCII depends
// on the locale xprop runs in (octal escapes outside a UTF-8 one): a title is read by WindowTitle.
String XProp(const String& windowId, const String& property);
// The title the program gave the window (named as WindowSystemId or xprop name it), as the window
// manager reads it: its _NET_WM_NAME as UTF-8, read from the display itself whatever the locale;
// "" when it has none or the window is gone.
String WindowTitle(const String& windowId);
// The windows the window manager manages, as xprop names them ("0x400006"), from the bottom of
// its stacking order to the top.
std::vector<String> StackedWindows();
// The folder the tests keep their screenshots in, with a trailing "/".
String ScreenshotFolder();
