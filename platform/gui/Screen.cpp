// TScreen: the forms, the active form and control, the application cursor, fonts and the screen's
// size and work area.
#include "gui/Forms.h"

#include "gui/qt/ControlImpl.h"
#include "gui/qt/FormAccess.h"
#include "gui/qt/QtSupport.h"

#include "rtl/StringList.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>

#include <algorithm>

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
    EnsureQtApp();
}
TScreen::~TScreen() = default;

TScreen* Screen() {
    static std::unique_ptr<TScreen> screen = std::make_unique<TScreen>(nullptr);
    return screen.get();
}

namespace {
QScreen* Primary() {
    EnsureQtApp();
    return QGuiApplication::primaryScreen();
}
} // namespace

int TScreen::Width() const {
    QScreen* s = Primary();
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const {
    QScreen* s = Primary();
    return s ? s->geometry().height() : 768;
}

TRect TScreen::WorkAreaRect() const {
    QScreen* s = Primary();
    if (!s) return Rect(0, 0, 1024, 768);
    QRect r = s->availableGeometry();
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

TRect TScreen::DesktopRect() const {
    QScreen* s = Primary();
    if (!s) return Rect(0, 0, 1024, 768);
    QRect r = s->virtualGeometry();
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

int TScreen::MonitorCount() const {
    EnsureQtApp();
    return static_cast<int>(QGuiApplication::screens().size());
}

void TScreen::SetCursor(TCursor v) {
    if (v == FCursor) return;
    EnsureQtApp();
    if (FCursor != crDefault) QApplication::restoreOverrideCursor();
    FCursor = v;
    if (v != crDefault) QApplication::setOverrideCursor(QtCursorOf(v));
}

TCustomForm* TScreen::Forms(int Index) const {
    if (Index < 0 || Index >= FormCount()) ListIndexError(Index);
    return FForms[static_cast<size_t>(Index)];
}

TWinControl* TScreen::ActiveControl() const {
    return FActiveForm ? FActiveForm->ActiveControl() : nullptr;
}

TStrings* TScreen::Fonts() {
    if (!FFonts) {
        EnsureQtApp();
        auto list = std::make_unique<TStringList>();
        for (const QString& f : QFontDatabase::families())
            list->Add(FromQString(f));
        list->SetSorted(true);
        FFonts = std::move(list);
    }
    return FFonts.get();
}

void TScreen::AddForm(TCustomForm* Form) {
    FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    if (FActiveForm != Form) return;
    // A form freed while active (a progress window closed by freeing it) hands the activation on
    // as a hidden one does; it is not deactivated, being half destroyed. Its window is still
    // there and may hold the keyboard.
    FActiveForm = nullptr;
    // While the program ends, no form is activated again (its handlers would run on data
    // already freed).
    if (Application()->Terminated()) {
        if (OnActiveFormChange) OnActiveFormChange(this);
        return;
    }
    QWidget* frame = TFormAccess::FrameWindow(Form);
    ActivateNext(Form, frame && frame->isActiveWindow());
}

void TScreen::FormActivated(TCustomForm* Form) {
    if (Form == FActiveForm) return;
    TCustomForm* old = FActiveForm;
    FActiveForm = Form;
    // The most recently active form goes first in the list, as on the platform.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    FForms.insert(FForms.begin(), Form);
    if (old) old->Deactivate();
    if (Form) Form->Activate();
    if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::FormHidden(TCustomForm* Form, bool HeldKeyboard) {
    if (Form != FActiveForm) return;
    FActiveForm = nullptr;
    Form->Deactivate();
    ActivateNext(Form, HeldKeyboard);
}

// The most recently active form still shown becomes the active one. When the form that went
// held the keyboard, that form's window asks the window system for it at once: the keys the
// user types on go to it, not to wherever the keyboard's focus falls back meanwhile (the root
// window, until the window manager picks a window of its own accord).
void TScreen::ActivateNext(TCustomForm* Gone, bool GoneHeldKeyboard) {
    TCustomForm* next = nullptr;
    for (TCustomForm* f : FForms)
        if (f != Gone && f->Visible() && !f->ComponentState().Contains(csDestroying)) {
            next = f;
            break;
        }
    if (!next) {
        if (OnActiveFormChange) OnActiveFormChange(this);
        return;
    }
    FormActivated(next);
    if (!GoneHeldKeyboard || next->Parent()) return;
    if (QWidget* frame = TFormAccess::FrameWindow(next))
        if (QWidget* window = frame->window(); window->isVisible() && !window->isActiveWindow())
            window->activateWindow();
}

void TScreen::ActiveControlChanged() {
    if (OnActiveControlChange) OnActiveControlChange(this);
}
