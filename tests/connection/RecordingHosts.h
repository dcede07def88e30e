#pragma once

#include "connection/ConversationStateHost.h"
#include "connection/ConversationViewHost.h"
#include "connection/ConversationWindowsHost.h"
#include "connection/LevelMeterHost.h"
#include "connection/windows/ConnectWindowPart.h"
#include "connection/windows/TfmHidData.h"
#include "connection/windows/TfmProcess.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

// Small recording fakes, one per host the conversation reaches. Each records what it is asked to
// do in public fields; modal windows return at once.

// The main window's state; texts come from the built-in English table.
class RecordingStateHost : public ConversationStateHost {
public:
    QString GetLangText(QStringView key) const override;
    int GetDeviceId() const override { return deviceId; }
    void StoreDeviceId(int id) override;
    int GetPresetNumber() const override { return presetNumber; }
    void SetPresetNumber(int number) override { presetNumber = number; }
    void ShowUnitImage() override { ++unitImageShows; }
    void HideSectionParameter() override { ++sectionParameterHides; }

    int deviceId = 1;
    QStringList deviceIdLabels;
    int presetNumber = 0;
    int unitImageShows = 0;
    int sectionParameterHides = 0;
};

class RecordingViewHost : public ConversationViewHost {
public:
    QString GetStatusText() const override { return statusText; }
    void SetStatusText(const QString& text) override { statusText = text; }
    void SetInterfaceText(const QString& text) override { interfaceText = text; }
    void SetLinkButtonText(const QString& text) override { linkButtonText = text; }
    void SetLinkButtonDown(bool down) override { linkButtonDown = down; }
    void SetLinkControlsEnabled(bool enabled) override { linkControlsEnabled = enabled; }
    void SetConnectMenuCaption(const QString& text) override { connectMenuCaption = text; }
    void ResetCaption() override { ++captionResets; }
    bool IsMainWindowVisible() const override { return mainVisible; }
    void SetMainWindowEnabled(bool enabled) override { mainEnabled = enabled; }

    QString statusText;
    QString interfaceText;
    QString linkButtonText;
    bool linkButtonDown = false;
    bool linkControlsEnabled = true;
    QString connectMenuCaption;
    int captionResets = 0;
    bool mainVisible = true;
    bool mainEnabled = true;
};

class RecordingMeterHost : public LevelMeterHost {
public:
    bool SetMeterPosition(std::string_view name, int position) override;
    LevelMeterInputs GetLevelMeterInputs() const override { return levelInputs; }

    // Names the window has no control of.
    std::vector<std::string> missingMeters;
    std::map<std::string, int> meters;
    std::vector<std::string> meterWrites;
    LevelMeterInputs levelInputs;
};

// The progress and trace windows are real (and never shown modally by the conversation itself).
class RecordingWindowsHost : public ConversationWindowsHost {
public:
    explicit RecordingWindowsHost(const LangTextSource& texts) : process(texts) {}

    void ShowInformation(const QString& text) override;
    TfmProcess* ProcessWindow() override { return &process; }
    TfmHidData* TraceWindow() override { return &trace; }
    void ShowUnlockDialog() override {
        ++unlockDialogShows;
        if (onShowUnlockDialog) {
            onShowUnlockDialog();
        }
    }
    void CloseUnlockDialog() override { ++unlockDialogCloses; }
    void SetUnlockResult(int verdict) override {
        unlockResults.push_back(verdict);
        if (onUnlockResult) {
            onUnlockResult(verdict);
        }
    }

    QStringList information;
    // Runs inside ShowInformation, as the user would while the modal window is open.
    std::function<void()> onShowInformation;
    int unlockDialogShows = 0;
    int unlockDialogCloses = 0;
    std::vector<int> unlockResults;
    // A real unlock dialog, when a test has one.
    std::function<void()> onShowUnlockDialog;
    std::function<void(int)> onUnlockResult;
    TfmProcess process;
    TfmHidData trace;
};

// The connect window; it counts as hidden until a test says otherwise.
class RecordingConnectWindow : public ConnectWindowPart {
public:
    void ConnectResult(int result) override;
    bool ScanSucceeded() const override { return scanResult != 0; }
    void EnterLinkBroken() override;
    void SetScanPosition(int position) override { scanPositions.push_back(position); }
    void SetScanText(const QString& text) override { scanTexts.append(text); }
    bool IsConnectWindowVisible() const override { return connectVisible; }
    void HideConnectWindow() override;
    void ShowConnectWindowModal() override { ++connectWindowShows; }
    void StartConnectScan() override { ++connectScans; }

    std::vector<int> connectResults;
    int scanResult = 0;
    int linkBrokenCount = 0;
    std::vector<int> scanPositions;
    QStringList scanTexts;
    bool connectVisible = false;
    int connectWindowHides = 0;
    int connectWindowShows = 0;
    int connectScans = 0;
};
