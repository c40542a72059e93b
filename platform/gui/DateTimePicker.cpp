// The date and time picker over QDateTimeEdit. With ShowCheckbox the picker shows a check box at
// its left edge, inside its frame: a click on the box or Space toggles it and raises OnChange; while
// it is unticked the date is shown greyed and takes no input, but the picker keeps its focus and its
// place in the tab order, so the box can be ticked by keyboard as by mouse. A click on a part of the
// date selects that part, so typed digits replace it; ticking the box selects the first part.
//
// A date is typed as it is shown, separators and all: "2024-03-15", "2024-3-5" or "20240315". The
// toolkit's edit moves on to the next part by itself once a part is full and would take the
// separator typed after it as a move to the part after that (2024-03-15 became 2024-12-03); here a
// separator typed right after such a move is the one the user meant and is passed over, and any
// other one (also '/' or '.') moves to the next part. A part left with a single digit ("2024-03-1")
// holds that number: the picker's date follows it at once, and the edit shows it when it is left.
#include "gui/ComCtrls.h"

#include "gui/Forms.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/QtSupport.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>
#include <optional>

namespace {

// The platform's format letters to Qt's ("yyyy-MM-dd", "hh:nn:ss" with n for minutes).
QString QtPickerFormat(const String& f) {
    QString s = ToQString(f);
    s.replace("nn", "mm");
    s.replace("ampm", "AP");
    return s;
}

// The picker's widget: the toolkit's date edit with room for the check box at its left.
class TPickerWidget : public QDateTimeEdit {
public:
    explicit TPickerWidget(TDateTimePicker* picker) : FPicker(picker) {
        lineEdit()->installEventFilter(this);
    }

    // Shows or hides the box, ticked or not; the date part takes input only where it is ticked.
    void ShowBox(bool show, bool ticked) {
        FShowBox = show;
        FTicked = ticked;
        const bool takesInput = !show || ticked;
        setReadOnly(!takesInput);
        lineEdit()->setEnabled(takesInput);
        PlaceEditField();
        update();
    }

    // The first part of the date selected, so that digits typed next replace it.
    void SelectFirstPart() {
        if (isReadOnly() || sectionCount() == 0) return;
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
    }

    QRect BoxRect() const {
        if (!FShowBox) return QRect();
        const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        return QRect(frame + 2, (height() - h) / 2, w, h);
    }

protected:
    // A click in the date selects the part under it (year, month, day), so the digits typed next
    // replace that part, as a date picker does; a drag still selects what it covers.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == lineEdit() && e->type() == QEvent::MouseButtonPress) FMovedOn = false;
        if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !isReadOnly() &&
            !lineEdit()->hasSelectedText())
            setSelectedSection(currentSection());
        return QDateTimeEdit::eventFilter(watched, e);
    }

    bool event(QEvent* e) override {
        const bool result = QDateTimeEdit::event(e);
        // The date edit lays out its text field again on these; the box keeps its room.
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::LayoutRequest:
        case QEvent::Polish:
            PlaceEditField();
            break;
        default:
            break;
        }
        return result;
    }

    void paintEvent(QPaintEvent* e) override {
        QDateTimeEdit::paintEvent(e);
        if (!FShowBox) return;
        QPainter p(this);
        QStyleOptionButton box;
        box.initFrom(this);
        box.rect = BoxRect();
        box.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        box.state |= FTicked ? QStyle::State_On : QStyle::State_Off;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
    }

    void mousePressEvent(QMouseEvent* e) override {
        FMovedOn = false;
        if (FShowBox && e->button() == Qt::LeftButton && e->position().x() < EditFieldLeft()) {
            if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
            e->accept();
            Toggle();
            return;
        }
        QDateTimeEdit::mousePressEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
        if (FShowBox && e->key() == Qt::Key_Space && mods == Qt::NoModifier) {
            e->accept();
            Toggle();
            return;
        }
        // A modifier pressed for the next character (Shift for ":") is no key of its own.
        if (IsModifierKey(e->key())) {
            QDateTimeEdit::keyPressEvent(e);
            return;
        }
        const bool movedOnBefore = FMovedOn;
        FMovedOn = false;
        if (!isReadOnly() && IsSeparator(e)) {
            e->accept();
            // After an automatic move the separator is already behind the user.
            if (!movedOnBefore) NextPart();
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !isReadOnly()) ShowPartial();
        const int before = currentSectionIndex();
        QDateTimeEdit::keyPressEvent(e);
        if (IsDigit(e)) {
            FMovedOn = currentSectionIndex() != before;
            FollowText();
        }
    }

    void focusOutEvent(QFocusEvent* e) override {
        if (!isReadOnly()) ShowPartial();
        FMovedOn = false;
        QDateTimeEdit::focusOutEvent(e);
    }

private:
    static bool IsModifierKey(int key) {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
               key == Qt::Key_Meta || key == Qt::Key_CapsLock;
    }
    static bool IsDigit(const QKeyEvent* e) { return e->text().size() == 1 && e->text()[0].isDigit(); }
    // A typed separator: a punctuation mark or symbol without Ctrl or Alt.
    static bool IsSeparator(const QKeyEvent* e) {
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (e->text().size() != 1) return false;
        const QChar c = e->text()[0];
        return c.isPunct() || c.isSymbol();
    }

    // The next part selected (the edit makes the part just left whole, "1" shown as "01"); nothing
    // in the last part.
    void NextPart() {
        const int next = currentSectionIndex() + 1;
        if (next <= 0 || next >= sectionCount()) return;
        setCurrentSectionIndex(next);
        setSelectedSection(sectionAt(next));
    }

    // The date the text shows while a part holds fewer digits than it is shown with ("2024-03-1":
    // the first of March); none when the text is whole, cannot be read so or a year is unfinished.
    std::optional<QDateTime> PartialValue() const {
        const QString text = lineEdit()->text();
        QString input = text;
        int pos = lineEdit()->cursorPosition();
        if (validate(input, pos) == QValidator::Acceptable) return std::nullopt;
        if ((displayedSections() & YearSection) && sectionText(YearSection).size() < 4) return std::nullopt;
        QString format = displayFormat();
        for (const char* whole : {"MM", "dd", "HH", "hh", "mm", "ss"})
            format.replace(QLatin1String(whole), QLatin1String(whole, 1));
        const QDateTime read = QDateTime::fromString(text, format);
        if (!read.isValid()) return std::nullopt;
        const QDateTime now = dateTime();
        const bool hasDate = displayedSections() & DateSections_Mask;
        const bool hasTime = displayedSections() & TimeSections_Mask;
        return QDateTime(hasDate ? read.date() : now.date(), hasTime ? read.time() : now.time());
    }

    // The picker's date follows the edit's text as it stands, a part typed short too (the edit
    // itself reports no change when the whole part comes back to the date it held before).
    void FollowText();
    // The edit shows the date of a part typed short (it would go back to the date before).
    void ShowPartial() {
        if (const std::optional<QDateTime> value = PartialValue()) setDateTime(*value);
    }

    int EditFieldLeft() const { return FShowBox ? BoxRect().right() + 4 : 0; }

    // The text field starts after the box, so the box shows and takes the clicks on it.
    void PlaceEditField() {
        QLineEdit* edit = lineEdit();
        if (!edit || !FShowBox) return;
        QRect r = edit->geometry();
        const int left = EditFieldLeft();
        if (r.left() >= left) return;
        r.setLeft(left);
        edit->setGeometry(r);
    }

    void Toggle() {
        try {
            FPicker->SetChecked(!FPicker->Checked());
            // A ticked date takes the digits typed next: its first part (the year) is selected.
            if (FPicker->Checked()) SelectFirstPart();
            if (FPicker->OnChange) FPicker->OnChange(FPicker);
        } catch (...) {
            Application()->HandleException(FPicker);
        }
    }

    TDateTimePicker* FPicker;
    bool FShowBox = false;
    bool FTicked = true;
    // The last digit filled its part and the edit moved on to the next part by itself.
    bool FMovedOn = false;
};

} // namespace

struct TPickerAccess {
    static void Edited(TDateTimePicker* p, const QDateTime& dt) {
        if (IsApplying(p)) return;
        TDateTime v = FromQtDateTime(dt);
        if (p->FKind == dtkDate)
            v = std::floor(v) + std::fabs(p->FDateTime - std::floor(p->FDateTime));
        else
            v = std::floor(p->FDateTime) + (v - std::floor(v));
        p->FDateTime = v;
        if (p->OnChange) p->OnChange(p);
    }
};

void TPickerWidget::FollowText() {
    const QDateTime value = PartialValue().value_or(dateTime());
    if (value == QtDateTime(FPicker->DateTime())) return;
    try {
        TPickerAccess::Edited(FPicker, value);
    } catch (...) {
        Application()->HandleException(FPicker);
    }
}

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner) {
    auto* e = new TPickerWidget(this);
    e->setCalendarPopup(true);
    TControlAccess::SetWidget(this, e);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 186, 21);
    FDateTime = FromQtDateTime(QDateTime::currentDateTime());
    Apply();
    QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [this](const QDateTime& dt) {
        try {
            TPickerAccess::Edited(this, dt);
        } catch (...) {
            Application()->HandleException(this);
        }
    });
}

void TDateTimePicker::Apply() {
    auto* e = TControlAccess::As<TPickerWidget>(this);
    TApplyGuard guard(this);
    QString fmt = !FFormat.empty()        ? QtPickerFormat(FFormat)
                  : FKind == dtkTime      ? QStringLiteral("HH:mm:ss")
                  : FDateFormat == dfLong ? QStringLiteral("yyyy'年'M'月'd'日'")
                                          : QStringLiteral("yyyy-MM-dd");
    e->setDisplayFormat(fmt);
    e->setCalendarPopup(FKind == dtkDate && FDateMode == dmComboBox);
    if (FMinDate != 0) e->setMinimumDateTime(QtDateTime(FMinDate));
    if (FMaxDate != 0) e->setMaximumDateTime(QtDateTime(FMaxDate));
    e->setDateTime(QtDateTime(FDateTime));
    e->setEnabled(Enabled());
    e->ShowBox(FShowCheckbox, FChecked);
}

void TDateTimePicker::SetKind(TDateTimeKind v) {
    FKind = v;
    Apply();
}
void TDateTimePicker::SetDateTime(TDateTime v) {
    FDateTime = v;
    Apply();
}
TDateTime TDateTimePicker::Date() const {
    return std::floor(FDateTime);
}
void TDateTimePicker::SetDate(TDateTime v) {
    SetDateTime(std::floor(v) + std::fabs(FDateTime - std::floor(FDateTime)));
}
TDateTime TDateTimePicker::Time() const {
    return FDateTime - std::floor(FDateTime);
}
void TDateTimePicker::SetTime(TDateTime v) {
    SetDateTime(std::floor(FDateTime) + std::fabs(v - std::floor(v)));
}
void TDateTimePicker::SetShowCheckbox(bool v) {
    FShowCheckbox = v;
    Apply();
}
void TDateTimePicker::SetChecked(bool v) {
    FChecked = v;
    Apply();
}
void TDateTimePicker::SetFormat(const String& v) {
    FFormat = v;
    Apply();
}
void TDateTimePicker::SetDateFormat(TDTDateFormat v) {
    FDateFormat = v;
    Apply();
}
void TDateTimePicker::SetDateMode(TDTDateMode v) {
    FDateMode = v;
    Apply();
}
void TDateTimePicker::SetMinDate(TDateTime v) {
    FMinDate = v;
    Apply();
}
void TDateTimePicker::SetMaxDate(TDateTime v) {
    FMaxDate = v;
    Apply();
}
bool TDateTimePicker::WantsKey(Word Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}
String TDateTimePicker::GetText() const {
    return FromQString(TControlAccess::As<TPickerWidget>(this)->text());
}
