// Page switching: boxes shown and brought to the front, captions, link-group masters, what the
// main window is asked to do, and where a switch ends.

#include "form/PageNavigator.h"

#include "BuiltForm.h"
#include "controls/Controls.h"
#include "form/FormNames.h"
#include "form/PageHost.h"
#include "model/Channels.h"
#include "support/WaitLimit.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kLime(0, 255, 0);
const QColor kWhite(255, 255, 255);

// Records what the navigator asks of the main window.
class RecordingHost : public PageHost {
public:
    RecordingHost() {
        for (int ch = 0; ch < kChannelCount; ++ch) {
            masks[static_cast<std::size_t>(ch)] = IsInput(ch) ? 1 << ch : 1 << (ch - kInputCount);
        }
    }
    int GetCurrentPage() const override { return page; }
    void SetCurrentPage(int p) override { page = p; }
    int GetChannelLinkMask(int ch) const override { return masks.at(static_cast<std::size_t>(ch)); }
    void SetSerialExtraResends() override { ++extraResends; }
    void RedrawTotalCurve(int masterPanel, int colourChannel) override {
        redraws.emplace_back(masterPanel, colourChannel);
    }
    void RefreshGainOverview() override { ++gainRefreshes; }
    void RefreshCurveOverlays(int p) override { overlayRefreshes.push_back(p); }

    int page = menupage::kGain;
    std::array<int, kChannelCount> masks{};
    int extraResends = 0;
    std::vector<std::pair<int, int>> redraws;
    int gainRefreshes = 0;
    std::vector<int> overlayRefreshes;
};

class PageNavigation : public testing::Test {
protected:
    void SetUp() override { m_navigator = std::make_unique<PageNavigator>(*m_form.root, m_host); }

    template <class T = QWidget> T* Find(const QString& name) { return FindControl<T>(m_form.root, name); }
    BitmapButton* Button(int page) { return Find<BitmapButton>(QStringLiteral("rzbMenu") + PageName(page)); }
    void Click(int page) { Button(page)->Click(); }

    // The page whose boxes are seen: visible, and in front of every other visible box.
    bool IsShownInFront(const QString& owner) {
        QWidget* curve = Find(QStringLiteral("rzgFft") + owner);
        QWidget* param = Find(QStringLiteral("rzgParam") + owner);
        if (curve == nullptr || param == nullptr || !curve->isVisibleTo(m_form.root) ||
            !param->isVisibleTo(m_form.root)) {
            return false;
        }
        const QObjectList children = curve->parentWidget()->children();
        for (QObject* child : children) {
            auto* box = qobject_cast<QWidget*>(child);
            if (box == nullptr || !box->isVisibleTo(m_form.root) || box == curve || box == param) {
                continue;
            }
            const bool isCurve = box->objectName().startsWith(QStringLiteral("rzgFft"));
            if (children.indexOf(box) > children.indexOf(isCurve ? curve : param)) {
                return false;
            }
        }
        return true;
    }

    // The names of the page boxes not hidden, curve boxes first.
    std::vector<QString> ShownPageBoxes() {
        std::vector<QString> curves;
        std::vector<QString> params;
        for (QObject* child : Find(QStringLiteral("rzgMain"))->children()) {
            auto* box = qobject_cast<QWidget*>(child);
            if (box == nullptr || box->isHidden()) {
                continue;
            }
            if (box->objectName().startsWith(QStringLiteral("rzgFft"))) {
                curves.push_back(box->objectName());
            } else if (box->objectName().startsWith(QStringLiteral("rzgParam"))) {
                params.push_back(box->objectName());
            }
        }
        curves.insert(curves.end(), params.begin(), params.end());
        return curves;
    }

    BuiltForm m_form;
    RecordingHost m_host;
    std::unique_ptr<PageNavigator> m_navigator;
};

TEST_F(PageNavigation, ClickingThePageShownDoesNothing) {
    Click(menupage::kGain);
    EXPECT_EQ(m_host.page, menupage::kGain);
    EXPECT_EQ(m_host.extraResends, 0);
    EXPECT_EQ(m_host.gainRefreshes, 0);
    EXPECT_TRUE(m_host.overlayRefreshes.empty());
    EXPECT_EQ(Button(menupage::kGain)->GetFontColor(), kLime);
}

TEST_F(PageNavigation, ASwitchShowsTheNewPageAndMovesTheLimeCaption) {
    Click(0);
    EXPECT_EQ(m_host.page, 0);
    EXPECT_TRUE(IsShownInFront(QStringLiteral("InA")));
    EXPECT_FALSE(Find(QStringLiteral("rzgFftGain"))->isVisibleTo(m_form.root));
    EXPECT_FALSE(Find(QStringLiteral("rzgParamGain"))->isVisibleTo(m_form.root));
    EXPECT_EQ(Button(0)->GetFontColor(), kLime);
    EXPECT_EQ(Button(menupage::kGain)->GetFontColor(), kWhite);
    EXPECT_EQ(m_host.redraws, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(m_host.overlayRefreshes, std::vector<int>{0});
}

TEST_F(PageNavigation, EverySwitchAsksForExtraResendsAndRefreshesThePageItShows) {
    const int pages[] = {menupage::kComp,  3, menupage::kGain, menupage::kGeq, 1, menupage::kGain,
                         menupage::kMatrix};
    int switches = 0;
    int gainRefreshes = 0;
    std::vector<int> overlays;
    for (int page : pages) {
        Click(page);
        ++switches;
        if (page == menupage::kGain) {
            ++gainRefreshes;
        } else {
            overlays.push_back(page);
        }
        EXPECT_EQ(m_host.page, page);
        EXPECT_TRUE(IsShownInFront(PageName(page))) << page;
        EXPECT_EQ(ShownPageBoxes(), (std::vector<QString>{QStringLiteral("rzgFft") + PageName(page),
                                                          QStringLiteral("rzgParam") + PageName(page)}));
    }
    EXPECT_EQ(m_host.extraResends, switches);
    EXPECT_EQ(m_host.gainRefreshes, gainRefreshes);
    EXPECT_EQ(m_host.overlayRefreshes, overlays);
    // Only channel pages redraw a total curve.
    EXPECT_EQ(m_host.redraws, (std::vector<std::pair<int, int>>{{3, 3}, {1, 1}}));
}

TEST_F(PageNavigation, AGroupMemberShowsItsFirstChannelsBoxesUnderItsOwnName) {
    m_host.masks[2] = 0b101; // Out1 leads Out1 and Out3
    m_host.masks[4] = 0;
    Click(4);
    EXPECT_EQ(m_host.page, 4);
    EXPECT_TRUE(IsShownInFront(QStringLiteral("Out1")));
    EXPECT_FALSE(Find(QStringLiteral("rzgFftOut3"))->isVisibleTo(m_form.root));
    EXPECT_EQ(Find<Label>(QStringLiteral("lbFftChannelOut1"))->GetCaption(), QStringLiteral("Out3"));
    EXPECT_EQ(Find<Label>(QStringLiteral("lbGainNameOut1"))->GetCaption(), QStringLiteral("Out3"));
    ASSERT_FALSE(m_host.redraws.empty());
    EXPECT_EQ(m_host.redraws.back(), std::make_pair(2, 4)); // Out1's panel in Out3's colour
    ASSERT_FALSE(m_host.overlayRefreshes.empty());
    EXPECT_EQ(m_host.overlayRefreshes.back(), 4);
    EXPECT_EQ(Button(4)->GetFontColor(), kLime);

    Click(2);
    EXPECT_TRUE(IsShownInFront(QStringLiteral("Out1")));
    EXPECT_EQ(Find<Label>(QStringLiteral("lbFftChannelOut1"))->GetCaption(), QStringLiteral("Out1"));
    EXPECT_EQ(Find<Label>(QStringLiteral("lbGainNameOut1"))->GetCaption(), QStringLiteral("Out1"));
    ASSERT_FALSE(m_host.redraws.empty());
    EXPECT_EQ(m_host.redraws.back(), std::make_pair(2, 2));
    EXPECT_EQ(Button(4)->GetFontColor(), kWhite);
}

// The boxes of a page not in front are hidden, whichever page showed them: the keyboard must not
// reach a control the user cannot see.
TEST_F(PageNavigation, LeavingAMembersPageHidesTheFirstChannelsBoxesToo) {
    m_host.masks[2] = 0b101;
    m_host.masks[4] = 0;
    Click(4);
    Click(menupage::kDelay);
    EXPECT_TRUE(IsShownInFront(QStringLiteral("Delay")));
    EXPECT_EQ(ShownPageBoxes(),
              (std::vector<QString>{QStringLiteral("rzgFftDelay"), QStringLiteral("rzgParamDelay")}));
}

TEST_F(PageNavigation, AnInputMemberShowsTheOtherInputsBoxes) {
    m_host.masks[0] = 0b11;
    m_host.masks[1] = 0;
    Click(1);
    EXPECT_TRUE(IsShownInFront(QStringLiteral("InA")));
    EXPECT_EQ(Find<Label>(QStringLiteral("lbFftChannelInA"))->GetCaption(), QStringLiteral("InB"));
    ASSERT_FALSE(m_host.redraws.empty());
    EXPECT_EQ(m_host.redraws.back(), std::make_pair(0, 1));
}

// Mend: masks from a file or a processor may leave a member whose bit no channel holds; its page
// then shows its own boxes instead of ending the switch with the old page still in place.
TEST_F(PageNavigation, AMemberThatNoChannelClaimsShowsItsOwnBoxes) {
    m_host.masks[4] = 0; // Out3 is a member, but nobody holds bit 2
    Click(4);
    EXPECT_EQ(m_host.page, 4);
    EXPECT_TRUE(IsShownInFront(QStringLiteral("Out3")));
    EXPECT_EQ(Find<Label>(QStringLiteral("lbFftChannelOut3"))->GetCaption(), QStringLiteral("Out3"));
    ASSERT_FALSE(m_host.redraws.empty());
    EXPECT_EQ(m_host.redraws.back(), std::make_pair(4, 4));
}

TEST_F(PageNavigation, AMissingControlEndsTheSwitchWithTheOldPageShown) {
    m_host.masks[2] = 0b101;
    m_host.masks[4] = 0;
    delete Find(QStringLiteral("lbGainNameOut1"));
    Click(4);
    EXPECT_EQ(m_host.page, menupage::kGain);
    EXPECT_TRUE(IsShownInFront(QStringLiteral("Gain")));
    EXPECT_FALSE(Find(QStringLiteral("rzgFftOut1"))->isVisibleTo(m_form.root));
    // The steps before the missing label stand: the old caption is white, the curve was redrawn and
    // the first label renamed; nothing after it ran.
    EXPECT_EQ(Button(menupage::kGain)->GetFontColor(), kWhite);
    EXPECT_EQ(Button(4)->GetFontColor(), kWhite);
    EXPECT_EQ(Find<Label>(QStringLiteral("lbFftChannelOut1"))->GetCaption(), QStringLiteral("Out3"));
    EXPECT_EQ(m_host.redraws.size(), 1u);
    EXPECT_TRUE(m_host.overlayRefreshes.empty());
    EXPECT_EQ(m_host.extraResends, 1);
}

TEST_F(PageNavigation, AUserClickPressesTheButtonAndReleasesTheOthers) {
    m_form.scroller->resize(1118, 700);
    m_form.scroller->show();
    BitmapButton* delay = Button(menupage::kDelay);
    QTest::mouseClick(delay, Qt::LeftButton, Qt::NoModifier, QPoint(37, 20));
    EXPECT_TRUE(delay->IsDown());
    EXPECT_FALSE(Button(menupage::kGain)->IsDown());
    EXPECT_EQ(m_host.page, menupage::kDelay);
}

TEST_F(PageNavigation, ADestroyedNavigatorLeavesTheButtonsWithoutHandler) {
    m_navigator.reset();
    Click(0);
    EXPECT_EQ(m_host.page, menupage::kGain);
    EXPECT_EQ(m_host.extraResends, 0);
}

// Ctrl+PageDown / Ctrl+Tab go right along the bar, Ctrl+PageUp / Ctrl+Shift+Tab left, round the
// ends; a page button with the focus hands it to the page it switched to.
TEST_F(PageNavigation, CtrlKeysStepAlongTheBar) {
    m_form.scroller->resize(1118, 700);
    m_form.scroller->show();
    m_form.scroller->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.scroller.get(), kWaitLimitMs));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    const Step steps[] = {
        {Qt::Key_PageDown, Qt::ControlModifier, menupage::kGate},
        {Qt::Key_Tab, Qt::ControlModifier, menupage::kComp},
        {Qt::Key_PageUp, Qt::ControlModifier, menupage::kGate},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, menupage::kGain},
        {Qt::Key_PageUp, Qt::ControlModifier, 7}, // round the left end to Out6
        {Qt::Key_PageDown, Qt::ControlModifier, menupage::kGain},
    };
    Button(menupage::kGain)->setFocus(Qt::TabFocusReason);
    for (const Step& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(m_host.page, step.page);
        EXPECT_TRUE(Button(step.page)->IsDown());
        EXPECT_TRUE(Button(step.page)->hasFocus()) << step.page;
        EXPECT_EQ(ShownPageBoxes(), (std::vector<QString>{QStringLiteral("rzgFft") + PageName(step.page),
                                                          QStringLiteral("rzgParam") + PageName(step.page)}));
    }
    // The focus in a page's box goes to the new page's button, not on to the next control.
    Click(menupage::kDelay);
    auto* box = Find(QStringLiteral("rzgParamDelay"));
    QWidget* inside = nullptr;
    for (QWidget* w : box->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(box)) {
            inside = w;
            break;
        }
    }
    ASSERT_NE(inside, nullptr);
    inside->setFocus(Qt::TabFocusReason);
    QTest::keyClick(inside, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(m_host.page, menupage::kMatrix);
    EXPECT_TRUE(Button(menupage::kMatrix)->hasFocus());
}

struct MasterCase {
    int ch;
    std::array<int, kChannelCount> masks;
    std::optional<int> master;
};

TEST(PageMaster, IsTheChannelItselfOrTheFirstChannelOfItsSideHoldingItsBit) {
    constexpr std::array<int, kChannelCount> own = {1, 2, 1, 2, 4, 8, 16, 32};
    const MasterCase cases[] = {
        {0, own, 0},
        {5, own, 5},
        {4, {1, 2, 0b101, 2, 0, 8, 16, 32}, 2},        // Out3 in Out1's group
        {7, {1, 2, 1, 0b100010, 4, 8, 16, 0}, 3},      // Out6 in Out2's group
        {1, {0b11, 0, 1, 2, 4, 8, 16, 32}, 0},         // InB in InA's group
        {3, {1, 2, 0b10, 0, 0b10, 8, 16, 32}, 2},      // two claim Out2: the first wins
        {4, {1, 2, 1, 2, 0, 8, 16, 32}, std::nullopt}, // nobody claims Out3
        {6, {1, 2, 1, 2, 4, 8, 0b110000, 32}, 6},      // a mask without its own bit still leads
        {1, {0b10, 0, 1, 2, 4, 8, 16, 32}, 0},         // InA's mask holds InB's bit only
        {0, {0, 0b11, 1, 2, 4, 8, 16, 32}, 1},         // InB, the inputs' last, leads InA
        {6, {1, 2, 1, 2, 4, 8, 0, 0b110000}, 7},       // Out6, the outputs' last, leads Out5
        {-1, own, std::nullopt},
        {8, own, std::nullopt},
    };
    for (const MasterCase& c : cases) {
        const auto maskOf = [&](int ch) { return c.masks.at(static_cast<std::size_t>(ch)); };
        EXPECT_EQ(PageNavigator::FindPageMaster(c.ch, maskOf), c.master) << "channel " << c.ch;
    }
}

} // namespace
