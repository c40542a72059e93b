// The pictures of the grid preview's tool bar, in the order of its buttons, and the size they are
// shown at. The build draws the built-in strip from the table (tools/pictures,
// PrvFrmGxPicturesData.cpp); the window's image list names its entries after it, so the
// desktop's icon theme shows where it has the names.
#pragma once

#include "gui/PictureTable.h"
#include "rtl/Types.h"

#include <cstddef>

enum TGridPreviewPicture {
    gpPrint,
    gpPrinterSetup,
    gpZoom,
    gpPreviousPage,
    gpNextPage,
    gpStop,
    gpClose,
    GridPreviewPictureCount
};

// A size the icon themes draw of their own (no scaling) that leaves the captions room in the
// buttons 36 pixels high.
inline constexpr int GridPreviewPictureSize = 16;

extern const TPictureRow GridPreviewPictures[GridPreviewPictureCount];

// The built-in strip: a BMP file of the pictures side by side, each masked by its bottom-left
// pixel's colour.
extern const Byte GridPreviewPicturesBmp[];
extern const size_t GridPreviewPicturesBmpSize;
