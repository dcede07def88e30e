/*
 * Draws a button face with a round lamp at its left and the caption centred in the rest.
 * ButtonBase supplies the face, caption colour and focus mark. A user click flips the lamp state
 * before running the click handler, so the handler reads the new state.
 */
#include "controls/LampButton.h"

#include "controls/ControlLook.h"

#include <algorithm>

#include <QPainter>

namespace {
constexpr int kLampDiameter = 10;
constexpr int kLampMargin = 8;
} // namespace

LampButton::LampButton(QWidget* parent) : ButtonBase(parent), m_lampColor(look::kLampOn) {}

void LampButton::SetActive(bool active) {
    // Repaints only on a real change.
    if (active != m_active) {
        m_active = active;
        update();
    }
}

void LampButton::SetLampColor(const QColor& color) {
    m_lampColor = color;
    update();
}

void LampButton::Click() {
    // The handler is copied so it can replace itself while running.
    if (auto handler = m_onClick) {
        handler(*this);
    }
}

QSize LampButton::sizeHint() const {
    const QSize base = ButtonBase::sizeHint();
    // Room for the lamp: a base hint 80 px wide becomes 98.
    return QSize(base.width() + kLampDiameter + kLampMargin, base.height());
}

void LampButton::UserClick() {
    // Flipped first so the click handler reads the new state.
    SetActive(!m_active);
    Click();
}

void LampButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintFace(painter);

    // The lamp shrinks on short buttons: a 14 px tall button gets an 8 px lamp.
    const qreal diameter = std::min<qreal>(kLampDiameter, height() - 6);
    const QRectF lamp(kLampMargin, (height() - diameter) / 2.0, diameter, diameter);
    QColor lampColor = m_active ? m_lampColor : QColor(look::kLampOff);
    if (!isEnabled()) {
        lampColor = lampColor.darker(150);
    }
    if (m_active && isEnabled()) {
        // A soft halo, so a lit lamp reads at a glance.
        QColor halo = m_lampColor;
        // A translucent ring 3 px wider on every side than the lamp.
        halo.setAlpha(70);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(lamp.adjusted(-3, -3, 3, 3));
    }
    painter.setPen(QColor(look::kBorder));
    painter.setBrush(lampColor);
    painter.drawEllipse(lamp);

    // The caption starts 4 px right of the lamp: with a 10 px lamp it starts at x 22.
    const QRect text = rect().adjusted(static_cast<int>(lamp.right()) + 4, 0, -4, 0);
    painter.setPen(CaptionColor());
    painter.drawText(text, Qt::AlignCenter, GetCaption());
    PaintFocusMark(painter, QRectF(rect()));
}
