// main() of the benchmarks that build widgets or run an event loop: a QApplication on the offscreen
// platform unless the caller chose one.
#include "BenchRun.h"

#include <cstdlib>

#include <QApplication>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
