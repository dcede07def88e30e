// The whole-unit transfer against a simulated processor that answers at once, over a
// pseudo-terminal, with all 20 presets stored:
// - BM_UnitUpload: from the Upload command to the unit file saved: the DeviceInfo read, 20 preset
//   selections and 380 chunk reads (401 round trips), then the file written. The 300 ms timer
//   before the save is a fixed wait, not the editor's work, so the save is called directly.
// - BM_UnitDownload: from the Download command (the file read and checked) to the restart request:
//   the reset, the DeviceInfo write and 380 chunk writes (382 round trips).
// Wall time includes the pseudo-terminal and the simulator's thread; "ui_cpu_ms" is the CPU time
// of the user-interface thread alone, the editor's own dispatch work.
#include "BenchSupport.h"
#include "RecordingConversationHost.h"
#include "RecordingPresetCommandsHost.h"
#include "connection/Conversation.h"
#include "connection/UnitTransfer.h"
#include "platform/PosixFileDevice.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool RunUntil(const std::function<bool()>& done, int limitMs = 10000) {
    const auto deadline = BenchClock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (BenchClock::now() > deadline) {
            return false;
        }
        // Blocks until something arrives, so the thread's CPU time is its work alone.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void Settle(int ms) {
    const auto until = BenchClock::now() + std::chrono::milliseconds(ms);
    while (BenchClock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// A processor with every preset stored, an editor linked to it, and the unit transfer.
struct Rig {
    SimProcessor sim;
    SimPtyRunner pty{sim};
    RecordingConversationHost host;
    Conversation conversation{host.Hosts(), std::make_shared<NoHid>()};
    RecordingPresetCommandsHost commands;
    PosixFileDevice disk;
    UnitTransfer transfer{conversation, host.model, commands, disk};
    QTemporaryDir folder;

    Rig() {
        host.Attach(&conversation);
        transfer.SetSavePauseMs(0);
        for (int p = 1; p <= 20; ++p) {
            UnitImage image = sim.FactoryImage();
            image[100] = static_cast<uint8_t>(p);
            sim.StorePreset(p, image);
        }
    }
    ~Rig() {
        conversation.Disconnect();
        pty.Stop();
    }
    bool Connect() {
        if (!pty.IsRunning() && !pty.Start()) {
            return false;
        }
        conversation.SetComPortName(pty.SlavePath());
        conversation.ConnectSerial();
        if (!RunUntil([this] { return conversation.IsLevelPollRunning() || !conversation.HasLink(); }) ||
            !conversation.IsLevelPollRunning()) {
            return false;
        }
        conversation.StopLevelPoll();
        Settle(50); // the read chain's closing keep-alive
        return true;
    }
    std::string UnitPath() const { return folder.filePath(QStringLiteral("unit.unt")).toStdString(); }
};

void BM_UnitUpload(benchmark::State& state) {
    Rig rig;
    if (!rig.Connect()) {
        state.SkipWithError("no link to the simulated processor");
        return;
    }
    rig.commands.saveAnswer = rig.UnitPath();
    double cpu = 0;
    size_t requests = 0;
    for (auto _ : state) {
        rig.sim.ClearReceived();
        const auto start = BenchClock::now();
        const double cpuStart = ThreadCpuSeconds();
        rig.transfer.UploadUnit();
        if (!RunUntil(
                [&] { return rig.transfer.UploadTimer().IsEnabled() || !rig.conversation.HasLink(); }) ||
            !rig.transfer.UploadTimer().IsEnabled()) {
            state.SkipWithError("the upload did not finish");
            break;
        }
        rig.transfer.tmUploadTimer();
        cpu += ThreadCpuSeconds() - cpuStart;
        state.SetIterationTime(SecondsSince(start));
        requests = rig.sim.ReceivedCount();
        rig.conversation.StopLevelPoll();
        Settle(20);
    }
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
    state.counters["requests"] = static_cast<double>(requests);
    if (std::filesystem::file_size(rig.UnitPath()) != 18594) {
        state.SkipWithError("the unit file is not complete");
    }
}
BENCHMARK(BM_UnitUpload)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UnitDownload(benchmark::State& state) {
    Rig rig;
    if (!rig.Connect()) {
        state.SkipWithError("no link to the simulated processor");
        return;
    }
    // The file to download: the processor's own presets, uploaded once.
    rig.commands.saveAnswer = rig.UnitPath();
    rig.transfer.UploadUnit();
    if (!RunUntil([&] { return rig.transfer.UploadTimer().IsEnabled(); })) {
        state.SkipWithError("the upload did not finish");
        return;
    }
    rig.transfer.tmUploadTimer();
    rig.commands.openAnswer = rig.UnitPath();
    double cpu = 0;
    size_t requests = 0;
    for (auto _ : state) {
        if (!rig.conversation.HasLink() && !rig.Connect()) {
            state.SkipWithError("no link to the simulated processor");
            break;
        }
        rig.conversation.StopLevelPoll();
        Settle(20);
        rig.sim.ClearReceived();
        const auto start = BenchClock::now();
        const double cpuStart = ThreadCpuSeconds();
        rig.transfer.DownloadUnitFile();
        if (!RunUntil([&] { return !rig.transfer.IsDownloading() || !rig.conversation.HasLink(); }) ||
            rig.transfer.IsDownloading()) {
            state.SkipWithError("the download did not finish");
            break;
        }
        cpu += ThreadCpuSeconds() - cpuStart;
        state.SetIterationTime(SecondsSince(start));
        // The restart request's reply, then the connection ends without the 300 ms wait.
        Settle(20);
        requests = rig.sim.ReceivedCount();
        rig.conversation.DisconnectTimer().SetEnabled(false);
        rig.conversation.Disconnect();
    }
    state.counters["ui_cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
    state.counters["requests"] = static_cast<double>(requests);
}
BENCHMARK(BM_UnitDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
