#include "window/TfmMain.h"

#include "connection/Conversation.h"
#include "connection/PresetExchange.h"
#include "connection/PresetFileCommands.h"
#include "connection/UnitTransfer.h"
#include "connection/UsbDeviceController.h"
#include "connection/windows/TfmHidData.h"
#include "connection/windows/TfmNetwork.h"
#include "connection/windows/TfmNetworkSetup.h"
#include "connection/windows/TfmProcess.h"
#include "controls/ControlText.h"
#include "controls/Controls.h"
#include "controls/FindControl.h"
#include "dialogs/TfmAbout.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmMemo.h"
#include "dialogs/TfmPeqRst.h"
#include "dialogs/channels/TfmChNameList.h"
#include "dialogs/channels/TfmCopy.h"
#include "dialogs/channels/TfmLinkSel.h"
#include "dialogs/channels/TfmTest.h"
#include "dialogs/lock/TfmLockPassWord.h"
#include "dialogs/lock/TfmLockSetup.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "dialogs/rs232/ProtocolCodePage.h"
#include "editors/channel/DelayEditor.h"
#include "editors/channel/DynamicsEditor.h"
#include "editors/eq/CurveOverlays.h"
#include "editors/eq/GraphicEqEditor.h"
#include "editors/eq/ParametricEditor.h"
#include "editors/set/EditorSet.h"
#include "form/FormLayout.h"
#include "form/MainForm.h"
#include "form/PageNavigator.h"
#include "lang/LanguageTables.h"
#include "model/Channels.h"
#include "model/Ipv4.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"
#include "plot/CurvePanel.h"
#include "plot/FilterTables.h"
#include "plot/widgets/LProgressBar.h"
#include "window/ConnectionAdapters.h"
#include "window/ConversationView.h"
#include "window/ConversationWindows.h"
#include "window/EditorHostAdapter.h"
#include "window/PresetCommandsAdapter.h"
#include "window/QtTexts.h"

#include <algorithm>
#include <stdexcept>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>

namespace {

constexpr int kGainPage = 10;
constexpr int kStartConnectMs = 300;

} // namespace

TfmMain::TfmMain(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), m_options(std::move(options)) {
    if (!m_options.files) {
        throw std::invalid_argument("the main window needs a file device");
    }
    setObjectName(QStringLiteral("fmMain"));
    m_connection = m_options.connection;
    if (m_connection.netAddress.empty()) {
        m_connection.netAddress = std::string(DefaultIpText);
    }

    // The page area scrolls when the window is smaller than the size the pages are laid out for.
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollMain"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: it would show no focus and its keys would do nothing the user
    // sees. A control reached by Tab is scrolled into view all the same.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(m_scrollArea);
    if (m_options.installForm) {
        m_formRoot = m_options.installForm(*m_scrollArea);
        m_formInstalled = m_formRoot != nullptr;
    }
    if (m_formRoot == nullptr) {
        m_formRoot = new QWidget;
        m_formRoot->setObjectName(QStringLiteral("formRoot"));
        m_scrollArea->setWidgetResizable(true);
        m_scrollArea->setWidget(m_formRoot);
    }
    m_pageNavigator = std::make_unique<PageNavigator>(*m_formRoot, *this);

    m_tmStartConnect = new OneShotTimer(this);
    m_tmStartConnect->setObjectName(QStringLiteral("tmStartConnect"));
    m_tmStartConnect->SetInterval(kStartConnectMs);
    m_tmStartConnect->SetOnTimer([this](OneShotTimer&) { rzbMenuLinkClick(); });

    m_conversationView = std::make_unique<ConversationView>(*this, *m_formRoot, m_menuItems, [this] {
        const EditorContext& editing = m_editors->Context();
        LevelMeterInputs inputs;
        inputs.gateChannel = editing.gateChannel;
        inputs.compChannel = editing.compChannel;
        inputs.limitChannel = editing.limitChannel;
        return inputs;
    });
    m_conversationWindows = std::make_unique<ConversationWindows>(m_windows);
    m_conversationState = std::make_unique<ConversationStateAdapter>(*this);
    m_networkSetup = std::make_unique<NetworkSetupAdapter>(*this);
    m_connectWindow = std::make_unique<ConnectWindowAdapter>(*this);
    m_presetCommands = std::make_unique<PresetCommandsAdapter>(*this);
    m_conversation =
        std::make_unique<Conversation>(ConversationHosts{*m_conversationState, *m_conversationView,
                                                         *m_conversationView, *m_conversationWindows},
                                       m_options.hidBackend);
    m_editorHost = std::make_unique<EditorHostAdapter>(*this, *m_conversation);
    m_editors = std::make_unique<EditorSet>(*m_formRoot, *m_editorHost);

    BuildMenu();
    FormCreate();
}

TfmMain::~TfmMain() = default;

void TfmMain::FormCreate() {
    WireFrameButtons();

    // 1. Caption. No window-wide hint: a second start finds this editor through the single-instance
    // socket, not through the window's texts, and a tooltip over the whole window gets in the way.
    const QString title = QString::fromLatin1(TitleText.data(), static_cast<qsizetype>(TitleText.size()));
    setWindowTitle(title + QLatin1Char(' ') +
                   QString::fromLatin1(VersionText.data(), static_cast<qsizetype>(VersionText.size())));

    // 2. One editor per user: the entry point claims the display before it makes the window.

    // 3, 4. Defaults of the shared state.
    SetDeviceId(1);
    EditorContext& editing = m_editors->Context();
    editing.dragHandle = -1;
    editing.lastDragHandle = -1;
    m_currentPage = kGainPage;
    editing.gateChannel = 0;
    editing.compChannel = 2;
    editing.limitChannel = 2;

    // 5. The gain page's parameter box is the one shown at start.
    if (auto* gainParam = FindControl<QWidget>(m_formRoot, u"rzgParamGain")) {
        gainParam->setVisible(true);
    }

    // 6. Size first, so that the layout runs for it.
    resize(1118, height());
    resize(1118, 720);
    if (auto* preset = FindControl<QWidget>(m_formRoot, u"rzgPreset")) {
        preset->move(preset->x(), 626);
    }
    m_extraHeight = 0;

    // 7. The curve calculators, one per panel, in magnitude mode.
    editing.CreatePlots();

    // 8. English.
    m_language = LanguageEnglish.toString();
    ChooseCodePage();
    FollowLanguageInQtTexts(m_language);
    if (QAction* item = MenuItem(QStringLiteral("English"))) {
        item->setChecked(true);
        item->setProperty("NarvoMarked", true);
    }
    ApplyLanguage();

    // 9. The parameter model with its built-in image.
    m_unitControl = std::make_unique<LUnitControl>(*this);
    editing.SetModel(m_unitControl.get());
    m_conversation->SetUnitControl(m_unitControl.get());
    m_fileCommands = std::make_unique<PresetFileCommands>(*m_conversation, *m_unitControl, *m_presetCommands,
                                                          *m_options.files);
    m_presets = std::make_unique<PresetExchange>(*m_conversation, *m_unitControl, *m_presetCommands);
    m_unitTransfer =
        std::make_unique<UnitTransfer>(*m_conversation, *m_unitControl, *m_presetCommands, *m_options.files);
    m_editors->Attach();

    // 10. The first view of the image.
    editing.SetStarting(true);
    ResetPeqViews();
    ShowUnitImage();
    editing.SetStarting(false);

    // 11. The gain page in front.
    for (const char16_t* name : {u"rzgFftGain", u"rzgParamGain"}) {
        if (auto* box = FindControl<QWidget>(m_formRoot, name)) {
            box->raise();
        }
    }
    // The keyboard starts on the button of the page shown, so that its first key acts where the
    // user looks.
    if (auto* button = FindControl<QWidget>(m_formRoot, u"rzbMenuGain")) {
        button->setFocus(Qt::OtherFocusReason);
    }

    // 12. The connect window opens shortly after start.
    m_tmStartConnect->SetEnabled(true);

    // 13, 14. Curves of the gain overviews and graphic equalisers.
    RefreshGainOverview();
    m_editors->Overlays().DrawStartCurves();

    // 15. Start curves of the transfer charts.
    m_editors->Dynamics().PutStartTransferCurves();

    // 16. The network candidate.
    m_deviceIp = ParseIpv4(m_connection.netAddress);
    m_conversation->SetNetworkEndpoint(m_connection.netAddress, m_connection.netPort);
    SetShowIpText(QStringLiteral("IP : ") + QString::fromStdString(m_connection.netAddress));
    // The USB candidate: a processor plugged in now or later.
    if (m_connection.usbEnabled) {
        m_conversation->UsbController().Enumerate();
        m_conversation->UsbController().StartMonitor(1000);
    }

    // 17. The only hidden menu item that code shows.
    if (QAction* item = MenuItem(QStringLiteral("NetworkSetup"))) {
        item->setVisible(true);
    }
    // 18. Pictures of buttons and sliders: the controls draw themselves.
}

void TfmMain::SetDeviceId(int id) {
    m_conversation->SetDeviceId(id);
}

void TfmMain::StoreDeviceId(int id) {
    m_deviceId = id;
    const QString number = QString::number(id);
    if (auto* label = FindControl<QWidget>(m_formRoot, u"lbShowIdNumber")) {
        SetControlCaption(label, QStringLiteral("ID : ") + number);
    }
    if (auto* label = FindControl<QWidget>(m_formRoot, u"lbAddressId")) {
        SetControlCaption(label, number);
    }
}

bool TfmMain::IsLinkUp() const {
    return m_conversation->IsLinkUp();
}

bool TfmMain::IsOnline() const {
    return m_conversation->IsOnline();
}

int TfmMain::GetAckState() const {
    return static_cast<int>(m_conversation->GetAckState());
}

int TfmMain::GetChannelLinkMask(int ch) const {
    return m_unitControl ? m_unitControl->GetLinkMask(ch) : 0;
}

void TfmMain::SetSerialExtraResends() {
    if (m_conversation->OpenLinkKind() == LinkKind::Serial) {
        m_conversation->OpenLink()->SetExtraResends(1);
    }
}

void TfmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Centred on its screen when first shown; later showings keep where the user put it. A window
    // larger than the screen keeps its title bar on it.
    if (m_centred || event->spontaneous()) {
        return;
    }
    m_centred = true;
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        const QPoint topLeft = area.center() - rect().center();
        move(std::max(topLeft.x(), area.left()), std::max(topLeft.y(), area.top()));
    }
}

void TfmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!m_formInstalled) {
        return;
    }
    const FormResize result = ResizeMainForm(*m_scrollArea, event->size());
    if (result.layout.extraHeight) {
        m_extraHeight = *result.layout.extraHeight;
    }
    // The delay lines follow once the channel link dialog exists (after start-up).
    if (m_windows.fmLinkSel != nullptr) {
        m_editors->Delay().UpdateDelayLines();
    }
}

QString TfmMain::GetLangText(QStringView key) const {
    return LanguageTables::Builtin().GetLangText(key, m_language);
}

// --- the road of a command ---

void TfmMain::SendCmd(const LCmd& command, bool append) {
    m_conversation->SendCmd(command, append);
}

void TfmMain::SetPresetName(PresetList list, int row, const PresetNameBytes& name) {
    // The lists do not exist yet while the window itself is being made.
    PresetListDialog* dialog = list == PresetList::Store
                                   ? static_cast<PresetListDialog*>(m_windows.fmStorePreset)
                                   : m_windows.fmRecallPreset;
    if (dialog != nullptr) {
        dialog->SetPresetName(row, name);
    }
}

void TfmMain::ChooseCodePage() {
    if (m_options.chooseCodePage) {
        m_options.chooseCodePage(m_language);
    }
}

// --- services of the editors: the parts they need already ---

// --- factory default ---

void TfmMain::FactoryDefaultClick() {
    if (IsLinkUp()) {
        ShowWindowModal(m_windows.fmFactory);
    } else {
        ShowInformationKey(u"SID_INFO_CON_FIRST");
    }
}

void TfmMain::StartFactoryDefault() {
    m_presets->StartFactoryDefault();
}

void TfmMain::ShowInformationKey(QStringView key) {
    ShowInformation(GetLangText(key));
}

void TfmMain::ShowInformation(const QString& text) {
    m_conversationWindows->ShowInformation(text);
}

void TfmMain::ReconnectSocket(const QString& address) {
    m_connection.netAddress = address.toStdString();
    m_conversation->ReconnectSocket(m_connection.netAddress);
}

void TfmMain::SetShowIpText(const QString& text) {
    if (auto* label = FindControl<QWidget>(m_formRoot, u"lbShowIp")) {
        SetControlCaption(label, text);
    }
}

// --- the link button ---

void TfmMain::WireFrameButtons() {
    if (auto* link = FindControl<BitmapButton>(m_formRoot, u"rzbMenuLink")) {
        link->SetOnClick([this](BitmapButton&) { rzbMenuLinkClick(); });
    }
    if (auto* store = FindControl<PushButton>(m_formRoot, u"bStore")) {
        store->SetOnClick([this](PushButton&) { bStoreClick(); });
    }
    if (auto* recall = FindControl<PushButton>(m_formRoot, u"bRecall")) {
        recall->SetOnClick([this](PushButton&) { bRecallClick(); });
    }
}

void TfmMain::rzbMenuLinkClick() {
    m_conversation->rzbMenuLinkClick();
}

void TfmMain::ConnectedClick() {
    if (auto* button = FindControl<BitmapButton>(m_formRoot, u"rzbMenuLink")) {
        button->Click();
    } else {
        rzbMenuLinkClick();
    }
}

// --- closing ---

void TfmMain::closeEvent(QCloseEvent* event) {
    if (m_windows.fmExit != nullptr) {
        m_windows.fmExit->Show();
    }
    if (m_quitFlag != 1) {
        event->ignore();
        return;
    }
    CloseAllLinks();
    event->accept();
    QCoreApplication::quit();
}

void TfmMain::CloseAllLinks() {
    m_conversation->CloseAllLinks();
}

// --- menu handlers that show a window ---

void TfmMain::ExitClick() {
    ShowWindowModal(m_windows.fmExit);
}
void TfmMain::LinkClick() {
    ShowWindowModal(m_windows.fmLinkSel);
}
void TfmMain::CopyClick() {
    ShowWindowModal(m_windows.fmCopy);
}
void TfmMain::LockClick() {
    ShowWindowModal(m_windows.fmLockSetup);
}
void TfmMain::LockSetupClick() {
    ShowWindowModal(m_windows.fmLockSetup);
}
void TfmMain::NetworkSetupClick() {
    if (m_windows.fmNetworkSetup != nullptr) {
        m_windows.fmNetworkSetup->ShowModal();
    }
}
void TfmMain::TestToneClick() {
    ShowWindowModal(m_windows.fmTest);
}
void TfmMain::ChNameListClick() {
    ShowWindowModal(m_windows.fmChNameList);
}
void TfmMain::AboutClick() {
    ShowWindowModal(m_windows.fmAbout);
}
void TfmMain::bStoreClick() {
    // Without a processor there is nothing to store into: say so, as Upload does.
    if (IsLinkUp()) {
        ShowWindowModal(m_windows.fmStorePreset);
    } else {
        ShowInformationKey(u"SID_INFO_CON_FIRST");
    }
}
void TfmMain::bRecallClick() {
    ShowWindowModal(m_windows.fmRecallPreset);
}

void TfmMain::Rs232CodeClick() {
    ShowWindowModal(m_language == LanguageEnglish ? m_windows.fmRs232CodeEnglish : m_windows.fmRs232Code);
}

void TfmMain::MemoShowClick() {
    if (auto* memo = m_windows.fmMemo) {
        memo->Show();
    }
}

void TfmMain::HidDataClick() {
    if (auto* trace = m_windows.fmHidData) {
        trace->show();
    }
}

void TfmMain::OpenClick() {
    m_fileCommands->OpenCommand();
}

void TfmMain::SaveClick() {
    m_fileCommands->SavePresetFile();
}

void TfmMain::UploadClick() {
    m_unitTransfer->UploadUnit();
}

void TfmMain::DownloadClick() {
    m_unitTransfer->DownloadUnitFile();
}

// --- the editors ---

Plot* TfmMain::Plots(int panel) {
    return m_editors->Context().Plots(panel);
}

bool TfmMain::IsUiUpdating() const {
    return m_editors->Context().IsUiUpdating();
}

void TfmMain::SetUiUpdating(int flag) {
    m_editors->Context().SetUiUpdating(flag != 0);
}

const std::array<int, 10>& TfmMain::GetOverlayDirtyMask() const {
    return m_editors->Context().OverlayDirtyMask();
}

void TfmMain::RedrawTotalCurve(int masterPanel, int colourChannel) {
    m_editors->Overlays().RedrawTotalCurve(masterPanel, colourChannel);
}

void TfmMain::MarkCurveChanged(int ch) {
    m_editors->Overlays().MarkCurveChanged(ch);
}

void TfmMain::ShowUnitImage() {
    m_editors->ShowUnitImage();
}

void TfmMain::ResetPeqViews() {
    m_editors->Parametric().ResetPeqViews();
}

void TfmMain::RefreshGainOverview() {
    m_editors->Overlays().RefreshGainOverview();
}

void TfmMain::RefreshCurveOverlays(int page) {
    m_editors->Overlays().RefreshCurveOverlays(page);
}

void TfmMain::HideSectionParameter() {
    m_editors->Overlays().HideSectionParameter();
}

void TfmMain::ResetPeqBands(int ch) {
    m_editors->Parametric().ResetPeqBands(ch);
}

void TfmMain::ResetGeqBands(int target) {
    m_editors->GraphicEq().ResetGeqBands(target);
}
