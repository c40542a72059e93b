// A text object that prints one figure keeps it on one line: where its box would wrap the figure
// (an amount wider than its column), the figure prints in a smaller font for that printing.
#include "report/vrClassMemo.h"
#include "report/vrFigureText.h"

void TvrCustomMemoView::FitFigureToWidth() {
    if (AutoWidth || !FWordWrap || FRotation != 0 || FFlowTo || FHighlight.Active() || FMemo.Count() != 1 ||
        !vrIsFigureText(FMemo.StringRef(0)))
        return;
    Extended left, top;
    AbsPosition(left, top);
    TWideStrings room;
    TFont& font = *Font();
    while (WrappedTextAt(room, left, top).Count() > 1 && font.Size() > MinFigureFontSize) {
        if (FFigureFont.Height == 0) FFigureFont = {font.Height(), ParentFont()};
        font.SetSize(font.Size() - 1);
    }
}
