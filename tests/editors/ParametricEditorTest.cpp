/*
 * Exercises the parametric EQ editor on the real form through EqRig, whose host records every
 * frame with its append flag. Tests edit a band through its table row, sliders, keys or buttons.
 * They then compare the frames sent, the model's band, the table, the sliders and text boxes, and
 * the plot sections. Edits made while UiUpdating is set, while a handle is dragged, or with no
 * band selected store and send nothing. The type and Q rules tie a band's type to the Q it may
 * hold.
 */
#include "editors/eq/ParametricEditor.h"

#include "EqRig.h"
#include "controls/Controls.h"
#include "model/Channels.h"
#include "model/ValueCodes.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"
#include "support/ChannelNumbers.h"
#include "support/WaitLimit.h"

#include <QCoreApplication>
#include <QtTest/QTest>

namespace {

// Type codes the tables and the model share in these cases.
constexpr int Peak = 0, LowShelf = 1, HighPass12 = 6, Allpass2 = 8;

using Frame = EqSinkHost::Frame;

// The frame of band `band` of `ch` as the table row holds it.
Frame PeqFrame(int ch, int band, int gain, int freq, int q, int type, int bypass, bool append) {
    // Nine bytes: channel, band, gain and frequency each as low byte then high byte, Q, type and
    // bypass. For example, gain code 143 goes out as 143, 0.
    return {cmd::kPeq,
            {static_cast<uint8_t>(ch), static_cast<uint8_t>(band), static_cast<uint8_t>(gain & 0xFF),
             static_cast<uint8_t>(gain >> 8), static_cast<uint8_t>(freq & 0xFF),
             static_cast<uint8_t>(freq >> 8), static_cast<uint8_t>(q), static_cast<uint8_t>(type),
             static_cast<uint8_t>(bypass)},
            append};
}

// Q index 10 is 0.71 and 35 is 3.0, as the case names say. Moving to a shelf or high-pass forces Q
// 10, and moving from a shelf to a peak sets 35. A shelf's Q may not go above 35, while a peak's
// may. When the rule changes the Q, two frames go out (the edit and its nested pass); when the Q
// already fits, one goes out.
TEST(ParametricEditor, TypeAndQRules) {
    // Band 1 of InA (frequency code 41). The row starts with a type and Q that the model holds;
    // then one edit either picks a new type or sets the Q.
    const struct Case {
        const char* what;
        int type, q;       // start: model and row
        int newType, newQ; // the edit: a type (newQ -1) or a Q index (newType -1)
        int storedQ;       // Q index in the model and the row afterwards
        size_t sends;      // band frames the edit sends (the nested pass sends too)
    } cases[] = {
        {"peak to shelf takes Q 0.71", Peak, 35, LowShelf, -1, 10, 2},
        {"peak at 0.71 to shelf sends once", Peak, 10, LowShelf, -1, 10, 1},
        {"peak to high-pass takes Q 0.71", Peak, 60, HighPass12, -1, 10, 2},
        {"shelf to peak takes the default Q 3.0", LowShelf, 10, Peak, -1, 35, 2},
        {"shelf to all-pass at Q 3.0 sends once", LowShelf, 35, Allpass2, -1, 35, 1},
        {"shelf Q above 3.0 is cut to 3.0", LowShelf, 10, -1, 60, 35, 2},
        {"shelf Q below 3.0 stays", LowShelf, 10, -1, 20, 20, 1},
        {"peak Q above 3.0 stays", Peak, 35, -1, 90, 90, 1},
    };
    EqRig rig; // each case sets its own start state
    auto* table = rig.Find<TMyPEQType8>(QStringLiteral("peqPeqInA"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start state as the model and the table would hold it after an image.
        rig.model.SetPeqBand(InA, 0,
                             PeqBand{120, 41, static_cast<uint8_t>(c.q), static_cast<uint8_t>(c.type)}, 0);
        // The row is loaded with UiUpdating on so that loading it neither stores nor sends, as
        // while an image is shown. The frames are then cleared so only the edit counts.
        rig.editors.Context().SetUiUpdating(true);
        table->SetEqParamValue(0, FreqCodeToHz(41), c.q, 0.0, c.type, false);
        rig.editors.Context().SetUiUpdating(false);
        rig.host.frames.clear();

        if (c.newType >= 0) {
            table->SetTypeValue(0, c.newType);
        } else {
            table->SetQValue(0, c.newQ);
        }
        const int type = c.newType >= 0 ? c.newType : c.type;
        // Every expected frame is the same band, since the nested pass also sends the final Q.
        const Frame band = PeqFrame(InA, 0, 120, 41, c.storedQ, type, 0, false);
        EXPECT_EQ(rig.host.frames, std::vector<Frame>(c.sends, band));
        EXPECT_EQ(rig.model.GetPeqBand(InA, 0).q, c.storedQ);
        EXPECT_EQ(rig.model.GetPeqBand(InA, 0).type, type);
        EXPECT_EQ(table->GetQIndex(0), c.storedQ);
        EXPECT_EQ(rig.Find<Slider>(QStringLiteral("isEqBwInA"))->GetPosition(), c.storedQ);
    }
}

// While an image is shown the Q rule still cuts the row, from 70 on a shelf down to 35. The model
// keeps its Q of 10, and nothing is sent.
TEST(ParametricEditor, QRuleCutsTheTableButSendsNothingWhileAnImageIsShown) {
    EqRig rig;
    auto* table = rig.Find<TMyPEQType8>(QStringLiteral("peqPeqOut1"));
    rig.model.SetPeqBand(Out1, 0, PeqBand{120, 31, 10, LowShelf}, 0);
    rig.host.frames.clear();
    rig.editors.Context().SetUiUpdating(true);
    table->SetEqParamValue(0, FreqCodeToHz(31), 70, 0.0, LowShelf, false);
    rig.editors.Context().SetUiUpdating(false);
    EXPECT_EQ(table->GetQIndex(0), 35);
    EXPECT_EQ(rig.model.GetPeqBand(Out1, 0).q, 10);
    EXPECT_TRUE(rig.host.frames.empty());
}

// A set drag handle blocks the gain edit. After ResetPeqViews no band row is current, so even a
// type change is ignored: the model keeps its default band and the row keeps its starting Q of 35.
TEST(ParametricEditor, NothingHappensWhileDraggingOrWithNoBandSelected) {
    EqRig rig;
    auto* table = rig.Find<TMyPEQType8>(QStringLiteral("peqPeqInA"));
    rig.editors.Context().dragHandle = 3;
    table->SetGainValue(0, 3.0);
    rig.editors.Context().dragHandle = -1;
    rig.editors.Parametric().ResetPeqViews(); // row 15 current: no band
    table->SetTypeValue(0, LowShelf);
    EXPECT_TRUE(rig.host.frames.empty());
    EXPECT_EQ(rig.model.GetPeqBand(InA, 0), rig.model.GetDefaultPeqBand(InA, 0));
    EXPECT_EQ(table->GetQIndex(0), 35); // not even the Q rule ran
}

// Clicking the fourth band button selects row index 3. Typing 2.3 dB sends gain code 143, and the
// section's gain is EqGainCodeToDb(143), so the plot shows the value the frame carries rather than
// the typed figure. Frequency code 127 and Q 35 are the band's unchanged values.
TEST(ParametricEditor, BandEditStoresSendsAndDrawsTheSameValues) {
    EqRig rig;
    auto* table = rig.Find<TMyPEQType8>(QStringLiteral("peqPeqOut2"));
    rig.Find<BitmapButton>(QStringLiteral("rzbEq4Out2"))->Click();
    ASSERT_EQ(table->GetNowIndex(), 3);
    table->SetGainValue(3, 2.3);
    const Frame sent = PeqFrame(Out2, 3, 143, 127, 35, Peak, 0, false);
    EXPECT_EQ(rig.host.frames, std::vector<Frame>{sent});
    const PlotSection& section = rig.editors.Context().Plots(Out2)->Section(3);
    EXPECT_DOUBLE_EQ(section.GetGain(), static_cast<double>(EqGainCodeToDb(143)));
    EXPECT_FLOAT_EQ(static_cast<float>(section.GetFreq()), static_cast<float>(FreqCodeToHz(127)));
    EXPECT_EQ(rig.Find<Slider>(QStringLiteral("isEqGainOut2"))->GetPosition(), 143);
    EXPECT_EQ(rig.Find<ValueBox>(QStringLiteral("cvdEqGainOut2"))->GetText(), QStringLiteral("+2.3dB"));
    EXPECT_TRUE(rig.Find<BitmapButton>(QStringLiteral("rzbEq4Out2"))->IsDown());
    // The change marks the curves of every output panel and the output overview.
    EXPECT_NE(rig.editors.Context().OverlayDirtyMask()[9] & (1 << Out2), 0);

    // A bypassed band goes out with its flag and draws flat.
    rig.host.frames.clear();
    // Bypass resends the same band with its last byte set to 1 and turns the section flat.
    table->SetBypassValue(3, true);
    EXPECT_EQ(rig.host.frames, std::vector<Frame>{PeqFrame(Out2, 3, 143, 127, 35, Peak, 1, false)});
    EXPECT_EQ(section.GetType(), SectionFlat);
}

// On a shelf, the Q slider refuses 60 and sets itself back to 35 from inside its own change
// handler. The pending edit left for the timer must hold that 35, so the flushed frame carries Q
// 35.
TEST(ParametricEditor, QSliderCapReturnsAfterItsNestedCall) {
    EqRig rig;
    auto* table = rig.Find<TMyPEQType8>(QStringLiteral("peqPeqInA"));
    table->SetTypeValue(0, LowShelf); // Q 0.71 now
    auto* q = rig.Find<Slider>(QStringLiteral("isEqBwInA"));
    q->SetPosition(60);
    EXPECT_EQ(q->GetPosition(), 35);
    EXPECT_EQ(rig.Find<ValueBox>(QStringLiteral("cvdEqBwInA"))->GetText(), QStringLiteral("3.00"));
    EXPECT_EQ(rig.editors.Context().pending.kind, 1);
    EXPECT_EQ(rig.editors.Context().pending.q, 35.0f); // not the refused 60
    rig.host.frames.clear();
    rig.editors.Parametric().tmEqCurveTimer();
    EXPECT_EQ(table->GetQIndex(0), 35);
    EXPECT_EQ(rig.host.frames, std::vector<Frame>{PeqFrame(InA, 0, 120, 41, 35, LowShelf, 0, false)});
}

// Right and Left step the frequency slider, and Up and Down step the gain slider. Plus or Equal
// raise the Q slider and Minus or Underscore lower it. Each key moves by one and stops at the
// slider's ends: frequency 0..300, gain 0..240 and Q 0..100 in these rows.
TEST(ParametricEditor, KeysStepOneSliderAndStopAtTheLimits) {
    const struct Case {
        Qt::Key key;
        const char* slider;
        int start, expected;
    } cases[] = {
        {Qt::Key_Right, "isEqFreqInA", 300, 300}, {Qt::Key_Left, "isEqFreqInA", 0, 0},
        {Qt::Key_Left, "isEqFreqInA", 100, 99},   {Qt::Key_Up, "isEqGainInA", 240, 240},
        {Qt::Key_Down, "isEqGainInA", 0, 0},      {Qt::Key_Up, "isEqGainInA", 120, 121},
        {Qt::Key_Plus, "isEqBwInA", 100, 100},    {Qt::Key_Equal, "isEqBwInA", 40, 41},
        {Qt::Key_Minus, "isEqBwInA", 0, 0},       {Qt::Key_Underscore, "isEqBwInA", 40, 39},
    };
    EqRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider + std::to_string(c.start));
        auto* slider = rig.Find<Slider>(QLatin1StringView(c.slider));
        auto* box = rig.Find<ValueBox>(QStringLiteral("cvdEqFreqInA"));
        slider->SetPosition(c.start);
        // Flushing here sends the start position's band; clearing afterwards makes the later flush
        // the only frame.
        rig.editors.Parametric().tmEqCurveTimer();
        rig.host.frames.clear();
        rig.Find<ValueBox>(QStringLiteral("cvdEqFreqInA"))->SetText(QStringLiteral("x"));
        QTest::keyClick(box, c.key);
        EXPECT_EQ(slider->GetPosition(), c.expected);
        // Even a step at a limit runs the handler: the box is written again and the band goes out.
        ASSERT_TRUE(rig.editors.Context().EqCurveTimer().IsEnabled());
        rig.editors.Parametric().tmEqCurveTimer();
        EXPECT_EQ(rig.host.frames.size(), 1u);
        EXPECT_NE(box->GetText(), QStringLiteral("x"));
    }
    rig.host.frames.clear();
    // Shift is not a step key, so the curve timer stays off.
    QTest::keyClick(rig.Find<ValueBox>(QStringLiteral("cvdEqFreqInA")), Qt::Key_Shift);
    EXPECT_FALSE(rig.editors.Context().EqCurveTimer().IsEnabled());
}

// Position 169 still reads in Hz, while 170 switches to kHz. Hz texts start with a space, as at 0
// and 169.
TEST(ParametricEditor, FrequencyBoxTexts) {
    const struct {
        int position;
        const char* text;
    } cases[] = {{0, " 19.7Hz"}, {300, "20.16KHz"}, {170, "1.00KHz"}, {169, " 977.2Hz"}};
    EqRig rig;
    auto* slider = rig.Find<Slider>(QStringLiteral("isEqFreqOut3"));
    for (const auto& c : cases) {
        slider->SetPosition(c.position);
        EXPECT_EQ(rig.Find<ValueBox>(QStringLiteral("cvdEqFreqOut3"))->GetText(), QLatin1StringView(c.text));
    }
}

// ResetPeqBands runs from the last band to the first, sending each default band twice, first with
// append true and then with false. It leaves the model at its defaults, every gain step at 0, band
// 1 selected and band 5's section back to a peak.
TEST(ParametricEditor, ResetSendsEachBandWithFlagOneThenFromTheTableWithFlagZero) {
    EqRig rig;
    auto* table = rig.Find<TMyPEQType8>(QStringLiteral("peqPeqOut1"));
    rig.Find<BitmapButton>(QStringLiteral("rzbEq5Out1"))->Click();
    table->SetTypeValue(4, LowShelf);
    table->SetGainValue(4, -6.0);
    rig.host.frames.clear();

    rig.editors.Parametric().ResetPeqBands(Out1);
    std::vector<Frame> expected;
    for (int b = kOutputPeqBands - 1; b >= 0; --b) {
        const PeqBand d = rig.model.GetDefaultPeqBand(Out1, b);
        expected.push_back(PeqFrame(Out1, b, d.gain, d.freq, d.q, d.type, 0, true));
        expected.push_back(PeqFrame(Out1, b, d.gain, d.freq, d.q, d.type, 0, false));
    }
    EXPECT_EQ(rig.host.frames, expected);
    for (int b = 0; b < kOutputPeqBands; ++b) {
        EXPECT_EQ(rig.model.GetPeqBand(Out1, b), rig.model.GetDefaultPeqBand(Out1, b)) << b;
        EXPECT_EQ(table->GetGainStep(b), 0);
    }
    EXPECT_EQ(table->GetNowIndex(), 0);
    EXPECT_TRUE(rig.Find<BitmapButton>(QStringLiteral("rzbEq1Out1"))->IsDown());
    EXPECT_FALSE(rig.Find<BitmapButton>(QStringLiteral("rzbEq5Out1"))->IsDown());
    EXPECT_EQ(rig.editors.Context().Plots(Out1)->Section(4).GetType(), SectionPeak);

    // The reset button only asks for a confirmation.
    rig.Find<PushButton>(QStringLiteral("vrbEqResetOut1"))->Click();
    EXPECT_EQ(rig.host.resets, std::vector<int>{Out1});
}

// A click inverts the clicked channel's own bit and writes that state into every group member's
// bit of the leader's mask; bits outside the group stay. One kEqBypass frame names the clicked
// channel and the state. For example, clicking Out2 with its bit set gives state 0 and clears bits
// 0..2.
TEST(ParametricEditor, BypassFollowsTheClickedChannelOverItsLinkGroup) {
    const struct Case {
        const char* what;
        int clicked;
        uint16_t before, after;
        int state;
    } cases[] = {
        {"leader clear: all set", Out1, 0b000010, 0b000111, 1},
        {"leader set: all cleared", Out1, 0b000101, 0b000000, 0},
        {"member follows its own bit", Out2, 0b000010, 0b000000, 0},
        {"outside the group untouched", Out1, 0b100000, 0b100111, 1},
    };
    EqRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.model.SetLink(Out1, 0b000111); // Out1 leads Out1..Out3
        rig.model.SetLink(Out2, 0);
        rig.model.SetLink(Out3, 0);
        rig.model.SetEqBypassMask(Out1, c.before);
        rig.host.frames.clear();
        // Button and panel names join a prefix with the clicked channel's suffix.
        rig.Find<PushButton>(QString::fromStdString("vrbEqBypass" + std::string(ChannelSuffix[c.clicked])))
            ->Click();
        EXPECT_EQ(rig.model.GetEqBypassMask(Out1), c.after);
        EXPECT_EQ(
            rig.host.frames,
            (std::vector<Frame>{
                {cmd::kEqBypass, {static_cast<uint8_t>(c.clicked), static_cast<uint8_t>(c.state)}, false}}));
        auto* panel = rig.Find<LMyFFTDrawHpLp6dB>(
            QString::fromStdString("fftDraw" + std::string(ChannelSuffix[c.clicked])));
        EXPECT_EQ(panel->GetTextA(), c.state ? QStringLiteral("BYPASS") : QString());
    }
}

// Showing an image sends nothing and fills each table row from the model, so Out3's third band
// takes its high-pass type and its bypass. It selects band 1 with its sliders enabled and draws
// the bypassed section flat. It writes BYPASS on InA's panel only, since bit 0 of InA's mask is
// set.
TEST(ParametricEditor, ImageViewFillsTheTablesAndSelectsBandOne) {
    EqRig rig;
    rig.model.SetPeqBand(Out3, 2, PeqBand{150, 200, 50, HighPass12}, 1);
    rig.model.SetEqBypassMask(InA, 0b01);
    rig.host.frames.clear();
    rig.editors.ShowUnitImage();
    EXPECT_TRUE(rig.host.frames.empty());
    auto* table = rig.Find<TMyPEQType8>(QStringLiteral("peqPeqOut3"));
    EXPECT_EQ(table->GetGainStep(2), 30);
    EXPECT_EQ(table->GetFreqStep(2), 30);
    EXPECT_EQ(table->GetTypeValue(2), HighPass12);
    EXPECT_TRUE(table->GetBypassValue(2));
    EXPECT_EQ(table->GetNowIndex(), 0);
    EXPECT_TRUE(rig.Find<Slider>(QStringLiteral("isEqFreqOut3"))->isEnabled());
    EXPECT_EQ(rig.Find<Slider>(QStringLiteral("isEqFreqOut3"))->GetPosition(), 31);
    EXPECT_EQ(rig.editors.Context().Plots(Out3)->Section(2).GetType(), SectionFlat);
    EXPECT_EQ(rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawInA"))->GetTextA(),
              QStringLiteral("BYPASS"));
    EXPECT_EQ(rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawInB"))->GetTextA(), QString());

    // ResetPeqViews leaves no band current: row index 15, sliders disabled, boxes at their lowest
    // texts and no band button down.
    rig.editors.Parametric().ResetPeqViews();
    EXPECT_FALSE(rig.Find<Slider>(QStringLiteral("isEqFreqOut3"))->isEnabled());
    EXPECT_EQ(rig.Find<ValueBox>(QStringLiteral("cvdEqFreqOut3"))->GetText(), QStringLiteral(" 19.7Hz"));
    EXPECT_EQ(rig.Find<ValueBox>(QStringLiteral("cvdEqBwOut3"))->GetText(), QStringLiteral("0.40"));
    EXPECT_EQ(table->GetNowIndex(), 15);
    EXPECT_FALSE(rig.Find<BitmapButton>(QStringLiteral("rzbEq1Out3"))->IsDown());
}

// A band of a damaged image, beyond every range: the row shows the values its sliders show (the
// ends of the ranges), not the raw codes.
TEST(ParametricEditor, ARowOfAnOutOfRangeBandAgreesWithItsSliders) {
    EqRig rig;
    // Gain and frequency at 65535 and Q 200 lie beyond every slider's end. The row therefore takes
    // the ends: the highest frequency code and Q index, and kEqGainCodeZero as its gain step.
    rig.model.SetPeqBand(InA, 0, PeqBand{65535, 65535, 200, 0}, 0);
    rig.host.frames.clear();
    rig.editors.ShowUnitImage();
    auto* table = rig.Find<TMyPEQType8>(QStringLiteral("peqPeqInA"));
    EXPECT_EQ(table->FreqEdit(0)->GetText(), QStringLiteral("20.16KHz"));
    EXPECT_EQ(table->GainEdit(0)->GetText(), QStringLiteral("12dB"));
    EXPECT_EQ(table->QEdit(0)->GetText(), QStringLiteral("128.00"));
    EXPECT_EQ(table->GetFreqStep(0) + kFreqCodeKHz, kFreqCodeMax);
    EXPECT_EQ(table->GetQIndex(0), kQIndexMax);
    EXPECT_EQ(table->GetGainStep(0), kEqGainCodeZero);
    EXPECT_TRUE(rig.host.frames.empty());
}

} // namespace

namespace {

// The panel shows the bypass text and the other bands' texts as soon as they are switched, and
// takes them away again: the front page after switching back is the page before.
TEST(ParametricEditor, BypassAndShowAllReachThePanelAtOnce) {
    EqRig rig;
    auto* panel = rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawInA"));
    panel->Redraw();
    // The front page is copied before any change, so later comparisons use a fixed image.
    const QImage before = panel->GetFrontPage().copy();
    auto* bypass = rig.Find<PushButton>(QStringLiteral("vrbEqBypassInA"));
    bypass->Click();
    EXPECT_NE(panel->GetFrontPage(), before);
    // and it stays through the deferred redraws that follow an edit
    const EditorContext& c = rig.editors.Context();
    // Waiting for all three curve timers to stop, then handling pending events, lets every
    // deferred redraw run, so the following check sees the settled page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !c.EqCurveTimer().IsRunning() && !c.HpLpCurveTimer().IsRunning() &&
                   !c.MouseEqCurveTimer().IsRunning();
        },
        kWaitLimitMs));
    QCoreApplication::processEvents();
    EXPECT_NE(panel->GetFrontPage(), before);
    bypass->Click();
    EXPECT_EQ(panel->GetFrontPage(), before);

    // The button's active state is set before each click. Active shows the other bands' texts and
    // the page differs; inactive brings back the original page exactly.
    auto* showAll = rig.Find<LampButton>(QStringLiteral("vrbEqShowAllInA"));
    for (const bool on : {true, false}) {
        showAll->SetActive(on);
        showAll->Click();
        EXPECT_EQ(panel->GetFrontPage() == before, !on) << on;
    }
}

// The graphic EQ panel of InA follows its bypass button at once, and a second click restores the
// original page exactly.
TEST(GraphicEqEditor, BypassReachesThePanelAtOnce) {
    EqRig rig;
    auto* panel = rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawGeqInA"));
    panel->Redraw();
    const QImage before = panel->GetFrontPage().copy();
    auto* bypass = rig.Find<PushButton>(QStringLiteral("vrbEqBypassGeqInA"));
    bypass->Click();
    EXPECT_NE(panel->GetFrontPage(), before);
    bypass->Click();
    EXPECT_EQ(panel->GetFrontPage(), before);
}

} // namespace
