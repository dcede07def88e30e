#pragma once

#include "connection/ConversationStateHost.h"
#include "connection/PresetCommandsHost.h"
#include "connection/windows/ConnectWindowHost.h"
#include "connection/windows/NetworkSetupHost.h"
#include "dialogs/DialogHost.h"
#include "dialogs/lock/LockSettings.h"
#include "form/PageHost.h"
#include "model/LUnitControl.h"
#include "model/UnitHost.h"
#include "plot/Plot.h"
#include "window/AppWindows.h"
#include "window/FileFolders.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QHash>
#include <QMainWindow>
#include <QString>

class Conversation;
class ConversationView;
class ConversationWindows;
class EditorHostAdapter;
class EditorSet;
class HidBackend;
class PosixFileDevice;
class PresetExchange;
class PresetFileCommands;
class UnitTransfer;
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
    // The USB HID access (the entry point hands in hidapi); null: no USB.
    std::shared_ptr<HidBackend> hidBackend;
    // The password the lock setup offers.
    LockSettings lock;
};

// The main window: the frame of the editor and the holder of the state every part shares. The
// subsystems' logic lives in their own files; this class hosts them and wires them together.
class TfmMain : public QMainWindow,
                public DialogHost,
                public UnitHost,
                public NetworkSetupHost,
                public PageHost,
                public ConversationStateHost,
                public PresetCommandsHost,
                public ConnectWindowHost {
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
    Conversation& GetConversation() { return *m_conversation; }
    // The editors of the pages and the state they share (plots, UiUpdating, overlay marks...).
    EditorSet& Editors() { return *m_editors; }
    Plot* Plots(int panel);
    int GetDeviceId() const override { return m_deviceId; }
    void SetDeviceId(int id) override;
    bool IsUiUpdating() const override;
    void SetUiUpdating(int flag) override;
    bool IsLinkUp() const override;
    bool IsOnline() const override;
    // --- PageHost ---
    int GetCurrentPage() const override { return m_currentPage; }
    void SetCurrentPage(int page) override { m_currentPage = page; }
    int GetChannelLinkMask(int ch) const override;
    void SetSerialExtraResends() override;
    void RedrawTotalCurve(int masterPanel, int colourChannel) override;
    const QString& GetLanguage() const { return m_language; }
    int GetAckState() const;
    int GetPresetNumber() const override { return m_presetNumber; }
    void SetPresetNumber(int number) override { m_presetNumber = number; }
    int GetQuitFlag() const { return m_quitFlag; }
    int GetExtraHeight() const { return m_extraHeight; }
    const std::array<int, 10>& GetOverlayDirtyMask() const;
    const ConnectionSettings& GetConnectionSettings() const { return m_connection; }
    const LockSettings& GetLockSettings() const { return m_options.lock; }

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

    // --- ConversationStateHost ---
    void StoreDeviceId(int id) override;
    void HideSectionParameter() override;

    // --- ConnectWindowHost ---
    void SetLinkControlsEnabled(bool enabled) override;
    void ClickNetworkSetupItem() override { NetworkSetupClick(); }

    // The connection's view on the form and the windows the conversation shows.
    ConversationView& GetConversationView() { return *m_conversationView; }
    ConversationWindows& GetConversationWindows() { return *m_conversationWindows; }

    // --- PresetCommandsHost ---
    std::optional<std::string> ChooseSaveFile(SettingsFileKind kind) override;
    std::optional<std::string> ChooseOpenFile(SettingsFileKind kind) override;
    bool ConfirmOverwrite(const std::string& path) override;
    void RepaintChannelPanels() override;
    void SetPresetLabels(const QString& number, const PresetNameBytes& name) override;
    void FocusMainWindow() override;

    // Store and recall on the processor (the preset dialogs call these).
    PresetExchange& Presets() { return *m_presets; }

    // --- UnitHost ---
    void SendCmd(const LCmd& command, bool append) override;
    void MarkCurveChanged(int ch) override;
    void SetPresetName(PresetList list, int row, const PresetNameBytes& name) override;
    std::optional<std::string> ChooseUnitFileName() override;

    // --- what the page switch and the conversation ask of the editors ---
    void ShowUnitImage() override;
    void ResetPeqViews() override;
    void RefreshGainOverview() override;
    void RefreshCurveOverlays(int page) override;

    // --- language ---
    // Puts the texts of the current language on the menus and the controls.
    void ApplyLanguage();
    // The language menu: Tag 0 Simplified Chinese, 2 English.
    void SelectLanguageByTag(int tag);
    // Every shown name (routing labels, page-button hints, the preset bar, the preset lists and
    // their name box) decoded again from its bytes in the current code page.
    void ShowNamesAgain();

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
    // Closes every open link (the serial, the USB and the network link in turn).
    void CloseAllLinks();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void BuildMenu();
    // The frame's own buttons (the link button, Store and Recall) to their handlers.
    void WireFrameButtons();
    void ShowInformationKey(QStringView key);

    MainWindowOptions m_options;
    AppWindows m_windows;
    QHash<QString, QAction*> m_menuItems;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_formRoot = nullptr;
    SingleInstance* m_singleInstance = nullptr;
    bool m_terminateOnStart = false;
    bool m_centred = false; // placed on its screen at the first showing
    std::unique_ptr<ConversationView> m_conversationView;
    std::unique_ptr<ConversationWindows> m_conversationWindows;
    std::unique_ptr<Conversation> m_conversation;
    std::unique_ptr<PosixFileDevice> m_files;
    std::unique_ptr<PresetFileCommands> m_fileCommands;
    std::unique_ptr<PresetExchange> m_presets;
    std::unique_ptr<UnitTransfer> m_unitTransfer;
    QString m_lastUnitFile;    // the unit save dialog keeps the name chosen last
    FileFolders m_fileFolders; // where the file dialogs open
    std::unique_ptr<PageNavigator> m_pageNavigator;
    std::unique_ptr<EditorHostAdapter> m_editorHost;
    std::unique_ptr<EditorSet> m_editors;
    bool m_formInstalled = false;

    OneShotTimer* m_tmStartConnect = nullptr;

    // State shared by the subsystems; zero until FormCreate sets it.
    std::unique_ptr<LUnitControl> m_unitControl;
    QString m_language;
    int m_quitFlag = 0;
    int m_deviceId = 0;
    int m_currentPage = 0;
    int m_presetNumber = 0;
    int m_extraHeight = 0;
    uint32_t m_deviceIp = 0;
    int m_autoIp = 0;
    ConnectionSettings m_connection;
};
