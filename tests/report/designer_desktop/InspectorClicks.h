// Where a walk clicks an inspector: its rows and its tabs.
#pragma once

#include "../../app/desktop/RealInput.h"

#include "gui/ComCtrls.h"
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

// A click on the tab of the inspector's page Index (0 the properties, 1 the events).
inline void ClickInspectorTab(TvrObjectInspector* insp, int index) {
    const TRect tab = insp->TabControl->TabRect(index);
    RealClick(insp->TabControl, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
}
