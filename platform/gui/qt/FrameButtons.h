// Internal to platform/gui: the buttons a window manager draws on a form's frame.
#pragma once

class QWidget;

// A top-level frame that asks for neither minimise nor maximise (a dialog, a form without those
// border icons) is told so the way its window manager listens. Most window managers follow the
// motif hints the toolkit sets; openbox draws every button of its theme whatever those say, and
// leaves out minimise and maximise only for the window types that cannot have them, so there the
// frame is typed as such a window (it keeps its title, its close button, the focus and moving).
// Call after the frame's native window exists and its flags are set, before it is shown: the type
// is read when the window maps. Nothing happens off X11 or under another window manager.
void KeepMinimiseAndMaximiseOff(QWidget* frame);
