/*
 * Builds the message list window: a plain-text memo, which starts with the line "Memo", above a
 * Clear button that empties it.
 */
#include "dialogs/TfmMemo.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmMemo::TfmMemo(QWidget* parent) : DialogWindow(parent) {
    setObjectName(QStringLiteral("fmMemo"));
    setWindowTitle(QStringLiteral("Message List"));

    m_memo = new QPlainTextEdit(QStringLiteral("Memo"), this);
    m_memo->setObjectName(QStringLiteral("Memo"));

    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setObjectName(QStringLiteral("bnClearMemo"));
    connect(m_clear, &QPushButton::clicked, this, &TfmMemo::bnClearMemoClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // With only a leading stretch, the Clear button sits at the right edge.
    buttons->addWidget(m_clear);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_memo);
    column->addLayout(buttons);
    // The window starts at 360 by 280 pixels.
    resize(360, 280);
}

void TfmMemo::bnClearMemoClick() {
    m_memo->clear();
}
