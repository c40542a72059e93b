// Where a tree view shows a node, and the in-place editor of a node's text.
#pragma once

#include "gui/Geometry.h"

class QWidget;
class TTreeNode;
class TTreeView;

// The node's row in its tree's client coordinates (empty while it is not shown).
TRect TreeNodeRect(const TTreeNode* Node);

// The editor over the node being edited; nullptr while no node is edited.
QWidget* TreeNodeEditorWidget(const TTreeView* Tree);
