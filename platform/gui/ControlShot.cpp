// Offscreen pictures of controls through QWidget::grab.
#include "gui/ControlShot.h"

#include "gui/Bitmap.h"
#include "gui/qt/BitmapImpl.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/FormAccess.h"
#include "gui/qt/MenuAccess.h"
#include "gui/qt/QtSupport.h"

#include <QMenu>
#include <QPixmap>
#include <QWindow>

namespace {
// The default area with size -1 by -1 is Qt's way to ask for the whole widget. A control without a
// widget gives a null image.
QImage Grab(TControl* Control, const QRect& Area = QRect(QPoint(0, 0), QSize(-1, -1))) {
    QWidget* w = TControlAccess::Widget(Control);
    if (!w) return {};
    if (!w->testAttribute(Qt::WA_WState_Polished)) w->ensurePolished();
    // RGB32 has no transparency, so the picture comes out opaque.
    return w->grab(Area).toImage().convertToFormat(QImage::Format_RGB32);
}

// A null image measures 0 by 0, so a control without a widget leaves an empty bitmap.
void ToBitmap(const QImage& img, TBitmap& Bitmap) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(img.width(), img.height());
    Bitmap.impl().SetSurface(img);
}
} // namespace

void GrabControl(TControl* Control, TBitmap& Bitmap) {
    ToBitmap(Grab(Control), Bitmap);
}

void GrabControlArea(TControl* Control, const TRect& Area, TBitmap& Bitmap) {
    ToBitmap(Grab(Control, QRect(Area.Left, Area.Top, Area.Width(), Area.Height())), Bitmap);
}

void GrabMenu(TMenuItem* Item, TBitmap& Bitmap) {
    QMenu* menu = Item ? TMenuAccess::SubMenu(Item) : nullptr;
    if (!menu) {
        Bitmap.SetSize(0, 0);
        return;
    }
    menu->ensurePolished();
    // A menu that has not been shown yet has no fitting size; it is fitted to its items before it
    // is drawn.
    menu->adjustSize();
    ToBitmap(menu->grab().toImage().convertToFormat(QImage::Format_RGB32), Bitmap);
}

bool SaveControlAsPng(TControl* Control, const String& FileName) {
    QImage img = Grab(Control);
    // The null check makes a control without a widget answer false before any file is written.
    return !img.isNull() && img.save(ToQString(FileName), "PNG");
}

TBorderIcons ShownBorderIcons(TCustomForm* Form) {
    TBorderIcons icons;
    QWidget* w = Form ? TFormAccess::FrameWindow(Form) : nullptr;
    if (!w) return icons;
    const Qt::WindowFlags f = w->windowFlags();
    // A frameless window shows no title bar, so its button flags say nothing about what is on
    // screen and the set stays empty.
    if (f.testFlag(Qt::FramelessWindowHint)) return icons;
    if (f.testFlag(Qt::WindowSystemMenuHint)) icons.Include(biSystemMenu);
    if (f.testFlag(Qt::WindowMinimizeButtonHint)) icons.Include(biMinimize);
    if (f.testFlag(Qt::WindowMaximizeButtonHint)) icons.Include(biMaximize);
    if (f.testFlag(Qt::WindowContextHelpButtonHint)) icons.Include(biHelp);
    return icons;
}

bool ShownSizeable(TCustomForm* Form) {
    QWidget* w = Form ? TFormAccess::FrameWindow(Form) : nullptr;
    // A window is fixed when its smallest and largest size are equal: both 300 by 200 gives false,
    // while a largest width of 400 gives true.
    return w && w->minimumSize() != w->maximumSize();
}

TRect ShownFrameRect(TCustomForm* Form) {
    QWidget* w = Form ? TFormAccess::FrameWindow(Form) : nullptr;
    if (!w) return TRect();
    // Climbs to the top-level window, so a form shown inside another window reports the frame of
    // that outer window.
    w = w->window();
    // The top-level window's own frame reads the window manager's current frame extents; the
    // widget's frame geometry keeps the margins of its last move or resize, which are stale when
    // the window manager changes its frame after the resize (as on maximising).
    const QWindow* window = w->windowHandle();
    const QRect r = window && window->handle() ? window->frameGeometry() : w->frameGeometry();
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

String WindowSystemId(TCustomForm* Form) {
    QWidget* w = Form ? TFormAccess::FrameWindow(Form) : nullptr;
    // internalWinId only reads the number, where winId would create a native window as a side
    // effect of asking.
    if (!w || !w->window()->internalWinId()) return String();
    return std::to_string(static_cast<unsigned long long>(w->window()->internalWinId()));
}

String ControlWindowSystemId(TControl* Control) {
    // A control drawn on its parent (no widget of its own) shows in its parent's window.
    for (TControl* c = Control; c; c = c->Parent())
        if (QWidget* w = TControlAccess::Widget(c)) {
            // The nearest control with a widget decides. If its window has no number yet the
            // search ends with an empty string and does not climb further.
            if (!w->window()->internalWinId()) return String();
            return std::to_string(static_cast<unsigned long long>(w->window()->internalWinId()));
        }
    return String();
}
