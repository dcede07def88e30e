// A stand-in for a second editor start: takes the single-instance socket name as its argument.
// Exit 10: another instance runs (asked to show itself). As the first instance it prints
// "primary", then waits to be asked to show itself (prints "activated", exit 11) or for twice the
// tests' wait limit (exit 12): longer than a test waits for it, so only a probe left behind ends so.
#include "platform/qt/SingleInstance.h"
#include "support/WaitLimit.h"

#include <cstdio>

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (!instance.TryBecomePrimary()) {
        return 10;
    }
    std::fputs("primary\n", stdout);
    std::fflush(stdout);
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [] {
        std::fputs("activated\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(11);
    });
    QTimer::singleShot(2 * kWaitLimitMs, &app, [] { QCoreApplication::exit(12); });
    return QCoreApplication::exec();
}
