// A new user's road through the preview window on a real display (Xvfb with a window manager):
// the engine tests' 120-row report with its outline and drill-down groups, paged, zoomed, with
// thumbnails and outline, collapsed and expanded, searched, a page turned landscape, a page
// inserted and deleted, saved and reopened, full screen, printed to the PDF printer. Screenshots
// are kept in ScreenshotFolder() to be looked at.
#include "../app/desktop/RealInput.h"
#include "../app/desktop/XServer.h"
#include "../platform/gui/CupsTestServer.h"
#include "../report/vrEngineFixture.h"
#include "../report/vrPreviewRoad.h"
#include "PdfInfo.h"

#include "gui/Accessibility.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/Printers.h"
#include "gui/Screenshot.h"
#include "report/vrPreview.h"
#include "report/vrPrinter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class PreviewWindowDesktop : public EngineTest {};

TEST_F(PreviewWindowDesktop, ANewUserWalksThroughThePreviewWindow) {
    ASSERT_NE(TCupsTestServer::Shared(), nullptr) << TCupsTestServer::Problem();
    GetPrinters().Fill();
    MakeTable(GroupedRows());
    LoadLayout(GroupedOutlineLayout());
    TScriptedResponder user;
    TInteractionScope scope(user);
    TPreviewRoad road;
    road.Report = Report.get();
    road.User = &user;
    road.Folder = Dir.File("");
    road.PrinterName = TPrinter::PdfPrinterName;
    road.PrintFile = Dir.File("收费清单打印");
    road.Shot = [](const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "report_preview_" + name + ".png")) << name;
    };
    road.AwaitPlaced = [](TCustomForm* window, TStepPlace where) {
        return window ? AwaitWindow(window, true, where) : AwaitWindowsPlaced(where);
    };
    road.Run();
    // The PDF holds the three pages, the second in landscape.
    EXPECT_EQ(PdfPageSizes(Dir.File("收费清单打印.pdf"), 3),
              (std::vector<std::string>{"595x842", "842x595", "595x842"}));
}

// What a screen reader finds on the preview's tool bar: the bar has a name, and so has every
// control on it (关闭 too, a button the preview draws), each its own.
TEST_F(PreviewWindowDesktop, TheToolBarAndEachOfItsControlsHaveNames) {
    TvrPreviewForm form(nullptr);
    form.Show();
    ASSERT_TRUE(AwaitWindow(&form));
    EXPECT_EQ(AccessibleTree(form.ToolBar).Name, "预览");
    std::map<String, std::vector<String>> byName;
    for (int i = 0; i < form.ToolBar->ControlCount(); ++i) {
        TControl* control = form.ToolBar->Controls(i);
        auto* button = dynamic_cast<TToolButton*>(control);
        if (!control->Visible() || (button && (button->Style() == tbsSeparator || button->Style() == tbsDivider)) ||
            (!button && !dynamic_cast<TSpeedButton*>(control)))
            continue;
        byName[AccessibleTree(control).Name].push_back(control->Name());
    }
    EXPECT_EQ(byName.count(""), 0u) << "unnamed: " << (byName.count("") ? byName[""].front() : String());
    for (const auto& [name, controls] : byName)
        EXPECT_EQ(controls.size(), 1u) << "\"" << name << "\" names " << controls.front() << " and " << controls.back();
    EXPECT_EQ(AccessibleTree(form.CancelB).Name, "关闭(X)");
    form.Hide();
}

} // namespace
