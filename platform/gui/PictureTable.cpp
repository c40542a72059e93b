/*
 * Gives a run of image list entries their theme icon names, passing over rows without a name.
 */
#include "gui/PictureTable.h"

#include "gui/ImgList.h"

void NamePictures(TCustomImageList& list, int first, const TPictureRow* rows, int count, bool disabledForm) {
    for (int i = 0; i < count && first + i < list.Count(); ++i)
        if (rows[i].IconName && *rows[i].IconName)
            list.SetIconName(first + i, rows[i].IconName, disabledForm);
}
