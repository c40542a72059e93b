// Forms kept above without activation, and modal forms that minimise the application.
#include "gui/FormWindowing.h"

#include "gui/qt/ControlImpl.h"

#include <QWidget>
#include <QWindow>

namespace {
// The mark on a form's frame widget (it goes with the frame).
constexpr char MinimizesApplicationProperty[] = "orvMinimizesApplication";

QWidget* TopLevelFrame(const TCustomForm* Form) {
    QWidget* w = Form ? TControlAccess::Widget(Form) : nullptr;
    return w && w->isWindow() ? w : nullptr;
}
} // namespace

void SetKeptAbove(TCustomForm* Form, bool Above) {
    QWidget* w = TopLevelFrame(Form);
    if (!w || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == Above) return;
    Qt::WindowFlags flags = w->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, Above);
    if (QWindow* window = w->windowHandle()) {
        // Told to the window system directly: the widget's own setter would hide the window and
        // show it again, activated.
        w->overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        w->setWindowFlags(flags);
    }
}

bool KeptAbove(const TCustomForm* Form) {
    QWidget* w = TopLevelFrame(Form);
    if (!w) return false;
    if (QWindow* window = w->windowHandle()) return window->flags().testFlag(Qt::WindowStaysOnTopHint);
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void SetMinimizesApplication(TCustomForm* Form, bool Value) {
    if (QWidget* w = Form ? TControlAccess::Widget(Form) : nullptr) w->setProperty(MinimizesApplicationProperty, Value);
}

bool MinimizesApplication(const TCustomForm* Form) {
    QWidget* w = Form ? TControlAccess::Widget(Form) : nullptr;
    return w && w->property(MinimizesApplicationProperty).toBool();
}
