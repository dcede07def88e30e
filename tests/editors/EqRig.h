#pragma once

#include "editors/EditorHost.h"
#include "editors/eq/CurveOverlays.h"
#include "editors/set/EditorSet.h"
#include "form/BuiltForm.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/UnitHost.h"

#include <vector>

#include <gtest/gtest.h>

// One recording road for every command, the editors' and the model's alike, so that their order
// and append flags show, as the main window's SendCmd would see them.
class EqSinkHost : public EditorHost, public UnitHost {
public:
    struct Frame {
        uint8_t command;
        std::vector<uint8_t> data;
        bool append;
        bool operator==(const Frame&) const = default;
    };

    bool IsLinkUp() const override { return false; }
    int GetDeviceId() const override { return 1; }
    bool IsUiUpdating() const override { return editors != nullptr && editors->Context().IsUiUpdating(); }
    void SendCmd(const LCmd& command, bool append) override {
        frames.push_back({command.GetCommand(), command.GetData(), append});
    }
    void RereadOnNextAck() override {}
    void StopLevelPoll() override {}
    int GetPresetNumber() const override { return 0; }
    int GetCurrentPage() const override { return currentPage; }
    QString GetLangText(QStringView key) const override { return key.toString(); }
    void ConfirmEqReset(int target) override { resets.push_back(target); }
    void MarkCurveChanged(int ch) override {
        if (editors != nullptr) {
            editors->Overlays().MarkCurveChanged(ch);
        }
    }
    void SetPresetName(PresetList, int, const PresetNameBytes&) override {}

    EditorSet* editors = nullptr;
    int currentPage = 10; // the gain page, as at start-up
    std::vector<Frame> frames;
    std::vector<int> resets;
};

// The real form with every editor attached, over a model with the built-in image, shown once as
// the main window shows it at start (band 1 selected on every channel page).
struct EqRig {
    BuiltForm form;
    EqSinkHost host;
    LUnitControl model{host};
    EditorSet editors{*form.root, host};

    EqRig() {
        host.editors = &editors;
        editors.Context().SetModel(&model);
        editors.Context().CreatePlots();
        editors.Attach();
        editors.ShowUnitImage();
        host.frames.clear();
    }
    template <class T> T* Find(const QString& name) const {
        T* control = form.root->findChild<T*>(name);
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << name.toStdString();
        }
        return control;
    }
};
