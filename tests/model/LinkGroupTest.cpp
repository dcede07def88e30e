/*
 * Tests how linked channels form groups from the eight link masks, ordered as two inputs then six
 * outputs, whose bits count channels from the first channel of their own side. GetLinkGroupMask is
 * checked against a table of cases. The GroupSetter fixture then loads masks through SetLink and
 * checks two things for each group setter: it stores its value into every channel of the edited
 * channel's group, and it sends one command that names the edited channel. A RecordingHost
 * captures what is sent, so each test clears it after linking.
 */
#include "model/LinkGroup.h"

#include "RecordingHost.h"
#include "model/LUnitControl.h"
#include "support/ChannelNumbers.h"

#include <gtest/gtest.h>

namespace {

// Each channel holds only its own side-relative bit, so nothing is linked; Out1's entry is 1
// because Out1 is bit 0 of the output side.
constexpr LinkMasks kDefaultMasks = {1, 2, 1, 2, 4, 8, 16, 32};

struct GroupCase {
    const char* what;
    LinkMasks masks;
    int ch;
    uint16_t expected;
};

TEST(LinkGroup, GroupMaskSearch) {
    // A channel whose mask is 0 takes the mask of a lower channel on its side that holds its bit.
    // When two do, the lower one wins: Out1 (0x15) and Out2 (0x06) both hold Out3's bit 4, and
    // Out1 wins. With no holder, only the channel's own bit comes back, so Out3 gives 4. Bits past
    // the side are dropped, so 0xFFFF gives 3 on inputs and 0x3F on outputs. Channels outside 0 to
    // 7 give 0.
    const GroupCase cases[] = {
        {"unlinked input", kDefaultMasks, InB, 2},
        {"unlinked output", kDefaultMasks, Out6, 32},
        {"input leader", {3, 0, 1, 2, 4, 8, 16, 32}, InA, 3},
        {"input member", {3, 0, 1, 2, 4, 8, 16, 32}, InB, 3},
        {"output leader", {1, 2, 5, 2, 0, 8, 16, 32}, Out1, 5},
        {"output member", {1, 2, 5, 2, 0, 8, 16, 32}, Out3, 5},
        {"last output in the group just below it", {1, 2, 1, 2, 4, 8, 0x30, 0}, Out6, 0x30},
        {"lone output beside a group", {1, 2, 5, 2, 0, 8, 16, 32}, Out2, 2},
        {"first lower holder wins", {1, 2, 0x15, 0x06, 0, 8, 0, 32}, Out3, 0x15},
        {"damaged member mask", {1, 2, 1, 2, 0, 8, 16, 32}, Out3, 4},
        {"damaged first output", {1, 2, 0, 2, 4, 8, 16, 32}, Out1, 1},
        {"damaged first input", {0, 2, 1, 2, 4, 8, 16, 32}, InA, 1},
        {"input mask bits beyond the side", {0xFFFF, 0, 1, 2, 4, 8, 16, 32}, InB, 3},
        {"output mask bits beyond the side", {1, 2, 0xFFFF, 0, 0, 0, 0, 0}, Out6, 0x3F},
        {"invalid channel", kDefaultMasks, 8, 0},
        {"negative channel", kDefaultMasks, -1, 0},
    };
    for (const GroupCase& c : cases) {
        EXPECT_EQ(GetLinkGroupMask(c.masks, c.ch), c.expected) << c.what;
    }
}

// The group setters store into the group found above and send one command for the edited channel.
class GroupSetter : public ::testing::Test {
protected:
    // SetLink runs with host.uiUpdating raised, and the host's record is emptied afterwards, so
    // assertions see only what the setter under test sends.
    void Link(const LinkMasks& masks) {
        host.uiUpdating = true;
        for (int ch = 0; ch < kChannelCount; ++ch) {
            model.SetLink(ch, masks[static_cast<size_t>(ch)]);
        }
        host.uiUpdating = false;
        host.Clear();
    }
    std::vector<uint16_t> Gains() const {
        std::vector<uint16_t> g;
        for (int ch = 0; ch < kChannelCount; ++ch) {
            g.push_back(model.GetGain(ch));
        }
        return g;
    }
    // The data is the channel, then the code with its low byte first: 300 (0x012C) gives {ch,
    // 0x2C, 0x01}. A setter's command is expected with append off.
    void ExpectOneGainCommandFor(int ch, uint16_t code) {
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0].command.GetCommand(), cmd::kGain);
        EXPECT_EQ(host.sent[0].command.GetData(),
                  (std::vector<uint8_t>{static_cast<uint8_t>(ch), static_cast<uint8_t>(code & 0xFF),
                                        static_cast<uint8_t>(code >> 8)}));
        EXPECT_FALSE(host.sent[0].append);
    }

    RecordingHost host;
    LUnitControl model{host};
};

TEST_F(GroupSetter, LeaderAndMemberEditsReachTheWholeGroup) {
    Link({3, 0, 1, 2, 4, 8, 16, 32});
    model.SetGain(InB, 300);
    // Channels outside the group keep 280, the gain a fresh model holds in every channel.
    EXPECT_EQ(Gains(), (std::vector<uint16_t>{300, 300, 280, 280, 280, 280, 280, 280}));
    ExpectOneGainCommandFor(InB, 300);

    host.Clear();
    model.SetGain(InA, 10);
    EXPECT_EQ(Gains(), (std::vector<uint16_t>{10, 10, 280, 280, 280, 280, 280, 280}));
    ExpectOneGainCommandFor(InA, 10);
}

TEST_F(GroupSetter, OutputGroupLeavesOtherOutputsAlone) {
    Link({1, 2, 5, 2, 0, 8, 16, 32}); // Out1 + Out3
    model.SetGain(Out3, 123);
    // Out1 (index 2) and Out3 (index 4) take 123; Out2 at index 3 sits between them and keeps 280.
    EXPECT_EQ(Gains(), (std::vector<uint16_t>{280, 280, 123, 280, 123, 280, 280, 280}));
    ExpectOneGainCommandFor(Out3, 123);
}

TEST_F(GroupSetter, LoneChannelStoresIntoItselfOnly) {
    model.SetGain(Out4, 7);
    EXPECT_EQ(Gains(), (std::vector<uint16_t>{280, 280, 280, 280, 280, 7, 280, 280}));
    ExpectOneGainCommandFor(Out4, 7);
}

TEST_F(GroupSetter, DamagedMaskStoresIntoTheEditedChannelAlone) {
    Link({1, 2, 1, 2, 0, 8, 16, 32}); // Out3's mask 0 and no lower output holds its bit
    model.SetGain(Out3, 99);
    EXPECT_EQ(Gains(), (std::vector<uint16_t>{280, 280, 280, 280, 99, 280, 280, 280}));
    ExpectOneGainCommandFor(Out3, 99);
}

TEST_F(GroupSetter, MaskBitsBeyondTheSideNeverReachOtherChannels) {
    // Both leaders carry 0xFFFF. InA's group stops at InB, while Out2 (mask 0) finds Out1, whose
    // mask is clipped to all six outputs.
    Link({0xFFFF, 0, 0xFFFF, 0, 0, 0, 0, 0});
    model.SetGain(InA, 1);
    EXPECT_EQ(Gains(), (std::vector<uint16_t>{1, 1, 280, 280, 280, 280, 280, 280}));
    model.SetGain(Out2, 2);
    EXPECT_EQ(Gains(), (std::vector<uint16_t>{1, 1, 2, 2, 2, 2, 2, 2}));
}

TEST_F(GroupSetter, EveryGroupSetterFollowsTheGroup) {
    Link({3, 0, 1, 2, 4, 8, 16, 32});
    model.SetDelay(InB, 96);
    model.SetPolarity(InB, 1);
    model.SetMute(InB, 1);
    model.SetPeqBand(InB, 3, PeqBand{130, 150, 40, 2}, 1);
    model.SetGeqBand(InB, 30, 200);
    model.SetHighPass(InB, CrossoverFilters{20, 0, 5, 0});
    model.SetLowPass(InB, CrossoverFilters{0, 250, 0, 6});
    model.SetGate(InB, GateParams{1, 2, 3, 4});
    for (int ch : {InA, InB}) {
        EXPECT_EQ(model.GetDelay(ch), 96) << ch;
        EXPECT_EQ(model.GetPolarity(ch), 1) << ch;
        EXPECT_TRUE(model.IsMuted(ch)) << ch;
        EXPECT_EQ(model.GetPeqBand(ch, 3), (PeqBand{130, 150, 40, 2})) << ch;
        EXPECT_TRUE(model.IsPeqBypassed(ch, 3)) << ch;
        EXPECT_EQ(model.GetGeqBand(ch, 30), 200) << ch;
        // The high-pass and low-pass setters each fill only their half of the filter record, so
        // the two calls combine into {20, 250, 5, 6}.
        EXPECT_EQ(model.GetFilters(ch), (CrossoverFilters{20, 250, 5, 6})) << ch;
        EXPECT_EQ(model.GetGate(ch), (GateParams{1, 2, 3, 4})) << ch;
    }
    // There are eight setters and eight commands, and each command's first data byte is InB, the
    // edited channel, not the leader InA.
    EXPECT_EQ(host.sent.size(), 8u);
    for (const auto& s : host.sent) {
        EXPECT_EQ(s.command.GetData().at(0), InB);
    }

    Link({3, 0, 0x30, 2, 4, 8, 0, 0}); // Out1 leads Out5 and Out6, not itself
    model.SetComp(Out6, CompParams{3, 4, 5, 6, 7});
    model.SetLimit(Out6, LimitParams{8, 9, 10, 11});
    for (int ch = Out1; ch <= Out6; ++ch) {
        // Only Out5 and Out6 (indices 6 and 7) hold 0x30's bits. Out1 keeps its own values even
        // though the group's mask is stored in it.
        const bool member = ch >= 6;
        EXPECT_EQ(model.GetComp(ch) == (CompParams{3, 4, 5, 6, 7}), member) << ch;
        EXPECT_EQ(model.GetLimit(ch) == (LimitParams{8, 9, 10, 11}), member) << ch;
    }
}

// The model's lookup works on the masks SetLink stored, and GetLinkMasks returns those masks as
// they were given.
TEST_F(GroupSetter, ModelGroupMaskReadsTheImage) {
    Link({3, 0, 5, 2, 0, 8, 16, 32});
    EXPECT_EQ(model.GetLinkGroupMask(InB), 3);
    EXPECT_EQ(model.GetLinkGroupMask(Out3), 5);
    EXPECT_EQ(model.GetLinkMasks(), (LinkMasks{3, 0, 5, 2, 0, 8, 16, 32}));
}

} // namespace
