#include "window/EditorApplication.h"

#include "support/WaitLimit.h"

#include <cstdio>
#include <stdexcept>

#include <QIcon>
#include <QTimer>

// The application's name (the window class, the same in every version), the desktop entry and the
// icon, and no display name; a handler that throws inside the event loop: the error is shown and the loop
// ends with 1.
int main(int argc, char** argv) {
    EditorApplication app(argc, argv);
    if (QApplication::applicationName() != QStringLiteral("narvo-editor") ||
        QApplication::applicationVersion() != QStringLiteral("2.0") ||
        QGuiApplication::desktopFileName() != QStringLiteral("com.narvo.Editor")) {
        std::fprintf(stderr, "application name '%s', version '%s', desktop entry '%s'\n",
                     qPrintable(QApplication::applicationName()),
                     qPrintable(QApplication::applicationVersion()),
                     qPrintable(QGuiApplication::desktopFileName()));
        return 1;
    }
    // The window icon in a menu's size and a large one, drawn from the resources.
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull() || icon.availableSizes().size() < 2 || icon.pixmap(16).isNull() ||
        icon.pixmap(256).size() != QSize(256, 256)) {
        std::fprintf(stderr, "no window icon in every size (%d sizes)\n",
                     static_cast<int>(icon.availableSizes().size()));
        return 1;
    }
    // No display name of its own: the platform would append it to every window's title. Without
    // one the display name follows the application name.
    QApplication::setApplicationName(QStringLiteral("probe"));
    const QString followed = QGuiApplication::applicationDisplayName();
    QApplication::setApplicationName(QStringLiteral("narvo-editor"));
    if (followed != QStringLiteral("probe")) {
        std::fprintf(stderr, "a display name is set: '%s'\n", qPrintable(followed));
        return 1;
    }
    QString shown;
    EditorApplication::SetFatalHandler([&](const QString& text) { shown = text; });
    QTimer::singleShot(0, [] { throw std::runtime_error("handler failed"); });
    QTimer::singleShot(kWaitLimitMs, [] { QCoreApplication::exit(2); }); // never hang
    const int status = QApplication::exec();
    if (status != 1 || shown != QStringLiteral("handler failed")) {
        std::fprintf(stderr, "status %d, shown '%s'\n", status, qPrintable(shown));
        return 1 + (status == 1 ? 0 : 1);
    }
    std::printf("1 passed, 0 failed\n");
    return 0;
}
