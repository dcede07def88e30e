#pragma once

#include "editors/EditorHost.h"
#include "editors/set/EditorSet.h"
#include "form/BuiltForm.h"
#include "model/Channels.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/RecordingHost.h"

#include <vector>

#include <QLatin1StringView>
#include <QString>

// stem + the ChannelSuffix of ch: Name("isGain", 2) is "isGainOut1".
inline QString Name(const char* stem, int ch) {
    return QLatin1StringView(stem) + QLatin1StringView(ChannelSuffix[static_cast<size_t>(ch)]);
}

// What the editors ask of the program, recorded.
class FakeEditorHost : public EditorHost {
public:
    bool IsLinkUp() const override { return linkUp; }
    int GetDeviceId() const override { return 1; }
    void SendCmd(const LCmd& command, bool append) override { sent.push_back({command, append}); }
    void RereadOnNextAck() override { ++rereads; }
    void StopLevelPoll() override { ++pollStops; }
    int GetPresetNumber() const override { return presetNumber; }
    int GetCurrentPage() const override { return currentPage; }
    QString GetLangText(QStringView key) const override { return key.toString(); }
    void ConfirmEqReset(int target) override { resetAsks.push_back(target); }

    bool linkUp = false;
    int presetNumber = 0;
    int currentPage = 10; // the gain page, as at start-up
    int rereads = 0;
    int pollStops = 0;
    std::vector<int> resetAsks;
    std::vector<RecordingHost::Sent> sent;
};

// The model's host: it records the commands and asks the editors' context whether the controls are
// being moved by code, as the main window does.
class ContextModelHost : public RecordingHost {
public:
    bool IsUiUpdating() const override { return context != nullptr && context->IsUiUpdating(); }
    const EditorContext* context = nullptr;
};

// The real form with every editor attached to it, over a model with the built-in image.
struct EditorFixture {
    BuiltForm form;
    FakeEditorHost host;
    ContextModelHost modelHost;
    LUnitControl model{modelHost};
    EditorSet editors{*form.root, host};

    EditorFixture() {
        modelHost.context = &editors.Context();
        editors.Context().SetModel(&model);
        editors.Context().CreatePlots();
        editors.Attach();
    }
    template <class T> T* Find(const QString& name) const { return form.root->findChild<T*>(name); }
};
