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
// A date typed from its year on where a later part was selected (a click on the day, then
// "2024-02-28") is taken from the year: a third digit before any separator cannot belong to a day
// or a month, so the digits typed go to the year of the date as it was before them.
//
// The picker holds what was typed or refuses it, never another date: a digit the edit cannot take
// as typed because the date it makes does not exist (2024-02-30, month 13) or lies outside the
// range the picker takes (MinDate to MaxDate, by default 1752-09-14 to 9999-12-31), and a part the
// edit would put back when it is left (a year of fewer than four digits, by a separator or by
// leaving the picker), bring back the date held before the typing began and tell the user, naming
// the date as typed and that range.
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
#include <QTimer>

#include <algorithm>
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
        if (watched == lineEdit() && e->type() == QEvent::MouseButtonPress) {
            FMovedOn = false;
            NewRun();
        }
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
        NewRun();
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
            FRunOpen = false;
            // After an automatic move the separator is already behind the user.
            if (movedOnBefore) return;
            // A part the edit cannot hold (a year of fewer than four digits) would be put back.
            if (const std::optional<QString> refusal = Unfinished()) {
                Refuse(*refusal);
                return;
            }
            NextPart();
            return;
        }
        if (!isReadOnly() && IsDigit(e)) {
            TypeDigit(e);
            return;
        }
        NewRun(); // any other key: what is typed next starts anew
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !isReadOnly()) ShowPartial();
        QDateTimeEdit::keyPressEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override {
        NewRun();
        QDateTimeEdit::focusInEvent(e);
    }

    void focusOutEvent(QFocusEvent* e) override {
        if (!isReadOnly()) {
            // Left with what the edit would put back: the date held before comes back, and the
            // user is told once the focus has moved.
            if (const std::optional<QString> refusal = Unfinished()) {
                setDateTime(FRunStarted ? FRunStart : dateTime());
                NewRun();
                QTimer::singleShot(0, this, [this, message = *refusal] { Tell(message); });
            }
            ShowPartial();
        }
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

    // A digit typed into the part selected, or into the year when it belongs there: the third digit
    // of what is typed from a later part before any separator, or the second when the part cannot
    // take it (no day or month has it).
    void TypeDigit(QKeyEvent* e) {
        if (!FRunStarted) {
            FRunStarted = true;
            FRunStart = dateTime();
            FRunSection = currentSectionIndex();
        }
        if (FRunOpen) FRun += e->text();
        const bool fromLater = FRunOpen && FRunSection > 0 && sectionCount() > 0 && sectionAt(0) == YearSection;
        if (fromLater && FRun.size() >= 3) {
            TypeRunIntoYear();
            return;
        }
        const std::optional<QString> refusal = EnterDigit(e);
        if (!refusal) return;
        if (fromLater && FRun.size() == 2)
            TypeRunIntoYear();
        else
            Refuse(*refusal);
    }

    // The digits typed so far go to the year of the date held before them.
    void TypeRunIntoYear() {
        const QString digits = FRun;
        FRunSection = 0;
        setDateTime(FRunStart);
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
        for (const QChar digit : digits) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
            if (const std::optional<QString> refusal = EnterDigit(&key)) {
                Refuse(*refusal);
                return;
            }
        }
    }

    // The digit into the part selected, as the edit takes it. When the part then holds another
    // number than the one typed (the edit refused the digit, or made the day one the month has)
    // and the date typed cannot be held, the reason.
    std::optional<QString> EnterDigit(QKeyEvent* e) {
        const int section = currentSectionIndex();
        const std::optional<QString> typed = WithDigit(section, e->text());
        QDateTimeEdit::keyPressEvent(e);
        if (typed && PartNumber(lineEdit()->text(), section) != PartNumber(*typed, section))
            if (std::optional<QString> refusal = Refusal(*typed)) return refusal;
        FMovedOn = currentSectionIndex() != section;
        FollowText();
        return std::nullopt;
    }

    // The runs of digits of a text, one for each part of the date shown.
    static QStringList DigitRuns(const QString& text) {
        QStringList runs;
        for (qsizetype i = 0; i < text.size();) {
            if (!text[i].isDigit()) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < text.size() && text[i].isDigit())
                ++i;
            runs.append(text.mid(start, i - start));
        }
        return runs;
    }
    // The number of a part of the text (-1 when there is none).
    static int PartNumber(const QString& text, int index) {
        const QStringList runs = DigitRuns(text);
        return index >= 0 && index < runs.size() ? runs[index].left(6).toInt() : -1;
    }

    // The text as the digit typed into the part makes it: the part is the digit alone when it was
    // selected, else the digit follows what it holds ("3" then "0" is 30, "03" then "0" too).
    std::optional<QString> WithDigit(int index, const QString& digit) const {
        const QString text = lineEdit()->text();
        const QStringList runs = DigitRuns(text);
        if (index < 0 || index >= runs.size() || runs.size() != sectionCount()) return std::nullopt;
        QString part = lineEdit()->hasSelectedText() ? digit : runs[index] + digit;
        const int width = sectionAt(index) == YearSection ? 4 : sectionAt(index) == MSecSection ? 3 : 2;
        while (part.size() > width && part.startsWith(u'0'))
            part.remove(0, 1);
        QString result;
        int run = 0;
        for (qsizetype i = 0; i < text.size();) {
            if (!text[i].isDigit()) {
                result += text[i++];
                continue;
            }
            while (i < text.size() && text[i].isDigit())
                ++i;
            result += run == index ? part : runs[run];
            ++run;
        }
        return result;
    }

    // Why the text cannot be the picker's date: a date or time that does not exist, or one outside
    // the picker's range, as a message naming the text and the range; none when it can, or when
    // it does not read as a number for each part.
    std::optional<QString> Refusal(const QString& text) const {
        QList<int> numbers;
        for (const QString& run : DigitRuns(text))
            numbers.append(run.left(6).toInt());
        if (numbers.size() != sectionCount()) return std::nullopt;
        const QDateTime held = dateTime();
        int year = held.date().year(), month = held.date().month(), day = held.date().day();
        int hour = held.time().hour(), minute = held.time().minute(), second = held.time().second();
        for (int i = 0; i < sectionCount(); ++i) {
            switch (sectionAt(i)) {
            case YearSection:
                year = numbers[i];
                break;
            case MonthSection:
                month = numbers[i];
                break;
            case DaySection:
                day = numbers[i];
                break;
            case HourSection:
                hour = numbers[i];
                break;
            case MinuteSection:
                minute = numbers[i];
                break;
            case SecondSection:
                second = numbers[i];
                break;
            default:
                return std::nullopt;
            }
        }
        // A day not shown is the held one, as far as the month has it (a month picker on the 31st).
        if (!(displayedSections() & DaySection) && QDate(year, month, 1).isValid())
            day = std::min(day, QDate(year, month, 1).daysInMonth());
        const bool hasDate = displayedSections() & DateSections_Mask;
        const QString what = hasDate ? QStringLiteral("日期") : QStringLiteral("时间");
        const QString range = QStringLiteral("，请输入 %1 至 %2 之间的%3！")
                                  .arg(textFromDateTime(minimumDateTime()), textFromDateTime(maximumDateTime()), what);
        const QDate date(year, month, day);
        const QTime time(hour, minute, second, held.time().msec());
        if (!date.isValid() || !time.isValid()) return what + QStringLiteral("“%1”不存在").arg(text) + range;
        const QDateTime at(date, time);
        if (at < minimumDateTime() || at > maximumDateTime())
            return what + QStringLiteral("“%1”超出范围").arg(text) + range;
        return std::nullopt;
    }

    // Why the text as it stands cannot be held, when it is no date the edit takes and no date
    // with a part typed short either (a year "0000" or "17").
    std::optional<QString> Unfinished() const {
        QString text = lineEdit()->text();
        int pos = lineEdit()->cursorPosition();
        if (validate(text, pos) == QValidator::Acceptable || PartialValue()) return std::nullopt;
        return Refusal(lineEdit()->text());
    }

    // The date held before the typing began comes back, its first part selected to be typed anew,
    // and the user is told why.
    void Refuse(const QString& message) {
        if (FRunStarted) setDateTime(FRunStart);
        NewRun();
        SelectFirstPart();
        Tell(message);
        SelectFirstPart();
    }

    void Tell(const QString& message) {
        try {
            Application()->MessageBox(FromQString(message), Application()->Title(), MB_OK | MB_ICONWARNING);
        } catch (...) {
            Application()->HandleException(FPicker);
        }
    }

    void NewRun() {
        FRun.clear();
        FRunOpen = true;
        FRunStarted = false;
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
        NewRun();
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
    // What is being typed since the last click, entry or other key: its digits before any
    // separator, whether none was typed yet, the part it began in and the date held then.
    QString FRun;
    bool FRunOpen = true;
    bool FRunStarted = false;
    int FRunSection = 0;
    QDateTime FRunStart;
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
    // 0 is no limit: the range the edit takes by itself (1752-09-14 to 9999-12-31).
    if (FMinDate != 0)
        e->setMinimumDateTime(QtDateTime(FMinDate));
    else
        e->clearMinimumDateTime();
    if (FMaxDate != 0)
        e->setMaximumDateTime(QtDateTime(FMaxDate));
    else
        e->clearMaximumDateTime();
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
