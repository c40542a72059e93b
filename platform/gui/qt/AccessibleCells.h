// Internal to platform/gui: what the toolkit's accessibility is told beyond what it finds itself.
// It learns to describe the controls that draw their own cells (TAccessibleCells) as tables of
// those cells (InstallAccessibleCells, called when the first control gets its widget), and the
// names of the controls that no text of their own names.
#pragma once

class TControl;
class TLabel;
class TWinControl;

void InstallAccessibleCells();

// The widget property holding the name given to a control (SetAccessibleName).
inline constexpr const char* AccessibleGivenNameProperty = "orvGivenName";

// Sets the name a screen reader says for the control where its own text does not give one (a
// button is named by its caption, an edit by nothing): the name given to it (SetAccessibleName),
// else the caption of the label tied to it, else its short hint. A combo box, which says its value as its name, is told to be labelled by its
// hint where no label is tied to it. Called when its hint or caption changes and when a label is
// tied to it.
void RefreshAccessibleName(TControl* Control);
// Ties the label to the box for screen readers (the label's FocusControl): the box is named by
// the label's caption, and the label tells it labels the box. Null box: the tie of the label's
// former box is undone.
void TieLabelToBox(TLabel* Label, TWinControl* Box);
void UntieLabelFromBox(TWinControl* Box);
// Ties each box of the window (an edit, a combo box, a date picker, a list) that no label names
// through its FocusControl to the label standing just left of it on its line, or just above it.
// Called when a window is shown.
void TieLabelsToBoxes(TWinControl* Root);
