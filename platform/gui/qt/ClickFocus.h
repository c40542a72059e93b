// Internal to platform/gui: a click on a part of a form that takes no keyboard focus (a tool
// button, a speed button, a panel, the form's free space) leaves the focus with the control of
// the form that has it, as such parts never take it. The toolkit would otherwise hand it to the
// form's own client widget (which takes the focus by a click so that a form without controls can
// have the keyboard), and the keys would go there while the form still names the control as its
// active one. Included only by .cpp files.
#pragma once

// Watches the application's clicks from then on; called once the toolkit is up (more calls do
// nothing).
void GuardClickFocus();
