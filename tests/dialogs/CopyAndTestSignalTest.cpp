#include "DialogDriver.h"
#include "FakeChannelHosts.h"
#include "controls/RadioButton.h"
#include "controls/Selector.h"
#include "dialogs/channels/TfmCopy.h"
#include "dialogs/channels/TfmTest.h"
#include "support/WaitLimit.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

TEST(CopyDialog, CopiesTheChosenChannelsAndStaysOpen) {
    struct Case {
        const char* button;
        int source, destination; // list indices
        Log expected;
    };
    const Case cases[] = {
        {"bnOutChCopy", 2, 4, {"StopLevelPoll()", "Copy(4,6,1)"}}, // Out3 onto Out5
        {"bnOutChCopy", 0, 1, {"StopLevelPoll()", "Copy(2,3,1)"}},
        // The lists' last rows: Out6 either way.
        {"bnOutChCopy", 5, 0, {"StopLevelPoll()", "Copy(7,2,1)"}},
        {"bnOutChCopy", 1, 5, {"StopLevelPoll()", "Copy(3,7,1)"}},
        {"bnInChCopy", 1, 0, {"StopLevelPoll()", "Copy(1,0,1)"}},
        // The same channel twice: the copy is ignored further on, the poll still stops.
        {"bnInChCopy", 0, 0, {"StopLevelPoll()", "Copy(0,0,1)"}},
    };
    for (const Case& c : cases) {
        FakeChannelHost host;
        TfmCopy dialog(host);
        const bool output = std::string_view(c.button) == "bnOutChCopy";
        dialog.List(output ? "cbOutSource" : "cbInSource")->SetItemIndex(c.source);
        dialog.List(output ? "cbOutDestination" : "cbInDestination")->SetItemIndex(c.destination);
        RunModal(dialog, [&] {
            ClickButton(dialog, QLatin1StringView(c.button));
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(host.log, c.expected) << c.button;
            ClickButton(dialog, QStringLiteral("bnExit"));
        });
        ASSERT_FALSE(host.log.empty());
        EXPECT_EQ(host.log.back(), "StartLevelPoll()");
    }
}

TEST(CopyDialog, StartsWithInAOntoInBAndOut1OntoOut2) {
    FakeChannelHost host;
    TfmCopy dialog(host);
    EXPECT_EQ(dialog.List("cbInSource")->GetText(), QStringLiteral("InA"));
    EXPECT_EQ(dialog.List("cbInDestination")->GetText(), QStringLiteral("InB"));
    EXPECT_EQ(dialog.List("cbOutSource")->GetText(), QStringLiteral("Out1"));
    EXPECT_EQ(dialog.List("cbOutDestination")->GetText(), QStringLiteral("Out2"));
    EXPECT_EQ(dialog.List("cbOutSource")->count(), 6);
}

// Tab follows the layout: a pair's Copy comes right after that pair's lists, so Space after two
// Tabs from Out1 copies the outputs, not the inputs.
TEST(CopyDialog, TabRunsThroughEachPairAndThenItsCopy) {
    FakeChannelHost host;
    TfmCopy dialog(host);
    QStringList forward;
    QStringList backward;
    RunModal(dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kWaitLimitMs));
        dialog.List("cbInSource")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 7; ++i) {
            forward << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        forward << QApplication::focusWidget()->objectName();
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward.prepend(QApplication::focusWidget()->objectName());
        }
        // Two Tabs from Out1 and Space: the output pair is copied.
        dialog.List("cbOutSource")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        dialog.done(QDialog::Rejected);
    });
    const QString order = QStringLiteral("cbInSource cbInDestination bnInChCopy cbOutSource cbOutDestination "
                                         "bnOutChCopy bnExit");
    EXPECT_EQ(forward.join(u' '), order + QStringLiteral(" cbInSource"));
    EXPECT_EQ(backward.join(u' '), order);
    EXPECT_EQ(host.log, (Log{"StopLevelPoll()", "Copy(2,3,1)"}));
}

TEST(CopyDialog, EveryWayOutRestartsTheMeterPoll) {
    // Exit, the close box and Escape: the meters must not stay frozen after a copy.
    const std::function<void(TfmCopy&)> ways[] = {
        [](TfmCopy& d) { ClickButton(d, QStringLiteral("bnExit")); },
        [](TfmCopy& d) { d.close(); },
        [](TfmCopy& d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    for (const auto& leave : ways) {
        FakeChannelHost host;
        TfmCopy dialog(host);
        RunModal(dialog, [&] {
            ClickButton(dialog, QStringLiteral("bnOutChCopy"));
            leave(dialog);
        });
        EXPECT_EQ(host.log, (Log{"StopLevelPoll()", "Copy(2,3,1)", "StartLevelPoll()"}));
        EXPECT_FALSE(dialog.isVisible());
    }
}

struct WorkMode {
    int mode, step;
    bool operator==(const WorkMode&) const = default;
};

std::vector<WorkMode> SentModes(const FakeChannelHost& host) {
    std::vector<WorkMode> modes;
    for (const auto& s : host.sent) {
        EXPECT_EQ(s.command.GetCommand(), 0x39);
        EXPECT_EQ(s.command.GetAddress(), 7);
        EXPECT_TRUE(s.append);
        const auto data = s.command.GetData();
        EXPECT_EQ(data.size(), 2u);
        if (data.size() == 2) {
            modes.push_back({data[0], data[1]});
        }
    }
    return modes;
}

// The user's pick in the frequency list.
void Pick(Selector& list, int index) {
    list.setCurrentIndex(index);
    emit list.activated(index);
}

TEST(TestSignalDialog, EachChoiceSendsTheWorkMode) {
    struct Step {
        const char* radio; // null: pick `index` in the list instead
        int index;         // the list's index before a radio click
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<WorkMode> expected;
    };
    const Case cases[] = {
        // Picking 1KHz with the analogue input chosen: the sine button's own send, then the pick's.
        {{{nullptr, 17}}, {{3, 17}, {3, 17}}},
        {{{nullptr, 17}, {nullptr, 20}}, {{3, 17}, {3, 17}, {3, 20}}},
        {{{"rbPinkNoise", 5}}, {{1, 5}}},
        {{{"rbWhiteNoise", 0}}, {{2, 0}}},
        {{{"rbSineWave", 30}, {"rbAnalogIn", 30}}, {{3, 30}, {0, 30}}},
        // Clicking the button already chosen sends nothing.
        {{{"rbAnalogIn", 3}}, {}},
    };
    for (const Case& c : cases) {
        FakeChannelHost host;
        TfmTest dialog(host);
        RunModal(dialog, [&] {
            for (const Step& s : c.steps) {
                if (s.radio == nullptr) {
                    Pick(*dialog.SineList(), s.index);
                } else {
                    dialog.SineList()->SetItemIndex(s.index);
                    QTest::mouseClick(dialog.findChild<RadioButton*>(QLatin1StringView(s.radio)),
                                      Qt::LeftButton);
                }
            }
            ClickButton(dialog, QStringLiteral("bnExit"));
        });
        EXPECT_EQ(SentModes(host), c.expected) << c.steps.size();
    }
}

TEST(TestSignalDialog, TheImagesChoiceIsShownWithoutSending) {
    FakeChannelHost host;
    TfmTest dialog(host);
    EXPECT_TRUE(dialog.ModeButton(0)->IsChecked());
    EXPECT_EQ(dialog.SineList()->GetText(), QStringLiteral("20Hz"));
    EXPECT_EQ(dialog.SineList()->count(), 31);

    host.uiUpdating = true;
    dialog.ShowImageSignal(3, 17);
    EXPECT_TRUE(dialog.ModeButton(3)->IsChecked());
    EXPECT_EQ(dialog.SineList()->GetText(), QStringLiteral("1KHz"));
    dialog.ShowImageSignal(9, 99); // out of range: left as it is
    EXPECT_TRUE(dialog.ModeButton(3)->IsChecked());
    EXPECT_EQ(dialog.SineList()->GetItemIndex(), 17);
    // The ends of the frequency list, and the first step past it.
    dialog.ShowImageSignal(3, 30);
    EXPECT_EQ(dialog.SineList()->GetText(), QStringLiteral("20KHz"));
    dialog.ShowImageSignal(3, 31);
    EXPECT_EQ(dialog.SineList()->GetItemIndex(), 30);
    dialog.ShowImageSignal(3, 0);
    EXPECT_EQ(dialog.SineList()->GetText(), QStringLiteral("20Hz"));
    dialog.ShowImageSignal(3, -1);
    EXPECT_EQ(dialog.SineList()->GetItemIndex(), 0);
    dialog.ShowImageSignal(3, 17);
    Pick(*dialog.SineList(), 20);
    EXPECT_TRUE(host.sent.empty());

    host.uiUpdating = false;
    Pick(*dialog.SineList(), 20); // sine already chosen: one send
    EXPECT_EQ(SentModes(host), (std::vector<WorkMode>{{3, 20}}));
}

// After an image, the list shows the step the dialog sends: a sine image names it, every other mode
// leaves the list on the item it showed.
TEST(TestSignalDialog, AnImageMovesTheSineListOnlyInSineMode) {
    struct Case {
        int mode;
        int imageStep;
        int checked;   // the mode button chosen after the image
        int listAfter; // the list's item after the image (it showed 5 before)
    };
    const Case cases[] = {
        {0, 17, 0, 5},  {1, 17, 1, 5}, {2, 30, 2, 5},
        {3, 17, 3, 17}, {3, 31, 3, 5}, // a step beyond the list: the list keeps its item
        {4, 17, 3, 5},                 // no such mode: nothing changes (sine was chosen before)
    };
    for (const Case& c : cases) {
        FakeChannelHost host;
        TfmTest dialog(host);
        dialog.SineList()->SetItemIndex(5);
        dialog.ModeButton(3)->SetChecked(true);
        host.sent.clear();
        host.uiUpdating = true;
        dialog.ShowImageSignal(c.mode, c.imageStep);
        host.uiUpdating = false;
        EXPECT_TRUE(dialog.ModeButton(c.checked)->IsChecked()) << c.mode << " " << c.imageStep;
        EXPECT_EQ(dialog.SineList()->GetItemIndex(), c.listAfter) << c.mode << " " << c.imageStep;
        EXPECT_TRUE(host.sent.empty()) << c.mode << " " << c.imageStep;
        // Choosing another mode sends the step the list shows.
        const int other = c.checked == 0 ? 1 : 0;
        RunModal(dialog, [&] {
            QTest::mouseClick(dialog.ModeButton(other), Qt::LeftButton);
            ClickButton(dialog, QStringLiteral("bnExit"));
        });
        EXPECT_EQ(SentModes(host), (std::vector<WorkMode>{{other, c.listAfter}}))
            << c.mode << " " << c.imageStep;
    }
}

TEST(TestSignalDialog, TakesItsTextsWhenShown) {
    FakeChannelHost host;
    TfmTest dialog(host);
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("SID_TEST_TITLE"));
        EXPECT_EQ(dialog.ModeButton(1)->GetCaption(), QStringLiteral("SID_PINK_IN"));
        EXPECT_EQ(dialog.ModeButton(3)->GetCaption(), QStringLiteral("SID_SINE_IN"));
        ClickButton(dialog, QStringLiteral("bnExit"));
    });
}

} // namespace
