/*
 * Two thin adapters whose methods forward to TfmMain, its PresetExchange or its Conversation. Both
 * are QObject children of the main window, so Qt destroys them along with it. Only IsLinkIdle and
 * ShowMessage add logic of their own.
 */
#include "window/PresetLockAdapters.h"

#include "connection/Conversation.h"
#include "connection/PresetExchange.h"
#include "window/TfmMain.h"
#include "windowbase/CaptionRoom.h"

#include <QApplication>
#include <QMessageBox>

PresetDialogAdapter::PresetDialogAdapter(TfmMain& main) : QObject(&main), m_main(main) {}

QString PresetDialogAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}
bool PresetDialogAdapter::IsLinkUp() const {
    return m_main.IsLinkUp();
}
void PresetDialogAdapter::StorePreset(int index, const PresetNameBytes& name) {
    m_main.Presets().StorePreset(index, name);
}
void PresetDialogAdapter::RecallPreset(int n) {
    m_main.Presets().RecallPreset(n);
}

LockDialogAdapter::LockDialogAdapter(TfmMain& main) : QObject(&main), m_main(main) {}

QString LockDialogAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}
int LockDialogAdapter::GetDeviceId() const {
    return m_main.GetDeviceId();
}
bool LockDialogAdapter::IsLinkUp() const {
    return m_main.IsLinkUp();
}
void LockDialogAdapter::SendCmd(const LCmd& command, bool append) {
    m_main.SendCmd(command, append);
}
bool LockDialogAdapter::IsLinkIdle() const {
    const Link* link = m_main.GetConversation().OpenLink();
    // With no open link the answer is idle; otherwise the link must be neither busy nor holding
    // queued commands.
    return link == nullptr || (!link->IsBusy() && link->QueuedCount() == 0);
}
void LockDialogAdapter::Disconnect() {
    m_main.GetConversation().Disconnect();
}
void LockDialogAdapter::ShowInformation(const QString& text) {
    m_main.ShowInformation(text);
}
void LockDialogAdapter::ShowMessage(const QString& text, QDialog& owner) {
    if (!owner.isVisible()) {
        return; // its dialog closed already: the message has nobody to speak to
    }
    // It is parented to the dialog and titled like it, so the box sits over that dialog and not
    // over the main window.
    QMessageBox box(QMessageBox::Information, owner.windowTitle(), text, QMessageBox::Ok, &owner);
    box.setObjectName(QStringLiteral("MessageBox"));
    MakeRoomForCaption(box);
    // A box of a dialog that the lost link closed would be left over a window that is gone.
    QObject::connect(&owner, &QDialog::finished, &box, [&box] { box.done(QMessageBox::Ok); });
    // exec runs a nested event loop until Ok is clicked or the owner finishes.
    box.exec();
}
