// Where a tree view shows a node.
#pragma once

#include "gui/Geometry.h"

class TTreeNode;

// The node's row in its tree's client coordinates (empty while it is not shown).
TRect TreeNodeRect(const TTreeNode* Node);
