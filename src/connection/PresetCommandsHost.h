#pragma once

#include "model/UnitHost.h"

#include <optional>
#include <string>
#include <string_view>

#include <QString>

// The two kinds of settings file the editor reads and writes.
enum class SettingsFileKind {
    Preset, // ".prs": one setting
    Unit,   // ".unt": the processor's DeviceInfo and its 20 user presets
};

// The name filters of the file dialogs.
inline constexpr std::string_view kPresetFileFilter = "*.prs";
inline constexpr std::string_view kUnitFileFilter = "*.unt";

// What the preset commands (store, recall, factory default), the preset and unit files and the
// unit transfer need of the main window beyond the conversation's hosts. The main window implements it;
// tests answer the dialogs themselves, so no test ever opens a real file dialog. Every call comes
// on the user-interface thread.
class PresetCommandsHost {
public:
    virtual ~PresetCommandsHost() = default;

    // --- the file dialogs; nothing when the user cancels ---
    // sdSavePreset (filter "*.prs", opened with an empty name) or sdSaveUnit (filter "*.unt",
    // keeps the name chosen last). The dialog itself asks before overwriting the chosen name.
    virtual std::optional<std::string> ChooseSaveFile(SettingsFileKind kind) = 0;
    // odOpenPreset (filter "*.prs") or odOpenUnit (filter "*.unt").
    virtual std::optional<std::string> ChooseOpenFile(SettingsFileKind kind) = 0;
    // The file to be written is not the one chosen in the save dialog (its extension was put
    // right) and it exists already: true when the user lets it be replaced.
    virtual bool ConfirmOverwrite(const std::string& path) = 0;

    // --- the main window's views ---
    // The parametric band views back to their plain state (before a preset file is opened).
    virtual void ResetPeqViews() = 0;
    // A non-zero flag opens a UiUpdating guard, zero closes the one opened last (the guards nest).
    virtual void SetUiUpdating(int flag) = 0;
    // Repaints the eight channel curve panels fftDrawInA to fftDrawOut6; a panel not found ends
    // the repaints.
    virtual void RepaintChannelPanels() = 0;
    // lbPstNum := number ("U01" to "U20", "F00"); lbPstName := name, 8-bit in the processor's
    // code page and padded with blanks.
    virtual void SetPresetLabels(const QString& number, const PresetNameBytes& name) = 0;
    // Gives the main window the keyboard focus.
    virtual void FocusMainWindow() = 0;

protected:
    PresetCommandsHost() = default;
    PresetCommandsHost(const PresetCommandsHost&) = default;
    PresetCommandsHost& operator=(const PresetCommandsHost&) = default;
};
