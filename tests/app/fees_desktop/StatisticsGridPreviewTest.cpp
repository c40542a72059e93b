// The grid print ("打印格式二") of a statistics window on a real display with a window manager
// (Xvfb and openbox, started by the test): the statistics window is modal, and the grid preview it
// opens comes in front of it, belongs to it for the window manager and takes the user's input.
// The screenshot is kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/desktop/RealInput.h"

#include "app/fees/uFrmYJFYtotalTJ.h"

#include "gridprint/PrvFrmGx.h"
#include "gridprint/PrViewGxBox.h"
#include "gui/ActnList.h"
#include "gui/ControlShot.h"
#include "gui/FormInput.h"
#include "gui/Forms.h"
#include "rtl/StrUtils.h"

#include <cstdio>
#include <memory>

namespace {

String HexId(TCustomForm* form) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", std::stoull(WindowSystemId(form)));
    return text;
}

// The place of the form's window in the window manager's stacking order (bottom first), -1 when
// it is not there.
int StackingPlace(TCustomForm* form) {
    String list;
    if (FILE* pipe = popen("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null", "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) list.append(buffer, n);
        pclose(pipe);
    }
    const String id = HexId(form);
    int place = 0;
    for (size_t at = list.find("0x"); at != String::npos; at = list.find("0x", at + 2), ++place) {
        const size_t end = list.find_first_of(", \n", at);
        if (list.substr(at, end - at) == id) return place;
    }
    return -1;
}

class StatisticsGridPreview : public FeesWalk {};

TEST_F(StatisticsGridPreview, ThePreviewOfTheModalWindowComesInFrontAndTakesInput) {
    StartSeeded();
    if (HasFatalFailure()) return;
    bool opened = false;
    User.Form([&](TCustomForm* form) {
        auto* window = dynamic_cast<TfrmYJFYtotalTJ*>(form);
        EXPECT_NE(window, nullptr);
        if (!window) return static_cast<int>(mrCancel);
        opened = true;
        EXPECT_TRUE(window->Modal());
        EXPECT_TRUE(AwaitWindow(window));
        RealClick(window->tbQuery);
        ChooseDropEntry(window->tbPrint, "打印格式二");
        TPreviewFormGx* preview = SharedPreviewForm();
        EXPECT_NE(preview, nullptr);
        if (!preview) return static_cast<int>(mrCancel);
        EXPECT_TRUE(WaitFor([preview] { return preview->Visible(); }));
        EXPECT_TRUE(AwaitWindow(preview));
        // The window manager puts it above the modal window and gives it the keyboard.
        EXPECT_TRUE(WaitFor([&] { return FormHasInputFocus(preview); }));
        EXPECT_GE(StackingPlace(window), 0);
        EXPECT_GT(StackingPlace(preview), StackingPlace(window));
        EXPECT_FALSE(FormInputBlocked(preview));
        EXPECT_TRUE(FormInputBlocked(FrmMain)) << "the modal window still holds the rest";
        WalkShot("statistics_grid_preview_in_front");
        EXPECT_GT(preview->PreviewGx1->PageCount(), 0);
        RealClick(preview->tbClose);
        EXPECT_TRUE(WaitFor([preview] { return !preview->Visible(); }));
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(502);
    EXPECT_TRUE(opened);
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace

namespace {

// The preview still open from the main window's grid print when the modal window prints: it
// comes in front of the modal window and takes input too.
TEST_F(StatisticsGridPreview, ThePreviewAlreadyOpenComesInFrontOfTheModalWindow) {
    StartSeeded();
    if (HasFatalFailure()) return;
    bool opened = false;
    User.Form([&](TCustomForm* form) {
        auto* window = dynamic_cast<TfrmYJFYtotalTJ*>(form);
        EXPECT_NE(window, nullptr);
        if (!window) return static_cast<int>(mrCancel);
        opened = true;
        EXPECT_TRUE(AwaitWindow(window));
        RealClick(window->tbQuery);
        ChooseDropEntry(window->tbPrint, "打印格式二");
        TPreviewFormGx* preview = SharedPreviewForm();
        EXPECT_NE(preview, nullptr);
        if (!preview) return static_cast<int>(mrCancel);
        EXPECT_TRUE(WaitFor([preview] { return preview->Visible(); }));
        EXPECT_TRUE(WaitFor([&] { return FormHasInputFocus(preview); }));
        EXPECT_FALSE(FormInputBlocked(preview));
        EXPECT_TRUE(WaitFor([&] { return StackingPlace(preview) > StackingPlace(window); }));
        WalkShot("statistics_grid_preview_open_before");
        RealClick(preview->tbClose);
        EXPECT_TRUE(WaitFor([preview] { return !preview->Visible(); }));
        return static_cast<int>(mrCancel);
    });
    // The first print from the main window's own grid print road: the preview shows, no modal
    // window up, and stays open. This is the walk's set-up, made in code: the window it prints from
    // is not what the walk is about.
    TPreviewFormGx* preview = nullptr;
    {
        auto totals = std::make_unique<TfrmYJFYtotalTJ>(nullptr);
        totals->Show();
        totals->QueryClick();
        totals->PrintSecondClick();
        preview = SharedPreviewForm();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(WaitFor([preview] { return preview->Visible(); }));
        EXPECT_FALSE(FormInputBlocked(preview));
        totals->Hide();
    }
    ASSERT_TRUE(preview->Visible());
    // Opened in code: the preview open over the main window covers the desktop's buttons.
    ASSERT_TRUE(FrmMain->ActionOf(502)->Enabled());
    FrmMain->ActionOf(502)->Execute();
    EXPECT_TRUE(opened);
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace
