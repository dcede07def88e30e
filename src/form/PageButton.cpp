/*
 * Draws a page button as a rounded face and limits it, through a widget mask, to its face
 * rectangle, or to its whole rectangle while no valid face is set. The mask set in SetFaceRect
 * stays; resizes only renew the whole-rectangle mask.
 */
#include "form/PageButton.h"

#include "controls/ControlLook.h"

#include <QPainter>
#include <QRegion>

PageButton::PageButton(QWidget* parent) : BitmapButton(parent) {}

void PageButton::SetFaceRect(const QRect& face) {
    m_face = face;
    setMask(QRegion(m_face.isValid() ? m_face : rect()));
    update();
}

void PageButton::resizeEvent(QResizeEvent* event) {
    BitmapButton::resizeEvent(event);
    if (!m_face.isValid()) {
        setMask(QRegion(rect()));
    }
}

void PageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on pixel centres, so antialiasing keeps it
    // sharp.
    const QRectF face = QRectF(m_face.isValid() ? m_face : rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = IsDown() ? GetDownColor() : GetUpColor();
    // Pressed outranks hover. A disabled button is darkened again on top of whichever shade it
    // got.
    if (IsPressed()) {
        fill = fill.darker(125);
    } else if (IsHovered() && isEnabled()) {
        fill = fill.lighter(115);
    }
    if (!isEnabled()) {
        fill = fill.darker(140);
    }
    painter.setPen(QColor(look::kBorder));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 4, 4);
    if (IsDown()) {
        // The page shown carries a bright bar along its bottom edge, like a selected tab.
        painter.setPen(QPen(QColor(look::kAccent).lighter(130), 3));
        painter.drawLine(QPointF(face.left() + 5, face.bottom() - 2),
                         QPointF(face.right() - 5, face.bottom() - 2));
    }
    painter.setPen(CaptionColor());
    painter.drawText(face, Qt::AlignCenter, GetCaption());
    PaintFocusMark(painter, face);
}
