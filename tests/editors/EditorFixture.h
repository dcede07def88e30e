#pragma once

#include "editors/EditorHost.h"
#include "editors/EditorSet.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/RecordingHost.h"
#include "shell/form/BuiltForm.h"

#include <vector>

// What the editors ask of the program, recorded.
class FakeEditorHost : public EditorHost {
public:
    bool IsLinkUp() const override { return linkUp; }
    int GetDeviceId() const override { return 1; }
    void SendCmd(const LCmd& command, bool append) override { sent.push_back({command, append}); }
    void RereadOnNextAck() override { ++rereads; }
    void StopLevelPoll() override { ++pollStops; }
    int GetPresetNumber() const override { return presetNumber; }
    QString GetLangText(QStringView key) const override { return key.toString(); }

    bool linkUp = false;
    int presetNumber = 0;
    int rereads = 0;
    int pollStops = 0;
    std::vector<RecordingHost::Sent> sent;
};

// The real form with every editor attached to it, over a model with the built-in image.
struct EditorFixture {
    BuiltForm form;
    FakeEditorHost host;
    RecordingHost modelHost;
    LUnitControl model{modelHost};
    EditorSet editors{*form.root, host};

    EditorFixture() {
        editors.Context().SetModel(&model);
        editors.Context().CreatePlots();
        editors.Attach();
    }
    template <class T> T* Find(const QString& name) const { return form.root->findChild<T*>(name); }
};
