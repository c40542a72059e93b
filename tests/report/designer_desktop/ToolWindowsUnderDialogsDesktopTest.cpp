// The designer's floating tool windows (inspector, data tree, report tree, watch list, a floating
// tool bar) on a real display (Xvfb with openbox): each modal window the designer opens over them
// (editors, options, page settings, the find dialog, a message box, a file dialog) stands above
// every one of them in the window manager's stacking, while they stay above the designer in sight;
// once it is gone they are kept above the other windows again.
#include "../../TempDir.h"
#include "../../app/desktop/MenuEntry.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"

#include "gui/ControlShot.h"
#include "gui/DialogWatch.h"
#include "gui/FormWindowing.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "report/designer/vrDataTree.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrWatch.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrDsgnIntf.h"
#include "rtl/Registry.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

namespace {

class ToolWindowsOnScreen : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        TRegistry::SetStorageFile(Files.File("registry.ini"));
        vrDesignerStartUp();
        Report->IniFile = Files.File("designer.ini");
    }
    void TearDown() override {
        TRegistry::SetStorageFile("");
        DesignerTest::TearDown();
    }
    TempDir Files;
};

// The client windows of the display from the bottom to the top, as the window manager stacks
// them (window numbers).
std::vector<unsigned long long> Stacking() {
    std::vector<unsigned long long> ids;
    FILE* pipe = popen("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null", "r");
    if (!pipe) return ids;
    String text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    const size_t hash = text.find('#');
    if (hash == String::npos) return ids;
    std::istringstream list(text.substr(hash + 1));
    String id;
    while (std::getline(list, id, ','))
        ids.push_back(std::stoull(id, nullptr, 16));
    return ids;
}

// Its place in the stacking read (one xprop for all the windows a check compares), -1 when the
// window manager does not list it.
int StackPlace(const std::vector<unsigned long long>& ids, const String& windowId) {
    const auto at = std::find(ids.begin(), ids.end(), std::stoull(windowId));
    return at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
}

// The window manager has framed the window (it offers to move it).
bool ManagedByWm(const String& windowId) {
    return XProp(windowId, "_NET_WM_ALLOWED_ACTIONS").find("ACTION_MOVE") != String::npos;
}

struct TToolWindow {
    String Name;
    TCustomForm* Window;
};

// Each tool window lies below the modal window and, as a window the designer owns, above the
// designer: it stays in sight.
void ExpectAllUnder(const std::vector<TToolWindow>& tools, TCustomForm* designer, const String& dialogId,
                    const String& dialogName) {
    ASSERT_TRUE(WaitFor([&] { return ManagedByWm(dialogId) && StackPlace(Stacking(), dialogId) >= 0; }))
        << dialogName;
    // The window manager restacks once it hears that the tool windows are no longer kept above.
    WaitFor(
        [&] {
            const std::vector<unsigned long long> ids = Stacking();
            const int dialog = StackPlace(ids, dialogId);
            return std::all_of(tools.begin(), tools.end(), [&](const TToolWindow& t) {
                return StackPlace(ids, WindowSystemId(t.Window)) < dialog;
            });
        },
        1500);
    const std::vector<unsigned long long> ids = Stacking();
    const int dialog = StackPlace(ids, dialogId), owner = StackPlace(ids, WindowSystemId(designer));
    for (const TToolWindow& t : tools) {
        EXPECT_LT(StackPlace(ids, WindowSystemId(t.Window)), dialog) << t.Name << " above " << dialogName;
        EXPECT_GT(StackPlace(ids, WindowSystemId(t.Window)), owner)
            << t.Name << " under the designer with " << dialogName;
        EXPECT_FALSE(KeptAbove(t.Window)) << t.Name << " kept above " << dialogName;
    }
}

void ExpectAllAboveAgain(const std::vector<TToolWindow>& tools, const String& dialogName) {
    for (const TToolWindow& t : tools)
        EXPECT_TRUE(WaitFor([&] { return KeptAbove(t.Window); })) << t.Name << " after " << dialogName;
}

} // namespace

TEST_F(ToolWindowsOnScreen, EveryModalWindowOfTheDesignerStandsAboveEveryFloatingToolWindow) {
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->Show();
    ASSERT_TRUE(AwaitWindow(form.get()));
    form->NewReportCmd->Execute();
    TvrPage* page = form->Page();
    ASSERT_NE(dynamic_cast<TvrReportPage*>(page), nullptr);
    auto* memo = dynamic_cast<TvrMemoView*>(Report->FindObject("Memo1"));

    // Every tool window and the standard tool bar float beside the designer.
    form->ObjectInspector->ManualFloat(Bounds(1000, 60, 220, 300));
    form->DataTreeForm->ManualFloat(Bounds(1000, 400, 220, 200));
    form->ReportTreeForm->ManualFloat(Bounds(760, 400, 220, 200));
    form->SelectPage(nullptr);
    form->WatchForm->ManualFloat(Bounds(760, 60, 220, 150));
    form->ReloadPages(1);
    form->StandardTB->ManualFloat(Bounds(300, 620, 400, 30));
    ASSERT_NE(form->StandardTB->FloatHost(), nullptr);
    const std::vector<TToolWindow> tools{{"inspector", form->ObjectInspector},
                                         {"data tree", form->DataTreeForm},
                                         {"report tree", form->ReportTreeForm},
                                         {"watch list", form->WatchForm},
                                         {"tool bar", form->StandardTB->FloatHost()}};
    for (const TToolWindow& t : tools) {
        ASSERT_TRUE(t.Window->Floating() || t.Window == form->StandardTB->FloatHost()) << t.Name;
        ASSERT_TRUE(WaitFor([&] { return ManagedByWm(WindowSystemId(t.Window)); })) << t.Name;
    }
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "tool-windows-floating.png"));

    // The designer's modal forms, each opened by its command and looked at while it shows.
    struct TDialogCase {
        String Name;
        std::function<void()> Open;
    };
    const std::vector<TDialogCase> forms{
        {"page settings", [&] { ChooseActionEntry(form.get(), form->PageSettingsCmd); }},
        {"designer options", [&] { ChooseActionEntry(form.get(), form->OptionsCmd); }},
        {"report options", [&] { ChooseActionEntry(form.get(), form->ReportOptionsCmd); }},
        {"variables", [&] { ChooseActionEntry(form.get(), form->VariablesCmd); }},
        {"styles", [&] { ChooseActionEntry(form.get(), form->ReportStylesCmd); }},
        {"report data", [&] { ChooseActionEntry(form.get(), form->ReportDataCmd); }},
        {"find", [&] { ChooseActionEntry(form.get(), form->FindCmd); }},
        {"replace", [&] { ChooseActionEntry(form.get(), form->ReplaceCmd); }},
        {"about", [&] { ChooseActionEntry(form.get(), form->AboutCmd); }},
        {"text editor",
         [&] {
             ASSERT_NE(memo, nullptr);
             form->DesignerSelection = {memo};
             form->SelectionChanged(form.get());
             ChooseActionEntry(form.get(), form->EditCmd);
         }},
    };
    for (const TDialogCase& c : forms) {
        TScriptedResponder user;
        TInteractionScope scope(user);
        bool seen = false;
        user.Form([&](TCustomForm* dialog) {
            seen = true;
            EXPECT_TRUE(WaitFor([&] { return dialog->Visible(); }));
            ExpectAllUnder(tools, form.get(), WindowSystemId(dialog), c.Name);
            AwaitScreenAtRest();
            SaveScreenAsPng(ScreenshotFolder() + "tool-windows-under-" +
                            StringReplace(c.Name, " ", "-", true) + ".png");
            return int(mrCancel);
        });
        c.Open();
        EXPECT_TRUE(seen) << c.Name;
        ExpectAllAboveAgain(tools, c.Name);
    }

    // The toolkit's own boxes, shown for real: the question whether to save the changed report
    // (a new report asked for), and the open dialog.
    form->SetModified(true);
    bool asked = false;
    WatchToolkitDialog(
        [&](const TToolkitDialog& box) {
            asked = true;
            ExpectAllUnder(tools, form.get(), box.WindowId, "message box");
            SaveScreenAsPng(ScreenshotFolder() + "tool-windows-under-message-box.png");
            return true;
        },
        "取消", WalkDeadlineMs);
    form->NewReportCmd->Execute();
    EXPECT_TRUE(asked);
    ExpectAllAboveAgain(tools, "message box");
    bool opened = false;
    WatchToolkitDialog(
        [&](const TToolkitDialog& box) {
            opened = true;
            ExpectAllUnder(tools, form.get(), box.WindowId, "open dialog");
            return true;
        },
        "取消", WalkDeadlineMs);
    ChooseActionEntry(form.get(), form->OpenCmd);
    EXPECT_TRUE(opened);
    ExpectAllAboveAgain(tools, "open dialog");
    form->SetModified(false);
}
