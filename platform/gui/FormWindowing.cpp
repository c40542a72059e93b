// Forms kept above without activation, and modal forms that minimise the application.
#include "gui/FormWindowing.h"

#include "gui/qt/ControlImpl.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <map>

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

namespace {
struct TActivationListeners {
    std::map<int, std::function<void(bool)>> Listeners;
    int NextId = 1;
    bool Connected = false;
    void Notify(bool active) {
        // A listener may remove itself or another while it runs.
        std::vector<int> ids;
        for (const auto& entry : Listeners)
            ids.push_back(entry.first);
        for (int id : ids)
            if (auto it = Listeners.find(id); it != Listeners.end()) {
                const auto listener = it->second;
                listener(active);
            }
    }
};
TActivationListeners& ActivationListeners() {
    static TActivationListeners listeners;
    return listeners;
}
} // namespace

int AddApplicationActivationListener(std::function<void(bool Active)> Listener) {
    TActivationListeners& all = ActivationListeners();
    if (!all.Connected) {
        Application(); // the toolkit is up
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QObject::connect(app, &QGuiApplication::applicationStateChanged, app, [](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) ActivationListeners().Notify(true);
                else if (state == Qt::ApplicationInactive) ActivationListeners().Notify(false);
            });
            all.Connected = true;
        }
    }
    const int id = all.NextId++;
    all.Listeners[id] = std::move(Listener);
    return id;
}

void RemoveApplicationActivationListener(int Id) {
    ActivationListeners().Listeners.erase(Id);
}
