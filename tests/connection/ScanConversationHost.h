#pragma once

#include "RecordingConversationHost.h"
#include "connection/ConversationHost.h"

class ConnectScan;

// The main window as the conversation sees it during a connect scan: the connect window's part
// goes to a ConnectScan, everything else to a RecordingConversationHost. The connect window counts
// as visible until the scan closes it (or the conversation hides it).
class ScanConversationHost final : public ConversationHost {
public:
    explicit ScanConversationHost(RecordingConversationHost& recorder) : m_recorder(recorder) {}

    void SetScan(ConnectScan* scan) { m_scan = scan; }

    QString GetLangText(QStringView key) const override { return m_recorder.GetLangText(key); }
    int GetDeviceId() const override { return m_recorder.GetDeviceId(); }
    void StoreDeviceId(int id) override { m_recorder.StoreDeviceId(id); }
    LUnitControl& UnitControl() override { return m_recorder.UnitControl(); }
    int GetPresetNumber() const override { return m_recorder.GetPresetNumber(); }
    void SetPresetNumber(int number) override { m_recorder.SetPresetNumber(number); }
    void ShowUnitImage() override { m_recorder.ShowUnitImage(); }
    void HideSectionParameter() override { m_recorder.HideSectionParameter(); }
    bool IsMainWindowVisible() const override { return m_recorder.IsMainWindowVisible(); }
    void SetMainWindowEnabled(bool enabled) override { m_recorder.SetMainWindowEnabled(enabled); }
    void ResetCaption() override { m_recorder.ResetCaption(); }
    QString GetStatusText() const override { return m_recorder.GetStatusText(); }
    void SetStatusText(const QString& text) override { m_recorder.SetStatusText(text); }
    void SetInterfaceText(const QString& text) override { m_recorder.SetInterfaceText(text); }
    void SetLinkButtonText(const QString& text) override { m_recorder.SetLinkButtonText(text); }
    void SetLinkButtonDown(bool down) override { m_recorder.SetLinkButtonDown(down); }
    void SetLinkControlsEnabled(bool enabled) override { m_recorder.SetLinkControlsEnabled(enabled); }
    void SetConnectMenuCaption(const QString& text) override { m_recorder.SetConnectMenuCaption(text); }
    bool SetMeterPosition(std::string_view name, int position) override;
    LevelMeterInputs GetLevelMeterInputs() const override { return m_recorder.GetLevelMeterInputs(); }
    void ShowInformation(const QString& text) override { m_recorder.ShowInformation(text); }
    TfmProcess* ProcessWindow() override { return m_recorder.ProcessWindow(); }
    TfmHidData* TraceWindow() override { return m_recorder.TraceWindow(); }
    void ShowUnlockDialog() override { m_recorder.ShowUnlockDialog(); }
    void SetUnlockResult(int verdict) override { m_recorder.SetUnlockResult(verdict); }

    // The connect window.
    void ConnectResult(int result) override;
    bool ScanSucceeded() const override;
    void EnterLinkBroken() override;
    void SetScanPosition(int position) override { scanPositions.push_back(position); }
    void SetScanText(const QString& text) override { scanTexts.append(text); }
    bool IsConnectWindowVisible() const override { return connectVisible; }
    void HideConnectWindow() override;
    void ShowConnectWindowModal() override { ++connectWindowShows; }
    void StartConnectScan() override;

    std::vector<int> connectResults;
    int linkBrokenCount = 0;
    std::vector<int> scanPositions;
    QStringList scanTexts;
    bool connectVisible = true;
    int connectWindowHides = 0;
    int connectWindowShows = 0;

private:
    RecordingConversationHost& m_recorder;
    ConnectScan* m_scan = nullptr;
};
