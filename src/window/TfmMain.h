#pragma once

#include "dialogs/DialogHost.h"
#include "dialogs/lock/LockSettings.h"
#include "form/PageHost.h"
#include "model/LUnitControl.h"
#include "model/UnitHost.h"
#include "plot/Plot.h"
#include "window/AppWindows.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QHash>
#include <QMainWindow>
#include <QString>

class ConnectWindowAdapter;
class Conversation;
class ConversationStateAdapter;
class ConversationView;
class ConversationWindows;
class EditorHostAdapter;
class EditorSet;
class FileDevice;
class HidBackend;
class NetworkSetupAdapter;
class OneShotTimer;
class PageNavigator;
class PresetCommandsAdapter;
class PresetExchange;
class PresetFileCommands;
class QAction;
class QScrollArea;
class UnitTransfer;

// Where the connect scan looks for processors. Tests and sandboxed runs inject their own; nothing
// here dials or opens anything by itself.
struct ConnectionSettings {
    std::string netAddress;                                // the network candidate, dotted IPv4
    uint16_t netPort = 9761;                               // the processor's TCP port
    std::function<std::vector<std::string>()> serialPorts; // device paths; empty list when unset
    bool usbEnabled = true;
};

// What the main window needs from outside: the form builder (the pages and their controls) and
// everything that touches the machine. The entry point hands in the real pieces; tests their own.
struct MainWindowOptions {
    // Builds the form into the window's scroll area and returns its root; null: an empty form.
    std::function<QWidget*(QScrollArea& scroller)> installForm;
    ConnectionSettings connection;
    // The USB HID access (the entry point hands in hidapi); null: no USB.
    std::shared_ptr<HidBackend> hidBackend;
    // Where the preset and unit files are read and written. Required.
    std::shared_ptr<FileDevice> files;
    // Sets the code page that names travel in for the interface language just chosen (at start and
    // on every change of language); null leaves the code page as it is.
    std::function<void(const QString& language)> chooseCodePage;
    // The password the lock setup offers.
    LockSettings lock;
};

// The main window: the frame of the editor and the holder of the state every part shares. The
// subsystems' logic lives in their own files; this class hosts them and wires them together.
// The other roles it plays for the conversation, the connection's windows and the files are small
// adapters that it owns (ConnectionAdapters, PresetCommandsAdapter, EditorHostAdapter).
class TfmMain : public QMainWindow, public DialogHost, public UnitHost, public PageHost {
    Q_OBJECT

public:
    explicit TfmMain(MainWindowOptions options, QWidget* parent = nullptr);
    ~TfmMain() override;

    // The dialogs, made by the entry point after the main window exists.
    AppWindows& Windows() { return m_windows; }
    // The root of the form's named controls.
    QWidget& FormRoot() { return *m_formRoot; }

    // --- shared state ---
    LUnitControl& UnitControl() { return *m_unitControl; }
    Conversation& GetConversation() { return *m_conversation; }
    // The editors of the pages and the state they share (plots, UiUpdating, overlay marks...).
    EditorSet& Editors() { return *m_editors; }
    Plot* Plots(int panel);
    int GetDeviceId() const override { return m_deviceId; }
    // Takes the ID, shows it and passes it to the open link's keep-alive.
    void SetDeviceId(int id);
    // DeviceId := id; lbShowIdNumber and lbAddressId show it.
    void StoreDeviceId(int id);
    bool IsUiUpdating() const override;
    void SetUiUpdating(int flag);
    bool IsLinkUp() const;
    bool IsOnline() const;
    // --- PageHost ---
    int GetCurrentPage() const override { return m_currentPage; }
    void SetCurrentPage(int page) override { m_currentPage = page; }
    int GetChannelLinkMask(int ch) const override;
    void SetSerialExtraResends() override;
    void RedrawTotalCurve(int masterPanel, int colourChannel) override;
    const QString& GetLanguage() const { return m_language; }
    int GetAckState() const;
    int GetPresetNumber() const { return m_presetNumber; }
    void SetPresetNumber(int number) { m_presetNumber = number; }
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

    // --- the network candidate ---
    // DeviceIp: the network candidate's IPv4 address, first octet in the highest byte; 0 for none.
    uint32_t GetDeviceIp() const { return m_deviceIp; }
    void SetDeviceIp(uint32_t address) { m_deviceIp = address; }
    // The network link to `address` (dotted text) from now on.
    void ReconnectSocket(const QString& address);
    // Caption of the address label lbShowIp.
    void SetShowIpText(const QString& text);
    // Shows `text` in the information window, modally.
    void ShowInformation(const QString& text);

    // The connection's view on the form and the windows the conversation shows.
    ConversationView& GetConversationView() { return *m_conversationView; }
    ConversationWindows& GetConversationWindows() { return *m_conversationWindows; }
    // What the connection's windows see of the main window.
    ConversationStateAdapter& ConversationState() { return *m_conversationState; }
    NetworkSetupAdapter& NetworkSetup() { return *m_networkSetup; }
    ConnectWindowAdapter& ConnectWindow() { return *m_connectWindow; }

    // Store and recall on the processor (the preset dialogs call these).
    PresetExchange& Presets() { return *m_presets; }

    // --- UnitHost ---
    void SendCmd(const LCmd& command, bool append) override;
    void MarkCurveChanged(int ch) override;
    void SetPresetName(PresetList list, int row, const PresetNameBytes& name) override;

    // --- what the page switch and the conversation ask of the editors ---
    void ShowUnitImage();
    void ResetPeqViews();
    void RefreshGainOverview() override;
    void RefreshCurveOverlays(int page) override;
    // The curve panel that PendingGeqBand names stops showing its section parameters.
    void HideSectionParameter();

    // --- language ---
    // Puts the texts of the current language on the menus and the controls.
    void ApplyLanguage();
    // The editor's own captions that many controls share, in the current language.
    void ApplyOwnCaptions();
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
    // The names' code page for the current language, as the entry point chooses it.
    void ChooseCodePage();

    MainWindowOptions m_options;
    AppWindows m_windows;
    QHash<QString, QAction*> m_menuItems;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_formRoot = nullptr;
    bool m_centred = false; // placed on its screen at the first showing
    std::unique_ptr<ConversationStateAdapter> m_conversationState;
    std::unique_ptr<NetworkSetupAdapter> m_networkSetup;
    std::unique_ptr<ConnectWindowAdapter> m_connectWindow;
    std::unique_ptr<PresetCommandsAdapter> m_presetCommands;
    std::unique_ptr<ConversationView> m_conversationView;
    std::unique_ptr<ConversationWindows> m_conversationWindows;
    std::unique_ptr<Conversation> m_conversation;
    std::unique_ptr<PresetFileCommands> m_fileCommands;
    std::unique_ptr<PresetExchange> m_presets;
    std::unique_ptr<UnitTransfer> m_unitTransfer;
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
    ConnectionSettings m_connection;
};
