#pragma once

#include "ConversationFixture.h"
#include "RecordingPresetCommandsHost.h"
#include "connection/PresetExchange.h"
#include "connection/PresetFileCommands.h"
#include "connection/UnitTransfer.h"
#include "platform/PosixFileDevice.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QTemporaryDir>

// A preset file that holds image bytes 2 to 915 of `image`.
std::vector<uint8_t> PresetFileOf(const UnitImage& image);
// What loading a preset file sends, request by request, as the model builds it.
std::vector<Request> RequestsOfLoading(const std::vector<uint8_t>& file);
// A preset name of `text`, cut to its 14 bytes or padded with blanks.
PresetNameBytes NameBytes(std::string_view text);
// The unit file that an upload of the processor's stored presets writes, laid out byte by byte.
std::vector<uint8_t> UnitFileOf(const SimProcessor& sim);

// The preset commands, the preset files and the unit transfer on a conversation with the
// simulated processor, with their files in a folder of their own.
class PresetCommandsFixture : public ConversationFixture {
protected:
    PresetCommandsFixture();
    ~PresetCommandsFixture() override;

    // Connects over a pseudo-terminal and waits until the image is read and the link is idle.
    void ConnectAndSettle();
    // Until the progress window is neither shown nor about to be.
    ::testing::AssertionResult WaitProgressClosed(int ms = kWaitLimitMs);
    // Until an upload's save dialog has come, the pause after the save is over and everything the
    // upload sent (its closing keep-alive last) has reached the processor.
    ::testing::AssertionResult WaitUploadSaved(int ms = kWaitLimitMs);

    std::string PathOf(const std::string& name) const;
    static std::vector<uint8_t> ReadAll(const std::string& path);
    static void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);
    std::vector<std::string> FolderEntries() const;

    // A processor image that differs from the factory image everywhere the presets keep.
    static UnitImage MarkedImage(uint8_t seed);

    QString m_startFolder;
    QTemporaryDir folder;
    RecordingPresetCommandsHost commandsHost;
    PosixFileDevice disk;
    PresetFileCommands files{conversation, host.model, commandsHost, disk};
    PresetExchange presets{conversation, host.model, commandsHost};
    UnitTransfer transfer{conversation, host.model, commandsHost, disk};
};
