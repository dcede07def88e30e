#pragma once

#include "dialogs/lock/LockDialogHost.h"
#include "dialogs/presets/PresetDialogHost.h"

#include <QObject>

class TfmMain;

// The main window's side of the preset and lock dialogs: one small object per host interface,
// forwarding to the preset exchange and the conversation. Children of the main window, made with
// the dialogs.

class PresetDialogAdapter : public QObject, public PresetDialogHost {
public:
    explicit PresetDialogAdapter(TfmMain& main);

    QString GetLangText(QStringView key) const override;
    bool IsLinkUp() const override;
    void StorePreset(int index, const PresetNameBytes& name) override;
    void RecallPreset(int n) override;

private:
    TfmMain& m_main;
};

class LockDialogAdapter : public QObject, public LockDialogHost {
public:
    explicit LockDialogAdapter(TfmMain& main);

    QString GetLangText(QStringView key) const override;
    int GetDeviceId() const override;
    bool IsLinkUp() const override;
    void SendCmd(const LCmd& command, bool append) override;
    bool IsLinkIdle() const override;
    void Disconnect() override;
    void ShowInformation(const QString& text) override;
    // A message box over its dialog; it goes when the dialog closes.
    void ShowMessage(const QString& text, QDialog& owner) override;

private:
    TfmMain& m_main;
};
