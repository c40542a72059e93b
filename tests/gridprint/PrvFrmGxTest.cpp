// The preview window's state without a display: buttons and status text follow the recorder,
// the next and previous buttons repeat while held, Esc stops a composition or closes, and the
// setup button runs the grid printer's setup and composes again.
#include "GridPrintFixture.h"

#include "PictureChecks.h"
#include "gridprint/PrViewGx.h"
#include "gridprint/PrViewGxCursors.h"
#include "gridprint/PrnDgDlg.h"
#include "gridprint/PrvFrmGx.h"
#include "gridprint/PrvFrmGxPictures.h"
#include "gui/Bitmap.h"
#include "gui/ControlShot.h"
#include "gui/CursorTable.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/Metafile.h"
#include "rtl/FileUtils.h"

#include <algorithm>
#include <functional>

namespace {

class PreviewFormTest : public GridPrintTest {
protected:
    void SetUp() override {
        GridPrintTest::SetUp();
        Fill(120);
        Open();
        Printer.ShowPreview();
        Form = SharedPreviewForm();
        Box = Form->PreviewGx1;
    }
    void TearDown() override {
        Form->Hide();
        GridPrintTest::TearDown();
    }
    TPreviewFormGx* Form = nullptr;
    TPreviewBox* Box = nullptr;
};

TEST_F(PreviewFormTest, ButtonsAndStatusFollowTheRecorder) {
    ASSERT_GE(Box->PageCount(), 2);
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Form->stbMain->SimpleText(), "Page 1 of " + IntToStr(Box->PageCount()));
    EXPECT_EQ(Form->Caption(), "预览");
    EXPECT_FALSE(Form->tbStop->Enabled());
    EXPECT_TRUE(Form->tbClose->Enabled());
    EXPECT_EQ(Box->GridPrinter(), &Printer);
    Box->GoToPage(Box->PageCount());
    EXPECT_FALSE(Form->tbtNextPage->Enabled());
    EXPECT_TRUE(Form->tbtPrevPage->Enabled());
    EXPECT_TRUE(Form->ZoomItems[zoomWholePage]->Checked());
}

// Pressing starts the repeat after 400 ms, then every 100 ms; the click that ends a repeat
// is not one more step.
TEST_F(PreviewFormTest, NextPageRepeatsWhileHeld) {
    Form->StartAutoRepeat(Form->tbtNextPage);
    EXPECT_EQ(Form->Timer1->Interval(), 400u);
    EXPECT_TRUE(Form->Timer1->Enabled());
    Form->TimerTick();
    EXPECT_EQ(Form->Timer1->Interval(), 100u);
    EXPECT_EQ(Box->CurrentPage(), 2);
    Form->StopAutoRepeat();
    EXPECT_FALSE(Form->Timer1->Enabled());
    Form->tbtNextPage->Click(); // the click of the release
    EXPECT_EQ(Box->CurrentPage(), 2);
    Form->tbtNextPage->Click(); // an ordinary click
    EXPECT_EQ(Box->CurrentPage(), 3);
}

TEST_F(PreviewFormTest, EscClosesWhenNotComposing) {
    Word key = VK_ESCAPE;
    Form->OnKeyDown(Form, key, TShiftState{});
    EXPECT_FALSE(Form->Visible());
}

// The setup button runs the grid printer's setup dialog; confirmed, the grid is composed again
// with the new settings.
TEST_F(PreviewFormTest, SetupButtonComposesAgain) {
    ASSERT_TRUE(Form->tbtPrinterSetupDialog->Enabled());
    int pages = Box->PageCount();
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Form([](TCustomForm* f) {
        auto* d = static_cast<TfPrnDBGridGxSetupDialog*>(f);
        d->seUpMargin->SetText("15");
        return mrOk;
    });
    Form->tbtPrinterSetupDialog->Click();
    EXPECT_EQ(CurrToStr(Printer.Page()->TopMargin()), "15");
    EXPECT_GT(Box->PageCount(), pages);
    // Cancelled, nothing is composed.
    user.Form([](TCustomForm*) { return mrCancel; });
    int before = Box->PageCount();
    Form->tbtPrinterSetupDialog->Click();
    EXPECT_EQ(Box->PageCount(), before);
}

// The component that made the preview goes away: the box forgets it and its setup hook.
TEST_F(PreviewFormTest, DestroyedGridPrinterIsForgotten) {
    auto other = std::make_unique<TPrintDBGridGx>(nullptr);
    other->SetDBGridGx(Grid);
    other->ShowPreview();
    EXPECT_EQ(Box->GridPrinter(), other.get());
    other.reset();
    EXPECT_EQ(Box->GridPrinter(), nullptr);
    EXPECT_FALSE(Form->tbtPrinterSetupDialog->Enabled());
    TScriptedResponder user;
    TInteractionScope scope(user);
    user.Answer(0);
    Box->PrinterSetup(); // no hook: the printer setup dialog
    ASSERT_EQ(user.Requests().size(), 1u);
    EXPECT_EQ(user.Requests()[0].Kind, TInteractionKind::PrinterSetup);
}

} // namespace

namespace {

// The tool bar shows a picture on every button, none like another; over the page the cursor is
// the magnifier, and while the page is dragged the hand: cursors of their own, not the arrow.
TEST_F(PreviewFormTest, ToolBarPicturesAndThePagesCursors) {
    ASSERT_NE(Form->tbrMain->Images(), nullptr);
    EXPECT_EQ(picturechecks::AlikeButtons(Form->tbrMain), std::vector<std::vector<String>>());
    for (int i = 0; i < Form->tbrMain->ButtonCount(); ++i) {
        TToolButton* b = Form->tbrMain->Buttons(i);
        SCOPED_TRACE(b->Name());
        ASSERT_GE(b->ImageIndex(), 0);
        EXPECT_GE(picturechecks::Covered(*Form->tbrMain->Images(), b->ImageIndex()), GridPreviewPictureSize / 2);
        EXPECT_EQ(Form->tbrMain->Images()->IconName(b->ImageIndex()),
                  String(GridPreviewPictures[i].IconName));
    }
    TDrawPanel* page = Box->PagePanel();
    EXPECT_GT(page->Cursor(), 0);
    EXPECT_TRUE(ScreenCursorRegistered(page->Cursor()));
    SimulateMouseDown(page, mbLeft, 40, 40);
    SimulateMouseMove(page, 60, 70, TShiftState{ssLeft});
    const TCursor dragging = page->Cursor();
    SimulateMouseUp(page, mbLeft, 60, 70);
    EXPECT_GT(dragging, 0);
    EXPECT_NE(dragging, page->Cursor());
    EXPECT_TRUE(ScreenCursorRegistered(dragging));
}

// A drag whose mouse capture is taken away (another window comes in front, another control takes
// the mouse) turns the hand back into the magnifier, and the page no longer follows the mouse.
TEST_F(PreviewFormTest, LostCaptureTurnsTheHandBackIntoTheMagnifier) {
    TDrawPanel* page = Box->PagePanel();
    const TCursor magnifier = page->Cursor();
    const std::vector<std::function<void()>> takers = {
        [] { ReleaseCapture(); },
        [this] { Form->tbrMain->SetMouseCapture(true); },
    };
    for (size_t i = 0; i < takers.size(); ++i) {
        SCOPED_TRACE(i);
        SimulateMouseDown(page, mbLeft, 40, 40);
        SimulateMouseMove(page, 60, 70, TShiftState{ssLeft});
        ASSERT_NE(page->Cursor(), magnifier);
        takers[i]();
        EXPECT_EQ(page->Cursor(), magnifier);
        SimulateMouseMove(page, 80, 90, TShiftState{ssLeft});
        EXPECT_EQ(page->Cursor(), magnifier);
        SimulateMouseUp(page, mbLeft, 80, 90);
        ReleaseCapture();
    }
}

// A picture that cannot be loaded, and no free number: the two errors of the cursors.
TEST(PreviewCursors, AMissingPictureOrNoFreeNumberRaises) {
    TCursor magnifier = crDefault, hand = crDefault;
    const TGridGxResource none[] = {
        {"OTHER", PreviewGxCursorResources[0].Data, PreviewGxCursorResources[0].Size}};
    try {
        RegisterPreviewGxCursors(none, 1, magnifier, hand);
        FAIL();
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Cannot load cursor resource");
    }
    const Byte damaged[] = {'B', 'M', 0, 0};
    const TGridGxResource broken[] = {{"MAGNIFIERGX", damaged, sizeof damaged},
                                      {"HANDGX", damaged, sizeof damaged}};
    EXPECT_THROW(RegisterPreviewGxCursors(broken, 2, magnifier, hand), EOutOfResources);
    EXPECT_EQ(magnifier, crDefault);
}

} // namespace

namespace {

// A grid of amounts in the program's money format ("￥,0.00"), in the grids' font.
class MoneyPreviewTest : public GridPrintTest {
protected:
    void SetUp() override {
        GridPrintTest::SetUp();
        Fill(8);
        Run("update T_print set F_float = 108");
        Open();
        for (TFont* f : {Grid->Font(), Grid->TitleFont()}) {
            f->SetName("MS Sans Serif");
            f->SetHeight(-11);
        }
        Grid->Columns()->ColumnAt(2)->SetDisplayFormat("￥,0.00");
    }
};

// The ink of a text drawn: from its first to its last column holding a dark pixel, in the rows
// and columns of the area (0 when it holds none).
int InkWidth(TBitmap& b, const TRect& area) {
    int left = -1, right = -1;
    for (int y = std::max(0, area.Top); y < std::min(b.Height(), area.Bottom); ++y)
        for (int x = std::max(0, area.Left); x < std::min(b.Width(), area.Right); ++x)
            if (GetRValue(b.Pixel(x, y)) < 150) {
                if (left < 0 || x < left) left = x;
                right = std::max(right, x);
            }
    return left < 0 ? 0 : right - left + 1;
}

} // namespace

// At 100 % an amount stands whole in its cell: its last digit is not cut by the cell's edge (the
// PDF of the same pages writes it whole), as wide as the same text written unclipped at that size.
TEST_F(MoneyPreviewTest, AtOneHundredPercentAnAmountsLastDigitIsWhole) {
    Printer.ShowPreview();
    TPreviewFormGx* form = SharedPreviewForm();
    TPreviewBox* box = form->PreviewGx1;
    box->SetZoomIndex(3); // 100 %
    TDrawPanel* panel = box->PagePanel();
    TBitmap shown;
    GrabControl(panel, shown);
    form->Hide();
    TPrinterPreview* recorder = box->Recorder();
    const int paperW = recorder->PaperWidth(), paperH = recorder->PaperHeight();
    const int w = panel->ClientWidth(), h = panel->ClientHeight();
    const auto dx = [&](int x) { return (recorder->OffsetX() * w / paperW) + x * w / paperW; };
    const auto dy = [&](int y) { return (recorder->OffsetY() * h / paperH) + y * h / paperH; };
    int amounts = 0;
    for (const TMetaTextRecord& r : recorder->RecordedPage(1)->TextRecords()) {
        if (r.Text != "￥108.00") continue;
        ++amounts;
        // The same text at the same scale, nothing around it.
        TBitmap alone(200, 60);
        alone.Canvas()->Brush()->SetColor(clWhite);
        alone.Canvas()->FillRect(TRect(0, 0, 200, 60));
        alone.Canvas()->SetMapMode(MM_ANISOTROPIC);
        alone.Canvas()->SetWindowExtEx(paperW, paperH);
        alone.Canvas()->SetViewportExtEx(w, h);
        alone.Canvas()->Font()->SetName(r.FontName);
        alone.Canvas()->Font()->SetHeight(r.FontHeight);
        alone.Canvas()->SetBkMode(TRANSPARENT);
        alone.Canvas()->TextOut(paperW / 100, paperH / 100, r.Text);
        const int whole = InkWidth(alone, TRect(0, 0, 200, 60));
        ASSERT_GT(whole, 20);
        const TRect cell(dx(r.ClipRect.Left), dy(r.Bounds.Top), dx(r.ClipRect.Right), dy(r.Bounds.Bottom));
        EXPECT_GE(InkWidth(shown, cell), whole) << "at " << cell.Left << "," << cell.Top;
        if (amounts == 1) shown.SaveToFile(String(ORV_SCREEN_DIR) + "/grid_preview_amounts_100.bmp");
    }
    EXPECT_EQ(amounts, 8);
}
