#pragma once

#include "controls/ButtonBase.h"

#include <functional>

// A plain push button (equaliser reset, bypass): a click by the user, or Click() from code, runs
// the click handler; the button keeps no state.
class PushButton : public ButtonBase {
    Q_OBJECT

public:
    using ClickHandler = std::function<void(PushButton& sender)>;

    explicit PushButton(QWidget* parent = nullptr);

    void Click();
    void SetOnClick(ClickHandler handler) { m_onClick = std::move(handler); }

protected:
    void UserClick() override;
    void paintEvent(QPaintEvent* event) override;

private:
    ClickHandler m_onClick;
};
