#pragma once

#include "connection/PresetCommandsHost.h"
#include "window/FileFolders.h"

#include <QString>

class TfmMain;

// The main window's side of the preset commands, the settings files and the unit transfer: the
// file dialogs (each opening where the last file of its kind was chosen) and the window's views.
// Owned by the main window.
class PresetCommandsAdapter final : public PresetCommandsHost {
public:
    explicit PresetCommandsAdapter(TfmMain& main) : m_main(main) {}

    std::optional<std::string> ChooseSaveFile(SettingsFileKind kind) override;
    std::optional<std::string> ChooseOpenFile(SettingsFileKind kind) override;
    bool ConfirmOverwrite(const std::string& path) override;
    void ResetPeqViews() override;
    void SetUiUpdating(int flag) override;
    void RepaintChannelPanels() override;
    void SetPresetLabels(const QString& number, const PresetNameBytes& name) override;
    void FocusMainWindow() override;

private:
    TfmMain& m_main;
    QString m_lastUnitFile;    // the unit save dialog keeps the name chosen last
    FileFolders m_fileFolders; // where the file dialogs open
};
