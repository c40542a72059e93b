// Forms kept above without activation, modal forms that minimise the application, and forms told
// when a modal window holds their input.
#include "gui/FormWindowing.h"

#include "gui/qt/ControlImpl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <map>
#include <memory>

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

namespace {
// Hears the window system tell a form's window that a modal window holds its input, or lets go
// of it again; a change is told once.
class TBlockedWatch : public QObject {
public:
    TBlockedWatch(QWidget* frame, std::function<void(bool)> listener)
        : FFrame(frame), FListener(std::move(listener)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) return false;
        if (!FFrame || !FFrame->isWindow() || watched != FFrame->windowHandle()) return false;
        const bool blocked = type == QEvent::WindowBlocked;
        if (blocked == FBlocked) return false;
        FBlocked = blocked;
        const auto listener = FListener; // it may remove this watch
        listener(blocked);
        return false;
    }

private:
    QPointer<QWidget> FFrame;
    std::function<void(bool)> FListener;
    bool FBlocked = false;
};

struct TBlockedWatches {
    std::map<int, std::unique_ptr<TBlockedWatch>> Watches;
    int NextId = 1;
};
TBlockedWatches& BlockedWatches() {
    static TBlockedWatches watches;
    return watches;
}
} // namespace

int AddFormBlockedListener(TCustomForm* Form, std::function<void(bool Blocked)> Listener) {
    Application(); // the toolkit is up
    QWidget* frame = Form ? TControlAccess::Widget(Form) : nullptr;
    if (!frame || !QCoreApplication::instance()) return 0;
    TBlockedWatches& all = BlockedWatches();
    const int id = all.NextId++;
    auto watch = std::make_unique<TBlockedWatch>(frame, std::move(Listener));
    QCoreApplication::instance()->installEventFilter(watch.get());
    all.Watches[id] = std::move(watch);
    return id;
}

void RemoveFormBlockedListener(int Id) {
    TBlockedWatches& all = BlockedWatches();
    auto it = all.Watches.find(Id);
    if (it == all.Watches.end()) return;
    // A watch removed while it tells its change goes once the event is done with.
    it->second.release()->deleteLater();
    all.Watches.erase(it);
}
