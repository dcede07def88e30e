#include "app/CommandLine.h"
#include "form/MainForm.h"
#include "platform/HidApiBackend.h"
#include "platform/SerialPortList.h"
#include "window/AppWindows.h"
#include "window/EditorApplication.h"
#include "window/TfmMain.h"

#include <exception>

int main(int argc, char** argv) {
    if (const auto status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    try {
        EditorApplication app(argc, argv);

        MainWindowOptions options;
        options.connection.serialPorts = SystemSerialPorts;
        options.hidBackend = std::make_shared<HidApiBackend>();
        options.installForm = [](QScrollArea& scroller) { return InstallMainForm(scroller); };
        TfmMain fmMain(std::move(options));
        CreateAppWindows(fmMain);
        if (fmMain.ShouldTerminate()) {
            return 0; // another editor runs and was brought to the front
        }
        fmMain.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        EditorApplication::ShowFatal(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        EditorApplication::ShowFatal(QStringLiteral("unknown error"));
    }
    return 1;
}
