#include "editors/channel/LinkGroupEditor.h"

#include "controls/ButtonBase.h"
#include "controls/LampButton.h"
#include "editors/EditorContext.h"
#include "editors/EditorHost.h"
#include "editors/eq/CurveOverlays.h"
#include "model/Channels.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "shell/form/FormNames.h"

#include <QStringList>
#include <QWidget>

LinkGroupEditor::LinkGroupEditor(EditorContext& context, CurveOverlays& overlays,
                                 std::function<void()> showImage)
    : Editor(context), m_overlays(overlays), m_showImage(std::move(showImage)) {}

void LinkGroupEditor::CopyChannelSettings(int source, int destination, bool reread) {
    if (source == destination || !IsChannel(source) || !IsChannel(destination)) {
        return;
    }
    EditorContext& c = Context();
    EditorHost& host = c.Host();
    if (host.IsLinkUp()) {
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
    host.StopLevelPoll();
    host.RereadOnNextAck();
    host.SendCmd(CM_MCS_CMD(static_cast<uint8_t>(host.GetDeviceId()), cmd::kKeepAlive), true);
    if (auto* link = c.Find<QWidget>(u"rzbMenuLink")) {
        link->setFocus();
    }
}

void LinkGroupEditor::SetLinkGroup(int ch, int mask) {
    Context().Model().SetLink(ch, static_cast<uint16_t>(mask));
}

void LinkGroupEditor::SetOverlayButtonsVisible(int ch, bool visible) {
    if (!IsChannel(ch)) {
        return;
    }
    EditorContext& c = Context();
    // ch's show button on the other channel panels of its side and on its side's gain overview.
    const int first = IsInput(ch) ? 0 : kInputCount;
    const int last = IsInput(ch) ? kInputCount : kChannelCount;
    QStringList panels{QStringLiteral("Gain")};
    for (int k = first; k < last; ++k) {
        if (k != ch) {
            panels << Suffix(k);
        }
    }
    for (const QString& panel : panels) {
        auto* button = c.Find<LampButton>(QStringLiteral("vrbShow") + ChannelTail(ch) + panel);
        if (button == nullptr) {
            continue;
        }
        button->setVisible(visible);
        if (!visible && button->IsActive()) {
            button->SetActive(false);
            // Its curve leaves the panel: the overlay curves are redrawn from the switched state.
            m_overlays.MarkCurveChanged(ch);
        }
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
