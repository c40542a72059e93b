// What a screen reader finds of the program's windows. The toolkit describes its own widgets (a
// tool bar's buttons, edits, check boxes) to the desktop's accessibility service; a control that
// draws its parts itself (a grid its cells) describes them through TAccessibleCells, so a screen
// reader reaches them too. AccessibleTree reads back what the service is told, as it is told.
#pragma once

#include "gui/Controls.h"

#include <vector>

// One cell a control shows: its text (a title's caption for a column title), where it lies in
// the control's client area, and whether it is a title or the current cell.
struct TAccessibleCell {
    int Row = 0;    // 0 for the titles, then the rows shown from the top
    int Column = 0; // from the left
    String Text;
    TRect Bounds;
    bool Title = false;
    bool Current = false;
};

// Implemented by a control that draws cells of its own: it is described as a table whose
// children are the cells it shows now, or, a control drawing a row of page tabs, as a page tab
// list whose children are the tabs it shows (Current the tab of the page shown).
class TAccessibleCells {
public:
    virtual ~TAccessibleCells() = default;
    virtual std::vector<TAccessibleCell> AccessibleCells() const = 0;
    virtual bool AccessibleTabs() const { return false; }
};

// One object as the accessibility service is told it: its role ("push button", "tool bar",
// "table", "cell", "column header", ... ; "role N" for roles not named here), its name, where it
// lies on the screen, whether it is shown, enabled, focusable and focused, the labels it is
// labelled by, and the objects below it.
struct TAccessibleNode {
    String Role;
    String Name;
    TRect Bounds;
    bool Shown = false;
    bool Enabled = false;
    // Whether the object can take the keyboard's focus, and whether it holds it.
    bool Focusable = false;
    bool Focused = false;
    // The names of the labels the object is told to be labelled by.
    std::vector<String> LabelledBy;
    std::vector<TAccessibleNode> Children;

    // The first node below (or this one) with the role and name; nullptr when none.
    const TAccessibleNode* Find(const String& role, const String& name) const;
    // Every node below (or this one) with the role, in order.
    std::vector<const TAccessibleNode*> All(const String& role) const;
};

// The control's accessible object and everything below it (a form: its whole window).
TAccessibleNode AccessibleTree(TControl* Control);
