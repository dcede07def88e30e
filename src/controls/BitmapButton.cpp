/*
 * Paints a two-state button and keeps its Down state, its exclusivity among same-group siblings
 * and its click handler. UserClick turns a user click into a SetDown call chosen by GroupIndex and
 * AllowAllUp, then calls Click. SetDown releases the siblings before it changes its own state.
 */
#include "controls/BitmapButton.h"

#include "controls/ControlLook.h"

#include <QPainter>

BitmapButton::BitmapButton(QWidget* parent)
    : ButtonBase(parent), m_upColor(look::kFace), m_downColor(look::kFaceDown) {}

void BitmapButton::SetDown(bool down) {
    // The siblings are released even when this button is already down.
    if (down && m_groupIndex > 0) {
        ReleaseGroupSiblings();
    }
    if (down != m_down) {
        m_down = down;
        update();
    }
}

void BitmapButton::SetUpColor(const QColor& color) {
    m_upColor = color;
    update();
}

void BitmapButton::SetDownColor(const QColor& color) {
    m_downColor = color;
    update();
}

void BitmapButton::Click() {
    // The handler is copied to a local first, so a handler that replaces itself through SetOnClick
    // does not destroy the function that is running.
    if (auto handler = m_onClick) {
        handler(*this);
    }
}

void BitmapButton::UserClick() {
    if (m_groupIndex == 0) {
        if (m_allowAllUp) {
            SetDown(!m_down);
        }
    } else if (!m_down) {
        SetDown(true);
    } else if (m_allowAllUp) {
        SetDown(false);
    }
    Click();
}

void BitmapButton::ReleaseGroupSiblings() {
    QObject* parent = parentWidget();
    if (parent == nullptr) {
        return;
    }
    const auto siblings = parent->findChildren<BitmapButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (BitmapButton* sibling : siblings) {
        if (sibling != this && sibling->m_groupIndex == m_groupIndex && sibling->m_down) {
            // The sibling's state is written directly, not through SetDown, so no further group
            // pass starts and no handler runs.
            sibling->m_down = false;
            sibling->update();
        }
    }
}

void BitmapButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor face = m_down ? m_downColor : m_upColor;
    if (IsPressed()) {
        // Pressed darkens and hovered lightens, and the disabled darkening comes on top: a
        // disabled down button paints its down colour at darker(140).
        face = face.darker(125);
    } else if (IsHovered() && isEnabled()) {
        face = face.lighter(112);
    }
    if (!isEnabled()) {
        face = face.darker(140);
    }
    // The half-pixel inset puts the 1 px border on pixel centres, so the antialiased outline stays
    // sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(look::kBorder));
    painter.setBrush(face);
    painter.drawRoundedRect(box, look::kCornerRadius, look::kCornerRadius);
    if (m_down) {
        // A thin light rim at the bottom edge marks the down state even in custom colours.
        painter.setPen(QPen(face.lighter(150), 2));
        painter.drawLine(QPointF(box.left() + 3, box.bottom() - 1.5),
                         QPointF(box.right() - 3, box.bottom() - 1.5));
    }
    painter.setPen(CaptionColor());
    painter.drawText(rect(), Qt::AlignCenter, GetCaption());
    PaintFocusMark(painter, box);
}
