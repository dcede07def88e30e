#include "EqRig.h"
#include "controls/Controls.h"
#include "editors/eq/CurveOverlays.h"
#include "editors/eq/ParametricEditor.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "platform/CodePage.h"
#include "plot/FilterTables.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"
#include "support/ChannelNumbers.h"

#include <algorithm>

namespace {

const QString kPanelNames[] = {"fftDrawInA",    "fftDrawInB",    "fftDrawOut1", "fftDrawOut2",
                               "fftDrawOut3",   "fftDrawOut4",   "fftDrawOut5", "fftDrawOut6",
                               "fftDrawGainIn", "fftDrawGainOut"};

// Puts a recognisable response into channel k's total, as an edit's redraw would.
void SetTotal(EqRig& rig, int k, double value) {
    auto& total = rig.editors.Context().Plots(k)->Section(Plot::kTotalSection).response();
    std::fill(total.begin(), total.end(), value);
}

bool HasCurve(EqRig& rig, int panel, int id, TColor* colour = nullptr) {
    auto* fft = rig.Find<LMyFFTDrawHpLp6dB>(kPanelNames[panel]);
    TColor c = 0;
    const bool found = fft->GetPlotColor(c, id);
    if (colour != nullptr) {
        *colour = c;
    }
    return found;
}

void Refresh(EqRig& rig, int panel) {
    if (panel >= CurveOverlays::kInputOverview) {
        rig.editors.Overlays().RefreshGainOverview();
    } else {
        rig.editors.Overlays().RefreshCurveOverlays(panel);
    }
}

struct OverlayCase {
    int panel;
    const char* button;
    int k;
    int id;
};
const OverlayCase kOverlayCases[] = {
    {InA, "vrbShowBInA", InB, 40},    {InB, "vrbShowAInB", InA, 39},    {Out1, "vrbShow2Out1", Out2, 40},
    {Out1, "vrbShow6Out1", Out6, 44}, {Out4, "vrbShow1Out4", Out1, 39}, {Out6, "vrbShow5Out6", Out5, 43},
    {8, "vrbShowBGain", InB, InB},    {9, "vrbShow4Gain", Out4, Out4},  {9, "vrbShow1Gain", Out1, Out1},
};

TEST(CurveOverlays, MarkSetsTheSideAndTheCurveIdsFollowTheSide) {
    for (const OverlayCase& c : kOverlayCases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(CurveOverlays::OverlayCurveId(c.panel, c.k), c.id);
    }
    // A channel is never laid over its own panel nor over the other side's.
    EXPECT_EQ(CurveOverlays::OverlayCurveId(Out2, Out2), -1);
    EXPECT_EQ(CurveOverlays::OverlayCurveId(InA, Out1), -1);
    EXPECT_EQ(CurveOverlays::OverlayCurveId(8, Out1), -1);
    EXPECT_EQ(CurveOverlays::OverlayCurveId(9, InB), -1);
}

TEST(CurveOverlays, RefreshCopiesTheChangedTotalAndDrawsItOnlyWhenShown) {
    for (const OverlayCase& c : kOverlayCases) {
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(std::string(c.button) + (shown ? " on" : " off"));
            EqRig rig;
            auto& masks = rig.editors.Context().OverlayDirtyMask();
            auto* button = rig.Find<LampButton>(QString::fromLatin1(c.button));
            ASSERT_EQ(button->GetTag(), c.k);
            button->SetActive(shown);
            button->Click(); // as the user's click: the old copy, or none
            masks.fill(0);

            SetTotal(rig, c.k, 4.25);
            rig.editors.Overlays().MarkCurveChanged(c.k);
            Refresh(rig, c.panel);

            const auto& copy = rig.editors.Context().Plots(c.panel)->Section(c.id).response();
            ASSERT_FALSE(copy.empty());
            EXPECT_DOUBLE_EQ(copy.front(), 4.25);
            EXPECT_DOUBLE_EQ(copy.back(), 4.25);
            // A channel panel takes its copy even while the button is off; an overview copies every
            // total each time and keeps the mark until the curve is drawn.
            const bool overview = c.panel >= CurveOverlays::kInputOverview;
            EXPECT_EQ((masks[static_cast<size_t>(c.panel)] & (1 << c.k)) != 0, overview && !shown);
            TColor colour = 0;
            EXPECT_EQ(HasCurve(rig, c.panel, c.id, &colour), shown);
            if (shown) {
                EXPECT_EQ(colour, ChannelColors[static_cast<size_t>(c.k)]);
                double y[4096];
                ASSERT_TRUE(rig.Find<LMyFFTDrawHpLp6dB>(kPanelNames[c.panel])->GetPlotY(y, c.id));
                EXPECT_DOUBLE_EQ(y[2048], 4.25);
            }
            // The other panels of the side keep their marks for their own refresh.
            int other = IsInput(c.k) ? 8 : 9;
            if (c.panel >= 8) {
                other = IsInput(c.k) ? 1 - c.k : (c.k == Out1 ? Out2 : Out1);
            }
            EXPECT_NE(masks[static_cast<size_t>(other)] & (1 << c.k), 0) << other;
        }
    }
}

TEST(CurveOverlays, ShowButtonDrawsTheLastCopyAndRemovesOnlyItsCurve) {
    EqRig rig;
    auto* two = rig.Find<LampButton>(QStringLiteral("vrbShow2Out1"));
    auto* four = rig.Find<LampButton>(QStringLiteral("vrbShow4Out1"));
    SetTotal(rig, Out2, -3.0);
    SetTotal(rig, Out4, 2.0);
    rig.editors.Overlays().RefreshCurveOverlays(Out1); // copies while both are off
    EXPECT_FALSE(HasCurve(rig, Out1, 40));
    SetTotal(rig, Out2, 9.0); // a later change not yet copied

    for (LampButton* b : {two, four}) {
        b->SetActive(true);
        b->Click();
    }
    double y[4096];
    auto* fft = rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawOut1"));
    ASSERT_TRUE(fft->GetPlotY(y, 40));
    EXPECT_DOUBLE_EQ(y[100], -3.0);
    ASSERT_TRUE(HasCurve(rig, Out1, 42));

    two->SetActive(false);
    two->Click();
    EXPECT_FALSE(HasCurve(rig, Out1, 40));
    EXPECT_TRUE(HasCurve(rig, Out1, 42));
}

TEST(CurveOverlays, AnImageShownRefreshesTheOverlaysOfThePageInFront) {
    // Out1's curve is shown over Out4's panel and on the output overview; Out1's parametric
    // equaliser changes with a new image. Only the page in front is brought up to date at once.
    const struct Case {
        int page;
        int panel;
        const char* button;
        int id;
    } cases[] = {{Out4, Out4, "vrbShow1Out4", 39}, {menupage::kGain, 9, "vrbShow1Gain", Out1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EqRig rig;
        auto* button = rig.Find<LampButton>(QString::fromLatin1(c.button));
        button->SetActive(true);
        button->Click();
        rig.model.SetPeqBand(Out1, 0, PeqBand{180, 170, 35, 0}, 0); // +6 dB at 1 kHz
        rig.host.currentPage = c.page;
        rig.editors.ShowUnitImage();
        double y[4096];
        ASSERT_TRUE(rig.Find<LMyFFTDrawHpLp6dB>(kPanelNames[c.panel])->GetPlotY(y, c.id));
        const auto& total = rig.editors.Context().Plots(Out1)->Section(Plot::kTotalSection).response();
        EXPECT_GT(*std::max_element(total.begin(), total.end()), 5.0);
        EXPECT_TRUE(std::equal(total.begin(), total.end(), y));
    }
}

TEST(CurveOverlays, RefreshOfAPageWithoutAChannelPanelChangesNothing) {
    EqRig rig;
    rig.editors.Overlays().MarkCurveChanged(InB);
    rig.editors.Overlays().MarkCurveChanged(Out5);
    const auto before = rig.editors.Context().OverlayDirtyMask();
    for (int page = 8; page <= 14; ++page) {
        rig.editors.Overlays().RefreshCurveOverlays(page);
    }
    EXPECT_EQ(rig.editors.Context().OverlayDirtyMask(), before);
}

TEST(CurveOverlays, ViewSwitchSetsTheAxisAndMarksTheChannel) {
    const struct Case {
        const char* radio;
        bool phase;
        int grid;
        std::u16string unit;
        double scale;
    } cases[] = {{"rbShowPhaseOut2", true, 7, u"\u00B0", 10.0}, {"rbShowGainOut2", false, 11, u"dB", 1.0}};
    EqRig rig;
    rig.Find<TMyPEQType8>(QStringLiteral("peqPeqOut2"))->SetGainValue(0, 6.0); // a curve with a phase
    auto* fft = rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawOut2"));
    Plot* plot = rig.editors.Context().Plots(Out2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        auto& masks = rig.editors.Context().OverlayDirtyMask();
        masks.fill(0);
        auto* radio = rig.Find<RadioButton>(QString::fromLatin1(c.radio));
        const double before = plot->Section(Plot::kTotalSection).response()[2000];
        radio->SetChecked(true);
        radio->Click();
        EXPECT_EQ(plot->GetPhaseMode(), c.phase);
        EXPECT_EQ(fft->GetNumHorzGrid(), c.grid);
        EXPECT_EQ(fft->GetYLabel(), WideToAnsi(c.unit));
        EXPECT_DOUBLE_EQ(fft->GetYLabelScale(), c.scale);
        EXPECT_DOUBLE_EQ(fft->GetYMax(), 18.0);
        EXPECT_DOUBLE_EQ(fft->GetYMin(), -18.0);
        EXPECT_EQ(radio->palette().color(QPalette::WindowText), QColor(0xff, 0xff, 0x00));
        // Recomputed in the new view.
        EXPECT_NE(plot->Section(Plot::kTotalSection).response()[2000], before);
        // Its side picks up the new curve at the next refresh; its own panel was refreshed.
        for (int panel : {Out1, Out4, Out6, 9}) {
            EXPECT_NE(masks[static_cast<size_t>(panel)] & (1 << Out2), 0) << panel;
        }
        EXPECT_EQ(masks[InA], 0);

        // Choosing the shown view again changes nothing.
        masks.fill(0);
        fft->SetNumHorzGrid(3);
        radio->Click();
        EXPECT_EQ(fft->GetNumHorzGrid(), 3);
        EXPECT_EQ(masks[9], 0);
        fft->SetNumHorzGrid(c.grid);
    }
}

TEST(CurveOverlays, ViewSwitchShowsTheSelectedBandsTextsAndNoneWithoutABand) {
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        EqRig rig;
        if (!selected) {
            rig.editors.Parametric().ResetPeqViews();
        }
        auto* fft = rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawInB"));
        fft->SetCurveDisplay(true);
        auto* radio = rig.Find<RadioButton>(QStringLiteral("rbShowPhaseInB"));
        radio->SetChecked(true);
        radio->Click();
        EXPECT_EQ(fft->GetCurveDisplay(), selected);
    }
}

// A switch of view leaves nothing of the other view on the panel: the selected band's fill and texts
// are those of the new view alone, as a fresh drawing of that view (the window system's repaint)
// shows them.
TEST(CurveOverlays, ViewSwitchShowsOnlyTheNewView) {
    const struct {
        const char* to;
        const char* from; // empty: the magnitude view the page starts in
    } cases[] = {{"rbShowPhaseInB", ""}, {"rbShowGainInB", "rbShowPhaseInB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        EqRig rig;
        auto* fft = rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawInB"));
        const auto choose = [&](const char* name) {
            auto* radio = rig.Find<RadioButton>(QString::fromLatin1(name));
            radio->SetChecked(true);
            radio->Click();
        };
        if (*c.from != '\0') {
            choose(c.from);
        }
        // Band 3, a steep peak: its fill differs much between the views.
        rig.Find<TMyPEQType8>(QStringLiteral("peqPeqInB"))->SetGainValue(2, 12.0);
        rig.Find<BitmapButton>(QStringLiteral("rzbEq3InB"))->Click();
        choose(c.to);
        ASSERT_TRUE(fft->GetCurveDisplay());
        const QImage switched = fft->GetFrontPage().copy();
        fft->Paint();
        EXPECT_EQ(switched, fft->GetFrontPage());
    }
}

} // namespace
