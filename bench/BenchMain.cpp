// main() of the benchmarks that need no QApplication.
#include "BenchRun.h"

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
