/*
 * Keeps each channel's name in step in three places: the routing page's name label, the tooltip of
 * the channel's page button, and the model. Attach wires the label clicks to a callback that may
 * be set later. RenameChannel writes both controls and then the model. ShowImage copies every name
 * from the model onto the controls.
 */
#include "editors/channel/ChannelNameEditor.h"

#include "controls/Label.h"
#include "editors/EditorContext.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/ValueCodes.h"
#include "platform/CodePage.h"

#include <QWidget>

namespace {

// The name's bytes up to the first zero byte (a name that fills all eight carries none), as text.
QString NameText(LUnitControl::ChannelName name) {
    return QString::fromStdU16String(
        AnsiNameToWide(std::string_view(reinterpret_cast<const char*>(name.data()), name.size())));
}

} // namespace

void ChannelNameEditor::Attach() {
    EditorContext& c = Context();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        auto* label = c.Find<Label>(QStringLiteral("lbMatrixChName") + Suffix(ch));
        if (label == nullptr) {
            continue;
        }
        // The channel comes from the clicked label's Tag, not from the loop. The callback is
        // looked up at click time, so a handler set after Attach still takes effect.
        label->SetOnClick([this](Label& sender) {
            if (m_onNameLabelClick) {
                m_onNameLabelClick(sender.GetTag());
            }
        });
    }
}

LUnitControl::ChannelName ChannelNameEditor::GetChannelName(int ch) const {
    return Context().Model().GetChannelName(ch);
}

void ChannelNameEditor::RenameChannel(int ch, LUnitControl::ChannelName name) {
    if (!IsChannel(ch)) {
        return;
    }
    EditorContext& c = Context();
    auto* label = c.Find<Label>(QStringLiteral("lbMatrixChName") + Suffix(ch));
    auto* button = c.Find<QWidget>(QStringLiteral("rzbMenu") + Suffix(ch));
    // If either control is missing, the model is left unchanged as well.
    if (label == nullptr || button == nullptr) {
        return;
    }
    const QString text = NameText(name);
    label->SetCaption(text);
    button->setToolTip(text);
    c.Model().SetChannelName(ch, name);
}

void ChannelNameEditor::ShowImage() {
    EditorContext& c = Context();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        auto* label = c.Find<Label>(QStringLiteral("lbMatrixChName") + Suffix(ch));
        auto* button = c.Find<QWidget>(QStringLiteral("rzbMenu") + Suffix(ch));
        // Unlike the skip in Attach, a missing control ends the whole pass, leaving this channel
        // and every later one as they were.
        if (label == nullptr || button == nullptr) {
            return;
        }
        const QString text = NameText(c.Model().GetChannelName(ch));
        label->SetCaption(text);
        button->setToolTip(text);
    }
}
