#pragma once

#include "connection/SettingsFileSaver.h"

class ConversationStateHost;
class ConversationWindowsHost;
class ExchangeHost;
class FileDevice;
class LUnitControl;
class PresetCommandsHost;

// The preset file (".prs") commands of the File menu: saving the current setting and opening
// one, which loads it into the parameter model, shows it and, while a link is up, sends every
// parameter to the processor.
class PresetFileCommands {
public:
    PresetFileCommands(ExchangeHost& conversation, LUnitControl& model, PresetCommandsHost& host,
                       FileDevice& files);

    // The Save command: the current image as a preset file chosen in the save dialog.
    void SavePresetFile();
    // Reads a preset file chosen in the open dialog into the model, sends it and shows it.
    void OpenPresetFile();
    // The Open command: OpenPresetFile with UiUpdating set, then the channel panels repainted.
    void OpenCommand();

private:
    ExchangeHost& m_conversation;
    ConversationStateHost& m_state;
    ConversationWindowsHost& m_windows;
    LUnitControl& m_model;
    PresetCommandsHost& m_host;
    FileDevice& m_files;
    SettingsFileSaver m_saver;
};
