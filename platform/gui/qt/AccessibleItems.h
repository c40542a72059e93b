// Internal to platform/gui: the items of the toolkit's own lists (a tree's nodes, a list's rows, a
// row of page tabs) told as focused only while their list holds the keyboard's focus. The toolkit
// tells a list's current item (and a tab row's current tab) as focused whatever holds the focus,
// so a screen reader would hear two objects focused at once: a box and the tree beside it.
#pragma once

class QAccessibleInterface;
class QObject;

// The accessible object of a tree, list or table view or of a tab row: the toolkit's own, with
// its items' focus told as above. nullptr for any other object (and inside the call, where the
// toolkit's own object is being made for it).
QAccessibleInterface* ListWithItemFocus(QObject* object);
