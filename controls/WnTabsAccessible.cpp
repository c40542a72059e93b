// The tab control as a screen reader reads it: the tabs in view, each with its caption, where it
// lies and whether it is the current one.
#include "controls/WnTabs.h"

#include "gui/Menus.h"

std::vector<TAccessibleCell> TWnCustomTabControl::AccessibleCells() const {
    std::vector<TAccessibleCell> cells;
    auto* self = const_cast<TWnCustomTabControl*>(this); // the places are laid out on demand
    for (int i = 0; i < FTabs.Count(); ++i) {
        if (!TabInView(i)) continue;
        TAccessibleCell cell;
        cell.Column = i;
        cell.Text = StripHotkey(FTabs.Items(i)->Caption);
        cell.Bounds = self->GetTabRect(i);
        cell.Current = i == FTabIndex;
        cells.push_back(std::move(cell));
    }
    return cells;
}
