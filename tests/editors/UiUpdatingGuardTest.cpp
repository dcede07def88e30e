#include "EditorFixture.h"
#include "controls/Slider.h"

#include <gtest/gtest.h>

namespace {

constexpr int kInA = 0;
constexpr int kOut1 = 2;

struct BandSliders {
    int freq;
    int gain;
    int bw;
    bool operator==(const BandSliders&) const = default;
};

BandSliders InABandSliders(const EditorFixture& e) {
    return {e.Find<Slider>(QStringLiteral("isEqFreqInA"))->GetPosition(),
            e.Find<Slider>(QStringLiteral("isEqGainInA"))->GetPosition(),
            e.Find<Slider>(QStringLiteral("isEqBwInA"))->GetPosition()};
}

void GiveInABand1DistinctValues(EditorFixture& e) {
    e.model.SetPeqBand(kInA, 0, PeqBand{150, 77, 20, 0}, 0);
    e.host.sent.clear();
    e.modelHost.Clear();
}

// A preset file's load holds a guard around the whole load and another around the image it shows;
// inside them the image's own guard and the band sliders' refresh open and close theirs. The
// outer work goes on after those: nothing it moves or stores may go out until the last guard is
// closed.
TEST(UiUpdatingGuard, NothingGoesOutUntilTheOutermostGuardAroundAnImageCloses) {
    EditorFixture plain;
    GiveInABand1DistinctValues(plain);
    plain.editors.ShowUnitImage();
    const BandSliders shownWithoutGuard = InABandSliders(plain);

    EditorFixture e;
    GiveInABand1DistinctValues(e);
    EditorContext& c = e.editors.Context();
    c.SetUiUpdating(true); // the load
    c.SetUiUpdating(true); // the image it shows
    e.editors.ShowUnitImage();
    EXPECT_TRUE(c.IsUiUpdating());
    c.SetUiUpdating(false);
    ASSERT_TRUE(c.IsUiUpdating());

    // The refresh inside the guards still put band 1 on the sliders.
    EXPECT_EQ(InABandSliders(e), shownWithoutGuard);
    // A control moved and a value stored by the outer work: nothing is sent.
    auto* gain = e.Find<Slider>(QStringLiteral("isGainInA"));
    gain->SetPosition(gain->GetPosition() - 10);
    e.model.SetGain(kOut1, 50);
    EXPECT_TRUE(e.host.sent.empty());
    EXPECT_TRUE(e.modelHost.sent.empty());

    // The last guard closed, the same move goes out.
    c.SetUiUpdating(false);
    EXPECT_FALSE(c.IsUiUpdating());
    gain->SetPosition(gain->GetPosition() - 10);
    EXPECT_FALSE(e.modelHost.sent.empty());
}

TEST(UiUpdatingGuard, ScopesNestAndAStrayCloseOpensNothing) {
    EditorFixture e;
    EditorContext& c = e.editors.Context();
    c.SetUiUpdating(false); // nothing open: stays clear, and the next guard still counts
    {
        UiUpdatingScope outer(c);
        {
            UiUpdatingScope inner(c);
            EXPECT_TRUE(c.IsUiUpdating());
        }
        EXPECT_TRUE(c.IsUiUpdating());
    }
    EXPECT_FALSE(c.IsUiUpdating());
}

} // namespace
