#include "form/PageNavigator.h"

#include "controls/Controls.h"
#include "form/FormNames.h"
#include "form/PageHost.h"
#include "model/Channels.h"
#include "model/LinkGroup.h"

#include <QColor>
#include <QWidget>

namespace {

const QColor kShownCaption(0x00, 0xFF, 0x00);
const QColor kOtherCaption(0xFF, 0xFF, 0xFF);

QString ButtonName(int page) {
    return QStringLiteral("rzbMenu") + PageName(page);
}

} // namespace

PageNavigator::PageNavigator(QWidget& formRoot, PageHost& host) : m_root(formRoot), m_host(host) {
    for (int page = 0; page < menupage::kCount; ++page) {
        if (auto* button = FindControl<BitmapButton>(&m_root, ButtonName(page))) {
            button->SetOnClick([this](BitmapButton& sender) { PageButtonClick(sender); });
            m_buttons.emplace_back(button);
        }
    }
}

PageNavigator::~PageNavigator() {
    for (const QPointer<BitmapButton>& button : m_buttons) {
        if (!button.isNull()) {
            button->SetOnClick(nullptr);
        }
    }
}

std::optional<int> PageNavigator::FindPageMaster(int ch, const std::function<int(int)>& linkMaskOf) {
    if (ch < 0 || ch >= kChannelCount) {
        return std::nullopt;
    }
    if (linkMaskOf(ch) != 0) {
        return ch;
    }
    const int first = SideFirstChannel(ch);
    for (int k = first; k < first + SideChannelCount(ch); ++k) {
        if ((linkMaskOf(k) & SideBit(ch)) != 0) {
            return k;
        }
    }
    return std::nullopt;
}

void PageNavigator::PageButtonClick(BitmapButton& sender) {
    const int page = sender.GetTag();
    const int oldPage = m_host.GetCurrentPage();
    if (page == oldPage || !menupage::IsValid(page)) {
        return;
    }
    m_host.SetSerialExtraResends();

    const QString oldName = PageName(oldPage);
    auto* oldButton = FindControl<BitmapButton>(&m_root, ButtonName(oldPage));
    auto* oldCurve =
        oldButton != nullptr ? FindControl<QWidget>(&m_root, QStringLiteral("rzgFft") + oldName) : nullptr;
    auto* oldParam =
        oldCurve != nullptr ? FindControl<QWidget>(&m_root, QStringLiteral("rzgParam") + oldName) : nullptr;
    if (oldParam == nullptr) {
        return;
    }
    oldButton->SetFontColor(kOtherCaption);

    // A member of a link group shows its group's first channel's boxes. When no channel claims it,
    // it shows its own boxes, so that no page ever becomes unreachable.
    int boxOwner = page;
    if (menupage::IsChannelPage(page)) {
        boxOwner =
            FindPageMaster(page, [this](int ch) { return m_host.GetChannelLinkMask(ch); }).value_or(page);
    }
    const QString boxName = PageName(boxOwner);
    auto* newCurve = FindControl<QWidget>(&m_root, QStringLiteral("rzgFft") + boxName);
    auto* newParam =
        newCurve != nullptr ? FindControl<QWidget>(&m_root, QStringLiteral("rzgParam") + boxName) : nullptr;
    if (newParam == nullptr) {
        return;
    }
    if (menupage::IsChannelPage(page)) {
        m_host.RedrawTotalCurve(boxOwner, page);
        auto* channelLabel = FindControl<Label>(&m_root, ChannelName(u"lbFftChannel", boxOwner));
        if (channelLabel == nullptr) {
            return;
        }
        channelLabel->SetCaption(Suffix(page));
        auto* gainLabel = FindControl<Label>(&m_root, ChannelName(u"lbGainName", boxOwner));
        if (gainLabel == nullptr) {
            return;
        }
        gainLabel->SetCaption(Suffix(page));
    }
    sender.SetFontColor(kShownCaption);

    oldParam->hide();
    oldCurve->hide();
    newParam->show();
    newCurve->show();
    newParam->raise();
    newCurve->raise();

    if (page == menupage::kGain) {
        m_host.RefreshGainOverview();
    } else {
        m_host.RefreshCurveOverlays(page);
    }
    m_host.SetCurrentPage(page);
}
