/*
 * Drives each channel's gain slider and box, mute button and polarity button, which exist twice:
 * on the channel page and on the gain page. One handler per family serves both sets. From the
 * sender's Tag and its backup flag, the handler finds the twin set through Pick and copies the new
 * state onto it. It then stores the value for that one channel in the model and passes it to
 * LinkSync for the link group. ShowImage writes both sets straight from the model.
 */
#include "editors/channel/ChannelStripEditor.h"

#include "controls/BitmapButton.h"
#include "controls/Slider.h"
#include "controls/ValueBox.h"
#include "editors/EditorContext.h"
#include "editors/EditorHost.h"
#include "editors/channel/LinkSync.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"

#include <QString>

namespace {

// The stems of the two sets: the sender's own first, its twin second.
struct Stems {
    const char16_t* own;
    const char16_t* twin;
};
// For example, Pick(false, u"isGain", u"isGainBackup").twin is isGainBackup, and with backup true
// it is isGain. Callers always pass the channel page's stem first.
constexpr Stems Pick(bool backup, const char16_t* page, const char16_t* gainPage) {
    return backup ? Stems{gainPage, page} : Stems{page, gainPage};
}

QString PhaseCaption(const EditorContext& c, bool inverted) {
    // The caption text is looked up in the host's current language on each call.
    return c.Host().GetLangText(inverted ? u"SID_PHASE_ON" : u"SID_PHASE_OFF");
}

} // namespace

ChannelStripEditor::ChannelStripEditor(EditorContext& context, LinkSync& sync)
    : Editor(context), m_sync(sync) {}

void ChannelStripEditor::Attach() {
    EditorContext& c = Context();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        // Both sets share one handler per family; only the captured backup flag tells them apart.
        for (bool backup : {false, true}) {
            if (auto* slider = c.Find<Slider>(ChannelName(backup ? u"isGainBackup" : u"isGain", ch))) {
                slider->SetOnChange([this, backup](Slider& sender) { GainChange(sender, backup); });
            }
            if (auto* mute = c.Find<BitmapButton>(ChannelName(backup ? u"rzbMuteBackup" : u"rzbMute", ch))) {
                mute->SetOnClick([this, backup](BitmapButton& sender) { MuteClick(sender, backup); });
            }
            if (auto* phase =
                    c.Find<BitmapButton>(ChannelName(backup ? u"rzbPhaseBackup" : u"rzbPhase", ch))) {
                phase->SetOnClick([this, backup](BitmapButton& sender) { PhaseClick(sender, backup); });
            }
        }
    }
}

void ChannelStripEditor::GainChange(Slider& sender, bool backup) {
    EditorContext& c = Context();
    // Positions set by ShowImage or by a link sync arrive here with UiUpdating set and must not
    // store anything.
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = sender.GetTag();
    if (!IsChannel(ch)) {
        return;
    }
    const Stems boxes = Pick(backup, u"cvdGain", u"cvdGainBackup");
    auto* ownBox = c.Find<ValueBox>(ChannelName(boxes.own, ch));
    auto* twinBox = c.Find<ValueBox>(ChannelName(boxes.twin, ch));
    auto* twin = c.Find<Slider>(ChannelName(Pick(backup, u"isGain", u"isGainBackup").twin, ch));
    // If any of the three is missing, nothing is stored and the twin does not move.
    if (ownBox == nullptr || twinBox == nullptr || twin == nullptr) {
        return;
    }
    const int position = sender.GetPosition();
    {
        // The twin's own handler must not store and send a second time.
        UiUpdatingScope updating(c);
        twin->SetPosition(position);
    }
    const QString text = QString::fromStdString(FormatGainText(position));
    ownBox->SetText(text);
    twinBox->SetText(text);
    // The model holds the gain as an offset from the slider's minimum. With a minimum of -60 and a
    // position of -12 it stores 48, and ShowImage adds the minimum back.
    c.Model().SetGain(ch, static_cast<uint16_t>(position - sender.GetMin()));
    // LinkSync receives the slider position, not the stored code.
    m_sync.SyncLinkedGain(ch, position);
}

void ChannelStripEditor::MuteClick(BitmapButton& sender, bool backup) {
    EditorContext& c = Context();
    const int ch = sender.GetTag();
    if (!IsChannel(ch)) {
        return;
    }
    auto* twin = c.Find<BitmapButton>(ChannelName(Pick(backup, u"rzbMute", u"rzbMuteBackup").twin, ch));
    if (twin == nullptr) {
        return;
    }
    // The sender's down state is mirrored to the twin and stored as 1 for muted and 0 otherwise.
    // Unlike GainChange, this handler does not check UiUpdating.
    const bool muted = sender.IsDown();
    twin->SetDown(muted);
    c.Model().SetMute(ch, muted ? 1 : 0);
    m_sync.SyncLinkedMute(ch, muted);
}

void ChannelStripEditor::PhaseClick(BitmapButton& sender, bool backup) {
    EditorContext& c = Context();
    const int ch = sender.GetTag();
    if (!IsChannel(ch)) {
        return;
    }
    auto* twin = c.Find<BitmapButton>(ChannelName(Pick(backup, u"rzbPhase", u"rzbPhaseBackup").twin, ch));
    if (twin == nullptr) {
        return;
    }
    const bool inverted = sender.IsDown();
    twin->SetDown(inverted);
    // The caption is built once for the sender and copied, so both sets show the same text.
    sender.SetCaption(PhaseCaption(c, inverted));
    twin->SetCaption(sender.GetCaption());
    c.Model().SetPolarity(ch, inverted ? 1 : 0);
    m_sync.SyncLinkedPhase(ch, inverted);
}

// This runs under the caller's UiUpdating guard, so moving the sliders here stores nothing. A
// missing control of any kind ends the pass for this channel and all later ones.
void ChannelStripEditor::ShowImage() {
    EditorContext& c = Context();
    const LUnitControl& model = c.Model();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        auto* slider = c.Find<Slider>(ChannelName(u"isGain", ch));
        auto* twin = c.Find<Slider>(ChannelName(u"isGainBackup", ch));
        auto* box = c.Find<ValueBox>(ChannelName(u"cvdGain", ch));
        auto* twinBox = c.Find<ValueBox>(ChannelName(u"cvdGainBackup", ch));
        auto* phase = c.Find<BitmapButton>(ChannelName(u"rzbPhase", ch));
        auto* phaseTwin = c.Find<BitmapButton>(ChannelName(u"rzbPhaseBackup", ch));
        auto* mute = c.Find<BitmapButton>(ChannelName(u"rzbMute", ch));
        auto* muteTwin = c.Find<BitmapButton>(ChannelName(u"rzbMuteBackup", ch));
        if (slider == nullptr || twin == nullptr || box == nullptr || twinBox == nullptr ||
            phase == nullptr || phaseTwin == nullptr || mute == nullptr || muteTwin == nullptr) {
            return;
        }
        // The slider clamps a code beyond its range; the texts show where it stands.
        slider->SetPosition(model.GetGain(ch) + slider->GetMin());
        // The twin copies the slider's clamped position rather than the raw code, so both sliders
        // and both boxes agree even when the code is out of range.
        twin->SetPosition(slider->GetPosition());
        const QString text = QString::fromStdString(FormatGainText(twin->GetPosition()));
        box->SetText(text);
        twinBox->SetText(text);

        // Any nonzero polarity code counts as inverted.
        const bool inverted = model.GetPolarity(ch) != 0;
        phase->SetDown(inverted);
        phaseTwin->SetDown(inverted);
        phase->SetCaption(PhaseCaption(c, inverted));
        phaseTwin->SetCaption(phase->GetCaption());

        const bool muted = model.IsMuted(ch);
        mute->SetDown(muted);
        muteTwin->SetDown(muted);
    }
}
