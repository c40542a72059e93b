// The report preview a statistics window's 打印 opens, walked on a real display with a window
// manager (Xvfb and openbox, started by the test): its 导出 button shows a picture as large and as
// clear as its neighbours' (打印, 保存), not a small pale one that looks disabled. The tool bar is
// kept as a picture in ScreenshotFolder() to be looked at.
#include "FeesWalkFixture.h"
#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/fees/uFrmWYJYtotalTJ.h"

#include "db/ADODB.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/Bitmap.h"
#include "gui/Colors.h"
#include "gui/Graphics.h"
#include "report/vrPreview.h"
#include "rtl/DateUtils.h"

#include <algorithm>

namespace {

// What a button's picture is, as it shows: the box around its pixels that stand out from the
// button's face, and how dark its darkest pixel is (0 black, 255 white).
struct TShownPicture {
    int Width = 0;
    int Height = 0;
    int Darkest = 255;
};

TShownPicture ShownPicture(TControl* button) {
    TBitmap shot;
    GrabControl(button, shot);
    TCanvas* canvas = shot.Canvas();
    const auto grey = [canvas](int x, int y) {
        const TColorRef c = ColorToRGB(canvas->Pixels(x, y));
        return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
    };
    // The face: the colour of the button's middle row at its left edge, inside its border.
    const int face = grey(3, shot.Height() / 2);
    int left = shot.Width(), top = shot.Height(), right = -1, bottom = -1;
    TShownPicture picture;
    for (int y = 3; y < shot.Height() - 3; ++y)
        for (int x = 3; x < shot.Width() - 3; ++x) {
            const int g = grey(x, y);
            if (std::abs(g - face) < 40) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            picture.Darkest = std::min(picture.Darkest, g);
        }
    if (right >= left) {
        picture.Width = right - left + 1;
        picture.Height = bottom - top + 1;
    }
    return picture;
}

using PreviewExportPictureWalk = FeesWalk;

TEST_F(PreviewExportPictureWalk, ExportShowsAClearPictureOfTheToolBarsSize) {
    StartSeeded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RealInputAvailable()) << RealInputProblem();
    TClockOverride clock{EncodeDate(2027, 6, 5) + EncodeTime(9, 0, 0, 0)};
    dmData->RunSQL("insert into T_wyFYrec (F_mainID, F_XQname, F_SFname, F_totalPrice, F_SFdate, F_JFflag) values "
                   "(1, '" + seed::EstateA + "', '物业费', 94.9, '2027-05-31', False)");
    bool looked = false;
    OnActionWindow<TfrmWYJYtotalTJ>(506, [&](TfrmWYJYtotalTJ* window) {
        RealClick(window->tbQuery);
        if (!Await("查询 to bring rows", [window] { return !window->ResultEmpty(); })) return;
        User.Form(BuildAndClosePreview([&](TvrPreviewForm* preview) {
            if (!Await("the preview's 导出 to show", [preview] { return preview->ExportB->Showing(); }))
                return;
            looked = true;
            const TShownPicture exported = ShownPicture(preview->ExportB);
            const TShownPicture printed = ShownPicture(preview->PrintB);
            const TShownPicture saved = ShownPicture(preview->SaveB);
            EXPECT_GE(exported.Width, std::min(printed.Width, saved.Width) - 1)
                << "导出 " << exported.Width << " px wide, 打印 " << printed.Width << ", 保存 " << saved.Width;
            EXPECT_GE(exported.Height, std::min(printed.Height, saved.Height) - 1)
                << "导出 " << exported.Height << " px high, 打印 " << printed.Height << ", 保存 " << saved.Height;
            EXPECT_LE(exported.Darkest, std::max(printed.Darkest, saved.Darkest) + 16)
                << "导出's darkest pixel " << exported.Darkest << ", 打印's " << printed.Darkest;
            EXPECT_TRUE(SaveControlAsPng(preview->ToolBar, ScreenshotFolder() + "preview_export_toolbar.png"));
        }));
        RealClick(window->tbPrint);
        RealKey(VK_ESCAPE);
    });
    EXPECT_TRUE(looked);
    EXPECT_EQ(User.Pending(), 0);
}

} // namespace
