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

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Every size of the icon that the build drew into the resources (:/icons/SIZE/ID.png).
QIcon AppIcon() {
    QIcon icon;
    QDirIterator files(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        icon.addFile(files.next());
    }
    return icon;
}

EditorApplication::FatalHandler& Handler() {
    static EditorApplication::FatalHandler handler;
    return handler;
}

} // namespace

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The application's own title, as the main window's caption shows it; on X11 it is also the
    // class of every window (WM_CLASS). No display name: Qt appends a set display name to every
    // window title (" — name"), and the main window's caption must stand alone.
    setApplicationName(Latin1(TitleText) + QLatin1Char(' ') + Latin1(VersionText));
    setApplicationVersion(QStringLiteral(NARVO_VERSION));
    // The installed desktop entry, so that a desktop puts the window under its launcher.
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
