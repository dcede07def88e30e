#pragma once

#include "connection/ConversationHost.h"
#include "connection/TfmHidData.h"
#include "connection/TfmProcess.h"
#include "model/LUnitControl.h"
#include "model/UnitHost.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

class Conversation;

// The main window as the conversation sees it, recording what it is asked to do. The parameter
// model is real; its commands go to the attached conversation. Modal windows return at once.
class RecordingConversationHost final : public ConversationHost, public UnitHost {
public:
    RecordingConversationHost();

    void Attach(Conversation* conversation) { m_conversation = conversation; }

    // ConversationHost
    QString GetLangText(QStringView key) const override;
    int GetDeviceId() const override { return deviceId; }
    void StoreDeviceId(int id) override;
    LUnitControl& UnitControl() override { return model; }
    int GetPresetNumber() const override { return presetNumber; }
    void SetPresetNumber(int number) override { presetNumber = number; }
    void ShowUnitImage() override { ++unitImageShows; }
    void HideSectionParameter() override { ++sectionParameterHides; }
    bool IsMainWindowVisible() const override { return mainVisible; }
    void SetMainWindowEnabled(bool enabled) override { mainEnabled = enabled; }
    void ResetCaption() override { ++captionResets; }
    QString GetStatusText() const override { return statusText; }
    void SetStatusText(const QString& text) override { statusText = text; }
    void SetInterfaceText(const QString& text) override { interfaceText = text; }
    void SetLinkButtonText(const QString& text) override { linkButtonText = text; }
    void SetLinkButtonDown(bool down) override { linkButtonDown = down; }
    void SetLinkControlsEnabled(bool enabled) override { linkControlsEnabled = enabled; }
    void SetConnectMenuCaption(const QString& text) override { connectMenuCaption = text; }
    bool SetMeterPosition(std::string_view name, int position) override;
    LevelMeterInputs GetLevelMeterInputs() const override { return levelInputs; }
    void ShowInformation(const QString& text) override;
    TfmProcess* ProcessWindow() override { return &process; }
    TfmHidData* TraceWindow() override { return &trace; }
    void ShowUnlockDialog() override {
        ++unlockDialogShows;
        if (onShowUnlockDialog) {
            onShowUnlockDialog();
        }
    }
    void SetUnlockResult(int verdict) override {
        unlockResults.push_back(verdict);
        if (onUnlockResult) {
            onUnlockResult(verdict);
        }
    }
    void ConnectResult(int result) override;
    bool ScanSucceeded() const override { return scanResult != 0; }
    void EnterLinkBroken() override;
    void SetScanPosition(int position) override { scanPositions.push_back(position); }
    void SetScanText(const QString& text) override { scanTexts.append(text); }
    bool IsConnectWindowVisible() const override { return connectVisible; }
    void HideConnectWindow() override;
    void ShowConnectWindowModal() override { ++connectWindowShows; }
    void StartConnectScan() override { ++connectScans; }

    // UnitHost
    bool IsUiUpdating() const override { return false; }
    void SendCmd(const LCmd& command, bool append) override;
    void MarkCurveChanged(int) override {}
    void SetPresetName(PresetList list, int row, const PresetNameBytes& name) override;
    std::optional<std::string> ChooseUnitFileName() override { return std::nullopt; }

    int deviceId = 1;
    QStringList deviceIdLabels;
    LUnitControl model;
    int presetNumber = 0;
    int unitImageShows = 0;
    int sectionParameterHides = 0;
    bool mainVisible = true;
    bool mainEnabled = true;
    int captionResets = 0;
    QString statusText;
    QString interfaceText;
    QString linkButtonText;
    bool linkButtonDown = false;
    bool linkControlsEnabled = true;
    QString connectMenuCaption;
    // Names the window has no control of.
    std::vector<std::string> missingMeters;
    std::map<std::string, int> meters;
    std::vector<std::string> meterWrites;
    LevelMeterInputs levelInputs;
    QStringList information;
    // Runs inside ShowInformation, as the user would while the modal window is open.
    std::function<void()> onShowInformation;
    int unlockDialogShows = 0;
    std::vector<int> unlockResults;
    // A real unlock dialog, when a test has one.
    std::function<void()> onShowUnlockDialog;
    std::function<void(int)> onUnlockResult;
    std::vector<int> connectResults;
    int scanResult = 0;
    int linkBrokenCount = 0;
    std::vector<int> scanPositions;
    QStringList scanTexts;
    bool connectVisible = false;
    int connectWindowHides = 0;
    int connectWindowShows = 0;
    int connectScans = 0;
    std::map<int, std::string> recallNames;

    TfmProcess process;
    TfmHidData trace;

private:
    Conversation* m_conversation = nullptr;
};
