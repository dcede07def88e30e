/*
 * Keeps the compressor, limiter and gate controls of each channel in step with the model, and
 * draws the selected channel's transfer curve on the page's chart. Attach gives every slider and
 * up-down a change handler and makes any tagged control select its channel's curve when pressed.
 * ShowImage loads model records into the sliders, up-downs and value boxes. A handler ignores
 * changes while the context reports UI updating; otherwise it writes a value box, stores the field
 * through SetParam and passes the value to LinkSync for linked channels. The gate curve is redrawn
 * at once, while compressor and limiter redraws wait for a one-millisecond timer that draws
 * whichever channel the last handler recorded.
 */
#include "editors/channel/DynamicsEditor.h"

#include "controls/ControlText.h"
#include "controls/Label.h"
#include "controls/OneShotTimer.h"
#include "controls/Slider.h"
#include "controls/TransferChart.h"
#include "controls/UpDown.h"
#include "controls/ValueBox.h"
#include "editors/EditorContext.h"
#include "editors/EditorHost.h"
#include "editors/channel/LinkSync.h"
#include "editors/channel/TransferCurves.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"

#include <array>
#include <functional>
#include <utility>

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

constexpr int kThresholdOffset = 180; // ThresholdCode = slider position + 180

// A family's record in the model: whose channels have one, how it is read and stored, and its
// fields by field number (CompField, GateField, LimitField; the threshold is field 0 in each).
template <class Record, size_t N> struct RecordFields {
    // IsOutput for the compressor and limiter, IsInput for the gate; SetParam does nothing for
    // channels it rejects.
    bool (*hasRecord)(int ch);
    Record (LUnitControl::*get)(int ch) const;
    void (LUnitControl::*set)(int ch, const Record& record);
    // Pointers to the record's members, indexed by field number, so a slider's field index picks
    // the member to replace.
    std::array<uint16_t Record::*, N> fields;
};
// SetParam adds the threshold offset to field 0 of every family, so each threshold constant must
// be 0.
static_assert(DynamicsEditor::kCompThreshold == 0 && DynamicsEditor::kGateThreshold == 0 &&
              DynamicsEditor::kLimitThreshold == 0);

// The field order here must match kCompSliders (threshold, attack, release) and the ratio and knee
// field numbers the up-down handlers pass.
constexpr RecordFields<CompParams, 5> kCompRecord{IsOutput,
                                                  &LUnitControl::GetComp,
                                                  &LUnitControl::SetComp,
                                                  {&CompParams::threshold, &CompParams::attack,
                                                   &CompParams::release, &CompParams::ratio,
                                                   &CompParams::knee}};
constexpr RecordFields<GateParams, 4> kGateRecord{
    IsInput,
    &LUnitControl::GetGate,
    &LUnitControl::SetGate,
    {&GateParams::threshold, &GateParams::attack, &GateParams::release, &GateParams::hold}};
constexpr RecordFields<LimitParams, 4> kLimitRecord{
    IsOutput,
    &LUnitControl::GetLimit,
    &LUnitControl::SetLimit,
    {&LimitParams::threshold, &LimitParams::attack, &LimitParams::release, &LimitParams::knee}};

// One field of a channel's record: read from the model, replaced (a threshold as position + 180)
// and, unless UiUpdating is set, stored for the channel's link mask and sent. A channel without
// such a record or a field number the family lacks changes nothing.
template <class Record, size_t N>
void SetParam(EditorContext& c, const RecordFields<Record, N>& family, int ch, int field, int value) {
    if (!family.hasRecord(ch) || field < 0 || static_cast<size_t>(field) >= N) {
        return;
    }
    // The whole record is read first, so the fields that are not edited are stored again with
    // their model values.
    Record record = (c.Model().*family.get)(ch);
    // For example, slider position -40 on a threshold is stored as code 140, while an attack of 12
    // is stored as 12.
    record.*family.fields[static_cast<size_t>(field)] =
        static_cast<uint16_t>(field == 0 ? value + kThresholdOffset : value);
    if (!c.IsUiUpdating()) {
        (c.Model().*family.set)(ch, record);
    }
}

// Positions count from 1 ms; position 4 gives "  5ms", padded to three digits.
QString PaddedMs(int position) {
    return QString::asprintf("%3dms", position + 1);
}
// Unpadded, as the gate boxes use: position 4 gives "5ms".
QString PlainMs(int position) {
    return QString::asprintf("%dms", position + 1);
}
QString KneeText(int db) {
    return QString::asprintf("%ddB", db);
}
QString RatioText(int index, int max) {
    // The up-down's top position, and any index outside the name table, reads "Limit".
    if (index == max || index < 0 || static_cast<size_t>(index) >= CompRatioNames.size()) {
        return QStringLiteral("Limit");
    }
    const std::string_view name = CompRatioNames[static_cast<size_t>(index)];
    return QStringLiteral("1:") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Runs an action on every mouse-button press on the watched control, before the control's own
// handling; the press itself goes on as usual.
class PressWatcher : public QObject {
public:
    // The watcher is a child of the control, so it is destroyed together with it.
    PressWatcher(QWidget& control, std::function<void()> onPress)
        : QObject(&control), m_onPress(std::move(onPress)) {
        control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Double-clicks count as presses too, so a quick second click also selects the channel.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            m_onPress();
        }
        // The base filter does not consume the event, so the control still gets the press.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onPress;
};

// Deletes the chart channel's points (all it holds: the counts never change) and adds new ones.
template <size_t N>
void Redraw(TransferChart& chart, const std::array<CurvePoint, N>& curve, CurvePoint marker) {
    // Both series are cleared from index 0 and refilled, series 0 with the curve and series 1 with
    // the single marker point.
    chart.DeletePoints(0, chart.GetPointCount(0));
    for (const CurvePoint& p : curve) {
        chart.AddXY(0, p.x, p.y);
    }
    chart.DeletePoints(1, chart.GetPointCount(1));
    chart.AddXY(1, marker.x, marker.y);
}

// The timer is owned by the form; its one-millisecond interval defers a redraw until the event
// loop runs.
OneShotTimer* MakeTimer(QWidget& form, const char* name) {
    auto* timer = new OneShotTimer(&form);
    timer->setObjectName(QLatin1StringView(name));
    timer->SetInterval(1);
    return timer;
}

// Names are listed by field number, so the loop index used in Attach and ShowImage is also the
// record's field number.
const char16_t* const kCompSliders[] = {u"isCompThreshold", u"isCompAttack", u"isCompRelease"};
const char16_t* const kLimitSliders[] = {u"isLimitThreshold", u"isLimitAttack", u"isLimitRelease"};
const char16_t* const kGateSliders[] = {u"isGateThreshold", u"isGateAttack", u"isGateRelease", u"isGateHold"};
const char16_t* const kGateBoxes[] = {u"cvdGateThreshold", u"cvdGateAttack", u"cvdGateRelease",
                                      u"cvdGateHold"};

} // namespace

DynamicsEditor::DynamicsEditor(EditorContext& context, LinkSync& sync)
    : Editor(context), m_sync(sync), m_tmCompDisp(MakeTimer(context.Form(), "tmCompDisp")),
      m_tmLimitDisp(MakeTimer(context.Form(), "tmLimitDisp")) {
    // The timer is turned off before drawing, and the channel is read when it fires, so the
    // channel recorded most recently before that is the one drawn.
    m_tmCompDisp->SetOnTimer([this](OneShotTimer& timer) {
        timer.SetEnabled(false);
        ShowCompCurve(m_compRedrawChannel);
    });
    m_tmLimitDisp->SetOnTimer([this](OneShotTimer& timer) {
        timer.SetEnabled(false);
        ShowLimitCurve(m_limitRedrawChannel);
    });
}

// Controls that are missing or are not Tagged are skipped; the tag is read at each press, so the
// channel is the one the control holds then.
void DynamicsEditor::SelectOnPress(QWidget* control, void (DynamicsEditor::*show)(int)) {
    if (control == nullptr) {
        return;
    }
    auto* tagged = dynamic_cast<Tagged*>(control);
    if (tagged == nullptr) {
        return;
    }
    new PressWatcher(*control, [this, tagged, show] { (this->*show)(tagged->GetTag()); });
}

void DynamicsEditor::Attach() {
    EditorContext& c = Context();
    // Compressor and limiter controls exist only on outputs, channels kInputCount up to
    // kChannelCount - 1.
    for (int ch = kInputCount; ch < kChannelCount; ++ch) {
        for (int field = 0; field < 3; ++field) {
            if (auto* slider = c.Find<Slider>(ChannelName(kCompSliders[field], ch))) {
                slider->SetOnChange([this, field](Slider& sender) { CompSliderChange(sender, field); });
                SelectOnPress(slider, &DynamicsEditor::ShowCompCurve);
            }
            if (auto* slider = c.Find<Slider>(ChannelName(kLimitSliders[field], ch))) {
                slider->SetOnChange([this, field](Slider& sender) { LimitSliderChange(sender, field); });
                SelectOnPress(slider, &DynamicsEditor::ShowLimitCurve);
            }
        }
        if (auto* ratio = c.Find<UpDown>(ChannelName(u"udCompRatio", ch))) {
            // The allow flag is left untouched; CompUpDownChanging does its own range check on the
            // proposed value.
            ratio->SetOnChanging([this](UpDown& sender, bool&, int v, UpDown::Direction) {
                CompUpDownChanging(sender, kCompRatio, v);
            });
        }
        if (auto* knee = c.Find<UpDown>(ChannelName(u"udCompKnee", ch))) {
            knee->SetOnChanging([this](UpDown& sender, bool&, int v, UpDown::Direction) {
                CompUpDownChanging(sender, kCompKnee, v);
            });
        }
        if (auto* knee = c.Find<UpDown>(ChannelName(u"udLimitKnee", ch))) {
            knee->SetOnChanging(
                [this](UpDown& sender, bool&, int v, UpDown::Direction) { LimitKneeChanging(sender, v); });
        }
        // Value boxes and labels get no change handler here, only channel selection on press.
        for (const char16_t* box :
             {u"cvdCompThreshold", u"cvdCompAttack", u"cvdCompRelease", u"cvdCompRatio", u"cvdCompKnee"}) {
            SelectOnPress(c.Find<ValueBox>(ChannelName(box, ch)), &DynamicsEditor::ShowCompCurve);
        }
        for (const char16_t* box :
             {u"cvdLimitThreshold", u"cvdLimitAttack", u"cvdLimitRelease", u"cvdLimitKnee"}) {
            SelectOnPress(c.Find<ValueBox>(ChannelName(box, ch)), &DynamicsEditor::ShowLimitCurve);
        }
        SelectOnPress(c.Find<Label>(ChannelName(u"lbComp", ch)), &DynamicsEditor::ShowCompCurve);
        SelectOnPress(c.Find<Label>(ChannelName(u"lbLimit", ch)), &DynamicsEditor::ShowLimitCurve);
    }
    // Gate controls exist only on inputs, channels 0 up to kInputCount - 1.
    for (int ch = 0; ch < kInputCount; ++ch) {
        for (int field = 0; field < 4; ++field) {
            if (auto* slider = c.Find<Slider>(ChannelName(kGateSliders[field], ch))) {
                slider->SetOnChange([this, field](Slider& sender) { GateSliderChange(sender, field); });
                // Every gate control selects its input, as on the other two pages.
                SelectOnPress(slider, &DynamicsEditor::ShowGateCurve);
            }
            SelectOnPress(c.Find<ValueBox>(ChannelName(kGateBoxes[field], ch)),
                          &DynamicsEditor::ShowGateCurve);
        }
        SelectOnPress(c.Find<Label>(ChannelName(u"lbGate", ch)), &DynamicsEditor::ShowGateCurve);
    }
}

void DynamicsEditor::ShowImage() {
    EditorContext& c = Context();
    const LUnitControl& model = c.Model();
    for (int ch = 0; ch < kInputCount; ++ch) {
        const GateParams gate = model.GetGate(ch);
        const int codes[] = {gate.threshold, gate.attack, gate.release, gate.hold};
        for (int field = 0; field < 4; ++field) {
            auto* slider = c.Find<Slider>(ChannelName(kGateSliders[field], ch));
            auto* box = c.Find<ValueBox>(ChannelName(kGateBoxes[field], ch));
            // A missing control ends ShowImage at this point, so later fields, channels and
            // families keep what they showed.
            if (slider == nullptr || box == nullptr) {
                return;
            }
            // The threshold code is shown relative to the slider's minimum, and the other codes as
            // plain positions; each box is written from the slider's position after it is set.
            if (field == kGateThreshold) {
                slider->SetPosition(codes[field] + slider->GetMin());
                box->SetText(QString::fromStdString(FormatHalfDbText(slider->GetPosition())));
            } else {
                slider->SetPosition(codes[field]);
                box->SetText(PlainMs(slider->GetPosition()));
            }
        }
        // Only the first input's curve is drawn, and none while the context is starting.
        if (ch == 0 && !c.IsStarting()) {
            ShowGateCurve(0);
        }
    }
    for (int ch = kInputCount; ch < kChannelCount; ++ch) {
        const CompParams comp = model.GetComp(ch);
        auto* threshold = c.Find<Slider>(ChannelName(u"isCompThreshold", ch));
        auto* thresholdBox = c.Find<ValueBox>(ChannelName(u"cvdCompThreshold", ch));
        auto* ratio = c.Find<UpDown>(ChannelName(u"udCompRatio", ch));
        auto* ratioBox = c.Find<ValueBox>(ChannelName(u"cvdCompRatio", ch));
        auto* attack = c.Find<Slider>(ChannelName(u"isCompAttack", ch));
        auto* attackBox = c.Find<ValueBox>(ChannelName(u"cvdCompAttack", ch));
        auto* release = c.Find<Slider>(ChannelName(u"isCompRelease", ch));
        auto* releaseBox = c.Find<ValueBox>(ChannelName(u"cvdCompRelease", ch));
        auto* knee = c.Find<UpDown>(ChannelName(u"udCompKnee", ch));
        auto* kneeBox = c.Find<ValueBox>(ChannelName(u"cvdCompKnee", ch));
        if (threshold == nullptr || thresholdBox == nullptr || ratio == nullptr || ratioBox == nullptr ||
            attack == nullptr || attackBox == nullptr || release == nullptr || releaseBox == nullptr ||
            knee == nullptr || kneeBox == nullptr) {
            return;
        }
        threshold->SetPosition(comp.threshold + threshold->GetMin());
        thresholdBox->SetText(QString::fromStdString(FormatHalfDbText(threshold->GetPosition())));
        // The ratio text depends on the up-down's maximum, since the top position reads "Limit".
        ratio->SetPosition(comp.ratio);
        ratioBox->SetText(RatioText(ratio->GetPosition(), ratio->GetMax()));
        attack->SetPosition(comp.attack);
        attackBox->SetText(PaddedMs(attack->GetPosition()));
        release->SetPosition(comp.release);
        releaseBox->SetText(PaddedMs(release->GetPosition()));
        knee->SetPosition(comp.knee);
        kneeBox->SetText(KneeText(knee->GetPosition()));
        // As with the gate, only the first output's curves are drawn, and none while starting.
        if (ch == kInputCount && !c.IsStarting()) {
            ShowCompCurve(ch);
        }

        const LimitParams limit = model.GetLimit(ch);
        auto* lThreshold = c.Find<Slider>(ChannelName(u"isLimitThreshold", ch));
        auto* lThresholdBox = c.Find<ValueBox>(ChannelName(u"cvdLimitThreshold", ch));
        auto* lAttack = c.Find<Slider>(ChannelName(u"isLimitAttack", ch));
        auto* lAttackBox = c.Find<ValueBox>(ChannelName(u"cvdLimitAttack", ch));
        auto* lRelease = c.Find<Slider>(ChannelName(u"isLimitRelease", ch));
        auto* lReleaseBox = c.Find<ValueBox>(ChannelName(u"cvdLimitRelease", ch));
        auto* lKnee = c.Find<UpDown>(ChannelName(u"udLimitKnee", ch));
        auto* lKneeBox = c.Find<ValueBox>(ChannelName(u"cvdLimitKnee", ch));
        if (lThreshold == nullptr || lThresholdBox == nullptr || lAttack == nullptr ||
            lAttackBox == nullptr || lRelease == nullptr || lReleaseBox == nullptr || lKnee == nullptr ||
            lKneeBox == nullptr) {
            return;
        }
        lThreshold->SetPosition(limit.threshold + lThreshold->GetMin());
        lThresholdBox->SetText(QString::fromStdString(FormatHalfDbText(lThreshold->GetPosition())));
        lAttack->SetPosition(limit.attack);
        lAttackBox->SetText(PaddedMs(lAttack->GetPosition()));
        lRelease->SetPosition(limit.release);
        lReleaseBox->SetText(PaddedMs(lRelease->GetPosition()));
        lKnee->SetPosition(limit.knee);
        lKneeBox->SetText(KneeText(lKnee->GetPosition()));
        if (ch == kInputCount && !c.IsStarting()) {
            ShowLimitCurve(ch);
        }
    }
}

// Gives the three charts their initial points: series 0 holds a fixed curve and series 1 a single
// marker, and Redraw later replaces both series whole.
void DynamicsEditor::PutStartTransferCurves() {
    EditorContext& c = Context();
    for (const char16_t* name : {u"ipComp", u"ipLimit"}) {
        if (auto* chart = c.Find<TransferChart>(QStringView(name))) {
            for (auto [x, y] : {std::pair{20.0, 20.0}, {-10.0, -10.0}, {-10.0, -10.0}, {-100.0, -100.0}}) {
                chart->AddXY(0, x, y);
            }
            chart->AddXY(1, 19.8, 20.4);
        }
    }
    if (auto* chart = c.Find<TransferChart>(u"ipGate")) {
        for (auto [x, y] : {std::pair{20.0, 20.0}, {-90.0, -90.0}, {-90.0, -100.0}}) {
            chart->AddXY(0, x, y);
        }
        chart->AddXY(1, -89.8, -90.4);
    }
}

// --- the curves ---

// The channel's controls (named without the channel), the chart, the captions and their title's
// language key, the context's channel the page shows, and the curve of a threshold in dB, a knee
// and the ratio control (null where the page has none).
struct DynamicsEditor::OutputCurvePage {
    const char16_t* threshold;
    const char16_t* knee;
    const char16_t* ratio;
    const char16_t* chart;
    const char16_t* nameLabel;
    const char16_t* titleKey;
    const char16_t* headLabel;
    // The EditorContext member that records which channel this page shows; ShowOutputCurve writes
    // it after drawing.
    int EditorContext::*channel;
    // For the limiter page the ratio is null, and its curve function ignores that argument.
    CompressorCurve (*curve)(double thresholdDb, int kneeDb, const UpDown* ratio);
};

// The compressor's and the limiter's page: the same kind of curve, from a threshold, a knee and
// (the compressor's only) a ratio.
const DynamicsEditor::OutputCurvePage DynamicsEditor::kCompCurvePage{
    .threshold = u"isCompThreshold",
    .knee = u"udCompKnee",
    .ratio = u"udCompRatio",
    .chart = u"ipComp",
    .nameLabel = u"lbCompName",
    .titleKey = u"SID_COMP",
    .headLabel = u"lbHeadCompOut",
    .channel = &EditorContext::compChannel,
    .curve =
        [](double thresholdDb, int kneeDb, const UpDown* ratio) {
            // Only reached with a non-null ratio, because ShowOutputCurve requires the ratio
            // control whenever the page names one.
            return CompTransferCurve(thresholdDb, kneeDb, ratio->GetPosition(), ratio->GetMax());
        },
};
const DynamicsEditor::OutputCurvePage DynamicsEditor::kLimitCurvePage{
    .threshold = u"isLimitThreshold",
    .knee = u"udLimitKnee",
    .ratio = nullptr,
    .chart = u"ipLimit",
    .nameLabel = u"lbLimitName",
    .titleKey = u"SID_LIMIT",
    .headLabel = u"lbHeadLimitOut",
    .channel = &EditorContext::limitChannel,
    .curve = [](double thresholdDb, int kneeDb,
                const UpDown*) { return LimitTransferCurve(thresholdDb, kneeDb); },
};

void DynamicsEditor::ShowCompCurve(int ch) {
    ShowOutputCurve(ch, kCompCurvePage);
}

void DynamicsEditor::ShowLimitCurve(int ch) {
    ShowOutputCurve(ch, kLimitCurvePage);
}

// Non-output channels are ignored, and if the threshold, knee or a named ratio control is missing,
// the chart, captions and context channel stay unchanged.
void DynamicsEditor::ShowOutputCurve(int ch, const OutputCurvePage& page) {
    EditorContext& c = Context();
    if (!IsOutput(ch)) {
        return;
    }
    auto* threshold = c.Find<Slider>(ChannelName(page.threshold, ch));
    auto* knee = c.Find<UpDown>(ChannelName(page.knee, ch));
    auto* ratio = page.ratio != nullptr ? c.Find<UpDown>(ChannelName(page.ratio, ch)) : nullptr;
    if (threshold == nullptr || knee == nullptr || (page.ratio != nullptr && ratio == nullptr)) {
        return;
    }
    // The slider moves in half-dB steps: position -40 gives a threshold of -20 dB.
    const CompressorCurve curve = page.curve(threshold->GetPosition() * 0.5, knee->GetPosition(), ratio);
    if (auto* chart = c.Find<TransferChart>(QStringView(page.chart))) {
        Redraw(*chart, curve.curve, curve.marker);
    }
    // The caption number is ch - 1; for example, channel 3 reads "Out 2".
    const QString out = QStringLiteral("Out ") + QString::number(ch - 1);
    SetControlCaption(c.Find<QWidget>(QStringView(page.nameLabel)),
                      out + QStringLiteral("  ") + c.Host().GetLangText(page.titleKey));
    SetControlCaption(c.Find<QWidget>(QStringView(page.headLabel)), out);
    // The channel is recorded only after a successful draw.
    c.*page.channel = ch;
}

void DynamicsEditor::ShowGateCurve(int ch) {
    EditorContext& c = Context();
    if (!IsInput(ch)) {
        return;
    }
    auto* threshold = c.Find<Slider>(ChannelName(u"isGateThreshold", ch));
    if (threshold == nullptr) {
        return;
    }
    DrawGate(ch, threshold->GetPosition());
}

// Draws from the threshold position it is given rather than reading the slider, then sets the
// captions and records the gate channel.
void DynamicsEditor::DrawGate(int ch, int thresholdPosition) {
    EditorContext& c = Context();
    const GateCurve curve = GateTransferCurve(thresholdPosition * 0.5);
    if (auto* chart = c.Find<TransferChart>(u"ipGate")) {
        Redraw(*chart, curve.curve, curve.marker);
    }
    const QString in = QStringLiteral("In ") + ChannelTail(ch);
    SetControlCaption(c.Find<QWidget>(u"lbGateName"),
                      in + QStringLiteral("  ") + c.Host().GetLangText(u"SID_GATE"));
    SetControlCaption(c.Find<QWidget>(u"lbHeadGateIn"), in);
    c.gateChannel = ch;
}

// --- the handlers ---

void DynamicsEditor::CompSliderChange(Slider& sender, int field) {
    EditorContext& c = Context();
    // While the context reports UI updating, nothing is stored, synced or redrawn.
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = sender.GetTag();
    if (!IsOutput(ch)) {
        return;
    }
    // The curve is not drawn here; the armed timer draws m_compRedrawChannel once the event loop
    // runs it.
    m_tmCompDisp->SetEnabled(true);
    m_compRedrawChannel = ch;
    c.compChannel = ch;
    SetParam(c, kCompRecord, ch, field, sender.GetPosition());
    // The edited output's own box is written here too: its group holds it.
    m_sync.SyncLinkedComp(ch, field, sender.GetPosition());
}

void DynamicsEditor::CompUpDownChanging(UpDown& sender, int field, int newValue) {
    EditorContext& c = Context();
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = sender.GetTag();
    // newValue is the proposed position, and one outside the up-down's range is ignored.
    if (!IsOutput(ch) || newValue < sender.GetMin() || newValue > sender.GetMax()) {
        return;
    }
    const bool isRatio = field == kCompRatio;
    auto* box = c.Find<ValueBox>(ChannelName(isRatio ? u"cvdCompRatio" : u"cvdCompKnee", ch));
    if (box == nullptr) {
        return;
    }
    // Unlike the sliders, this handler writes its own box before syncing.
    box->SetText(isRatio ? RatioText(newValue, sender.GetMax()) : KneeText(newValue));
    m_tmCompDisp->SetEnabled(true);
    m_compRedrawChannel = ch;
    c.compChannel = ch;
    SetParam(c, kCompRecord, ch, field, newValue);
    m_sync.SyncLinkedComp(ch, field, newValue);
}

void DynamicsEditor::LimitSliderChange(Slider& sender, int field) {
    EditorContext& c = Context();
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = sender.GetTag();
    if (!IsOutput(ch)) {
        return;
    }
    // The limiter's channel is recorded before the field is checked, so even an out-of-range field
    // still selects the channel.
    c.limitChannel = ch;
    static const char16_t* const kBoxes[] = {u"cvdLimitThreshold", u"cvdLimitAttack", u"cvdLimitRelease"};
    if (field < 0 || field > 2) {
        return;
    }
    auto* box = c.Find<ValueBox>(ChannelName(kBoxes[field], ch));
    if (box == nullptr) {
        return;
    }
    const int position = sender.GetPosition();
    // This handler writes the edited channel's own box itself, before LinkSync updates the linked
    // channels.
    box->SetText(field == kLimitThreshold ? QString::fromStdString(FormatHalfDbText(position))
                                          : PaddedMs(position));
    m_tmLimitDisp->SetEnabled(true);
    m_limitRedrawChannel = ch;
    SetParam(c, kLimitRecord, ch, field, position);
    m_sync.SyncLinkedLimit(ch, field, position);
}

void DynamicsEditor::LimitKneeChanging(UpDown& sender, int newValue) {
    EditorContext& c = Context();
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = sender.GetTag();
    // The same range rule as CompUpDownChanging: an out-of-range proposed knee is ignored.
    if (!IsOutput(ch) || newValue < sender.GetMin() || newValue > sender.GetMax()) {
        return;
    }
    c.limitChannel = ch;
    auto* box = c.Find<ValueBox>(ChannelName(u"cvdLimitKnee", ch));
    if (box == nullptr) {
        return;
    }
    box->SetText(KneeText(newValue));
    m_tmLimitDisp->SetEnabled(true);
    m_limitRedrawChannel = ch;
    SetParam(c, kLimitRecord, ch, kLimitKnee, newValue);
    m_sync.SyncLinkedLimit(ch, kLimitKnee, newValue);
}

void DynamicsEditor::GateSliderChange(Slider& sender, int field) {
    EditorContext& c = Context();
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = sender.GetTag();
    if (!IsInput(ch) || field < 0 || field > 3) {
        return;
    }
    c.gateChannel = ch;
    auto* box = c.Find<ValueBox>(ChannelName(kGateBoxes[field], ch));
    if (box == nullptr) {
        return;
    }
    const int position = sender.GetPosition();
    box->SetText(field == kGateThreshold ? QString::fromStdString(FormatHalfDbText(position))
                                         : PlainMs(position));
    // The gate curve depends only on the threshold, so the sender is used when it is the threshold
    // slider; otherwise the threshold slider is looked up.
    auto* threshold = field == kGateThreshold ? &sender : c.Find<Slider>(ChannelName(u"isGateThreshold", ch));
    if (threshold == nullptr) {
        return;
    }
    // The gate is redrawn at once, with no timer, and before the value is stored.
    DrawGate(ch, threshold->GetPosition());
    SetParam(c, kGateRecord, ch, field, position);
    m_sync.SyncLinkedGate(ch, field, position);
}
