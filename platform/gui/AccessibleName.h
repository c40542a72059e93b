// A name given to a box for screen readers, where the label tied to it does not say what it holds
// on its own (the second date of a period, labelled "至" only), and a box tied to a control whose
// caption says what it holds where no label stands beside it.
#pragma once

#include "rtl/Types.h"

class TControl;
class TWinControl;

// The given name goes before the label's caption and the hint; an empty name gives the label's
// back. The control needs its window (it is placed on its parent).
void SetAccessibleName(TControl* control, const String& name);

// Ties the box to the control whose caption says what the box holds (the check box that switches
// a month picker on, "指定月份"), as a label's FocusControl ties it: the box is named by the
// caption (without its "&") and told to be labelled by it, before the group box it stands in.
// Both need their windows.
void TieCaptionToBox(TControl* captioned, TWinControl* box);
