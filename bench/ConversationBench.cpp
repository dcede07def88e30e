// The handshake and the whole image read against a simulated processor that answers at once, over
// a pseudo-terminal: hello, identity, lock status, preset flags, current preset, 20 preset names
// and 19 image chunks, from opening the port to the image shown and the level poll running. The
// read chain waits for no timer, so the figure is the editor's time plus the transport's.
// BM_SameRoundTripsOnABareLink sends the same 44 requests through a link alone: the difference is
// what the conversation itself costs.
#include "BenchSupport.h"
#include "RecordingConversationHost.h"
#include "connection/Conversation.h"
#include "link/LCommProc.h"
#include "platform/SerialPort.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

namespace {

void BM_HandshakeAndImageRead(benchmark::State& state) {
    SimProcessor sim;
    SimPtyRunner pty(sim);
    if (!pty.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    RecordingConversationHost host;
    Conversation conversation(host.Hosts(), std::make_shared<NoHid>());
    host.Attach(&conversation);
    conversation.SetComPortName(pty.SlavePath());
    size_t requests = 0;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        conversation.ConnectSerial();
        while (!conversation.IsLevelPollRunning() && conversation.HasLink()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.SetIterationTime(SecondsSince(start));
        if (!conversation.IsLevelPollRunning()) {
            state.SkipWithError("the read chain did not finish");
            break;
        }
        requests = sim.ReceivedCount();
        conversation.StopLevelPoll();
        conversation.Disconnect();
        QCoreApplication::processEvents();
        sim.ClearReceived();
    }
    state.counters["requests"] = static_cast<double>(requests);
    pty.Stop();
}
BENCHMARK(BM_HandshakeAndImageRead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

std::vector<BSTM> HandshakeFrames() {
    std::vector<BSTM> frames;
    for (uint8_t code : {0x10, 0x13, 0x2C, 0x22, 0x14}) {
        frames.push_back(LCmd(1, code).ToBytes());
    }
    for (uint8_t n = 0; n < 20; ++n) {
        frames.push_back(CM_MCS_CMD(1, 0x29, n).ToBytes());
    }
    for (uint8_t c = 0; c < 19; ++c) {
        frames.push_back(CM_MCS_CMD(1, 0x27, c).ToBytes());
    }
    return frames;
}

void BM_SameRoundTripsOnABareLink(benchmark::State& state) {
    SimProcessor sim;
    SimPtyRunner pty(sim);
    if (!pty.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const std::vector<BSTM> frames = HandshakeFrames();
    ReplyWaiter owner;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        LCommProc link(owner, std::make_shared<SerialPort>(pty.SlavePath()), 1);
        if (!link.Open()) {
            state.SkipWithError("the port did not open");
            break;
        }
        link.SetTimeout(5000);
        for (const BSTM& f : frames) {
            link.Submit(f, true);
            owner.WaitForReply();
            link.ReplyHandled();
        }
        state.SetIterationTime(SecondsSince(start));
        link.Close();
        sim.ClearReceived();
    }
    pty.Stop();
}
BENCHMARK(BM_SameRoundTripsOnABareLink)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
