/*
 * Stands in for the main window as the preset and file commands see it. The save, open and
 * overwrite questions answer with whatever the test put in saveAnswer, openAnswer and
 * confirmAnswer. Every call is recorded in the public fields, in call order where a vector keeps
 * them.
 */
#pragma once

#include "connection/PresetCommandsHost.h"

#include <optional>
#include <string>
#include <vector>

#include <QString>

// The main window as the preset and file commands see it: the file dialogs answer what the
// test put here, everything else is recorded.
class RecordingPresetCommandsHost final : public PresetCommandsHost {
public:
    std::optional<std::string> ChooseSaveFile(SettingsFileKind kind) override {
        saveDialogs.push_back(kind);
        // Every call returns the same answer; a test that wants a different one changes saveAnswer
        // between calls, and an unset answer returns an empty optional.
        return saveAnswer;
    }
    std::optional<std::string> ChooseOpenFile(SettingsFileKind kind) override {
        openDialogs.push_back(kind);
        return openAnswer;
    }
    bool ConfirmOverwrite(const std::string& path) override {
        confirmQuestions.push_back(path);
        // Overwrite is confirmed unless the test sets confirmAnswer to false.
        return confirmAnswer;
    }
    void ResetPeqViews() override { ++peqViewResets; }
    // Every flag is kept in order, so a test can check that a set is followed by a clear.
    void SetUiUpdating(int flag) override { uiUpdatingWrites.push_back(flag); }
    void RepaintChannelPanels() override { ++panelRepaints; }
    void SetPresetLabels(const QString& number, const PresetNameBytes& name) override {
        presetNumberLabel = number;
        // The name bytes are copied whole, so any padding in them reaches the label.
        presetNameLabel = std::string(name.begin(), name.end());
    }
    void FocusMainWindow() override { ++focusRequests; }

    std::optional<std::string> saveAnswer;
    std::optional<std::string> openAnswer;
    bool confirmAnswer = true;
    std::vector<SettingsFileKind> saveDialogs;
    std::vector<SettingsFileKind> openDialogs;
    std::vector<std::string> confirmQuestions;
    int peqViewResets = 0;
    std::vector<int> uiUpdatingWrites;
    int panelRepaints = 0;
    QString presetNumberLabel;
    std::string presetNameLabel;
    int focusRequests = 0;
};
