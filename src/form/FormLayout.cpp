/*
 * Turns an outer window size into a list of name, property and value entries and applies them to
 * the built form. ComputeFormLayout adds heights and tops only when the window is at least the
 * base height, and lefts and widths only when it is at least the base width. Each value is a
 * FormGeometry design value grown by dx, dy or a fraction of them. ApplyFormLayout resizes the
 * form root, applies the entries by control name in order, places the delay markers on the new
 * line widths and repaints the page area. ResizeMainForm also sets the scroll bar policy for the
 * size.
 */
#include "form/FormLayout.h"

#include "controls/Controls.h"
#include "form/DelayPageBuilder.h"
#include "form/FormGeometry.h"
#include "form/FormNames.h"
#include "model/Channels.h"

#include <array>
#include <cstdint>

#include <QScrollArea>
#include <QWidget>

namespace {

using P = LayoutProperty;
using namespace formgeo;

// These page names are appended to prefixes such as rzgFft and rzgParam; the loops compare them as
// text to add each page's own entries.
constexpr std::array<const char*, 7> kFunctionPages = {"Gain", "Delay", "Comp",  "Limit",
                                                       "Gate", "Geq",   "Matrix"};
// Index b here also indexes kMatrixInBlockLefts and sets the share (b + 2) / 8 of u that the block
// moves by.
constexpr std::array<const char*, 6> kInputBlocks = {"Gain", "Gate", "Geq", "Peq", "HpLp", "Delay"};
// Index b here also indexes kMatrixOutBlockLefts and sets the share (b + 1) / 9 of u that the
// block moves by.
constexpr std::array<const char*, 6> kOutputBlocks = {"Peq", "Gain", "Comp", "Phase", "Delay", "Mute"};

using Entries = std::vector<LayoutEntry>;

QString L(const char* text) {
    return QString::fromLatin1(text);
}

// OutName(3) gives "Out3"; outputs count from 1 here, while their channel index in the loops is n
// + 1.
QString OutName(int n) {
    return QStringLiteral("Out") + QString::number(n);
}

// Table A: heights and tops, page by page.
void AddHeights(Entries& entries, int dy) {
    const auto add = [&entries](const QString& name, P property, int value) {
        entries.push_back({name, property, value});
    };
    // Boxes grow by the whole dy and parameter boxes move down by it, so the gap between the two
    // stays. At dy = 90 a curve box goes from 284 to 374 and the parameter box top from 292 to
    // 382.
    const int curveHeight = dy + kCurveBox.height();
    const int paramTop = dy + kParamBox.top();
    const int panelHeight = dy + kCurvePanel.height();
    const int meterPanelHeight = dy + kMeterPanelHeight;
    const int chartHeight = dy + kCompChart.height();
    const auto pageBoxes = [&](const QString& page) {
        add(QStringLiteral("rzgFft") + page, P::Height, curveHeight);
        add(QStringLiteral("rzgParam") + page, P::Top, paramTop);
    };
    // ch == kPageMeter selects the page's own meter, which is named with "Out" instead of a
    // channel suffix and uses the page tops. Bars grow by 8/9 of dy and move down by 1/9, and
    // scale label k moves by (k + 1)/9, so the nine labels stay spread along the bar. At dy = 90
    // the page bar top is 10 + 43 = 53, its height is 80 + 185 = 265, and the last label top is 90
    // + 208 = 298.
    const auto outputMeters = [&](const QString& kind, int ch) {
        const bool page = ch == kPageMeter;
        const QString end = kind + (page ? QStringLiteral("Out") : Suffix(ch));
        add(QStringLiteral("plLevel") + end, P::Height, meterPanelHeight);
        // Multiplying before dividing loses less than one pixel to integer rounding.
        add(QStringLiteral("pbLevel") + end, P::Height, (8 * dy) / 9 + kOutputBarHeight);
        add(QStringLiteral("pbLevel") + end, P::Top, dy / 9 + (page ? kPageBarTop : kChannelBarTop));
        add(QStringLiteral("pbLimit") + end, P::Height, dy / 9 + kLampHeight);
        const auto& tops = page ? kPageScaleTops : kChannelScaleTops;
        for (int k = 0; k < kScaleLabelCount; ++k) {
            add(OutputScaleName(k, kind, ch), P::Top, ((k + 1) * dy) / 9 + tops[static_cast<std::size_t>(k)]);
        }
    };
    // Same spreading as outputMeters, but with the gate bar and gate tops. The page meter here is
    // the one named GateIn.
    const auto gateMeters = [&](int ch) {
        const bool page = ch == kPageMeter;
        add(page ? QStringLiteral("plLevelGateIn") : ChannelName(u"plLevelGate", ch), P::Height,
            meterPanelHeight);
        const QString bar = page ? QStringLiteral("pbLevelGateIn") : ChannelName(u"pbLevelGate", ch);
        add(bar, P::Height, (8 * dy) / 9 + kGateBarHeight);
        add(bar, P::Top, dy / 9 + kGateBarTop);
        for (int k = 0; k < kScaleLabelCount; ++k) {
            add(GateScaleName(k, ch), P::Top,
                ((k + 1) * dy) / 9 + kGateScaleTops[static_cast<std::size_t>(k)]);
        }
    };

    add(QStringLiteral("rzgMain"), P::Height, dy + kPageArea.height());
    for (const char* page : kFunctionPages) {
        pageBoxes(L(page));
        const QString name = L(page);
        // Only these pages get panel entries; Geq gets only its page boxes.
        if (name == QLatin1String("Gain")) {
            add(QStringLiteral("fftDrawGainIn"), P::Height, panelHeight);
            add(QStringLiteral("fftDrawGainOut"), P::Height, panelHeight);
        } else if (name == QLatin1String("Delay")) {
            add(QStringLiteral("plFftDelayIn"), P::Height, dy + kDelayPanelIn.height());
            add(QStringLiteral("plFftDelayOut"), P::Height, dy + kDelayPanelOut.height());
        } else if (name == QLatin1String("Comp") || name == QLatin1String("Limit")) {
            // Gives ipComp or ipLimit, and the page meters plLevelCompOut or plLevelLimitOut.
            add(QStringLiteral("ip") + name, P::Height, chartHeight);
            outputMeters(name, kPageMeter);
        } else if (name == QLatin1String("Gate")) {
            add(QStringLiteral("ipGate"), P::Height, chartHeight);
            gateMeters(kPageMeter);
        } else if (name == QLatin1String("Matrix")) {
            // The paint box moves down by a ninth of dy and grows by the whole dy.
            add(QStringLiteral("pbMatrix"), P::Top, dy / 9 + kMatrixPaintBox.top());
            add(QStringLiteral("pbMatrix"), P::Height, dy + kMatrixPaintBox.height());
        }
    }
    for (int i = 0; i < kInputCount; ++i) {
        const QString tail = ChannelTail(i);
        add(ChannelName(u"rzgFftGeq", i), P::Height, curveHeight);
        add(ChannelName(u"fftDrawGeq", i), P::Height, panelHeight);
        add(ChannelName(u"rzgFft", i), P::Height, curveHeight);
        add(ChannelName(u"fftDraw", i), P::Height, panelHeight);
        add(ChannelName(u"rzgParam", i), P::Top, paramTop);
        // Each input row moves down by one more quarter of dy than the row above, on a 91-pixel
        // pitch. dy / 4 is truncated before it is multiplied. With dy = 80, input 1 gets base 40 +
        // 91 = 131 and its marker top 182.
        const int delayBase = (dy / 4) * (i + 1) + 91 * i;
        add(QStringLiteral("imDelayIn") + tail, P::Top, delayBase + 51);
        add(QStringLiteral("lbDelayLineIn") + tail, P::Top, delayBase + 41);
        add(QStringLiteral("lbDelayShowIn") + tail, P::Top, delayBase + 57);
        // Routing input rows use the same quarters of dy on a 120-pixel pitch.
        add(QStringLiteral("plMatrixIn") + tail, P::Top, (dy / 4) * (i + 1) + 120 * i + 70);
        // Each input also has its own gate meter panel.
        gateMeters(i);
    }
    for (int n = 1; n <= kOutputCount; ++n) {
        const int ch = n + 1;
        add(ChannelName(u"rzgFft", ch), P::Height, curveHeight);
        add(ChannelName(u"fftDraw", ch), P::Height, panelHeight);
        add(ChannelName(u"rzgParam", ch), P::Top, paramTop);
        // Output delay rows spread dy in sevenths on a 36-pixel pitch. With dy = 70, Out2's row
        // top is 20 + 36 + 8 = 64.
        const int delayTop = (dy / 7) * n + 36 * (n - 1) + 8;
        add(QStringLiteral("imDelay") + OutName(n), P::Top, delayTop);
        add(QStringLiteral("lbDelayLine") + OutName(n), P::Top, delayTop);
        add(QStringLiteral("lbDelayShow") + OutName(n), P::Top, delayTop + 6);
        // Each output has a meter panel on the compressor page and another on the limiter page,
        // with the same vertical values.
        outputMeters(QStringLiteral("Comp"), ch);
        add(QStringLiteral("plMatrix") + OutName(n), P::Top, (dy / 7) * n + 40 * (n - 1) + 30);
        outputMeters(QStringLiteral("Limit"), ch);
    }
    // The upper pictures grow by dy and the lower ones start dy lower, so the lower ones still
    // begin where the upper ones end.
    add(QStringLiteral("imRightUpBase"), P::Height, dy + kBaseSplit);
    add(QStringLiteral("imLeftUpBase"), P::Height, dy + kBaseSplit);
    add(QStringLiteral("imRightDownBase"), P::Top, dy + kBaseSplit);
    add(QStringLiteral("imLeftDownBase"), P::Top, dy + kBaseSplit);
    // The preset bar moves down by the whole dy, keeping its place over the page area's bottom
    // edge.
    add(QStringLiteral("rzgPreset"), P::Top, dy + kPresetBar.top());
}

// Table B: lefts and widths, page by page.
void AddWidths(Entries& entries, int dx) {
    const auto add = [&entries](const QString& name, P property, int value) {
        entries.push_back({name, property, value});
    };
    // u is the third of dx that the routing page grows by; its blocks move by further fractions of
    // u. With dx = 240, u = 80.
    const int u = dx / 3;
    const int curveWidth = dx + kCurveBox.width();
    // Parameter boxes keep their width and move right by half dx, so they stay centred under the
    // curve boxes, which widen by the whole dx.
    const int paramLeft = dx / 2 + kParamBox.left();
    const int panelWidth = dx + kCurvePanel.width();
    const auto pageBoxes = [&](const QString& page) {
        add(QStringLiteral("rzgFft") + page, P::Width, curveWidth);
        add(QStringLiteral("rzgParam") + page, P::Left, paramLeft);
    };
    // Equaliser header buttons move by the whole dx and so keep their distance to the right edge.
    // The graphic-equaliser set has only bypass and reset, with Geq in their names.
    const auto eqButtons = [&](int ch, bool geq) {
        const QString stem = geq ? QStringLiteral("Geq") : QString();
        add(QStringLiteral("vrbEqBypass") + stem + Suffix(ch), P::Left, dx + kEqBypassLeft);
        add(QStringLiteral("vrbEqReset") + stem + Suffix(ch), P::Left, dx + kEqResetLeft);
        if (!geq) {
            add(QStringLiteral("vrbEqShowAll") + Suffix(ch), P::Left, dx + kEqShowAllLeft);
        }
    };

    add(QStringLiteral("rzbMenuLink"), P::Left, dx + kLinkButton.left());
    add(QStringLiteral("rzgFunction"), P::Width, dx + kFunctionBar.width());
    add(QStringLiteral("rzgMain"), P::Width, dx + kPageArea.width());
    for (const char* page : kFunctionPages) {
        pageBoxes(L(page));
        const QString name = L(page);
        if (name == QLatin1String("Gain")) {
            // The gain page's two panels each widen by half dx, and the output panel moves right
            // by the same half, so the pair fills the wider box.
            add(QStringLiteral("fftDrawGainIn"), P::Width, dx / 2 + kGainPanelIn.width());
            add(QStringLiteral("fftDrawGainOut"), P::Width, dx / 2 + kGainPanelOut.width());
            add(QStringLiteral("fftDrawGainOut"), P::Left, dx / 2 + kGainPanelOut.left());
            add(QStringLiteral("rzgFftShowChIn"), P::Left, dx / 2 + kGainShowGroupLeftIn);
            add(QStringLiteral("rzgFftShowChOut"), P::Left, dx + kGainShowGroupLeftOut);
            add(QStringLiteral("lbFftGainOut"), P::Left, dx / 2 + kGainOutLabelLeft);
        } else if (name == QLatin1String("Delay")) {
            // The delay panels and their labels share the extra width in the same way as the gain
            // panels.
            add(QStringLiteral("plFftDelayIn"), P::Width, dx / 2 + kDelayPanelIn.width());
            add(QStringLiteral("lbFftDelayIn"), P::Width, dx / 2 + kDelayPanelIn.width());
            add(QStringLiteral("plFftDelayOut"), P::Width, dx / 2 + kDelayPanelOut.width());
            add(QStringLiteral("plFftDelayOut"), P::Left, dx / 2 + kDelayPanelOut.left());
            add(QStringLiteral("lbFftDelayOut"), P::Width, dx / 2 + kDelayPanelOut.width());
            add(QStringLiteral("lbFftDelayOut"), P::Left, dx / 2 + kDelayPanelOut.left());
        } else if (name == QLatin1String("Comp")) {
            add(QStringLiteral("ipComp"), P::Width, dx + kCompChart.width());
            add(QStringLiteral("lbCompName"), P::Width, dx + kCompTitleWidth);
            // The page's own meter stands right of the chart: it moves with the chart's right edge,
            // as the channel meters beside it do, instead of being covered by the wider chart.
            add(QStringLiteral("plLevelCompOut"), P::Left, dx + kCompPageMeterPanel.left());
        } else if (name == QLatin1String("Limit")) {
            add(QStringLiteral("ipLimit"), P::Width, dx + kCompChart.width());
            add(QStringLiteral("lbLimitName"), P::Width, dx + kLimitTitleWidth);
            add(QStringLiteral("plLevelLimitOut"), P::Left, dx + kCompPageMeterPanel.left());
        } else if (name == QLatin1String("Gate")) {
            add(QStringLiteral("ipGate"), P::Width, dx + kGateChart.width());
            add(QStringLiteral("lbGateName"), P::Width, dx + kGateTitleWidth);
            add(QStringLiteral("plLevelGateIn"), P::Left, dx + kGatePageMeterPanel.left());
        }
    }
    // The paint box moves right and widens by u.
    add(QStringLiteral("pbMatrix"), P::Left, u + kMatrixPaintBox.left());
    add(QStringLiteral("pbMatrix"), P::Width, u + kMatrixPaintBox.width());

    for (int i = 0; i < kInputCount; ++i) {
        const QString tail = ChannelTail(i);
        add(ChannelName(u"rzgFftGeq", i), P::Width, curveWidth);
        add(ChannelName(u"fftDrawGeq", i), P::Width, panelWidth);
        eqButtons(i, true);
        add(ChannelName(u"rzgFft", i), P::Width, curveWidth);
        add(ChannelName(u"rzgParam", i), P::Left, paramLeft);
        add(ChannelName(u"fftDraw", i), P::Width, panelWidth);
        add(ChannelName(u"rzgFftShowCh", i), P::Left, dx / 2 + kShowGroupLeftInput);
        eqButtons(i, false);
        add(QStringLiteral("lbDelayLineIn") + tail, P::Width, dx / 2 + kDelayLineWidth);
        // Input gate meters move with the right edge, 53 apart: at dx = 0, input 0's panel is at
        // 979 and input 1's at 1032.
        add(ChannelName(u"plLevelGate", i), P::Left, dx + kGateMeterPanelLeft + kGateMeterPanelStep * i);
        add(QStringLiteral("plMatrixIn") + tail, P::Width, u + kMatrixInWidth);
        // Name labels and their shape move by u/8 and widen by u/7.
        for (const char* label : {"lbMatrixNameIn", "lbMatrixChNameIn"}) {
            add(L(label) + tail, P::Width, u / 7 + kMatrixInNameWidth);
            add(L(label) + tail, P::Left, u / 8);
        }
        add(QStringLiteral("spMatrixNameIn") + tail, P::Width, u / 7 + kMatrixInNameShapeWidth);
        add(QStringLiteral("spMatrixNameIn") + tail, P::Left, u / 8);
        // With u = 80, block b = 0 (Gain) moves by 20 to 97 and block b = 5 (Delay) by 70 to 432;
        // each widens by 80/7 = 11.
        for (std::size_t b = 0; b < kInputBlocks.size(); ++b) {
            const int k = static_cast<int>(b) + 2;
            for (const char* prefix : {"lbMatrix", "spMatrix"}) {
                const QString name = L(prefix) + L(kInputBlocks[b]) + QStringLiteral("In") + tail;
                add(name, P::Width, u / 7 + kMatrixBlockWidth);
                add(name, P::Left, (k * u) / 8 + kMatrixInBlockLefts[b]);
            }
        }
    }
    for (int n = 1; n <= kOutputCount; ++n) {
        const int ch = n + 1;
        const QString out = OutName(n);
        add(ChannelName(u"rzgFft", ch), P::Width, curveWidth);
        add(ChannelName(u"rzgParam", ch), P::Left, paramLeft);
        add(ChannelName(u"fftDraw", ch), P::Width, panelWidth);
        add(ChannelName(u"rzgFftShowCh", ch), P::Left, dx / 2 + kShowGroupLeftOutput);
        eqButtons(ch, false);
        add(QStringLiteral("lbDelayLine") + out, P::Width, dx / 2 + kDelayLineWidth);
        // Output meters follow the chart's right edge by the whole dx, 64 apart; at dx = 0, Out3's
        // panel is at 700 + 128 = 828. The compressor and limiter panels of an output share this
        // left.
        const int meterLeft = dx + kOutputMeterPanelLeft + kOutputMeterPanelStep * (n - 1);
        add(ChannelName(u"plLevelComp", ch), P::Left, meterLeft);
        add(ChannelName(u"plLevelLimit", ch), P::Left, meterLeft);
        // The row moves by two thirds of dx and widens by u, a third, so its right edge moves by
        // about the whole dx.
        add(QStringLiteral("plMatrix") + out, P::Left, (2 * dx) / 3 + kMatrixOutLeft);
        add(QStringLiteral("plMatrix") + out, P::Width, u + kMatrixOutWidth);
        for (const char* prefix : {"lbMatrixXover", "spMatrixXover"}) {
            add(L(prefix) + out, P::Width, u / 8 + kMatrixBlockWidth);
            add(L(prefix) + out, P::Left, kMatrixOutXoverLeft);
        }
        // With u = 90, output block b = 0 (Peq) moves by 10 and block b = 5 (Mute) by 60, and each
        // widens by u/8 = 11.
        for (std::size_t b = 0; b < kOutputBlocks.size(); ++b) {
            const int k = static_cast<int>(b) + 1;
            for (const char* prefix : {"lbMatrix", "spMatrix"}) {
                const QString name = L(prefix) + L(kOutputBlocks[b]) + out;
                add(name, P::Width, u / 8 + kMatrixBlockWidth);
                add(name, P::Left, (k * u) / 9 + kMatrixOutBlockLefts[b]);
            }
        }
        // Name labels move by seven ninths of u, past all six blocks.
        add(QStringLiteral("lbMatrixNameOut") + QString::number(n), P::Width, u / 8 + kMatrixOutNameWidth);
        add(QStringLiteral("lbMatrixNameOut") + QString::number(n), P::Left,
            (7 * u) / 9 + kMatrixOutNameLeft);
        add(QStringLiteral("lbMatrixChNameOut") + QString::number(n), P::Width, u / 8 + kMatrixOutNameWidth);
        add(QStringLiteral("lbMatrixChNameOut") + QString::number(n), P::Left,
            (7 * u) / 9 + kMatrixOutChNameLeft);
        add(QStringLiteral("spMatrixNameOut") + QString::number(n), P::Width,
            u / 8 + kMatrixOutNameShapeWidth);
        add(QStringLiteral("spMatrixNameOut") + QString::number(n), P::Left,
            (7 * u) / 9 + kMatrixOutNameShapeLeft);
    }
    add(QStringLiteral("imRightUpBase"), P::Left, dx + kRightBaseLeft);
    add(QStringLiteral("imRightDownBase"), P::Left, dx + kRightBaseLeft);
    add(QStringLiteral("imLeftUpBase"), P::Width, dx + kLeftBaseWidth);
    add(QStringLiteral("imLeftDownBase"), P::Width, dx + kLeftBaseWidth);
    // The preset bar moves by half dx; its width is not laid out, so it stays centred.
    add(QStringLiteral("rzgPreset"), P::Left, dx / 2 + kPresetBar.left());
}

// Changes one coordinate and keeps the other three as the widget has them, so separate Left and
// Width entries for one control combine.
void Apply(QWidget& widget, LayoutProperty property, int value) {
    switch (property) {
    case P::Left:
        widget.move(value, widget.y());
        break;
    case P::Top:
        widget.move(widget.x(), value);
        break;
    case P::Width:
        widget.resize(value, widget.height());
        break;
    case P::Height:
        widget.resize(widget.width(), value);
        break;
    }
}

// Each delay marker stands where its slider's position puts it on its line, whatever width the
// layout gave the line; its time label follows it. False, with the name, at a missing control.
bool PlaceDelayMarkers(QWidget& root, QString& missing) {
    // Input channels use "In" and output channels "Out" before their tail. Each lookup runs only
    // if the previous control was found, so the first missing name is the one reported.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const QString side = (IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out")) + ChannelTail(ch);
        const QString names[] = {QStringLiteral("isDelay") + side, QStringLiteral("lbDelayLine") + side,
                                 QStringLiteral("imDelay") + side, QStringLiteral("lbFftDelayTime") + side};
        auto* slider = FindControl<Slider>(&root, names[0]);
        auto* line = slider != nullptr ? FindControl<QWidget>(&root, names[1]) : nullptr;
        auto* marker = line != nullptr ? FindControl<QWidget>(&root, names[2]) : nullptr;
        auto* time = marker != nullptr ? FindControl<QWidget>(&root, names[3]) : nullptr;
        if (time == nullptr) {
            // Names the first control in the chain that was not found.
            missing = slider == nullptr   ? names[0]
                      : line == nullptr   ? names[1]
                      : marker == nullptr ? names[2]
                                          : names[3];
            return false;
        }
        // The marker travels over the line's width less 90 in proportion to the slider position.
        // The 64-bit product keeps position times span from overflowing int. A slider with maximum
        // 0 leaves the marker at its start. With line width 565, maximum 1000 and position 500,
        // span 475 gives 237 + 40 = 277.
        const int max = slider->GetMax();
        const std::int64_t span = static_cast<std::int64_t>(line->width()) - 90;
        const int left =
            max == 0 ? kDelayMarkerLeft
                     : static_cast<int>(static_cast<std::int64_t>(slider->GetPosition()) * span / max) +
                           kDelayMarkerLeft;
        marker->move(left, marker->y());
        // The time label is placed after the marker has moved, so it follows the marker's new
        // position.
        delaypage::PlaceTimeLabel(*time, *marker);
    }
    return true;
}

} // namespace

// A dimension below its base adds no entries and no form size, so ApplyFormLayout leaves those
// coordinates as they were; scrolling is on when either dimension is below base. A 1000 x 800
// window gives dy = 80, form height 753, only height and top entries, and autoScroll true.
FormLayout ComputeFormLayout(QSize windowSize) {
    FormLayout layout;
    const bool wide = windowSize.width() >= kBaseWindowWidth;
    const bool tall = windowSize.height() >= kBaseWindowHeight;
    layout.autoScroll = !wide || !tall;
    if (tall) {
        const int dy = windowSize.height() - kBaseWindowHeight;
        layout.extraHeight = dy;
        layout.formHeight = dy + kFormHeight;
        AddHeights(layout.entries, dy);
    }
    if (wide) {
        const int dx = windowSize.width() - kBaseWindowWidth;
        layout.formWidth = dx + kFormWidth;
        AddWidths(layout.entries, dx);
    }
    return layout;
}

// Names are compared without case and the first entry in order wins.
std::optional<int> FindLayoutValue(const FormLayout& layout, const QString& name, LayoutProperty property) {
    for (const LayoutEntry& entry : layout.entries) {
        if (entry.property == property && entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            return entry.value;
        }
    }
    return std::nullopt;
}

LayoutOutcome ApplyFormLayout(QWidget& formRoot, const FormLayout& layout) {
    // A dimension that is not laid out keeps the form root's current size.
    formRoot.resize(layout.formWidth.value_or(formRoot.width()),
                    layout.formHeight.value_or(formRoot.height()));
    for (const LayoutEntry& entry : layout.entries) {
        // The run stops at the first name not found; the entries before it stay applied.
        QWidget* widget = FindControl<QWidget>(&formRoot, entry.name);
        if (widget == nullptr) {
            return {false, entry.name};
        }
        Apply(*widget, entry.property, entry.value);
    }
    LayoutOutcome outcome;
    // The markers are placed after all entries, because they read the line widths the entries have
    // just set.
    if (!PlaceDelayMarkers(formRoot, outcome.missing)) {
        return outcome;
    }
    // One repaint of all pages. The page area is not hidden and shown again, as that would take the
    // focus away from a value box being typed into and run its exit handling.
    if (QWidget* pageArea = FindControl<QWidget>(&formRoot, u"rzgMain")) {
        pageArea->update();
    }
    outcome.completed = true;
    return outcome;
}

// The scroll bars are always off once both dimensions reach their base. Without a form widget, the
// outcome keeps its defaults: completed is false and missing is empty.
FormResize ResizeMainForm(QScrollArea& scroller, QSize windowSize) {
    FormResize result{ComputeFormLayout(windowSize), {}};
    const Qt::ScrollBarPolicy policy =
        result.layout.autoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    scroller.setHorizontalScrollBarPolicy(policy);
    scroller.setVerticalScrollBarPolicy(policy);
    if (QWidget* form = scroller.widget()) {
        result.outcome = ApplyFormLayout(*form, result.layout);
    }
    return result;
}
