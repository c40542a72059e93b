#include "gui/EditingKeys.h"

#include "gui/qt/ControlImpl.h"
#include "gui/qt/EditingKeys.h"
#include "gui/qt/KeyMapQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

bool WidgetTakesEditingKey(QWidget* Widget, const QKeyEvent& Key) {
    if (!Widget || !Widget->isEnabled()) return false;
    QKeyEvent ask(QEvent::ShortcutOverride, Key.key(), Key.modifiers(), Key.text(), Key.isAutoRepeat());
    ask.ignore();
    QCoreApplication::sendEvent(Widget, &ask);
    return ask.isAccepted();
}

bool TakesEditingKey(const TWinControl* Control, Word Key, TShiftState Shift) {
    QWidget* widget = TControlAccess::Widget(Control);
    if (!widget) return false;
    // The box inside the control that has the keyboard (a combo box's edit), else the control's.
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == widget || widget->isAncestorOf(focused)))
        widget = focused;
    else if (widget->focusProxy())
        widget = widget->focusProxy();
    bool keypad = false;
    const int qtKey = QtKeyFromVirtualKey(Key, &keypad);
    if (!qtKey) return false;
    Qt::KeyboardModifiers modifiers = QtModifiersFromShift(Shift);
    if (keypad) modifiers |= Qt::KeypadModifier;
    const QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, TypedTextOfKey(Key, Shift));
    return WidgetTakesEditingKey(widget, press);
}
