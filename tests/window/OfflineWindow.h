#pragma once
// What the main-window tests share: the editor set up for a test machine, offline.

#include "connection/ConversationTimings.h"
#include "support/WaitLimit.h"
#include "window/TfmMain.h"

#include <memory>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

class BitmapButton;

// Options for a test machine: no USB device, the network candidate on a loopback port nobody
// listens on, the real file system and code pages, the whole form.
MainWindowOptions OfflineWindowOptions();

// The start-up connect timer stopped, so a test connects when it chooses (or never).
void StopStartTimer(TfmMain& main);

// The main window from those options with the timer stopped and every dialog created; not shown.
std::unique_ptr<TfmMain> MakeOfflineWindow();

// Every time-out of the conversation the shared wait limit, and no keep-alive in a test's time
// (its wait is the link's own): the simulated processor's thread and the link's may wait their
// turn far longer than a real processor takes to answer.
ConversationTimings LongConversationTimings();

// Connects the window to a simulated processor on the serial port `port` (a pseudo-terminal). The
// processor's time-outs are the shared wait limit: the simulated processor's thread and the link's
// may wait their turn on a machine with every core busy far longer than a real processor takes to
// answer (the 100 ms of the serial hello), and a time-out would end the connection the test waits
// for. Nothing waits for these time-outs: a processor that answers is heard as soon as it answers.
void ConnectToSimulatedProcessor(TfmMain& main, const std::string& port);

// The offline main window shown and active, with the keyboard on its link button ("rzbMenuLink"),
// where a user reaching the editor by keys starts. The window is let close without asking at the end.
class OfflineWindowAtLink : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TfmMain> main;
    BitmapButton* link = nullptr;
};

// Waits, running the event loop, until `done` holds or `ms` pass. Every wait here is for something
// that must come: the limit only ends a test that would otherwise hang, so it is generous for a
// machine with every core busy.
template <class F> bool WaitUntil(F done, int ms = kWaitLimitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}
