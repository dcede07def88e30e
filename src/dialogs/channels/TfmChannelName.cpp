#include "dialogs/channels/TfmChannelName.h"

#include "dialogs/CodePageText.h"
#include "dialogs/NameDialogLayout.h"
#include "dialogs/channels/ChannelLabels.h"
#include "dialogs/channels/ChannelNameHost.h"
#include "model/Channels.h"
#include "windowbase/EnterKey.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmChannelName::TfmChannelName(ChannelNameHost& host, QWidget* parent) : DialogWindow(parent), m_host(host) {
    setObjectName(QStringLiteral("fmChannelName"));
    setWindowTitle(QStringLiteral("Channel Name"));

    m_lbChannelName = new QLabel(this);
    m_lbChannelName->setObjectName(QStringLiteral("lbChannelName"));
    m_lbChannel = new QLabel(QStringLiteral("InA :"), this);
    m_lbChannel->setObjectName(QStringLiteral("lbChannel"));
    m_edName = new QLineEdit(this);
    m_edName->setObjectName(QStringLiteral("edName"));
    m_edName->setMaxLength(static_cast<int>(kChannelNameSize));
    m_edName->setMinimumWidth(140);
    m_lbRefused = MakeNameRefusedLabel(this);
    connect(m_edName, &QLineEdit::textEdited, m_lbRefused, &QLabel::hide);

    const NameDialogButtons buttons =
        LayOutNameDialog(*this, m_lbChannelName, m_lbChannel, m_edName, m_lbRefused);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    connect(m_ok, &QPushButton::clicked, this, &TfmChannelName::btnOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfmChannelName::bnCancelClick);
    ClickOnEnter(*this, *m_ok);
}

namespace {

QString WithoutTrailingBlanks(const QString& name) {
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == QLatin1Char(' ') || name[end - 1] == QLatin1Char('\r'))) {
        --end;
    }
    return name.left(end);
}

} // namespace

void TfmChannelName::SetChannel(int ch) {
    m_channel = ch;
    m_stored.reset();
    m_shown.clear();
    if (IsChannel(ch)) {
        m_lbChannel->setText((IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out")) +
                             ChannelTailText(ch) + QStringLiteral(" :"));
        // The box starts from the name's own bytes, read in today's code page.
        m_stored = StoredChannelName(m_host.GetChannelName(ch));
        m_shown = WithoutTrailingBlanks(ChannelNameToText(*m_stored));
        m_edName->setText(m_shown);
    }
}

void TfmChannelName::btnOKClick() {
    // The name left as the box showed it keeps its bytes: nothing is sent, so no code page
    // change between its arrival and now can alter it.
    if (m_stored && m_edName->text() == m_shown) {
        done(QDialog::Accepted);
        return;
    }
    if (!CheckNameFitsField(
            *m_edName, *m_lbRefused,
            {m_host.GetLangText(u"SID_NAME_CHAR_REFUSED"), m_host.GetLangText(u"SID_NAME_TOO_LONG")},
            kChannelNameSize)) {
        return; // the box stays open with what cannot be kept marked
    }
    const std::string bytes = ChannelNameFromText(m_edName->text());
    m_edName->setText(ChannelNameToText(bytes));
    done(QDialog::Accepted);
    // A channel outside 0..7 names no channel; renaming nothing is safer than passing it on.
    if (IsChannel(m_channel) && bytes != m_stored) {
        m_host.RenameChannel(m_channel, PadChannelName(bytes));
    }
}

void TfmChannelName::bnCancelClick() {
    done(QDialog::Rejected);
}

void TfmChannelName::ApplyTexts() {
    const QString caption = m_host.GetLangText(u"SID_CH_NAME");
    setWindowTitle(caption);
    m_lbChannelName->setText(caption);
    m_ok->setText(m_host.GetLangText(u"SID_EXIT_OK"));
    m_cancel->setText(m_host.GetLangText(u"SID_EXIT_CANCEL"));
}

void TfmChannelName::showEvent(QShowEvent* event) {
    DialogWindow::showEvent(event);
    m_lbRefused->hide();
    // The box opens ready to be typed over.
    m_edName->setEnabled(true);
    m_edName->setFocus();
    m_edName->selectAll();
}
