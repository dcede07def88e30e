/*
 * Holds a pixmap and paints it scaled to fit and centred; a null pixmap paints nothing.
 */
#include "form/Picture.h"

#include <QPainter>

Picture::Picture(QWidget* parent) : QWidget(parent) {}

void Picture::SetPixmap(const QPixmap& pixmap) {
    m_pixmap = pixmap;
    update();
}

void Picture::paintEvent(QPaintEvent*) {
    if (m_pixmap.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = m_pixmap.size().scaled(this->size(), Qt::KeepAspectRatio);
    // A 200 x 100 pixmap in a 50 x 50 picture is drawn 50 x 25 with its top at 12.
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, m_pixmap);
}
