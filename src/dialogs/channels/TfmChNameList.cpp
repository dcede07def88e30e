#include "dialogs/channels/TfmChNameList.h"

#include "dialogs/CodePageText.h"
#include "dialogs/channels/ChannelLabels.h"
#include "dialogs/channels/ChannelNameHost.h"
#include "model/Channels.h"
#include "windowbase/EnterKey.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TfmChNameList::TfmChNameList(ChannelNameHost& host, QWidget* parent) : DialogWindow(parent), m_host(host) {
    setObjectName(QStringLiteral("fmChNameList"));
    setWindowTitle(QStringLiteral("Channel Name"));
    auto* grid = new QGridLayout(this);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        // Inputs in the left column, outputs in the right one.
        const int column = IsInput(ch) ? 0 : 2;
        const int row = IsInput(ch) ? ch : ch - kInputCount;
        auto* label = new QLabel(ChannelSuffixText(ch), this);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("edMatrixChName") + ChannelSuffixText(ch));
        box->setMaxLength(static_cast<int>(kChannelNameSize));
        box->setMinimumWidth(120);
        m_boxes[static_cast<size_t>(ch)] = box;
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
    }
    m_lbRefused = MakeNameRefusedLabel(this);
    grid->addWidget(m_lbRefused, kOutputCount, 0, 1, 4);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TfmChNameList::btnOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfmChNameList::btnCancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    grid->addLayout(buttons, kOutputCount + 1, 0, 1, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize); // no resize or maximise
    // Enter in any name box sets the names, as OK does.
    ClickOnEnter(*this, *m_ok);
}

QLineEdit* TfmChNameList::NameBox(int ch) const {
    return IsChannel(ch) ? m_boxes[static_cast<size_t>(ch)] : nullptr;
}

void TfmChNameList::btnOKClick() {
    // A changed name that the code page or the field cannot keep holds back every name: the list
    // stays open on it.
    const NameRefusalTexts refusal{m_host.GetLangText(u"SID_NAME_CHAR_REFUSED"),
                                   m_host.GetLangText(u"SID_NAME_TOO_LONG")};
    for (int ch = 0; ch < kChannelCount; ++ch) {
        QLineEdit* box = m_boxes[static_cast<size_t>(ch)];
        if (box->text() != m_shown[static_cast<size_t>(ch)] &&
            !CheckNameFitsField(*box, *m_lbRefused, refusal, kChannelNameSize)) {
            return;
        }
    }
    for (int ch = 0; ch < kChannelCount; ++ch) {
        QLineEdit* box = m_boxes[static_cast<size_t>(ch)];
        // A box left as shown keeps its stored bytes, also those the code page cannot show.
        if (box->text() == m_shown[static_cast<size_t>(ch)]) {
            continue;
        }
        const std::string bytes = ChannelNameFromText(box->text());
        // Only changed names go to the processor.
        if (bytes == StoredChannelName(m_host.GetChannelName(ch))) {
            continue;
        }
        box->setText(ChannelNameToText(bytes));
        m_host.RenameChannel(ch, PadChannelName(bytes));
    }
    done(QDialog::Accepted);
}

void TfmChNameList::btnCancelClick() {
    done(QDialog::Rejected);
}

void TfmChNameList::ApplyTexts() {
    m_lbRefused->hide();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const QString text = ChannelNameToText(StoredChannelName(m_host.GetChannelName(ch)));
        m_boxes[static_cast<size_t>(ch)]->setText(text);
        m_shown[static_cast<size_t>(ch)] = text;
    }
    setWindowTitle(m_host.GetLangText(u"SID_CH_NAME_LIST"));
    m_ok->setText(m_host.GetLangText(u"SID_SET"));
    m_cancel->setText(m_host.GetLangText(u"SID_EXIT"));
}

void TfmChNameList::showEvent(QShowEvent* event) {
    DialogWindow::showEvent(event);
    if (event->spontaneous()) {
        return; // back from being minimised: the keyboard stays where it was
    }
    // On the first showing the window has no focus child yet, and a box given the keyboard when the
    // window becomes active does not select its text.
    QLineEdit* first = m_boxes.front();
    first->setFocus();
    first->selectAll();
}
