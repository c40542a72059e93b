#include "gui/qt/GroupFrame.h"

#include <QPaintEvent>
#include <QStylePainter>
#include <qdrawutil.h>

namespace {

// The title's distance from the frame's left edge and the room around its text.
constexpr int TitleIndent = 8;
constexpr int TitlePadding = 2;

} // namespace

void TGroupFrame::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const QString text = title();
    const QFontMetrics metrics = fontMetrics();
    QRect frameRect = rect();
    QRect titleRect;
    if (!text.isEmpty()) {
        frameRect.setTop(metrics.height() / 2);
        titleRect =
            QRect(TitleIndent, 0, metrics.horizontalAdvance(text) + 2 * TitlePadding, metrics.height());
    }
    // An etched line: a shadow line with a light one beside it. The style's own group frame
    // would be moved down by its title again.
    painter.save();
    if (!titleRect.isEmpty()) painter.setClipRegion(QRegion(rect()).subtracted(titleRect));
    qDrawShadeRect(&painter, frameRect, palette(), true, 1, 0);
    painter.restore();
    if (!titleRect.isEmpty())
        painter.drawItemText(titleRect.adjusted(TitlePadding, 0, -TitlePadding, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                             text, QPalette::WindowText);
}
