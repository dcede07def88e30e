#pragma once

#include "model/LCmd.h"
#include "model/UnitHost.h"

#include <cstddef>

// A window that takes the model's commands and shows nothing; it counts what was sent.
class NullUnitHost final : public UnitHost {
public:
    int GetDeviceId() const override { return 1; }
    bool IsUiUpdating() const override { return false; }
    void SendCmd(const LCmd&, bool) override { ++sent; }
    void MarkCurveChanged(int) override {}
    void SetPresetName(PresetList, int, const PresetNameBytes&) override {}

    size_t sent = 0;
};
