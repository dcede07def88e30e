// What the main window offers the channel editors: copying channels, link groups and their
// captions, channel names, the delay lines.
#include "connection/Conversation.h"
#include "controls/Controls.h"
#include "controls/FindControl.h"
#include "model/Channels.h"
#include "model/LCmd.h"
#include "model/ValueCodes.h"
#include "shell/window/ControlText.h"
#include "shell/window/TfmMain.h"

namespace {

// "A" or "B" for an input, "1" to "6" for an output.
QString ChannelTail(int ch) {
    return IsInput(ch) ? QString(QChar(u'A' + ch)) : QString::number(ch - kInputCount + 1);
}

QString Suffix(int ch) {
    const std::string_view s = ChannelSuffix[static_cast<size_t>(ch)];
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

LUnitControl::ChannelName TfmMain::GetChannelName(int ch) const {
    return m_unitControl->GetChannelName(ch);
}

void TfmMain::CopyChannelSettings(int source, int destination, bool reread) {
    if (source == destination || !IsChannel(source) || !IsChannel(destination)) {
        return;
    }
    if (IsLinkUp()) {
        if (reread) {
            m_conversation->SetAckState(AckState::Reread); // the next acknowledge re-reads the whole image
        }
        SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_deviceId), cmd::kCopyChannel, static_cast<uint8_t>(source),
                           static_cast<uint8_t>(destination)),
                true);
        return;
    }
    // Offline: onto every channel of the destination's group.
    const uint16_t group = m_unitControl->GetLinkGroupMask(destination);
    const int first = IsInput(destination) ? 0 : kInputCount;
    const int last = IsInput(destination) ? kInputCount : kChannelCount;
    for (int k = first; k < last; ++k) {
        if ((group >> (k - first)) & 1u) {
            m_unitControl->CopyChannel(source, k);
        }
    }
    if (reread) {
        ShowUnitImage();
    }
}

void TfmMain::ReloadAfterLink() {
    if (!IsLinkUp()) {
        ShowUnitImage();
        return;
    }
    m_conversation->StopLevelPoll();
    m_conversation->SetAckState(AckState::Reread);
    SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_deviceId), cmd::kKeepAlive), true);
    if (auto* link = FindControl<QWidget>(m_formRoot, u"rzbMenuLink")) {
        link->setFocus();
    }
}

void TfmMain::SetLinkGroup(int ch, int mask) {
    m_unitControl->SetLink(ch, static_cast<uint16_t>(mask));
}

void TfmMain::SetOverlayButtonsVisible(int ch, bool visible) {
    if (!IsChannel(ch)) {
        return;
    }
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
        auto* button =
            FindControl<LampButton>(m_formRoot, QStringLiteral("vrbShow") + ChannelTail(ch) + panel);
        if (button == nullptr) {
            continue;
        }
        button->setVisible(visible);
        if (!visible && button->IsActive()) {
            button->SetActive(false);
            // Its curve leaves the panel: the overlay curves are redrawn from the switched state.
            MarkCurveChanged(ch);
        }
    }
}

void TfmMain::SetLinkCaption(int master, int ch) {
    if (!IsChannel(master) || !IsChannel(ch)) {
        return;
    }
    auto* button = FindControl<ButtonBase>(m_formRoot, QStringLiteral("rzbMenu") + Suffix(ch));
    if (button == nullptr) {
        return;
    }
    const QString caption =
        master == ch ? (IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out")) + ChannelTail(ch)
                     : ChannelTail(ch) + QLatin1Char('=') + ChannelTail(master);
    button->SetCaption(caption);
    if (IsInput(ch)) {
        // The graphic equaliser's input selector carries the same caption.
        if (auto* geq = FindControl<ButtonBase>(m_formRoot, QStringLiteral("rzbGeqSel") + Suffix(ch))) {
            geq->SetCaption(caption);
        }
    }
}

void TfmMain::RenameChannel(int ch, LUnitControl::ChannelName name) {
    if (!IsChannel(ch)) {
        return;
    }
    auto* label = FindControl<Label>(m_formRoot, QStringLiteral("lbMatrixChName") + Suffix(ch));
    auto* button = FindControl<QWidget>(m_formRoot, QStringLiteral("rzbMenu") + Suffix(ch));
    if (label == nullptr || button == nullptr) {
        return;
    }
    // A name that fills all eight bytes carries no terminator.
    size_t length = 0;
    while (length < name.size() && name[length] != 0) {
        ++length;
    }
    const QString text = QString::fromStdU16String(
        AnsiToWide(std::string_view(reinterpret_cast<const char*>(name.data()), length)));
    label->SetCaption(text);
    button->setToolTip(text);
    m_unitControl->SetChannelName(ch, name);
}

void TfmMain::UpdateDelayLine(int ch) {
    if (!IsChannel(ch)) {
        return;
    }
    const QString tail = (IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out")) + ChannelTail(ch);
    auto* marker = FindControl<QWidget>(m_formRoot, QStringLiteral("imDelay") + tail);
    auto* line = FindControl<QWidget>(m_formRoot, QStringLiteral("lbDelayLine") + tail);
    auto* time = FindControl<QWidget>(m_formRoot, QStringLiteral("lbFftDelayTime") + tail);
    if (marker == nullptr || line == nullptr || time == nullptr) {
        return;
    }
    time->move(marker->x() + marker->width(), marker->y() + marker->height() / 4);
    // One '-' per 6 pixels from the line's start (x 40) to the marker.
    const int dashes = std::max(0, (marker->x() - 40) / 6);
    SetControlCaption(line, QString(dashes, QLatin1Char('-')));
}
