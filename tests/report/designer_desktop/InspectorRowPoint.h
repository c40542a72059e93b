// Where a walk clicks an inspector's row.
#pragma once

#include "../../app/desktop/RealInput.h"

#include "gui/Controls.h"
#include "report/designer/vrInsp.h"

// The point of the row's paint box at X, Dy pixels below the row's top edge, to be clicked there,
// once the inspector's rows are turned with the wheel until the row shows whole.
inline TPoint InspectorRowPoint(TvrObjectInspector* insp, int row, int x, int dy) {
    const int h = insp->RowHeight(), visible = insp->Box->ClientRect().Height();
    for (int turns = 0; turns < 100; ++turns) {
        const int pos = insp->Box->VertScrollBar()->Position();
        if (row * h >= pos && (row + 1) * h <= pos + visible) break;
        RealWheel(insp->PB, 10, pos + 10, row * h < pos ? 1 : -1);
    }
    return Point(x, row * h + dy);
}
