// A grid's steps of a user that the walks share, each through the display (RealInput) and each
// failing at the caller's line when what it acts on does not come: a click on a cell, a row found
// among those shown by what its cells show (as a screen reader reads the grid), the grid turned
// with the wheel to a row.
#pragma once

#include "StepPlace.h"

#include "gui/Controls.h"

#include <vector>

class TDBGridGx;

// A click in the middle of the grid's cell of the field in a data row of those shown (0 the first),
// with the modifiers held.
void ClickCell(TDBGridGx* grid, const String& field, int row, TShiftState shift = TShiftState(),
               TStepPlace where = TStepPlace::current());
// The data row of those the grid shows (0 the first) whose cells show every one of the texts, as a
// screen reader reads the grid, once there is one; -1, with a failure at the caller's line, when
// none comes.
int ShownRowWith(TDBGridGx* grid, const std::vector<String>& texts, TStepPlace where = TStepPlace::current());
// The same for a row that may lie beyond those shown: the grid's rows turned with the mouse wheel,
// up and then down, until a row shows every one of the texts.
int ScrollToRowWith(TDBGridGx* grid, const std::vector<String>& texts,
                    TStepPlace where = TStepPlace::current());
// A click in the middle of the grid's data cell that shows the text, with the modifiers held, once
// such a cell shows.
void ClickCellShowing(TDBGridGx* grid, const String& text, TShiftState shift = TShiftState(),
                      TStepPlace where = TStepPlace::current());
