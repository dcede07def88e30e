// The USB transport: the frame an input report carries, the output report length a descriptor
// declares, the report writer and the report reader; and the HID backends.
#include "RecordingSink.h"
#include "model/LCmd.h"
#include "platform/HidApiBackend.h"
#include "platform/HidReportLength.h"
#include "platform/HidReportReader.h"
#include "platform/UsbReportWriter.h"
#include "support/FakeHidDevice.h"
#include "support/WaitLimit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct DescriptorCase {
    const char* name;
    std::vector<uint8_t> descriptor;
    std::optional<size_t> length;
};

class OutputReportLengthTest : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(OutputReportLengthTest, IsTheLongestOutputReport) {
    EXPECT_EQ(hid_report::OutputReportLength(GetParam().descriptor), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, OutputReportLengthTest,
    ::testing::Values(
        // Vendor page, 64 bytes in, 64 bytes out, no report IDs.
        DescriptorCase{"Plain64",
                       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
                        0x95, 0x40, 0x09, 0x01, 0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0},
                       64},
        // Two numbered output reports: the longer counts.
        DescriptorCase{"ReportIds",
                       {0x75, 0x08, 0x85, 0x01, 0x95, 0x20, 0x91, 0x02, 0x85, 0x02, 0x95, 0x3F, 0x91, 0x02},
                       63},
        // Push and pop restore the globals; two outputs of one report add up.
        DescriptorCase{
            "PushPop", {0x75, 0x08, 0x95, 0x10, 0xA4, 0x95, 0x40, 0x91, 0x02, 0xB4, 0x91, 0x02}, 80},
        // Bit fields round up to whole bytes.
        DescriptorCase{"Bits", {0x75, 0x01, 0x95, 0x05, 0x91, 0x02, 0x75, 0x03, 0x95, 0x01, 0x91, 0x01}, 1},
        // Eight bytes and four bits: the last bits still take a byte of their own.
        DescriptorCase{"BitsBeyondWholeBytes",
                       {0x75, 0x08, 0x95, 0x08, 0x91, 0x02, 0x75, 0x04, 0x95, 0x01, 0x91, 0x03},
                       9},
        // Five bits alone still make a one-byte report.
        DescriptorCase{"FewerBitsThanAByte", {0x75, 0x01, 0x95, 0x05, 0x91, 0x02}, 1},
        // Long items are skipped whole.
        DescriptorCase{"LongItem", {0xFE, 0x02, 0x10, 0x91, 0x02, 0x75, 0x08, 0x95, 0x64, 0x91, 0x02}, 100},
        DescriptorCase{"InputOnly", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02}, std::nullopt},
        DescriptorCase{"CutShort", {0x75, 0x08, 0x95, 0x40, 0x91, 0x02, 0x26, 0xFF}, std::nullopt},
        DescriptorCase{"Empty", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsbReportWriter, WritesOneFramePerOutputReport) {
    auto device = std::make_shared<FakeHidDevice>();
    UsbReportWriter writer;
    writer.Hold(device, 64);
    const BSTM hello = LCmd(1, cmd::kHello).ToBytes();
    ASSERT_TRUE(writer.Send(hello));
    const auto reports = device->OutputReports();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].size(), 64u + 1);
    EXPECT_EQ(reports[0][0], 0); // report ID
    EXPECT_EQ(BSTM(reports[0].begin() + 1, reports[0].begin() + 1 + hello.size()), hello);
    for (size_t i = 1 + hello.size(); i < reports[0].size(); ++i) {
        EXPECT_EQ(reports[0][i], 0) << i;
    }
    EXPECT_FALSE(writer.Send(BSTM(64 + 1, 0x10)));
    device->SetWriteFailure(true);
    EXPECT_FALSE(writer.Send(hello));
}

TEST(UsbReportWriter, WritesOneReportOfTheDevicesLengthAndNothingWithoutADevice) {
    auto device = std::make_shared<FakeHidDevice>();
    UsbReportWriter writer;
    const BSTM frame = LCmd(1, cmd::kHello).ToBytes();
    EXPECT_FALSE(writer.Send(frame));
    writer.Hold(device, 100);
    ASSERT_TRUE(writer.Send(frame));
    ASSERT_EQ(device->OutputReports().size(), 1u);
    const FakeHidDevice::Report report = device->OutputReports()[0];
    ASSERT_EQ(report.size(), 101u);
    EXPECT_EQ(report[0], 0);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), report.begin() + 1));
    EXPECT_TRUE(std::all_of(report.begin() + 1 + static_cast<std::ptrdiff_t>(frame.size()), report.end(),
                            [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(writer.Send(BSTM(101, 0x10))); // longer than the report

    EXPECT_EQ(writer.Drop(), device);
    EXPECT_FALSE(writer.Send(frame));
    EXPECT_EQ(device->OutputReports().size(), 1u);
    EXPECT_FALSE(device->IsClosed()); // the device is the controller's to close
}

// What the device controller does with each report: the frame it carries goes to the link.
struct ReaderRig {
    std::shared_ptr<FakeHidDevice> device = std::make_shared<FakeHidDevice>();
    RecordingSink sink;
    std::atomic<int> failures{0};
    HidReportReader reader;

    bool Start() {
        return reader.Start(
            device,
            [this](std::span<const uint8_t> report, HidReportReader::Clock::time_point readAt) {
                sink.Feed(hid_report::FrameInReport(report), readAt);
            },
            [this] { ++failures; });
    }
};

TEST(HidReportReader, PassesEachInputReportsFrameAndNotItsFiller) {
    ReaderRig rig;
    ASSERT_TRUE(rig.Start());
    // 64 data bytes holding a frame with LEN 3: exactly 11 bytes reach the link.
    BSTM report = {0x10, 0x02, 0x01, 0x00, 0x03, 0x34, 0x01, 0x02, 0x10, 0x03, 0x26};
    const BSTM frameBytes = report;
    report.resize(64, 0xCC);
    rig.device->PushInputReport(report);
    // A report too short to hold LEN is passed as it is.
    rig.device->PushInputReport({0x10, 0x02});
    ASSERT_TRUE(rig.sink.WaitForBytes(13, kWaitLimit));
    BSTM expected = frameBytes;
    expected.push_back(0x10);
    expected.push_back(0x02);
    EXPECT_EQ(rig.sink.Bytes(), expected);
    rig.reader.Stop();
    EXPECT_FALSE(rig.device->IsClosed()); // the device stays with whoever opened it
    EXPECT_EQ(rig.failures, 0);
}

TEST(HidReportReader, FailedDeviceEndsTheReaderQuietly) {
    ReaderRig rig;
    ASSERT_TRUE(rig.Start());
    EXPECT_FALSE(rig.reader.Start(rig.device, nullptr, nullptr)); // one reader at a time
    rig.device->SetReadFailure(true);
    // The reader meets the failure at its next read, however late a busy machine lets it run.
    const auto until = std::chrono::steady_clock::now() + kWaitLimit;
    while (rig.failures == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(rig.failures, 1);
    rig.device->PushInputReport({0x10, 0x02, 0, 0, 1, 0x10, 0x10, 0x03, 0});
    // A report after the failure is not read: nothing marks a read that does not happen.
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(rig.sink.Bytes().empty());
    EXPECT_EQ(rig.sink.Failures(), 0); // silence to the link: it resends and then reports it
    EXPECT_EQ(rig.failures, 1);        // the controller hears of it once, as an unplug
    rig.reader.Stop();
    EXPECT_FALSE(rig.device->IsClosed());
}

struct FrameCase {
    const char* name;
    BSTM report;
    size_t frameBytes;
};

class FrameInReportTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameInReportTest, TakesTheFrameAndLeavesTheFiller) {
    const std::span<const uint8_t> frame = hid_report::FrameInReport(GetParam().report);
    EXPECT_EQ(frame.data(), GetParam().report.data());
    EXPECT_EQ(frame.size(), GetParam().frameBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, FrameInReportTest,
    ::testing::Values(FrameCase{"Empty", {}, 0}, FrameCase{"NoLen", {0x10, 0x02, 0x01, 0x00}, 4},
                      // LEN 1: 9 bytes of frame, then filler.
                      FrameCase{
                          "Filler", {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x00, 0xCC, 0xCC}, 9},
                      // LEN claims more than the report holds: all of it.
                      FrameCase{"CutShort", {0x10, 0x02, 0x01, 0x00, 0x7F, 0x40}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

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
