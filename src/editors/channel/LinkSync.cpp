/*
 * Mirrors an edited value onto the controls of every channel in the edited channel's link group,
 * and works out that group from the model. LinkGroupChannels turns the group mask into a list of
 * channel indexes, and each Sync routine walks that list, so the acting channel's own controls are
 * rewritten too unless skipped. Gain, phase and mute set a main control and its Backup twin for
 * each channel. The dynamics routines map a field number to a slider or up-down and its value box,
 * then pass them to SyncField together with the text to show.
 */
#include "editors/channel/LinkSync.h"

#include "controls/BitmapButton.h"
#include "controls/Slider.h"
#include "controls/UpDown.h"
#include "controls/ValueBox.h"
#include "editors/EditorContext.h"
#include "editors/EditorHost.h"
#include "form/FormNames.h"
#include "model/LUnitControl.h"
#include "model/LinkGroup.h"
#include "model/ValueCodes.h"

#include <QString>

// Members are collected in index order by testing each channel of ch's side against its SideBit,
// so the count cannot exceed the side's channel count.
GroupChannels LinkGroupChannels(const LUnitControl& model, int ch) {
    GroupChannels group;
    if (!IsChannel(ch)) {
        return group;
    }
    const uint16_t mask = model.GetLinkGroupMask(ch);
    const int first = SideFirstChannel(ch);
    for (int k = first; k < first + SideChannelCount(ch); ++k) {
        if ((mask & SideBit(k)) != 0) {
            group.channels[static_cast<size_t>(group.count++)] = k;
        }
    }
    return group;
}

namespace {

// "%3dms" and its kin: the texts the dynamics boxes show.
QString Millis(const char* format, int value) {
    // Positions start at 0 for 1 ms: with "%3dms" position 9 shows " 10ms" and position 0 shows "
    // 1ms".
    return QString::asprintf(format, value + 1);
}

} // namespace

void LinkSync::SyncLinkedGain(int ch, int position) {
    if (!IsChannel(ch)) {
        return;
    }
    UiUpdatingScope updating(m_context);
    // The text is formatted once, since every member gets the same position. All four controls of
    // a member are looked up before any is set, so a missing one leaves that member untouched
    // while earlier members keep the new value.
    const QString text = QString::fromStdString(FormatGainText(position));
    for (int k : LinkGroupChannels(m_context.Model(), ch)) {
        auto* slider = m_context.Find<Slider>(ChannelName(u"isGain", k));
        auto* twin = m_context.Find<Slider>(ChannelName(u"isGainBackup", k));
        auto* box = m_context.Find<ValueBox>(ChannelName(u"cvdGain", k));
        auto* twinBox = m_context.Find<ValueBox>(ChannelName(u"cvdGainBackup", k));
        if (slider == nullptr || twin == nullptr || box == nullptr || twinBox == nullptr) {
            return;
        }
        slider->SetPosition(position);
        twin->SetPosition(position);
        box->SetText(text);
        twinBox->SetText(text);
    }
}

void LinkSync::SyncField(int ch, const char16_t* control, const char16_t* box, bool upDown, int value,
                         const QString& text, bool skipActing) {
    UiUpdatingScope updating(m_context);
    for (int k : LinkGroupChannels(m_context.Model(), ch)) {
        // When skipActing is set, the acting channel's up-down and box are not touched; that
        // up-down takes its new position only after its changing handler returns.
        if (skipActing && k == ch) {
            continue;
        }
        // The box is looked up first, so a missing box stops the walk before that member's control
        // moves.
        auto* valueBox = m_context.Find<ValueBox>(ChannelName(box, k));
        if (valueBox == nullptr) {
            return;
        }
        if (upDown) {
            auto* arrows = m_context.Find<UpDown>(ChannelName(control, k));
            if (arrows == nullptr) {
                return;
            }
            arrows->SetPosition(value);
        } else {
            auto* slider = m_context.Find<Slider>(ChannelName(control, k));
            if (slider == nullptr) {
                return;
            }
            slider->SetPosition(value);
        }
        valueBox->SetText(text);
    }
}

void LinkSync::SyncLinkedComp(int ch, int field, int value) {
    if (!IsOutput(ch)) {
        return;
    }
    switch (field) {
    // Field numbers match DynamicsEditor's CompField; thresholds are written by FormatHalfDbText
    // and times as position plus one, padded to three digits.
    case 0:
        SyncField(ch, u"isCompThreshold", u"cvdCompThreshold", false, value,
                  QString::fromStdString(FormatHalfDbText(value)), false);
        break;
    case 1:
        SyncField(ch, u"isCompAttack", u"cvdCompAttack", false, value, Millis("%3dms", value), false);
        break;
    case 2:
        SyncField(ch, u"isCompRelease", u"cvdCompRelease", false, value, Millis("%3dms", value), false);
        break;
    case 3: {
        // The index is checked before CompRatioNames is read; the top index shows "Limit" and any
        // lower index n shows "1:" followed by name n.
        if (value < 0 || value > kCompRatioMax) {
            return; // no ratio of that index: nothing to show
        }
        const std::string_view name = CompRatioNames[static_cast<size_t>(value)];
        const QString text = value == kCompRatioMax
                                 ? QStringLiteral("Limit")
                                 : QStringLiteral("1:") + QString::fromLatin1(name.data(), name.size());
        SyncField(ch, u"udCompRatio", u"cvdCompRatio", true, value, text, true);
        break;
    }
    case 4:
        // The knee position is shown as dB with no offset: position 6 reads "6dB".
        SyncField(ch, u"udCompKnee", u"cvdCompKnee", true, value, QString::asprintf("%ddB", value), true);
        break;
    default:
        break;
    }
}

void LinkSync::SyncLinkedGate(int ch, int field, int value) {
    if (!IsInput(ch)) {
        return;
    }
    // Gate fields follow GateField; gate times are not padded, so position 0 reads "1ms".
    switch (field) {
    case 0:
        SyncField(ch, u"isGateThreshold", u"cvdGateThreshold", false, value,
                  QString::fromStdString(FormatHalfDbText(value)), false);
        break;
    case 1:
        SyncField(ch, u"isGateAttack", u"cvdGateAttack", false, value, Millis("%dms", value), false);
        break;
    case 2:
        SyncField(ch, u"isGateRelease", u"cvdGateRelease", false, value, Millis("%dms", value), false);
        break;
    case 3:
        SyncField(ch, u"isGateHold", u"cvdGateHold", false, value, Millis("%dms", value), false);
        break;
    default:
        break;
    }
}

void LinkSync::SyncLinkedLimit(int ch, int field, int value) {
    if (!IsOutput(ch)) {
        return;
    }
    // Limiter fields follow LimitField; only the knee is an up-down, so only the knee skips the
    // acting channel.
    switch (field) {
    case 0:
        SyncField(ch, u"isLimitThreshold", u"cvdLimitThreshold", false, value,
                  QString::fromStdString(FormatHalfDbText(value)), false);
        break;
    case 1:
        SyncField(ch, u"isLimitAttack", u"cvdLimitAttack", false, value, Millis("%3dms", value), false);
        break;
    case 2:
        SyncField(ch, u"isLimitRelease", u"cvdLimitRelease", false, value, Millis("%3dms", value), false);
        break;
    case 3:
        SyncField(ch, u"udLimitKnee", u"cvdLimitKnee", true, value, QString::asprintf("%ddB", value), true);
        break;
    default:
        break;
    }
}

void LinkSync::SyncLinkedPhase(int ch, bool inverted) {
    // Setting Down runs no handler, so UiUpdating stays as it is.
    const QString caption = m_context.Host().GetLangText(inverted ? u"SID_PHASE_ON" : u"SID_PHASE_OFF");
    for (int k : LinkGroupChannels(m_context.Model(), ch)) {
        auto* button = m_context.Find<BitmapButton>(ChannelName(u"rzbPhase", k));
        auto* twin = m_context.Find<BitmapButton>(ChannelName(u"rzbPhaseBackup", k));
        if (button == nullptr || twin == nullptr) {
            return;
        }
        button->SetDown(inverted);
        twin->SetDown(inverted);
        button->SetCaption(caption);
        twin->SetCaption(caption);
    }
}

void LinkSync::SyncLinkedMute(int ch, bool muted) {
    // Mute sets only Down and leaves captions alone; a missing button or twin stops the walk, and
    // earlier members stay set.
    for (int k : LinkGroupChannels(m_context.Model(), ch)) {
        auto* button = m_context.Find<BitmapButton>(ChannelName(u"rzbMute", k));
        auto* twin = m_context.Find<BitmapButton>(ChannelName(u"rzbMuteBackup", k));
        if (button == nullptr || twin == nullptr) {
            return;
        }
        button->SetDown(muted);
        twin->SetDown(muted);
    }
}
