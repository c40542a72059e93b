#include "gui/qt/ClickFocus.h"

#include "gui/Forms.h"
#include "gui/qt/ControlImpl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// The form whose client widget W is, or null.
TCustomForm* FormOfClient(QWidget* w) {
    auto* form = dynamic_cast<TCustomForm*>(TControlAccess::FromWidget(w));
    return form && TControlAccess::Client(form) == w ? form : nullptr;
}

bool TakesClickFocus(QWidget* w) {
    QWidget* taker = w->focusProxy() ? w->focusProxy() : w;
    return w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
           (taker->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
}

// The form clients that the toolkit's press would give the focus to although a control inside
// them has it: found as the toolkit looks for the widget to focus, from the one under the mouse
// up to the window, stopping at one that takes the focus by a click or has it.
std::vector<QWidget*> ClientsTakingFocus(QWidget* target, QWidget* focus) {
    std::vector<QWidget*> clients;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        const QWidget* taker = w->focusProxy() ? w->focusProxy() : w;
        if (taker->hasFocus()) break;
        if (TakesClickFocus(w)) {
            // A widget of its own (a box, a list) takes it as usual; so does a form client
            // while nothing inside it has the focus.
            if (!FormOfClient(w) || !w->isAncestorOf(focus)) break;
            clients.push_back(w);
        }
        if (w->isWindow()) break;
    }
    return clients;
}

class TClickFocusGuard : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!event->spontaneous()) return false;
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (!window || !focus) return false;
        QWidget* top = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) top = w;
        if (!top || focus->window() != top) return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QWidget* target = top->childAt(at);
        // The press goes on as the toolkit handles it, with those clients taking no focus by it;
        // they take it by a click again once the program is back in its event loop (the toolkit
        // gives the focus before the widget handles the press, also when that opens a menu).
        for (QWidget* w : ClientsTakingFocus(target ? target : top, focus)) {
            const Qt::FocusPolicy policy = w->focusPolicy();
            w->setFocusPolicy(Qt::NoFocus);
            QTimer::singleShot(0, w, [w, policy] { w->setFocusPolicy(policy); });
        }
        return false;
    }
};

} // namespace

void GuardClickFocus() {
    static TClickFocusGuard* guard = [] {
        auto* g = new TClickFocusGuard();
        g->setParent(qApp); // lives with the application object
        qApp->installEventFilter(g);
        return g;
    }();
    (void)guard;
}
