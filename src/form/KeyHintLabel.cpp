/*
 * Lays out and paints a key hint. HintLines splits the caption at runs of three or more whitespace
 * characters and packs the items greedily into lines. Lines applies it to the current text, font
 * and contents width, and paintEvent draws those lines itself.
 */
#include "form/KeyHintLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

QStringList KeyHintLabel::HintLines(const QString& text, const QFontMetrics& metrics, int width) {
    static const QRegularExpression gap(QStringLiteral("\\s{3,}"));
    QStringList lines;
    QString line;
    qsizetype from = 0;
    QString separator;
    // Each item joins the current line with the gap that stood before it in the text. An item too
    // wide even on its own still gets a line of its own, unsplit.
    const auto add = [&](const QString& item) {
        if (item.isEmpty()) {
            return;
        }
        if (line.isEmpty()) {
            line = item;
        } else if (const QString joined = line + separator + item;
                   metrics.horizontalAdvance(joined) <= width) {
            line = joined;
        } else {
            lines << line;
            line = item;
        }
    };
    for (auto it = gap.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // separator is set after add, so the next item is joined with this match's gap. Empty
        // pieces, such as one before a leading gap, are dropped.
        add(text.mid(from, match.capturedStart() - from));
        separator = match.captured();
        from = match.capturedEnd();
    }
    add(text.mid(from));
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines;
}

QStringList KeyHintLabel::Lines() const {
    return HintLines(text(), fontMetrics(), contentsRect().width());
}

void KeyHintLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    const QStringList lines = Lines();
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.height();
    const int total = lineHeight * static_cast<int>(lines.size());
    const QRect area = contentsRect();
    int top = area.top();
    // The lines are centred or bottom-aligned as one block. When they are taller than the
    // contents, area.height() - total is negative and top moves above the contents.
    if (alignment() & Qt::AlignVCenter) {
        top += (area.height() - total) / 2;
    } else if (alignment() & Qt::AlignBottom) {
        top += area.height() - total;
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), top, area.width(), lineHeight), horizontal | Qt::AlignVCenter,
                         line);
        top += lineHeight;
    }
}
