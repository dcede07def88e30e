#include "app/CommandLine.h"
#include "app/DisplayGuard.h"
#include "app/EditorStart.h"
#include "window/EditorApplication.h"

#include <cstdio>
#include <exception>
#include <memory>

// The composition root: the application, this machine's pieces, the form, and the main window.
int main(int argc, char** argv) {
    if (const auto status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    if (const char* message = NoDisplayMessage()) {
        std::fputs(message, stderr);
        return 1;
    }
    try {
        auto guard = std::make_unique<DisplayGuard>();
        EditorApplication app(argc, argv);
        guard.reset();

        EditorStart start(EditorOptions());
        if (start.Window() == nullptr) {
            return 0; // another editor runs and was brought to the front
        }
        start.Window()->show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        EditorApplication::ShowFatal(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        EditorApplication::ShowFatal(QStringLiteral("unknown error"));
    }
    return 1;
}
