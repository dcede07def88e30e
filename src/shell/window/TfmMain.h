#pragma once

#include "connection/NetworkSetupHost.h"
#include "dialogs/DialogHost.h"
#include "model/UnitHost.h"
#include "plot/Plot.h"
#include "shell/form/PageHost.h"
#include "shell/window/AppWindows.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QHash>
#include <QMainWindow>
#include <QString>

class LUnitControl;
class OneShotTimer;
class PageNavigator;
class QAction;
class QScrollArea;
class SingleInstance;

// Where the connect scan looks for processors. Tests and sandboxed runs inject their own; nothing
// here dials or opens anything by itself.
struct ConnectionSettings {
    std::string netAddress;                                // the network candidate, dotted IPv4
    uint16_t netPort = 9761;                               // the processor's TCP port
    std::function<std::vector<std::string>()> serialPorts; // device paths; empty list when unset
    bool usbEnabled = true;
};

// What the start-up needs from outside: the form builder (the pages and their controls) and the
// single-instance rule. Tests pass their own.
struct MainWindowOptions {
    // Builds the form into the window's scroll area and returns its root; null: an empty form.
    std::function<QWidget*(QScrollArea& scroller)> installForm;
    QString singleInstanceName; // empty: the per-user default
    bool singleInstanceCheck = true;
    ConnectionSettings connection;
};

// The main window: the frame of the editor and the holder of the state every part shares. The
// subsystems' logic lives in their own files; this class hosts them and wires them together.
class TfmMain : public QMainWindow,
                public DialogHost,
                public UnitHost,
                public NetworkSetupHost,
                public PageHost {
    Q_OBJECT

public:
    explicit TfmMain(MainWindowOptions options = {}, QWidget* parent = nullptr);
    ~TfmMain() override;

    // The dialogs, made by the entry point after the main window exists.
    AppWindows& Windows() { return m_windows; }
    // True when another editor already runs: the entry point then shows nothing and ends.
    bool ShouldTerminate() const { return m_terminateOnStart; }

    // --- shared state ---
    LUnitControl& UnitControl() { return *m_unitControl; }
    Plot* Plots(int panel) {
        return panel >= 0 && panel < Plot::kPanelCount ? m_plots[panel].get() : nullptr;
    }
    int GetDeviceId() const override { return m_deviceId; }
    void SetDeviceId(int id) override;
    bool IsUiUpdating() const override { return m_uiUpdating != 0; }
    void SetUiUpdating(int flag) { m_uiUpdating = flag != 0 ? 1 : 0; }
    bool IsLinkUp() const override { return m_linkUp != 0; }
    bool IsOnline() const override { return m_online != 0; }
    // --- PageHost ---
    int GetCurrentPage() const override { return m_currentPage; }
    void SetCurrentPage(int page) override { m_currentPage = page; }
    int GetChannelLinkMask(int ch) const override;
    void SetSerialExtraResends() override;
    void RedrawTotalCurve(int masterPanel, int colourChannel) override;
    const QString& GetLanguage() const { return m_language; }
    int GetAckState() const { return m_ackState; }
    int GetPresetNumber() const { return m_presetNumber; }
    int GetQuitFlag() const { return m_quitFlag; }
    int GetGateChannel() const { return m_gateChannel; }
    int GetCompChannel() const { return m_compChannel; }
    int GetLimitChannel() const { return m_limitChannel; }
    int GetExtraHeight() const { return m_extraHeight; }
    bool IsStarting() const { return m_starting != 0; }
    int GetDragHandle() const { return m_dragHandle; }
    const std::array<int, 10>& GetOverlayDirtyMask() const { return m_overlayDirtyMask; }
    const ConnectionSettings& GetConnectionSettings() const { return m_connection; }

    // The menu item of that name (the items are named as in the menu table), or null.
    QAction* MenuItem(const QString& name) const { return m_menuItems.value(name, nullptr); }

    // --- DialogHost ---
    QString GetLangText(QStringView key) const override;
    void StartFactoryDefault() override;
    void ResetPeqBands(int ch) override;
    void ResetGeqBands(int target) override;
    void SetQuitFlag(std::uint8_t value) override { m_quitFlag = value; }
    void CloseMainWindow() override { close(); }

    // --- NetworkSetupHost ---
    uint32_t GetDeviceIp() const override { return m_deviceIp; }
    void SetDeviceIp(uint32_t address) override { m_deviceIp = address; }
    void SetAutoIp(int mode) override { m_autoIp = mode; }
    void ReconnectSocket(const QString& address) override;
    void SetShowIpText(const QString& text) override;
    void ShowInformation(const QString& text) override;

    // --- UnitHost ---
    void SendCmd(const LCmd& command, bool append) override;
    void MarkCurveChanged(int ch) override;
    void SetPresetName(PresetList list, int row, const PresetNameBytes& name) override;
    std::optional<std::string> ChooseUnitFileName() override;

    // --- services of the editors; they fill these in as they come ---
    void ShowUnitImage();
    void ResetPeqViews();
    void RefreshGainOverview() override;
    void RefreshCurveOverlays(int page) override;

    // --- language ---
    // Puts the texts of the current language on the menus and the controls.
    void ApplyLanguage();
    // The language menu: Tag 0 Simplified Chinese, 2 English.
    void SelectLanguageByTag(int tag);

    // --- menu handlers ---
    void OpenClick();
    void SaveClick();
    void UploadClick();
    void DownloadClick();
    void FactoryDefaultClick();
    void ExitClick();
    void LinkClick();
    void CopyClick();
    void LockClick();
    void SettingIDClick() {}
    void NetworkSetupClick();
    void TestToneClick();
    void ChNameListClick();
    void Rs232CodeClick();
    void MemoShowClick();
    void HidDataClick();
    void LockSetupClick();
    void BlockDiagramClick() {}
    void ConnectedClick();
    void ConnectHelpClick() {}
    void AboutClick();
    void bStoreClick();
    void bRecallClick();

    // The link button: connect when offline, disconnect when online. The start-up timer presses it.
    void rzbMenuLinkClick();
    // Called when the link button asks for a connection; the connect window answers it.
    void SetConnectHandler(std::function<void()> handler) { m_connectHandler = std::move(handler); }

    // Closes every open link (the serial, the USB and the network link in turn).
    void CloseAllLinks();
    void SetCloseLinksHandler(std::function<void()> handler) { m_closeLinksHandler = std::move(handler); }

    // Asks the open serial link for one extra resend after a page switch; set by the link glue.
    void SetExtraResendsHandler(std::function<void()> handler) { m_extraResendsHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void BuildMenu();
    void CreatePlots();
    void DrawStartCurves();
    void PutStartTransferCurves();
    void ShowInformationKey(QStringView key);
    void ShowDialogModal(QDialog* dialog);

    MainWindowOptions m_options;
    AppWindows m_windows;
    QHash<QString, QAction*> m_menuItems;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_formRoot = nullptr;
    SingleInstance* m_singleInstance = nullptr;
    bool m_terminateOnStart = false;
    std::function<void()> m_connectHandler;
    std::function<void()> m_closeLinksHandler;
    std::function<void()> m_extraResendsHandler;
    std::unique_ptr<PageNavigator> m_pageNavigator;
    bool m_formInstalled = false;

    OneShotTimer* m_tmStartConnect = nullptr;
    OneShotTimer* m_tmInLevelDet = nullptr;

    // State shared by the subsystems; zero until FormCreate sets it.
    std::unique_ptr<LUnitControl> m_unitControl;
    QString m_language;
    int m_starting = 0;
    int m_quitFlag = 0;
    int m_deviceId = 0;
    int m_online = 0;
    int m_helloPending = 0;
    int m_linkUp = 0;
    std::array<std::unique_ptr<Plot>, Plot::kPanelCount> m_plots;
    int m_dragHandle = 0;
    int m_lastDragHandle = 0;
    int m_currentPage = 0;
    int m_presetNumber = 0;
    int m_uiUpdating = 0;
    int m_closeOnLevelReply = 0;
    int m_ackState = 0;
    int m_compChannel = 0;
    int m_gateChannel = 0;
    int m_limitChannel = 0;
    int m_extraHeight = 0;
    std::array<int, 10> m_overlayDirtyMask{};
    uint32_t m_deviceIp = 0;
    int m_autoIp = 0;
    ConnectionSettings m_connection;
};
