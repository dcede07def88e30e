/*
 * Copies one channel's settings onto another of the same side, with an input pair and an output
 * pair of lists, each in its own group box with a copy button. Every copy first asks the host to
 * stop the level-meter poll, and the window stays open for more copies. Exit and reject both ask
 * the host to start the poll again before closing. The lists hold positions on their side, so the
 * output pair adds kInputCount to get a ChannelIndex.
 */
#include "dialogs/channels/TfmCopy.h"

#include "controls/GroupBox.h"
#include "controls/Selector.h"
#include "dialogs/channels/ChannelCopyHost.h"
#include "dialogs/channels/ChannelLabels.h"
#include "model/Channels.h"
#include "windowbase/EnterKey.h"

#include <initializer_list>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Item i is channel first + i. selected is such a side-relative index, so 0 and 1 open each pair
// on different channels.
Selector* MakeList(QWidget* parent, const char* name, int first, int end, int selected) {
    auto* list = new Selector(parent);
    list->setObjectName(QLatin1StringView(name));
    QStringList items;
    for (int ch = first; ch < end; ++ch) {
        items << ChannelSuffixText(ch);
    }
    list->SetItems(items);
    list->SetItemIndex(selected);
    return list;
}

} // namespace

TfmCopy::TfmCopy(ChannelCopyHost& host, QWidget* parent) : DialogWindow(parent), m_host(host) {
    setObjectName(QStringLiteral("fmCopy"));
    setWindowTitle(QStringLiteral("Channel Copy"));

    // Moves the pair's lists and copy button into a new group box, laid out in one row. That box
    // is also the scope in which Enter copies this pair.
    auto makeGroup = [this](const char* name, const QString& caption, Selector* source, Selector* destination,
                            QPushButton* copy) {
        auto* group = new GroupBox(caption, this);
        group->setObjectName(QLatin1StringView(name));
        source->setParent(group);
        destination->setParent(group);
        copy->setParent(group);
        auto* row = new QHBoxLayout(group);
        row->addWidget(source);
        row->addWidget(new QLabel(QStringLiteral("=>"), group));
        row->addWidget(destination);
        row->addSpacing(16);
        row->addWidget(copy);
        return group;
    };

    m_inSource = MakeList(this, "cbInSource", 0, kInputCount, 0);
    m_inDestination = MakeList(this, "cbInDestination", 0, kInputCount, 1);
    m_outSource = MakeList(this, "cbOutSource", kInputCount, kChannelCount, 0);
    m_outDestination = MakeList(this, "cbOutDestination", kInputCount, kChannelCount, 1);
    m_inCopy = new QPushButton(this);
    m_inCopy->setObjectName(QStringLiteral("bnInChCopy"));
    // The lambdas below pass these same values straight to bnInChCopyClick, which never reads the
    // Tag from a sender.
    m_inCopy->setProperty("Tag", 0);
    m_outCopy = new QPushButton(this);
    m_outCopy->setObjectName(QStringLiteral("bnOutChCopy"));
    m_outCopy->setProperty("Tag", 1);
    m_exit = new QPushButton(this);
    m_exit->setObjectName(QStringLiteral("bnExit"));
    // This keeps a focused button from becoming the default, so Enter is left to the ClickOnEnter
    // bindings.
    for (QPushButton* button : {m_inCopy, m_outCopy, m_exit}) {
        button->setAutoDefault(false);
    }

    m_inGroup = makeGroup("rzgInCopy", QStringLiteral(" In "), m_inSource, m_inDestination, m_inCopy);
    m_outGroup = makeGroup("rzgOutCopy", QStringLiteral(" Out "), m_outSource, m_outDestination, m_outCopy);

    connect(m_inCopy, &QPushButton::clicked, this, [this] { bnInChCopyClick(0); });
    connect(m_outCopy, &QPushButton::clicked, this, [this] { bnInChCopyClick(1); });
    connect(m_exit, &QPushButton::clicked, this, &TfmCopy::bnExitClick);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_inGroup);
    column->addWidget(m_outGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_exit);
    buttons->addStretch();
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize); // no resize or maximise
    // Tab runs as the window reads: each pair's lists, then that pair's Copy, then Exit.
    QWidget* previous = m_inSource;
    for (QWidget* next : std::initializer_list<QWidget*>{m_inDestination, m_inCopy, m_outSource,
                                                         m_outDestination, m_outCopy, m_exit}) {
        setTabOrder(previous, next);
        previous = next;
    }
    // Enter copies the pair whose lists have the keyboard; elsewhere it leaves, as Exit does.
    ClickOnEnter(*m_inGroup, *m_inCopy);
    ClickOnEnter(*m_outGroup, *m_outCopy);
    ClickOnEnter(*this, *m_exit);
}

Selector* TfmCopy::List(const char* name) const {
    return findChild<Selector*>(QLatin1StringView(name));
}

// The stop is asked for on every copy, even when an earlier one already stopped the poll. The
// matching start comes only from bnExitClick or reject.
void TfmCopy::bnInChCopyClick(int tag) {
    m_host.StopLevelPoll();
    if (tag == 1) {
        // Output list indexes count from the output side's first channel, so item 2 becomes
        // ChannelIndex kInputCount + 2. The same channel may be chosen on both lists.
        m_host.CopyChannelSettings(m_outSource->GetItemIndex() + kInputCount,
                                   m_outDestination->GetItemIndex() + kInputCount, true);
    } else {
        m_host.CopyChannelSettings(m_inSource->GetItemIndex(), m_inDestination->GetItemIndex(), true);
    }
    // The window stays open for further copies.
}

// done() does not go through reject(), so this path starts the poll only once.
void TfmCopy::bnExitClick() {
    m_host.StartLevelPoll();
    done(QDialog::Accepted);
}

void TfmCopy::reject() {
    // Closing the window any other way must not leave the meters frozen either.
    m_host.StartLevelPoll();
    DialogWindow::reject();
}

// Both copy buttons take the same caption.
void TfmCopy::ApplyTexts() {
    setWindowTitle(m_host.GetLangText(u"SID_COPY_TITLE"));
    m_inCopy->setText(m_host.GetLangText(u"SID_COPY"));
    m_outCopy->setText(m_host.GetLangText(u"SID_COPY"));
    m_exit->setText(m_host.GetLangText(u"SID_EXIT"));
}
