#pragma once

#include "controls/ButtonBase.h"

#include <functional>

#include <QColor>
#include <QRectF>

// A button with a lamp that a click switches on and off (curve overlays, "show all").
// A click by the user flips Active, then runs the click handler, which reads the new state.
// SetActive() from code runs nothing; Click() from code runs the handler only.
class LampButton : public ButtonBase {
    Q_OBJECT

public:
    using ClickHandler = std::function<void(LampButton& sender)>;

    explicit LampButton(QWidget* parent = nullptr);

    bool IsActive() const { return m_active; }
    void SetActive(bool active);
    QColor GetLampColor() const { return m_lampColor; }
    void SetLampColor(const QColor& color);

    void Click();
    void SetOnClick(ClickHandler handler) { m_onClick = std::move(handler); }

    QSize sizeHint() const override;
    QRect CaptionArea() const override;

protected:
    void UserClick() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF LampRect() const;

    bool m_active = false;
    QColor m_lampColor;
    ClickHandler m_onClick;
};
