// Every command button of every page by keys alone: Tab reaches it in the order of the page's
// layout, and Space on it does what a click does (the same frames, the same states).
//
// A page's stops are written as its command stops by name, with "..." for each run of other stops
// (sliders, value boxes, selectors) between them, so a button out of place among those shows too.
#include "EditorFixture.h"
#include "controls/Controls.h"
#include "controls/OneShotTimer.h"
#include "editors/channel/ChannelNameEditor.h"
#include "form/FormNames.h"
#include "form/PageHost.h"
#include "form/PageNavigator.h"
#include "model/Channels.h"
#include "plot/widgets/BandBypassButton.h"
#include "support/WaitLimit.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QStringList>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The page navigator's host over the editors' fake one: the page shown is the one the editors see.
class FixturePageHost : public PageHost {
public:
    explicit FixturePageHost(FakeEditorHost& host) : m_host(host) {}
    int GetCurrentPage() const override { return m_host.currentPage; }
    void SetCurrentPage(int page) override { m_host.currentPage = page; }
    int GetChannelLinkMask(int ch) const override { return IsInput(ch) ? 1 << ch : 1 << (ch - kInputCount); }
    void SetSerialExtraResends() override {}
    void RedrawTotalCurve(int, int) override {}
    void RefreshGainOverview() override {}
    void RefreshCurveOverlays(int) override {}

private:
    FakeEditorHost& m_host;
};

// The whole form with its editors and page switching, shown and active.
struct KeysFixture : EditorFixture {
    FixturePageHost pageHost{host};
    PageNavigator pages{*form.root, pageHost};
    std::vector<int> nameBoxes; // the channels whose name box was asked for

    KeysFixture() {
        editors.Names().SetOnNameLabelClick([this](int ch) { nameBoxes.push_back(ch); });
        form.scroller->resize(1200, 760);
        form.scroller->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.scroller.get(), kWaitLimitMs));
    }

    QWidget* Widget(const QString& name) const { return Find<QWidget>(name); }
    QWidget* PageButton(int page) const { return Widget(QStringLiteral("rzbMenu") + PageName(page)); }

    // Waits until the deferred redraws an edit starts have run.
    void Settle() {
        EditorContext& c = editors.Context();
        const auto idle = [&] {
            return !c.EqCurveTimer().IsEnabled() && !c.HpLpCurveTimer().IsEnabled() &&
                   !c.MouseEqCurveTimer().IsEnabled();
        };
        EXPECT_TRUE(QTest::qWaitFor(idle, kWaitLimitMs));
    }

    // What the program was asked to do since the last call: the frames the model and the editors
    // sent, the reset confirmations and name boxes asked for; then every button's state on the page.
    std::string Take() {
        Settle();
        std::string out;
        const auto frame = [&out](const char* who, const RecordingHost::Sent& sent) {
            out += who;
            out += sent.append ? " +" : " ";
            for (const uint8_t b : sent.command.ToBytes()) {
                out += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toStdString();
            }
            out += '\n';
        };
        for (const auto& sent : modelHost.sent) {
            frame("model", sent);
        }
        for (const auto& sent : host.sent) {
            frame("editor", sent);
        }
        for (const int target : host.resetAsks) {
            out += "reset? " + std::to_string(target) + '\n';
        }
        for (const int ch : nameBoxes) {
            out += "name box " + std::to_string(ch) + '\n';
        }
        modelHost.Clear();
        host.sent.clear();
        host.resetAsks.clear();
        nameBoxes.clear();
        for (ButtonBase* b : Widget(QStringLiteral("rzgMain"))->findChildren<ButtonBase*>()) {
            if (!b->isVisibleTo(form.root)) {
                continue;
            }
            out += StopName(b).toStdString();
            if (auto* bitmap = qobject_cast<BitmapButton*>(b)) {
                out += bitmap->IsDown() ? " down" : " up";
            } else if (auto* lamp = qobject_cast<LampButton*>(b)) {
                out += lamp->IsActive() ? " lit" : " dark";
            } else if (auto* bypass = qobject_cast<BandBypassButton*>(b)) {
                out += ' ' + bypass->GetFaceColor().name().toStdString();
            }
            out += '\n';
        }
        return out;
    }

    // A stop's name: its own, or for a band's bypass button (which has none) its table's and row.
    static QString StopName(const QWidget* w) {
        if (const auto* bypass = qobject_cast<const BandBypassButton*>(w)) {
            return w->parentWidget()->objectName() + QStringLiteral(".bypass") +
                   QString::number(bypass->GetTag() + 1);
        }
        return w->objectName();
    }
};

bool IsCommand(const QWidget* w) {
    if (qobject_cast<const ButtonBase*>(w) != nullptr) {
        return true;
    }
    const auto* label = qobject_cast<const Label*>(w);
    return label != nullptr && label->IsKeyboardReachable();
}

const QString kOthers = QStringLiteral("...");

QStringList Names(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) {
        list << QString::fromLatin1(name);
    }
    return list;
}

QStringList Named(std::initializer_list<const char16_t*> stems, int ch) {
    QStringList names;
    for (const char16_t* stem : stems) {
        names << ChannelName(stem, ch);
    }
    return names;
}

// A channel page's buttons in the order of its layout: the curve box's row, left to right (after
// the Mag and Phase choice), then the band table row by row (three boxes and a type list before
// each bypass), the band buttons over the band's sliders and boxes, the two filters (slider, box and
// slope list over the bypass) and the gain strip (slider and box over mute and polarity).
QStringList ChannelPageStops(int ch) {
    QStringList stops{kOthers};
    for (int k = IsInput(ch) ? 0 : kInputCount; k < (IsInput(ch) ? kInputCount : kChannelCount); ++k) {
        if (k != ch) {
            stops << QStringLiteral("vrbShow") + ChannelTail(k) + Suffix(ch);
        }
    }
    stops << Named({u"vrbEqBypass", u"vrbEqReset", u"vrbEqShowAll"}, ch);
    for (int band = 1; band <= PeqBandCount(ch); ++band) {
        stops << kOthers << ChannelName(u"peqPeq", ch) + QStringLiteral(".bypass") + QString::number(band);
    }
    const QString side = (IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out")) + ChannelTail(ch);
    for (int band = 1; band <= PeqBandCount(ch); ++band) {
        stops << QStringLiteral("rzbEq") + QString::number(band) + side;
    }
    for (const char16_t* stem : {u"rzbLowCutBypass", u"rzbHighCutBypass"}) {
        stops << kOthers << ChannelName(stem, ch);
    }
    stops << kOthers << Named({u"rzbMute", u"rzbPhase"}, ch);
    return stops;
}

QStringList GainPageStops() {
    QStringList stops;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        stops << QStringLiteral("vrbShow") + ChannelTail(ch) + QStringLiteral("Gain");
    }
    for (int ch = 0; ch < kChannelCount; ++ch) {
        stops << kOthers << Named({u"rzbMuteBackup", u"rzbPhaseBackup"}, ch);
    }
    return stops;
}

// The signal flow's name labels, inputs then outputs, then each output's two routing toggles, each
// over its mix level.
QStringList RoutingPageStops() {
    QStringList stops;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        stops << ChannelName(u"lbMatrixChName", ch);
    }
    for (int n = 1; n <= kOutputCount; ++n) {
        for (const char* x : {"A", "B"}) {
            stops << QStringLiteral("rzb") + QLatin1StringView(x) + QStringLiteral("MatrixOut") +
                         QString::number(n)
                  << kOthers;
        }
    }
    return stops;
}

// The input's EQ buttons above, then the input selector on the left, then the input's sliders.
QStringList GeqPageStops(int input) {
    return Named({u"vrbEqBypassGeq", u"vrbEqResetGeq"}, input) + Names({"rzbGeqSelInA", "rzbGeqSelInB"})
           << kOthers;
}

struct PageCase {
    int page;
    int geqInput; // on the GEQ page, the input shown (its selector clicked first)
    QStringList stops;
};

std::vector<PageCase> PageCases() {
    std::vector<PageCase> cases = {
        {menupage::kGain, -1, GainPageStops()},
        {menupage::kMatrix, -1, RoutingPageStops()},
        {menupage::kDelay, -1, QStringList{kOthers} << Names({"rzbUnit0", "rzbUnit1", "rzbUnit2"})},
        {menupage::kGate, -1, {kOthers}},
        {menupage::kComp, -1, {kOthers}},
        {menupage::kLimit, -1, {kOthers}},
        {menupage::kGeq, 0, GeqPageStops(0)},
        {menupage::kGeq, 1, GeqPageStops(1)},
    };
    for (int ch = 0; ch < kChannelCount; ++ch) {
        cases.push_back({ch, -1, ChannelPageStops(ch)});
    }
    return cases;
}

// Tab goes once round the window from the page's button; the command stops on the page are every
// button shown on it, in the order of the table among the other stops. Then each is pressed by
// Space and by a click, twice each in turn (a toggle goes and comes back): Space does what the
// click does, the same frames and the same buttons' states afterwards.
TEST(ButtonKeys, EveryButtonOfEveryPageIsATabStopInLayoutOrderAndSpaceDoesWhatAClickDoes) {
    KeysFixture e;
    QWidget* pageArea = e.Widget(QStringLiteral("rzgMain"));
    ASSERT_NE(pageArea, nullptr);
    for (const PageCase& c : PageCases()) {
        SCOPED_TRACE("page " + PageName(c.page).toStdString() +
                     (c.geqInput >= 0 ? " " + Suffix(c.geqInput).toStdString() : std::string()));
        QTest::mouseClick(e.PageButton(c.page), Qt::LeftButton);
        if (c.geqInput >= 0) {
            QTest::mouseClick(e.Widget(ChannelName(u"rzbGeqSel", c.geqInput)), Qt::LeftButton);
        }
        ASSERT_EQ(e.pageHost.GetCurrentPage(), c.page);

        // Every button the page shows, and every stop Tab makes on the page, in order.
        QStringList shown;
        for (ButtonBase* b : pageArea->findChildren<ButtonBase*>()) {
            if (b->isVisibleTo(e.form.root)) {
                shown << KeysFixture::StopName(b);
            }
        }
        QWidget* start = e.PageButton(c.page);
        start->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return start->hasFocus(); }, kWaitLimitMs));
        QStringList stops;
        std::vector<QWidget*> stopWidgets;
        for (int i = 0; i < 600; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            if (now == start) {
                break;
            }
            if (!pageArea->isAncestorOf(now)) {
                continue;
            }
            if (IsCommand(now)) {
                stops << KeysFixture::StopName(now);
                stopWidgets.push_back(now);
            } else if (stops.isEmpty() || stops.back() != kOthers) {
                stops << kOthers;
            }
        }
        ASSERT_EQ(QApplication::focusWidget(), start) << "Tab came not round";
        EXPECT_EQ(stops.join(u' ').toStdString(), c.stops.join(u' ').toStdString());
        for (const QString& name : shown) {
            EXPECT_TRUE(stops.contains(name)) << name.toStdString() << " is shown but no Tab stop";
        }

        // Space on each stop against a click on it.
        e.Take();
        for (QWidget* w : stopWidgets) {
            SCOPED_TRACE(KeysFixture::StopName(w).toStdString());
            const auto space = [&] {
                w->setFocus(Qt::TabFocusReason);
                EXPECT_TRUE(w->hasFocus());
                QTest::keyClick(w, Qt::Key_Space);
                return e.Take();
            };
            const auto click = [&] {
                QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
                return e.Take();
            };
            const std::string bySpace = space();
            const std::string byClick = click();
            EXPECT_EQ(click(), bySpace);
            EXPECT_EQ(space(), byClick);
        }
    }
}

} // namespace
