#include "gui/EditingKeys.h"

#include "gui/qt/ControlImpl.h"
#include "gui/qt/EditingKeys.h"
#include "gui/qt/KeyMapQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// A multi-line text box answers the toolkit's question for a key with Shift alone by the key
// only, leaving out Shift+Ins (its paste), which it handles on the press all the same: the
// clipboard and undo sequences it handles are its editing keys too.
bool TextEditTakesSequence(QWidget* widget, const QKeyEvent& key) {
    Qt::TextInteractionFlags flags;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) flags = plain->textInteractionFlags();
    else if (auto* rich = qobject_cast<QTextEdit*>(widget)) flags = rich->textInteractionFlags();
    else return false;
    if (flags & Qt::TextEditable)
        for (const QKeySequence::StandardKey k :
             {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
            if (key.matches(k)) return true;
    return (flags & (Qt::TextEditable | Qt::TextSelectableByKeyboard)) &&
           (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll));
}

} // namespace

bool WidgetTakesEditingKey(QWidget* Widget, const QKeyEvent& Key) {
    if (!Widget || !Widget->isEnabled()) return false;
    QKeyEvent ask(QEvent::ShortcutOverride, Key.key(), Key.modifiers(), Key.text(), Key.isAutoRepeat());
    ask.ignore();
    QCoreApplication::sendEvent(Widget, &ask);
    return ask.isAccepted() || TextEditTakesSequence(Widget, Key);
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
