#pragma once

#include "connection/PresetCommandsHost.h"
#include "model/SafeFileSave.h"

#include <cstdint>
#include <span>
#include <string>

#include <QString>

class ConversationWindowsHost;
class FileDevice;
class LangTextSource;

// Saves a settings file where the user chooses: the save dialog, the editor's own extension on
// the chosen name, a question before replacing another file under that name, and a safe write
// that keeps the file already there when anything fails.
class SettingsFileSaver {
public:
    // texts: the messages' language.
    SettingsFileSaver(PresetCommandsHost& host, const LangTextSource& texts, ConversationWindowsHost& window,
                      FileDevice& files);

    // Asks for the file and writes bytes to it. False when the user cancelled or declined, or
    // when the write failed (the user has then been told why).
    bool Save(SettingsFileKind kind, std::span<const uint8_t> bytes);

    // The message of a failed save in the interface's language: the file and why.
    static QString FailureText(const LangTextSource& texts, const SaveResult& result);
    // A message about a file that could not be read or written, with the file's name under it.
    static QString FileMessage(const QString& text, const std::string& path);

private:
    PresetCommandsHost& m_host;
    const LangTextSource& m_texts;
    ConversationWindowsHost& m_window;
    FileDevice& m_files;
};
