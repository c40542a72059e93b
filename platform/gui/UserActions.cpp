// The user's actions, counted from the presses the display delivers.
#include "gui/UserActions.h"

#include "gui/qt/UserActionWatch.h"

#include <QApplication>
#include <QEvent>

namespace {

unsigned long GUserAction = 0;
// The toolkit's dialogs answering the program now.
int GAnswering = 0;

class TUserActionFilter : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Only what the display sends: a press the program makes itself begins nothing.
        if (!event->spontaneous() || GAnswering > 0) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            ++GUserAction;
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

unsigned long UserActionNumber() {
    return GUserAction;
}

TUserActionAnswer::TUserActionAnswer() {
    ++GAnswering;
}

TUserActionAnswer::~TUserActionAnswer() {
    --GAnswering;
}

void WatchUserActions() {
    static TUserActionFilter* filter = [] {
        auto* f = new TUserActionFilter();
        f->setParent(qApp); // lives with the application object
        qApp->installEventFilter(f);
        return f;
    }();
    (void)filter;
}
