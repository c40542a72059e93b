// Figures in texts: amounts, quantities, dates and times as reports print them, digits with their
// signs, currency signs and separators ("￥2,025.00", "-3.50", "2026-03-05", "09:30", "12%").
// A line of text is not broken inside one, and a text object whose text is one figure keeps it on
// one line.
#pragma once

#include "rtl/Types.h"

class TWideStrings;

// Whether the unit may stand in a figure: an ASCII digit, a sign, a currency sign (￥ ¥ $ € £) or
// a separator (. , : / %).
bool vrIsFigureChar(char16_t c);

// Whether the text is one figure: not empty, every unit a figure's, at least one a digit.
bool vrIsFigureText(const WideString& text);

// For a line break before the unit at the 0-based index at: the index where the figure that the
// break would cut starts (the units at at - 1 and at both lie in one run of figure units that
// holds a digit); -1 when the break cuts no figure.
Integer vrFigureCutStart(const WideString& text, Integer at);

// Whether a line break could cut a figure of the text: two neighbouring figure units in a run that
// holds a digit.
bool vrMayCutFigure(const WideString& text);

// Whether lines, the wrapped lines of the paragraphs of source, end one inside a figure of its
// paragraph (vrFigureCutStart, a figure that starts the line included). Lines that are not the
// paragraphs' units in order (markup taken out, another text) tell nothing: false.
bool vrLinesCutFigure(const TWideStrings& source, const TWideStrings& lines);
