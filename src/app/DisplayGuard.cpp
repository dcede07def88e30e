#include "app/DisplayGuard.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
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

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray display = Env("DISPLAY");
        const QByteArray wayland = Env("WAYLAND_DISPLAY");
        std::fprintf(stderr,
                     "narvo-editor: the display could not be opened (DISPLAY=%s, WAYLAND_DISPLAY=%s).\n"
                     "The editor needs a desktop session: start it from one.\n",
                     display.constData(), wayland.constData());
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
