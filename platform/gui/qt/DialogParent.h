// Internal to platform/gui: which window a dialog opened now belongs to, for the toolkit's boxes and
// dialogs (Interaction.cpp) and for forms shown without an owner form (Form.cpp) alike.
#pragma once

class QWidget;

// The window a box or dialog belongs to: the active window (or the last activated while a closing
// dialog left none active) when it rests on the modal window in front (the user works in a preview
// that window opened), else the modal window in front (a login, a dialog), else that active
// window, else the program's main window while it shows. The window manager is told so (a dialog
// transient for that window) and centres the box on it.
QWidget* DialogParent();
