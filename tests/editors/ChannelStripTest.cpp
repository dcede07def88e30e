/*
 * Checks that each channel's gain slider and value box, and its mute and polarity buttons, stay in
 * step with their Backup twins on the gain page, with the model and with linked channels.
 * StripFixture finds controls by stem and channel, and drains the frames the model sent through
 * its host. Each test moves a slider (by code or by keys) or clicks a button, then reads both
 * twins, the model's stored value and the exact frames sent. A slider position p is stored as code
 * p + 280, so positions -280..120 map to codes 0..400. Later tests cover a link group, a control
 * removed from the form, and redrawing from the unit image.
 */
#include "EditorFixture.h"
#include "controls/Controls.h"
#include "editors/channel/ChannelStripEditor.h"
#include "model/Channels.h"

#include <algorithm>

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds on EditorFixture; the stem and channel are joined by Name into the object name the form
// uses.
struct StripFixture : EditorFixture {
    Slider* SliderOf(const char* stem, int ch) const { return Find<Slider>(Name(stem, ch)); }
    QString Text(const char* stem, int ch) const { return Find<ValueBox>(Name(stem, ch))->GetText(); }
    BitmapButton* Button(const char* stem, int ch) const { return Find<BitmapButton>(Name(stem, ch)); }
    // The frames the model handed to SendCmd since the last call.
    std::vector<Bytes> TakeFrames() {
        // Only frames sent through SendCmd count; any frame sent as an append fails the test,
        // since every edit here is expected to send a single complete command.
        std::vector<Bytes> frames;
        for (const auto& sent : modelHost.sent) {
            EXPECT_FALSE(sent.append);
            frames.push_back(sent.command.ToBytes());
        }
        modelHost.Clear();
        return frames;
    }
    // The leader gets the group mask and each member gets 0. The host is then cleared so the
    // frames from setting up the link are not counted as edits.
    void Link(int first, uint16_t mask, std::initializer_list<int> members) {
        model.SetLink(first, mask);
        for (int m : members) {
            model.SetLink(m, 0);
        }
        modelHost.Clear();
    }
};

// Code calls SetPosition directly; the other three press End, Down and Home on the focused slider.
// The rows show End reaching 120, Home reaching -280 and Down stepping 120 to 119.
enum class Move { Code, KeyEnd, KeyDown, KeyHome };

TEST(ChannelStrip, GainEditSendsOneFrameAndKeepsTheTwinsInStep) {
    StripFixture e;
    const struct {
        const char* slider;
        int ch;
        Move move;
        int position;
        const char* text;
        Bytes frame;
    } rows[] = {
        {"isGain",
         0,
         Move::Code,
         -201,
         "-20.5dB",
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x4F, 0x00, 0x10, 0x03, 0x7F}},
        {"isGain",
         0,
         Move::Code,
         -280,
         "-60.0dB",
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x00, 0x00, 0x10, 0x03, 0x30}},
        {"isGainBackup",
         0,
         Move::Code,
         -200,
         "-20.0dB",
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x50, 0x00, 0x10, 0x03, 0x60}},
        {"isGain",
         0,
         Move::Code,
         0,
         "+0.0dB",
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x18, 0x01, 0x10, 0x03, 0x29}},
        {"isGain",
         0,
         Move::Code,
         120,
         "+12.0dB",
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x90, 0x01, 0x10, 0x03, 0xA1}},
        {"isGainBackup",
         7,
         Move::Code,
         35,
         "+3.5dB",
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x07, 0x3B, 0x01, 0x10, 0x03, 0x0D}},
        // The user's keys on either page's slider take the same road.
        {"isGainBackup",
         1,
         Move::KeyEnd,
         120,
         "+12.0dB",
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x01, 0x90, 0x01, 0x10, 0x03, 0xA0}},
        {"isGain",
         1,
         Move::KeyDown,
         119,
         "+11.9dB",
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x01, 0x8F, 0x01, 0x10, 0x03, 0xBF}},
        {"isGain",
         1,
         Move::KeyHome,
         -280,
         "-60.0dB",
         {0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x01, 0x00, 0x00, 0x10, 0x03, 0x31}},
    };
    // Each row runs one after another on the same fixture, so a key move starts where the row
    // before it left that channel. Down starts from 120, left there by End.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.slider) + " " + std::to_string(row.ch) + " " + row.text);
        Slider* slider = e.SliderOf(row.slider, row.ch);
        ASSERT_NE(slider, nullptr);
        switch (row.move) {
        case Move::Code:
            slider->SetPosition(row.position);
            break;
        case Move::KeyEnd:
            QTest::keyClick(slider, Qt::Key_End);
            break;
        case Move::KeyDown:
            QTest::keyClick(slider, Qt::Key_Down);
            break;
        case Move::KeyHome:
            QTest::keyClick(slider, Qt::Key_Home);
            break;
        }
        // Whichever twin was moved, both sliders, both boxes and the model must agree. For
        // example, -201 gives code 79 and shows -20.5dB in both boxes.
        EXPECT_EQ(e.SliderOf("isGain", row.ch)->GetPosition(), row.position);
        EXPECT_EQ(e.SliderOf("isGainBackup", row.ch)->GetPosition(), row.position);
        EXPECT_EQ(e.Text("cvdGain", row.ch), QLatin1StringView(row.text));
        EXPECT_EQ(e.Text("cvdGainBackup", row.ch), QLatin1StringView(row.text));
        EXPECT_EQ(e.model.GetGain(row.ch), row.position + 280);
        // One edit sends exactly one frame, and here that is the complete expected frame for that
        // channel.
        EXPECT_EQ(e.TakeFrames(), std::vector<Bytes>{row.frame});
        // After the handler returns, the UI-updating flag must be clear again, or the next edit
        // would be ignored as an echo.
        EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    }
    // A move to where the slider stands is no edit.
    e.SliderOf("isGain", 1)->SetPosition(-280);
    // Channel 1 already stands at -280 after the KeyHome row, so setting it there again sends
    // nothing.
    EXPECT_TRUE(e.TakeFrames().empty());
    // Only the edited channel changed.
    EXPECT_EQ(e.model.GetGain(2), 280);
    EXPECT_EQ(e.Text("cvdGain", 2), QStringLiteral("+0.0dB"));
}

TEST(ChannelStrip, LinkedChannelsFollowAGainEditWithoutSendingAgain) {
    StripFixture e;
    // From leader 2, mask 0b101 groups channels 2 and 4; the loop below checks both of them and
    // leaves channel 3 out.
    e.Link(2, 0b101, {4}); // Out1 leads Out1 and Out3
    // From the leader on its channel page, and from the member on the gain page.
    const struct {
        const char* slider;
        int ch;
        int position;
        const char* text;
    } rows[] = {{"isGain", 2, -50, "-5.0dB"}, {"isGainBackup", 4, 77, "+7.7dB"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The first row edits the leader; the second edits the member through its gain-page twin.
        // Both must move the whole group.
        e.SliderOf(row.slider, row.ch)->SetPosition(row.position);
        for (int k : {2, 4}) {
            EXPECT_EQ(e.SliderOf("isGain", k)->GetPosition(), row.position) << k;
            EXPECT_EQ(e.SliderOf("isGainBackup", k)->GetPosition(), row.position) << k;
            EXPECT_EQ(e.Text("cvdGain", k), QLatin1StringView(row.text)) << k;
            EXPECT_EQ(e.Text("cvdGainBackup", k), QLatin1StringView(row.text)) << k;
            EXPECT_EQ(e.model.GetGain(k), row.position + 280) << k;
        }
        // Channel 3 lies between the two members but is not in the group, so it keeps position 0.
        EXPECT_EQ(e.SliderOf("isGain", 3)->GetPosition(), 0);
        EXPECT_EQ(e.model.GetGain(3), 280);
        // The followers are updated in the model and on screen without frames of their own: only
        // the edited channel's gain frame goes out, with that channel as the first data byte.
        ASSERT_EQ(e.modelHost.sent.size(), 1u);
        EXPECT_EQ(e.modelHost.sent[0].command.GetCommand(), cmd::kGain);
        ASSERT_FALSE(e.modelHost.sent[0].command.GetData().empty());
        EXPECT_EQ(e.modelHost.sent[0].command.GetData()[0], row.ch);
        e.modelHost.Clear();
        EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    }
}

TEST(ChannelStrip, MuteAndPolarityClicksKeepTwinsAndGroupInStep) {
    StripFixture e;
    // From leader 3, mask 0b1010 groups channels 3 and 5; followers lists the channels each row
    // expects to change.
    e.Link(3, 0b1010, {5}); // Out2 leads Out2 and Out4
    const struct {
        const char* button;
        int ch;
        bool down;
        Bytes frame;
        std::vector<int> followers;
    } rows[] = {
        {"rzbMuteBackup", 1, true, {0x10, 0x02, 0x00, 0x01, 0x03, 0x35, 0x01, 0x01, 0x10, 0x03, 0x36}, {1}},
        {"rzbMute", 1, false, {0x10, 0x02, 0x00, 0x01, 0x03, 0x35, 0x01, 0x00, 0x10, 0x03, 0x37}, {1}},
        {"rzbPhase", 3, true, {0x10, 0x02, 0x00, 0x01, 0x03, 0x36, 0x03, 0x01, 0x10, 0x03, 0x37}, {3, 5}},
        {"rzbPhase", 3, false, {0x10, 0x02, 0x00, 0x01, 0x03, 0x36, 0x03, 0x00, 0x10, 0x03, 0x36}, {3, 5}},
        // A click on the member's button on the gain page reaches the leader too.
        {"rzbMuteBackup",
         5,
         true,
         {0x10, 0x02, 0x00, 0x01, 0x03, 0x35, 0x05, 0x01, 0x10, 0x03, 0x32},
         {3, 5}},
        {"rzbPhaseBackup",
         5,
         true,
         {0x10, 0x02, 0x00, 0x01, 0x03, 0x36, 0x05, 0x01, 0x10, 0x03, 0x31},
         {3, 5}},
    };
    // Rows run in order on the same fixture, so each click toggles from the state the row before
    // it left.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.button) + (row.down ? " down" : " up"));
        BitmapButton* button = e.Button(row.button, row.ch);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // The stem's prefix chooses whether the polarity pair or the mute pair of twins is
        // checked.
        const bool phase = QLatin1StringView(row.button).startsWith(QLatin1StringView("rzbPhase"));
        for (int k : row.followers) {
            for (const char* stem :
                 phase ? std::array{"rzbPhase", "rzbPhaseBackup"} : std::array{"rzbMute", "rzbMuteBackup"}) {
                EXPECT_EQ(e.Button(stem, k)->IsDown(), row.down) << stem << k;
                if (phase) {
                    EXPECT_EQ(e.Button(stem, k)->GetCaption(),
                              row.down ? QStringLiteral("SID_PHASE_ON") : QStringLiteral("SID_PHASE_OFF"));
                }
            }
            // The model stores polarity as a number, so any nonzero value counts as inverted.
            EXPECT_EQ(phase ? e.model.GetPolarity(k) != 0 : e.model.IsMuted(k), row.down) << k;
        }
        EXPECT_EQ(e.TakeFrames(), std::vector<Bytes>{row.frame});
    }
    // Channel 4 lies between 3 and 5 but is outside their group, so its polarity button stays up.
    EXPECT_FALSE(e.Button("rzbPhase", 4)->IsDown()); // Out3 is not in the group
    EXPECT_FALSE(e.Button("rzbMute", 0)->IsDown());
}

TEST(ChannelStrip, AMissingControlEndsTheHandlerAndUiUpdatingIsClearAfterwards) {
    StripFixture e;
    // The twin box is gone: nothing is changed or sent.
    e.Find<ValueBox>(QStringLiteral("cvdGainBackupInA"))->setObjectName(QStringLiteral("gone"));
    e.SliderOf("isGain", 0)->SetPosition(10);
    EXPECT_EQ(e.SliderOf("isGainBackup", 0)->GetPosition(), 0);
    EXPECT_EQ(e.model.GetGain(0), 280);
    EXPECT_TRUE(e.modelHost.sent.empty());

    // A member's box is gone: the handler has stored and sent; the sync stops at the member and
    // UiUpdating is clear again.
    e.Link(2, 0b111, {3, 4});
    e.Find<ValueBox>(QStringLiteral("cvdGainBackupOut3"))->setObjectName(QStringLiteral("gone2"));
    e.SliderOf("isGain", 2)->SetPosition(-10);
    // The model value and the frame are already stored and sent before the twins are synced. Only
    // the on-screen update stops at the missing box.
    EXPECT_EQ(e.modelHost.sent.size(), 1u);
    EXPECT_EQ(e.model.GetGain(4), 270);
    EXPECT_EQ(e.SliderOf("isGain", 3)->GetPosition(), -10); // visited before the missing box
    EXPECT_EQ(e.SliderOf("isGain", 4)->GetPosition(), 0);   // never reached
    // The flag is cleared even though the sync ended early. The following edit on channel 5 proves
    // this by sending normally.
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    // The next edit goes out as usual.
    e.SliderOf("isGain", 5)->SetPosition(5);
    EXPECT_EQ(e.modelHost.sent.size(), 2u);
}

TEST(ChannelStrip, TheImageViewMovesEveryControlAndSendsNothing) {
    StripFixture e;
    const struct {
        int ch;
        uint16_t code;
        const char* text;
        bool inverted, muted;
    } rows[] = {{0, 0, "-60.0dB", true, false},
                {1, 79, "-20.5dB", false, true},
                {2, 80, "-20.0dB", false, false},
                {5, 280, "+0.0dB", true, true},
                {7, 400, "+12.0dB", false, true},
                // Beyond the range (a damaged image): the boxes show where the sliders stand.
                {6, 65535, "+12.0dB", false, false}};
    for (const auto& row : rows) {
        // Values are written into the model directly; the frames this causes are cleared before
        // the view is redrawn.
        e.model.SetGain(row.ch, row.code);
        e.model.SetPolarity(row.ch, row.inverted ? 1 : 0);
        e.model.SetMute(row.ch, row.muted ? 1 : 0);
    }
    e.modelHost.Clear();
    // ShowUnitImage redraws every control from the model. Setting a slider position starts its
    // handler, which must send and store nothing.
    e.editors.ShowUnitImage();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // A code above 400 is clamped to the top of the slider, so 65535 shows +12.0dB just as 400
        // does.
        const int position = std::min<int>(row.code, 400) - 280;
        EXPECT_EQ(e.SliderOf("isGain", row.ch)->GetPosition(), position);
        EXPECT_EQ(e.SliderOf("isGainBackup", row.ch)->GetPosition(), position);
        EXPECT_EQ(e.Text("cvdGain", row.ch), QLatin1StringView(row.text));
        EXPECT_EQ(e.Text("cvdGainBackup", row.ch), QLatin1StringView(row.text));
        for (const char* stem : {"rzbPhase", "rzbPhaseBackup"}) {
            EXPECT_EQ(e.Button(stem, row.ch)->IsDown(), row.inverted);
            EXPECT_EQ(e.Button(stem, row.ch)->GetCaption(),
                      row.inverted ? QStringLiteral("SID_PHASE_ON") : QStringLiteral("SID_PHASE_OFF"));
        }
        EXPECT_EQ(e.Button("rzbMute", row.ch)->IsDown(), row.muted);
        EXPECT_EQ(e.Button("rzbMuteBackup", row.ch)->IsDown(), row.muted);
    }
    // Moving controls from the image must not send anything; the model's values must still be the
    // ones written before the redraw.
    EXPECT_TRUE(e.modelHost.sent.empty());
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    // The model is as it was: the handlers the view set off stored nothing.
    EXPECT_EQ(e.model.GetGain(1), 79);
}

} // namespace
