/*
 * Stands in for the host of the preset and lock dialogs. Public fields set the language and link
 * state, and public containers record stores, recalls, sent commands, disconnects and shown texts
 * for tests to inspect. ShowMessage calls onMessage, so a test can act while a message box would
 * be open.
 */
#pragma once

#include "dialogs/lock/LockDialogHost.h"
#include "dialogs/presets/PresetDialogHost.h"
#include "lang/LanguageTables.h"
#include "model/LCmd.h"

#include <functional>
#include <string>
#include <vector>

#include <QStringList>

// Stands in for the main window behind the preset and lock dialogs: texts from the real language
// tables, everything else recorded.
class FakePresetLockHost : public PresetDialogHost, public LockDialogHost {
public:
    QString GetLangText(QStringView key) const override {
        return LanguageTables::Builtin().GetLangText(key, language);
    }
    bool IsLinkUp() const override { return linkUp; }

    void StorePreset(int index, const PresetNameBytes& name) override { stores.push_back({index, name}); }
    void RecallPreset(int n) override { recalls.push_back(n); }

    int GetDeviceId() const override { return 7; }
    void SendCmd(const LCmd& command, bool append) override { sent.push_back({command, append}); }
    bool IsLinkIdle() const override {
        // Mutable because it is counted inside a const query; every call adds one.
        ++linkIdleChecks;
        return linkIdle;
    }
    void Disconnect() override { ++disconnects; }
    void ShowInformation(const QString& text) override { information << text; }
    // The text is recorded before the callback runs, so the callback can already see it in
    // messages. The dialog argument is not used.
    void ShowMessage(const QString& text, QDialog&) override {
        messages << text;
        if (onMessage) {
            onMessage();
        }
    }

    struct Store {
        int index;
        PresetNameBytes name;
        // The defaulted equality lets tests compare whole store vectors directly.
        bool operator==(const Store&) const = default;
    };
    struct Sent {
        LCmd command;
        bool append;
    };

    QString language = QStringLiteral("English");
    bool linkUp = true;
    bool linkIdle = true;
    mutable int linkIdleChecks = 0;
    std::vector<Store> stores;
    std::vector<int> recalls;
    std::vector<Sent> sent;
    int disconnects = 0;
    QStringList information;
    QStringList messages;
    // Runs while a message box would be open.
    std::function<void()> onMessage;
};
