/*
 * Drives the link selection dialog over the real form, editors and model, wired the way the main
 * window wires them, and records every command in one list so their order can be compared.
 * SinkHost serves as host to both the editors and the model and counts rereads and poll stops.
 * EditorsLinkHost forwards the dialog's requests to the link group editor and reads masks from the
 * model. LinkRig builds the form, host, model, editors, link host and dialog in that order, each
 * using the members above it. It also registers an image view that loads the model's link masks
 * into the dialog whenever an image is shown.
 */
#include "controls/Controls.h"
#include "dialogs/channels/LinkSelectionHost.h"
#include "dialogs/channels/TfmLinkSel.h"
#include "editors/EditorHost.h"
#include "editors/channel/LinkGroupEditor.h"
#include "editors/set/EditorSet.h"
#include "form/BuiltForm.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/UnitHost.h"
#include "support/ChannelNumbers.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// One road for every command, the editors' and the model's alike, so their order shows: the
// recording sink the main window's SendCmd stands for.
class SinkHost : public EditorHost, public UnitHost {
public:
    // linkUp switches the link group editor between sending to the processor and changing the
    // model itself.
    bool IsLinkUp() const override { return linkUp; }
    int GetDeviceId() const override { return 1; }
    // Returns false until the rig stores editors, so the host can answer while the rig is still
    // being built.
    bool IsUiUpdating() const override { return editors != nullptr && editors->Context().IsUiUpdating(); }
    // The append flag is dropped; only the order and content of frames are compared in this file.
    void SendCmd(const LCmd& command, bool) override { frames.push_back(command); }
    void RereadOnNextAck() override { ++rereads; }
    void StopLevelPoll() override { ++pollStops; }
    int GetPresetNumber() const override { return 0; }
    int GetCurrentPage() const override { return 10; }
    QString GetLangText(QStringView key) const override { return key.toString(); }
    void ConfirmEqReset(int) override {}
    void MarkCurveChanged(int) override {}
    void SetPresetName(PresetList, int, const PresetNameBytes&) override {}

    bool linkUp = false;
    int rereads = 0;
    int pollStops = 0;
    // Set by LinkRig's constructor once the editors exist; the host does not own it.
    EditorSet* editors = nullptr;
    std::vector<LCmd> frames;
};

// The link dialog over the real editors, as the main window wires it.
class EditorsLinkHost : public LinkSelectionHost {
public:
    // Holds references only; the rig declares editors and model before this member, so both
    // outlive it.
    EditorsLinkHost(EditorSet& editors, LUnitControl& model) : m_editors(editors), m_model(model) {}
    QString GetLangText(QStringView key) const override { return key.toString(); }
    int GetChannelLinkMask(int ch) const override { return m_model.GetLinkMask(ch); }
    void SetLinkCaption(int master, int ch) override { m_editors.LinkGroups().SetLinkCaption(master, ch); }
    void CopyChannelSettings(int s, int d, bool reread) override {
        m_editors.LinkGroups().CopyChannelSettings(s, d, reread);
    }
    void SetLinkGroup(int ch, int mask) override { m_editors.LinkGroups().SetLinkGroup(ch, mask); }
    void ReloadAfterLink() override { m_editors.LinkGroups().ReloadAfterLink(); }
    void SetOverlayButtonsVisible(int ch, bool visible) override {
        m_editors.LinkGroups().SetOverlayButtonsVisible(ch, visible);
    }
    // Only counted: the tests check that one Set asks for the gain page once.
    void ShowGainPage() override { ++gainPageShown; }
    int gainPageShown = 0;

private:
    EditorSet& m_editors;
    LUnitControl& m_model;
};

struct LinkRig {
    BuiltForm form;
    SinkHost host;
    LUnitControl model{host};
    EditorSet editors{*form.root, host};
    EditorsLinkHost linkHost{editors, model};
    TfmLinkSel dialog{linkHost};

    LinkRig() {
        host.editors = &editors;
        editors.Context().SetModel(&model);
        editors.Context().CreatePlots();
        editors.Attach();
        // Runs on each ShowUnitImage. It loads all eight channels' masks into the dialog, then
        // updates channel states and captions, so the grid follows the model after every image.
        editors.AddImageView([this] {
            for (int ch = 0; ch < 8; ++ch) {
                dialog.SetLinkMask(ch, model.GetLinkMask(ch));
            }
            dialog.UpdateChannelStates();
            dialog.UpdateLinkCaptions();
        });
        // Gives Out1 a gain the others lack, 150 against the starting 280, so a copy from Out1
        // shows in the destination's gain.
        model.SetGain(Out1, 150); // Out1 differs from the others
        // Frames from setup are cleared so each test sees only what it causes.
        host.frames.clear();
    }
    template <class T> T* Find(const QString& name) const { return form.root->findChild<T*>(name); }
    // The user joins row `row` to column `column` and presses Set.
    void JoinAndSet(int row, int column) {
        // The grid button is pressed down and clicked so the dialog registers the join; only then
        // does Set apply it.
        BitmapButton* button = dialog.GridButton(row, column);
        ASSERT_NE(button, nullptr);
        button->SetDown(true);
        button->Click();
        dialog.bnSetClick();
    }
};

// A frame without its append flag, so whole sequences compare with one ==.
struct SentFrame {
    uint8_t command;
    std::vector<uint8_t> data;
    bool operator==(const SentFrame&) const = default;
};

std::vector<SentFrame> Frames(const SinkHost& host) {
    std::vector<SentFrame> frames;
    for (const LCmd& c : host.frames) {
        frames.push_back({c.GetCommand(), c.GetData()});
    }
    return frames;
}

// With a processor, Set sends the copy first, then the new masks of the leader and the joined
// channel, then a keep-alive. One reread and one poll stop are requested. Out2's menu caption
// names its leader, and Out2's overlay button on the gain page is hidden.
TEST(LinkApply, WithAProcessorSetSendsCopyMasksAndTheReadBackInOrder) {
    LinkRig r;
    r.host.linkUp = true;
    r.JoinAndSet(Out2, Out1);
    const std::vector<SentFrame> expected = {
        {cmd::kCopyChannel, {Out1, Out2}}, // Out2 takes Out1's settings on the processor
        {cmd::kLink, {Out1, 0b11}},        // Out1 leads Out1 and Out2
        {cmd::kLink, {Out2, 0}},           // Out2's own group is gone
        {cmd::kKeepAlive, {}},             // its acknowledge starts the read-back
    };
    EXPECT_EQ(Frames(r.host), expected);
    EXPECT_EQ(r.host.rereads, 1);
    EXPECT_EQ(r.host.pollStops, 1);
    // The processor copies; the model waits for the read-back.
    EXPECT_EQ(r.model.GetGain(Out2), 280);
    EXPECT_EQ(r.Find<ButtonBase>(QStringLiteral("rzbMenuOut2"))->GetCaption(), QStringLiteral("2=1"));
    EXPECT_TRUE(r.Find<LampButton>(QStringLiteral("vrbShow2Gain"))->isHidden());
    EXPECT_EQ(r.linkHost.gainPageShown, 1);
}

// Offline, the model itself takes the new masks: Out2 gets Out1's 150, and Out3 keeps 280.
TEST(LinkApply, WithoutAProcessorSetChangesTheModelAndShowsIt) {
    LinkRig r;
    r.JoinAndSet(Out2, Out1);
    EXPECT_EQ(r.model.GetLinkMask(Out1), 0b11);
    EXPECT_EQ(r.model.GetLinkMask(Out2), 0);
    EXPECT_EQ(r.model.GetGain(Out2), 150); // copied in the model
    EXPECT_EQ(r.model.GetGain(Out3), 280);
    EXPECT_EQ(r.host.rereads, 0);
    // Nothing asks for a read-back; the frames the model built go nowhere without a link.
    for (const SentFrame& f : Frames(r.host)) {
        EXPECT_NE(f.command, cmd::kKeepAlive);
        EXPECT_NE(f.command, cmd::kCopyChannel);
    }
    EXPECT_EQ(r.Find<ButtonBase>(QStringLiteral("rzbMenuOut2"))->GetCaption(), QStringLiteral("2=1"));
    EXPECT_TRUE(r.Find<LampButton>(QStringLiteral("vrbShow2Out1"))->isHidden());
    // The image shown again put the model's groups on the grid.
    EXPECT_TRUE(r.dialog.GridButton(Out2, Out1)->IsDown());
    EXPECT_EQ(r.linkHost.gainPageShown, 1);
}

// Masks set straight in the model reach three places once shown. They reach the dialog grid
// (member row, leader column), the menu and graphic EQ selector captions, and the member's overlay
// button on the gain page, hidden here for InB. Out2, in no group, keeps its own name.
TEST(LinkApply, AnImageShownPutsItsGroupsOnTheGridAndThePageButtons) {
    LinkRig r;
    r.model.SetLink(0, 0b11);
    r.model.SetLink(1, 0);
    r.model.SetLink(Out1, 0b101); // Out1 leads Out1 and Out3
    r.model.SetLink(Out3, 0);
    r.host.frames.clear();
    r.editors.ShowUnitImage();
    EXPECT_TRUE(r.host.frames.empty()); // shown with UiUpdating set
    EXPECT_TRUE(r.dialog.GridButton(1, 0)->IsDown());
    EXPECT_TRUE(r.dialog.GridButton(Out3, Out1)->IsDown());
    EXPECT_EQ(r.Find<ButtonBase>(QStringLiteral("rzbMenuInB"))->GetCaption(), QStringLiteral("B=A"));
    EXPECT_EQ(r.Find<ButtonBase>(QStringLiteral("rzbGeqSelInB"))->GetCaption(), QStringLiteral("B=A"));
    EXPECT_EQ(r.Find<ButtonBase>(QStringLiteral("rzbMenuOut3"))->GetCaption(), QStringLiteral("3=1"));
    EXPECT_EQ(r.Find<ButtonBase>(QStringLiteral("rzbMenuOut2"))->GetCaption(), QStringLiteral("Out2"));
    EXPECT_TRUE(r.Find<LampButton>(QStringLiteral("vrbShowBGain"))->isHidden());
}

// SetOverlayButtonsVisible(Out3, false) hides Out3's six overlay buttons and switches each one
// off. With Out3 at bit 4 (0x10), the cleared entries read 0xFF − 0x10 = 0xEF; entries 0, 1, 4 and
// 8 keep 0xFF. Showing the buttons again leaves them off.
TEST(LinkGroupEditor, HidingOverlayButtonsSwitchesThemOffAndClearsTheirMarks) {
    LinkRig r;
    const QStringList names = {QStringLiteral("vrbShow3Gain"), QStringLiteral("vrbShow3Out1"),
                               QStringLiteral("vrbShow3Out2"), QStringLiteral("vrbShow3Out4"),
                               QStringLiteral("vrbShow3Out5"), QStringLiteral("vrbShow3Out6")};
    for (const QString& name : names) {
        r.Find<LampButton>(name)->SetActive(true);
    }
    auto& masks = r.editors.Context().OverlayDirtyMask();
    masks.fill(0xFF);
    r.editors.LinkGroups().SetOverlayButtonsVisible(Out3, false);
    for (const QString& name : names) {
        auto* button = r.Find<LampButton>(name);
        EXPECT_TRUE(button->isHidden()) << name.toStdString();
        EXPECT_FALSE(button->IsActive()) << name.toStdString();
    }
    // Out3 is channel 4: its bit goes from the output overview (9) and the other output panels.
    const std::array<int, 10> expected = {0xFF, 0xFF, 0xEF, 0xEF, 0xFF, 0xEF, 0xEF, 0xEF, 0xFF, 0xEF};
    EXPECT_EQ(masks, expected);

    r.editors.LinkGroups().SetOverlayButtonsVisible(Out3, true);
    for (const QString& name : names) {
        auto* button = r.Find<LampButton>(name);
        EXPECT_FALSE(button->isHidden()) << name.toStdString();
        EXPECT_FALSE(button->IsActive()) << name.toStdString(); // back, but off
    }
}

} // namespace
