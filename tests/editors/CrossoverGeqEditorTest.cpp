/*
 * These tests drive the crossover and graphic-equaliser editors through an EqRig, which holds a
 * model, the editors and a host that records every frame sent. Each test finds widgets by name,
 * acts on them, then checks the host's frames, the model's values, the texts shown and the plot
 * sections. The curve timers are called by hand to run the redraw the editors left pending. The
 * context's UI-updating flag blocks sends: while it is set, the model is left alone and no frame
 * goes out, though slope and bypass still redraw. Frames are cleared after setup so that only the
 * action under test is compared.
 */
#include "EqRig.h"
#include "controls/Controls.h"
#include "editors/eq/CrossoverEditor.h"
#include "editors/eq/GraphicEqEditor.h"
#include "model/Channels.h"
#include "plot/FilterTables.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "support/ChannelNumbers.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QWheelEvent>

namespace {

using Frame = EqSinkHost::Frame;

// True when every point of a section's response is flat (0 dB).
bool IsFlat(const PlotSection& section) {
    // Each point is compared exactly with 0.0, so any non-zero value makes the section not flat,
    // and an empty response counts as flat.
    for (double v : section.response()) {
        if (v != 0.0) {
            return false;
        }
    }
    return true;
}

TEST(CrossoverEditor, SliderSendsItsHalfAndTheTimerDrawsTheValuesSent) {
    EqRig rig;
    rig.model.SetHighPass(Out4, CrossoverFilters{0, 0, 12, 0});
    rig.model.SetLowPass(Out4, CrossoverFilters{0, 250, 0, 8});
    rig.editors.ShowUnitImage(); // the selector shows slope 12, the bypass is up
    // ShowUnitImage may send frames of its own; clearing them leaves only the slider's frame to
    // compare.
    rig.host.frames.clear();
    rig.Find<Slider>(QStringLiteral("isLowCutFreqOut4"))->SetPosition(170);
    EXPECT_EQ(rig.Find<ValueBox>(QStringLiteral("cvdLowCutFreqOut4"))->GetText(), QStringLiteral("1.00KHz"));
    // The low-pass half stays as the model holds it.
    EXPECT_EQ(rig.host.frames, (std::vector<Frame>{{cmd::kHighPass, {Out4, 170, 0, 12}, false}}));
    // The model merges the sent half into what it held: the high-pass frequency becomes 170, and
    // 250, 12 and 8 are kept.
    EXPECT_EQ(rig.model.GetFilters(Out4), (CrossoverFilters{170, 250, 12, 8}));
    ASSERT_TRUE(rig.editors.Context().HpLpCurveTimer().IsEnabled());
    // Calling the timer's handler directly draws the pending curve and stops the timer. The
    // high-pass section then sits at 1000 Hz, which is what slider position 170 shows as
    // "1.00KHz".
    rig.editors.Crossover().tmHpLpCurveTimer();
    EXPECT_FALSE(rig.editors.Context().HpLpCurveTimer().IsEnabled());
    const PlotSection& hp = rig.editors.Context().Plots(Out4)->Section(Plot::kHighPassSection);
    EXPECT_FLOAT_EQ(static_cast<float>(hp.GetFreq()), 1000.0f);
    EXPECT_FALSE(IsFlat(hp));
}

TEST(CrossoverEditor, TheFirstAndLastChannelsSlidersSendTheirHalf) {
    EqRig rig;
    // InA and kChannelCount - 1 are the two ends of ChannelSuffix, so both edge entries of the
    // name table are checked.
    for (const int ch : {InA, kChannelCount - 1}) {
        for (const bool hp : {true, false}) {
            SCOPED_TRACE(std::string(ChannelSuffix[static_cast<size_t>(ch)]) +
                         (hp ? " high-pass" : " low-pass"));
            rig.host.frames.clear();
            const QString suffix = QLatin1StringView(ChannelSuffix[static_cast<size_t>(ch)]);
            rig.Find<Slider>((hp ? QStringLiteral("isLowCutFreq") : QStringLiteral("isHighCutFreq")) + suffix)
                ->SetPosition(170);
            EXPECT_EQ(
                rig.Find<ValueBox>((hp ? QStringLiteral("cvdLowCutFreq") : QStringLiteral("cvdHighCutFreq")) +
                                   suffix)
                    ->GetText(),
                QStringLiteral("1.00KHz"));
            // One slider move gives exactly one frame, and its first data byte is the channel
            // number.
            ASSERT_EQ(rig.host.frames.size(), 1u);
            EXPECT_EQ(rig.host.frames[0].command, hp ? cmd::kHighPass : cmd::kLowPass);
            ASSERT_FALSE(rig.host.frames[0].data.empty());
            EXPECT_EQ(rig.host.frames[0].data[0], ch);
            EXPECT_EQ(hp ? rig.model.GetFilters(ch).hpFreq : rig.model.GetFilters(ch).lpFreq, 170);
        }
    }
}

TEST(CrossoverEditor, SlopeAndBypassRedrawButOnlySendWhenNotUpdating) {
    const struct Case {
        bool updating;
        size_t sends;
    } cases[] = {{true, 0}, {false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updating);
        EqRig rig;
        auto* selector = rig.Find<Selector>(QStringLiteral("rzcHighCutSlopInB"));
        auto* bypass = rig.Find<BitmapButton>(QStringLiteral("rzbHighCutBypassInB"));
        const PlotSection& lp = rig.editors.Context().Plots(InB)->Section(Plot::kLowPassSection);
        const CrossoverFilters before = rig.model.GetFilters(InB);
        // This sets the low-pass frequency to 150, so later frames carry 150. The timer run and
        // the clear then leave only the bypass and slope frames.
        rig.Find<Slider>(QStringLiteral("isHighCutFreqInB"))->SetPosition(150);
        rig.editors.Crossover().tmHpLpCurveTimer();
        rig.host.frames.clear();

        rig.editors.Context().SetUiUpdating(c.updating);
        bypass->SetDown(true);
        rig.editors.Crossover().BypassClick(*bypass, false);
        // The redraw happens whether or not the UI is updating: the pressed bypass flattens the
        // low-pass section, and the slope choice then gives it a shape again.
        EXPECT_TRUE(IsFlat(lp));
        bypass->SetDown(false);
        selector->SetItemIndex(2); // "BW -12"
        rig.editors.Crossover().SlopeChange(*selector, false);
        EXPECT_FALSE(IsFlat(lp));
        rig.editors.Context().SetUiUpdating(false);

        if (c.updating) {
            EXPECT_TRUE(rig.host.frames.empty());
            EXPECT_EQ(rig.model.GetFilters(InB).lpSlope, before.lpSlope);
        } else {
            // The fourth byte is the slope: 0 while bypassed, then 3 for item 2. Each step sends
            // its own frame.
            const std::vector<Frame> expected = {{cmd::kLowPass, {InB, 150, 0, 0}, false},
                                                 {cmd::kLowPass, {InB, 150, 0, 3}, false}};
            EXPECT_EQ(rig.host.frames, expected);
            EXPECT_EQ(rig.model.GetFilters(InB).lpSlope, 3);
        }
    }
}

TEST(CrossoverEditor, SliderDoesNothingWhileUpdatingAndTheWheelChangesNothing) {
    EqRig rig;
    rig.editors.Context().SetUiUpdating(true);
    rig.Find<Slider>(QStringLiteral("isLowCutFreqInA"))->SetPosition(100);
    rig.editors.Context().SetUiUpdating(false);
    // The box keeps the text it was built with, no redraw timer starts and nothing is sent.
    EXPECT_EQ(rig.Find<ValueBox>(QStringLiteral("cvdLowCutFreqInA"))->GetText(), QStringLiteral("19.7Hz"));
    EXPECT_FALSE(rig.editors.Context().HpLpCurveTimer().IsEnabled());
    EXPECT_TRUE(rig.host.frames.empty());

    auto* selector = rig.Find<Selector>(QStringLiteral("rzcLowCutSlopInA"));
    const int item = selector->GetItemIndex();
    // This is one wheel notch down (-120) at (5, 5). sendEvent returning true means the selector
    // accepted the event, yet its item does not change.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    EXPECT_TRUE(QApplication::sendEvent(selector, &wheel)); // taken: the page does not scroll either
    EXPECT_EQ(selector->GetItemIndex(), item);
}

TEST(CrossoverEditor, ImageShowsSlopeZeroAsBypassAndKeepsTheItem) {
    EqRig rig;
    rig.model.SetHighPass(InA, CrossoverFilters{300, 300, 0, 0});
    rig.model.SetLowPass(InA, CrossoverFilters{0, 10, 0, 5});
    rig.editors.ShowUnitImage();
    EXPECT_TRUE(rig.Find<BitmapButton>(QStringLiteral("rzbLowCutBypassInA"))->IsDown());
    // A slope of 0 shows as a pressed bypass, and the selector keeps its item 19.
    EXPECT_EQ(rig.Find<Selector>(QStringLiteral("rzcLowCutSlopInA"))->GetItemIndex(), 19);
    EXPECT_EQ(rig.Find<ValueBox>(QStringLiteral("cvdLowCutFreqInA"))->GetText(), QStringLiteral("20.16KHz"));
    EXPECT_FALSE(rig.Find<BitmapButton>(QStringLiteral("rzbHighCutBypassInA"))->IsDown());
    // On the low-pass side, slope 5 shows as item 4, with the bypass up.
    EXPECT_EQ(rig.Find<Selector>(QStringLiteral("rzcHighCutSlopInA"))->GetItemIndex(), 4);
    EXPECT_EQ(rig.Find<ValueBox>(QStringLiteral("cvdHighCutFreqInA"))->GetText(), QStringLiteral("24.8Hz"));
}

// The band is written 1-based with two digits, so ("isGeqCh", 4, InB) gives "isGeqCh05InB". Input
// 0 names InA, and any other input names InB.
QString GeqName(const char* stem, int band, int input) {
    return QLatin1StringView(stem) + QStringLiteral("%1").arg(band + 1, 2, 10, QLatin1Char('0')) +
           (input == 0 ? QStringLiteral("InA") : QStringLiteral("InB"));
}

TEST(GraphicEqEditor, BandSliderLabelsSendsAndShowsItsParameterText) {
    const struct {
        int position;
        const char* label;
        bool text;
    } cases[] = {{240, "+12.0", true}, {119, "-0.1", true}, {0, "-12.0", true}, {120, "+0.0", false}};
    EqRig rig;
    auto* slider = rig.Find<Slider>(GeqName("isGeqCh", 4, InB));
    auto* panel = rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawGeqInB"));
    for (const auto& c : cases) {
        rig.host.frames.clear();
        slider->SetPosition(c.position);
        EXPECT_EQ(rig.Find<Label>(GeqName("lbGeqGainCh", 4, InB))->GetCaption(), QLatin1StringView(c.label));
        EXPECT_EQ(rig.host.frames,
                  (std::vector<Frame>{{cmd::kGeq, {InB, 4, static_cast<uint8_t>(c.position), 0}, false}}));
        EXPECT_EQ(rig.model.GetGeqBand(InB, 4), c.position);
        rig.editors.GraphicEq().tmGeqCurveTimer();
        EXPECT_EQ(panel->GetCurveDisplay(), c.text) << c.position;
    }
    rig.host.frames.clear();
    rig.editors.Context().SetUiUpdating(true);
    slider->SetPosition(200);
    rig.editors.Context().SetUiUpdating(false);
    // Position 120 is the last value the case loop set. The move to 200 while updating changes
    // neither the label nor the model.
    EXPECT_EQ(rig.Find<Label>(GeqName("lbGeqGainCh", 4, InB))->GetCaption(), QStringLiteral("+0.0"));
    EXPECT_EQ(rig.model.GetGeqBand(InB, 4), 120);
    EXPECT_TRUE(rig.host.frames.empty());
}

TEST(GraphicEqEditor, ResetSendsEveryBandWithFlagOneAndMovedBandsFirstWithFlagZero) {
    for (int input : {InA, InB}) {
        SCOPED_TRACE(input);
        EqRig rig;
        const int moved[] = {2, 10, 30};
        for (int band : moved) {
            rig.Find<Slider>(GeqName("isGeqCh", band, input))->SetPosition(60);
        }
        rig.host.frames.clear();
        // The argument is 8 plus the input. The InB reset button's click, recorded as 9 in
        // host.resets, matches this.
        rig.editors.GraphicEq().ResetGeqBands(8 + input);
        std::vector<Frame> expected;
        // Every band gets an appended frame at 120. A moved band is first sent once more without
        // append, so moving bands 2, 10 and 30 gives kGeqBands + 3 frames.
        for (int band = 0; band < kGeqBands; ++band) {
            const Frame frame{
                cmd::kGeq, {static_cast<uint8_t>(input), static_cast<uint8_t>(band), 120, 0}, true};
            if (std::find(std::begin(moved), std::end(moved), band) != std::end(moved)) {
                Frame first = frame;
                first.append = false;
                expected.push_back(first);
            }
            expected.push_back(frame);
        }
        EXPECT_EQ(rig.host.frames, expected);
        EXPECT_EQ(rig.model.GetGeqBand(input, 10), 120);
        EXPECT_EQ(rig.Find<Label>(GeqName("lbGeqGainCh", 10, input))->GetCaption(), QStringLiteral("+0.0"));

        // A reset of a flat equaliser sends the 31 bands and nothing else.
        rig.host.frames.clear();
        rig.editors.GraphicEq().ResetGeqBands(8 + input);
        // With no band away from 120, no non-appended frames come first.
        EXPECT_EQ(rig.host.frames.size(), static_cast<size_t>(kGeqBands));
    }
    EqRig rig;
    rig.Find<PushButton>(QStringLiteral("vrbEqResetGeqInB"))->Click();
    EXPECT_EQ(rig.host.resets, std::vector<int>{9});
}

TEST(GraphicEqEditor, LinkedInputsShareBypassAndTheLeadersBlock) {
    EqRig rig;
    // InA's link mask 0b11 joins both inputs, with InA as the leader.
    rig.model.SetLink(InA, 0b11);
    rig.model.SetLink(InB, 0);
    rig.host.frames.clear();
    rig.Find<PushButton>(QStringLiteral("vrbEqBypassGeqInA"))->Click();
    EXPECT_EQ(rig.model.GetGeqBypassMask(), 0b11);
    // One click on the leader sets both bits of the bypass mask but sends a single frame,
    // addressed to InA.
    EXPECT_EQ(rig.host.frames, (std::vector<Frame>{{cmd::kGeqBypass, {InA, 1}, false}}));
    for (const char* name : {"fftDrawGeqInA", "fftDrawGeqInB"}) {
        EXPECT_EQ(rig.Find<LMyFFTDrawHpLp6dB>(QLatin1StringView(name))->GetTextA(), QStringLiteral("BYPASS"));
    }
    rig.Find<PushButton>(QStringLiteral("vrbEqBypassGeqInB"))->Click(); // the member follows its own bit
    EXPECT_EQ(rig.model.GetGeqBypassMask(), 0);

    // The InB selector of a member shows InA's block and panel, titled InB, in InB's colour.
    auto* blockA = rig.Find<QWidget>(QStringLiteral("rzgGeqInA"));
    auto* blockB = rig.Find<QWidget>(QStringLiteral("rzgGeqInB"));
    // Raising InB's block first means InA's block can only end above it if the selector's click
    // raised InA's block.
    blockB->raise();
    rig.Find<BitmapButton>(QStringLiteral("rzbGeqSelInB"))->Click();
    const auto siblings = blockA->parentWidget()->children();
    // A later place among the parent's children means the widget is stacked higher.
    EXPECT_GT(siblings.indexOf(blockA), siblings.indexOf(blockB));
    EXPECT_FALSE(blockA->isHidden());
    EXPECT_TRUE(blockB->isHidden());
    EXPECT_EQ(rig.Find<Label>(QStringLiteral("lbGeqinA"))->GetCaption(), QStringLiteral("InB"));
    TColor colour = 0;
    ASSERT_TRUE(rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawGeqInA"))
                    ->GetPlotColor(colour, Plot::kTotalSection));
    // InA's panel draws its total in InB's colour, because it is standing in for InB.
    EXPECT_EQ(colour, ChannelColors[InB]);
}

TEST(GraphicEqEditor, SelectorBeforeAnyBandEditLeavesTheChannelPanelsText) {
    EqRig rig; // band 1 is selected on every channel page: InA's panel shows its text
    auto* inA = rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawInA"));
    ASSERT_TRUE(inA->GetCurveDisplay());
    rig.Find<BitmapButton>(QStringLiteral("rzbGeqSelInB"))->Click();
    // Switching the input block leaves the channel page's panel text as it was.
    EXPECT_TRUE(inA->GetCurveDisplay());
}

// Only the chosen input's pair is shown: the other input's sliders lie hidden, out of the keyboard's
// reach, not merely behind.
TEST(GraphicEqEditor, TheSelectorShowsOnlyTheChosenInputsPair) {
    EqRig rig;
    const auto shown = [&] {
        std::vector<std::string> names;
        // The names are checked in a fixed order, so comparing vectors checks both which blocks
        // are visible and that no other block is.
        for (const char* name : {"rzgFftGeqInA", "rzgGeqInA", "rzgFftGeqInB", "rzgGeqInB"}) {
            if (!rig.Find<QWidget>(QLatin1StringView(name))->isHidden()) {
                names.emplace_back(name);
            }
        }
        return names;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"rzgFftGeqInA", "rzgGeqInA"})); // as built
    rig.Find<BitmapButton>(QStringLiteral("rzbGeqSelInB"))->Click();
    EXPECT_EQ(shown(), (std::vector<std::string>{"rzgFftGeqInB", "rzgGeqInB"}));
    rig.Find<BitmapButton>(QStringLiteral("rzbGeqSelInA"))->Click();
    EXPECT_EQ(shown(), (std::vector<std::string>{"rzgFftGeqInA", "rzgGeqInA"}));
}

} // namespace
