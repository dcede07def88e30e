/*
 * Checks that FindControl finds a control by name, ignoring case, only when it has the asked kind
 * and lies under the given root, and that it keeps up as controls are added, renamed, moved to
 * another parent or deleted. SetUp builds eight channel groups on the fixture's form, each a
 * GroupBox holding a Slider, a ValueBox and a BitmapButton whose names share the channel suffix.
 * The per-root ControlRegistry counts its rebuilds, and the tests use that count to show that
 * repeated hits, and a thousand distinct lookups, never rebuild the index after the first.
 */
#include "controls/FindControl.h"

#include "controls/BitmapButton.h"
#include "controls/FormFixture.h"
#include "controls/GroupBox.h"
#include "controls/OneShotTimer.h"
#include "controls/Slider.h"
#include "controls/ValueBox.h"

namespace {

// Order matters: a channel's index in this array becomes its slider's tag, so "Out3" at index 4
// has tag 4.
const char* const kSuffixes[] = {"InA", "InB", "Out1", "Out2", "Out3", "Out4", "Out5", "Out6"};

// A form built like the editor's: per channel a group box with a slider, a box and a button.
class FindControlTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        for (int ch = 0; ch < 8; ++ch) {
            const QString suffix = QString::fromLatin1(kSuffixes[ch]);
            auto* group = new GroupBox(Form());
            group->setObjectName(QStringLiteral("rzgGain") + suffix);
            auto* slider = new Slider(Qt::Vertical, group);
            slider->setObjectName(QStringLiteral("isGain") + suffix);
            // The tag records the channel index, which the first test reads back to prove it got
            // the right slider of the eight.
            slider->SetTag(ch);
            auto* box = new ValueBox(group);
            box->setObjectName(QStringLiteral("cvdGain") + suffix);
            auto* mute = new BitmapButton(group);
            mute->setObjectName(QStringLiteral("rzbMute") + suffix);
        }
    }
};

TEST_F(FindControlTest, FindsByNameIgnoringCaseAndByKind) {
    Slider* slider = FindControl<Slider>(Form(), u"isGainOut3");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetTag(), 4);
    EXPECT_EQ(FindControl<Slider>(Form(), u"ISGAINout3"), slider);
    // The template argument filters by kind: a base class such as QWidget accepts the slider,
    // while ValueBox rejects it although the name matches.
    EXPECT_EQ(FindControl<QWidget>(Form(), u"isGainOut3"), slider) << "a base class finds it too";
    EXPECT_EQ(FindControl<ValueBox>(Form(), u"isGainOut3"), nullptr) << "same name, other kind";
    EXPECT_EQ(FindControl<Slider>(Form(), u"isGainOut7"), nullptr);
    EXPECT_EQ(FindControl<Slider>(Form(), u""), nullptr);
    // A null root and an empty name both yield nullptr rather than failing.
    EXPECT_EQ(FindControl<Slider>(nullptr, u"isGainOut3"), nullptr);
    // Within a group box as root, only that box's controls.
    auto* group = FindControl<GroupBox>(Form(), u"rzgGainInB");
    ASSERT_NE(group, nullptr);
    EXPECT_NE(FindControl<Slider>(group, u"isGainInB"), nullptr);
    // "isGainInA" lives in another group box, so it is out of reach from this root.
    EXPECT_EQ(FindControl<Slider>(group, u"isGainInA"), nullptr);
}

TEST_F(FindControlTest, FollowsControlsCreatedRenamedMovedAndDeleted) {
    // This first lookup builds the index, so each step below checks that the index follows a
    // change made after it was built.
    ASSERT_NE(FindControl<Slider>(Form(), u"isGainInA"), nullptr); // index built

    auto* late = new OneShotTimer(Form());
    late->setObjectName(QStringLiteral("tmEqCurve"));
    EXPECT_EQ(FindControl<OneShotTimer>(Form(), u"tmEqCurve"), late);

    Slider* slider = FindControl<Slider>(Form(), u"isGainInA");
    slider->setObjectName(QStringLiteral("isGainBackupInA"));
    EXPECT_EQ(FindControl<Slider>(Form(), u"isGainInA"), nullptr);
    EXPECT_EQ(FindControl<Slider>(Form(), u"isGainBackupInA"), slider);

    QWidget otherWindow;
    // Reparenting to a window outside the form drops the slider from the form's lookups and makes
    // it findable from its new root.
    slider->setParent(&otherWindow);
    EXPECT_EQ(FindControl<Slider>(Form(), u"isGainBackupInA"), nullptr);
    EXPECT_EQ(FindControl<Slider>(&otherWindow, u"isGainBackupInA"), slider);

    // The control is deleted through the pointer the lookup returned, and the next lookup must
    // give nullptr for it.
    delete FindControl<ValueBox>(Form(), u"cvdGainOut6");
    EXPECT_EQ(FindControl<ValueBox>(Form(), u"cvdGainOut6"), nullptr);
}

TEST_F(FindControlTest, HitsNeedNoRebuild) {
    ControlRegistry& registry = ControlRegistry::Of(*Form());
    EXPECT_EQ(&ControlRegistry::Of(*Form()), &registry) << "one registry per root";
    ASSERT_NE(FindControl<Slider>(Form(), u"isGainInA"), nullptr);
    // The count is read after a first hit has built the index; the 160 lookups below, including
    // the lower-case "rzbmute" names, must leave it unchanged.
    const int rebuilds = registry.GetRebuildCount();
    for (int round = 0; round < 10; ++round) {
        for (const char* suffix : kSuffixes) {
            const QString s = QString::fromLatin1(suffix);
            ASSERT_NE(FindControl<Slider>(Form(), QString(QStringLiteral("isGain") + s)), nullptr);
            ASSERT_NE(FindControl<BitmapButton>(Form(), QString(QStringLiteral("rzbmute") + s)), nullptr);
        }
    }
    EXPECT_EQ(registry.GetRebuildCount(), rebuilds);
}

// This test uses a plain QWidget with no fixture. Its 1000 sliders are searched from the last to
// the first, and a count of 1 means the first lookup built the index and none of the other 999
// rebuilt it.
TEST(FindControlScaleTest, ThousandControlsAllFound) {
    QWidget form;
    for (int i = 0; i < 1000; ++i) {
        auto* slider = new Slider(Qt::Vertical, &form);
        slider->setObjectName(QStringLiteral("isEq%1").arg(i));
        slider->SetTag(i);
    }
    for (int i = 999; i >= 0; --i) {
        Slider* slider = FindControl<Slider>(&form, QString(QStringLiteral("isEq%1").arg(i)));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetTag(), i);
    }
    EXPECT_EQ(ControlRegistry::Of(form).GetRebuildCount(), 1);
}

} // namespace
