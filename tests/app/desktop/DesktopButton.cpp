/*
 * Turns an action code into real mouse clicks on the desktop's button for it. ClickDesktopButton
 * first has ReopenDesktop bring back a closed desktop through the menu bar, then finds the button
 * and its page, turns to that page if needed and clicks. Each step waits for its effect before the
 * next, and a failed one is reported at the caller's line and ends the attempt with false.
 */
#include "DesktopButton.h"

#include "RealInput.h"
#include "XServer.h"

#include "app/core/uFrmBtnImage.h"
#include "app/core/uFrmMain.h"
#include "controls/WnPageControl.h"
#include "gui/InputSimulation.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The desktop shown again as a user brings it back once it was closed: a click on the menu bar's
// 导航图.
bool ReopenDesktop(TStepPlace where) {
    TMenuItem* entry = FrmMain ? FrmMain->mnuNavigator : nullptr;
    if (!entry) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "no desktop is open, and no 导航图";
        return false;
    }
    TRect shown;
    if (!Await(
            "the menu bar's 导航图 to show",
            [entry, &shown] {
                // Asked again at each try, since the rectangle stays empty until the entry is laid
                // out; the last value is used for the click.
                shown = MenuEntryScreenRect(entry);
                return shown.Width() > 0 && shown.Height() > 0;
            },
            WalkDeadlineMs, where))
        return false;
    const TPoint middle((shown.Left + shown.Right) / 2, (shown.Top + shown.Bottom) / 2);
    // The click goes to a point on the screen, so the main window must be what shows there.
    if (!AwaitShownAt(FrmMain, middle, where)) return false;
    RealClickOnScreen(middle, mbLeft, where);
    return Await(
        "导航图 to show the desktop", [] { return FrmBtnImage && FrmBtnImage->Showing(); }, WalkDeadlineMs,
        where);
}

} // namespace

bool ClickDesktopButton(int code, TStepPlace where) {
    const auto fail = [where](const String& what) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what;
        return false;
    };
    const String action = "action " + std::to_string(code);
    if ((!FrmBtnImage || !FrmBtnImage->Showing()) && !ReopenDesktop(where)) return false;
    TButton* button = FrmBtnImage->ButtonOf(code);
    if (!button) return fail("the desktop has no button of " + action);
    if (!button->Enabled()) return fail("the desktop's button of " + action + " is disabled");
    TWnPageControl* pages = FrmBtnImage->PageControl1;
    int page = -1;
    // Stops at the first page that is the button's direct parent; a button nested deeper leaves
    // page at -1 and fails below.
    for (int i = 0; i < pages->PageCount() && page < 0; ++i)
        if (button->Parent() == pages->Pages(i)) page = i;
    if (page < 0) return fail("the button of " + action + " is on no page of the desktop");
    if (pages->ActivePageIndex() != page) {
        const TRect tab = pages->GetTabRect(page);
        RealClick(pages, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2, mbLeft, TShiftState(), where);
        if (!Await("the desktop's page " + pages->Pages(page)->Caption() + " to show",
                   [pages, page] { return pages->ActivePageIndex() == page; }, WalkDeadlineMs, where))
            return false;
    }
    RealClick(button, where);
    return true;
}
