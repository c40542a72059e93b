#include "gui/qt/MessageBoxParts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The widest the toolkit's box lets itself grow on the screen it shows on (it wraps its text
// within): the whole screen on a small one, else the width less 480, at most 1000.
int ToolkitsWidestBox(const QMessageBox& box) {
    const QScreen* screen = box.screen();
    const int available = screen ? screen->availableGeometry().width() : 1024;
    return available <= 1024 ? available : std::min(available - 480, 1000);
}

// The room around a field's text: its frame, the document's margins, the cursor's width.
int FieldFrame(const QPlainTextEdit& field) {
    return 2 * field.frameWidth() + 2 * static_cast<int>(field.document()->documentMargin()) + 4;
}

} // namespace

void TMessageBoxWithParts::AddParts(const QString& commands, const QString& details) {
    // The details first: the box lays itself out anew when they are set.
    if (!details.isEmpty()) AddDetails(details);
    if (!commands.isEmpty()) AddCommands(commands);
}

void TMessageBoxWithParts::AddCommands(const QString& commands) {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!grid || !label || grid->indexOf(label) < 0) return;
    FCommands = new QPlainTextEdit(this);
    FCommands->setObjectName(QLatin1String(kCommandsFieldName));
    FCommands->setReadOnly(true);
    FCommands->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Never broken across lines: a command broken after "--" reads as two.
    FCommands->setLineWrapMode(QPlainTextEdit::NoWrap);
    FCommands->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // As high as its lines: nothing to scroll up or down.
    FCommands->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FCommands->setPlainText(commands);
    FCommands->setAccessibleName(QString::fromUtf8(kCommandsName));
    const QFontMetrics metrics(FCommands->font());
    const QStringList lines = commands.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    FCommandsLines = static_cast<int>(lines.size());
    // Within the toolkit's own limit (beside the icon), which it would otherwise cut the field at;
    // FitCommands widens the box beyond it once shown.
    FCommands->setMinimumWidth(std::min(widest + FieldFrame(*FCommands), ToolkitsWidestBox(*this) - 120));
    FCommands->setFixedHeight(FCommandsLines * metrics.lineSpacing() + FieldFrame(*FCommands) +
                              FCommands->horizontalScrollBar()->sizeHint().height());
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->addWidget(FCommands, row + rows, column);
}

void TMessageBoxWithParts::AddDetails(const QString& details) {
    const QList<QAbstractButton*> before = buttons();
    setDetailedText(details);
    QAbstractButton* toggle = nullptr;
    for (QAbstractButton* button : buttons())
        if (!before.contains(button)) toggle = button;
    auto* field = findChild<QTextEdit*>();
    if (field) {
        field->setObjectName(QLatin1String(kDetailsFieldName));
        field->setAccessibleName(QString::fromUtf8(kShowDetailsCaption));
    }
    if (!toggle || !field) return;
    toggle->setText(QString::fromUtf8(kShowDetailsCaption));
    // Wide enough for either caption (the box sizes it for the toolkit's own).
    const QFontMetrics metrics(toggle->font());
    toggle->setMinimumWidth(std::max(toggle->sizeHint().width(),
                                     metrics.horizontalAdvance(QString::fromUtf8(kHideDetailsCaption)) + 24));
    // Once the box has toggled the details (and captioned the button in the toolkit's words), the
    // caption says what a press does next.
    const QPointer<QTextEdit> shown(field);
    QObject::connect(toggle, &QAbstractButton::clicked, this, [this, toggle, shown] {
        QTimer::singleShot(0, this, [this, toggle, shown] {
            toggle->setText(QString::fromUtf8(shown && shown->isVisibleTo(this) ? kHideDetailsCaption
                                                                                : kShowDetailsCaption));
            FitCommands();
        });
    });
}

bool TMessageBoxWithParts::event(QEvent* e) {
    const bool handled = QMessageBox::event(e);
    if (e->type() == QEvent::LayoutRequest) FitCommands();
    return handled;
}

void TMessageBoxWithParts::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);
    FitCommands();
}

void TMessageBoxWithParts::FitCommands() {
    if (!FCommands || !isVisible()) return;
    layout()->activate();
    // As wide as the commands need, as far as the screen gives room.
    const QScreen* shownOn = screen();
    const int room = (shownOn ? shownOn->availableGeometry().width() : 1024) - 40;
    // The field's widest line as its document lays it out, and the field's frame around it.
    const int fieldWidth = static_cast<int>(std::ceil(FCommands->document()->size().width())) +
                           FCommands->width() - FCommands->viewport()->width() + 1;
    const int around = width() - FCommands->width();
    const int boxWidth = std::min(std::max(width(), around + fieldWidth), std::max(room, width()));
    const bool scrolled = boxWidth - around < fieldWidth;
    FCommands->setFixedHeight(FCommandsLines * QFontMetrics(FCommands->font()).lineSpacing() +
                              FieldFrame(*FCommands) +
                              (scrolled ? FCommands->horizontalScrollBar()->sizeHint().height() : 0));
    layout()->activate();
    const int boxHeight = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(boxWidth)
                                                        : layout()->totalMinimumSize().height();
    if (boxWidth != width() || boxHeight != height()) {
        // Widened about the middle the box was placed at, within the screen.
        if (FMiddle < 0) FMiddle = x() + width() / 2;
        const QRect area = shownOn ? shownOn->availableGeometry() : QRect(0, 0, room + 40, boxHeight);
        const int left = std::max(area.left(), std::min(FMiddle - boxWidth / 2, area.right() + 1 - boxWidth));
        setFixedSize(boxWidth, boxHeight);
        if (left != x()) move(left, y());
    }
    // The sizes set ask for a layout again, which would set the toolkit's size back.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}
