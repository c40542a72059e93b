// Shared meters and shared fees walked through on a real display with a window manager (Xvfb and
// openbox, started by the test), as a new user on the seeded database: open 公摊费用设置 from the
// main window and set up a meter with three households, print the list; open 生成公摊费, record
// and split a reading, print both lists; find a household's share at 收取物业费. Screenshots are
// kept in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"

#include "../fees/SharedFeeRoad.h"

#include "app/core/PubUnit.h"
#include "app/core/uFrmMain.h"
#include "gui/ActnList.h"
#include "rtl/FileUtils.h"

namespace {

class SharedFeeWalk : public FeesWalk {};

TEST_F(SharedFeeWalk, SetUpAMeterSplitAReadingFindTheSharesAndPrint) {
    StartSeeded();
    if (HasFatalFailure()) return;
    DecTotal = 2;
    TSharedFeeRoad road;
    road.User = &User;
    road.Folder = ScreenshotFolder();
    road.Shot = [](const String& name) { WalkShot(name); };
    User.Form([&](TCustomForm* form) {
        auto* reg = dynamic_cast<TfrmGTFYinfoGL*>(form);
        EXPECT_NE(reg, nullptr);
        if (!reg) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(reg));
        road.PlayMeters(reg);
        return static_cast<int>(mrNone);
    });
    ClickDesktopButton(208);
    User.Form([&](TCustomForm* form) {
        auto* reg = dynamic_cast<TfrmGTFYscgl*>(form);
        EXPECT_NE(reg, nullptr);
        if (!reg) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(reg));
        road.PlayRecords(reg);
        return static_cast<int>(mrNone);
    });
    ClickDesktopButton(309);
    road.ReadFirstHousehold();
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmWuyeFYjsgl*>(form);
        EXPECT_NE(w, nullptr);
        if (w) road.PlayCollection(w);
        return static_cast<int>(mrCancel);
    });
    ClickDesktopButton(304);
    EXPECT_EQ(User.Pending(), 0);
    for (const char* file : {"road_shared_meters", "road_shared_fees", "road_shared_shares"})
        EXPECT_TRUE(FileExists(ScreenshotFolder() + file + ".pdf")) << file;
}

} // namespace
