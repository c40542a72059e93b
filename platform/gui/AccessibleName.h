// A name given to a box for screen readers, where the label tied to it does not say what it holds
// on its own (the second date of a period, labelled "至" only).
#pragma once

#include "rtl/Types.h"

class TControl;

// The given name goes before the label's caption and the hint; an empty name gives the label's
// back. The control needs its window (it is placed on its parent).
void SetAccessibleName(TControl* control, const String& name);
