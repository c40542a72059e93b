// Figures in texts: amounts, quantities, dates and times as reports print them, digits with their
// signs, currency signs and separators ("￥2,025.00", "-3.50", "2026-03-05", "09:30", "12%").
// A line of text is not broken inside one, and a text object whose text is one figure keeps it on
// one line.
#pragma once

#include "rtl/Types.h"

// Whether the unit may stand in a figure: an ASCII digit, a sign, a currency sign (￥ ¥ $ € £) or
// a separator (. , : / %).
bool vrIsFigureChar(char16_t c);

// Whether the text is one figure: not empty, every unit a figure's, at least one a digit.
bool vrIsFigureText(const WideString& text);

// For a line break before the unit at the 0-based index at: the index where the figure that the
// break would cut starts (the units at at - 1 and at both lie in one run of figure units that
// holds a digit); -1 when the break cuts no figure.
Integer vrFigureCutStart(const WideString& text, Integer at);
