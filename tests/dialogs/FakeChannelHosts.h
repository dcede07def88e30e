/*
 * Stands in for the host of the channel dialogs. Link, copy, overlay, poll and gain-page calls
 * become "Name(args)" strings in one log. Renames and sent commands go into separate vectors and
 * are not logged. The masks and names arrays hold state that the getters read back, so a dialog
 * sees its own earlier changes.
 */
#pragma once

#include "dialogs/channels/ChannelCopyHost.h"
#include "dialogs/channels/ChannelNameHost.h"
#include "dialogs/channels/LinkSelectionHost.h"
#include "dialogs/channels/TestSignalHost.h"
#include "model/LCmd.h"

#include <array>
#include <string>
#include <vector>

// Stands in for the main window behind the channel dialogs: every call is written to one log, in
// order, as "Name(arg,arg)"; the link masks and names behave like the model's.
class FakeChannelHost : public LinkSelectionHost,
                        public ChannelNameHost,
                        public ChannelCopyHost,
                        public TestSignalHost {
public:
    // Returns the key unchanged, so dialog texts equal their lookup keys.
    QString GetLangText(QStringView key) const override { return key.toString(); }

    // ch must be 0 to 7: InA, InB, then Out1 to Out6.
    int GetChannelLinkMask(int ch) const override { return masks[static_cast<size_t>(ch)]; }
    void SetLinkCaption(int master, int ch) override { Log("SetLinkCaption", master, ch); }
    // reread is logged as 1 or 0, for example Copy(2,3,0).
    void CopyChannelSettings(int source, int destination, bool reread) override {
        Log("Copy", source, destination, reread ? 1 : 0);
    }
    // The mask is stored before logging, so a later GetChannelLinkMask(3) after SetLinkGroup(3,0)
    // returns 0.
    void SetLinkGroup(int ch, int mask) override {
        masks[static_cast<size_t>(ch)] = mask;
        Log("SetLinkGroup", ch, mask);
    }
    void ReloadAfterLink() override { Log("ReloadAfterLink"); }
    void SetOverlayButtonsVisible(int ch, bool visible) override { Log("Overlay", ch, visible ? 1 : 0); }
    void ShowGainPage() override { Log("ShowGainPage"); }

    ChannelNameBytes GetChannelName(int ch) const override { return names[static_cast<size_t>(ch)]; }
    void RenameChannel(int ch, const ChannelNameBytes& name) override {
        names[static_cast<size_t>(ch)] = name;
        renamed.push_back({ch, name});
    }

    void StopLevelPoll() override { Log("StopLevelPoll"); }
    void StartLevelPoll() override { Log("StartLevelPoll"); }

    bool IsUiUpdating() const override { return uiUpdating; }
    // Fixed device id, for tests that check commands built from it.
    int GetDeviceId() const override { return 7; }
    void SendCmd(const LCmd& command, bool append) override { sent.push_back({command, append}); }

    struct Rename {
        int ch;
        ChannelNameBytes name;
        // The defaulted equality lets tests compare whole rename vectors with EXPECT_EQ.
        bool operator==(const Rename&) const = default;
    };
    struct Sent {
        LCmd command;
        bool append;
    };

    // By default each channel leads a group of its own, as in a new model.
    std::array<int, 8> masks{1, 2, 1, 2, 4, 8, 16, 32};
    std::array<ChannelNameBytes, 8> names{};
    bool uiUpdating = false;
    std::vector<std::string> log;
    std::vector<Rename> renamed;
    std::vector<Sent> sent;

private:
    // The first flag adds commas only between arguments: Log("Copy",2,3,0) gives "Copy(2,3,0)" and
    // Log("ReloadAfterLink") gives "ReloadAfterLink()". Each argument must be a type
    // std::to_string accepts.
    template <class... Args> void Log(const char* name, Args... args) {
        std::string entry = name;
        entry += '(';
        bool first = true;
        ((entry += (first ? "" : ","), entry += std::to_string(args), first = false), ...);
        entry += ')';
        log.push_back(entry);
    }
};
