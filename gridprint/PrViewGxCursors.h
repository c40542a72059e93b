// The grid preview's two cursors, loaded from the program's pictures (PrViewGxCursorData.cpp,
// tools/gridprint_cursors.py) and entered in the screen's cursor table under the first free
// positive numbers the first time the preview asks for them.
#pragma once

#include "grid/DBGridGxPaint.h"
#include "gui/Controls.h"

extern const TGridGxResource PreviewGxCursorResources[];
extern const int PreviewGxCursorResourceCount;

// Over the page: a click zooms.
TCursor crMagnifierGx();
// While the page is dragged.
TCursor crHandGx();

// Registers the cursors named "MAGNIFIERGX" and "HANDGX" of the table under the first free
// positive numbers; EOutOfResources "Cannot load cursor resource" for a missing or damaged
// picture, "Too many user-defined cursors" when no number up to 32767 is free.
void RegisterPreviewGxCursors(const TGridGxResource* table, int count, TCursor& magnifier, TCursor& hand);
