// The main window's windows opened as a user opens them on a real display: a click on the
// desktop's button of the action, after a click on the tab of the button's page when another page
// shows. Use after the main window and its desktop are shown and managed.
#pragma once

#include "RealInput.h"
#include "XServer.h"

#include "app/core/uFrmBtnImage.h"
#include "controls/WnPageControl.h"
#include "gui/StdCtrls.h"

#include <gtest/gtest.h>

// Clicks the desktop's button of the action code; false, with a failure at the caller's line
// naming what was missing, when there is no desktop, no enabled button for the code, or its page
// did not come to the front. A button that opens a modal window returns once that window closes
// (RealClick), so queue the window's handler first.
inline bool ClickDesktopButton(int code, TStepPlace where = TStepPlace::current()) {
    const auto fail = [where](const String& what) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what;
        return false;
    };
    if (!FrmBtnImage) return fail("no desktop is open");
    TButton* button = FrmBtnImage->ButtonOf(code);
    if (!button) return fail("the desktop has no button of action " + std::to_string(code));
    if (!button->Enabled()) return fail("the desktop's button of action " + std::to_string(code) + " is disabled");
    TWnPageControl* pages = FrmBtnImage->PageControl1;
    int page = -1;
    for (int i = 0; i < pages->PageCount() && page < 0; ++i)
        if (button->Parent() == pages->Pages(i)) page = i;
    if (page < 0) return fail("the button of action " + std::to_string(code) + " is on no page of the desktop");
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
