#include "platform/HidLinkPort.h"

#include "RecordingSink.h"
#include "model/LCmd.h"
#include "platform/HidApiBackend.h"
#include "support/FakeHidDevice.h"

#include <map>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(HidLinkPort, WritesOneFramePerOutputReport) {
    auto device = std::make_shared<FakeHidDevice>();
    HidLinkPort port(device);
    const BSTM hello = LCmd(1, cmd::kHello).ToBytes();
    ASSERT_TRUE(port.Send(hello));
    const auto reports = device->OutputReports();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].size(), HidLinkPort::kDefaultReportLength + 1);
    EXPECT_EQ(reports[0][0], 0); // report ID
    EXPECT_EQ(BSTM(reports[0].begin() + 1, reports[0].begin() + 1 + hello.size()), hello);
    for (size_t i = 1 + hello.size(); i < reports[0].size(); ++i) {
        EXPECT_EQ(reports[0][i], 0) << i;
    }
    EXPECT_FALSE(port.Send(BSTM(HidLinkPort::kDefaultReportLength + 1, 0x10)));
    device->SetWriteFailure(true);
    EXPECT_FALSE(port.Send(hello));
}

TEST(HidLinkPort, PassesEachInputReportsFrameAndNotItsFiller) {
    auto device = std::make_shared<FakeHidDevice>();
    HidLinkPort port(device);
    RecordingSink sink;
    ASSERT_TRUE(port.Open(sink));
    // 64 data bytes holding a frame with LEN 3: exactly 11 bytes reach the link.
    BSTM report = {0x10, 0x02, 0x01, 0x00, 0x03, 0x34, 0x01, 0x02, 0x10, 0x03, 0x26};
    const BSTM frameBytes = report;
    report.resize(64, 0xCC);
    device->PushInputReport(report);
    // A report too short to hold LEN is passed as it is.
    device->PushInputReport({0x10, 0x02});
    ASSERT_TRUE(sink.WaitForBytes(13, 2s));
    BSTM expected = frameBytes;
    expected.push_back(0x10);
    expected.push_back(0x02);
    EXPECT_EQ(sink.Bytes(), expected);
    port.Close();
    EXPECT_FALSE(device->IsClosed()); // the device stays with whoever opened it
}

TEST(HidLinkPort, FailedDeviceEndsTheReaderQuietly) {
    auto device = std::make_shared<FakeHidDevice>();
    HidLinkPort port(device);
    RecordingSink sink;
    ASSERT_TRUE(port.Open(sink));
    device->SetReadFailure(true);
    std::this_thread::sleep_for(60ms);
    device->PushInputReport({0x10, 0x02, 0, 0, 1, 0x10, 0x10, 0x03, 0});
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(sink.Bytes().empty());
    EXPECT_EQ(sink.Failures(), 0); // silence: the link resends and then reports it
    port.Close();
}

// Picks the last device that opens, as the processor's tools always did.
class ListedBackend final : public HidBackend {
public:
    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) override {
        std::vector<HidDeviceInfo> found;
        for (const auto& info : m_devices) {
            if (info.vendorId == vendorId && info.productId == productId) {
                found.push_back(info);
            }
        }
        return found;
    }
    std::unique_ptr<HidDevice> Open(const std::string& path) override {
        opened.push_back(path);
        return path == "busy" ? nullptr : std::make_unique<FakeHidDevice>();
    }
    std::vector<HidDeviceInfo> m_devices;
    std::vector<std::string> opened;
};

TEST(HidBackend, OpensTheLastMatchingDeviceThatOpens) {
    ListedBackend backend;
    backend.m_devices = {{"a", hid::kNarvoVendorId, hid::kNarvoProductId},
                         {"mouse", 0x046D, 0xC077},
                         {"b", hid::kNarvoVendorId, hid::kNarvoProductId},
                         {"busy", hid::kNarvoVendorId, hid::kNarvoProductId}};
    EXPECT_NE(backend.OpenByIds(hid::kNarvoVendorId, hid::kNarvoProductId), nullptr);
    EXPECT_EQ(backend.opened, (std::vector<std::string>{"busy", "b"}));
    EXPECT_EQ(backend.OpenByIds(0x1234, 0x5678), nullptr);
}

TEST(HidApiBackend, LooksForTheProcessorWithoutFailing) {
    HidApiBackend backend;
    for (const HidDeviceInfo& info : backend.Enumerate(hid::kNarvoVendorId, hid::kNarvoProductId)) {
        EXPECT_EQ(info.vendorId, hid::kNarvoVendorId);
        EXPECT_EQ(info.productId, hid::kNarvoProductId);
    }
    EXPECT_EQ(backend.Open("/nonexistent/hidraw99"), nullptr);
}

} // namespace
