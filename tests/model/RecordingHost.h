/*
 * Implements UnitHost by appending each SendCmd, MarkCurveChanged and SetPresetName call to its
 * own public vector in call order; GetDeviceId and IsUiUpdating return fields a test sets
 * directly, and Clear empties the three logs but leaves those two fields unchanged.
 */
#pragma once

#include "model/LCmd.h"
#include "model/UnitHost.h"

#include <vector>

// A host for the parameter model that records what the model asks of it.
class RecordingHost : public UnitHost {
public:
    struct Sent {
        LCmd command;
        bool append;
    };
    struct NameRow {
        PresetList list;
        int row;
        PresetNameBytes name;
    };

    int GetDeviceId() const override { return deviceId; }
    bool IsUiUpdating() const override { return uiUpdating; }
    // The command is stored by value in the log, so later changes to the caller's object do not
    // alter it.
    void SendCmd(const LCmd& command, bool append) override { sent.push_back({command, append}); }
    void MarkCurveChanged(int ch) override { curveMarks.push_back(ch); }
    void SetPresetName(PresetList list, int row, const PresetNameBytes& name) override {
        nameRows.push_back({list, row, name});
    }

    void Clear() {
        sent.clear();
        curveMarks.clear();
        nameRows.clear();
    }

    int deviceId = 1;
    bool uiUpdating = false;
    std::vector<Sent> sent;
    std::vector<int> curveMarks;
    std::vector<NameRow> nameRows;
};
