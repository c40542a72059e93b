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
// The picker holds what was typed or refuses it, never another date, and it judges the date only
// once it is typed whole (its last part full, or a separator or Enter there) or the picker is left
// (by the keyboard, a click elsewhere or another key): a date on the way to the one meant (the
// month of 1752-09-20 makes 1752-09-01 for a moment) is not refused. While the picker has the focus
// its edit takes every date it can show, and the picker's own date follows only dates within its
// range (MinDate to MaxDate, by default 1752-09-14 to 9999-12-31). A part the edit cannot show as
// typed (month 13, a year "00" left by a separator) is kept as typed text, and the parts typed after
// it go there too, until the date is whole. A date that does not exist (2024-02-30, month 13), lies
// outside the range, or is left with a part the edit would put back (a year of fewer than four
// digits) brings back the date held before the typing began, and the user is told, naming the date
// as it was typed and that range.
#include "gui/ComCtrls.h"

#include "gui/Forms.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/QtSupport.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QValidator>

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

    // The range of the picker; the edit takes it, or every date it can show while it has the focus.
    void SetHeldRange(const QDateTime& minimum, const QDateTime& maximum) {
        FHeldMin = minimum;
        FHeldMax = maximum;
        setDateTimeRange(minimum, maximum);
    }
    void WidenWhileFocused() {
        if (hasFocus() && !isReadOnly()) setDateTimeRange(WidestMin(), WidestMax());
    }
    bool Holds(const QDateTime& value) const { return value >= FHeldMin && value <= FHeldMax; }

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
    // replace that part, as a date picker does; a drag still selects what it covers. A click ends
    // what was typed before it: that date is judged first, and a refused one takes the click.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == lineEdit() && e->type() == QEvent::MouseButtonPress) {
            FMovedOn = false;
            if (!Settle()) return true;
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
        if (!Settle()) {
            e->accept();
            return;
        }
        NewRun();
        if (FShowBox && e->button() == Qt::LeftButton && e->position().x() < EditFieldLeft()) {
            if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
            e->accept();
            Toggle();
            return;
        }
        // The calendar that drops down offers the picker's own range.
        setDateTimeRange(FHeldMin, FHeldMax);
        QDateTimeEdit::mousePressEvent(e);
    }

    // A step up or down stays within the picker's range.
    void stepBy(int steps) override {
        QDateTimeEdit::stepBy(steps);
        if (dateTime() < FHeldMin) setDateTime(FHeldMin);
        if (dateTime() > FHeldMax) setDateTime(FHeldMax);
    }

    void keyPressEvent(QKeyEvent* e) override {
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
        // A modifier pressed for the next character (Shift for ":") is no key of its own.
        if (IsModifierKey(e->key())) {
            QDateTimeEdit::keyPressEvent(e);
            return;
        }
        if (FShowBox && e->key() == Qt::Key_Space && mods == Qt::NoModifier) {
            e->accept();
            if (!Settle()) return;
            Toggle();
            return;
        }
        const bool movedOnBefore = FMovedOn;
        FMovedOn = false;
        if (!isReadOnly() && IsSeparator(e)) {
            e->accept();
            FRunOpen = false;
            // After an automatic move the separator is already behind the user.
            if (movedOnBefore) return;
            if (FTyped) {
                NextTypedPart();
                return;
            }
            // A part the edit cannot hold (a year of fewer than four digits) is kept as typed.
            if (FRunStarted && Unfinished()) {
                const int section = currentSectionIndex();
                KeepTyped(FLastTyped && FLastTyped->Section == section ? FLastTyped->Text : lineEdit()->text(),
                          section);
                // A full part has moved on already.
                if (FTyped && !FMovedOn) NextTypedPart();
                FMovedOn = false;
                return;
            }
            // A separator in the last part ends the date.
            if (currentSectionIndex() >= sectionCount() - 1) {
                Settle();
                return;
            }
            NextPart();
            return;
        }
        if (!isReadOnly() && IsDigit(e)) {
            e->accept();
            if (FTyped)
                TypeIntoText(e->text()[0]);
            else
                TypeDigit(e);
            return;
        }
        // Any other key ends the date typed (what is typed next starts anew); a refused one takes it.
        if (!Settle()) {
            e->accept();
            return;
        }
        NewRun();
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !isReadOnly()) ShowPartial();
        QDateTimeEdit::keyPressEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override {
        NewRun();
        QDateTimeEdit::focusInEvent(e);
        WidenWhileFocused();
    }

    void focusOutEvent(QFocusEvent* e) override {
        if (!isReadOnly()) {
            // Left with what cannot be held: the date held before comes back, and the user is told
            // once the focus has moved.
            if (FRunStarted) {
                if (const std::optional<QString> refusal = Judge()) {
                    PutBack();
                    NewRun();
                    QTimer::singleShot(0, this, [this, message = *refusal] { Tell(message); });
                }
            }
            NewRun();
            ShowPartial();
        }
        FMovedOn = false;
        setDateTimeRange(FHeldMin, FHeldMax);
        QDateTimeEdit::focusOutEvent(e);
    }

private:
    // What the edit can show at all; the picker judges its own range itself.
    static QDateTime WidestMin() { return QDateTime(QDate(100, 1, 1), QTime(0, 0)); }
    static QDateTime WidestMax() { return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)); }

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

    // The digits a part is shown with when whole.
    int PartWidth(int index) const {
        return sectionAt(index) == YearSection ? 4 : sectionAt(index) == MSecSection ? 3 : 2;
    }

    // A digit typed into the part selected, or into the year when it belongs there: the third digit
    // of what is typed from a later part before any separator, or the second when the part cannot
    // take it (no day or month has it). A date whose last part the digit fills is judged.
    void TypeDigit(QKeyEvent* e) {
        if (!FRunStarted) {
            FRunStarted = true;
            FRunStart = dateTime();
            FRunSection = currentSectionIndex();
        }
        if (FRunOpen) FRun += e->text();
        const bool fromLater = FromLaterPart();
        if (fromLater && FRun.size() >= 3) {
            TypeRunIntoYear();
            return;
        }
        const int section = currentSectionIndex();
        const std::optional<QString> typed = WithDigit(section, e->text());
        const std::optional<TNotShown> notShown = EnterDigit(e);
        if (notShown && fromLater && FRun.size() == 2) {
            TypeRunIntoYear();
            return;
        }
        if (notShown) {
            KeepTyped(notShown->Text, notShown->Section);
            return;
        }
        if (typed && TypedWhole(*typed, section)) Settle();
    }

    // The digits are typed from a part after the year, before any separator: they may yet be a year.
    bool FromLaterPart() const {
        return FRunOpen && FRunSection > 0 && sectionCount() > 0 && sectionAt(0) == YearSection;
    }

    // The digits typed fill the last part (as typed: the edit shows "3" in a February's day as
    // "03" at once), and they cannot go to the year any more.
    bool TypedWhole(const QString& typed, int section) const {
        const int last = sectionCount() - 1;
        if (last < 0 || section != last || FromLaterPart()) return false;
        const QStringList runs = DigitRuns(typed);
        return section < runs.size() && runs[section].size() >= PartWidth(section);
    }

    // The digits typed so far go to the year of the date held before them.
    void TypeRunIntoYear() {
        const QString digits = FRun;
        FRunSection = 0;
        setDateTime(FRunStart);
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
        std::optional<QString> typed;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const QChar digit = digits[i];
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
            typed = WithDigit(currentSectionIndex(), QString(digit));
            if (const std::optional<TNotShown> notShown = EnterDigit(&key)) {
                KeepTyped(notShown->Text, notShown->Section);
                for (qsizetype j = i + 1; j < digits.size() && FTyped; ++j)
                    TypeIntoText(digits[j]);
                return;
            }
        }
        if (typed && TypedWhole(*typed, 0)) Settle();
    }

    // A digit the edit did not show as typed: the text the digit makes and the part it went to.
    struct TNotShown {
        QString Text;
        int Section = 0;
    };

    // The digit into the part selected, as the edit takes it. When the part then holds another
    // number than the one typed (the edit refused the digit, or made the day one the month has)
    // and the date typed cannot be held, the text as typed.
    std::optional<TNotShown> EnterDigit(QKeyEvent* e) {
        const int section = currentSectionIndex();
        const std::optional<QString> typed = WithDigit(section, e->text());
        QDateTimeEdit::keyPressEvent(e);
        if (typed && !ShownAsTyped(lineEdit()->text(), *typed, section) && Refusal(*typed))
            return TNotShown{*typed, section};
        if (typed) FLastTyped = TNotShown{*typed, section};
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
    // What stands between the runs of digits of a text: before the first, between each two and
    // after the last (one more than the runs).
    static QStringList Separators(const QString& text) {
        QStringList separators{QString()};
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!text[i].isDigit()) {
                separators.last() += text[i];
                continue;
            }
            while (i + 1 < text.size() && text[i + 1].isDigit())
                ++i;
            separators.append(QString());
        }
        return separators;
    }
    // The part of the text shown holds the number typed, with no digit dropped.
    static bool ShownAsTyped(const QString& shown, const QString& typed, int index) {
        const QStringList shownRuns = DigitRuns(shown), typedRuns = DigitRuns(typed);
        if (index < 0 || index >= typedRuns.size()) return true;
        if (index >= shownRuns.size()) return false;
        return PartNumber(shown, index) == PartNumber(typed, index) && shownRuns[index].size() >= typedRuns[index].size();
    }
    // The number of a part of the text (-1 when there is none).
    static int PartNumber(const QString& text, int index) {
        const QStringList runs = DigitRuns(text);
        return index >= 0 && index < runs.size() ? runs[index].left(6).toInt() : -1;
    }

    // The part with a digit typed into it: the digit alone when the part was selected (or is to be
    // typed anew), else the digit follows what it holds ("3" then "0" is 30, "03" then "0" too).
    QString PartWithDigit(int index, const QString& part, bool anew, const QString& digit) const {
        QString result = anew ? digit : part + digit;
        while (result.size() > PartWidth(index) && result.startsWith(u'0'))
            result.remove(0, 1);
        return result;
    }

    // The text as the digit typed into the part makes it.
    std::optional<QString> WithDigit(int index, const QString& digit) const {
        const QString text = lineEdit()->text();
        QStringList runs = DigitRuns(text);
        if (index < 0 || index >= runs.size() || runs.size() != sectionCount()) return std::nullopt;
        runs[index] = PartWithDigit(index, runs[index], lineEdit()->hasSelectedText(), digit);
        return Joined(Separators(text), runs);
    }
    static QString Joined(const QStringList& separators, const QStringList& parts) {
        QString result = separators.value(0);
        for (qsizetype i = 0; i < parts.size(); ++i)
            result += parts[i] + separators.value(i + 1);
        return result;
    }

    // A text read as a date: the date when the picker takes it, else why not (a date or time that
    // does not exist, or one outside the picker's range, as a message naming the text and the
    // range); neither when it does not read as a number for each part.
    struct TReading {
        std::optional<QDateTime> Value;
        std::optional<QString> Refusal;
    };
    TReading Read(const QString& text) const {
        QList<int> numbers;
        for (const QString& run : DigitRuns(text))
            numbers.append(run.left(6).toInt());
        if (numbers.size() != sectionCount()) return {};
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
                return {};
            }
        }
        // A day not shown is the held one, as far as the month has it (a month picker on the 31st).
        if (!(displayedSections() & DaySection) && QDate(year, month, 1).isValid())
            day = std::min(day, QDate(year, month, 1).daysInMonth());
        const QDate date(year, month, day);
        const QTime time(hour, minute, second, held.time().msec());
        if (!date.isValid() || !time.isValid()) return {std::nullopt, Refused(text, QStringLiteral("不存在"))};
        const QDateTime at(date, time);
        if (!Holds(at)) return {std::nullopt, Refused(text, QStringLiteral("超出范围"))};
        return {at, std::nullopt};
    }
    // The message naming the text as typed, why it is refused and the picker's range.
    QString Refused(const QString& text, const QString& why) const {
        const bool hasDate = displayedSections() & DateSections_Mask;
        const QString what = hasDate ? QStringLiteral("日期") : QStringLiteral("时间");
        return what + QStringLiteral("“%1”").arg(text) + why +
               QStringLiteral("，请输入 %1 至 %2 之间的%3！")
                   .arg(textFromDateTime(FHeldMin), textFromDateTime(FHeldMax), what);
    }
    std::optional<QString> Refusal(const QString& text) const { return Read(text).Refusal; }

    // Whether the text as it stands is no date the edit takes and no date with a part typed short
    // either (a year "0000" or "17").
    bool Unfinished() const {
        QString text = lineEdit()->text();
        int pos = lineEdit()->cursorPosition();
        return validate(text, pos) != QValidator::Acceptable && !PartialValue();
    }

    // Why the date typed cannot be the picker's date, naming it as typed; none when it can (the
    // date kept as text is then taken into the edit).
    std::optional<QString> Judge() {
        if (FTyped) {
            const QString text = Joined(FTypedSeparators, *FTyped);
            const TReading reading = Read(text);
            if (reading.Value) {
                FTyped.reset();
                setDateTime(*reading.Value);
                return std::nullopt;
            }
            return reading.Refusal.value_or(Refused(text, QStringLiteral("不存在")));
        }
        const QString text = lineEdit()->text();
        QString input = text;
        int pos = lineEdit()->cursorPosition();
        std::optional<QDateTime> value;
        if (validate(input, pos) == QValidator::Acceptable)
            value = dateTime();
        else
            value = PartialValue();
        if (value && Holds(*value)) return std::nullopt;
        return Read(text).Refusal.value_or(Refused(text, value ? QStringLiteral("超出范围") : QStringLiteral("不存在")));
    }

    // Ends the date typed since the picker was entered, clicked or typed anew: held when the picker
    // takes it, else refused. False when it was refused.
    bool Settle() {
        if (!FRunStarted) return true;
        if (const std::optional<QString> refusal = Judge()) {
            Refuse(*refusal);
            return false;
        }
        FollowText();
        NewRun();
        return true;
    }

    // The date held before the typing began comes back, to the picker too (it followed a part
    // typed short, which the edit itself does not take).
    void PutBack() {
        FTyped.reset();
        setDateTime(FRunStart);
        FollowText();
    }

    // The date held before the typing began comes back, its first part selected to be typed anew,
    // and the user is told why.
    void Refuse(const QString& message) {
        if (FRunStarted) PutBack();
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
        FLastTyped.reset();
        FRun.clear();
        FRunOpen = true;
        FRunStarted = false;
        FTyped.reset();
    }

    // The text typed is kept as text from here on, the part typed into it current: it moves on
    // when that part is full.
    void KeepTyped(const QString& text, int section) {
        FTyped = DigitRuns(text);
        FTypedSeparators = Separators(text);
        if (FTyped->size() != sectionCount()) {
            // Nothing to keep the parts in: the date is refused as it stands.
            FTyped.reset();
            Refuse(Refused(text, QStringLiteral("不存在")));
            return;
        }
        FTypedSection = std::clamp(section, 0, sectionCount() - 1);
        FTypedAnew = false;
        AfterTypedDigit();
    }

    // A digit into the date kept as text.
    void TypeIntoText(QChar digit) {
        QString& part = (*FTyped)[FTypedSection];
        part = PartWithDigit(FTypedSection, part, FTypedAnew, QString(digit));
        FTypedAnew = false;
        AfterTypedDigit();
    }

    // A full part moves on to the next one; the last one full ends the date.
    void AfterTypedDigit() {
        FMovedOn = false;
        if ((*FTyped)[FTypedSection].size() >= PartWidth(FTypedSection)) {
            if (FTypedSection >= sectionCount() - 1) {
                ShowTyped();
                Settle();
                return;
            }
            ++FTypedSection;
            FTypedAnew = true;
            FMovedOn = true;
        }
        ShowTyped();
    }

    // A separator in the date kept as text: the next part, or the end of the date in the last one.
    void NextTypedPart() {
        if (FTypedSection >= sectionCount() - 1) {
            Settle();
            return;
        }
        ++FTypedSection;
        FTypedAnew = true;
        ShowTyped();
    }

    // The edit shows the date kept as text, the part to be typed anew selected.
    void ShowTyped() {
        if (!FTyped) return;
        QLineEdit* edit = lineEdit();
        const QSignalBlocker quiet(edit);
        // Shown as typed: the edit's validator would make a day of 30 in February the 29th.
        const QValidator* validator = edit->validator();
        edit->setValidator(nullptr);
        edit->setText(Joined(FTypedSeparators, *FTyped));
        edit->setValidator(validator);
        qsizetype start = 0;
        for (int i = 0; i <= FTypedSection; ++i)
            start += FTypedSeparators.value(i).size() + (i < FTypedSection ? (*FTyped)[i].size() : 0);
        const qsizetype length = (*FTyped)[FTypedSection].size();
        if (FTypedAnew)
            edit->setSelection(static_cast<int>(start), static_cast<int>(length));
        else
            edit->setCursorPosition(static_cast<int>(start + length));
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
    // itself reports no change when the whole part comes back to the date it held before), as far
    // as it lies within the picker's range.
    void FollowText();
    // The edit shows the date of a part typed short (it would go back to the date before).
    void ShowPartial() {
        if (const std::optional<QDateTime> value = PartialValue(); value && Holds(*value)) setDateTime(*value);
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
    // The picker's range (the edit's own while it has no focus).
    QDateTime FHeldMin = WidestMin(), FHeldMax = WidestMax();
    // The last digit filled its part and the edit moved on to the next part by itself.
    bool FMovedOn = false;
    // What is being typed since the last click, entry or other key: its digits before any
    // separator, whether none was typed yet, the part it began in and the date held then.
    QString FRun;
    bool FRunOpen = true;
    bool FRunStarted = false;
    int FRunSection = 0;
    QDateTime FRunStart;
    // The text as the last digit typed made it, and the part it went to.
    std::optional<TNotShown> FLastTyped;
    // The date typed as text, once a part of it could not be shown as typed: its parts, what stands
    // between them, the part typed into and whether the next digit starts that part anew.
    std::optional<QStringList> FTyped;
    QStringList FTypedSeparators;
    int FTypedSection = 0;
    bool FTypedAnew = false;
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
    if (value == QtDateTime(FPicker->DateTime()) || !Holds(value)) return;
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
    QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [this, e](const QDateTime& dt) {
        // A date on the way to the one being typed, outside the picker's range, is not the picker's.
        if (!e->Holds(dt)) return;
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
    e->clearMinimumDateTime();
    e->clearMaximumDateTime();
    e->SetHeldRange(FMinDate != 0 ? QtDateTime(FMinDate) : e->minimumDateTime(),
                    FMaxDate != 0 ? QtDateTime(FMaxDate) : e->maximumDateTime());
    e->setDateTime(QtDateTime(FDateTime));
    e->WidenWhileFocused();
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
