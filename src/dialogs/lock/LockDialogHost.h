#pragma once

#include <QString>
#include <QStringView>

class LCmd;
class QDialog;

// What the lock setup and unlock dialogs need of the main window and its conversation.
class LockDialogHost {
public:
    virtual ~LockDialogHost() = default;

    virtual QString GetLangText(QStringView key) const = 0;
    // The address of every command (DeviceId).
    virtual int GetDeviceId() const = 0;
    virtual bool IsLinkUp() const = 0;
    // Frames the command and hands it to the open link; nothing happens without one.
    virtual void SendCmd(const LCmd& command, bool append) = 0;
    // True once every request handed to the link has been written and answered or given up
    // (and without a link): nothing of ours is waiting to go out.
    virtual bool IsLinkIdle() const = 0;
    // Ends the connection.
    virtual void Disconnect() = 0;
    // fmInformation with that text, modally.
    virtual void ShowInformation(const QString& text) = 0;
    // A plain message box with that text and an OK button, modally, over `owner`, the dialog it
    // belongs to: it closes when the owner closes (as when the link is lost).
    virtual void ShowMessage(const QString& text, QDialog& owner) = 0;

protected:
    LockDialogHost() = default;
    LockDialogHost(const LockDialogHost&) = default;
    LockDialogHost& operator=(const LockDialogHost&) = default;
};
