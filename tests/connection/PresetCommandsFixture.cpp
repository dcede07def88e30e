/*
 * Lays out, byte by byte, the preset file and the upload's unit file that the tests compare with.
 * It finds the requests a file's load must send by running the file through a model whose host
 * only records. The fixture starts with no save pause, restores the working folder on teardown and
 * makes its waits report what was still pending.
 */
#include "PresetCommandsFixture.h"

#include "model/PresetFiles.h"
#include "model/RecordingHost.h"
#include "support/InRangeImage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include <QDir>

// The 914 image bytes go to offsets 16 to 929, CR LF fills bytes 930 and 931, and every other byte
// stays zero.
std::vector<uint8_t> PresetFileOf(const UnitImage& image) {
    std::vector<uint8_t> file(932, 0);
    std::copy(FileIdentity.begin(), FileIdentity.end(), file.begin());
    std::copy(image.begin() + 2, image.begin() + 916, file.begin() + 16);
    file[930] = 0x0D;
    file[931] = 0x0A;
    return file;
}

// Only the bytes past the identity reach the model; each command the recording host saw becomes
// one Request of code and data, in sending order.
std::vector<Request> RequestsOfLoading(const std::vector<uint8_t>& file) {
    RecordingHost recorder;
    LUnitControl model(recorder);
    model.LoadImageAndSend(std::span(file).subspan(FileIdentity.size()));
    std::vector<Request> out;
    for (const RecordingHost::Sent& s : recorder.sent) {
        out.push_back({s.command.GetCommand(), s.command.GetData()});
    }
    return out;
}

// Blanks first, then at most name.size() bytes of text: "Stage Left" keeps its 10 bytes and ends
// in four blanks, and a longer text is cut.
PresetNameBytes NameBytes(std::string_view text) {
    PresetNameBytes name;
    name.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
    return name;
}

std::vector<uint8_t> UnitFileOf(const SimProcessor& sim) {
    std::vector<uint8_t> file(FileIdentity.begin(), FileIdentity.end());
    const SimProcessor::DeviceInfoBytes info = sim.GetDeviceInfo();
    file.insert(file.end(), info.begin(), info.end());
    // Slots 1 to 20 in order, 928 bytes each: a used slot is its number and 925 image bytes, an
    // unused one is 926 bytes of 0x64, and both end in CR LF.
    for (int p = 1; p <= 20; ++p) {
        if (sim.IsPresetUsed(p)) {
            const UnitImage image = sim.PresetImage(p);
            file.push_back(static_cast<uint8_t>(p));
            file.insert(file.end(), image.begin(), image.begin() + 925);
        } else {
            file.insert(file.end(), 926, 0x64);
        }
        file.push_back(0x0D);
        file.push_back(0x0A);
    }
    return file;
}

PresetCommandsFixture::PresetCommandsFixture() : m_startFolder(QDir::currentPath()) {
    // A zero save pause, so the save-pause timer that WaitUploadSaved watches adds no time to a
    // test.
    transfer.SetSavePauseMs(0);
}

// This runs before the members are destroyed, so the working folder is restored before
// QTemporaryDir removes its own folder.
PresetCommandsFixture::~PresetCommandsFixture() {
    // A test may work inside its folder, which goes with it.
    QDir::setCurrent(m_startFolder);
}

void PresetCommandsFixture::ConnectAndSettle() {
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
}

::testing::AssertionResult PresetCommandsFixture::WaitProgressClosed(int ms) {
    if (WaitUntil([this] { return !host.process.isVisible() && !host.process.IsShowPending(); }, ms)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the progress window was still " << (host.process.isVisible() ? "shown" : "about to be shown")
           << " after " << ms << " ms (" << Situation() << ")";
}

::testing::AssertionResult PresetCommandsFixture::WaitUploadSaved(int ms) {
    if (::testing::AssertionResult saved = WaitLinked(
            [this] {
                return !commandsHost.saveDialogs.empty() && !transfer.UploadTimer().IsEnabled() &&
                       !transfer.SavePauseTimer().IsEnabled();
            },
            "the upload's save", ms);
        !saved) {
        return saved;
    }
    // This runs only once the save is seen: the poll after it shows that the upload's last request
    // has reached the processor.
    return WaitNextPoll(ms);
}

std::string PresetCommandsFixture::PathOf(const std::string& name) const {
    return folder.filePath(QString::fromStdString(name)).toStdString();
}

std::vector<uint8_t> PresetCommandsFixture::ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PresetCommandsFixture::WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> PresetCommandsFixture::FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString())) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted, since directory order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

UnitImage PresetCommandsFixture::MarkedImage(uint8_t seed) {
    UnitImage image{};
    for (size_t i = 0; i < image.size(); ++i) {
        // Byte i is seed + 7i modulo 256, so seed 5 gives 5, 12, 19, and so on.
        image[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return FoldIntoRanges(image); // as a processor would hold it, so its unit file is accepted
}
