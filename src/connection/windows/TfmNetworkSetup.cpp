#include "connection/windows/TfmNetworkSetup.h"

#include "connection/windows/NetworkSetupHost.h"
#include "model/Ipv4.h"
#include "windowbase/EnterKey.h"

#include <initializer_list>

#include <QApplication>
#include <QColor>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kBoxDigits = 3;
constexpr int kMaxOctet = 255;
constexpr int kMinId = 1;
constexpr int kMaxId = 250;
const QColor kSilver(192, 192, 192);
// Texts of disabled controls: dark enough to read on silver (contrast 5.7:1) and on the window's
// own background; the style's pale grey all but vanishes on silver.
const QColor kDisabledText(64, 64, 64);

QLineEdit* MakeNumberBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(kBoxDigits);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Enter in a box only limits and selects its value; it must not press a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Focus that comes and goes with the whole window (a message box on top, switching applications) is
// not the user entering or leaving a box.
bool IsWindowFocusChange(const QEvent& event) {
    const auto reason = static_cast<const QFocusEvent&>(event).reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TfmNetworkSetup::TfmNetworkSetup(NetworkSetupHost& host, QWidget* parent) : QDialog(parent), m_host(host) {
    setObjectName(QStringLiteral("fmNetworkSetup"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_gbIpSetting = new QGroupBox(this);
    m_gbIpSetting->setObjectName(QStringLiteral("gbIpSetting"));
    auto* ipRow = new QHBoxLayout(m_gbIpSetting);
    for (std::size_t i = 0; i < m_edIp.size(); ++i) {
        if (i > 0) {
            ipRow->addWidget(new QLabel(QStringLiteral("."), m_gbIpSetting));
        }
        m_edIp[i] = MakeNumberBox(m_gbIpSetting, QStringLiteral("edIp%1").arg(i + 1));
        m_edIp[i]->setAlignment(Qt::AlignCenter);
        m_edIp[i]->setFixedWidth(40);
        ipRow->addWidget(m_edIp[i]);
    }

    // The address always comes from the four boxes: the mode buttons stay hidden on manual.
    m_rbManualSetting = new QRadioButton(this);
    m_rbManualSetting->setObjectName(QStringLiteral("rbManualSetting"));
    m_rbManualSetting->setChecked(true);
    m_rbManualSetting->hide();
    m_rbAutoSetting = new QRadioButton(this);
    m_rbAutoSetting->setObjectName(QStringLiteral("rbAutoSetting"));
    m_rbAutoSetting->hide();

    m_gbIdSetting = new QGroupBox(this);
    m_gbIdSetting->setObjectName(QStringLiteral("gbIdSetting"));
    auto* idRow = new QHBoxLayout(m_gbIdSetting);
    m_lbMessage = new QLabel(m_gbIdSetting);
    m_lbMessage->setObjectName(QStringLiteral("lbMessage"));
    m_edId = MakeNumberBox(m_gbIdSetting, QStringLiteral("edId"));
    m_edId->setFixedWidth(48);
    m_edId->setText(QString::number(m_host.GetDeviceId()));
    idRow->addWidget(m_lbMessage);
    idRow->addWidget(m_edId);
    idRow->addStretch();

    m_bnSet = MakeButton(this, QStringLiteral("bnSet"));
    m_bnExit = MakeButton(this, QStringLiteral("bnExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_bnSet);
    buttons->addWidget(m_bnExit);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_gbIpSetting);
    column->addWidget(m_gbIdSetting);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    QPalette own = palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        own.setColor(QPalette::Disabled, role, kDisabledText);
    }
    setPalette(own);
    m_editPalette = m_edId->palette();
    for (QLineEdit* box : m_edIp) {
        box->installEventFilter(this);
    }
    m_edId->installEventFilter(this);
    connect(m_bnSet, &QPushButton::clicked, this, &TfmNetworkSetup::bnSetClick);
    connect(m_bnExit, &QPushButton::clicked, this, &TfmNetworkSetup::bnExitClick);
    // On a button the keyboard reached, Enter presses it (in a box Enter only limits the value).
    ClickOnEnter(*m_bnSet, *m_bnSet);
    ClickOnEnter(*m_bnExit, *m_bnExit);
}

int TfmNetworkSetup::ShowModal() {
    if (isVisible()) {
        return QDialog::Rejected;
    }
    ApplyOnlineState(m_host.IsOnline());
    m_openerOnTop.Follow(*this);
    return exec();
}

void TfmNetworkSetup::ApplyOnlineState(bool online) {
    m_gbIpSetting->setEnabled(!online);
    m_rbManualSetting->setEnabled(!online);
    m_rbAutoSetting->setEnabled(!online);
    QPalette palette = m_editPalette;
    if (online) {
        palette.setColor(QPalette::Base, kSilver);
    }
    for (QLineEdit* box : m_edIp) {
        box->setEnabled(!online);
        box->setPalette(palette);
    }
    m_edId->setEnabled(!online);
    m_edId->setPalette(palette);
}

void TfmNetworkSetup::bnSetClick() {
    const bool linkUp = m_host.IsLinkUp();

    // Read every box the step needs before applying anything, so that a box that holds no number
    // leaves the ID and the address as they were.
    bool idRead = false;
    const int id = m_edId->text().toInt(&idRead);
    if (!idRead) {
        m_host.ShowInformation(m_host.GetLangText(u"SID_ID_NUMBER_ERROR"));
        m_edId->setText(QString::number(m_host.GetDeviceId()));
        return;
    }
    std::array<std::uint32_t, 4> octets{};
    if (!linkUp) {
        for (std::size_t i = 0; i < m_edIp.size(); ++i) {
            bool read = false;
            const int value = m_edIp[i]->text().toInt(&read);
            if (!read) {
                m_host.ShowInformation(m_host.GetLangText(u"SID_IP_ADDRESS"));
                m_edIp[i]->setFocus(Qt::OtherFocusReason);
                m_edIp[i]->selectAll();
                return;
            }
            octets[i] = static_cast<std::uint32_t>(value) & 0xFFU;
        }
    }

    bool applied = false;
    if (id >= kMinId && id <= kMaxId) {
        m_host.SetDeviceId(id);
        applied = true;
    } else {
        m_host.ShowInformation(m_host.GetLangText(u"SID_ID_NUMBER_ERROR"));
        m_edId->setText(QString::number(m_host.GetDeviceId()));
    }

    // While a processor is connected its address stays as it is.
    if (!linkUp) {
        const QString address =
            QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
        m_host.ReconnectSocket(address);
        m_host.SetDeviceIp(PackIpv4(octets));
        m_host.SetShowIpText(QStringLiteral("IP : ") + address);
        applied = true;
    }

    if (applied) {
        accept();
    }
}

void TfmNetworkSetup::bnExitClick() {
    m_edId->setText(QString::number(m_host.GetDeviceId()));
    reject();
}

void TfmNetworkSetup::showEvent(QShowEvent* event) {
    FormShow();
    if (const QScreen* s = screen(); s != nullptr) {
        move(s->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
    // Every showing starts in the first box, ready to be typed over, not on the button the
    // last showing ended with. Online, with the boxes disabled, Set has the keyboard.
    for (QWidget* first : std::initializer_list<QWidget*>{m_edIp[0], m_edId, m_bnSet}) {
        if (first->isEnabled()) {
            first->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    m_edIp[0]->selectAll();
}

void TfmNetworkSetup::FormShow() {
    const std::uint32_t address = m_host.GetDeviceIp();
    for (std::size_t i = 0; i < m_edIp.size(); ++i) {
        m_edIp[i]->setText(QString::number(Ipv4Octet(address, i)));
    }
    setWindowTitle(m_host.GetLangText(u"SID_SET_NETWORK"));
    m_rbManualSetting->setText(m_host.GetLangText(u"SID_MANU_NETWORK"));
    m_rbAutoSetting->setText(m_host.GetLangText(u"SID_AUTO_NETWORK"));
    m_gbIdSetting->setTitle(m_host.GetLangText(u"SID_INPUT_ID"));
    m_gbIpSetting->setTitle(m_host.GetLangText(u"SID_IP_ADDRESS"));
    m_lbMessage->setText(m_host.GetLangText(u"SID_NUMBER"));
    m_bnSet->setText(m_host.GetLangText(u"SID_SET"));
    m_bnExit->setText(m_host.GetLangText(u"SID_EXIT"));
}

bool TfmNetworkSetup::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr || (box != m_edId && !IsOctetBox(box))) {
        return QDialog::eventFilter(watched, event);
    }
    const auto limit = [&] {
        if (box == m_edId) {
            LimitId();
        } else {
            LimitOctet(*box);
        }
    };
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            limit();
            box->selectAll();
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress: {
        if (event->type() != QEvent::MouseButtonPress && IsWindowFocusChange(*event)) {
            break;
        }
        // The box handles the event first (a click places the cursor, leaving clears the
        // selection); the selection made here then stands.
        static_cast<QObject*>(box)->event(event);
        // Set reads the ID as typed: an ID out of range is refused there with a message, not
        // quietly limited on the way to the button.
        if (event->type() == QEvent::FocusOut && !(box == m_edId && QApplication::focusWidget() == m_bnSet)) {
            limit();
        }
        box->selectAll();
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmNetworkSetup::LimitOctet(QLineEdit& box) {
    bool read = false;
    const int value = box.text().toInt(&read);
    if (read && value > kMaxOctet) {
        box.setText(QString::number(kMaxOctet));
    }
}

void TfmNetworkSetup::LimitId() {
    bool read = false;
    const int value = m_edId->text().toInt(&read);
    if (!read) {
        return;
    }
    if (value > kMaxId) {
        m_edId->setText(QString::number(kMaxId));
    } else if (value < kMinId) {
        m_edId->setText(QString::number(kMinId));
    }
}

bool TfmNetworkSetup::IsOctetBox(const QObject* object) const {
    for (const QLineEdit* box : m_edIp) {
        if (box == object) {
            return true;
        }
    }
    return false;
}
