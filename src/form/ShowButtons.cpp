#include "form/ShowButtons.h"

#include "controls/Controls.h"
#include "form/FormLook.h"
#include "form/FormNames.h"
#include "form/FormWidgets.h"

namespace {
// Wide and tall enough for the lamp and, beside it, the channel's name ("InA", "Out6") in the
// 11 px caption face, with room to spare so the caption stays readable in the dark look.
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 18;
constexpr int kGap = 2;
constexpr int kMargin = 3;
constexpr int kGroupTop = 2;
} // namespace

GroupBox* BuildShowButtons(QWidget& parent, const QString& groupName, int left, std::span<const int> channels,
                           const QString& panelSuffix) {
    const int count = static_cast<int>(channels.size());
    const int width = 2 * kMargin + count * kButtonWidth + (count - 1) * kGap;
    GroupBox* group =
        formw::MakeGroup(&parent, groupName, QRect(left, kGroupTop, width, kButtonHeight + 2 * kMargin),
                         formlook::Depth::Group);
    for (int i = 0; i < count; ++i) {
        const int k = channels[static_cast<std::size_t>(i)];
        LampButton* button = formw::MakeLampButton(
            group, QStringLiteral("vrbShow") + ChannelTail(k) + panelSuffix, Suffix(k),
            QRect(kMargin + i * (kButtonWidth + kGap), kMargin, kButtonWidth, kButtonHeight), k);
        formw::SetChannelCaptionColor(*button, k);
        button->SetLampColor(QColor(0xff, 0xff, 0x00));
        button->setFont(formlook::CaptionFont(11));
    }
    return group;
}
