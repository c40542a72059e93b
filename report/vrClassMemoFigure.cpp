// A text object keeps each figure of its text on one line: where its box would break a figure (an
// amount wider than its column, a number in a text wider than the column alone), the text prints
// in a smaller font for that printing. The font made smaller is the one the text is laid out in:
// the highlight's while the highlight is on.
#include "report/vrClassMemo.h"
#include "report/vrFigureText.h"

namespace {
// Whether the text has a figure a line break could cut.
bool MayCutFigure(const TWideStrings& memo) {
    for (Integer k = 0; k < memo.Count(); ++k)
        if (vrMayCutFigure(memo.StringRef(k))) return true;
    return false;
}
} // namespace

void TvrCustomMemoView::FitFigureToWidth() {
    if (AutoWidth || !FWordWrap || FRotation != 0 || FFlowTo || !MayCutFigure(FMemo)) return;
    Extended left, top;
    AbsPosition(left, top);
    TWideStrings room;
    const bool highlight = FHighlight.Active();
    TFont& font = highlight ? *FHighlight.Font() : *Font();
    while (font.Size() > MinFigureFontSize) {
        const TWideStrings& lines = WrappedTextAt(room, left, top);
        if (&lines == &FMemo || !vrLinesCutFigure(FMemo, lines)) break;
        if (FFigureFont.Height == 0) FFigureFont = {font.Height(), ParentFont(), highlight};
        font.SetSize(font.Size() - 1);
    }
}

void TvrCustomMemoView::RestoreFigureFont() {
    if (FFigureFont.Height == 0) return;
    if (FFigureFont.Highlight) {
        FHighlight.Font()->SetHeight(FFigureFont.Height);
    } else {
        Font()->SetHeight(FFigureFont.Height);
        if (FFigureFont.ParentFont) SetParentFont(true);
    }
    FFigureFont.Height = 0;
}
