// Every picture list of the reports and the grid preview as a sheet to be looked at, each line
// the index, the picture as the desktop shows it (the designer's disabled form beside it) and
// what the table says it is: "pictures_*.png" in ScreenshotFolder(). A second set shows the
// built-in pictures, with the icon themes hidden from the search.
#include "../../app/desktop/XServer.h"
#include "PictureChecks.h"

#include "app/core/ActionImages.h"
#include "app/core/IconNames.h"
#include "gridprint/PrvFrmGxPictures.h"
#include "gui/IconTheme.h"
#include "gui/ImgList.h"
#include "report/vrRes.h"
#include "report/vrResPictures.h"

#include <gtest/gtest.h>

namespace {

void SaveSheets(const String& suffix) {
    const String folder = ScreenshotFolder();
    TvrResources r;
    EXPECT_TRUE(picturechecks::SavePictureSheet(folder + "pictures_designer" + suffix + ".png",
                                                *r.GetDesignerImages(), vrDesignerPictures,
                                                vrDesignerPictureCount, r.GetDisabledDesignerImages()));
    EXPECT_TRUE(picturechecks::SavePictureSheet(folder + "pictures_preview" + suffix + ".png",
                                                *r.GetPreviewImages(), vrPreviewPictures,
                                                vrPreviewPictureCount));
    EXPECT_TRUE(picturechecks::SavePictureSheet(folder + "pictures_objects" + suffix + ".png",
                                                *r.GetObjectImages(), vrObjectPictures,
                                                vrObjectPictureCount));
    EXPECT_TRUE(picturechecks::SavePictureSheet(folder + "pictures_wizards" + suffix + ".png",
                                                *r.GetWizardImages(), vrWizardPictures,
                                                vrWizardPictureCount));

    TImageList grid(GridPreviewPictureSize, GridPreviewPictureSize);
    TBitmap strip;
    strip.LoadFromBytes(
        std::vector<Byte>(GridPreviewPicturesBmp, GridPreviewPicturesBmp + GridPreviewPicturesBmpSize));
    grid.AddMasked(&strip, clDefault);
    NamePictures(grid, 0, GridPreviewPictures, GridPreviewPictureCount);
    EXPECT_TRUE(picturechecks::SavePictureSheet(folder + "pictures_grid_preview" + suffix + ".png", grid,
                                                GridPreviewPictures, GridPreviewPictureCount));

    TImageList actions(ActionImageSize, ActionImageSize);
    LoadActionImages(actions);
    std::vector<TPictureRow> rows;
    for (int i = 0; i < ActionPictureCount(); ++i)
        rows.push_back(ActionPicture(i));
    EXPECT_TRUE(picturechecks::SavePictureSheet(folder + "pictures_actions" + suffix + ".png", actions,
                                                rows.data(), static_cast<int>(rows.size())));
}

TEST(PictureSheets, EveryListAsTheDesktopShowsItAndBuiltIn) {
    SaveSheets("");
    const std::vector<String> saved = IconThemeSearchPaths();
    SetIconThemeSearchPaths({});
    SaveSheets("_built_in");
    SetIconThemeSearchPaths(saved);
}

} // namespace
