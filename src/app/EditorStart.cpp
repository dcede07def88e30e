/*
 * Builds the main window's options from this machine's pieces (hidapi, the system's serial ports,
 * the file system, the names' code page), with the form added for the editor. It starts the editor
 * only when the single-instance claim succeeds; the window is made only after that claim, and
 * activation requests reach the window through SingleInstance::ActivateWindow.
 */
#include "app/EditorStart.h"

#include "form/MainForm.h"
#include "lang/LanguageTables.h"
#include "platform/CodePage.h"
#include "platform/HidApiBackend.h"
#include "platform/PosixFileDevice.h"
#include "platform/SerialPortList.h"
#include "platform/qt/SingleInstance.h"

void ChooseNameCodePage(const QString& language) {
    // Any language other than LanguageChineseGB, including an empty one, selects Windows-1252.
    SetAnsiCodePage(language == LanguageChineseGB ? "GBK" : "WINDOWS-1252");
}

MainWindowOptions MachineOptions() {
    MainWindowOptions options;
    options.connection.serialPorts = SystemSerialPorts;
    options.hidBackend = std::make_shared<HidApiBackend>();
    options.files = std::make_shared<PosixFileDevice>();
    options.chooseCodePage = ChooseNameCodePage;
    return options;
}

MainWindowOptions EditorOptions() {
    MainWindowOptions options = MachineOptions();
    options.installForm = [](QScrollArea& scroller) { return InstallMainForm(scroller); };
    return options;
}

EditorStart::EditorStart(MainWindowOptions options, const QString& instanceName)
    : m_instance(instanceName.isEmpty() ? std::make_unique<SingleInstance>()
                                        : std::make_unique<SingleInstance>(instanceName)) {
    // A failed claim returns with no window, so Window() stays null and main ends with 0.
    if (!m_instance->TryBecomePrimary()) {
        return;
    }
    m_window = std::make_unique<TfmMain>(std::move(options));
    CreateAppWindows(*m_window);
    TfmMain* window = m_window.get();
    QObject::connect(m_instance.get(), &SingleInstance::activationRequested, window,
                     [window] { SingleInstance::ActivateWindow(window); });
}

EditorStart::~EditorStart() = default;
