/*
 * Compares the form's native window with the modal or focused window Qt reports.
 */
#include "gui/FormInput.h"

#include "gui/qt/FormAccess.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

QWindow* FormWindowHandle(TCustomForm* Form) {
    QWidget* frame = Form ? TFormAccess::FrameWindow(Form) : nullptr;
    if (!frame || !frame->isVisible()) return nullptr;
    // A frame embedded in another widget resolves to its host's top-level window.
    return frame->window()->windowHandle();
}

} // namespace

bool FormInputBlocked(TCustomForm* Form) {
    QWindow* window = FormWindowHandle(Form);
    if (!window) return false;
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal == window) return false;
    // Transient parents count too, so a dialog shown from the modal window stays unblocked.
    return !modal->isAncestorOf(window, QWindow::IncludeTransients);
}

bool FormHasInputFocus(TCustomForm* Form) {
    QWindow* window = FormWindowHandle(Form);
    return window && QGuiApplication::focusWindow() == window;
}
