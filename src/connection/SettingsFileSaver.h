#pragma once

#include "connection/PresetCommandsHost.h"
#include "model/SafeFileSave.h"

#include <cstdint>
#include <span>
#include <string>

#include <QString>

class ConversationWindowsHost;
class FileDevice;

// Saves a settings file where the user chooses: the save dialog, the editor's own extension on
// the chosen name, a question before replacing another file under that name, and a safe write
// that keeps the file already there when anything fails.
class SettingsFileSaver {
public:
    SettingsFileSaver(PresetCommandsHost& host, ConversationWindowsHost& window, FileDevice& files);

    // Asks for the file and writes bytes to it. False when the user cancelled or declined, or
    // when the write failed (the user has then been told why).
    bool Save(SettingsFileKind kind, std::span<const uint8_t> bytes);

    // The message of a failed save: a fixed text, the file and the system's reason.
    static QString FailureText(const SaveResult& result);
    // A message about a file that could not be read or written, with the file's name under it.
    static QString FileMessage(const QString& text, const std::string& path);

private:
    PresetCommandsHost& m_host;
    ConversationWindowsHost& m_window;
    FileDevice& m_files;
};
