/*
 * Builds the traffic-trace dialog, a list above a right-aligned Clear button. AddLine appends
 * lines only while the window is shown, trimming the oldest ones first, and Clear empties the
 * list.
 */
#include "connection/windows/TfmHidData.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmHidData::TfmHidData(QWidget* parent) : DialogWindow(parent) {
    setObjectName(QStringLiteral("fmHidData"));
    setWindowTitle(QStringLiteral("Hid Data"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("hbHidData"));
    m_list->setUniformItemSizes(true);

    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setObjectName(QStringLiteral("bnClear"));
    connect(m_clear, &QPushButton::clicked, this, &TfmHidData::bnClearClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_clear);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_list);
    column->addLayout(buttons);
    resize(560, 360);
}

void TfmHidData::AddLine(const QString& line) {
    // While the window is hidden the line is dropped, not kept for later.
    if (!isVisible()) {
        return;
    }
    // takeItem hands the item back, so it is deleted here. At 5000 lines one item goes, leaving
    // 5000 after the add.
    while (m_list->count() >= kMaxLines) {
        delete m_list->takeItem(0);
    }
    m_list->addItem(line);
    m_list->setCurrentRow(m_list->count() - 1);
}

void TfmHidData::bnClearClick() {
    m_list->clear();
}
