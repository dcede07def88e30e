#include "app/DisplayGuard.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace {

QByteArray Env(const char* name) {
    return qgetenv(name);
}

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler g_previous = nullptr;

std::vector<HeldMessage>& Held() {
    static std::vector<HeldMessage> held;
    return held;
}

// Qt may log from a thread of its own while the application starts.
std::mutex& HeldMutex() {
    static std::mutex mutex;
    return mutex;
}

// What Qt said of a display that could not be opened: its platform messages held so far (they
// name the cause: "could not connect to display :1") or, where it said none, the fatal message's
// first line (the rest is Qt's advice on plugins).
std::vector<QString> WhatQtSaidOfTheDisplay(const QString& fatal) {
    std::vector<QString> said;
    {
        const std::lock_guard lock(HeldMutex());
        for (const HeldMessage& m : Held()) {
            if (m.category.rfind("qt.qpa", 0) == 0 && (m.type == QtWarningMsg || m.type == QtCriticalMsg)) {
                said.push_back(m.text);
            }
        }
    }
    if (said.empty()) {
        said.push_back(fatal.section(QLatin1Char('\n'), 0, 0));
    }
    return said;
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray display = Env("DISPLAY");
        const QByteArray wayland = Env("WAYLAND_DISPLAY");
        // Without a platform plugin there is no display to show the editor on; any other fatal
        // message is Qt's own reason, told as it is.
        if (text.contains(QLatin1String("platform plugin"))) {
            std::fprintf(stderr,
                         "narvo-editor: the display could not be opened (DISPLAY=%s, WAYLAND_DISPLAY=%s).\n",
                         display.constData(), wayland.constData());
            for (const QString& line : WhatQtSaidOfTheDisplay(text)) {
                std::fprintf(stderr, "Qt said: %s\n", qPrintable(line));
            }
            std::fprintf(stderr, "The editor needs a desktop session: start it from one.\n");
        } else {
            std::fprintf(
                stderr, "narvo-editor: Qt ended the editor as it started (DISPLAY=%s, WAYLAND_DISPLAY=%s).\n",
                display.constData(), wayland.constData());
            for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                std::fprintf(stderr, "Qt said: %s\n", qPrintable(line));
            }
        }
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard lock(HeldMutex());
    Held().push_back({type, context.category != nullptr ? context.category : "", text});
}

} // namespace

const char* NoDisplayMessage() {
    if (!Env("DISPLAY").isEmpty() || !Env("WAYLAND_DISPLAY").isEmpty() || !Env("QT_QPA_PLATFORM").isEmpty()) {
        return nullptr;
    }
    return "narvo-editor: the editor needs a desktop session, and this one has no display (DISPLAY and\n"
           "WAYLAND_DISPLAY are empty). Start it from a desktop session; see narvo-editor --help.\n";
}

DisplayGuard::DisplayGuard() {
    g_previous = qInstallMessageHandler(Hold);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(g_previous);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(HeldMutex());
        held.swap(Held());
    }
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         m.category.empty() ? nullptr : m.category.c_str());
        if (g_previous != nullptr) {
            g_previous(m.type, context, m.text);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
        }
    }
}
