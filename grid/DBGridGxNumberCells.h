// Which cells of the data grid show numbers: those are never shown cut (a cut part reads as another
// number) but written smaller to fit (FitNumberText), and their whole figure is in the cell's hint.
#pragma once

class TColumnGx;
class TColumnFooterGx;

// A plain column over a numeric field shows numbers.
bool ColumnShowsNumbers(TColumnGx* column);
// Sums, averages and counts are numbers; so is the value of a numeric field.
bool FooterShowsNumber(TColumnFooterGx* footer, TColumnGx* column);
