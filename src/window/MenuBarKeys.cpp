#include "window/MenuBarKeys.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>

namespace {

// The application's look lights a title only while its menu is open. With the keyboard on the bar
// and no menu open - Escape after Alt and a letter or F10, or a title without a menu - the
// current title is lit the same way, so that the keyboard's place shows.
class KeyboardTitleStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected) &&
            widget != nullptr && widget->hasFocus()) {
            QStyleOptionMenuItem lit = *item;
            lit.state |= State_Sunken;
            QProxyStyle::drawControl(element, &lit, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

MenuBarKeys::MenuBarKeys(QMenuBar& bar) : QObject(&bar), m_bar(bar) {
    m_bar.installEventFilter(this);
    auto* style = new KeyboardTitleStyle(QApplication::style()->name());
    style->setParent(&m_bar);
    m_bar.setStyle(style);
    // A menu closing may end the bar's turn (a command chosen, Escape twice) or only step to the
    // next title; which one shows once the events of the step have run.
    for (QMenu* menu : m_bar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        connect(menu, &QMenu::aboutToHide, this, &MenuBarKeys::CheckLetGoLater);
    }
    // A title without a menu chosen by Enter stays lit on the bar; choosing it ends the bar's turn.
    connect(&m_bar, &QMenuBar::triggered, this, [this](QAction* action) {
        if (action->menu() == nullptr && m_bar.actions().contains(action)) {
            m_titleChosen = true;
        }
        CheckLetGoLater();
    });
}

void MenuBarKeys::Open() {
    QAction* first = nullptr;
    for (QAction* action : m_bar.actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            first = action;
            break;
        }
    }
    if (first == nullptr) {
        return;
    }
    if (!m_holding) {
        QWidget* had = m_bar.window()->focusWidget();
        m_returnTo = had != &m_bar ? had : nullptr;
        m_holding = true;
    }
    m_titleChosen = false;
    // With the keyboard on the bar, the arrow keys reach it also while a title without a menu is
    // the current one.
    m_bar.setFocus(Qt::MenuBarFocusReason);
    m_bar.setActiveAction(first);
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_bar && event->type() == QEvent::FocusOut) {
        CheckLetGoLater();
    }
    return QObject::eventFilter(watched, event);
}

void MenuBarKeys::CheckLetGoLater() {
    if (m_holding) {
        QTimer::singleShot(0, this, &MenuBarKeys::CheckLetGo);
    }
}

void MenuBarKeys::CheckLetGo() {
    if (!m_holding || QApplication::activePopupWidget() != nullptr) {
        return; // a menu of the bar is open
    }
    const bool onBar = m_bar.window()->focusWidget() == &m_bar;
    if (onBar && m_bar.activeAction() != nullptr && !m_titleChosen) {
        return; // stepping along the titles
    }
    m_holding = false;
    QWidget* now = m_bar.window()->focusWidget();
    if (now == nullptr || now == &m_bar) {
        if (m_returnTo != nullptr && m_returnTo->isVisible() && m_returnTo->isEnabled()) {
            m_returnTo->setFocus(Qt::MenuBarFocusReason);
        } else if (onBar) {
            m_bar.clearFocus();
        }
    }
    if (m_bar.activeAction() != nullptr) {
        m_bar.setActiveAction(nullptr); // no title left lit
    }
    m_returnTo = nullptr;
}
