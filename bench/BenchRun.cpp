#include "BenchRun.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The format the command line (or the environment, which it overrides) asks for is CSV.
bool CsvChosen(int argc, char** argv) {
    constexpr std::string_view kFlag = "--benchmark_format=";
    const char* fromEnvironment = std::getenv("BENCHMARK_FORMAT");
    bool csv = fromEnvironment != nullptr && std::string_view(fromEnvironment) == "csv";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with(kFlag)) {
            csv = arg.substr(kFlag.size()) == "csv";
        }
    }
    return csv;
}

// The library's CSV reporter handed every run at once, so that its header has every counter.
class WholeCsvReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override { return m_csv.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        m_runs.insert(m_runs.end(), runs.begin(), runs.end());
    }
    void Finalize() override {
        if (!m_runs.empty()) {
            m_csv.ReportRuns(m_runs);
        }
        m_csv.Finalize();
    }

private:
    // The library marks its CSV reporter for removal in a later release; it is still the one that
    // writes the format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    benchmark::CSVReporter m_csv;
#pragma GCC diagnostic pop
    std::vector<Run> m_runs;
};

} // namespace

int RunBenchmarks(int argc, char** argv) {
    const bool csv = CsvChosen(argc, argv); // Initialize takes the flags out of argv
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (csv) {
        WholeCsvReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
