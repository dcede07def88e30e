/*
 * Finds the page buttons by name, sorts them by x, gives each a click handler, and adds window
 * shortcuts that step along that sorted list. A click or a step ends in PageButtonClick, which
 * asks the PageHost for the current page and the link masks, hides every other page's boxes, shows
 * the chosen pair, and only then records the new page through SetCurrentPage. Buttons and
 * shortcuts are held as QPointers, so the destructor skips any that are already gone.
 */
#include "form/PageNavigator.h"

#include "controls/Controls.h"
#include "form/FormNames.h"
#include "form/PageHost.h"
#include "model/Channels.h"
#include "model/LinkGroup.h"

#include <algorithm>

#include <QApplication>
#include <QColor>
#include <QKeySequence>
#include <QShortcut>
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
        // A page whose button is not on the form is left out of the list, so stepping skips it.
        if (auto* button = FindControl<BitmapButton>(&m_root, ButtonName(page))) {
            button->SetOnClick([this](BitmapButton& sender) { PageButtonClick(sender); });
            m_buttons.emplace_back(button);
        }
    }
    // The stable sort keeps page order between buttons at the same x.
    std::stable_sort(
        m_buttons.begin(), m_buttons.end(),
        [](const QPointer<BitmapButton>& a, const QPointer<BitmapButton>& b) { return a->x() < b->x(); });
    // Ctrl+Shift+Tab is bound both as Backtab and as Tab because Qt often reports Shift+Tab as
    // Key_Backtab.
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
    };
    for (const auto& [sequence, step] : keys) {
        auto* shortcut = new QShortcut(sequence, &m_root);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        // The shortcut is the connection's context, so the connection ends when the shortcut is
        // deleted.
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, step = step] { StepPage(step); });
        m_shortcuts.emplace_back(shortcut);
    }
}

PageNavigator::~PageNavigator() {
    for (const QPointer<BitmapButton>& button : m_buttons) {
        if (!button.isNull()) {
            // Clearing the handler keeps a button that outlives the navigator from calling into
            // it.
            button->SetOnClick(nullptr);
        }
    }
    for (const QPointer<QShortcut>& shortcut : m_shortcuts) {
        delete shortcut.data();
    }
}

void PageNavigator::StepPage(int step) {
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0) {
        return;
    }
    const int current = m_host.GetCurrentPage();
    // When no live button carries the current page, stepping counts from the first button.
    int at = 0;
    for (int i = 0; i < count; ++i) {
        if (!m_buttons[static_cast<size_t>(i)].isNull() &&
            m_buttons[static_cast<size_t>(i)]->GetTag() == current) {
            at = i;
        }
    }
    // The double modulo wraps both ways: with 15 buttons, at 0 and step -1 give (-1 % 15 + 15) %
    // 15 = 14.
    const int next = ((at + step) % count + count) % count;
    BitmapButton* button = m_buttons[static_cast<size_t>(next)];
    if (button == nullptr || next == at) {
        return;
    }
    // The focus on a page button follows the page, as on a row of tabs.
    const bool focusOnBar =
        std::any_of(m_buttons.begin(), m_buttons.end(),
                    [](const QPointer<BitmapButton>& b) { return !b.isNull() && b->hasFocus(); });
    // The button is marked down before the switch, as on a click.
    button->SetDown(true);
    PageButtonClick(*button);
    // Focus moves only when it was on the bar and the switch really happened, since
    // PageButtonClick can return early.
    if (focusOnBar && m_host.GetCurrentPage() == button->GetTag()) {
        button->setFocus(Qt::TabFocusReason);
    }
}

std::optional<int> PageNavigator::FindPageMaster(int ch, const std::function<int(int)>& linkMaskOf) {
    if (ch < 0 || ch >= kChannelCount) {
        return std::nullopt;
    }
    // A non-zero mask makes ch its own master. Otherwise the scan over ch's side returns the
    // lowest channel whose mask holds ch's bit.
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
    // Runs before every lookup, so it happens even when the switch below stops early.
    m_host.SetSerialExtraResends();

    const QString oldName = PageName(oldPage);
    auto* oldButton = FindControl<BitmapButton>(&m_root, ButtonName(oldPage));
    auto* oldCurve =
        oldButton != nullptr ? FindControl<QWidget>(&m_root, QStringLiteral("rzgFft") + oldName) : nullptr;
    auto* oldParam =
        oldCurve != nullptr ? FindControl<QWidget>(&m_root, QStringLiteral("rzgParam") + oldName) : nullptr;
    // Any missing old button or box stops the switch before anything shown has changed.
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
        // boxOwner picks the panel; page picks the curve's colour.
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

    // Every other page's boxes go, whichever page showed them: a member of a link group shows its
    // leader's boxes under its own name, and those must not stay behind the next page. The focus
    // in a box that goes moves to the new page's button rather than on to whatever comes next.
    QWidget* pageArea = newParam->parentWidget();
    // The focus is read once before hiding, since hiding a box that holds it moves it elsewhere.
    const QWidget* focus = QApplication::focusWidget();
    const auto boxes = pageArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* box : boxes) {
        const QString name = box->objectName();
        const bool pageBox =
            name.startsWith(QLatin1StringView("rzgFft")) || name.startsWith(QLatin1StringView("rzgParam"));
        // Hidden boxes are skipped, so the loop touches only the boxes the old page showed.
        if (!pageBox || box == newParam || box == newCurve || box->isHidden()) {
            continue;
        }
        if (focus != nullptr && box->isAncestorOf(focus) && (sender.focusPolicy() & Qt::TabFocus) != 0) {
            sender.setFocus(Qt::OtherFocusReason);
            // Cleared so that the focus is moved at most once.
            focus = nullptr;
        }
        box->hide();
    }
    newParam->show();
    newCurve->show();
    newParam->raise();
    newCurve->raise();

    if (page == menupage::kGain) {
        m_host.RefreshGainOverview();
    } else {
        m_host.RefreshCurveOverlays(page);
    }
    // The current page changes last, so the refresh calls above still get the old page from
    // GetCurrentPage.
    m_host.SetCurrentPage(page);
}
