/*
 * Puts the connection's state on the main window's form. Each setter looks up a control under the
 * form root by its object name and changes it only if it is found. The status text is also kept in
 * a member, so it can still be read back when the form has no lbStatus. Enabling and disabling the
 * link controls also tracks keyboard focus across a disable and enable pair, so that focus can
 * return to the link button. Level-meter inputs combine the channel callback with the
 * compressor-ratio positions read from the form.
 */
#include "window/ConversationView.h"

#include "controls/ControlText.h"
#include "controls/Controls.h"
#include "controls/FindControl.h"
#include "model/Channels.h"
#include "model/ValueCodes.h"
#include "plot/widgets/LProgressBar.h"
#include "window/MenuMnemonic.h"

#include <QAction>
#include <QLabel>
#include <QWidget>

ConversationView::ConversationView(QWidget& mainWindow, QWidget& formRoot,
                                   const QHash<QString, QAction*>& menuItems,
                                   std::function<LevelMeterInputs()> channels)
    : m_mainWindow(mainWindow), m_formRoot(formRoot), m_menuItems(menuItems),
      m_channels(std::move(channels)) {}

// The label's own text wins when the form has one; m_statusText answers only without it.
QString ConversationView::GetStatusText() const {
    if (auto* label = FindControl<QLabel>(&m_formRoot, u"lbStatus")) {
        return label->text();
    }
    return m_statusText;
}

void ConversationView::SetStatusText(const QString& text) {
    // Stored first, so GetStatusText returns this text even when the form lacks the label.
    m_statusText = text;
    if (auto* label = FindControl<QWidget>(&m_formRoot, u"lbStatus")) {
        SetControlCaption(label, text);
    }
}

void ConversationView::SetInterfaceText(const QString& text) {
    if (auto* label = FindControl<QWidget>(&m_formRoot, u"lbConInterface")) {
        SetControlCaption(label, text);
    }
}

void ConversationView::SetLinkButtonText(const QString& text) {
    if (auto* button = FindControl<BitmapButton>(&m_formRoot, u"rzbMenuLink")) {
        button->SetCaption(text);
    }
}

void ConversationView::SetLinkButtonDown(bool down) {
    if (auto* button = FindControl<BitmapButton>(&m_formRoot, u"rzbMenuLink")) {
        button->SetDown(down);
    }
}

void ConversationView::SetLinkControlsEnabled(bool enabled) {
    if (auto* button = FindControl<BitmapButton>(&m_formRoot, u"rzbMenuLink")) {
        // A disabled button gives the keyboard to the next control of the page, where the next
        // arrow key would change a value the user is not looking at. The keyboard comes back to the
        // button with it enabled, unless the user has put it elsewhere meanwhile.
        QWidget* window = button->window();
        // True only on an enabled-to-disabled change while the button has focus; disabling a
        // button that is already disabled keeps the earlier record.
        const bool hadKeyboard = !enabled && button->isEnabled() && window->focusWidget() == button;
        button->setEnabled(enabled);
        if (hadKeyboard) {
            m_linkGaveKeyboard = true;
            // Read after setEnabled(false), so this is the widget that took focus from the button;
            // the QPointer becomes null if that widget is destroyed.
            m_keyboardAfterLink = window->focusWidget();
        } else if (enabled && m_linkGaveKeyboard) {
            m_linkGaveKeyboard = false;
            // Focus comes back only if it is still on that widget; if the user moved it, the flag
            // is cleared and focus stays where it is.
            if (window->focusWidget() == m_keyboardAfterLink.data()) {
                button->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    // Looked up separately from the button, so the Connect item follows the enabled state even
    // when the form has no rzbMenuLink.
    if (QAction* item = MenuItem(QStringLiteral("Connect"))) {
        item->setEnabled(enabled);
    }
}

void ConversationView::SetConnectMenuCaption(const QString& text) {
    if (QAction* item = MenuItem(QStringLiteral("Connected"))) {
        menumnemonic::SetCaption(*item, text);
    }
}

void ConversationView::ResetCaption() {
    // Title and version are Latin-1 constants joined by a single space.
    m_mainWindow.setWindowTitle(
        QString::fromLatin1(TitleText.data(), static_cast<qsizetype>(TitleText.size())) + QLatin1Char(' ') +
        QString::fromLatin1(VersionText.data(), static_cast<qsizetype>(VersionText.size())));
}

bool ConversationView::IsMainWindowVisible() const {
    return m_mainWindow.isVisible();
}

void ConversationView::SetMainWindowEnabled(bool enabled) {
    m_mainWindow.setEnabled(enabled);
}

bool ConversationView::SetMeterPosition(std::string_view name, int position) {
    // The name is read as Latin-1 bytes and used as an object name.
    const QString key = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    auto* meter = FindControl<LProgressBar>(&m_formRoot, key);
    // False tells the caller that the form has no meter of that name.
    if (meter == nullptr) {
        return false;
    }
    meter->SetPosition(position);
    return true;
}

LevelMeterInputs ConversationView::GetLevelMeterInputs() const {
    // An empty callback yields default inputs; the ratio positions below are filled in either way.
    LevelMeterInputs inputs = m_channels ? m_channels() : LevelMeterInputs{};
    for (int n = 0; n < kOutputCount; ++n) {
        // The names run from udCompRatioOut1 up to kOutputCount. For example, n = 0 looks up
        // udCompRatioOut1 and stores its position at index 0. A missing control leaves that index
        // as the callback set it.
        const QString name = QStringLiteral("udCompRatioOut%1").arg(n + 1);
        if (auto* ratio = FindControl<UpDown>(&m_formRoot, name)) {
            inputs.compRatioIndex[static_cast<size_t>(n)] = ratio->GetPosition();
        }
    }
    return inputs;
}
