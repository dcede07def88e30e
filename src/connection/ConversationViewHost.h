#pragma once

#include <QString>

// Where the conversation shows the connection's state on the main window: the status and
// interface labels, the link button rzbMenuLink, the Connect menu, the caption, and the window
// itself while an exchange must not be disturbed. Every call comes on the user-interface thread.
class ConversationViewHost {
public:
    virtual ~ConversationViewHost() = default;

    // lbStatus: the USB device state ("Detect HID", "OffLine").
    virtual QString GetStatusText() const = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // lbConInterface: the port path, "USB" or "NET" while online; empty otherwise.
    virtual void SetInterfaceText(const QString& text) = 0;
    virtual void SetLinkButtonText(const QString& text) = 0;
    virtual void SetLinkButtonDown(bool down) = 0;
    // Enables or disables the link button and the Connect menu together.
    virtual void SetLinkControlsEnabled(bool enabled) = 0;
    virtual void SetConnectMenuCaption(const QString& text) = 0;
    // Caption := TitleText, a blank and VersionText.
    virtual void ResetCaption() = 0;
    virtual bool IsMainWindowVisible() const = 0;
    virtual void SetMainWindowEnabled(bool enabled) = 0;

protected:
    ConversationViewHost() = default;
    ConversationViewHost(const ConversationViewHost&) = default;
    ConversationViewHost& operator=(const ConversationViewHost&) = default;
};
