/*
 * A user's click, arriving through the UserClick override, and Click from code run one handler;
 * painting draws the base face, then the caption and the focus mark.
 */
#include "controls/PushButton.h"

#include <QPainter>

PushButton::PushButton(QWidget* parent) : ButtonBase(parent) {}

void PushButton::Click() {
    // The handler runs from a local copy, so one that replaces itself through SetOnClick finishes
    // normally.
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
    PaintFace(painter);
    painter.setPen(CaptionColor());
    // A pressed button's caption sinks by a pixel, the usual push feedback.
    const QRect text = IsPressed() ? rect().translated(0, 1) : rect();
    painter.drawText(text, Qt::AlignCenter, GetCaption());
    PaintFocusMark(painter, QRectF(rect()));
}
