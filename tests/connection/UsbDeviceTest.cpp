// The USB side: the device controller and the conversation over an in-process HID device.
#include "ConversationFixture.h"
#include "FakeHidBackend.h"
#include "connection/UsbDeviceController.h"
#include "connection/windows/TfmHidData.h"
#include "platform/UsbReportWriter.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {

using namespace std::chrono_literals;

struct UsbControllerTest : ::testing::Test {
    UsbControllerTest() {
        controller.SetReportLengthProbe([this](const std::string&) { return probedLength; });
        controller.SetOnDeviceHeld([this] { ++held; });
        controller.SetOnUnplug([this] { ++unplugs; });
        controller.SetOnInputReport(
            [this](std::span<const uint8_t> r, HidReportReader::Clock::time_point readAt) {
                EXPECT_TRUE(QThread::currentThread() == QCoreApplication::instance()->thread());
                reports.emplace_back(r.begin(), r.end());
                readTimes.push_back(readAt);
            });
    }

    std::shared_ptr<FakeHidBackend> backend = std::make_shared<FakeHidBackend>();
    UsbDeviceController controller{backend};
    std::optional<size_t> probedLength;
    int held = 0;
    int unplugs = 0;
    std::vector<std::vector<uint8_t>> reports;
    std::vector<HidReportReader::Clock::time_point> readTimes;
};

TEST_F(UsbControllerTest, HoldsTheLastProcessorByVendorAndProductId) {
    auto other = std::make_shared<FakeHidDevice>();
    auto first = std::make_shared<FakeHidDevice>();
    auto second = std::make_shared<FakeHidDevice>();
    backend->Plug("/dev/hidraw0", 0x046D, 0xC52B, other);
    EXPECT_FALSE(controller.Enumerate());
    EXPECT_EQ(held, 0);
    backend->Plug("/dev/hidraw1", hid::kNarvoVendorId, hid::kNarvoProductId, first);
    backend->Plug("/dev/hidraw2", hid::kNarvoVendorId, hid::kNarvoProductId, second);
    ASSERT_TRUE(controller.Enumerate());
    EXPECT_EQ(held, 1);
    EXPECT_EQ(controller.OutputReportLength(), UsbDeviceController::kDefaultReportLength);
    ASSERT_TRUE(controller.Writer()->Send(LCmd(1, cmd::kHello).ToBytes()));
    EXPECT_EQ(second->OutputReports().size(), 1u);
    EXPECT_TRUE(first->OutputReports().empty());
    // Enumerating again keeps the device held.
    ASSERT_TRUE(controller.Enumerate());
    EXPECT_EQ(held, 1);
    EXPECT_EQ(backend->OpenCount(), 1);
}

TEST_F(UsbControllerTest, ReportBufferIsSizedFromTheDevicesOutputReport) {
    auto device = std::make_shared<FakeHidDevice>();
    backend->Plug("/dev/hidraw3", hid::kNarvoVendorId, hid::kNarvoProductId, device);
    probedLength = 100;
    ASSERT_TRUE(controller.Enumerate());
    EXPECT_EQ(controller.OutputReportLength(), 100u);
    ASSERT_TRUE(controller.Writer()->Send(LCmd(1, cmd::kHello).ToBytes()));
    EXPECT_EQ(device->OutputReports().at(0).size(), 101u);
}

TEST_F(UsbControllerTest, InputReportsArriveWholeOnTheUserInterfaceThread) {
    auto device = std::make_shared<FakeHidDevice>();
    backend->Plug("/dev/hidraw4", hid::kNarvoVendorId, hid::kNarvoProductId, device);
    ASSERT_TRUE(controller.Enumerate());
    device->PushInputReport({0x10, 0x02, 0x01});
    device->PushInputReport(std::vector<uint8_t>(64, 0x55));
    ASSERT_TRUE(QTest::qWaitFor([this] { return reports.size() == 2; }, kWaitLimitMs));
    EXPECT_EQ(reports[0], (std::vector<uint8_t>{0x10, 0x02, 0x01}));
    EXPECT_EQ(reports[1].size(), 64u);
}

// The link times the processor's answers by when a report was read, not by when the user-interface
// thread, busy with other work, got round to handing it on.
TEST_F(UsbControllerTest, AReportCarriesTheTimeTheReaderReadIt) {
    auto device = std::make_shared<FakeHidDevice>();
    backend->Plug("/dev/hidraw5", hid::kNarvoVendorId, hid::kNarvoProductId, device);
    ASSERT_TRUE(controller.Enumerate());
    const auto pushed = HidReportReader::Clock::now();
    device->PushInputReport({0x10, 0x02, 0x01});
    ASSERT_TRUE(device->WaitForReaderDone(std::chrono::milliseconds(kWaitLimitMs)));
    const auto read = HidReportReader::Clock::now();
    std::this_thread::sleep_for(5ms); // the user-interface thread is busy elsewhere
    ASSERT_TRUE(QTest::qWaitFor([this] { return reports.size() == 1; }, kWaitLimitMs));
    ASSERT_EQ(readTimes.size(), 1u);
    EXPECT_GE(readTimes[0], pushed);
    EXPECT_LE(readTimes[0], read);
}

TEST_F(UsbControllerTest, ReadErrorOrAMissingDeviceIsAnUnplug) {
    auto device = std::make_shared<FakeHidDevice>();
    backend->Plug("/dev/hidraw5", hid::kNarvoVendorId, hid::kNarvoProductId, device);
    ASSERT_TRUE(controller.Enumerate());
    device->SetReadFailure(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return unplugs == 1; }, kWaitLimitMs));
    EXPECT_FALSE(controller.HasDevice());
    EXPECT_TRUE(device->IsClosed());
    EXPECT_FALSE(controller.Writer()->Send(LCmd(1, cmd::kHello).ToBytes()));

    // Plugged in again: the monitor finds it; pulled out: the monitor notices.
    auto again = std::make_shared<FakeHidDevice>();
    backend->Unplug("/dev/hidraw5");
    backend->Plug("/dev/hidraw6", hid::kNarvoVendorId, hid::kNarvoProductId, again);
    controller.StartMonitor(20);
    ASSERT_TRUE(QTest::qWaitFor([this] { return controller.HasDevice(); }, kWaitLimitMs));
    EXPECT_EQ(held, 2);
    backend->Unplug("/dev/hidraw6");
    ASSERT_TRUE(QTest::qWaitFor([this] { return unplugs == 2; }, kWaitLimitMs));
    EXPECT_FALSE(controller.HasDevice());
    controller.StartMonitor(0);
}

// --- the conversation over USB ---

using ConversationUsbTest = ConversationFixture;

// The link's wait for the level request whose reply the bad reports swallow; every other wait is
// the fixture's long one.
constexpr uint32_t kSwallowedWaitMs = 300;

TEST_F(ConversationUsbTest, ShortInputReportsAreTakenAsTheyAreAndTheLinkGoesOn) {
    const auto armed = std::make_shared<std::atomic<bool>>(false);
    ConnectHooked(Transport::Usb,
                  [armed, shortened = false, usual = uint32_t{0}](const LinkWrite& w) mutable {
                      WriteAction action;
                      if (w.request.GetCommand() != cmd::kLevels) {
                          return action;
                      }
                      if (armed->exchange(false)) {
                          usual = w.waitMs;
                          shortened = true;
                          action.waitMs = kSwallowedWaitMs;
                      } else if (shortened) {
                          shortened = false;
                          action.waitMs = usual; // the resend's
                      }
                      return action;
                  });
    ASSERT_TRUE(WaitOnline());
    // The poll stands still while the reports come, so that they come between two replies.
    conversation.StopLevelPoll();
    ASSERT_TRUE(WaitLinkIdle());
    const size_t polls = CountRequests(cmd::kLevels);
    // A report too short to hold LEN, and one whose LEN claims more than it holds.
    usbDevice->PushInputReport({0x10, 0x02, 0x01});
    usbDevice->PushInputReport({0x10, 0x02, 0x01, 0x00, 0x7F, 0x40});
    // The claimed LEN swallows the start of the next reply, so the next level request may go
    // unanswered until its wait is over and it is resent.
    *armed = true;
    conversation.StartLevelPoll();
    ASSERT_TRUE(
        WaitLinked([&] { return CountRequests(cmd::kLevels) >= polls + 3; }, "three more level polls"));
    EXPECT_TRUE(conversation.IsOnline());
}

TEST_F(ConversationUsbTest, UnpluggedProcessorIsWrittenToNoMoreAndTheLinkBreaks) {
    Connect(Transport::Usb);
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(host.statusText, "Detect HID");
    usbDevice->SetReadFailure(true);
    ASSERT_TRUE(WaitUntil([this] { return host.statusText == "OffLine"; }));
    EXPECT_FALSE(conversation.HasHidDevice());
    EXPECT_TRUE(conversation.HasLink()); // until the link-broken timer
    const size_t written = usbDevice->OutputReports().size();
    conversation.SendCmd(CM_MCS_GAIN(1, 0, 280), false);
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; }));
    EXPECT_EQ(usbDevice->OutputReports().size(), written);
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsOnline());
    EXPECT_EQ(host.scanPositions, std::vector<int>{0});
    EXPECT_EQ(host.connectWindowShows, 1);
}

TEST_F(ConversationUsbTest, UnplugWithoutAUsbLinkOnlyShowsOffLine) {
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    hid->Plug("/dev/hidraw-test0", hid::kNarvoVendorId, hid::kNarvoProductId, usbDevice);
    ASSERT_TRUE(conversation.UsbController().Enumerate());
    EXPECT_EQ(host.statusText, "Detect HID");
    usbDevice->SetReadFailure(true);
    ASSERT_TRUE(WaitUntil([this] { return host.statusText == "OffLine"; }));
    // Only the link-broken timer would end the serial link: it was never started, and the poll
    // goes on.
    EXPECT_FALSE(conversation.LinkBrokenTimer().IsEnabled());
    ASSERT_TRUE(WaitNextPoll());
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_EQ(host.linkBrokenCount, 0);
}

TEST_F(ConversationUsbTest, UnplugDuringTheUsbAttemptSparesTheNextCandidate) {
    Connect(Transport::Usb);
    ASSERT_TRUE(WaitOnline());
    usbDevice->SetReadFailure(true);
    ASSERT_TRUE(WaitUntil([this] { return host.statusText == "OffLine"; }));
    // Before the link-broken timer fires, the scan moves on to a serial candidate.
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(WaitUntil([this] { return !conversation.LinkBrokenTimer().IsEnabled(); }));
    EXPECT_TRUE(conversation.HasLink());
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_EQ(host.linkBrokenCount, 0);
}

TEST_F(ConversationUsbTest, OpeningWithoutADeviceFailsTheAttempt) {
    conversation.ConnectUsb();
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_EQ(host.connectResults, std::vector<int>{0});
}

// --- the traffic trace window ---

TEST(TfmHidData, KeepsLinesOnlyWhileShownAndClears) {
    TfmHidData window;
    EXPECT_EQ(window.objectName(), "fmHidData");
    EXPECT_EQ(window.windowTitle(), "Hid Data");
    ASSERT_EQ(window.findChild<QListWidget*>("hbHidData"), window.List());
    ASSERT_EQ(window.findChild<QPushButton*>("bnClear"), window.ClearButton());
    EXPECT_EQ(window.ClearButton()->text(), "Clear");
    window.AddLine("COM W 10 ");
    EXPECT_EQ(window.List()->count(), 0);
    window.Show();
    window.Show(); // already shown: nothing more happens
    EXPECT_TRUE(window.isVisible());
    window.AddLine("COM W 10 ");
    window.AddLine("COM R 10 ");
    EXPECT_EQ(window.List()->count(), 2);
    EXPECT_EQ(window.List()->currentRow(), 1);
    QTest::mouseClick(window.ClearButton(), Qt::LeftButton);
    EXPECT_EQ(window.List()->count(), 0);
    window.hide();
}

} // namespace
