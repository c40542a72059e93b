// The New Items dialog, the tab order editor and the about box over the designer window on a
// real display (Xvfb with a window manager, started by the test); each is photographed in
// ScreenshotFolder() to be looked at.
#include "../../app/desktop/MenuEntry.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
#include "../../app/desktop/XServer.h"
#include "../designer/TestDialogControl.h"

#include "gui/ComCtrls.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrAbout.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrNewItem.h"
#include "report/designer/vrTabOrder.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassReport.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

// Takes one designer window through three dialogs, each opened by a real menu pick or right click
// and answered by a handler queued on the scripted responder. A handler has to be queued before
// the input that opens its dialog, as the dialog is answered while that input is still being
// handled. The template files exist before the window is made, and the tab order step works on a
// dialog page added after the first dialog has closed. A final count of zero pending answers shows
// that every dialog did open.
TEST(NewItemsOnScreen, NewItemsTabOrderAndAboutWithPictures) {
    vrDesignerStartUp();
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vrnewitems-screen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The one letter written is no report layout: the dialog is only asked to list the three files
    // and select one.
    for (const char* name : {"Invoice.di3", "fee list.di3", "Arrears.di3"})
        std::ofstream((dir / name).string()) << "x";
    auto report = std::make_unique<TvrReport>(nullptr);
    auto* form = new TvrDesignerForm(nullptr, report.get(), false);
    form->SetBounds(20, 20, 1100, 700);
    form->TemplateFolder = dir.string();
    form->Show();
    form->NewReport();
    ASSERT_TRUE(WaitFor([&] { return form->Visible(); }));
    AwaitWindowsPlaced();
    auto shot = [](const String& name) {
        AwaitScreenAtRest();
        EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + name + ".png")) << name;
    };

    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([&](TCustomForm* f) {
        auto* d = dynamic_cast<TvrNewItemForm*>(f);
        EXPECT_NE(d, nullptr);
        // A failed EXPECT does not stop the handler, and ASSERT cannot be used in a lambda that
        // returns a value, so the null case leaves by hand before d is used.
        if (!d) return mrCancel;
        EXPECT_TRUE(AwaitWindow(d));
        shot("new_items_wizards");
        ShowPageOf(d->TemplateLV);
        EXPECT_EQ(d->TemplateLV->ItemCount(), 3);
        if (d->TemplateLV->ItemCount() > 0) ClickListViewItem(d->TemplateLV, 0);
        EXPECT_TRUE(d->TemplateLV->Selected());
        shot("new_items_templates");
        return mrCancel;
    });
    ChooseActionEntry(form, form->NewItemCmd);

    form->NewDialog();
    auto* page = dynamic_cast<TvrDialogPage*>(form->Page());
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 3; ++i) {
        // The tops come out as 20, 60 and 100, so the buttons of height 25 do not overlap.
        auto* b = new TvrTestButtonControl(page);
        b->SetName("Button" + std::to_string(i + 1));
        b->SetBounds(20, 20 + 40 * i, 90, 25);
    }
    // Pages count from 0, so the count less one is the last page.
    form->ReloadPages(report->GetPagesCount() - 1);
    // A right click on the page's free space opens its menu once; its tab order entry is picked.
    user.MenuItem(StripHotkey(form->TabOrderMI->Caption()));
    user.Form([&](TCustomForm* f) {
        auto* e = dynamic_cast<TvrTabOrderEditorForm*>(f);
        EXPECT_NE(e, nullptr);
        if (!e) return mrCancel;
        EXPECT_TRUE(AwaitWindow(e));
        // Entry 0 moved down once changes places with entry 1, which is why Button1 is expected at
        // child index 1 after mrOk.
        ClickListEntry(e->ControlsLB, e->ControlsLB->Items()->Strings(0));
        RealClick(e->DownB);
        shot("tab_order");
        return mrOk;
    });
    RealClick(form->Workspace, 200, 160, mbRight);
    EXPECT_EQ(page->Children()[1]->Name(), "Button1");
    int menus = 0;
    for (const TInteractionRequest& r : user.Requests())
        menus += r.Kind == TInteractionKind::PopupMenu;
    EXPECT_EQ(menus, 1);

    user.Form([&](TCustomForm* f) {
        EXPECT_NE(dynamic_cast<TvrAboutForm*>(f), nullptr);
        shot("about");
        return mrOk;
    });
    ChooseActionEntry(form, form->AboutCmd);
    EXPECT_EQ(user.Pending(), 0);
    form->SetModified(false);
    // The window was built on a plain pointer to the report, so it goes first and the report after
    // it.
    delete form;
    report.reset();
    std::filesystem::remove_all(dir);
}
