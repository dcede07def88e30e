#pragma once

#include "editors/EditorHost.h"

class Conversation;
class TfmMain;

// The main window's side of the editors: the link state and the road of a command come from the
// conversation, the preset number and the texts from the window.
class EditorHostAdapter : public EditorHost {
public:
    EditorHostAdapter(TfmMain& main, Conversation& conversation);

    bool IsLinkUp() const override;
    int GetDeviceId() const override;
    void SendCmd(const LCmd& command, bool append) override;
    void RereadOnNextAck() override;
    void StopLevelPoll() override;
    int GetPresetNumber() const override;
    int GetCurrentPage() const override;
    QString GetLangText(QStringView key) const override;
    void ConfirmEqReset(int target) override;

private:
    TfmMain& m_main;
    Conversation& m_conversation;
};
