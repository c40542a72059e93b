#include "app/core/IconNames.h"

#include "gui/ImgList.h"

namespace {

struct TActionIcon {
    int Code;
    TPictureRow Picture; // what the action's window is: its caption
};

// Coloured pictures where the theme has one that says what the window does (the desktop's buttons
// are found by their picture before their caption); neighbours on a desktop page differ. In the
// order of the rights table, the order of the main window's picture list.
const TActionIcon ActionIcons[] = {
    {101, {"公司信息资料", "x-office-address-book", ""}},
    {102, {"更改用户密码", "dialog-password", ""}},
    {103, {"用户权限管理", "preferences-system-users", ""}},
    {104, {"备份恢复", "preferences-system-backup", ""}},
    {105, {"数据清理", "trash-empty", ""}},
    {106, {"压缩修复", "utilities-file-archiver", ""}},
    {107, {"导入住户信息", "document-import", ""}},
    {108, {"系统当前配置", "document-properties", ""}},
    {201, {"小区信息设置", "user-home", ""}},
    {203, {"小区公共设施", "applications-engineering", ""}},
    {204, {"保洁绿化", "edit-clear-all", ""}},
    {205, {"保安巡逻", "security-high", ""}},
    {206, {"配件管理", "package", ""}},
    {207, {"费用项目设置", "financial-categories", ""}},
    {208, {"公摊费用设置", "speedometer", ""}},
    {209, {"选项...", "configure", ""}},
    {301, {"房产住户", "home", ""}},
    {303, {"生成物业费", "financial-schedule", ""}},
    {304, {"收取物业费", "homebank", ""}},
    {305, {"预收款管理", "view-bank", ""}},
    {306, {"车位管理", "car", ""}},
    {307, {"报修管理", "applications-utilities", ""}},
    {308, {"建议意见", "knotes", ""}},
    {309, {"生成公摊费", "office-chart-pie", ""}},
    {401, {"缴费通知单", "internet-mail", ""}},
    {402, {"交费收款单", "view-financial-account-checking", ""}},
    {403, {"个人欠费查询", "dialog-warning", ""}},
    {404, {"配件库存查询", "view-list-details", ""}},
    {501, {"应交费用明细统计", "x-office-spreadsheet", ""}},
    {502, {"应交费用汇总统计", "office-chart-bar", ""}},
    {503, {"住户交费明细统计", "financial-list", ""}},
    {504, {"住户交费汇总统计", "office-chart-line", ""}},
    {505, {"物业报修查询统计", "view-statistics", ""}},
    {506, {"物业收费经营分析", "financial-report", ""}},
};

struct TPageIcon {
    const char* Caption;
    const char* Name;
};

const TPageIcon PageIcons[] = {
    {"日常管理", "office-calendar"},  {"信息查询", "system-search"},      {"报表中心", "folder-chart"},
    {"基本资料", "folder-documents"}, {"系统管理", "preferences-system"},
};

// The standard freedesktop icon names where there is one; theme names of the Breeze set otherwise.
const char* const ToolIcons[ToolImageCount] = {
    "document-new",                // 新增
    "document-edit",               // 修改
    "edit-delete",                 // 删除
    "go-first",                    // 首项
    "go-previous",                 // 前项
    "go-next",                     // 后项
    "go-last",                     // 末项
    "edit-find",                   // 查询
    "document-print",              // 打印
    "configure",                   // 设置
    "document-export",             // 导出
    "application-exit",            // 退出
    "document-save",               // 保存
    "dialog-cancel",               // 取消
    "view-financial-account-cash", // 销售
    "go-home",                     // 入住
    "system-log-out",              // 退房
    "edit-copy",                   // 复制
};

const char* const TreeIcons[TreeImageCount] = {
    "user-home",   // an estate
    "folder",      // a building, collapsed
    "folder-open", // a building, expanded
    "folder",      // a building without children
};

void NameEntries(TCustomImageList& list, int count, String (*name)(int)) {
    for (int i = 0; i < count && i < list.Count(); ++i)
        list.SetIconName(i, name(i));
}

} // namespace

String ActionIconName(int code) {
    for (const TActionIcon& icon : ActionIcons)
        if (icon.Code == code) return icon.Picture.IconName;
    return String();
}

int ActionPictureCount() {
    return static_cast<int>(sizeof(ActionIcons) / sizeof(ActionIcons[0]));
}

int ActionPictureCode(int i) {
    return ActionIcons[i].Code;
}

const TPictureRow& ActionPicture(int i) {
    return ActionIcons[i].Picture;
}

String DesktopPageIconName(const String& caption) {
    for (const TPageIcon& icon : PageIcons)
        if (caption == icon.Caption) return icon.Name;
    return String();
}

String ToolIconName(TToolImage image) {
    return image >= 0 && image < ToolImageCount ? ToolIcons[image] : String();
}

String TreeIconName(TTreeImage image) {
    return image >= 0 && image < TreeImageCount ? TreeIcons[image] : String();
}

void NameToolImages(TCustomImageList& list) {
    NameEntries(list, ToolImageCount, [](int i) { return ToolIconName(static_cast<TToolImage>(i)); });
}

void NameTreeImages(TCustomImageList& list) {
    NameEntries(list, TreeImageCount, [](int i) { return TreeIconName(static_cast<TTreeImage>(i)); });
}
