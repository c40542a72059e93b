// The report designer worked by hand on a real display (Xvfb with a window manager) over the houses
// data set vrDM, as a new user designs a report from an empty page: bands from the band menu, a
// text from the palette bound to a field in the inspector, moved and widened with the arrow keys,
// a property below the inspector's first screen typed and saved with Ctrl+S while its edit is
// still open, the window closed and the file opened again, the preview showing the field's
// values; a chart from the palette drawn with its axes and labels; the docks, the floating
// inspector and the windows that go under a modal one. The pictures are kept in
// ScreenshotFolder() to be looked at.
#include "../../TempDir.h"
#include "../../app/desktop/MenuEntry.h"
#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
#include "../../app/desktop/XServer.h"
#include "../designer/DesignerFixture.h"
#include "ChartGalleryStep.h"
#include "InspectorClicks.h"

#include "chart/Chart.h"
#include "chart/ChartGallery.h"
#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/Clipbrd.h"
#include "gui/ControlShot.h"
#include "gui/Docking.h"
#include "gui/FormInput.h"
#include "gui/FormWindowing.h"
#include "gui/Interaction.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrChartEditor.h"
#include "report/designer/vrDesgnForm.h"
#include "report/designer/vrEditDataBand.h"
#include "report/designer/vrEditPage.h"
#include "report/designer/vrInsp.h"
#include "report/designer/vrReportTree.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrWatch.h"
#include "report/export/vrExportCSV.h"
#include "report/vrChart.h"
#include "report/vrClassBand.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrDsgnIntf.h"
#include "report/vrPreview.h"
#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"
#include "rtl/Registry.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

class DesignerByHandOnScreen : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        // The designer keeps its layout in the registry: a first start, and none left behind.
        TRegistry::SetStorageFile(Files.File("registry.ini"));
        vrDesignerStartUp();
        vrRegisterChartClasses();
        RegisterScriptTemplates();
        Houses->Open();
    }
    void TearDown() override {
        TRegistry::SetStorageFile("");
        DesignerTest::TearDown();
    }
    TempDir Files;
};

void Shot(const String& name) {
    AwaitScreenAtRest();
    EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + "designer-by-hand-" + name + ".png")) << name;
}

// Keys and typed text go where the keyboard is: the window the program made active. Each step
// fails at the caller's line.
void Press(Word key, TShiftState shift = TShiftState(), TStepPlace where = TStepPlace::current()) {
    RealKey(key, shift, where);
}
void Type(const String& text, TStepPlace where = TStepPlace::current()) {
    RealType(text, where);
}

int Px(TvrDesignerWorkspace* ws, Extended units) {
    return static_cast<int>(std::nearbyint(units * ws->Scale));
}

// A click of the left button on the page at a point of the units given.
void ClickPage(TvrDesignerWorkspace* ws, Extended x, Extended y, TStepPlace where = TStepPlace::current()) {
    RealClick(ws, Px(ws, x), Px(ws, y), mbLeft, TShiftState(), where);
}

// The inspector's row of the property: the rows are turned with the wheel until it shows, then
// the user clicks its value.
void ClickRow(TvrObjectInspector* insp, const String& name, TStepPlace where = TStepPlace::current()) {
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), name);
    const int row = insp->RowOf(name);
    ASSERT_GE(row, 0) << name;
    const TPoint value = InspectorRowPoint(insp, row, insp->NameColumnWidth() + 20, insp->RowHeight() / 2);
    RealClick(insp->PB, value.X, value.Y, mbLeft, TShiftState(), where);
    ASSERT_EQ(insp->SelectedRow(), row) << name;
}

// Grey and black pixels: lines and texts (the bars and the paper are not).
int InkPixels(TBitmap& b, const TRect& r) {
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(b.Height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(b.Width(), r.Right); ++x) {
            const TColor c = b.Canvas()->Pixels(x, y) & 0xFFFFFF;
            const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
            n += std::abs(red - green) < 24 && std::abs(green - blue) < 24 && red < 200;
        }
    return n;
}

TToolButton* PaletteButton(TvrDesignerForm* form, const meta::TClassInfo& cls) {
    for (TToolButton* b : form->PaletteButtons) {
        TvrObjectItem* row = ReportObjectRegistry()->Items(b->Tag());
        if (row->ClassRef == &cls && row->CategoryName.empty()) return b;
    }
    return nullptr;
}

String HexId(TCustomForm* form) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", std::stoull(WindowSystemId(form)));
    return text;
}

// The window manager has framed the form's window (it offers to move it).
bool Managed(TCustomForm* form) {
    return XProp(WindowSystemId(form), "_NET_WM_ALLOWED_ACTIONS").find("ACTION_MOVE") != String::npos;
}

template <class T> T* FindOn(TvrPage* page) {
    for (TvrComponent* o : page->AllObjects())
        if (auto* t = dynamic_cast<T*>(o)) return t;
    return nullptr;
}

} // namespace

TEST_F(DesignerByHandOnScreen, ANewUserDesignsAListFromAnEmptyPageSavesOpensAndPreviewsIt) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->Show();
    ASSERT_TRUE(AwaitWindow(form.get()));
    // A first start: the built-in layout opens the editor of every object inserted.
    ASSERT_TRUE(form->EditAfterInsert);
    TvrDesignerWorkspace* ws = form->Workspace;
    TvrPage* page = form->Page();
    ASSERT_NE(dynamic_cast<TvrReportPage*>(page), nullptr);
    EXPECT_TRUE(page->Children().empty());
    Shot("1-empty-page");

    // A page header and a master data band from the band menu; the master data band's editor
    // opens at once and the user picks the houses in it.
    user.MenuItem("页首");
    RealClick(form->ObjectBandB, 5, 5);
    auto* header = FindOn<TvrPageHeader>(page);
    ASSERT_NE(header, nullptr);
    user.MenuItem("主数据");
    user.Form([](TCustomForm* f) {
        auto* editor = dynamic_cast<TvrDataBandEditorForm*>(f);
        EXPECT_NE(editor, nullptr);
        if (!editor) return int(mrCancel);
        EXPECT_TRUE(WaitFor([&] { return editor->Visible(); }));
        if (!AwaitWindow(editor)) return int(mrCancel);
        const int index = editor->DataSetsLB->Items()->IndexOf("vrDM");
        EXPECT_GE(index, 0);
        const TRect r = editor->DataSetsLB->ItemRect(index);
        RealClick(editor->DataSetsLB, r.Left + 10, (r.Top + r.Bottom) / 2);
        Shot("2-data-band-editor");
        RealClick(editor->OkB, 5, 5);
        return int(mrNone);
    });
    RealClick(form->ObjectBandB, 5, 5);
    auto* master = FindOn<TvrMasterData>(page);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->DataSet(), vrDM);
    EXPECT_EQ(user.Pending(), 0);

    // A text from the palette, by a click in the master data band; its editor is closed unchanged.
    TToolButton* textButton = PaletteButton(form.get(), TvrMemoView::StaticClassInfo());
    ASSERT_NE(textButton, nullptr);
    EXPECT_EQ(textButton->Hint(), "文本对象");
    RealClick(textButton, 5, 5);
    user.Form([](TCustomForm*) { return int(mrCancel); });
    ClickPage(ws, 40, master->AbsTop() + 4);
    auto* memo = dynamic_cast<TvrMemoView*>(form->DesignerSelection.front());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Parent(), master);
    Shot("3-text-inserted");

    // Bound to F_code in the inspector: vrDM from the data set's list, F_code typed.
    TvrObjectInspector* insp = form->ObjectInspector;
    ClickRow(insp, "DataSet");
    RealClick(insp->ComboBtn, 5, 5);
    TListBox* list = insp->ListBox();
    ASSERT_NE(list, nullptr);
    const int vrDMEntry = list->Items()->IndexOf("vrDM");
    ASSERT_GE(vrDMEntry, 0);
    const TRect entry = list->ItemRect(vrDMEntry);
    Shot("4-data-set-list");
    RealClick(list, entry.Left + 10, (entry.Top + entry.Bottom) / 2);
    EXPECT_EQ(memo->DataSet(), vrDM);
    ClickRow(insp, "DataField");
    Type("F_code");
    Press(VK_RETURN);
    EXPECT_EQ(memo->DataField, "F_code");

    // Moved and widened with the arrow keys after a click on it: Ctrl by one pixel, Ctrl+Shift
    // by a grid step, Shift widens by a grid step.
    ClickPage(ws, memo->AbsLeft() + 5, memo->AbsTop() + 5);
    ASSERT_EQ(form->DesignerSelection, TvrObjectList{memo});
    const Extended left = memo->Left(), width = memo->Width(), grid = ws->GridX;
    EXPECT_NEAR(grid, 3.77953, 1e-5); // a grid step of 0.1 cm
    Press(VK_RIGHT, TShiftState{ssCtrl});
    EXPECT_NEAR(memo->Left(), left + 1, 1e-9);
    Press(VK_RIGHT, TShiftState{ssCtrl, ssShift});
    EXPECT_NEAR(memo->Left(), left + 1 + grid, 1e-9);
    Press(VK_RIGHT, TShiftState{ssShift});
    Press(VK_RIGHT, TShiftState{ssShift});
    EXPECT_NEAR(memo->Width(), width + 2 * grid, 1e-9);
    EXPECT_EQ(form->ScrollBox->HorzScrollBar()->Position(), 0);
    const Extended movedLeft = memo->Left(), widened = memo->Width();
    Shot("5-moved-and-widened");

    // TagStr lies below the inspector's first screen; typed on the keyboard, and Ctrl+S pressed
    // while its edit is open.
    const int tagRow = insp->RowOf("TagStr");
    ASSERT_GT(tagRow * insp->RowHeight(), insp->Box->ClientRect().Height());
    ClickRow(insp, "TagStr");
    EXPECT_GT(insp->Box->VertScrollBar()->Position(), 0);
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    RealType(insp->Edit1, "房号");
    EXPECT_EQ(insp->Edit1->Text(), "房号");
    Shot("6-typing-below-the-first-screen");
    const String file = Files.File("房号清单.di3");
    user.File(file);
    RealKey(insp->Edit1, 'S', TShiftState{ssCtrl});
    EXPECT_EQ(memo->TagStr, "房号");
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(form->Caption(), "ZezuDerevu - 房号清单.di3");
    Press('X', TShiftState{ssAlt});
    EXPECT_FALSE(form->Visible());
    form.reset();

    // Opened again in a new designer on a new report: every change is there.
    TvrReport again(nullptr);
    form = std::make_unique<TvrDesignerForm>(nullptr, &again, false);
    form->Show();
    ASSERT_TRUE(AwaitWindow(form.get()));
    user.File(file);
    RealClick(form->ScrollBox, 5, 5);
    Press('O', TShiftState{ssCtrl});
    auto* read = dynamic_cast<TvrMemoView*>(again.FindObject(memo->Name()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->DataSet(), vrDM);
    EXPECT_EQ(read->DataField, "F_code");
    EXPECT_NEAR(read->Left(), movedLeft, 1e-4);
    EXPECT_NEAR(read->Width(), widened, 1e-4);
    EXPECT_EQ(read->TagStr, "房号");
    auto* readMaster = dynamic_cast<TvrMasterData*>(read->Parent());
    ASSERT_NE(readMaster, nullptr);
    EXPECT_EQ(readMaster->DataSet(), vrDM);
    EXPECT_NE(FindOn<TvrPageHeader>(readMaster->Page()), nullptr);
    Shot("7-opened-again");

    // The preview shows the houses' codes; the CSV export's dialog opened from it belongs to it
    // (and not to a window behind it).
    TvrCSVExport csv(nullptr);
    std::vector<String> printed;
    user.Form([&](TCustomForm* f) {
        auto* w = static_cast<TvrPreviewForm*>(f);
        Await("the preview's first page",
              [&] { return w->Visible() && !w->Preview()->Running() && w->Preview()->PageCount() >= 1; });
        if (!AwaitWindow(w)) return int(mrCancel);
        Shot("8-preview");
        user.MenuItem(csv.GetDescription() + "...");
        user.Form([&](TCustomForm* dialog) {
            EXPECT_TRUE(WaitFor([&] { return Managed(dialog); }));
            EXPECT_EQ(XProp(WindowSystemId(dialog), "WM_TRANSIENT_FOR"),
                      "WM_TRANSIENT_FOR(WINDOW): window id # " + HexId(w) + "\n");
            Shot("9-csv-export-over-the-preview");
            return int(mrCancel);
        });
        RealClick(w->ExportB, 5, 5);
        auto* pages = static_cast<TvrPreviewPages*>(again.PreparedPages());
        if (pages && pages->GetPageCount() >= 1)
            for (TvrComponent* band : pages->GetPreparedPage(0)->Children())
                for (TvrComponent* o : band->Children())
                    if (auto* m = dynamic_cast<TvrCustomMemoView*>(o))
                        printed.push_back(Trim(WideToUtf8(m->Text())));
        return int(mrCancel);
    });
    Press('P', TShiftState{ssCtrl});
    EXPECT_EQ(user.Pending(), 0);
    // The first estate's twelve houses, 101 to 112, are on the first page.
    for (const char* code : {"101", "106", "112"})
        EXPECT_NE(std::find(printed.begin(), printed.end(), code), printed.end()) << code;
    form->SetModified(false);
}

// Ctrl+F on the keyboard opens the find dialog once, wherever the keyboard is in the designer
// (the page, the inspector's edit); found text is selected.
TEST_F(DesignerByHandOnScreen, CtrlFOpensTheFindDialogOnce) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->Show();
    ASSERT_TRUE(AwaitWindow(form.get()));
    const auto finds = [&user] {
        return std::count_if(
            user.Requests().begin(), user.Requests().end(), [](const TInteractionRequest& r) {
                return r.Kind == TInteractionKind::ModalForm && r.FormClass == "TvrSearchDialog";
            });
    };
    const std::vector<std::function<void()>> focusPlaces = {
        [&] { RealClick(form->ScrollBox, 5, 5); },
        [&] { ClickRow(form->ObjectInspector, "Name"); },
    };
    for (size_t i = 0; i < focusPlaces.size(); ++i) {
        SCOPED_TRACE(i);
        focusPlaces[i]();
        const auto before = finds();
        for (int answer = 0; answer < 2; ++answer)
            user.Form([](TCustomForm*) {
                Shot("find-dialog");
                return int(mrCancel);
            });
        RealKey('F', TShiftState{ssCtrl});
        EXPECT_EQ(finds() - before, 1);
        user.Clear(); // the answer a second dialog would have taken
    }
}

TEST_F(DesignerByHandOnScreen, AChartFromThePaletteIsPrintedWithItsAxesAndLabels) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->Show();
    ASSERT_TRUE(AwaitWindow(form.get()));
    TvrDesignerWorkspace* ws = form->Workspace;
    TvrObjectInspector* insp = form->ObjectInspector;
    auto typeRow = [&](const String& name, const String& value) {
        ClickRow(insp, name);
        Type(value);
        Press(VK_RETURN);
    };
    // A report title from the band menu, made 8 cm high in the inspector.
    user.MenuItem("报表抬头");
    RealClick(form->ObjectBandB, 5, 5);
    auto* title = FindOn<TvrReportTitle>(form->Page());
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(form->DesignerSelection, TvrObjectList{title});
    typeRow("Height", "8");

    // The chart from the palette in the title; its editor opens at once: a bar series over the
    // houses, their codes as labels and the building areas as values.
    TToolButton* chartButton = PaletteButton(form.get(), TvrChartView::StaticClassInfo());
    ASSERT_NE(chartButton, nullptr);
    EXPECT_EQ(chartButton->Hint(), GetResources().GetString("obChart"));
    RealClick(chartButton, 5, 5);
    user.Form([&](TCustomForm* f) {
        auto* e = dynamic_cast<TvrChartEditorForm*>(f);
        EXPECT_NE(e, nullptr);
        if (!e) return int(mrCancel);
        EXPECT_TRUE(WaitFor([&] { return e->Visible(); }));
        if (!AwaitWindow(e)) return int(mrCancel);
        user.Form(ChooseFromGallery(ckBar));
        RealClick(e->AddB, 5, 5);
        ChooseEntry(e->DatasetsCB, String("vrDM"));
        TypeOver(e->Values1CB, "vrDM.\"F_code\"");
        TypeOver(e->Values2CB, "vrDM.\"F_buildArea\"");
        Shot("chart-1-editor");
        RealClick(e->OkB, 5, 5);
        return int(mrNone);
    });
    ClickPage(ws, 20, title->AbsTop() + 10);
    auto* chart = dynamic_cast<TvrChartView*>(form->DesignerSelection.front());
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Chart()->SeriesCount(), 1);
    typeRow("Width", "16");
    typeRow("Height", "7");
    Shot("chart-2-in-the-designer");

    // The preview's page drawn: the bars, and left of them and below them the axes with their
    // labels, where an empty chart area shows the paper alone.
    int barsLeft = -1, barsTop = -1, barsRight = -1, barsBottom = -1, valueInk = 0, labelInk = 0,
        emptyInk = -1;
    user.Form([&](TCustomForm* f) {
        auto* w = static_cast<TvrPreviewForm*>(f);
        Await("the preview's first page",
              [&] { return w->Visible() && !w->Preview()->Running() && w->Preview()->PageCount() >= 1; });
        Shot("chart-3-preview");
        auto* pages = static_cast<TvrPreviewPages*>(Report->PreparedPages());
        if (!pages || pages->GetPageCount() < 1) return int(mrCancel);
        TBitmap page(794, 1123);
        page.Canvas()->Brush()->SetColor(clWhite);
        page.Canvas()->FillRect(TRect{0, 0, 794, 1123});
        pages->PaintPage(0, page.Canvas(), 1, 1, 0, 0);
        const TColor red = 0x0000FF;
        for (int y = 0; y < 1123; ++y)
            for (int x = 0; x < 794; ++x)
                if ((page.Canvas()->Pixels(x, y) & 0xFFFFFF) == red) {
                    if (barsLeft < 0 || x < barsLeft) barsLeft = x;
                    if (barsTop < 0 || y < barsTop) barsTop = y;
                    barsRight = std::max(barsRight, x);
                    barsBottom = std::max(barsBottom, y);
                }
        if (barsLeft >= 0) {
            valueInk = InkPixels(page, TRect{barsLeft - 60, barsTop, barsLeft - 2, barsBottom});
            labelInk = InkPixels(page, TRect{barsLeft, barsBottom + 2, barsRight, barsBottom + 40});
            // As large an area of the page below the chart, where nothing is printed.
            emptyInk = InkPixels(page, TRect{barsLeft - 60, 800, barsRight, 840});
        }
        return int(mrCancel);
    });
    ChooseActionEntry(form.get(), form->PreviewCmd);
    EXPECT_EQ(user.Pending(), 0);
    ASSERT_GE(barsLeft, 0) << "no bars";
    EXPECT_GT(barsRight - barsLeft, 200);
    EXPECT_GT(valueInk, 50) << "the values along the side";
    EXPECT_GT(labelInk, 50) << "the codes under the bars";
    EXPECT_EQ(emptyInk, 0);
    form->SetModified(false);
}

// The docks as a first start arranges them, the code page with the watch list docked below it, the
// edge between the report tree and the inspector dragged, the inspector floating: it takes clicks
// and F11 while the designer is modal, goes under the preview and a dialog opened over the
// designer, and after a restart comes back floating with its title bar on the screen.
TEST_F(DesignerByHandOnScreen, TheDocksAndTheFloatingInspector) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TScriptedResponder user;
    TInteractionScope scope(user);
    auto form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    user.Form([&](TCustomForm*) {
        EXPECT_TRUE(WaitFor([&] { return form->Visible(); }));
        if (!AwaitWindow(form.get())) return int(mrCancel);
        form->NewReportCmd->Execute();
        TvrObjectInspector* insp = form->ObjectInspector;
        EXPECT_EQ(insp->HostDockSite(), form->LeftDockSite2);
        EXPECT_EQ(form->ReportTreeForm->HostDockSite(), form->LeftDockSite2);
        Shot("docks-1-first-start");

        // The edge between the report tree and the inspector, dragged down, makes the tree taller.
        const int treeHeight = form->ReportTreeForm->Height();
        const TRect grabber = form->LeftDockSite2->DockManager()->GrabberRect(insp);
        const TPoint edge = form->LeftDockSite2->ClientToScreen(Point(grabber.Left + 30, grabber.Top + 1));
        RealDragOnScreen(edge, Point(edge.X, edge.Y + 60));
        EXPECT_EQ(form->ReportTreeForm->Height(), treeHeight + 60);
        EXPECT_EQ(insp->HostDockSite(), form->LeftDockSite2);
        Shot("docks-2-edge-dragged");

        // The code page with the watch list docked below the code.
        form->SelectPage(nullptr);
        EXPECT_EQ(form->WatchForm->HostDockSite(), form->CodeDockSite);
        Shot("docks-3-code-page");
        form->ReloadPages(1);

        // The inspector dragged by its grabber out of the window: it floats.
        const TRect bar = form->LeftDockSite2->DockManager()->GrabberRect(insp);
        RealDragOnScreen(form->LeftDockSite2->ClientToScreen(CenterPoint(bar)), Point(1000, 200));
        EXPECT_TRUE(insp->Floating());
        EXPECT_TRUE(WaitFor([&] { return Managed(insp); }));
        // The modal designer does not hold its input: clicks and keys reach it.
        EXPECT_FALSE(FormInputBlocked(insp));
        EXPECT_TRUE(KeptAbove(insp));
        Shot("docks-4-inspector-floating");
        RealClick(insp->PB, insp->NameColumnWidth() + 20, insp->RowOf("Name") * insp->RowHeight() + 3);
        EXPECT_EQ(insp->SelectedRow(), insp->RowOf("Name"));
        Press(VK_F11);
        EXPECT_FALSE(insp->Visible());
        RealClick(form->ScrollBox, 5, 5);
        RealKey(form->ScrollBox, VK_F11);
        EXPECT_TRUE(insp->Visible());

        // A dialog over the designer, and the preview: the floating inspector goes under them.
        bool aboveUnderDialog = true;
        user.Form([&](TCustomForm* dialog) {
            EXPECT_TRUE(WaitFor([&] { return dialog->Visible(); }));
            aboveUnderDialog = KeptAbove(insp);
            Shot("docks-5-page-settings-over-the-inspector");
            return int(mrCancel);
        });
        ChooseActionEntry(form.get(), form->PageSettingsCmd);
        EXPECT_FALSE(aboveUnderDialog);
        EXPECT_TRUE(WaitFor([&] { return KeptAbove(insp); }));
        bool aboveUnderPreview = true;
        user.Form([&](TCustomForm* preview) {
            EXPECT_TRUE(WaitFor([&] { return preview->Visible(); }));
            aboveUnderPreview = KeptAbove(insp);
            Shot("docks-6-preview-over-the-inspector");
            return int(mrCancel);
        });
        ChooseActionEntry(form.get(), form->PreviewCmd);
        EXPECT_FALSE(aboveUnderPreview);
        EXPECT_TRUE(WaitFor([&] { return KeptAbove(insp); }));

        // Left at the top of the screen, it comes back there after a restart, title bar and all:
        // moved by its title bar to the screen's top edge.
        const TRect frame = ShownFrameRect(insp);
        const TPoint title(frame.Left + frame.Width() / 2,
                           (frame.Top + insp->ClientToScreen(Point(0, 0)).Y) / 2);
        RealDragOnScreen(title, Point(900, 2));
        AwaitWindowsPlaced();
        form->SetModified(false);
        return int(mrCancel);
    });
    form->ShowModal();
    EXPECT_EQ(user.Pending(), 0);
    form.reset();
    Application()->ProcessMessages(); // the closed form's deferred work done

    form = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    form->Show();
    ASSERT_TRUE(AwaitWindow(form.get()));
    TvrObjectInspector* insp = form->ObjectInspector;
    EXPECT_TRUE(insp->Floating());
    EXPECT_TRUE(WaitFor([&] { return Managed(insp) && ShownFrameRect(insp).Top >= 0; }));
    EXPECT_GE(ShownFrameRect(insp).Top, 0);
    Shot("docks-7-floating-after-a-restart");
    form->SetModified(false);
}

// Objects copied in another designer window can be pasted here: the paste command follows the
// clipboard by itself.
TEST_F(DesignerByHandOnScreen, ThePasteCommandFollowsObjectsCopiedInAnotherDesigner) {
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TScriptedResponder user;
    TInteractionScope scope(user);
    Clipboard()->SetAsText("no report objects"); // whatever earlier tests copied is gone
    TvrReport other(nullptr);
    auto source = std::make_unique<TvrDesignerForm>(nullptr, &other, false);
    auto target = std::make_unique<TvrDesignerForm>(nullptr, Report.get(), false);
    // One window after the other, each once the one before stands and its tool windows came up:
    // shown together, the first one's late tool windows could take the keyboard from the second.
    target->Show();
    ASSERT_TRUE(AwaitWindow(target.get()));
    ASSERT_TRUE(AwaitWindowsPlaced());
    source->Show();
    ASSERT_TRUE(AwaitWindow(source.get()));
    ASSERT_TRUE(AwaitWindowsPlaced());
    source->NewReportCmd->Execute();
    target->NewReportCmd->Execute();
    Application()->ProcessMessages();
    EXPECT_FALSE(target->PasteCmd->Enabled());
    auto* memo = dynamic_cast<TvrMemoView*>(other.FindObject("Memo1"));
    ASSERT_NE(memo, nullptr);
    ClickPage(source->Workspace, memo->AbsLeft() + 5, memo->AbsTop() + 5);
    ASSERT_EQ(source->DesignerSelection, TvrObjectList{memo});
    // Copied where the objects were picked: the keys go once that window holds the keyboard.
    ASSERT_TRUE(AwaitWindow(source.get()));
    RealKey('C', TShiftState{ssCtrl});
    EXPECT_TRUE(WaitFor([&] { return target->PasteCmd->Enabled(); }));
    source->SetModified(false);
    target->SetModified(false);
}
