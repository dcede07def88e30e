#include "shell/window/EditorApplication.h"

#include <cstdio>
#include <exception>

#include <QMessageBox>

namespace {

EditorApplication::FatalHandler& Handler() {
    static EditorApplication::FatalHandler handler;
    return handler;
}

} // namespace

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The application's own title; the main window's caption carries "V2.0" instead. No display
    // name: Qt appends a set display name to every window title (" — name"), and the main
    // window's caption must stand alone.
    setApplicationName(QStringLiteral("Narvo DSP Processor Editor V1.0"));
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowFatal(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowFatal(QStringLiteral("unknown error"));
    }
    QCoreApplication::exit(1);
    return false;
}

void EditorApplication::SetFatalHandler(FatalHandler handler) {
    Handler() = std::move(handler);
}

void EditorApplication::ShowFatal(const QString& text) {
    std::fprintf(stderr, "narvo-editor: %s\n", qPrintable(text));
    if (Handler()) {
        Handler()(text);
    } else if (QApplication::instance() != nullptr) {
        QMessageBox::critical(nullptr, QStringLiteral("Narvo DSP Processor Editor"), text);
    }
}
