#include "OfflineWindow.h"

#include "controls/Controls.h"
#include "form/MainForm.h"
#include "platform/HidBackend.h"
#include "window/AppWindows.h"

#include <QScrollArea>
#include <QUuid>

namespace {

class NoHid : public HidBackend {
public:
    std::vector<HidDeviceInfo> Enumerate(uint16_t, uint16_t) override { return {}; }
    std::unique_ptr<HidDevice> Open(const std::string&) override { return nullptr; }
};

} // namespace

MainWindowOptions OfflineWindowOptions(const QString& prefix) {
    MainWindowOptions options;
    options.connection.netAddress = "127.0.0.1";
    options.connection.netPort = 9;
    options.hidBackend = std::make_shared<NoHid>();
    options.installForm = [](QScrollArea& scroller) { return InstallMainForm(scroller); };
    options.singleInstanceName = prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return options;
}

void StopStartTimer(TfmMain& main) {
    if (auto* timer = main.findChild<OneShotTimer*>(QStringLiteral("tmStartConnect"))) {
        timer->SetEnabled(false);
    }
}

std::unique_ptr<TfmMain> MakeOfflineWindow(const QString& prefix) {
    auto main = std::make_unique<TfmMain>(OfflineWindowOptions(prefix));
    StopStartTimer(*main);
    CreateAppWindows(*main);
    return main;
}
