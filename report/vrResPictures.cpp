/*
 * Pairs the image indexes of the four lists with a description, a desktop icon name and the name
 * of a drawing, as plain constant data. A row's position is its index: FillImages cuts a strip
 * into cells, then passes the matching table and its count to NamePictures starting at entry 0, so
 * row n belongs to image n. Blank rows hold the place of unnamed indexes and keep the later rows
 * where they are. Including the header matters: its extern declarations give these const arrays
 * and counts external linkage, without which the resource manager could not link to them.
 */
#include "report/vrResPictures.h"

// Icon names are the freedesktop names where the standard has one, otherwise names of the Breeze
// set the program installs. A drawing stands where that set lacks the name, and where its picture
// of the name does not say what the button does (Breeze's small zoom pictures are dashed boxes
// with arrows, not a magnifier): such rows name no picture, so the drawing shows on every desktop.

const TPictureRow vrDesignerPictures[] = {
    {"new report", "document-new", ""},                             // 0
    {"open", "document-open", ""},                                  // 1
    {"save", "document-save", ""},                                  // 2
    {"preview", "document-print-preview", ""},                      // 3
    {"", "", ""},                                                   // 4
    {"cut", "edit-cut", ""},                                        // 5
    {"copy", "edit-copy", ""},                                      // 6
    {"paste", "edit-paste", ""},                                    // 7
    {"undo", "edit-undo", ""},                                      // 8
    {"redo", "edit-redo", ""},                                      // 9
    {"new page", "tab-new", ""},                                    // 10
    {"new dialog", "window-new", ""},                               // 11
    {"delete page", "document-close", ""},                          // 12
    {"page settings", "document-page-setup", "page setup"},         // 13
    {"bring to front", "object-order-front", ""},                   // 14
    {"send to back", "object-order-back", ""},                      // 15
    {"ungroup", "object-ungroup", ""},                              // 16
    {"group", "object-group", ""},                                  // 17
    {"show grid", "show-grid", ""},                                 // 18
    {"align to grid", "snap", ""},                                  // 19
    {"bold", "format-text-bold", ""},                               // 20
    {"italic", "format-text-italic", ""},                           // 21
    {"underline", "format-text-underline", ""},                     // 22
    {"font colour", "format-text-color", ""},                       // 23
    {"highlight", "draw-highlight", ""},                            // 24
    {"align text left; word wrap", "format-justify-left", ""},      // 25
    {"centre text", "format-justify-center", ""},                   // 26
    {"align text right", "format-justify-right", ""},               // 27
    {"justify text", "format-justify-fill", ""},                    // 28
    {"text to the top", "format-align-vertical-top", ""},           // 29
    {"text to the middle", "format-align-vertical-center", ""},     // 30
    {"text to the bottom", "format-align-vertical-bottom", ""},     // 31
    {"top frame line", "format-border-set-top", ""},                // 32
    {"bottom frame line", "format-border-set-bottom", ""},          // 33
    {"left frame line", "format-border-set-left", ""},              // 34
    {"right frame line", "format-border-set-right", ""},            // 35
    {"all frame lines", "format-border-set-external", ""},          // 36
    {"no frame lines", "format-border-set-none", ""},               // 37
    {"fill colour", "format-fill-color", ""},                       // 38
    {"frame colour", "format-stroke-color", ""},                    // 39
    {"frame style", "format-border-style", ""},                     // 40
    {"align lefts", "align-horizontal-left", ""},                   // 41
    {"align horizontal centres", "align-horizontal-center", ""},    // 42
    {"centre horizontally in the band", "", "centre horizontally"}, // 43
    {"space horizontally", "distribute-horizontal-gaps", ""},       // 44
    {"align rights", "align-horizontal-right", ""},                 // 45
    {"align tops", "align-vertical-top", ""},                       // 46
    {"align vertical centres", "align-vertical-center", ""},        // 47
    {"centre vertically in the band", "", "centre vertically"},     // 48
    {"space vertically", "distribute-vertical-gaps", ""},           // 49
    {"align bottoms", "align-vertical-bottom", ""},                 // 50
    {"delete", "edit-delete", ""},                                  // 51
    {"variables; script functions", "", "variables"},               // 52
    {"report data; data band; data set", "server-database", ""},    // 53
    {"data field", "text-field", ""},                               // 54
    {"cancel", "dialog-cancel", ""},                                // 55
    {"OK", "dialog-ok", ""},                                        // 56
    {"fit to grid", "", "fit to grid"},                             // 57
    {"", "", ""},                                                   // 58
    {"font", "font", ""},                                           // 59
    {"shadow", "", "shadow"},                                       // 60
    {"", "", ""},                                                   // 61
    {"position", "transform-move", ""},                             // 62
    {"size", "transform-scale", ""},                                // 63
    {"text rotation", "object-rotate-left", ""},                    // 64
    {"", "", ""},                                                   // 65
    {"category; new category; add style", "folder", ""},            // 66
    {"", "", ""},                                                   // 67
    {"edit", "document-edit", ""},                                  // 68
    {"", "", ""},                                                   // 69
    {"insert expression", "insert-math-expression", ""},            // 70
    {"", "", ""},                                                   // 71
    {"data set", "table", ""},                                      // 72
    {"property", "code-typedef", ""},                               // 73
    {"method", "code-block", ""},                                   // 74
    {"", "", ""},                                                   // 75
    {"", "", ""},                                                   // 76
    {"", "", ""},                                                   // 77
    {"class", "code-class", ""},                                    // 78
    {"event", "mail-flag", ""},                                     // 79
    {"variable", "code-variable", ""},                              // 80
    {"", "", ""},                                                   // 81
    {"clear", "edit-clear", ""},                                    // 82
    {"same width", "", "same width"},                               // 83
    {"same height", "", "same height"},                             // 84
    {"insert aggregate", "gnumeric-autosum", ""},                   // 85
    {"insert format", "format-number-percent", ""},                 // 86
    {"styles", "draw-brush", ""},                                   // 87
    {"", "", ""},                                                   // 88
    {"", "", ""},                                                   // 89
    {"run script", "media-playback-start", ""},                     // 90
    {"step", "debug-step-into", ""},                                // 91
    {"evaluate", "accessories-calculator", ""},                     // 92
    {"stop script", "process-stop", ""},                            // 93
    {"breakpoint", "media-record", ""},                             // 94
    {"run to cursor", "debug-execute-to-cursor", ""},               // 95
    {"", "", ""},                                                   // 96
    {"add", "list-add", ""},                                        // 97
    {"remove", "list-remove", ""},                                  // 98
    {"from an ancestor report", "emblem-symbolic-link", ""},        // 99
    {"move up", "go-up", ""},                                       // 100
    {"move down", "go-down", ""},                                   // 101
};
// Worked out here because the initialiser fixes the array's size; the header declares it without a
// bound, so sizeof would not compile elsewhere. The 102 rows, 0 to 101, stand for pairs of cells
// in the built-in strip: row 53 goes with cells 106 and 107, counted from 0. FillImages uses this
// count for the enabled list and again for the disabled one. Add new pictures after row 101:
// inserting one earlier moves the rows behind it, while vrDataBandImage (53), vrMoveUpImage (100)
// and vrMoveDownImage (101) are fixed numbers that the compiler does not check against the table.
const int vrDesignerPictureCount = sizeof(vrDesignerPictures) / sizeof(vrDesignerPictures[0]);

// Preview buttons take one 16 x 16 cell per row, with no disabled form beside it. The rows come in
// three kinds: "find" has only a desktop name, "export" only a drawing, and "page settings" names
// both. The numbering is separate from the designer's even where the icon is the same:
// document-open is 0 here and 1 there, document-page-setup is 7 here and 13 there, so an index
// means something only together with its list. The blank rows 6 and 17 to 20 must stay: dropping
// row 6 would turn "page settings" from 7 into 6 and shift the rows after it.
const TPictureRow vrPreviewPictures[] = {
    {"open", "document-open", ""},                          // 0
    {"save", "document-save", ""},                          // 1
    {"print; a printer", "document-print", ""},             // 2
    {"export", "", "export"},                               // 3
    {"find", "edit-find", ""},                              // 4
    {"thumbnails", "view-list-icons", ""},                  // 5
    {"", "", ""},                                           // 6
    {"page settings", "document-page-setup", "page setup"}, // 7
    {"first page", "go-first", ""},                         // 8
    {"previous page", "go-previous", ""},                   // 9
    {"next page", "go-next", ""},                           // 10
    {"last page", "go-last", ""},                           // 11
    {"outline", "view-list-tree", ""},                      // 12
    {"collapse all", "collapse-all", ""},                   // 13
    {"expand all", "expand-all", ""},                       // 14
    {"zoom in", "", "zoom in"},                             // 15
    {"zoom out", "", "zoom out"},                           // 16
    {"", "", ""},                                           // 17
    {"", "", ""},                                           // 18
    {"", "", ""},                                           // 19
    {"", "", ""},                                           // 20
    {"edit page", "document-edit", ""},                     // 21
    {"full screen", "view-fullscreen", ""},                 // 22
    {"send by e-mail", "mail-send", ""},                    // 23
    {"export as PDF", "application-pdf", ""},               // 24
};
// Gives 25, for rows 0 to 24. Dividing by the size of one row turns bytes into rows whatever
// TPictureRow holds, so a row added at the end is counted without an edit here. The value is a
// constant expression, set before start-up code runs, so static initialisers in other files can
// read it. GetPreviewImages hands it to FillImages together with its table, and the two must stay
// matched: the designer's count of 102 would reach past the end of these 25 rows. The index
// comments beside the rows play no part in the count and have to be kept in step by hand.
const int vrPreviewPictureCount = sizeof(vrPreviewPictures) / sizeof(vrPreviewPictures[0]);

// Object pictures, again one 16 x 16 cell per row. The same desktop icon may serve two indexes:
// object-rows stands at 1 for inserting a band and at 40 for the band itself, so an icon name does
// not lead back to a single index. The line pictures are spread out: the horizontal line is 5 and
// the diagonal one 7, while the lines with arrows are 63 to 65. Of those three only the arrow at
// the end has a desktop name; the other two rely on their drawings. Rows 41 to 62 are blank and
// hold 63 to 66 in position.
const TPictureRow vrObjectPictures[] = {
    {"select tool", "tool-pointer", ""},                          // 0
    {"insert band", "object-rows", ""},                           // 1
    {"text", "draw-text", ""},                                    // 2
    {"picture", "insert-image", ""},                              // 3
    {"subreport", "document-multiple", ""},                       // 4
    {"line", "", "horizontal line"},                              // 5
    {"drawing objects", "draw-freehand", ""},                     // 6
    {"diagonal line", "draw-line", ""},                           // 7
    {"rectangle", "draw-rectangle", ""},                          // 8
    {"rounded rectangle", "draw-rectangle-rounded", ""},          // 9
    {"ellipse", "draw-ellipse", ""},                              // 10
    {"triangle", "draw-triangle", ""},                            // 11
    {"", "", ""},                                                 // 12
    {"", "", ""},                                                 // 13
    {"", "", ""},                                                 // 14
    {"", "", ""},                                                 // 15
    {"", "", ""},                                                 // 16
    {"", "", ""},                                                 // 17
    {"", "", ""},                                                 // 18
    {"", "", ""},                                                 // 19
    {"", "", ""},                                                 // 20
    {"printer command", "format-text-code", ""},                  // 21
    {"", "", ""},                                                 // 22
    {"", "", ""},                                                 // 23
    {"check box", "checkbox", ""},                                // 24
    {"chart", "office-chart-bar", ""},                            // 25
    {"", "", ""},                                                 // 26
    {"hand tool", "transform-browse", ""},                        // 27
    {"zoom tool", "", "magnifier"},                               // 28
    {"text editing tool", "edit-select-text", ""},                // 29
    {"copy-format tool", "edit-paste-style", ""},                 // 30
    {"diamond", "", "diamond"},                                   // 31
    {"system text", "view-calendar-day", ""},                     // 32
    {"", "", ""},                                                 // 33
    {"report", "office-report", ""},                              // 34
    {"report page", "page-simple", ""},                           // 35
    {"dialog page", "window", ""},                                // 36
    {"data page", "folder-database", ""},                         // 37
    {"", "", ""},                                                 // 38
    {"", "", ""},                                                 // 39
    {"band", "object-rows", ""},                                  // 40
    {"", "", ""},                                                 // 41
    {"", "", ""},                                                 // 42
    {"", "", ""},                                                 // 43
    {"", "", ""},                                                 // 44
    {"", "", ""},                                                 // 45
    {"", "", ""},                                                 // 46
    {"", "", ""},                                                 // 47
    {"", "", ""},                                                 // 48
    {"", "", ""},                                                 // 49
    {"", "", ""},                                                 // 50
    {"", "", ""},                                                 // 51
    {"", "", ""},                                                 // 52
    {"", "", ""},                                                 // 53
    {"", "", ""},                                                 // 54
    {"", "", ""},                                                 // 55
    {"", "", ""},                                                 // 56
    {"", "", ""},                                                 // 57
    {"", "", ""},                                                 // 58
    {"", "", ""},                                                 // 59
    {"", "", ""},                                                 // 60
    {"", "", ""},                                                 // 61
    {"", "", ""},                                                 // 62
    {"line with an arrow at its end", "draw-arrow", ""},          // 63
    {"line with an arrow at its start", "", "arrow at start"},    // 64
    {"line with arrows at both ends", "", "arrows at both ends"}, // 65
    {"other objects", "applications-other", ""},                  // 66
};
// Gives 67, for rows 0 to 66, and blank rows count too. Only 30 rows carry a picture and 37 are
// blank, but the count has to cover positions, not pictures: with 30 as the limit the range would
// end at row 29, leaving out used rows such as "diamond" (31), "band" (40) and "other objects"
// (66). For the same reason a blank row can be given a picture without changing this number or
// another row's index, while deleting one lowers the count and renumbers the rows behind it, so
// windows using those indexes would show the wrong picture.
const int vrObjectPictureCount = sizeof(vrObjectPictures) / sizeof(vrObjectPictures[0]);

// 32 x 32.
const TPictureRow vrWizardPictures[] = {
    {"empty report", "document-new", ""},                  // 0
    {"report wizard", "tools-wizard", ""},                 // 1
    {"", "", ""},                                          // 2
    {"", "", ""},                                          // 3
    {"", "", ""},                                          // 4
    {"report template", "document-new-from-template", ""}, // 5
};
// Gives 6, for rows 0 to 5, of which 2 to 4 are blank so that "report template" keeps index 5. The
// rows carry no cell size: it is SetWizardImages that cuts this strip at 32 x 32, where the other
// setters use 16 x 16. That is why document-new can stand both here and in the designer table at
// index 0, each naming an entry of its own list at that list's size. GetWizardImages passes this
// count along with the table. A further wizard picture goes into a blank row or after row 5, where
// it becomes index 6 and the count 7.
const int vrWizardPictureCount = sizeof(vrWizardPictures) / sizeof(vrWizardPictures[0]);
