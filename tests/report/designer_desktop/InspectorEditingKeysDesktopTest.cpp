// The text boxes of the designer window take the editing keys a user presses there, on a real
// display (Xvfb with a window manager) with real key presses, the designer modal as the program
// opens it: the inspector's value box, docked in the designer and floating beside it, and the
// text typed in place on the page. Ctrl+A selects the box's text and keeps what was typed; the
// clipboard keys, Del and Ctrl+Z do to the box what they do in any text box, and none of them
// reaches the designer's own Select All, Copy, Cut, Delete, Undo or Paste of the report's objects.
// Enter (a click beside the text typed in place) then writes the box to the object.
#include "../../TempDir.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"
#include "InspectorClicks.h"

#include "gui/Clipbrd.h"
#include "gui/Docking.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrUnicodeUtils.h"
#include "rtl/CodePage.h"
#include "rtl/Registry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class InspectorEditingKeys : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        // The designer keeps its layout (a floating inspector) in the registry: none left behind.
        TRegistry::SetStorageFile(Files.File("registry.ini"));
        vrDesignerStartUp();
        RegisterScriptTemplates();
        Houses->Open();
    }
    void TearDown() override {
        TRegistry::SetStorageFile("");
        DesignerTest::TearDown();
    }
    TempDir Files;
};

void KeysShot(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "inspector-keys-" + name + ".png")) << name;
}

// A click on the value of the inspector's row, as a user clicks it, the rows turned with the
// wheel until it shows.
void ClickValue(TvrObjectInspector* insp, const String& property) {
    const int row = insp->RowOf(property);
    ASSERT_GE(row, 0) << property;
    const TPoint value = InspectorRowPoint(insp, row, insp->NameColumnWidth() + 20, insp->RowHeight() / 2);
    RealClick(insp->PB, value.X, value.Y);
    ASSERT_EQ(insp->SelectedRow(), row) << property;
}

// A new report in the designer with an empty text in its master data band.
TvrMemoView* NewReportWithAText(TvrDesignerForm* form, TvrReport* report) {
    form->NewReport();
    auto* master = dynamic_cast<TvrBand*>(report->FindObject("MasterData1"));
    if (!master) return nullptr;
    auto* memo = new TvrMemoView(master);
    memo->CreateUniqueName();
    memo->SetBounds(20, 2, 120, 18.89765);
    form->RebuildObjectLists();
    AwaitWindowsPlaced(); // the new report's page and bars laid out
    return memo;
}

// Where a point of the page (in the report's units) lies on the workspace.
int PxOf(TvrDesignerWorkspace* ws, Extended units) {
    return static_cast<int>(std::nearbyint(units * ws->Scale));
}

// The user's walk on the designer's new report: the text selected, its name typed and the
// editing keys pressed in the inspector, then its Left. Named pictures end in the case's name.
void WalkTheEditingKeys(TvrDesignerForm* form, TvrReport* report, const String& place) {
    TvrMemoView* memo = NewReportWithAText(form, report);
    ASSERT_NE(memo, nullptr);
    const size_t objects = report->AllObjects().size();

    // A click on the text selects it; the inspector shows it.
    TvrDesignerWorkspace* ws = form->Workspace;
    RealClick(ws, PxOf(ws, memo->AbsLeft() + 6), PxOf(ws, memo->AbsTop() + 6));
    ASSERT_EQ(form->DesignerSelection, TvrObjectList{memo});
    TvrObjectInspector* insp = form->ObjectInspector;
    TEdit* box = insp->Edit1;

    // "yy" typed into the name; Ctrl+A selects the box's text and keeps it.
    ClickValue(insp, "Name");
    ASSERT_EQ(FindFocusedControl(), box);
    RealType(box, "yy");
    const String typed = box->Text();
    ASSERT_NE(typed.find("yy"), String::npos) << typed;
    RealKey(box, 'A', TShiftState{ssCtrl});
    KeysShot(place + "-1-ctrl-a");
    EXPECT_EQ(box->Text(), typed);
    EXPECT_EQ(FindFocusedControl(), box);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), static_cast<int>(typed.size()));
    EXPECT_EQ(form->DesignerSelection, TvrObjectList{memo});

    // Ctrl+C copies the box's text; Del empties the box and leaves the object; Ctrl+Z brings the
    // text back.
    Clipboard()->SetAsText("");
    RealKey(box, 'C', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), typed);
    RealKey(box, VK_DELETE);
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(report->AllObjects().size(), objects);
    EXPECT_EQ(form->DesignerSelection, TvrObjectList{memo});
    RealKey(box, 'Z', TShiftState{ssCtrl});
    EXPECT_EQ(box->Text(), typed);
    EXPECT_EQ(report->AllObjects().size(), objects);

    // A new name typed over the selection and the copied text pasted after it; Enter names the
    // object so.
    RealKey(box, 'A', TShiftState{ssCtrl});
    RealType(box, "Title");
    RealKey(box, 'V', TShiftState{ssCtrl});
    EXPECT_EQ(box->Text(), "Title" + typed);
    RealKey(box, VK_RETURN);
    KeysShot(place + "-2-named");
    EXPECT_EQ(memo->Name(), "Title" + typed);
    EXPECT_EQ(box->Text(), "Title" + typed);
    EXPECT_EQ(FindFocusedControl(), box);
    EXPECT_EQ(report->AllObjects().size(), objects);

    // In pixels, Ctrl+A in Left, a number typed over it and Enter: the text moves.
    form->SetUnits(ruPixels);
    insp->RefreshProperties();
    ClickValue(insp, "Left");
    RealType(box, "9");
    RealKey(box, 'A', TShiftState{ssCtrl});
    RealType(box, "48");
    RealKey(box, VK_RETURN);
    EXPECT_EQ(box->Text(), insp->RowValue(insp->RowOf("Left")));
    EXPECT_NEAR(static_cast<double>(memo->Left()), 48, 1e-6);
}

} // namespace

TEST_F(InspectorEditingKeys, EditingKeysInAValueStayInItsBox) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating inspector" : "docked inspector");
        TScriptedResponder user;
        TInteractionScope scope(user);
        auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
        form->SetBounds(20, 20, 1000, 700);
        user.Form([&](TCustomForm*) {
            EXPECT_TRUE(AwaitWindow(form.get()));
            TvrObjectInspector* insp = form->ObjectInspector;
            if (floating) {
                // Dragged by its grabber (by its caption, clear of the close button) out of the
                // designer.
                TWinControl* site = insp->HostDockSite();
                EXPECT_NE(site, nullptr);
                if (!site || !site->DockManager()) return int(mrCancel);
                const TRect grabber = site->DockManager()->GrabberRect(insp);
                const TPoint from = site->ClientToScreen(
                    Point(grabber.Left + grabber.Width() / 3, (grabber.Top + grabber.Bottom) / 2));
                RealDragOnScreen(from, Point(1060, 120));
                EXPECT_TRUE(insp->Floating());
                AwaitWindowsPlaced();
            } else {
                EXPECT_FALSE(insp->Floating());
            }
            WalkTheEditingKeys(form.get(), Report.get(), floating ? "floating" : "docked");
            form->SetModified(false);
            return int(mrCancel);
        });
        form->ShowModal();
        EXPECT_EQ(user.Pending(), 0);
    }
}

// The text tool, a click on the text, and its text typed in place: the clipboard keys Ctrl+Ins,
// Shift+Del and Shift+Ins, Ctrl+A and Del do to the typed text what they do in any text box, and
// not to the report's objects (Shift+Del must not cut the text object being typed into). A click
// beside it writes the text.
TEST_F(InspectorEditingKeys, EditingKeysOfATextTypedInPlaceStayInIt) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->SetBounds(20, 20, 1000, 700);
    user.Form([&](TCustomForm*) {
        EXPECT_TRUE(AwaitWindow(form.get()));
        TvrMemoView* memo = NewReportWithAText(form.get(), Report.get());
        EXPECT_NE(memo, nullptr);
        if (!memo) return int(mrCancel);
        const size_t objects = Report->AllObjects().size();
        TvrDesignerWorkspace* ws = form->Workspace;
        TInplaceMemo* box = ws->InplaceMemo;
        RealClick(form->TextToolB);
        EXPECT_TRUE(form->TextToolB->Down());
        RealClick(ws, PxOf(ws, memo->AbsLeft() + 6), PxOf(ws, memo->AbsTop() + 6));
        EXPECT_TRUE(box->IsOpen());
        EXPECT_EQ(FindFocusedControl(), box);
        RealType("Total");

        // Shift+Home selects it, Ctrl+Ins copies it, Shift+Del cuts it, Shift+Ins pastes it back.
        RealKey(VK_HOME, TShiftState{ssShift});
        Clipboard()->SetAsText("");
        RealKey(VK_INSERT, TShiftState{ssCtrl});
        EXPECT_EQ(Clipboard()->AsText(), "Total");
        RealKey(VK_DELETE, TShiftState{ssShift});
        EXPECT_EQ(box->Text(), "");
        EXPECT_EQ(Clipboard()->AsText(), "Total");
        EXPECT_EQ(Report->AllObjects().size(), objects);
        RealKey(VK_INSERT, TShiftState{ssShift});
        RealKey(VK_INSERT, TShiftState{ssShift});
        EXPECT_EQ(box->Text(), "TotalTotal");
        EXPECT_EQ(Report->AllObjects().size(), objects);
        KeysShot("in-place-1-pasted");

        // Ctrl+A and Del empty it; "Sum" typed, and a click beside the text writes it.
        RealKey('A', TShiftState{ssCtrl});
        RealKey(VK_DELETE);
        EXPECT_EQ(box->Text(), "");
        EXPECT_EQ(Report->AllObjects().size(), objects);
        RealType("Sum");
        RealClick(ws, PxOf(ws, memo->AbsLeft() + 300), PxOf(ws, memo->AbsTop() + 300));
        EXPECT_FALSE(box->IsOpen());
        EXPECT_EQ(memo->Text(), Utf8ToWide("Sum\r\n"));
        EXPECT_EQ(Report->AllObjects().size(), objects);
        KeysShot("in-place-2-written");
        form->SetModified(false);
        return int(mrCancel);
    });
    form->ShowModal();
    EXPECT_EQ(user.Pending(), 0);
}
