// A picture the codec tests write and read back: four colour blocks (red, green / blue, white),
// each far enough from the others that a lossy codec keeps it recognisable.
#pragma once

#include "gui/Bitmap.h"

inline void PaintFourBlocks(TBitmap& b) {
    TCanvas* c = b.Canvas();
    const int w = b.Width(), h = b.Height();
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, w / 2, h / 2));
    c->Brush()->SetColor(clLime);
    c->FillRect(Rect(w / 2, 0, w, h / 2));
    c->Brush()->SetColor(clBlue);
    c->FillRect(Rect(0, h / 2, w / 2, h));
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(w / 2, h / 2, w, h));
}
