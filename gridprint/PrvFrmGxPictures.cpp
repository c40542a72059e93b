/*
 * Tabulates the preview tool bar's picture names; rows keep the enum's order because its values
 * are image indexes.
 */
#include "gridprint/PrvFrmGxPictures.h"

const TPictureRow GridPreviewPictures[GridPreviewPictureCount] = {
    {"print", "document-print", ""}, {"print settings", "document-page-setup", "page setup"},
    {"zoom", "", "magnifier"},       {"previous page", "go-previous", ""},
    {"next page", "go-next", ""},    {"stop", "process-stop", ""},
    {"close", "window-close", ""},
};
