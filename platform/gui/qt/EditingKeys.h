// Internal to platform/gui: whether the widget takes the key event as one of its editing keys.
#pragma once

class QKeyEvent;
class QWidget;

// The widget is asked as the toolkit asks it before any shortcut (a shortcut-override event).
bool WidgetTakesEditingKey(QWidget* Widget, const QKeyEvent& Key);
