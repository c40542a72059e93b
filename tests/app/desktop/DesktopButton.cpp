#include "DesktopButton.h"

#include "RealInput.h"
#include "XServer.h"

#include "app/core/uFrmBtnImage.h"
#include "controls/WnPageControl.h"
#include "gui/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>

bool ClickDesktopButton(int code, TStepPlace where) {
    const auto fail = [where](const String& what) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what;
        return false;
    };
    const String action = "action " + std::to_string(code);
    if (!FrmBtnImage) return fail("no desktop is open");
    TButton* button = FrmBtnImage->ButtonOf(code);
    if (!button) return fail("the desktop has no button of " + action);
    if (!button->Enabled()) return fail("the desktop's button of " + action + " is disabled");
    TWnPageControl* pages = FrmBtnImage->PageControl1;
    int page = -1;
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
