#include "DialogDriver.h"
#include "FakeChannelHosts.h"
#include "controls/BitmapButton.h"
#include "dialogs/channels/TfmLinkSel.h"
#include "support/WaitLimit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

constexpr int InA = 0, InB = 1, Out1 = 2, Out2 = 3, Out3 = 4, Out4 = 5, Out5 = 6, Out6 = 7;

struct Grid {
    FakeChannelHost host;
    TfmLinkSel dialog{host};

    BitmapButton& At(int row, int column) {
        BitmapButton* button = dialog.GridButton(row, column);
        EXPECT_NE(button, nullptr) << row << "," << column;
        return *button;
    }
    // A click by the user, on the window as it is on the screen.
    void UserClick(int row, int column) { QTest::mouseClick(&At(row, column), Qt::LeftButton); }
    // Which column's button is down in `row`; -1 when none or more than one.
    int DownColumn(int row) {
        const int first = row < Out1 ? InA : Out1;
        int down = -1;
        for (int column = first; column <= row; ++column) {
            if (At(row, column).IsDown()) {
                if (down != -1) {
                    return -1;
                }
                down = column;
            }
        }
        return down;
    }
};

TEST(LinkSelDialog, GridStartsWithEveryChannelLeadingItsOwnGroup) {
    Grid g;
    struct Named {
        int row, column;
        const char* name;
        const char* caption;
        int tag;
    };
    const Named rows[] = {{InA, InA, "rzbALinkInA", "InA", 0},     {InB, InA, "rzbBLinkInA", "InB", 0},
                          {InB, InB, "rzbBLinkInB", "InB", 1},     {Out1, Out1, "rzb1LinkOut1", "Out1", 0},
                          {Out3, Out2, "rzb3LinkOut2", "Out3", 1}, {Out6, Out1, "rzb6LinkOut1", "Out6", 0},
                          {Out6, Out6, "rzb6LinkOut6", "Out6", 5}};
    for (const Named& n : rows) {
        BitmapButton& b = g.At(n.row, n.column);
        EXPECT_EQ(b.objectName(), QLatin1StringView(n.name));
        EXPECT_EQ(b.GetCaption(), QLatin1StringView(n.caption)) << n.name;
        EXPECT_EQ(b.GetTag(), n.tag) << n.name;
        EXPECT_EQ(b.parent()->objectName(), QStringLiteral("rzgLinkSel") + QLatin1StringView(n.caption));
    }
    for (int row = InA; row <= Out6; ++row) {
        EXPECT_EQ(g.DownColumn(row), row) << row;
    }
    // No button beyond the diagonal, none across the sides.
    EXPECT_EQ(g.dialog.GridButton(Out1, Out2), nullptr);
    EXPECT_EQ(g.dialog.GridButton(Out1, InA), nullptr);
}

TEST(LinkSelDialog, JoiningAnEarlierColumnFreesTheRowsThatFollowedIt) {
    Grid g;
    g.dialog.show();
    g.UserClick(Out4, Out3); // Out4 follows Out3
    EXPECT_EQ(g.DownColumn(Out4), Out3);
    EXPECT_EQ(g.dialog.GridChanged(), 1);

    g.UserClick(Out3, Out1); // Out3 now follows Out1: nobody may follow Out3
    EXPECT_EQ(g.DownColumn(Out3), Out1);
    EXPECT_EQ(g.DownColumn(Out4), Out4); // back on its own button at once
    for (int row : {Out4, Out5, Out6}) {
        EXPECT_FALSE(g.At(row, Out3).isEnabled()) << row;
        EXPECT_TRUE(g.At(row, Out1).isEnabled()) << row;
    }
    // Out4 leads again, so the rows after it may follow it.
    for (int row : {Out5, Out6}) {
        EXPECT_TRUE(g.At(row, Out4).isEnabled()) << row;
    }

    g.UserClick(Out3, Out3); // Out3 leads again: its column opens
    for (int row : {Out4, Out5, Out6}) {
        EXPECT_TRUE(g.At(row, Out3).isEnabled()) << row;
    }
    // Every row keeps exactly one button down throughout.
    for (int row = InA; row <= Out6; ++row) {
        EXPECT_NE(g.DownColumn(row), -1) << row;
    }
    g.dialog.hide();
}

TEST(LinkSelDialog, SetWithTheModelsGridChangesNothing) {
    Grid g;
    g.dialog.SetLinkMask(Out1, 0b11); // the grid as a model with Out2 in Out1's group has it
    g.host.masks[Out1] = 0b11;
    g.host.masks[Out2] = 0;
    const int result = RunModal(g.dialog, [&] { ClickButton(g.dialog, QStringLiteral("bnSet")); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(g.host.log.empty());
    EXPECT_FALSE(g.dialog.isVisible());
}

TEST(LinkSelDialog, SetAppliesTheGridColumnByColumn) {
    Grid g;
    RunModal(g.dialog, [&] {
        g.UserClick(Out2, Out1);
        ClickButton(g.dialog, QStringLiteral("bnSet"));
    });
    const Log expected = {// Out2 joins Out1: captioned and copied with Out1's column, then the masks.
                          "SetLinkCaption(2,3)", "Copy(2,3,0)", "SetLinkGroup(2,3)", "SetLinkGroup(3,0)",
                          "ReloadAfterLink()",
                          // Every channel's overlay buttons and the leaders' own captions.
                          "Overlay(0,1)", "SetLinkCaption(0,0)", "Overlay(1,1)", "SetLinkCaption(1,1)",
                          "Overlay(2,1)", "SetLinkCaption(2,2)", "Overlay(3,0)", "Overlay(4,1)",
                          "SetLinkCaption(4,4)", "Overlay(5,1)", "SetLinkCaption(5,5)", "Overlay(6,1)",
                          "SetLinkCaption(6,6)", "Overlay(7,1)", "SetLinkCaption(7,7)", "ShowGainPage()"};
    EXPECT_EQ(g.host.log, expected);
    EXPECT_FALSE(g.dialog.isVisible());
}

TEST(LinkSelDialog, SetLeavingAGroupCopiesTheLeaderOntoItself) {
    // InB follows InA in the model; the user makes InB lead again and Out3 follow Out2.
    Grid g;
    g.host.masks[InA] = 0b11;
    g.host.masks[InB] = 0;
    g.dialog.SetLinkMask(InA, 0b11);
    RunModal(g.dialog, [&] {
        g.UserClick(InB, InB);
        g.UserClick(Out3, Out2);
        ClickButton(g.dialog, QStringLiteral("bnSet"));
    });
    ASSERT_GE(g.host.log.size(), 9u) << testing::PrintToString(g.host.log);
    const Log applied(g.host.log.begin(), g.host.log.begin() + 8);
    const Log expected = {"SetLinkGroup(0,1)", "SetLinkCaption(1,1)", "Copy(1,1,0)",
                          "SetLinkGroup(1,2)", "SetLinkCaption(3,4)", "Copy(3,4,0)",
                          "SetLinkGroup(3,6)", "SetLinkGroup(4,0)"};
    EXPECT_EQ(applied, expected);
    EXPECT_EQ(g.host.log[8], "ReloadAfterLink()");
    EXPECT_EQ(g.host.log.back(), "ShowGainPage()");
}

TEST(LinkSelDialog, ExitPutsTheModelsGroupsBack) {
    Grid g;
    RunModal(g.dialog, [&] {
        g.UserClick(InB, InA);
        g.UserClick(Out6, Out2);
        ClickButton(g.dialog, QStringLiteral("bnExit"));
    });
    EXPECT_EQ(g.DownColumn(InB), InB);
    EXPECT_EQ(g.DownColumn(Out6), Out6);
    EXPECT_TRUE(g.host.log.empty()); // nothing applied
}

TEST(LinkSelDialog, CloseBoxKeepsTheUnappliedChoice) {
    Grid g;
    RunModal(g.dialog, [&] {
        g.UserClick(Out5, Out4);
        g.dialog.close();
    });
    EXPECT_TRUE(g.host.log.empty());
    // Shown again: the choice is still there, and showing counts as no change yet.
    RunModal(g.dialog, [&] {
        EXPECT_EQ(g.DownColumn(Out5), Out4);
        EXPECT_EQ(g.dialog.GridChanged(), 0);
        g.dialog.close();
    });
}

TEST(LinkSelDialog, ImageMasksSetTheGridAndCaptionTheMembers) {
    Grid g;
    struct Case {
        int ch;
        int mask;
        std::vector<std::pair<int, int>> down; // row, column down afterwards
    };
    // A mask names rows of ch's side by bit; only rows from ch's own on count.
    const Case cases[] = {
        {Out1, 0b000111, {{Out1, Out1}, {Out2, Out1}, {Out3, Out1}, {Out4, Out4}}},
        {Out3, 0b111100, {{Out3, Out3}, {Out4, Out3}, {Out5, Out3}, {Out6, Out3}}},
        {Out2, 0b000011, {{Out2, Out2}}}, // bit of Out1 lies before Out2's row
        {InA, 0b11, {{InA, InA}, {InB, InA}}},
    };
    for (const Case& c : cases) {
        Grid fresh;
        fresh.dialog.SetLinkMask(c.ch, c.mask);
        for (const auto& [row, column] : c.down) {
            EXPECT_EQ(fresh.DownColumn(row), column) << c.ch << " row " << row;
        }
    }

    g.dialog.SetLinkMask(InA, 0b11);
    g.dialog.SetLinkMask(Out1, 0b101);
    g.dialog.UpdateLinkCaptions();
    const Log expected = {"SetLinkCaption(0,0)", "SetLinkCaption(0,1)", "SetLinkCaption(2,2)",
                          "SetLinkCaption(2,4)", "SetLinkCaption(3,3)", "SetLinkCaption(5,5)",
                          "SetLinkCaption(6,6)", "SetLinkCaption(7,7)"};
    EXPECT_EQ(g.host.log, expected);
}

// The grid by keys: the arrow keys move across it (past disabled buttons, between the sides),
// Space presses the button with the focus as a click would, Enter applies the grid.
TEST(LinkSelDialog, TheGridIsUsedByKeys) {
    struct Move {
        int row, column; // the button with the focus
        Qt::Key key;
        int toRow, toColumn; // where the focus goes; the same button at the grid's edge
    };
    const Move moves[] = {
        {Out3, Out1, Qt::Key_Right, Out3, Out2}, {Out3, Out3, Qt::Key_Right, Out3, Out3},
        {Out3, Out2, Qt::Key_Left, Out3, Out1},  {Out3, Out1, Qt::Key_Left, Out3, Out1},
        {Out3, Out3, Qt::Key_Down, Out4, Out3},  {Out3, Out3, Qt::Key_Up, Out2, Out2},
        {Out1, Out1, Qt::Key_Up, InB, InA},      {InB, InB, Qt::Key_Down, Out1, Out1},
        {InA, InA, Qt::Key_Up, InA, InA},        {Out6, Out4, Qt::Key_Down, Out6, Out4},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.row) + "," + std::to_string(m.column) + " key " +
                     std::to_string(m.key));
        Grid g;
        RunModal(g.dialog, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&g.dialog, kWaitLimitMs));
            g.At(m.row, m.column).setFocus(Qt::TabFocusReason);
            QTest::keyClick(&g.At(m.row, m.column), m.key);
            EXPECT_EQ(QApplication::focusWidget(), &g.At(m.toRow, m.toColumn));
            g.dialog.done(QDialog::Rejected);
        });
    }

    // Out4 follows Out3; Space on Out3's first column makes Out3 follow Out1, which disables
    // column Out3 below it: Down from there skips to the nearest enabled button. Enter applies.
    Grid g;
    const int result = RunModal(g.dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g.dialog, kWaitLimitMs));
        g.UserClick(Out4, Out3);
        g.At(Out3, Out1).setFocus(Qt::TabFocusReason);
        QTest::keyClick(&g.At(Out3, Out1), Qt::Key_Space);
        EXPECT_EQ(g.DownColumn(Out3), Out1);
        EXPECT_EQ(g.DownColumn(Out4), Out4);
        EXPECT_FALSE(g.At(Out4, Out3).isEnabled());
        g.At(Out3, Out3).setFocus(Qt::TabFocusReason);
        QTest::keyClick(&g.At(Out3, Out3), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), &g.At(Out4, Out2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(g.host.masks[Out1], 1 | 4); // Out1 leads Out1 and Out3
}

} // namespace
