#pragma once

#include "connection/ConversationViewHost.h"
#include "connection/LevelMeterHost.h"

#include <functional>

#include <QHash>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

// The connection's view on the main window: lbStatus, lbConInterface, the link button
// rzbMenuLink, the Connect menu, the caption, the level meters, and the window's enabled state.
// It works on the form's named controls; a control that is not there is skipped.
class ConversationView final : public ConversationViewHost, public LevelMeterHost {
public:
    // channels: the channels chosen on the gate, compressor and limiter pages (the meters add the
    // compressor-ratio positions from the form).
    ConversationView(QWidget& mainWindow, QWidget& formRoot, const QHash<QString, QAction*>& menuItems,
                     std::function<LevelMeterInputs()> channels);

    // ConversationViewHost
    QString GetStatusText() const override;
    void SetStatusText(const QString& text) override;
    void SetInterfaceText(const QString& text) override;
    void SetLinkButtonText(const QString& text) override;
    void SetLinkButtonDown(bool down) override;
    void SetLinkControlsEnabled(bool enabled) override;
    void SetConnectMenuCaption(const QString& text) override;
    void ResetCaption() override;
    bool IsMainWindowVisible() const override;
    void SetMainWindowEnabled(bool enabled) override;

    // LevelMeterHost
    bool SetMeterPosition(std::string_view name, int position) override;
    LevelMeterInputs GetLevelMeterInputs() const override;

private:
    QAction* MenuItem(const QString& name) const { return m_menuItems.value(name, nullptr); }

    QWidget& m_mainWindow;
    QWidget& m_formRoot;
    const QHash<QString, QAction*>& m_menuItems;
    std::function<LevelMeterInputs()> m_channels;
    // What lbStatus says while the form has no such label.
    QString m_statusText;
    // The link button had the keyboard when it was disabled, and this control took it then.
    bool m_linkGaveKeyboard = false;
    QPointer<QWidget> m_keyboardAfterLink;
};
