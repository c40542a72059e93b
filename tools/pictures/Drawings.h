// The program's own drawings of pictures, by the drawing names of the picture tables
// (gui/PictureTable.h).
#pragma once

#include "PictureCell.h"

#include <string>

bool HasDrawing(const std::string& name);
// Draws the picture onto the cell; false when there is no drawing of the name.
bool DrawPicture(const std::string& name, TPictureCell& cell);
