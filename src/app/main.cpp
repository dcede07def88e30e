#include "shell/window/AppWindows.h"
#include "shell/window/EditorApplication.h"
#include "shell/window/TfmMain.h"

#include <exception>

#if __has_include("shell/form/MainForm.h")
#include "shell/form/MainForm.h"
#define NARVO_HAS_FORM 1
#endif

int main(int argc, char** argv) {
    try {
        EditorApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Narvo DSP Processor Editor V1.0"));
        QApplication::setApplicationDisplayName(QStringLiteral("Narvo DSP Processor Editor V1.0"));

        MainWindowOptions options;
#ifdef NARVO_HAS_FORM
        options.buildForm = [](QWidget* root) { BuildMainForm(root); };
#endif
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
