#include "EqRig.h"
#include "controls/Controls.h"
#include "editors/eq/CurveDragEditor.h"
#include "model/Channels.h"
#include "model/ValueCodes.h"
#include "plot/PanelLayout.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"
#include "support/ChannelNumbers.h"

#include <cmath>
#include <optional>

#include <QApplication>
#include <QMouseEvent>

namespace {

using Frame = EqSinkHost::Frame;

// Out2 with bands 1 to 3 apart (band 2 cut by 6 dB), the high-pass at 100 Hz and the low-pass at
// 10 kHz, its panel laid out offscreen, band 1 selected.
struct DragRig : EqRig {
    LMyFFTDrawHpLp6dB* panel = nullptr;

    DragRig() {
        const uint16_t freqs[] = {HzCode(300), HzCode(1000), HzCode(3000)};
        for (int b = 0; b < 3; ++b) {
            PeqBand band;
            band.freq = freqs[b];
            band.gain = static_cast<uint16_t>(DbToEqGainCode(b == 1 ? -6.0 : 3.0));
            model.SetPeqBand(Out2, b, band, 0);
        }
        model.SetHighPass(Out2, CrossoverFilters{HzCode(100), 0, 3, 0});
        model.SetLowPass(Out2, CrossoverFilters{HzCode(100), HzCode(10000), 3, 3});
        panel = Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawOut2"));
        panel->resize(760, 300);
        panel->Paint();
        editors.ShowUnitImage();
        host.frames.clear();
    }
    static uint16_t HzCode(double hz) { return static_cast<uint16_t>(HzToFreqCode(hz)); }

    // Where the plot area begins on the panel.
    QPoint Origin() const {
        const PageRect plot = panel->GetPageRect(PlotPage);
        return {plot.left, plot.top};
    }
    // Where marker h lies in panel pixels, at the level `gain`.
    QPoint At(int h, double gain) const {
        const double y = Origin().y() + (18.0 - gain) / 36.0 * panel->GetPlotHeight();
        return {Origin().x() + panel->GetBlockPos(h).x(), static_cast<int>(std::lround(y))};
    }
    // Pixel of a level in dB (a little inside it, so that truncation keeps it).
    int LevelY(double gain) const {
        return static_cast<int>(Origin().y() + (18.0 - gain) / 36.0 * panel->GetPlotHeight());
    }
    // Where the panel's picture shows the red marker of band 1 near `near`: the box around its red
    // pixels (the curve's translucent fill may tint some of them).
    std::optional<QRect> RedDotNear(QPoint near) const {
        const QImage& image = panel->GetFrontPage();
        QRect box;
        for (int y = near.y() - 12; y <= near.y() + 12; ++y) {
            for (int x = near.x() - 12; x <= near.x() + 12; ++x) {
                if (!image.rect().contains(x, y)) {
                    continue;
                }
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        if (box.width() < 6 || box.height() < 6) {
            return std::nullopt;
        }
        return box;
    }
    static QPointF Middle(const QRect& box) {
        return {box.left() + (box.width() - 1) / 2.0, box.top() + (box.height() - 1) / 2.0};
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, LMyFFTDrawHpLp6dB* to = nullptr) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(to != nullptr ? to : panel, &event);
    }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        Send(QEvent::MouseButtonPress, at, button);
    }
    void Move(QPoint at) { Send(QEvent::MouseMove, at, Qt::LeftButton); }
    void Release(QPoint at) { Send(QEvent::MouseButtonRelease, at, Qt::LeftButton); }
    int Handle() const { return editors.Context().dragHandle; }
};

TEST(CurveDrag, PressPicksTheHandleUnderThePointer) {
    DragRig rig;
    const struct Case {
        const char* what;
        int marker; // whose position is pressed
        double level;
        Qt::MouseButton button;
        int handle;
    } cases[] = {
        {"band 1", 0, 3.0, Qt::LeftButton, 0},
        {"band 2 below 0 dB", 1, -6.0, Qt::LeftButton, 1},
        {"band 3", 2, 3.0, Qt::LeftButton, 2},
        {"high-pass corner", 31, 0.0, Qt::LeftButton, 31},
        {"low-pass corner", 32, 0.0, Qt::LeftButton, 32},
        {"band 1 with the right button", 0, 3.0, Qt::RightButton, -1},
        {"above band 3", 2, 9.0, Qt::LeftButton, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.Press(rig.At(c.marker, c.level), c.button);
        EXPECT_EQ(rig.Handle(), c.handle);
        rig.Release(rig.At(c.marker, c.level));
        EXPECT_EQ(rig.Handle(), -1);
    }
    // A grabbed band becomes the selected band; a press beside every marker sends nothing.
    rig.Press(rig.At(2, 3.0));
    EXPECT_TRUE(rig.Find<BitmapButton>(QStringLiteral("rzbEq3Out2"))->IsDown());
    EXPECT_EQ(rig.Find<TMyPEQType8>(QStringLiteral("peqPeqOut2"))->GetNowIndex(), 2);
    rig.Release(rig.At(2, 3.0));
    EXPECT_TRUE(rig.host.frames.empty());
}

// Band 1 (drawn in red) is grabbed across its whole drawn dot, and a dragged band is drawn under
// the pointer: the pointer is measured from where the panel draws its plot.
TEST(CurveDrag, AMarkerIsGrabbedWhereItIsDrawnAndFollowsThePointer) {
    DragRig rig;
    rig.panel->UpdateCurvePage();
    const std::optional<QRect> dot = rig.RedDotNear(rig.At(0, 3.0));
    ASSERT_TRUE(dot);
    const QPoint centre = DragRig::Middle(*dot).toPoint();
    // From the dot's second pixel on the left to its second on the right.
    for (const int x : {dot->left() + 1, centre.x(), dot->right() - 1}) {
        rig.Press(QPoint(x, centre.y()));
        EXPECT_EQ(rig.Handle(), 0) << x - centre.x();
        rig.Release(QPoint(x, centre.y()));
    }
    // The hover cross shows over the dot's middle.
    rig.Move(centre);
    EXPECT_EQ(rig.panel->cursor().shape(), Qt::CrossCursor);

    rig.Press(centre);
    ASSERT_EQ(rig.Handle(), 0);
    // The pointer on the pixels of frequency codes and levels, left and right, up and down (at or
    // above 0 dB: a band below 0 dB lies 1 dB under the pointer by design).
    const struct Target {
        double hz;
        double gain;
    } targets[] = {{1000.0, 6.0}, {120.0, 1.5}, {5000.0, 9.0}, {400.0, 0.0}};
    for (const Target& t : targets) {
        const double point = 4096.0 * std::log10(FreqCodeToHz(HzToFreqCode(t.hz))) / std::log10(48000.0);
        const QPoint at(rig.Origin().x() + static_cast<int>(rig.panel->ScreenX(point)),
                        rig.Origin().y() + static_cast<int>(std::lround(rig.panel->ScreenY(t.gain))));
        rig.Move(at);
        rig.editors.Drag().tmMouseEqCurveTimer();
        const std::optional<QRect> now = rig.RedDotNear(at);
        ASSERT_TRUE(now) << t.hz;
        EXPECT_LE(std::abs(DragRig::Middle(*now).x() - at.x()), 1.0) << t.hz;
        EXPECT_LE(std::abs(DragRig::Middle(*now).y() - at.y()), 1.0) << t.hz;
    }
    rig.Release(centre);
}

TEST(CurveDrag, HoverShowsACrossOnlyOverAMarker) {
    DragRig rig;
    rig.Move(rig.At(0, 3.0) + QPoint(1, 0));
    EXPECT_EQ(rig.panel->cursor().shape(), Qt::CrossCursor);
    rig.Move(QPoint(rig.At(0, 3.0).x(), rig.LevelY(-10.0)));
    EXPECT_EQ(rig.panel->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(rig.host.frames.empty());
}

TEST(CurveDrag, ScriptedBandDragSendsEachStepAndTheCurveFollows) {
    DragRig rig;
    const QPoint start = rig.At(0, 3.0);
    rig.Press(start);
    ASSERT_EQ(rig.Handle(), 0);
    rig.host.frames.clear();
    const QPoint steps[] = {start + QPoint(20, 0), start + QPoint(40, -10), start + QPoint(40, -10),
                            start + QPoint(60, -20)};
    for (const QPoint& at : steps) {
        rig.Move(at);
    }
    // A repeated position is dropped: three steps, each sent at once, none appended.
    ASSERT_EQ(rig.host.frames.size(), 3u);
    for (const Frame& f : rig.host.frames) {
        EXPECT_EQ(f.command, cmd::kPeq);
        EXPECT_FALSE(f.append);
    }
    const PeqBand sent = rig.model.GetPeqBand(Out2, 0);
    EXPECT_GT(sent.freq, DragRig::HzCode(300));
    EXPECT_GT(sent.gain, DbToEqGainCode(3.0));
    auto* table = rig.Find<TMyPEQType8>(QStringLiteral("peqPeqOut2"));
    EXPECT_EQ(table->GetFreqStep(0) + kFreqCodeKHz, sent.freq);
    EXPECT_EQ(table->GetGainStep(0) + kEqGainCodeZero, sent.gain);

    // The redraw timer puts the last step on the sliders, boxes and curve.
    ASSERT_TRUE(rig.editors.Context().MouseEqCurveTimer().IsEnabled());
    rig.editors.Drag().tmMouseEqCurveTimer();
    EXPECT_EQ(rig.Find<Slider>(QStringLiteral("isEqFreqOut2"))->GetPosition(), sent.freq);
    EXPECT_EQ(rig.Find<Slider>(QStringLiteral("isEqGainOut2"))->GetPosition(), sent.gain);
    EXPECT_NEAR(rig.editors.Context().Plots(Out2)->Section(0).GetFreq(), FreqCodeToHz(sent.freq), 0.01);

    rig.Release(steps[3]);
    rig.host.frames.clear();
    rig.Move(steps[3] + QPoint(30, 0));
    EXPECT_TRUE(rig.host.frames.empty());
}

TEST(CurveDrag, DragStopsAtEachEnd) {
    const struct Case {
        const char* what;
        int marker;
        double level;
        int dx, dy;
        int freqCode;
        double gain;
    } cases[] = {
        {"band to the top left", 0, 3.0, -2000, -2000, 0, 12.0},
        {"band to the bottom right", 0, 3.0, 2000, 2000, 300, -12.0},
        {"cut band to the bottom", 1, -6.0, 0, 2000, -1, -12.0},
        {"high-pass to the far left", 31, 0.0, -2000, 500, 0, 0.0},
        {"low-pass to the far right", 32, 0.0, 2000, -500, 300, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragRig rig;
        const QPoint start = rig.At(c.marker, c.level);
        rig.Press(start);
        ASSERT_EQ(rig.Handle(), c.marker);
        rig.Move(start + QPoint(c.dx, c.dy));
        if (c.marker < 31) {
            const PeqBand band = rig.model.GetPeqBand(Out2, c.marker);
            if (c.freqCode >= 0) {
                EXPECT_EQ(band.freq, c.freqCode);
            }
            EXPECT_EQ(band.gain, DbToEqGainCode(c.gain));
        } else {
            const CrossoverFilters f = rig.model.GetFilters(Out2);
            EXPECT_EQ(c.marker == 31 ? f.hpFreq : f.lpFreq, c.freqCode);
        }
        rig.Release(start);
    }
}

TEST(CurveDrag, CornerDragSendsTheFilterAndReleasesTheSelectedBand) {
    DragRig rig;
    const QPoint start = rig.At(31, 0.0);
    rig.Press(start);
    ASSERT_EQ(rig.Handle(), 31);
    rig.host.frames.clear();
    auto* box = rig.Find<ValueBox>(QStringLiteral("cvdLowCutFreqOut2"));
    rig.Move(start + QPoint(30, 40)); // the level is ignored
    const CrossoverFilters f = rig.model.GetFilters(Out2);
    EXPECT_GT(f.hpFreq, DragRig::HzCode(100));
    EXPECT_EQ(f.hpSlope, 3);
    ASSERT_FALSE(rig.host.frames.empty());
    for (const Frame& frame : rig.host.frames) {
        EXPECT_EQ(frame.command, cmd::kHighPass);
        EXPECT_EQ(frame.data, (std::vector<uint8_t>{Out2, static_cast<uint8_t>(f.hpFreq), 0, 3}));
    }
    EXPECT_EQ(rig.Find<Slider>(QStringLiteral("isLowCutFreqOut2"))->GetPosition(), f.hpFreq);
    EXPECT_FALSE(rig.Find<BitmapButton>(QStringLiteral("rzbEq1Out2"))->IsDown());
    // The box's text, as drawn with the window's look: green while dragged, its own colour after.
    const auto showsText = [box](QRgb colour) {
        const QImage image = box->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(showsText(qRgb(0x00, 0x80, 0x00)));
    rig.Release(start);
    EXPECT_FALSE(showsText(qRgb(0x00, 0x80, 0x00)));
    EXPECT_TRUE(showsText(qRgb(0x93, 0xD1, 0xFF)));
}

TEST(CurveDrag, TheGainOverviewsStartNoDrag) {
    DragRig rig;
    auto* overview = rig.Find<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDrawGainOut"));
    overview->resize(760, 300);
    overview->Paint();
    for (int x = 0; x < 200; x += 3) {
        rig.Send(QEvent::MouseButtonPress, QPoint(x, 150), Qt::LeftButton, overview);
        rig.Send(QEvent::MouseMove, QPoint(x + 1, 140), Qt::LeftButton, overview);
        EXPECT_EQ(rig.Handle(), -1) << x;
        rig.Send(QEvent::MouseButtonRelease, QPoint(x + 1, 140), Qt::LeftButton, overview);
    }
    EXPECT_TRUE(rig.host.frames.empty());
}

} // namespace
