// Key and mouse events built as Qt would deliver them and sent to a control's widget.
#include "gui/InputSimulation.h"

#include "gui/ComCtrls.h"
#include "gui/Forms.h"
#include "gui/TreeNodeRect.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/FormAccess.h"
#include "gui/qt/KeyMapQt.h"
#include "gui/qt/MenuAccess.h"
#include "gui/qt/QtSupport.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Where the user's keys for the control go: a tree editing a node's text has its editor focused.
QWidget* KeyReceiver(TWinControl* Target) {
    if (auto* tree = dynamic_cast<TTreeView*>(Target))
        if (QWidget* editor = TreeNodeEditorWidget(tree)) return editor;
    return TControlAccess::Widget(Target);
}
} // namespace

// The two flags ask for the press and the release; the two functions below each set only one, so a
// key can be held down across other input.
void SimulateKey(TWinControl* Target, Word Key, TShiftState Shift) {
    DeliverKey(Target, Key, Shift, true, true, KeyReceiver(Target));
}
void SimulateKeyDown(TWinControl* Target, Word Key, TShiftState Shift) {
    DeliverKey(Target, Key, Shift, true, false, KeyReceiver(Target));
}
void SimulateKeyUp(TWinControl* Target, Word Key, TShiftState Shift) {
    DeliverKey(Target, Key, Shift, false, true, KeyReceiver(Target));
}

// The receiver is looked up once, so the whole text goes to the same widget even if a key moves
// the focus. Events are sent directly, and each character is handled before the next is built.
void SimulateTyping(TWinControl* Target, const String& Text) {
    QWidget* w = KeyReceiver(Target);
    if (!w) return;
    const QString text = ToQString(Text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A character beyond the basic plane comes as one key event holding both halves, as the
        // keyboard and input methods deliver it; a half alone is no input.
        QString typed(ch);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            typed += text.at(++i);
        // The upper-case character serves as the key code, as Qt's letter keys have the codes of
        // 'A' to 'Z'. "aB" gives key 65 typing "a" without modifiers, then key 66 typing "B" with
        // Shift. A surrogate pair has no single code, so it goes as key 0 with only its text.
        int key = typed.size() == 1 ? ch.toUpper().unicode() : 0;
        Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods, typed);
        StartKeyDelivery();
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, typed);
        StartKeyDelivery();
        QCoreApplication::sendEvent(w, &release);
    }
}

namespace {

void SendMouse(TControl* Target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, int X,
               int Y, TShiftState Shift) {
    DeliverMouse(Target, type, button, buttons, X, Y, Shift);
}

} // namespace

void SimulateMouseDown(TControl* Target, TMouseButton Button, int X, int Y, TShiftState Shift) {
    SendMouse(Target, QEvent::MouseButtonPress, QtButton(Button), QtButton(Button), X, Y, Shift);
}

// The set of held buttons is empty because Qt reports the state after the release, while for a
// press it already includes the button going down.
void SimulateMouseUp(TControl* Target, TMouseButton Button, int X, int Y, TShiftState Shift) {
    SendMouse(Target, QEvent::MouseButtonRelease, QtButton(Button), Qt::NoButton, X, Y, Shift);
}

// A move has no button that caused it; the held ones come from Shift. Without ssLeft, ssRight or
// ssMiddle the control sees plain hovering, so a drag needs them on each move.
void SimulateMouseMove(TControl* Target, int X, int Y, TShiftState Shift) {
    Qt::MouseButtons b;
    if (Shift.Contains(ssLeft)) b |= Qt::LeftButton;
    if (Shift.Contains(ssRight)) b |= Qt::RightButton;
    if (Shift.Contains(ssMiddle)) b |= Qt::MiddleButton;
    SendMouse(Target, QEvent::MouseMove, Qt::NoButton, b, X, Y, Shift);
}

void SimulateClick(TControl* Target, int X, int Y, TMouseButton Button, TShiftState Shift) {
    SimulateMouseDown(Target, Button, X, Y, Shift);
    SimulateMouseUp(Target, Button, X, Y, Shift);
}

// Follows Qt's order: press, release, double click in place of the second press, release. The
// control therefore handles one full click before the double click.
void SimulateDblClick(TControl* Target, int X, int Y) {
    SimulateClick(Target, X, Y);
    SendMouse(Target, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, X, Y, TShiftState());
    SimulateMouseUp(Target, mbLeft, X, Y);
}

// WheelDelta goes in as the vertical angle, where one notch is 120 and positive means away from
// the user. The pixel delta stays null, so receivers have to go by the angle.
void SimulateWheel(TControl* Target, int WheelDelta, int X, int Y, TShiftState Shift) {
    QWidget* w = TControlAccess::Client(Target);
    if (!w) return;
    QPointF global = w->mapToGlobal(QPointF(X, Y));
    QWheelEvent e(QPointF(X, Y), global, QPoint(), QPoint(0, WheelDelta), Qt::NoButton,
                  QtModifiersFromShift(Shift), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void SimulateMouseEnter(TControl* Target) {
    QWidget* w = TControlAccess::Widget(Target);
    if (!w) return;
    QEnterEvent e(QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)), w->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(w, &e);
}

void SimulateMouseLeave(TControl* Target) {
    QWidget* w = TControlAccess::Widget(Target);
    if (!w) return;
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// Sends only the request for the menu, with no right press or release around it. The reason is
// given as the mouse, so the position counts as the pointer's.
void SimulateContextMenu(TControl* Target, int X, int Y) {
    QWidget* w = TControlAccess::Client(Target);
    if (!w) return;
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(X, Y), w->mapToGlobal(QPoint(X, Y)));
    QCoreApplication::sendEvent(w, &e);
}

bool SimulateDragOnScreen(const TPoint& From, const TPoint& To) {
    QWidget* w = QApplication::widgetAt(From.X, From.Y);
    if (!w) return false;
    // The widget pressed keeps the mouse until the button is let go, as with a real pointer.
    auto send = [w](QEvent::Type type, const TPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // The local position is worked out anew for each event, since the widget may itself move
        // during the drag, as when its window is being dragged.
        const QPointF global(at.X, at.Y);
        QMouseEvent e(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    // The pointer comes to the point before the button goes down (a window's frame reads there
    // which edge or corner it is about to drag).
    send(QEvent::MouseMove, From, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
    // Four equal steps with the left button held. Multiplying before dividing makes the last step
    // land exactly on To: from 10 to 20 the moves go to 12, 15, 17 and 20.
    for (int i = 1; i <= 4; ++i)
        send(QEvent::MouseMove, Point(From.X + (To.X - From.X) * i / 4, From.Y + (To.Y - From.Y) * i / 4),
             Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton);
    return true;
}

bool ChildFrameEdgesKnown(const TCustomForm* Form) {
    return TFormAccess::ChildFrameEdgesKnown(Form);
}

void SimulateWindowMove(TCustomForm* Form, int Left, int Top) {
    QWidget* w = TControlAccess::Widget(Form);
    if (w) w->move(Left, Top);
    // Lets the events caused by the move run before the caller looks at the form.
    QCoreApplication::processEvents();
}

void SimulateWindowMinimize(TCustomForm* Form) {
    QWidget* w = TControlAccess::Widget(Form);
    // Only a top-level window is minimized; a form embedded in another widget is left alone.
    // Adding the flag keeps the other states, such as maximized.
    if (w && w->isWindow()) w->setWindowState(w->windowState() | Qt::WindowMinimized);
    QCoreApplication::processEvents();
}

namespace {

// The actions the item's drop-down shows, after it prepared itself for showing.
QList<QAction*> OpenMenu(TMenuItem* Item) {
    QMenu* menu = Item ? TMenuAccess::SubMenu(Item) : nullptr;
    if (!menu) return {};
    // The signal is raised by hand because the menu is not really shown. Its handlers may change
    // the entries, so the actions are read only afterwards.
    emit menu->aboutToShow();
    QList<QAction*> shown;
    for (QAction* a : menu->actions())
        if (a->isVisible()) shown.push_back(a);
    return shown;
}

} // namespace

std::vector<TMenuEntry> SimulateMenuOpen(TMenuItem* Item) {
    std::vector<TMenuEntry> entries;
    for (QAction* a : OpenMenu(Item)) {
        TMenuEntry e;
        // Qt keeps the shortcut text after a tab, so "Open\tCtrl+O" gives "Open".
        e.Caption = FromQString(a->text().section('\t', 0, 0));
        e.Separator = a->isSeparator();
        e.Checked = a->isChecked();
        e.Enabled = a->isEnabled();
        if (!a->icon().isNull()) {
            // One size and one pixel format for every icon, so that equal pictures give equal
            // bytes and thus the same hash.
            const QImage picture = a->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            const QByteArray pixels(reinterpret_cast<const char*>(picture.constBits()),
                                    static_cast<qsizetype>(picture.sizeInBytes()));
            // A hash of 0 is raised to 1, so an entry with an icon never has 0 here.
            e.Picture = std::max<size_t>(1, qHash(pixels));
        }
        entries.push_back(e);
    }
    return entries;
}

// Index counts the visible entries from 0, separators included, as SimulateMenuOpen lists them.
// The menu is prepared again first, so the index applies to the entries as they are now. A bad
// index throws, while a disabled entry or a separator is quietly ignored.
void SimulateMenuChoice(TMenuItem* Item, int Index) {
    QList<QAction*> shown = OpenMenu(Item);
    if (Index < 0 || Index >= shown.size()) throw EListError("Menu entry out of range");
    QAction* a = shown[Index];
    if (a->isEnabled() && !a->isSeparator()) a->trigger();
}

namespace {

// The menu bar that shows the item as one of its entries (nullptr when none).
QMenuBar* BarOf(TMenuItem* Item) {
    QAction* action = Item ? TMenuAccess::Display(Item) : nullptr;
    if (!action) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QMenuBar* bar : top->findChildren<QMenuBar*>())
            if (bar->actions().contains(action)) return bar;
    return nullptr;
}

} // namespace

// Works only for an item shown on a menu bar that has a drop-down. Making its action active opens
// the menu, and the events are run before its visibility is read. The menu stays open until
// something closes it, such as SimulateMenuClose.
bool SimulateMenuDropDown(TMenuItem* Item) {
    QMenuBar* bar = BarOf(Item);
    if (!bar || !TMenuAccess::SubMenu(Item)) return false;
    bar->setActiveAction(TMenuAccess::Display(Item));
    QCoreApplication::processEvents();
    return TMenuAccess::SubMenu(Item)->isVisible();
}

TRect MenuEntryScreenRect(TMenuItem* Item) {
    QAction* action = Item ? TMenuAccess::Display(Item) : nullptr;
    if (!action || !action->isVisible()) return TRect();
    QWidget* shownIn = nullptr;
    QRect entry;
    // An item on a bar is measured there; any other is looked for in its parent's drop-down, which
    // must be open at the time, or the result is an empty rectangle.
    if (QMenuBar* bar = BarOf(Item)) {
        shownIn = bar;
        entry = bar->actionGeometry(action);
    } else if (QMenu* menu = Item->Parent() ? TMenuAccess::SubMenu(Item->Parent()) : nullptr) {
        shownIn = menu;
        entry = menu->actionGeometry(action);
    }
    if (!shownIn || !shownIn->isVisible() || entry.isEmpty()) return TRect();
    const QPoint at = shownIn->mapToGlobal(entry.topLeft());
    // Right and bottom lie just past the entry: one 60 wide and 20 high at (100, 40) gives (100,
    // 40, 160, 60).
    return TRect(at.x(), at.y(), at.x() + entry.width(), at.y() + entry.height());
}

void SimulateMenuClose(TMenuItem* Item) {
    if (QMenu* menu = Item ? TMenuAccess::SubMenu(Item) : nullptr) menu->hide();
    // Hiding the drop-down may leave the bar's entry active, so that is cleared as well.
    if (QMenuBar* bar = BarOf(Item)) bar->setActiveAction(nullptr);
    QCoreApplication::processEvents();
}
