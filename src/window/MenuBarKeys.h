#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;
class QWidget;

// F10 hands the keyboard to the menu bar as desktops do: the first title opens, Left and Right
// step along every title, those without a menu of their own as well (Enter chooses one of them),
// and once the bar lets go - Escape, a command chosen, a click elsewhere - the keyboard goes back
// to the control that had it. While the keyboard is on the bar, its current title is lit, also
// with no menu open (Escape in a menu that Alt and a letter opened leaves the keyboard on its
// title; a second Escape leaves the bar).
class MenuBarKeys : public QObject {
public:
    // Lives as long as `bar`, as its child.
    explicit MenuBarKeys(QMenuBar& bar);

    // What F10 does.
    void Open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After the bar or one of its menus may have let go: once neither a menu nor a title holds the
    // keyboard, it goes back.
    void CheckLetGoLater();
    void CheckLetGo();

    QMenuBar& m_bar;
    QPointer<QWidget> m_returnTo; // the control that had the keyboard before F10
    bool m_holding = false;       // from F10 until the bar lets go
    bool m_titleChosen = false;   // a title without a menu was chosen: the turn ends though it stays current
};
