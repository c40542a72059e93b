// What every picture of the report library's four image lists stands for: the designer's
// buttons (and, in the same order, their disabled forms), the preview's buttons, the report
// objects (palette, report tree, chart editor) and the wizards (new-items list, templates). The
// index of a row is the image index the windows give their buttons, menu items and tree nodes.
// The build draws the built-in strips from these tables (tools/pictures); the resource manager
// names the entries after them so the desktop's icon theme shows where it has the names.
#pragma once

#include "gui/PictureTable.h"

extern const TPictureRow vrDesignerPictures[];
extern const int vrDesignerPictureCount;
extern const TPictureRow vrPreviewPictures[];
extern const int vrPreviewPictureCount;
extern const TPictureRow vrObjectPictures[];
extern const int vrObjectPictureCount;
extern const TPictureRow vrWizardPictures[];
extern const int vrWizardPictureCount;

// The designer pictures this system adds after the indexes the layouts name: the chart editor's
// buttons that move a series up and down.
inline constexpr int vrMoveUpImage = 100;
inline constexpr int vrMoveDownImage = 101;

// The designer picture of a data band (and of report data and data sets).
inline constexpr int vrDataBandImage = 53;
