// Tree view look: bold nodes and the indentation of a level.
#include "gui/ComCtrls.h"

#include "gui/qt/ControlImpl.h"

#include <QFont>
#include <QTreeWidget>

namespace {
QTreeWidget* TreeLookWidget(const TTreeView* t) {
    return TControlAccess::As<QTreeWidget>(t);
}
} // namespace

bool TTreeNode::Bold() const {
    return static_cast<QTreeWidgetItem*>(FItem)->font(0).bold();
}

// Works on a copy of the item's font, so its other settings are kept. When the weight already
// matches, no font is stored on the item.
void TTreeNode::SetBold(bool v) {
    auto* item = static_cast<QTreeWidgetItem*>(FItem);
    QFont font = item->font(0);
    if (font.bold() == v) return;
    font.setBold(v);
    item->setFont(0, font);
}

// The width in pixels by which each level is set in from its parent.
int TTreeView::Indent() const {
    return TreeLookWidget(this)->indentation();
}

void TTreeView::SetIndent(int v) {
    TreeLookWidget(this)->setIndentation(v);
}
