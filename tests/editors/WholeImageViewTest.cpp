/*
 * Checks that showing a whole unit image puts every family of values on its controls and sends
 * nothing. CraftedImage writes values through the model's setters and then clears what those
 * setters sent. Each test calls ShowUnitImage once and reads controls by object name through
 * Describe, which turns a widget into one comparable string. The first test also serializes the
 * image before and after the show, so the show must leave the model unchanged. The second feeds
 * raw 14-byte names with zeros inside to check where a shown name ends.
 */
#include "EditorFixture.h"
#include "controls/BitmapButton.h"
#include "controls/ButtonBase.h"
#include "controls/Label.h"
#include "controls/Selector.h"
#include "controls/Slider.h"
#include "controls/UpDown.h"
#include "controls/ValueBox.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"

#include <array>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// What one control shows, in one word: a slider's or up-down's position, a box's or label's text,
// a button's state, a selector's item, a panel's overlay text, a control's hint or left edge.
enum class Shows { Position, Text, Down, Caption, Item, Overlay, Hint, Left };

// A null widget gives "<missing>", so an unknown object name fails its row with a readable value
// instead of crashing. A widget that does not cast to the kind the row asks for gives "<not this
// kind>". Hint and Left are read from any QWidget, so they never hit that fallback.
QString Describe(QWidget* w, Shows what) {
    if (w == nullptr) {
        return QStringLiteral("<missing>");
    }
    switch (what) {
    case Shows::Position:
        if (auto* s = qobject_cast<Slider*>(w)) {
            return QString::number(s->GetPosition());
        }
        if (auto* u = qobject_cast<UpDown*>(w)) {
            return QString::number(u->GetPosition());
        }
        break;
    case Shows::Text:
        if (auto* b = qobject_cast<ValueBox*>(w)) {
            return b->GetText();
        }
        if (auto* l = qobject_cast<Label*>(w)) {
            return l->GetCaption();
        }
        break;
    case Shows::Down:
        if (auto* b = qobject_cast<BitmapButton*>(w)) {
            return b->IsDown() ? QStringLiteral("down") : QStringLiteral("up");
        }
        break;
    case Shows::Caption:
        if (auto* b = qobject_cast<ButtonBase*>(w)) {
            return b->GetCaption();
        }
        break;
    case Shows::Item:
        if (auto* s = qobject_cast<Selector*>(w)) {
            return QString::number(s->GetItemIndex());
        }
        break;
    case Shows::Overlay:
        if (auto* p = qobject_cast<LMyFFTDrawHpLp6dB*>(w)) {
            return p->GetTextA();
        }
        break;
    case Shows::Hint:
        return w->toolTip();
    case Shows::Left:
        return QString::number(w->x());
    }
    return QStringLiteral("<not this kind>");
}

// Copies at most N bytes and zero-fills the rest, with no end mark added when the text fills the
// array. For example, TextBytes<8>("Bass L") gives six letters and two zeros, and
// TextBytes<8>("Subwoofr") gives eight letters and no zero. strlen stops at the first zero, so
// text with zeros inside cannot be built this way.
template <size_t N> std::array<uint8_t, N> TextBytes(const char* text) {
    std::array<uint8_t, N> out{};
    std::memcpy(out.data(), text, std::min(N, std::strlen(text)));
    return out;
}

// An image with every family away from the built-in values, shown the way a finished read shows
// it.
struct CraftedImage : EditorFixture {
    // Channel indices run InA, InB, then Out1 to Out6, as the rows bear out: index 7 shows on the
    // Out6 controls and index 5 on Out4. The preset number 7 is expected as "U07".
    CraftedImage() {
        host.presetNumber = 7;
        const auto preset = TextBytes<14>("Crafted Show 1");
        model.ApplyCurrentNameReply(preset);
        const auto bass = TextBytes<8>("Bass L");
        model.SetChannelName(1, bass);
        const auto full = TextBytes<8>("Subwoofr"); // eight letters, no end mark
        model.SetChannelName(7, full);
        // Setting both the first band of the first input and the last band of the last input
        // checks both ends of the graphic band range beside a middle band.
        model.SetGeqBand(1, 4, 200);
        model.SetGeqBand(0, 0, 150);                           // the first band of the first input
        model.SetGeqBand(1, 30, 60);                           // the last band of the last input
        model.SetHighPass(7, CrossoverFilters{40, 300, 2, 0}); // the last channel's filters
        model.SetLowPass(7, CrossoverFilters{40, 250, 2, 3});
        model.SetPeqBand(4, 2, PeqBand{150, 100, 10, 2}, 1);
        model.SetGate(1, GateParams{4, 998, 500, 20});
        model.SetHighPass(3, CrossoverFilters{170, 300, 5, 0});
        // Starts from channel 0's current filters and zeroes only the low-pass frequency and
        // slope, so the high-pass half stays at its built-in values. The rows expect this channel
        // to show "19.7Hz" with its low-pass bypass button down.
        CrossoverFilters lowPass = model.GetFilters(0);
        lowPass.lpFreq = 0;
        lowPass.lpSlope = 0;
        model.SetLowPass(0, lowPass);
        model.SetGain(5, 79);
        model.SetPolarity(1, 1);
        model.SetDelay(6, 65280);
        model.SetMute(2, 1);
        model.SetEqBypassMask(0, 1);
        model.SetEqBypassMask(3, 2);
        model.SetGeqBypassMask(2);
        model.SetMatrix(4, 0, 0);
        model.SetMatrix(4, 1, 1);
        model.SetMix(7, 0, 100);
        model.SetComp(2, CompParams{15, 9, 2999, 6, 100});
        model.SetLimit(7, LimitParams{998, 9, 7, 10});
        model.SetDelayUnit(2);
        // Drops what the setters above sent, so the test's empty check sees only what the show
        // itself sends.
        modelHost.Clear();
    }
};

TEST(WholeImageView, EveryFamilyShowsTheImageAndNothingIsSent) {
    CraftedImage e;
    // Snapshot of the image before the show, compared at the end to prove showing wrote nothing
    // back into the model.
    const std::vector<uint8_t> before = e.model.SerializeImage();
    e.editors.ShowUnitImage();

    struct Row {
        const char* family;
        const char* control;
        Shows what;
        const char* expected;
    };
    // The delay marker's expected left edge is the delay line's width minus 50. It is computed
    // from the widget's real width, so the row holds whatever width the layout gives.
    auto* delayLine = e.Find<QWidget>(QStringLiteral("lbDelayLineOut5"));
    ASSERT_NE(delayLine, nullptr);
    const QByteArray farEdge = QByteArray::number(delayLine->width() - 50);
    const Row rows[] = {
        {"preset number", "lbPstNum", Shows::Text, "U07"},
        {"preset name", "lbPstName", Shows::Text, "Crafted Show 1"},
        {"channel name", "lbMatrixChNameInB", Shows::Text, "Bass L"},
        {"channel name as hint", "rzbMenuInB", Shows::Hint, "Bass L"},
        {"eight-letter name", "lbMatrixChNameOut6", Shows::Text, "Subwoofr"},
        {"graphic band", "isGeqCh05InB", Shows::Position, "200"},
        {"graphic band text", "lbGeqGainCh05InB", Shows::Text, "+8.0"},
        {"first graphic band", "isGeqCh01InA", Shows::Position, "150"},
        {"first graphic band text", "lbGeqGainCh01InA", Shows::Text, "+3.0"},
        {"last graphic band", "isGeqCh31InB", Shows::Position, "60"},
        {"last graphic band text", "lbGeqGainCh31InB", Shows::Text, "-6.0"},
        {"last channel's high-pass", "isLowCutFreqOut6", Shows::Position, "40"},
        {"last channel's high-pass slope", "rzcLowCutSlopOut6", Shows::Item, "1"},
        {"last channel's low-pass", "isHighCutFreqOut6", Shows::Position, "250"},
        {"last channel's low-pass slope", "rzcHighCutSlopOut6", Shows::Item, "2"},
        {"gate threshold", "isGateThresholdInB", Shows::Position, "-160"},
        {"gate threshold text", "cvdGateThresholdInB", Shows::Text, "-80.0dB"},
        {"gate attack text", "cvdGateAttackInB", Shows::Text, "5ms"},
        {"gate hold text", "cvdGateHoldInB", Shows::Text, "501ms"},
        {"high-pass", "isLowCutFreqOut2", Shows::Position, "170"},
        {"high-pass text", "cvdLowCutFreqOut2", Shows::Text, "1.00KHz"},
        {"high-pass slope", "rzcLowCutSlopOut2", Shows::Item, "4"},
        {"high-pass in use", "rzbLowCutBypassOut2", Shows::Down, "up"},
        {"low-pass text", "cvdHighCutFreqInA", Shows::Text, "19.7Hz"},
        {"low-pass bypassed", "rzbHighCutBypassInA", Shows::Down, "down"},
        {"gain", "isGainOut4", Shows::Position, "-201"},
        {"gain backup", "isGainBackupOut4", Shows::Position, "-201"},
        {"gain text", "cvdGainOut4", Shows::Text, "-20.5dB"},
        {"gain backup text", "cvdGainBackupOut4", Shows::Text, "-20.5dB"},
        {"polarity", "rzbPhaseInB", Shows::Down, "down"},
        {"polarity caption", "rzbPhaseBackupInB", Shows::Caption, "SID_PHASE_ON"},
        {"delay", "isDelayOut5", Shows::Position, "65280"},
        {"delay marker", "imDelayOut5", Shows::Left, farEdge.constData()},
        {"delay in feet", "cvdDelayOut5", Shows::Text, "766.329 ft"},
        {"delay unit", "rzbUnit2", Shows::Down, "down"},
        {"mute", "rzbMuteOut1", Shows::Down, "down"},
        {"mute backup", "rzbMuteBackupOut1", Shows::Down, "down"},
        {"parametric bypass of an input", "fftDrawInA", Shows::Overlay, "BYPASS"},
        {"parametric bypass of an output", "fftDrawOut2", Shows::Overlay, "BYPASS"},
        {"parametric in use", "fftDrawOut1", Shows::Overlay, ""},
        {"graphic bypass", "fftDrawGeqInB", Shows::Overlay, "BYPASS"},
        {"routing off", "rzbAMatrixOut3", Shows::Down, "up"},
        {"routing on", "rzbBMatrixOut3", Shows::Down, "down"},
        {"mix level", "udMixGainAOut6", Shows::Position, "-180"},
        {"mix level text", "cvdAMatrixOut6", Shows::Text, "-18.0dB"},
        {"compressor ratio", "cvdCompRatioOut1", Shows::Text, "Limit"},
        {"compressor threshold", "cvdCompThresholdOut1", Shows::Text, "-40.0dB"},
        {"compressor attack", "cvdCompAttackOut1", Shows::Text, " 10ms"},
        {"compressor knee", "udCompKneeOut1", Shows::Position, "6"},
        {"limiter threshold", "cvdLimitThresholdOut6", Shows::Text, "-85.0dB"},
        {"limiter attack", "cvdLimitAttackOut6", Shows::Text, "999ms"},
        {"limiter knee", "cvdLimitKneeOut6", Shows::Text, "7dB"},
    };
    // SCOPED_TRACE names the family and the streamed control name names the widget, so each failed
    // row says which one failed.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.family);
        EXPECT_EQ(Describe(e.Find<QWidget>(QString::fromLatin1(row.control)), row.what).toStdString(),
                  std::string(row.expected))
            << row.control;
    }

    // The parametric band lands in its row of the band table.
    auto* table = e.Find<TMyPEQType8>(QStringLiteral("peqPeqOut3"));
    ASSERT_NE(table, nullptr);
    // The expected steps are written as the stored value minus an offset, so the values passed to
    // SetPeqBand stay visible. Channel 4 is Out3, which is why peqPeqOut3 holds this band, in row
    // 2 as its band index.
    EXPECT_EQ(table->GetGainStep(2), 150 - 120);
    EXPECT_EQ(table->GetFreqStep(2), 100 - 170);
    EXPECT_EQ(table->GetQIndex(2), 10);
    EXPECT_EQ(table->GetTypeValue(2), 2);
    EXPECT_TRUE(table->GetBypassValue(2));
    EXPECT_EQ(table->GetNowIndex(), 0);

    // Both hosts stay silent, the guard is closed again after the show, and the serialized image
    // is byte-for-byte the same as before.
    EXPECT_TRUE(e.modelHost.sent.empty());
    EXPECT_TRUE(e.host.sent.empty());
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    EXPECT_EQ(e.model.SerializeImage(), before);
}

} // namespace

namespace {

// Each row's 14 bytes become the preset name, and their first 8 bytes become InA's channel name.
// "Fourteen chars" is cut to "Fourteen" for the channel. Trailing spaces are kept, and a zero as
// the first byte gives an empty name.
TEST(WholeImageView, NamesEndAtTheirFirstZeroByte) {
    const struct {
        const char* bytes; // 14 bytes
        const char* preset;
        const char* channel; // the first 8 bytes as InA's name
    } rows[] = {
        {"Club\0\0\0\0\0\0\0\0\0\0", "Club", "Club"},
        {"\0Hidden\0\0\0\0\0\0\0", "", ""},
        {"Padded        ", "Padded        ", "Padded  "},
        {"Fourteen chars", "Fourteen chars", "Fourteen"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.preset);
        // A fresh fixture per row, so no name from an earlier row can remain shown.
        EditorFixture e;
        std::array<uint8_t, 14> bytes{};
        // memcpy copies exactly 14 bytes past the embedded zeros, which TextBytes, stopping at
        // strlen, would not.
        std::memcpy(bytes.data(), row.bytes, bytes.size());
        e.model.ApplyCurrentNameReply(bytes);
        e.model.SetChannelName(0, std::span<const uint8_t, 8>(bytes.data(), 8));
        e.editors.ShowUnitImage();
        EXPECT_EQ(e.Find<Label>(QStringLiteral("lbPstName"))->GetCaption(), QLatin1StringView(row.preset));
        EXPECT_EQ(e.Find<Label>(QStringLiteral("lbMatrixChNameInA"))->GetCaption(),
                  QLatin1StringView(row.channel));
    }
}

} // namespace
