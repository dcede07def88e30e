/*
 * Builds the about box from two fixed, centred lines and a centred OK button that accepts the
 * dialog. Only the caption is looked up through the host.
 */
#include "dialogs/TfmAbout.h"

#include "dialogs/DialogHost.h"
#include "model/ValueCodes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* MakeLine(QWidget* parent, const QString& name, std::string_view text) {
    // The text is read as Latin-1 with its length given, so the view does not need to end in a
    // zero byte.
    auto* label = new QLabel(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

TfmAbout::TfmAbout(DialogHost& host, QWidget* parent) : DialogWindow(parent), m_host(host) {
    setObjectName(QStringLiteral("fmAbout"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    connect(m_ok, &QPushButton::clicked, this, &TfmAbout::btnOKClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->addWidget(MakeLine(this, QStringLiteral("lbTitle"), TitleText));
    column->addWidget(MakeLine(this, QStringLiteral("lbVersion"), VersionText));
    column->addLayout(buttons);
    // The window is at least 280 pixels wide, whatever the width of its lines.
    setMinimumWidth(280);
}

void TfmAbout::btnOKClick() {
    done(QDialog::Accepted);
}

void TfmAbout::ApplyTexts() {
    setWindowTitle(m_host.GetLangText(u"SID_ABOUT"));
}
