#include "controls/PushButton.h"

#include "controls/ControlLook.h"

#include <QPainter>

PushButton::PushButton(QWidget* parent) : ButtonBase(parent) {}

void PushButton::Click() {
    if (auto handler = m_onClick) {
        handler(*this);
    }
}

void PushButton::UserClick() {
    Click();
}

void PushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor face(look::kFace);
    if (IsPressed()) {
        face = QColor(look::kFacePressed);
    } else if (IsHovered() && isEnabled()) {
        face = QColor(look::kFaceHover);
    }
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(look::kBorder));
    painter.setBrush(face);
    painter.drawRoundedRect(box, look::kCornerRadius, look::kCornerRadius);
    painter.setPen(CaptionColor());
    // A pressed button's caption sinks by a pixel, the usual push feedback.
    const QRect text = IsPressed() ? rect().translated(0, 1) : rect();
    painter.drawText(text, Qt::AlignCenter, GetCaption());
}
