#include "BenchRun.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The value the command line (or the environment, which it overrides) gives a flag of the library:
// the last "--NAME=VALUE" given, else the environment's variable, else empty.
std::string_view FlagValue(int argc, char** argv, std::string_view name, const char* environmentName) {
    const char* fromEnvironment = std::getenv(environmentName);
    std::string_view value =
        fromEnvironment != nullptr ? std::string_view(fromEnvironment) : std::string_view();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--") && arg.substr(2).starts_with(name) &&
            arg.substr(2 + name.size()).starts_with('=')) {
            value = arg.substr(2 + name.size() + 1);
        }
    }
    return value;
}

// The library's CSV reporter handed every run at once, so that its header has every counter.
class WholeCsvReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override {
        // The library points the reporter it is handed at the output file (or leaves it on the
        // console) before the first report; the inner reporter writes where this one was pointed.
        m_csv.SetOutputStream(&GetOutputStream());
        m_csv.SetErrorStream(&GetErrorStream());
        return m_csv.ReportContext(context);
    }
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
    // Initialize takes the flags out of argv.
    const bool csvOnConsole = FlagValue(argc, argv, "benchmark_format", "BENCHMARK_FORMAT") == "csv";
    const bool csvToFile = !FlagValue(argc, argv, "benchmark_out", "BENCHMARK_OUT").empty() &&
                           FlagValue(argc, argv, "benchmark_out_format", "BENCHMARK_OUT_FORMAT") == "csv";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The library makes the reporters it is not handed: the console's and the file's of the chosen
    // formats.
    WholeCsvReporter consoleCsv;
    WholeCsvReporter fileCsv;
    benchmark::RunSpecifiedBenchmarks(csvOnConsole ? &consoleCsv : nullptr, csvToFile ? &fileCsv : nullptr);
    benchmark::Shutdown();
    return 0;
}
