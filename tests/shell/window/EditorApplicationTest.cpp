#include "shell/window/EditorApplication.h"

#include <cstdio>
#include <stdexcept>

#include <QTimer>

// The application's title; a handler that throws inside the event loop: the error is shown and
// the loop ends with 1.
int main(int argc, char** argv) {
    EditorApplication app(argc, argv);
    if (QApplication::applicationName() != QStringLiteral("Narvo DSP Processor Editor V1.0")) {
        std::fprintf(stderr, "application title '%s'\n", qPrintable(QApplication::applicationName()));
        return 1;
    }
    QString shown;
    EditorApplication::SetFatalHandler([&](const QString& text) { shown = text; });
    QTimer::singleShot(0, [] { throw std::runtime_error("handler failed"); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(2); }); // never hang
    const int status = QApplication::exec();
    if (status != 1 || shown != QStringLiteral("handler failed")) {
        std::fprintf(stderr, "status %d, shown '%s'\n", status, qPrintable(shown));
        return 1 + (status == 1 ? 0 : 1);
    }
    std::printf("1 passed, 0 failed\n");
    return 0;
}
