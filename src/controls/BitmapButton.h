#pragma once

#include "controls/ButtonBase.h"

#include <functional>

#include <QColor>

// A flat two-state button: pages, delay units, band buttons, link rows, mute and polarity.
// - SetDown() from code runs no handler. SetDown(true) on a button with GroupIndex > 0 releases
//   the buttons of the same GroupIndex under the same parent (silently too); SetDown(false) always
//   releases, whatever AllowAllUp says.
// - A click by the user first updates Down, then runs the click handler:
//     GroupIndex 0, AllowAllUp false: a plain button, Down stays as it is;
//     GroupIndex 0, AllowAllUp true:  a lone toggle, Down flips;
//     GroupIndex > 0: an up button goes down and its group's other buttons go up; a down button
//     goes up only when AllowAllUp is set (a group of one with AllowAllUp is a toggle).
//   The handler runs on every click, also when nothing changed.
// - Click() from code runs the handler only; Down stays. It runs also while the button is disabled
//   or hidden, as code that "presses and clicks" a button expects.
class BitmapButton : public ButtonBase {
    Q_OBJECT

public:
    using ClickHandler = std::function<void(BitmapButton& sender)>;

    explicit BitmapButton(QWidget* parent = nullptr);

    bool IsDown() const { return m_down; }
    void SetDown(bool down);
    int GetGroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int groupIndex) { m_groupIndex = groupIndex; }
    bool GetAllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allowAllUp) { m_allowAllUp = allowAllUp; }

    QColor GetUpColor() const { return m_upColor; }
    void SetUpColor(const QColor& color);
    QColor GetDownColor() const { return m_downColor; }
    void SetDownColor(const QColor& color);

    void Click();
    void SetOnClick(ClickHandler handler) { m_onClick = std::move(handler); }

protected:
    void UserClick() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ReleaseGroupSiblings();

    bool m_down = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    QColor m_upColor;
    QColor m_downColor;
    ClickHandler m_onClick;
};
