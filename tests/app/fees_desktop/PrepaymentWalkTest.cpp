// Prepayments and the receipt query walked through on a real display with a window manager (Xvfb
// and openbox, started by the test), as a new user on the seeded database: open 预收款管理 from the
// main window, deposit and withdraw, print the register; open 交费收款单查询, find the day's
// receipts, see their rows, void one and print both lists. Screenshots are kept in
// ScreenshotFolder() to be looked at.
#include "app/RegisterSeed.h"
#include "FeesWalkFixture.h"

#include "../fees/PrepaymentRoad.h"

#include "gui/ActnList.h"
#include "rtl/FileUtils.h"

namespace {

class PrepaymentWalk : public FeesWalk {
protected:
    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};

TEST_F(PrepaymentWalk, DepositWithdrawFindVoidAndPrint) {
    StartSeeded();
    if (HasFatalFailure()) return;
    TPrepaymentRoad::Seed(seed::EstateA);
    TPrepaymentRoad road;
    road.User = &User;
    road.Folder = ScreenshotFolder();
    road.Shot = [](const String& name) { WalkShot(name); };
    road.Yes = [this] { User.Answer(IDYES); };
    User.Form([&](TCustomForm* form) {
        auto* list = dynamic_cast<TfrmWYyskGL*>(form);
        EXPECT_NE(list, nullptr);
        if (!list) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(list));
        road.PlayRegister(list);
        return static_cast<int>(mrNone);
    });
    ClickDesktopButton(305);
    EXPECT_EQ(frmWYyskGL, nullptr);
    User.Form([&](TCustomForm* form) {
        auto* w = dynamic_cast<TfrmJFSKbillTJ*>(form);
        EXPECT_NE(w, nullptr);
        if (!w) return static_cast<int>(mrCancel);
        EXPECT_TRUE(AwaitWindow(w));
        road.PlayReceipts(w);
        return static_cast<int>(mrNone);
    });
    ClickDesktopButton(402);
    EXPECT_EQ(User.Pending(), 0);
    for (const char* file : {"road_prepayments", "road_receipt_rows", "road_receipts"})
        EXPECT_TRUE(FileExists(ScreenshotFolder() + file + ".pdf")) << file;
}

} // namespace
