// Every one of the main window's 34 actions opened from the main window as "admin" on the seeded
// database, on a real display with a window manager (Xvfb and openbox, started by the test): each
// opens its window, managed by the window manager with the caption it is known by, and the screen
// is kept as actions/<code>.png in ScreenshotFolder() to be looked at. Compaction (106) opens no
// window: it tells its result in a box.
#include "FeesWalkFixture.h"

#include "app/core/uFrmMain.h"

#include "gui/ActnList.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

namespace {

struct TActionWindow {
    int Code;
    const char* Caption; // the window's caption as it opens ("" for compaction)
};

// The actions in the order of the menus' table; captions as the windows show them on opening.
const TActionWindow ActionWindows[] = {
    {101, "公司信息"},         {102, "更改当前用户密码"},
    {103, "操作员权限管理"},   {104, "数据备份及恢复"},
    {105, "数据清理"},         {106, ""},
    {107, "Excel 数据导入"},   {108, "软件当前设置"},
    {201, "小区信息设置"},     {203, "小区公共设施"},
    {204, "保洁绿化"},         {205, "保安巡逻"},
    {206, "库存配件管理"},     {207, "费用项目设置"},
    {208, "公摊费用项目设置"}, {209, "选项设置"},
    {301, "房屋信息档案管理"}, {303, "应交物业费用管理"},
    {304, "物业交费管理"},     {305, "预收款管理"},
    {306, "车位管理"},         {307, "用户报修管理"},
    {308, "建议意见"},         {309, "应交物业费用管理"},
    {401, "缴费通知单"},       {402, "交费收款单查询统计"},
    {403, "个人欠费查询"},     {404, "库存配件查询汇总统计"},
    {501, "应交费用明细统计"}, {502, "应交费用汇总统计"},
    {503, "住户交费明细统计"}, {504, "住户交费汇总统计"},
    {505, "住户报修统计列表"}, {506, "物业收费经营分析"},
};

using ActionWindowsShot = FeesWalk;

TEST_F(ActionWindowsShot, EachActionOpensItsWindowAndItIsKeptAsAScreenshot) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ForceDirectories(ScreenshotFolder() + "actions");
    int opened = 0;
    for (const TActionWindow& entry : ActionWindows) {
        const String name = "actions/" + IntToStr(entry.Code);
        TAction* action = FrmMain->ActionOf(entry.Code);
        ASSERT_NE(action, nullptr) << entry.Code;
        ASSERT_TRUE(action->Visible() && action->Enabled()) << entry.Code;
        if (entry.Code == 106) {
            User.Answer(IDOK); // the compaction's result
            ClickDesktopButton(entry.Code);
            WalkShot(name);
            EXPECT_EQ(User.Pending(), 0) << entry.Code;
            continue;
        }
        String caption;
        User.Form([&](TCustomForm* form) {
            EXPECT_TRUE(AwaitWindow(form)) << entry.Code;
            caption = form->Caption();
            WalkShot(name);
            ++opened;
            return static_cast<int>(mrCancel);
        });
        ClickDesktopButton(entry.Code);
        EXPECT_EQ(User.Pending(), 0) << entry.Code;
        EXPECT_EQ(Pos(String(entry.Caption), caption), 1) << entry.Code << " " << caption;
        EXPECT_TRUE(FileExists(ScreenshotFolder() + name + ".png")) << entry.Code;
    }
    EXPECT_EQ(opened, 33);
}

} // namespace
