#include "connection/windows/TfmNetwork.h"

#include "connection/windows/ConnectScanLink.h"
#include "connection/windows/ConnectWindowHost.h"
#include "controls/BitmapButton.h"
#include "controls/ControlLook.h"
#include "controls/Label.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 180;
constexpr int kMargin = 20;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;

// The window's background: the editor's dark surface, lighter towards the top.
QPixmap BasePicture() {
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0.0, QColor(0x2c, 0x3a, 0x4c));
    gradient.setColorAt(1.0, QColor(look::kGroove));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

Label* MakeLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetFontColor(QColor(look::kText));
    label->setGeometry(geometry);
    return label;
}

BitmapButton* MakeButton(QWidget* parent, const char* name, int x) {
    auto* button = new BitmapButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetFontColor(QColor(look::kText));
    button->setGeometry(x, kHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    button->SetKeyboardReachable(true);
    return button;
}

} // namespace

TfmNetwork::TfmNetwork(ConnectWindowHost& host, std::unique_ptr<ConnectScanLink> link,
                       SerialPortProvider ports, QWidget* parent)
    : DialogWindow(parent), m_host(host), m_link(std::move(link)),
      m_scan(std::make_unique<ConnectScan>(*m_link, std::move(ports), this)) {
    setObjectName(QStringLiteral("fmNetwork"));
    // A dialog border without border icons, above every other window. Minimising it would hide the
    // whole editor behind it (a window manager minimises a modal window's owner with it).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kWidth, kHeight);

    m_imBase = new QLabel(this);
    m_imBase->setObjectName(QStringLiteral("imBase"));
    m_imBase->setGeometry(0, 0, kWidth, kHeight);
    m_imBase->setPixmap(BasePicture());

    const int innerWidth = kWidth - 2 * kMargin;
    m_lblScan = MakeLabel(this, "lblScan", QRect(kMargin, 18, innerWidth, 24));
    m_lblDeviceID = MakeLabel(this, "lblDeviceID", QRect(kMargin, 46, innerWidth, 22));
    m_pbScan = new QProgressBar(this);
    m_pbScan->setObjectName(QStringLiteral("pbScan"));
    m_pbScan->setGeometry(kMargin, 78, innerWidth, 18);
    m_pbScan->setTextVisible(false);
    m_pbScan->setRange(0, 1);
    m_pbScan->setValue(0);
    m_cbCOM = new QComboBox(this);
    m_cbCOM->setObjectName(QStringLiteral("cbCOM"));
    m_cbCOM->hide();

    const int gap = (kWidth - 2 * kMargin - 3 * kButtonWidth) / 2;
    m_btnOK = MakeButton(this, "btnOK", kMargin);
    m_btnId = MakeButton(this, "btnId", kMargin + kButtonWidth + gap);
    m_btnExit = MakeButton(this, "btnExit", kMargin + 2 * (kButtonWidth + gap));
    m_btnOK->SetOnClick([this](BitmapButton&) { btnOKClick(); });
    m_btnId->SetOnClick([this](BitmapButton&) { btnIdClick(); });
    m_btnExit->SetOnClick([this](BitmapButton&) { btnExitClick(); });

    m_scan->SetView(this);
}

TfmNetwork::~TfmNetwork() {
    // The scan's timers stop with it; nothing may reach the view while the window goes.
    m_scan->SetView(nullptr);
}

QString TfmNetwork::Text(const char16_t* key) const {
    return m_host.GetLangText(QStringView(key));
}

// --- buttons ---

void TfmNetwork::btnOKClick() {
    m_scan->btnOKClick();
}

void TfmNetwork::btnIdClick() {
    m_host.ClickNetworkSetupItem();
}

void TfmNetwork::btnExitClick() {
    // Whatever attempt was under way ends here: nothing connects behind the user's back.
    m_scan->Stop();
    m_host.SetLinkControlsEnabled(true);
    done(QDialog::Rejected);
}

// --- the conversation's reports ---

void TfmNetwork::SetScanPosition(int position) {
    m_pbScan->setValue(position);
}

void TfmNetwork::SetScanText(const QString& text) {
    if (m_scan->Status() == ScanStatus::ScanNet) {
        m_lblScan->setText(text);
    }
}

// --- showing ---

void TfmNetwork::ApplyTexts() {
    setWindowTitle(Text(u"SID_CONNECT"));
    m_btnOK->SetCaption(Text(u"SID_START_SCAN"));
    m_btnExit->SetCaption(Text(u"SID_DEMO"));
    m_btnId->SetCaption(Text(u"SID_SET"));
}

void TfmNetwork::showEvent(QShowEvent* event) {
    DialogWindow::showEvent(event);
    if (const QScreen* s = screen(); s != nullptr && !event->spontaneous()) {
        move(s->availableGeometry().center() - rect().center());
    }
}

bool TfmNetwork::CanLeave() const {
    return m_scan->ButtonsEnabled();
}

void TfmNetwork::reject() {
    // Escape: "Demo" when it could be clicked; during a scan the window stays.
    if (CanLeave()) {
        btnExitClick();
    }
}

void TfmNetwork::closeEvent(QCloseEvent* event) {
    // Closed by the window manager (Alt+F4): the same as Escape. "Demo" has closed the window then,
    // so the close itself is not needed.
    event->ignore();
    reject();
}

void TfmNetwork::changeEvent(QEvent* event) {
    DialogWindow::changeEvent(event);
    // The window asks for no minimise box, but a window manager may offer one anyway (openbox
    // does), and minimising this modal window minimises the editor with it: both come back at once.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        QTimer::singleShot(0, this, [this] {
            if (QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
                owner != nullptr && owner->isMinimized()) {
                owner->showNormal();
            }
            if (isVisible() && isMinimized()) {
                showNormal();
                raise();
                activateWindow();
            }
        });
    }
}

// --- ConnectScanView ---

void TfmNetwork::ShowPorts(const std::vector<std::string>& ports) {
    m_cbCOM->clear();
    for (const std::string& port : ports) {
        m_cbCOM->addItem(QString::fromStdString(port));
    }
}

void TfmNetwork::ShowStatus(ScanStatus status, const std::string& port) {
    QString text;
    switch (status) {
    case ScanStatus::None:
        break;
    case ScanStatus::ScanUsb:
        text = Text(u"SID_SCAN_USB");
        break;
    case ScanStatus::ScanNet:
        text = Text(u"SID_SCAN_NET");
        break;
    case ScanStatus::ScanSerial:
        text = Text(u"SID_SCAN") + QString::fromStdString(port) + QStringLiteral(" ......");
        break;
    case ScanStatus::NoDevice:
        text = Text(u"SID_NO_DEVICE");
        break;
    case ScanStatus::LinkBroken:
        text = Text(u"SID_LINK_BROKEN");
        break;
    }
    m_lblScan->setText(text);
}

void TfmNetwork::ShowCandidate(int position, int count) {
    m_lblDeviceID->setText(position > 0 ? QStringLiteral("%1/%2").arg(position).arg(count) : QString());
}

void TfmNetwork::ShowProgress(int position, int maximum) {
    // A range of 0..0 would turn the bar into a busy indicator.
    m_pbScan->setRange(0, std::max(maximum, 1));
    m_pbScan->setValue(maximum > 0 ? position : 0);
}

void TfmNetwork::SetButtonsEnabled(bool enabled) {
    m_btnOK->setEnabled(enabled);
    m_btnId->setEnabled(enabled);
    m_btnExit->setEnabled(enabled);
    // The keyboard went nowhere while the buttons were disabled: it starts on the first again.
    if (enabled && (focusWidget() == nullptr || !focusWidget()->hasFocus())) {
        m_btnOK->setFocus(Qt::TabFocusReason);
    }
}

void TfmNetwork::CloseWindow() {
    done(QDialog::Accepted);
}
