/*
 * Checks how LinkSync copies a dynamics, gain, mute or phase value from one channel to the
 * controls of its link group, and how LinkGroupChannels finds that group in the model.
 * LinkedFixture sets up two groups, InA with InB and Out1 with Out3, and clears the model host so
 * setup frames do not count. Each row records the controls that should stay put, calls one sync
 * routine, then checks both the moved and the unmoved sets. The tests also check that syncing
 * sends nothing, leaves UiUpdating off and, for an unlinked channel, leaves the model's gain and
 * mute alone.
 */
#include "editors/channel/LinkSync.h"

#include "EditorFixture.h"
#include "controls/Controls.h"
#include "model/Channels.h"

#include <gtest/gtest.h>

namespace {

// The position of a slider or up-down.
int PositionOf(const EditorFixture& e, const QString& name) {
    // Tries a slider first and then an up-down, since the rows name either kind; INT32_MIN marks a
    // name that matches neither.
    if (auto* slider = e.Find<Slider>(name)) {
        return slider->GetPosition();
    }
    auto* arrows = e.Find<UpDown>(name);
    return arrows != nullptr ? arrows->GetPosition() : INT32_MIN;
}

struct LinkedFixture : EditorFixture {
    LinkedFixture() {
        model.SetLink(0, 0b11); // InA leads InA and InB
        model.SetLink(1, 0);
        model.SetLink(2, 0b101); // Out1 leads Out1 and Out3
        model.SetLink(4, 0);
        modelHost.Clear();
    }
};

enum class Routine { Comp, Gate, Limit };

// In these rows, slider fields move every group member, including the channel given. Up-down
// fields (ratio and the knees) move only the other members: ratio on channel 2 moves channel 4
// alone, and knee on channel 4 moves channel 2 alone. Channel 3, outside the Out1 group, never
// changes. Each box shows the row's text, so compressor threshold −20 reads "-10.0dB".
TEST(LinkSync, DynamicsValuesReachTheGroupWithTheirTexts) {
    const struct {
        Routine routine;
        int ch, field, value;
        const char* control;
        const char* box;
        const char* text;
        std::vector<int> moved;   // their control and box show the value
        std::vector<int> unmoved; // theirs keep what they showed
    } rows[] = {
        {Routine::Comp, 2, 0, -20, "isCompThreshold", "cvdCompThreshold", "-10.0dB", {2, 4}, {3}},
        {Routine::Comp, 4, 0, 3, "isCompThreshold", "cvdCompThreshold", "+1.5dB", {2, 4}, {3}},
        {Routine::Comp, 4, 1, 9, "isCompAttack", "cvdCompAttack", " 10ms", {2, 4}, {3}},
        {Routine::Comp, 2, 2, 999, "isCompRelease", "cvdCompRelease", "1000ms", {2, 4}, {3}},
        {Routine::Comp, 2, 3, 5, "udCompRatio", "cvdCompRatio", "1:2.0", {4}, {2, 3}},
        {Routine::Comp, 2, 3, 15, "udCompRatio", "cvdCompRatio", "Limit", {4}, {2, 3}},
        {Routine::Comp, 4, 4, 6, "udCompKnee", "cvdCompKnee", "6dB", {2}, {4, 3}},
        {Routine::Gate, 1, 0, -7, "isGateThreshold", "cvdGateThreshold", "-3.5dB", {0, 1}, {}},
        {Routine::Gate, 0, 1, 0, "isGateAttack", "cvdGateAttack", "1ms", {0, 1}, {}},
        {Routine::Gate, 0, 2, 149, "isGateRelease", "cvdGateRelease", "150ms", {0, 1}, {}},
        {Routine::Gate, 1, 3, 49, "isGateHold", "cvdGateHold", "50ms", {0, 1}, {}},
        {Routine::Limit, 2, 0, -180, "isLimitThreshold", "cvdLimitThreshold", "-90.0dB", {2, 4}, {3}},
        {Routine::Limit, 4, 1, 0, "isLimitAttack", "cvdLimitAttack", "  1ms", {2, 4}, {3}},
        {Routine::Limit, 2, 2, 29, "isLimitRelease", "cvdLimitRelease", " 30ms", {2, 4}, {3}},
        {Routine::Limit, 2, 3, 3, "udLimitKnee", "cvdLimitKnee", "3dB", {4}, {2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.control) + " " + row.text);
        // A fresh fixture for each row, so one row's moved controls cannot pass as another row's
        // unmoved ones.
        LinkedFixture e;
        std::vector<std::pair<int, QString>> before;
        for (int k : row.unmoved) {
            before.emplace_back(PositionOf(e, Name(row.control, k)),
                                e.Find<ValueBox>(Name(row.box, k))->GetText());
        }
        LinkSync& sync = e.editors.Sync();
        switch (row.routine) {
        case Routine::Comp:
            sync.SyncLinkedComp(row.ch, row.field, row.value);
            break;
        case Routine::Gate:
            sync.SyncLinkedGate(row.ch, row.field, row.value);
            break;
        case Routine::Limit:
            sync.SyncLinkedLimit(row.ch, row.field, row.value);
            break;
        }
        for (int k : row.moved) {
            auto* box = e.Find<ValueBox>(Name(row.box, k));
            ASSERT_NE(box, nullptr) << k;
            EXPECT_EQ(box->GetText(), QLatin1StringView(row.text)) << k;
            EXPECT_EQ(PositionOf(e, Name(row.control, k)), row.value) << k;
        }
        for (size_t i = 0; i < row.unmoved.size(); ++i) {
            const int k = row.unmoved[i];
            EXPECT_EQ(PositionOf(e, Name(row.control, k)), before[i].first) << k;
            EXPECT_EQ(e.Find<ValueBox>(Name(row.box, k))->GetText(), before[i].second) << k;
        }
        EXPECT_TRUE(e.modelHost.sent.empty());
        EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    }
}

// Channel 5 belongs to no group, so gain 30, mute and phase reach only its own slider, text box
// and buttons. Every other channel keeps position 0, "+0.0dB" and its buttons up, and channel 5's
// backup phase button takes the phase-on caption.
TEST(LinkSync, AnUnlinkedChannelTouchesOnlyItsOwnControls) {
    EditorFixture e;
    e.editors.Sync().SyncLinkedGain(5, 30);
    e.editors.Sync().SyncLinkedMute(5, true);
    e.editors.Sync().SyncLinkedPhase(5, true);
    for (int k = 0; k < kChannelCount; ++k) {
        const bool own = k == 5;
        EXPECT_EQ(e.Find<Slider>(Name("isGainBackup", k))->GetPosition(), own ? 30 : 0) << k;
        EXPECT_EQ(e.Find<ValueBox>(Name("cvdGain", k))->GetText(), own ? "+3.0dB" : "+0.0dB") << k;
        EXPECT_EQ(e.Find<BitmapButton>(Name("rzbMuteBackup", k))->IsDown(), own) << k;
        EXPECT_EQ(e.Find<BitmapButton>(Name("rzbPhase", k))->IsDown(), own) << k;
    }
    EXPECT_EQ(e.Find<BitmapButton>(Name("rzbPhaseBackup", 5))->GetCaption(), QStringLiteral("SID_PHASE_ON"));
    // The model is not the sync's business.
    EXPECT_EQ(e.model.GetGain(5), 280);
    EXPECT_FALSE(e.model.IsMuted(5));
    EXPECT_TRUE(e.modelHost.sent.empty());
}

// Out1 (channel 2) leads channels 2, 4 and 7. Asking from the leader or a member gives the whole
// group in channel order, and an unlinked channel gives itself alone. Channels 8 and −1, outside
// the range, give an empty group.
TEST(LinkSync, GroupChannelsFollowTheModelsGroupSearch) {
    EditorFixture e;
    e.model.SetLink(2, 0b100101); // Out1 leads Out1, Out3 and Out6
    e.model.SetLink(4, 0);
    e.model.SetLink(7, 0);
    const struct {
        int ch;
        std::vector<int> group;
    } rows[] = {{2, {2, 4, 7}}, {7, {2, 4, 7}}, {3, {3}}, {0, {0}}, {8, {}}, {-1, {}}};
    for (const auto& row : rows) {
        const GroupChannels group = LinkGroupChannels(e.model, row.ch);
        EXPECT_EQ(std::vector<int>(group.begin(), group.end()), row.group) << row.ch;
    }
}

} // namespace
