/*
 * Carries out what the link and copy dialogs ask for, reading and writing the model and the
 * controls reached through the editor context. A channel copy goes to the processor as one command
 * while the host's link is up. Otherwise it is done in the model onto each member of the
 * destination's link group, after which the showImage callback redraws the controls. The same
 * callback serves ReloadAfterLink when offline, while online the re-read waits for a keep-alive's
 * acknowledge. Overlay buttons and page captions are found by name, and a missing control ends the
 * routine.
 */
#include "editors/channel/LinkGroupEditor.h"

#include "controls/ButtonBase.h"
#include "controls/LampButton.h"
#include "editors/EditorContext.h"
#include "editors/EditorHost.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "plot/Plot.h"

#include <QStringList>
#include <QWidget>

namespace {
// PanelNumber of the gain overviews.
constexpr int kInputGainPanel = 8;
constexpr int kOutputGainPanel = 9;
} // namespace

LinkGroupEditor::LinkGroupEditor(EditorContext& context, std::function<void()> showImage)
    : Editor(context), m_showImage(std::move(showImage)) {}

void LinkGroupEditor::CopyChannelSettings(int source, int destination, bool reread) {
    if (source == destination || !IsChannel(source) || !IsChannel(destination)) {
        return;
    }
    EditorContext& c = Context();
    EditorHost& host = c.Host();
    if (host.IsLinkUp()) {
        // The re-read is requested before the command is sent, so it is already in place when that
        // command's acknowledge comes back.
        if (reread) {
            host.RereadOnNextAck();
        }
        host.SendCmd(CM_MCS_CMD(static_cast<uint8_t>(host.GetDeviceId()), cmd::kCopyChannel,
                                static_cast<uint8_t>(source), static_cast<uint8_t>(destination)),
                     true);
        return;
    }
    // Offline: onto every channel of the destination's group.
    LUnitControl& model = c.Model();
    const uint16_t group = model.GetLinkGroupMask(destination);
    // A group mask holds one bit per channel of a side, counted from that side's first channel:
    // for an output destination bit 0 is channel kInputCount, so a mask with bits 0 and 2 set
    // copies onto channels kInputCount and kInputCount + 2. The destination itself is written only
    // if its own bit is set.
    const int first = IsInput(destination) ? 0 : kInputCount;
    const int last = IsInput(destination) ? kInputCount : kChannelCount;
    for (int k = first; k < last; ++k) {
        if ((group >> (k - first)) & 1u) {
            model.CopyChannel(source, k);
        }
    }
    if (reread && m_showImage) {
        m_showImage();
    }
}

void LinkGroupEditor::ReloadAfterLink() {
    EditorContext& c = Context();
    EditorHost& host = c.Host();
    if (!host.IsLinkUp()) {
        if (m_showImage) {
            m_showImage();
        }
        return;
    }
    // Polling stops and the re-read is armed before the keep-alive goes out, because the re-read
    // waits for an acknowledge.
    host.StopLevelPoll();
    host.RereadOnNextAck();
    host.SendCmd(CM_MCS_CMD(static_cast<uint8_t>(host.GetDeviceId()), cmd::kKeepAlive), true);
    if (auto* link = c.Find<QWidget>(u"rzbMenuLink")) {
        link->setFocus();
    }
}

void LinkGroupEditor::SetLinkGroup(int ch, int mask) {
    // Only the low 16 bits of mask are kept.
    Context().Model().SetLink(ch, static_cast<uint16_t>(mask));
}

void LinkGroupEditor::SetOverlayButtonsVisible(int ch, bool visible) {
    if (!IsChannel(ch)) {
        return;
    }
    EditorContext& c = Context();
    if (c.Find<ButtonBase>(QStringLiteral("rzbMenu") + Suffix(ch)) == nullptr) {
        return;
    }
    const bool input = IsInput(ch);
    const QString shown = QStringLiteral("vrbShow") + ChannelTail(ch);
    // A hidden button is off and its curve leaves the panel: the panel's changed mark for ch is
    // cleared, since there is nothing left to copy.
    auto apply = [&](LampButton& button, int panel, int curve) {
        button.setVisible(visible);
        if (visible) {
            return;
        }
        button.SetActive(false);
        // For each panel index the dirty mask holds one bit per button Tag.
        c.OverlayDirtyMask()[static_cast<size_t>(panel)] &= ~(1 << button.GetTag());
        if (Plot* plot = c.Plots(panel)) {
            plot->RemoveCurve(curve);
        }
    };

    // The side's gain overview shows channel k's total as curve k.
    const int overview = input ? kInputGainPanel : kOutputGainPanel;
    auto* gain = c.Find<LampButton>(shown + QStringLiteral("Gain"));
    if (gain == nullptr) {
        return;
    }
    // On the gain overview the button's own Tag is the curve number.
    apply(*gain, overview, gain->GetTag());

    // The other channel panels of the side show it as an overlay: 39 + its place in the side.
    const int first = input ? 0 : kInputCount;
    const int end = input ? kInputCount : kChannelCount;
    for (int k = first; k < end; ++k) {
        if (k == ch) {
            continue;
        }
        auto* button = c.Find<LampButton>(shown + Suffix(k));
        if (button == nullptr) {
            // Panels handled before a missing button stay changed.
            return;
        }
        apply(*button, k, Plot::kOverlayFirst + button->GetTag() - first);
    }
}

void LinkGroupEditor::SetLinkCaption(int master, int ch) {
    if (!IsChannel(master) || !IsChannel(ch)) {
        return;
    }
    EditorContext& c = Context();
    auto* button = c.Find<ButtonBase>(QStringLiteral("rzbMenu") + Suffix(ch));
    if (button == nullptr) {
        return;
    }
    // For ch 3 led by master 1 the caption is ChannelTail(3), '=', ChannelTail(1); the side prefix
    // appears only when master equals ch.
    const QString caption =
        master == ch ? (IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out")) + ChannelTail(ch)
                     : ChannelTail(ch) + QLatin1Char('=') + ChannelTail(master);
    button->SetCaption(caption);
    if (IsInput(ch)) {
        // The graphic equaliser's input selector carries the same caption.
        if (auto* geq = c.Find<ButtonBase>(QStringLiteral("rzbGeqSel") + Suffix(ch))) {
            geq->SetCaption(caption);
        }
    }
}
