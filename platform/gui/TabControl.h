// A row of tabs without pages: the owner shows what the chosen tab stands for. The user picks a
// tab with the mouse (OnChanging may veto, OnChange follows) and may drag a tab onto another
// (OnTabDragDrop); the owner decides what a drop means.
#pragma once

#include "gui/Controls.h"

#include <functional>
#include <vector>

using TTabChangingVetoEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
// A tab dragged with the left button and let go over another tab (indices of both).
using TTabDragDropEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

class TTabControl : public TCustomControl {
    ORV_META(TTabControl, TCustomControl)
    explicit TTabControl(TComponent* AOwner);
    ~TTabControl() override;

    int TabCount() const { return static_cast<int>(FTabs.size()); }
    const String& Tab(int Index) const;
    // Changes the texts of every tab at once; the chosen index is kept when still valid.
    void SetTabs(const std::vector<String>& Tabs);
    void SetTab(int Index, const String& Text);
    void MoveTab(int FromIndex, int ToIndex);
    // -1 when there is no tab. Setting it runs neither OnChanging nor OnChange.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int Index);
    // The tab at a client point, -1 when none.
    int IndexOfTabAt(int X, int Y) const;
    TRect TabRect(int Index) const;
    // What a click on the tab does: asks OnChanging, then chooses the tab and runs OnChange;
    // false when vetoed or out of range.
    bool SelectTabByUser(int Index);

    TTabChangingVetoEvent OnChanging;
    TNotifyEvent OnChange;
    TTabDragDropEvent OnTabDragDrop;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    std::vector<String> FTabs;
    int FTabIndex = -1;
    int FDragFrom = -1;
    TPoint FDragStart{};
    bool FDragging = false;
};
