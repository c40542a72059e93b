// The preview window: captions and hints, the buttons the preview options allow, the menus, the
// page and zoom displays, the status bar, full screen, keys; and the page settings dialog.
#include "vrPreviewFixture.h"

#include "PictureChecks.h"
#include "gui/Buttons.h"
#include "report/vrDsgnIntf.h"
#include "report/vrPreviewPageSettings.h"
#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "rtl/IniFiles.h"
#include "rtl/StrUtils.h"
#include "vrPrintTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds nothing to the fixture; it gives the window's tests a suite name apart from the page
// settings dialog's.
class PreviewWindow : public PreviewTest {};

// Goes one level deep and writes a sub-item as "parent/child". A hidden item is left out together
// with its sub-items, but the sub-items of a visible one are listed without looking at their own
// visibility.
std::vector<String> MenuCaptions(TMenuItem* root, bool visibleOnly = true) {
    std::vector<String> out;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (visibleOnly && !item->Visible()) continue;
        out.push_back(item->Caption());
        for (int k = 0; k < item->Count(); ++k)
            out.push_back(item->Caption() + "/" + item->Items(k)->Caption());
    }
    return out;
}

TEST_F(PreviewWindow, CaptionsAndHintsComeFromTheResources) {
    Build();
    TvrPreviewForm* w = OpenWindow();
    EXPECT_EQ(w->Caption(), "预览");
    // A null caption or hint means that the text is not checked for that control.
    struct {
        TControl* Control;
        const char *Caption, *Hint;
    } texts[] = {{w->PrintB, "打印", "打印"},         {w->OpenB, "打开", "打开"},
                 {w->SaveB, "保存", "保存"},          {w->ExportB, "导出", "导出"},
                 {w->FindB, "寻找", "寻找"},          {w->ZoomCB, nullptr, "显示比例"},
                 {w->PageSettingsB, "页面设置", "页面设置"}, {w->DesignerB, "编辑页", "编辑页"},
                 {w->FirstB, "首页", "首页"},         {w->PriorB, "前页", "前页"},
                 {w->NextB, "次页", "次页"},          {w->LastB, "末页", "末页"},
                 {w->CancelB, "关闭(&X)", nullptr},   {w->PageE, nullptr, "页数"},
                 {w->FullScreenBtn, nullptr, "全屏"}, {w->PdfB, nullptr, "导出PDF格式"},
                 {w->EmailB, nullptr, "发送E-mail"},  {w->ZoomPlusB, "放大", "放大"},
                 {w->ZoomMinusB, "缩小", "缩小"},     {w->OutlineB, "大纲", "报表大纲"},
                 {w->ThumbB, "缩略图", "缩略图"}};
    for (const auto& t : texts) {
        if (t.Caption) {
            EXPECT_EQ(t.Control->Caption(), t.Caption) << t.Control->Name();
        }
        if (t.Hint) {
            EXPECT_EQ(t.Control->Hint(), t.Hint) << t.Control->Name();
        }
    }
    EXPECT_EQ(w->ExpandMI->Caption(), "全部展开");
    EXPECT_EQ(w->CollapseMI->Caption(), "全部闭合");
    std::vector<String> zooms;
    for (int i = 0; i < w->ZoomCB->Items()->Count(); ++i)
        zooms.push_back(w->ZoomCB->Items()->Strings(i));
    // The order matters as well as the texts: the two fitting modes stand at indexes 6 and 7,
    // which the zoom test below selects by number.
    EXPECT_EQ(zooms, (std::vector<String>{"25%", "50%", "75%", "100%", "150%", "200%", "页宽", "整页"}));
    EXPECT_EQ(w->StatusBar->PanelCount(), 3);
    EXPECT_EQ(w->StatusBar->Panels(0)->Width(), 200);
    EXPECT_EQ(w->StatusBar->Panels(0)->Text(), "页 1 / 3");
    EXPECT_EQ(w->PageE->Text(), "1");
    EXPECT_EQ(w->ZoomCB->Text(), "100%");
    // The outline popup of the control.
    EXPECT_EQ(MenuCaptions(Control->OutlinePopup()->Items()), (std::vector<String>{"全部闭合", "全部展开"}));
}

TEST_F(PreviewWindow, TheButtonsShowAsThePreviewOptionsAllow) {
    Build();
    // Each case names a set of buttons and the components that must then be hidden or visible.
    // pbNoFullScreen and pbNoClose work the other way round from the rest: having them in the set
    // takes a button away. The separators are listed too, since they follow the buttons around
    // them: Sep3 stays for the zoom buttons alone and goes when the full screen button is hidden
    // as well.
    struct TCase {
        TvrPreviewButtons Buttons;
        std::vector<const char*> Hidden, Shown;
    } cases[] = {
        {TvrPreviewButtons::FromBits(4095) - TvrPreviewButtons{pbZoom},
         {"ZoomPlusB", "ZoomMinusB", "Sep3", "FullScreenBtn", "Sep1"},
         {"PrintB", "FindB", "FirstB", "Sep2", "Sep5"}},
        {TvrPreviewButtons{pbZoom, pbNoFullScreen, pbNoClose}, {"FullScreenBtn", "CancelB", "PrintB", "Sep2", "Sep5", "Sep4"},
         {"ZoomPlusB", "Sep3", "Sep1"}},
        {TvrPreviewButtons{pbNavigator, pbEdit}, {"PageSettingsB", "OutlineB", "ThumbB"}, {"DesignerB", "Sep2", "Sep5", "LastB"}},
    };
    for (const TCase& c : cases) {
        // Set before OpenWindow, so that the new window is initialised with this case's buttons.
        Report->PreviewOptions()->Buttons = c.Buttons;
        OpenWindow();
        for (const char* name : c.Hidden)
            EXPECT_FALSE(static_cast<TControl*>(Window->FindComponent(name))->Visible()) << name;
        for (const char* name : c.Shown)
            EXPECT_TRUE(static_cast<TControl*>(Window->FindComponent(name))->Visible()) << name;
        // No export filter is registered: the export button hides whatever the options say.
        EXPECT_FALSE(Window->ExportB->Visible());
        // The next OpenWindow destroys this window when it stores the new one, before the new
        // preview is attached; the report must not hold the old preview by then.
        Report->SetPreview(nullptr);
    }
}

TEST_F(PreviewWindow, TheRightClickMenuCopiesTheVisibleButtonsUpToTheSecondSeparator) {
    Build();
    TvrPreviewForm* w = OpenWindow();
    EXPECT_EQ(w->PopupMenu(), w->RightMenu);
    // The export button is hidden for want of a filter, so it has no copy between save and find.
    // The "-" is the first separator, and the copying ends at the second.
    EXPECT_EQ(MenuCaptions(w->RightMenu->Items()),
              (std::vector<String>{"打印", "打开", "保存", "寻找", "-", "放大", "缩小", "全屏"}));
    // Enabling a button enables its copy.
    TMenuItem* print = w->MenuItemOf(w->PrintB);
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->Enabled());
    // With the pages gone there is nothing to print: UpdateControls disables the button, and the
    // menu item has to follow it.
    Control->ClearPreview();
    w->UpdateControls();
    EXPECT_FALSE(w->PrintB->Enabled());
    EXPECT_FALSE(print->Enabled());
}

// An export filter of the test: listed while it lives.
class TNamedFilter : public TvrCustomExportFilter {
public:
    using TvrCustomExportFilter::TvrCustomExportFilter;
    String GetDescription() override { return "文本文件"; }
    int ShowModal() override { return 2; }
    int Shown = 0;
    // Refusing to start ends the export before any page is handed over, so the filter needs no
    // page or object methods.
    bool Start() override { return false; }
};

TEST_F(PreviewWindow, TheExportMenuListsTheRegisteredFilters) {
    Build();
    // Made before the window, because the export button and its menu are filled from the filters
    // registered when the window is set up.
    TNamedFilter filter(nullptr);
    // Without the dialog, the click further down goes straight on to Start.
    filter.ShowDialog = false;
    TvrPreviewForm* w = OpenWindow();
    EXPECT_TRUE(w->ExportB->Visible());
    EXPECT_EQ(MenuCaptions(w->ExportPopup->Items()), (std::vector<String>{"文本文件..."}));
    const std::vector<String> right = MenuCaptions(w->RightMenu->Items());
    EXPECT_NE(std::find(right.begin(), right.end(), "导出/文本文件..."), right.end());
    // The item's Tag is the filter's index in the registry. This filter was registered last, so
    // that is Count - 1.
    EXPECT_EQ(w->ExportPopup->Items()->Items(0)->Tag(), ExportFilterRegistry()->Count() - 1);
    // A filter of some other kind does not bring out the PDF and e-mail buttons.
    EXPECT_FALSE(w->PdfB->Visible());
    EXPECT_FALSE(w->EmailB->Visible());
    w->ExportPopup->Items()->Items(0)->Click();
    EXPECT_EQ(Pages()->CurPreviewPage, 1);
}

TEST_F(PreviewWindow, TheZoomChoiceReadsTheCombosText) {
    Build();
    TvrPreviewForm* w = OpenWindow();
    // An Index of -1 means text typed by the user, otherwise the list item is selected too. A Zoom
    // of -1 is not compared, since a fitting mode's zoom depends on the window's size. The typed
    // cases cover a space before the percent sign, a decimal comma (75,5 gives 0.755, shown
    // rounded as 76%) and a value below the smallest zoom, where 10% becomes 25%.
    struct {
        const char* Text;
        int Index;
        Extended Zoom;
        TvrZoomMode Mode;
        const char* Shown;
    } cases[] = {{"150 %", -1, 1.5, zmDefault, "150%"},
                 {"75,5%", -1, 0.755, zmDefault, "76%"},
                 {"10%", -1, 0.25, zmDefault, "25%"},
                 {"页宽", 6, -1, zmPageWidth, nullptr},
                 {"整页", 7, -1, zmWholePage, nullptr}};
    for (const auto& c : cases) {
        w->ZoomCB->SetText(c.Text);
        // The index is set after the text, so the item is truly selected when ZoomChoice looks.
        if (c.Index >= 0) w->ZoomCB->SetItemIndex(c.Index);
        w->ZoomChoice();
        EXPECT_EQ(Control->ZoomMode(), c.Mode) << c.Text;
        if (c.Zoom > 0) {
            EXPECT_NEAR(static_cast<double>(Control->Zoom()), static_cast<double>(c.Zoom), 1e-9) << c.Text;
        }
        if (c.Shown) {
            EXPECT_EQ(w->ZoomCB->Text(), c.Shown);
        }
        if (c.Mode != zmDefault) {
            // Once a fitting mode is applied, the combo shows the percentage that came out of it,
            // not the mode's name.
            EXPECT_EQ(w->ZoomCB->Text(), IntToStr(static_cast<int>(std::nearbyint(Control->Zoom() * 100))) + "%");
        }
    }
    // Not a number: the error reaches the user and the zoom stays; nothing at all changes nothing.
    Control->SetZoom(1.5);
    w->ZoomCB->SetText("abc");
    EXPECT_ANY_THROW(w->ZoomChoice());
    EXPECT_DOUBLE_EQ(static_cast<double>(Control->Zoom()), 1.5);
    // With the percent sign and the spaces taken away no number is left, which counts as no choice
    // and not as an error.
    w->ZoomCB->SetText(" % ");
    w->ZoomChoice();
    EXPECT_DOUBLE_EQ(static_cast<double>(Control->Zoom()), 1.5);
    // The zoom buttons step by a quarter.
    w->ZoomPlusB->Click();
    EXPECT_DOUBLE_EQ(static_cast<double>(Control->Zoom()), 1.75);
    w->ZoomMinusB->Click();
    w->ZoomMinusB->Click();
    // Two steps down from 1.75: 1.50, then 1.25.
    EXPECT_DOUBLE_EQ(static_cast<double>(Control->Zoom()), 1.25);
    EXPECT_EQ(w->ZoomCB->Text(), "125%");
}

TEST_F(PreviewWindow, TheNavigationButtonsAndThePageEdit) {
    Build();
    TvrPreviewForm* w = OpenWindow();
    w->LastB->Click();
    EXPECT_EQ(w->StatusBar->Panels(0)->Text(), "页 3 / 3");
    EXPECT_EQ(w->PageE->Text(), "3");
    w->PriorB->Click();
    EXPECT_EQ(Control->PageNo(), 2);
    // From page 2 back to 1 and on to 2 again, so the first-page button must really have moved for
    // this to hold.
    w->FirstB->Click();
    w->NextB->Click();
    EXPECT_EQ(Control->PageNo(), 2);
    w->PageE->SetText("3");
    w->GoToTypedPage();
    EXPECT_EQ(Control->PageNo(), 3);
    w->PageE->SetText("x");
    EXPECT_ANY_THROW(w->GoToTypedPage());
    // The text that is no number leaves the preview on the page reached before.
    EXPECT_EQ(Control->PageNo(), 3);
}

// Opening a saved prepared report while page 3 shows: the view, the page edit, the status bar and
// the page the commands act on all go to page 1.
TEST_F(PreviewWindow, OpeningAPreparedReportShowsItsFirstPage) {
    Build();
    TvrPreviewForm* w = OpenWindow();
    const String file = Dir.File("three.dp3");
    // Saved while page 1 shows; the preview moves to the last page only afterwards.
    Control->SaveToFile(file);
    w->LastB->Click();
    ASSERT_EQ(w->PageE->Text(), "3");
    // Makes sure that the view has really scrolled away. Otherwise the checks after loading would
    // pass without anything having been reset.
    ASSERT_GT(Control->Workspace()->ScrollOffset().Y, 0);
    Control->LoadFromFile(file);
    EXPECT_EQ(Control->PageNo(), 1);
    EXPECT_EQ(w->PageE->Text(), "1");
    EXPECT_EQ(w->StatusBar->Panels(0)->Text(), "页 1 / 3");
    EXPECT_EQ(Control->Workspace()->ScrollOffset().Y, 0);
    // The workspace has a page number of its own besides the control's, so both are checked.
    EXPECT_EQ(Control->Workspace()->PageNo, 1);
}

TEST_F(PreviewWindow, TheStatusTextsGoToTheirPanels) {
    Build();
    TvrPreviewForm* w = OpenWindow();
    // The flag picks the panel: false writes to panel 1, true to panel 2. An empty text clears the
    // panel it is sent to.
    w->SetStatusText("链接", false);
    EXPECT_EQ(w->StatusBar->Panels(1)->Text(), "链接");
    w->SetStatusText("提示", true);
    EXPECT_EQ(w->StatusBar->Panels(2)->Text(), "提示");
    w->SetStatusText("", true);
    EXPECT_EQ(w->StatusBar->Panels(2)->Text(), "");
    w->SetStatusText("", false);
    EXPECT_EQ(w->StatusBar->Panels(1)->Text(), "");
    // The report's progress message reaches the window's status.
    Report->SetPreview(nullptr);
    // The test's own window goes, after the report has let go of its preview, so that
    // ShowPreparedReport makes a window itself.
    Window.reset();
    Report->PreviewOptions()->Modal = true;
    // Modal makes ShowPreparedReport wait for the window, so this runs while the window is open
    // and f is the report's own preview window. Returning mrCancel closes it.
    User.Form([&](TCustomForm* f) {
        Report->SetProgressMessage("正在处理", 0);
        EXPECT_EQ(static_cast<TvrPreviewForm*>(f)->StatusBar->Panels(1)->Text(), "正在处理");
        return mrCancel;
    });
    Report->ShowPreparedReport();
    // Once the modal window has closed, the report must not keep a pointer to it.
    EXPECT_EQ(Report->PreviewWindow(), nullptr);
}

TEST_F(PreviewWindow, FullScreenHidesTheBarsAndADoubleClickLeavesIt) {
    Build();
    TvrPreviewForm* w = OpenWindow();
    // Kept beforehand, because full screen sets bsNone and leaving it has to bring back the style
    // the window had.
    const TFormBorderStyle border = w->BorderStyle();
    Word key = VK_F11;
    w->KeyDown(key, {});
    EXPECT_TRUE(w->FullScreen());
    EXPECT_FALSE(w->ToolBar->Visible());
    EXPECT_FALSE(w->StatusBar->Visible());
    EXPECT_EQ(w->BorderStyle(), bsNone);
    EXPECT_EQ(w->WindowState(), wsMaximized);
    // The double click goes to the workspace, not to the form, so the control has to pass it on to
    // its window.
    Control->Workspace()->DblClick();
    EXPECT_FALSE(w->FullScreen());
    EXPECT_TRUE(w->ToolBar->Visible());
    EXPECT_TRUE(w->StatusBar->Visible());
    EXPECT_EQ(w->BorderStyle(), border);
    EXPECT_EQ(w->WindowState(), wsNormal);
}

TEST_F(PreviewWindow, F1ShowsTheWindowsHelpTopic) {
    Build();
    TvrPreviewForm* w = OpenWindow();
    std::vector<String> topics;
    // The lambda holds a reference to the local topics, so the previous viewer is put back right
    // after the key press, before an ASSERT could leave the test with the lambda still installed.
    TvrHelpViewer previous = SetHelpViewer([&](const String&, const String& topic) { topics.push_back(topic); });
    Word key = VK_F1;
    w->KeyDown(key, {});
    SetHelpViewer(previous);
    // A key set to 0 tells the caller that it has been dealt with.
    EXPECT_EQ(key, 0);
    ASSERT_EQ(topics.size(), 1u);
}

TEST_F(PreviewWindow, TheOutlineAndThumbnailButtonsFollowTheControl) {
    // This layout is used in place of the default one so that the report has an outline to show.
    Build(GroupedOutlineLayout());
    TvrPreviewForm* w = OpenWindow();
    w->OutlineB->Click();
    EXPECT_TRUE(w->OutlineB->Down());
    EXPECT_TRUE(Control->OutlineVisible());
    // Set through the control and not with a click, to show that the buttons follow it. The
    // outline and the thumbnails exclude each other, so showing one hides the other and lifts its
    // button.
    Control->SetThumbnailVisible(true);
    EXPECT_TRUE(w->ThumbB->Down());
    EXPECT_FALSE(w->OutlineB->Down());
    EXPECT_FALSE(Control->OutlineVisible());
}

// --- the page settings dialog ---------------------------------------------------------------------

class PageSettings : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        // The margins are static and outlive a test, so each test starts from the default ones.
        TRecordingPrinter::Margins() = TvrSheetMargins{};
    }
    // PageNo counts from 1, the prepared pages from 0.
    TvrReportPage* PageShown() const { return static_cast<TvrReportPage*>(Pages()->GetPreparedPage(Control->PageNo() - 1)); }
    TRecorderScope Printers;
};

TEST_F(PageSettings, ShowsThePageInCentimetresAndAPaperFillsTheSizes) {
    Build();
    Attach();
    // The handler is queued before the dialog opens and plays the user while it is up; the results
    // are checked on the page once PageSettingsDialog returns.
    User.Form([&](TCustomForm* f) {
        auto* d = static_cast<TvrPageSettingsForm*>(f);
        EXPECT_EQ(d->Caption(), "页面设置");
        EXPECT_EQ(d->UnitL1->Caption(), "cm");
        EXPECT_EQ(d->WidthE->Text(), "21");
        // Whole centimetres are shown without decimals, others with two: 210 mm gives 21 and 297
        // mm gives 29.70.
        EXPECT_EQ(d->HeightE->Text(), "29.70");
        EXPECT_EQ(d->MarginLeftE->Text(), "1");
        EXPECT_EQ(d->SizeCB->Text(), Printers.Printer()->PaperList()->Strings(Printers.Printer()->IndexOfPaper(9)));
        EXPECT_TRUE(d->PortraitRB->Checked());
        EXPECT_TRUE(d->PortraitImg->Visible());
        EXPECT_FALSE(d->LandscapeImg->Visible());
        // Typing a width chooses the custom size.
        d->WidthE->SetText("20");
        // Index 0 is the custom size.
        EXPECT_EQ(d->SizeCB->ItemIndex(), 0);
        // A listed paper fills the sizes.
        d->SizeCB->SetItemIndex(Printers.Printer()->IndexOfPaper(DMPAPER_A5));
        // Called by hand after the index is set, as the step that fills the width and height from
        // the paper.
        d->SizeChanged();
        EXPECT_EQ(d->WidthE->Text(), "14.80");
        EXPECT_EQ(d->HeightE->Text(), "21");
        d->LandscapeRB->SetChecked(true);
        d->OrientationClick();
        EXPECT_TRUE(d->LandscapeImg->Visible());
        // Turning the page swaps the sizes: A5 is 148 x 210 mm upright, so the width goes from
        // 14.80 to 21.
        EXPECT_EQ(d->WidthE->Text(), "21");
        // The button decides whether the dialog closes. Returning mrNone adds no result of its
        // own, so a refused OK would leave the dialog open.
        d->OKB->Click();
        return mrNone;
    });
    Control->PageSettingsDialog();
    TvrReportPage* page = PageShown();
    EXPECT_EQ(page->Orientation(), poLandscape);
    EXPECT_DOUBLE_EQ(static_cast<double>(page->PaperWidth()), 210);
    EXPECT_DOUBLE_EQ(static_cast<double>(page->PaperHeight()), 148);
    EXPECT_EQ(page->PaperSize(), DMPAPER_A5);
    // Pixels at 96 to the inch: 210 / 25.4 * 96 = 793.7, rounded to 794, and 148 mm gives 559.
    EXPECT_EQ(Pages()->GetPreparedPageSize(0), TPoint(794, 559));
    // The other pages keep theirs.
    EXPECT_EQ(Pages()->GetPreparedPageSize(1), TPoint(794, 1123));
}

TEST_F(PageSettings, InchesWhenTheDesignerUsesThem) {
    Build();
    Report->IniFile = Dir.File("report.ini");
    {
        // The block ends the ini object's life before the dialog looks up the unit in the same
        // file.
        TIniFile ini(Report->IniFile);
        ini.WriteInteger("Form4.TvrDesignerForm", "Units", 1);
    }
    Attach();
    User.Form([&](TCustomForm* f) {
        auto* d = static_cast<TvrPageSettingsForm*>(f);
        EXPECT_EQ(d->UnitL6->Caption(), "in");
        // The margin of 10 mm is 10 / 25.4 = 0.394 inches, shown with two decimals.
        EXPECT_EQ(d->MarginTopE->Text(), "0.39");
        d->MarginTopE->SetText("1");
        d->OKB->Click();
        return mrNone;
    });
    Control->PageSettingsDialog();
    // The page keeps millimetres whatever unit the dialog shows, so 1 inch comes back as 25.4.
    EXPECT_NEAR(static_cast<double>(PageShown()->TopMargin), 25.4, 1e-9);
}

TEST_F(PageSettings, UnsoundNumbersKeepTheDialogOpenAndWriteNothing) {
    Build();
    Attach();
    // Named is the field name the error message must begin with. The last two numbers are only
    // wrong together with others: a right margin of 20 and the left one of 1 use up the width of
    // 21, and a bottom margin of 28 and the top one of 3 exceed the height of 29.70.
    struct {
        const char* Field;
        const char* Text;
        const char* Named;
    } cases[] = {{"WidthE", "abc", "宽度"},      {"HeightE", "0", "高度"},   {"MarginLeftE", "-1", "左"},
                 {"MarginRightE", "20", "右"}, {"MarginBottomE", "28", "下"}};
    for (const auto& c : cases) {
        // Drops the answers and requests of the case before, so that the count of three below is
        // this case's alone.
        User.Clear();
        int turns = 0;
        User.Form([&](TCustomForm* f) {
            auto* d = static_cast<TvrPageSettingsForm*>(f);
            // If the dialog wrote field by field, this margin would reach the page before the
            // unsound number was met; the check for 10 below would then find 30.
            d->MarginTopE->SetText("3"); // a sound change before the unsound one
            static_cast<TEdit*>(d->FindComponent(c.Field))->SetText(c.Text);
            ++turns;
            d->OKB->Click();
            return mrNone;
        });
        // The answers are used up in the order queued: first the form handler above, then the
        // error box, then the dialog coming up again.
        User.Answer(IDOK); // the error box
        User.Answer(mrCancel); // the dialog is still open: the user gives up
        Control->PageSettingsDialog();
        EXPECT_EQ(turns, 1) << c.Field;
        // The dialog, the error box and the dialog once more. Had the dialog closed after the
        // error, there would be only two.
        ASSERT_EQ(User.Requests().size(), 3u) << c.Field;
        EXPECT_EQ(User.Requests()[1].Kind, TInteractionKind::MessageBox);
        EXPECT_TRUE(StartsText(String(c.Named) + ":", User.Requests()[1].Text)) << User.Requests()[1].Text;
        EXPECT_EQ(User.Requests()[2].Kind, TInteractionKind::ModalForm);
        EXPECT_DOUBLE_EQ(static_cast<double>(PageShown()->TopMargin), 10) << c.Field;
        EXPECT_DOUBLE_EQ(static_cast<double>(PageShown()->PaperWidth()), 210) << c.Field;
    }
}

TEST_F(PageSettings, AllPagesChangesTheLayoutAndPreparesAgain) {
    Build();
    Attach();
    User.Form([&](TCustomForm* f) {
        auto* d = static_cast<TvrPageSettingsForm*>(f);
        d->MarginLeftE->SetText("3");
        // Without this choice only the page on show would change, as in the first test of the
        // dialog.
        d->ApplyToAllRB->SetChecked(true);
        d->OKB->Click();
        return mrNone;
    });
    Control->PageSettingsDialog();
    int layoutPages = 0;
    // The cast picks out the report pages, since only those have margins to compare.
    for (int i = 0; i < Report->GetPagesCount(); ++i)
        if (auto* p = dynamic_cast<TvrReportPage*>(Report->GetPage(i))) {
            EXPECT_DOUBLE_EQ(static_cast<double>(p->LeftMargin), 30);
            ++layoutPages;
        }
    // Proves that the loop above compared a page at all.
    EXPECT_EQ(layoutPages, 1);
    // The pages are fetched anew, because preparing again replaces those there were before. Each
    // must carry the 30 mm that came from the layout.
    for (Integer i = 0; i < Control->PageCount(); ++i)
        EXPECT_DOUBLE_EQ(static_cast<double>(static_cast<TvrReportPage*>(Pages()->GetPreparedPage(i))->LeftMargin), 30);
}

} // namespace

// The preview's tool bar as a user looks at it: every button shows a picture of its own, and the
// right-click menu the same pictures.
TEST_F(PreviewWindow, EveryButtonShowsAPictureOfItsOwn) {
    Build();
    TvrPreviewForm* w = OpenWindow();
    // An empty list means that no two buttons share a picture.
    EXPECT_EQ(picturechecks::AlikeButtons(w->ToolBar), std::vector<std::vector<String>>());
    int pictured = 0;
    for (int i = 0; i < w->ToolBar->ButtonCount(); ++i) {
        TToolButton* b = w->ToolBar->Buttons(i);
        // Separators and buttons without an image have no picture to measure.
        if (b->Style() == tbsSeparator || b->ImageIndex() < 0) continue;
        // A picture that is there but almost blank would pass as different from the others, so it
        // must also cover a minimum.
        EXPECT_GE(picturechecks::Covered(*w->ToolBar->Images(), b->ImageIndex()), 16) << b->Name();
        ++pictured;
    }
    // Without this count a tool bar that had lost its images would pass, as the loop would skip
    // every button.
    EXPECT_GE(pictured, 16);
}
