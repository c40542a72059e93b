// The table of an image list's pictures: one row per index, saying what the picture stands for,
// the name of its picture in the desktop's icon theme (gui/IconTheme.h) and the drawing the
// program builds in for a theme that has no picture of that name. The build draws the built-in
// strip of each table (tools/pictures); at run time the list names its entries after the table,
// so the desktop's theme shows where it has the names.
#pragma once

class TCustomImageList;

struct TPictureRow {
    // What the picture says ("print", "align lefts"); empty for an index no button uses, which
    // stays an empty cell.
    const char* Meaning;
    // The picture's name in the icon theme; empty where no theme names the meaning.
    const char* IconName;
    // The built-in drawing (tools/pictures/Drawings.cpp) for a theme without the name; empty
    // where the installed theme has it.
    const char* Drawing;
};

// Names entries first, first + 1, ... of the list after the rows' icon names (rows beyond the
// list's end are skipped). With disabledForm the entries show the theme's disabled rendering
// (a tool bar's list of disabled images).
void NamePictures(TCustomImageList& list, int first, const TPictureRow* rows, int count,
                  bool disabledForm = false);
