/*
 * Shows and edits each channel's delay in samples on a slider, a value box, a time label and a
 * marker riding a dashed line, plus unit buttons shared by all channels. A slider change places
 * the marker in proportion to the slider's range, writes the text in the stored unit, stores the
 * samples and mirrors everything onto the link group. Dragging the marker sets the slider, and the
 * slider's handler does the rest. ShowImage sets sliders and markers from the model, then clicks
 * the stored unit's button, which writes every text.
 */
#include "editors/channel/DelayEditor.h"

#include "controls/BitmapButton.h"
#include "controls/ControlText.h"
#include "controls/Label.h"
#include "controls/Slider.h"
#include "controls/ValueBox.h"
#include "editors/EditorContext.h"
#include "editors/channel/LinkSync.h"
#include "form/DelayPageBuilder.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <QMouseEvent>
#include <QWidget>

namespace {

constexpr int kLineStart = 40;  // a marker at 0 samples
constexpr int kLineMargin = 90; // the line's width minus the marker's travel
constexpr int kPixelsPerDash = 6;
constexpr int kMaxDashes = 132;
constexpr int kHitReach = 15;      // half the marker: the zone around its centre that grabs it
constexpr int kMarkerCentre = 25;  // from a marker's left edge to its centre, in line coordinates
constexpr int kDragEndMargin = 75; // the pointer goes no further right than this before the end
constexpr double kSamplesPerMs = 96.0;

// The marker's zone, in the line's coordinates.
bool OnMarker(const QWidget& line, const QWidget& marker, QPoint point) {
    // For example, a marker at x 100 and a press at (80, mid-height) give |80 - 100 + 25| = 5,
    // which is under 15, so the press hits. The zone is 29 pixels square.
    return std::abs(point.x() - marker.x() + kMarkerCentre) < kHitReach &&
           std::abs(point.y() - line.height() / 2) < kHitReach;
}

} // namespace

// Unit 1 is metres, 2 is feet, and any other value is milliseconds. For example, 960 samples at 96
// per millisecond is shown as "10.000 ms". Metres scale that time by SpeedOfSound, and feet also
// by FeetPerMetre.
QString DelayText(int samples, int delayUnit) {
    const double ms = samples * (1.0 / kSamplesPerMs);
    switch (delayUnit) {
    case 1:
        return QString::asprintf("%4.3f m", samples * double(SpeedOfSound) * (1.0 / kSamplesPerMs) * 0.001);
    case 2:
        return QString::asprintf("%4.3f ft", samples * double(SpeedOfSound) * (1.0 / kSamplesPerMs) *
                                                 FeetPerMetre * 0.001);
    default:
        return QString::asprintf("%4.3f ms", ms);
    }
}

int ShownDelayUnit(int delayUnit) {
    // A stored unit code outside 0..kDelayUnitMax takes the nearer end, so it always names one of
    // the unit buttons Attach looks up.
    return std::clamp(delayUnit, 0, kDelayUnitMax);
}

int DelayMarkerLeft(int samples, int lineWidth, int maxSamples) {
    if (maxSamples <= 0) {
        return kLineStart;
    }
    const int64_t travel = static_cast<int64_t>(lineWidth) - kLineMargin;
    return kLineStart + static_cast<int>(static_cast<int64_t>(samples) * travel / maxSamples);
}

QString DelayDashes(int markerLeft) {
    // For example, a marker at 340 gives (340 - 40) / 6 = 50 dashes. A marker left of the start
    // gives none, and the count is capped at 132.
    return QString(std::clamp((markerLeft - kLineStart) / kPixelsPerDash, 0, kMaxDashes), QLatin1Char('-'));
}

void DelayEditor::Attach() {
    EditorContext& c = Context();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (auto* slider = c.Find<Slider>(ChannelName(u"isDelay", ch))) {
            slider->SetOnChange([this](Slider& sender) { DelayChange(sender); });
        }
        if (auto* line = c.Find<Label>(ChannelName(u"lbDelayLine", ch))) {
            line->SetOnMouseDown([this](Label& sender, const QMouseEvent& e) { LineMouseDown(sender, e); });
            line->SetOnMouseMove([this](Label& sender, const QMouseEvent& e) { LineMouseMove(sender, e); });
            line->SetOnMouseUp([this](Label& sender, const QMouseEvent& e) { LineMouseUp(sender, e); });
        }
    }
    for (int unit = 0; unit <= kDelayUnitMax; ++unit) {
        // UnitClick takes the unit from the button's Tag, so the unit shown and stored is the Tag,
        // not the number in the name.
        if (auto* button = c.Find<BitmapButton>(QStringLiteral("rzbUnit") + QString::number(unit))) {
            button->SetOnClick([this](BitmapButton& sender) { UnitClick(sender); });
        }
    }
}

void DelayEditor::ShowImage() {
    EditorContext& c = Context();
    const LUnitControl& model = c.Model();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        auto* slider = c.Find<Slider>(ChannelName(u"isDelay", ch));
        auto* marker = c.Find<QWidget>(ChannelName(u"imDelay", ch));
        auto* line = c.Find<QWidget>(ChannelName(u"lbDelayLine", ch));
        if (slider == nullptr || marker == nullptr || line == nullptr) {
            // A missing control ends the pass, so the unit step and the delay lines are skipped
            // too.
            return;
        }
        slider->SetPosition(model.GetDelay(ch));
        marker->move(DelayMarkerLeft(slider->GetPosition(), line->width(), slider->GetMax()), marker->y());
    }
    // The unit button's click writes every delay text; with UiUpdating set it stores and sends
    // nothing.
    const int shown = ShownDelayUnit(model.GetDelayUnit());
    auto* unit = c.Find<BitmapButton>(QStringLiteral("rzbUnit") + QString::number(shown));
    if (unit == nullptr) {
        return;
    }
    unit->SetDown(true);
    unit->Click();
    // The first view at start-up comes before the window's layout has placed the lines.
    if (!c.IsStarting()) {
        UpdateDelayLines();
    }
}

void DelayEditor::DelayChange(Slider& sender) {
    EditorContext& c = Context();
    // Slider positions set by ShowImage or by SyncLinkedDelay come back through here and return at
    // once.
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = sender.GetTag();
    if (!IsChannel(ch)) {
        return;
    }
    const int samples = sender.GetPosition();
    auto* box = c.Find<ValueBox>(ChannelName(u"cvdDelay", ch));
    auto* marker = c.Find<QWidget>(ChannelName(u"imDelay", ch));
    auto* line = c.Find<QWidget>(ChannelName(u"lbDelayLine", ch));
    auto* time = c.Find<Label>(ChannelName(u"lbFftDelayTime", ch));
    if (box == nullptr || marker == nullptr || line == nullptr || time == nullptr) {
        return;
    }
    const int left = DelayMarkerLeft(samples, line->width(), sender.GetMax());
    marker->move(left, marker->y());
    delaypage::PlaceTimeLabel(*time, *marker);
    const QString text = DelayText(samples, ShownDelayUnit(c.Model().GetDelayUnit()));
    box->SetText(text);
    time->SetCaption(text);
    c.Model().SetDelay(ch, static_cast<uint16_t>(samples));
    SyncLinkedDelay(ch, samples, left);
}

void DelayEditor::SyncLinkedDelay(int ch, int samples, int markerLeft) {
    EditorContext& c = Context();
    if (!IsChannel(ch)) {
        return;
    }
    // The guard keeps the group's slider moves out of DelayChange, so only the acting channel is
    // stored.
    UiUpdatingScope updating(c);
    const QString text = DelayText(samples, ShownDelayUnit(c.Model().GetDelayUnit()));
    const QString dashes = DelayDashes(markerLeft);
    // The text and dashes are worked out once for the whole group. A channel missing any of its
    // five controls ends the loop there.
    for (int k : LinkGroupChannels(c.Model(), ch)) {
        auto* slider = c.Find<Slider>(ChannelName(u"isDelay", k));
        auto* box = c.Find<ValueBox>(ChannelName(u"cvdDelay", k));
        auto* marker = c.Find<QWidget>(ChannelName(u"imDelay", k));
        auto* line = c.Find<Label>(ChannelName(u"lbDelayLine", k));
        auto* time = c.Find<Label>(ChannelName(u"lbFftDelayTime", k));
        if (slider == nullptr || box == nullptr || marker == nullptr || line == nullptr || time == nullptr) {
            return;
        }
        if (IsOutput(k)) {
            UpdateDelayLine(k);
        }
        slider->SetPosition(samples);
        marker->move(markerLeft, marker->y());
        delaypage::PlaceTimeLabel(*time, *marker);
        line->SetCaption(dashes);
        box->SetText(text);
        time->SetCaption(text);
    }
}

void DelayEditor::UnitClick(BitmapButton& sender) {
    EditorContext& c = Context();
    const int unit = sender.GetTag();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        auto* box = c.Find<ValueBox>(ChannelName(u"cvdDelay", ch));
        auto* slider = c.Find<Slider>(ChannelName(u"isDelay", ch));
        auto* time = c.Find<Label>(ChannelName(u"lbFftDelayTime", ch));
        if (box == nullptr || slider == nullptr || time == nullptr) {
            return; // the unit is then neither stored nor sent
        }
        const QString text = DelayText(slider->GetPosition(), unit);
        box->SetText(text);
        time->SetCaption(text);
    }
    // A click made while UiUpdating is set, such as the one in ShowImage, rewrites the texts but
    // stores no unit.
    if (!c.IsUiUpdating()) {
        c.Model().SetDelayUnit(static_cast<uint16_t>(unit));
    }
}

void DelayEditor::LineMouseDown(Label& sender, const QMouseEvent& event) {
    auto* marker = Context().Find<QWidget>(ChannelName(u"imDelay", sender.GetTag()));
    // A drag starts only when the press lands in the marker's zone; a press elsewhere on the line
    // does nothing.
    if (marker != nullptr && OnMarker(sender, *marker, event.position().toPoint())) {
        m_delayDragActive = true;
    }
}

void DelayEditor::LineMouseMove(Label& sender, const QMouseEvent& event) {
    EditorContext& c = Context();
    const int ch = sender.GetTag();
    auto* marker = c.Find<QWidget>(ChannelName(u"imDelay", ch));
    // Without a drag, a move only switches the pointer to a hand while it is over the marker.
    if (!m_delayDragActive) {
        if (marker != nullptr && OnMarker(sender, *marker, event.position().toPoint())) {
            sender.setCursor(Qt::PointingHandCursor);
        } else {
            sender.unsetCursor();
        }
        return;
    }
    auto* slider = c.Find<Slider>(ChannelName(u"isDelay", ch));
    const int travel = sender.width() - kLineMargin;
    if (marker == nullptr || slider == nullptr || travel <= 0) {
        return;
    }
    // The marker's centre follows the pointer; past the line's last 75 pixels it stays at the end.
    const int pointer = std::min(event.position().toPoint().x(), sender.width() - kDragEndMargin);
    const int x = pointer - kHitReach;
    const double samples = std::trunc(static_cast<double>(x) * slider->GetMax() / travel);
    // Flooring at the smallest int keeps the conversion from double in range for a pointer far to
    // the left.
    constexpr double kIntMin = std::numeric_limits<int>::min();
    slider->SetPosition(static_cast<int>(std::max(samples, kIntMin)));
    // The line shows x / 6 dashes, and none when x is negative; an x of 325 gives 54.
    sender.SetCaption(QString(std::max(0, x / kPixelsPerDash), QLatin1Char('-')));
}

void DelayEditor::LineMouseUp(Label& /*sender*/, const QMouseEvent& /*event*/) {
    // This clears the one drag flag that every line shares.
    m_delayDragActive = false;
}

// Redoes a channel's time-label place and dashes from the marker's current x; nothing is stored.
void DelayEditor::UpdateDelayLine(int ch) {
    if (!IsChannel(ch)) {
        return;
    }
    EditorContext& c = Context();
    auto* marker = c.Find<QWidget>(ChannelName(u"imDelay", ch));
    auto* line = c.Find<QWidget>(ChannelName(u"lbDelayLine", ch));
    auto* time = c.Find<QWidget>(ChannelName(u"lbFftDelayTime", ch));
    if (marker == nullptr || line == nullptr || time == nullptr) {
        return;
    }
    delaypage::PlaceTimeLabel(*time, *marker);
    SetControlCaption(line, DelayDashes(marker->x()));
}

void DelayEditor::UpdateDelayLines() {
    // Here a channel missing a control is skipped on its own, unlike the passes that return.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        UpdateDelayLine(ch);
    }
}
