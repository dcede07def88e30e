#include "window/EditorApplication.h"

#include "model/ValueCodes.h"

#include <cstdio>
#include <exception>
#include <string_view>

#include <QDirIterator>
#include <QIcon>
#include <QMessageBox>

// The build's version (the package's and the metadata's) is the one the caption shows.
static_assert(std::string_view("V" NARVO_VERSION) == VersionText,
              "the project version differs from VersionText");

namespace {

// Every size of the icon that the build drew into the resources (:/icons/SIZE/ID.png).
QIcon AppIcon() {
    QIcon icon;
    QDirIterator files(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        icon.addFile(files.next());
    }
    return icon;
}

EditorApplication::FatalHandler& InstalledFatalHandler() {
    static EditorApplication::FatalHandler handler;
    return handler;
}

} // namespace

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The program's name, the same in every version: on X11 it is the class of every window
    // (WM_CLASS), which docks group windows by and the desktop entry's StartupWMClass names. The
    // main window's caption carries the title and the version itself. No display name: Qt appends
    // a set display name to every window title (" — name"), and the caption must stand alone.
    setApplicationName(QStringLiteral("narvo-editor"));
    setApplicationVersion(QStringLiteral(NARVO_VERSION));
    // The installed desktop entry, so that a desktop puts the window under its launcher; on
    // Wayland it is the window's app id.
    setDesktopFileName(QStringLiteral(NARVO_APP_ID));
    setWindowIcon(AppIcon());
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
    InstalledFatalHandler() = std::move(handler);
}

void EditorApplication::ShowFatal(const QString& text) {
    std::fprintf(stderr, "narvo-editor: %s\n", qPrintable(text));
    if (InstalledFatalHandler()) {
        InstalledFatalHandler()(text);
    } else if (QApplication::instance() != nullptr) {
        QMessageBox::critical(nullptr, QStringLiteral("Narvo DSP Processor Editor"), text);
    }
}
