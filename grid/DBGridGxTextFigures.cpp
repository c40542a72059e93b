// Figures written whole in their cells: a number wider than its room is written in a smaller font,
// down to a legible size, rather than cut into another number.
#include "grid/DBGridGxText.h"

#include "gui/Geometry.h"

#include <algorithm>

namespace {

// The character height (em size) in pixels of the canvas's font as the canvas writes it.
int CanvasCharHeight(TCanvas* canvas) {
    const TFont* font = canvas->Font();
    if (font->Height() < 0) return -font->Height();
    if (font->Height() == 0) return FigureCharHeight(9, font->PixelsPerInch()); // the default height
    const TTextMetric tm = canvas->TextMetrics();
    return std::max(1, tm.tmHeight - tm.tmInternalLeading);
}

} // namespace

int FigureCharHeight(int points, int pixelsPerInch) {
    return std::max(1, MulDiv(points, std::max(1, pixelsPerInch), 72));
}

bool ShrinkTextToRoom(TCanvas* canvas, const String& text, int room, int minCharHeight) {
    const int width = canvas->TextWidth(text);
    if (width <= room) return true;
    const int own = CanvasCharHeight(canvas);
    const int floor = std::max(1, minCharHeight);
    if (room <= 0 || own <= floor) return false;
    TFont* font = canvas->Font();
    const int saved = font->Height();
    const auto fitsAt = [&](int height) {
        font->SetHeight(-height);
        return canvas->TextWidth(text) <= room;
    };
    // A text's width grows about as its height: the search starts at the height in that proportion
    // and steps to the largest one that fits.
    int height = std::clamp(static_cast<int>(static_cast<long long>(own) * room / width), floor, own - 1);
    if (fitsAt(height)) {
        while (height + 1 < own && fitsAt(height + 1))
            ++height;
        font->SetHeight(-height);
        return true;
    }
    while (height > floor)
        if (fitsAt(--height)) return true;
    font->SetHeight(saved);
    return false;
}

String FitNumberText(TCanvas* canvas, const String& text, int room, int minCharHeight) {
    if (text.find_first_of("0123456789") == String::npos) return text;
    const int floor = minCharHeight > 0 ? minCharHeight
                                        : FigureCharHeight(MinFigurePoints, canvas->Font()->PixelsPerInch());
    if (ShrinkTextToRoom(canvas, text, room, floor)) return text;
    const int hash = std::max(1, canvas->TextWidth("#"));
    return String(static_cast<size_t>(std::max(1, room / hash)), '#');
}
