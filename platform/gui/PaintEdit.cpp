// The edit that may paint itself: an event filter on its line edit takes the paint events while
// the control paints itself and the paste keys and menu entry, which it hands to the control.
#include "gui/PaintEdit.h"

#include "classes/MetaBuilder.h"
#include "gui/Forms.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/QtSupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

// Sits in front of the line edit and sees its events first. Returning true ends an event here;
// returning false passes it on to the line edit, as happens for everything but painting, pasting
// and the context menu.
class TCustomPaintEdit::TEditFilter : public QObject {
public:
    explicit TEditFilter(TCustomPaintEdit* edit) : FEdit(edit) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // During destruction the edit must no longer be asked to paint or paste, so events pass
        // straight to the line edit.
        if (FEdit->ComponentState().Contains(csDestroying)) return false;
        auto* line = qobject_cast<QLineEdit*>(watched);
        if (!line) return false;
        try {
            switch (event->type()) {
            case QEvent::Paint:
                // PaintsItself is asked at every paint, so the control can switch between its own
                // drawing and the platform's from one repaint to the next.
                if (!FEdit->PaintsItself()) return false;
                Paint(line);
                return true;
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(event);
                if (!k->matches(QKeySequence::Paste)) return false;
                FEdit->DoPaste();
                return true;
            }
            case QEvent::ContextMenu: {
                // The standard menu, its paste going through the control.
                auto* ce = static_cast<QContextMenuEvent*>(event);
                QMenu* menu = line->createStandardContextMenu();
                // popup() returns while the menu is still open, so the menu cannot be a local
                // object; it deletes itself on closing.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                for (QAction* a : menu->actions())
                    if (a->shortcut().matches(QKeySequence(QKeySequence::Paste)) ==
                        QKeySequence::ExactMatch) {
                        // The line edit's own slot has to go first, otherwise one click would
                        // paste twice. The new connection has the menu as its context and ends
                        // with it.
                        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                        QObject::connect(a, &QAction::triggered, menu, [this] { FEdit->DoPaste(); });
                    }
                menu->popup(ce->globalPos());
                return true;
            }
            default:
                return false;
            }
        } catch (...) {
            // Exceptions must not travel through Qt's event dispatch, so they are reported here
            // and the event counts as handled.
            Application()->HandleException(FEdit);
            return true;
        }
    }

private:
    void Paint(QLineEdit* line) {
        QPainter p(line);
        p.fillRect(line->rect(), ToQColor(FEdit->Color()));
        if (line->hasFrame()) {
            QStyleOptionFrame opt;
            opt.initFrom(line);
            opt.rect = line->rect();
            opt.lineWidth = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, line);
            opt.midLineWidth = 0;
            opt.state |= QStyle::State_Sunken;
            // The frame is drawn without the focus state, so it looks the same whether or not the
            // edit has the focus.
            opt.state &= ~QStyle::State_HasFocus;
            line->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, line);
        }
        // The canvas is made at the first paint and kept; its font and brush are set again each
        // time, so changes to the edit's font or colour show at the next paint.
        if (!FEdit->FPaintCanvas) FEdit->FPaintCanvas = std::make_unique<TControlCanvas>(FEdit);
        auto* canvas = static_cast<TControlCanvas*>(FEdit->FPaintCanvas.get());
        canvas->Font()->Assign(*FEdit->Font());
        canvas->Brush()->SetColor(FEdit->Color());
        canvas->AttachPainter(&p);
        try {
            FEdit->PaintEdit(canvas);
        } catch (...) {
            // The canvas outlives the local painter, so it must let go of it on the failing path
            // as well as the normal one.
            canvas->DetachPainter();
            throw;
        }
        canvas->DetachPainter();
    }

    TCustomPaintEdit* FEdit;
};

TCustomPaintEdit::TCustomPaintEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    FFilter = new TEditFilter(this);
    if (QWidget* w = TControlAccess::Widget(this)) {
        // The widget becomes the filter's owner and deletes it, which is why the destructor only
        // removes the filter.
        FFilter->setParent(w);
        w->installEventFilter(FFilter);
    }
}

TCustomPaintEdit::~TCustomPaintEdit() {
    if (QWidget* w = TControlAccess::Widget(this)) w->removeEventFilter(FFilter);
}

// The value is kept even when there is no line edit. Qt replaces the horizontal and vertical flags
// together, so the vertical centring is given again each time.
void TCustomPaintEdit::SetEditAlignment(TAlignment v) {
    FEditAlignment = v;
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) {
        Qt::Alignment a = v == taRightJustify ? Qt::AlignRight
                          : v == taCenter     ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
        e->setAlignment(a | Qt::AlignVCenter);
    }
}

void TCustomPaintEdit::SetTextMargins(int Left, int Top, int Right, int Bottom) {
    FTextMargins = TRect(Left, Top, Right, Bottom);
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this)))
        e->setTextMargins(Left, Top, Right, Bottom);
}

int TCustomPaintEdit::FrameWidth() const {
    auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this));
    if (!e || !e->hasFrame()) return 0;
    return e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
}

// The frame is not counted: with a left text margin of 4 the result is 6, whatever FrameWidth
// returns.
int TCustomPaintEdit::EditLeftMargin() const {
    // The line edit keeps its text two pixels inside the frame.
    return 2 + FTextMargins.Left;
}

// Runs the virtual DoPaste, so an override hears of it as of a user's paste. An override that
// wants the text inserted calls PlatformPaste; calling PasteText there would recurse without end.
void TCustomPaintEdit::PasteText() {
    DoPaste();
}

void TCustomPaintEdit::PlatformPaste() {
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this)))
        if (!e->isReadOnly()) e->paste();
}

void TCustomPaintEdit::SetCaretPosition(int Position) {
    if (auto* e = qobject_cast<QLineEdit*>(TControlAccess::Widget(this))) e->setCursorPosition(Position);
}

ORV_META_IMPL(TCustomPaintEdit)
void TCustomPaintEdit::DeclareMeta(meta::Class<TCustomPaintEdit>&) {}
