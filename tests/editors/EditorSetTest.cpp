/*
 * Checks the editor set against the real form through EditorFixture: the preset bar, the plot
 * panels, link captions and copies, channel names and the delay line. Each test builds its own
 * fixture and acts on the editors directly or by clicking controls. It then reads the result back
 * from the named widgets, the model and the recording hosts. Where a step should stay local, the
 * test also checks that the editors' host or the model's host recorded no frame.
 */
#include "EditorFixture.h"
#include "controls/Controls.h"
#include "editors/channel/ChannelNameEditor.h"
#include "editors/channel/DelayEditor.h"
#include "editors/channel/LinkGroupEditor.h"
#include "model/Channels.h"
#include "platform/CodePage.h"
#include "plot/CurvePanel.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QTest>

#include <gtest/gtest.h>

namespace {

// ShowUnitImage hands back the UiUpdating flag as it found it. False stays false, and a true set
// beforehand is still true afterwards, so an update already under way is not ended early. Preset 7
// shows as "U07".
TEST(EditorSet, ShowUnitImageShowsThePresetAndLeavesUiUpdatingAsItWas) {
    EditorFixture e;
    e.host.presetNumber = 7;
    e.editors.ShowUnitImage();
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    e.editors.Context().SetUiUpdating(true);
    e.editors.ShowUnitImage();
    EXPECT_TRUE(e.editors.Context().IsUiUpdating());
    e.editors.Context().SetUiUpdating(false);
    EXPECT_EQ(e.Find<Label>(QStringLiteral("lbPstNum"))->GetCaption(), QStringLiteral("U07"));
    EXPECT_EQ(e.Find<Label>(QStringLiteral("lbPstName"))->GetCaption(), QStringLiteral("Default Preset"));
    // Showing the image only draws; neither host records a frame.
    EXPECT_TRUE(e.host.sent.empty());
    EXPECT_TRUE(e.modelHost.sent.empty());
}

TEST(EditorSet, EveryCalculatorDrawsOnThePanelOfItsNumber) {
    // By PanelNumber: a calculator drawing on another channel's panel would show the wrong curve.
    const char* const names[Plot::kPanelCount] = {
        "fftDrawInA",  "fftDrawInB",  "fftDrawOut1",   "fftDrawOut2",    "fftDrawOut3",   "fftDrawOut4",
        "fftDrawOut5", "fftDrawOut6", "fftDrawGainIn", "fftDrawGainOut", "fftDrawGeqInA", "fftDrawGeqInB"};
    EditorFixture e;
    for (int p = 0; p < Plot::kPanelCount; ++p) {
        SCOPED_TRACE(names[p]);
        Plot* plot = e.editors.Context().Plots(p);
        ASSERT_NE(plot, nullptr);
        auto* widget = e.Find<QWidget>(QLatin1StringView(names[p]));
        ASSERT_NE(widget, nullptr);
        // The cast is checked first, so a widget of another type fails here rather than as a
        // pointer mismatch below.
        ASSERT_NE(dynamic_cast<CurvePanel*>(widget), nullptr);
        EXPECT_EQ(plot->GetPanel(), dynamic_cast<CurvePanel*>(widget));
        EXPECT_EQ(e.editors.Context().PanelWidget(p), widget);
    }
    // Indexes one past either end of 0..kPanelCount-1 return null rather than a neighbouring plot.
    EXPECT_EQ(e.editors.Context().Plots(Plot::kPanelCount), nullptr);
    EXPECT_EQ(e.editors.Context().Plots(-1), nullptr);
}

// Preset 0 shows as F00 and every other number as U with two digits: 9 gives "U09" and 20 gives
// "U20". The rows cover both ends and the step from one digit to two.
TEST(EditorSet, ThePresetBarShowsEveryPresetNumberFromF00ToU20) {
    const struct {
        int number;
        const char* text;
    } rows[] = {{0, "F00"}, {1, "U01"}, {9, "U09"}, {10, "U10"}, {20, "U20"}};
    EditorFixture e;
    for (const auto& row : rows) {
        e.host.presetNumber = row.number;
        e.editors.ShowUnitImage();
        EXPECT_EQ(e.Find<Label>(QStringLiteral("lbPstNum"))->GetCaption(), QLatin1StringView(row.text))
            << row.number;
    }
}

TEST(EditorSet, ThePresetBarReadsThePresetNameInTheNamesCodePage) {
    // "低音" is B5 CD D2 F4 and "中文" D6 D0 CE C4 in GBK, the code page of the Chinese interface.
    const struct {
        const char* codePage;
        std::string_view bytes; // up to 14, padded with zero bytes
        QString shown;
    } rows[] = {
        {"GBK", "\xB5\xCD\xD2\xF4", QStringLiteral("低音")},
        {"GBK", "Main \xD6\xD0\xCE\xC4", QStringLiteral("Main 中文")},
        {"WINDOWS-1252", "H\xF6he", QStringLiteral("Höhe")},
    };
    // The destructor puts WINDOWS-1252 back even when an ASSERT leaves the test early, so later
    // tests read names in the default page.
    struct DefaultCodePageAfterwards {
        ~DefaultCodePageAfterwards() { SetAnsiCodePage("WINDOWS-1252"); }
    } restore;
    EditorFixture e;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codePage);
        ASSERT_TRUE(SetAnsiCodePage(row.codePage));
        // The reply is a fixed 14-byte array. Copying the row's bytes into a zeroed array supplies
        // the padding, so the first row becomes its four bytes followed by ten zeros.
        std::array<uint8_t, 14> name{};
        std::copy(row.bytes.begin(), row.bytes.end(), name.begin());
        e.model.ApplyCurrentNameReply(name);
        // The caption is read after SetAnsiCodePage, so each row's bytes are shown in that row's
        // page.
        e.editors.ShowUnitImage();
        EXPECT_EQ(e.Find<Label>(QStringLiteral("lbPstName"))->GetCaption(), row.shown)
            << row.shown.toStdString();
    }
}

// A channel led by another channel shows "<member>=<leader>" in short form: master 0 with channel
// 1 gives "B=A", and master 2 with channel 4 gives "3=1". A channel that is its own leader shows
// its full name, here InB or Out3. Button names are "rzbMenu" plus the channel's suffix.
TEST(LinkGroupEditor, LinkCaptionsNameTheGroupLeader) {
    EditorFixture e;
    const struct {
        int master, ch;
        const char* caption;
    } rows[] = {{0, 1, "B=A"}, {1, 1, "InB"}, {2, 4, "3=1"}, {4, 4, "Out3"}};
    for (const auto& row : rows) {
        e.editors.LinkGroups().SetLinkCaption(row.master, row.ch);
        const QString button =
            QStringLiteral("rzbMenu") + QLatin1StringView(ChannelSuffix[static_cast<size_t>(row.ch)]);
        EXPECT_EQ(e.Find<ButtonBase>(button)->GetCaption(), QLatin1StringView(row.caption)) << row.caption;
    }
    // The last row made InB its own leader again, so its graphic EQ selector shows "InB" as well.
    EXPECT_EQ(e.Find<ButtonBase>(QStringLiteral("rzbGeqSelInB"))->GetCaption(), QStringLiteral("InB"));
}

// Without a reread the copy happens in the model and reaches every member of the destination's
// group. Out2 (channel 3) leads channels 3 and 4, so both take channel 2's gain of 100, while
// channel 5, outside the group, keeps 280.
TEST(LinkGroupEditor, OfflineCopyReachesTheWholeDestinationGroup) {
    EditorFixture e;
    e.model.SetLink(3, 0b000110); // Out2 leads Out2 and Out3
    e.model.SetLink(4, 0);
    e.model.SetGain(2, 100);
    e.editors.LinkGroups().CopyChannelSettings(2, 3, false);
    EXPECT_EQ(e.model.GetGain(3), 100);
    EXPECT_EQ(e.model.GetGain(4), 100);
    EXPECT_EQ(e.model.GetGain(5), 280);
    e.editors.LinkGroups().CopyChannelSettings(5, 5, false); // onto itself: nothing
    EXPECT_EQ(e.model.GetGain(5), 280);
    // A group that ends with the last output.
    e.model.SetLink(6, 0b110000); // Out5 leads Out5 and Out6
    e.model.SetLink(7, 0);
    e.editors.LinkGroups().CopyChannelSettings(2, 6, false);
    EXPECT_EQ(e.model.GetGain(6), 100);
    EXPECT_EQ(e.model.GetGain(7), 100);
    // Channel 5 lies between the two groups and keeps 280 through both copies.
    EXPECT_EQ(e.model.GetGain(5), 280);
    // An offline copy sends nothing through the editors' host.
    EXPECT_TRUE(e.host.sent.empty());
}

// The handler receives the channel index in click order: 0 for the InA label and 7 for the Out6
// label.
TEST(ChannelNameEditor, AClickOnAnyChannelsNameAsksForItsNewName) {
    EditorFixture e;
    std::vector<int> asked;
    e.editors.Names().SetOnNameLabelClick([&](int ch) { asked.push_back(ch); });
    const std::array<uint8_t, 8> left{'L', 'e', 'f', 't'};
    const std::array<uint8_t, 8> sub{'S', 'u', 'b'};
    e.editors.Names().RenameChannel(0, left);
    e.editors.Names().RenameChannel(7, sub);
    for (const char* name : {"lbMatrixChNameInA", "lbMatrixChNameOut6"}) {
        QTest::mouseClick(e.Find<Label>(QLatin1StringView(name)), Qt::LeftButton);
    }
    EXPECT_EQ(asked, (std::vector<int>{0, 7}));
}

// With the link up and reread true, the copy goes out as one appended kCopyChannel frame whose
// bytes are source then destination, and exactly one reread is requested.
TEST(LinkGroupEditor, LinkedCopyAsksTheProcessorAndRereads) {
    EditorFixture e;
    e.host.linkUp = true;
    e.editors.LinkGroups().CopyChannelSettings(0, 1, true);
    EXPECT_EQ(e.host.rereads, 1);
    ASSERT_EQ(e.host.sent.size(), 1u);
    EXPECT_EQ(e.host.sent[0].command.GetCommand(), cmd::kCopyChannel);
    EXPECT_EQ(e.host.sent[0].command.GetData(), (std::vector<uint8_t>{0, 1}));
    EXPECT_TRUE(e.host.sent[0].append);
    EXPECT_EQ(e.model.GetGain(1), 280); // the processor copies; the model waits for the re-read
}

// With a link, ReloadAfterLink stops the level poll once, asks for one reread and sends a single
// kKeepAlive.
TEST(LinkGroupEditor, ReloadAfterLinkWithALinkStopsThePollAndRereads) {
    EditorFixture e;
    e.host.linkUp = true;
    e.editors.LinkGroups().ReloadAfterLink();
    EXPECT_EQ(e.host.pollStops, 1);
    EXPECT_EQ(e.host.rereads, 1);
    ASSERT_EQ(e.host.sent.size(), 1u);
    EXPECT_EQ(e.host.sent[0].command.GetCommand(), cmd::kKeepAlive);
}

// All eight bytes are letters with no zero byte. The label, the menu button's tooltip and the
// stored name all keep the full eight; channel 4 is Out3.
TEST(ChannelNameEditor, RenameShowsStoresAndLeavesTheNameUnterminated) {
    EditorFixture e;
    const std::array<uint8_t, 8> name = {'S', 'u', 'b', 'w', 'o', 'o', 'f', 'R'};
    e.editors.Names().RenameChannel(4, name);
    EXPECT_EQ(e.Find<Label>(QStringLiteral("lbMatrixChNameOut3"))->text(), QStringLiteral("SubwoofR"));
    EXPECT_EQ(e.Find<QWidget>(QStringLiteral("rzbMenuOut3"))->toolTip(), QStringLiteral("SubwoofR"));
    const auto stored = e.editors.Names().GetChannelName(4);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), name.begin()));
}

// The rows fit (x − 40) / 6 rounded down and held between 0 and 132. For example, 45 gives 0, 46
// gives 1, 424 gives 384 / 6 = 64, and 832 or more gives 132. UpdateDelayLine(3) redraws Out2's
// line from the marker's x.
TEST(DelayEditor, TheLineHasOneDashPerSixPixelsUpTo132) {
    EditorFixture e;
    auto* marker = e.Find<QWidget>(QStringLiteral("imDelayOut2"));
    auto* line = e.Find<QWidget>(QStringLiteral("lbDelayLineOut2"));
    auto* time = e.Find<QWidget>(QStringLiteral("lbFftDelayTimeOut2"));
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(time, nullptr);
    const struct {
        int x;
        int dashes;
    } rows[] = {{0, 0}, {40, 0}, {45, 0}, {46, 1}, {424, 64}, {832, 132}, {2000, 132}};
    for (const auto& row : rows) {
        marker->move(row.x, marker->y());
        e.editors.Delay().UpdateDelayLine(3);
        EXPECT_EQ(line->property("text").toString(), QString(row.dashes, QLatin1Char('-'))) << row.x;
        // Right of the marker, or left of it where the panel's edge would cut the text.
        const bool fits = row.x + marker->width() + time->width() <= time->parentWidget()->width();
        EXPECT_EQ(time->pos(), QPoint(fits ? row.x + marker->width() : row.x - time->width(),
                                      marker->y() + marker->height() / 4))
            << row.x;
    }
}

} // namespace
