#include "dialogs/channels/TfmTest.h"

#include "controls/GroupBox.h"
#include "controls/RadioButton.h"
#include "controls/Selector.h"
#include "dialogs/channels/TestSignalHost.h"
#include "model/LCmd.h"
#include "windowbase/EnterKey.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kModeNames[TfmTest::kModeCount] = {"rbAnalogIn", "rbPinkNoise", "rbWhiteNoise",
                                                         "rbSineWave"};
constexpr const char16_t* kModeKeys[TfmTest::kModeCount] = {u"SID_ANALOG_IN", u"SID_PINK_IN", u"SID_WHITE_IN",
                                                            u"SID_SINE_IN"};
constexpr int kSineMode = 3;

// The third-octave frequencies by sine step.
constexpr const char* kSineFrequencies[TfmTest::kSineSteps] = {
    "20Hz",  "25Hz",   "31.5Hz",  "40Hz",   "50Hz",    "63Hz",   "80Hz",    "100Hz",
    "125Hz", "160Hz",  "200Hz",   "250Hz",  "315Hz",   "400Hz",  "500Hz",   "630Hz",
    "800Hz", "1KHz",   "1.25KHz", "1.6KHz", "2KHz",    "2.5KHz", "3.15KHz", "4KHz",
    "5KHz",  "6.3KHz", "8KHz",    "10KHz",  "12.5KHz", "16KHz",  "20KHz"};

} // namespace

TfmTest::TfmTest(TestSignalHost& host, QWidget* parent) : DialogWindow(parent), m_host(host) {
    setObjectName(QStringLiteral("fmTest"));
    setWindowTitle(QStringLiteral("Input Signal Select"));

    auto* group = new GroupBox(this);
    group->setObjectName(QStringLiteral("rzgTestSignal"));
    auto* grid = new QGridLayout(group);
    for (int mode = 0; mode < kModeCount; ++mode) {
        auto* button = new RadioButton(group);
        button->setObjectName(QLatin1StringView(kModeNames[mode]));
        button->SetTag(mode);
        grid->addWidget(button, mode, 0);
        m_modes[static_cast<size_t>(mode)] = button;
    }
    m_sineFreq = new Selector(group);
    m_sineFreq->setObjectName(QStringLiteral("cbSineFreq"));
    QStringList frequencies;
    for (const char* text : kSineFrequencies) {
        frequencies << QLatin1StringView(text);
    }
    m_sineFreq->SetItems(frequencies);
    m_sineFreq->SetItemIndex(0);
    grid->addWidget(m_sineFreq, kSineMode, 1);

    // The analogue inputs are selected before any handler exists, so creating sends nothing.
    m_modes[0]->SetChecked(true);
    for (RadioButton* button : m_modes) {
        button->SetOnClick([this](RadioButton& sender) { rbAnalogInClick(sender.GetTag()); });
    }
    m_sineFreq->SetOnChange([this](Selector&) { cbSineFreqSelect(); });

    m_exit = new QPushButton(this);
    m_exit->setObjectName(QStringLiteral("bnExit"));
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &TfmTest::bnExitClick);

    auto* column = new QVBoxLayout(this);
    column->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_exit);
    buttons->addStretch();
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize); // no resize or maximise
    // Every choice is sent as it is made: Enter only leaves, as Exit does.
    ClickOnEnter(*this, *m_exit);
}

RadioButton* TfmTest::ModeButton(int mode) const {
    return mode >= 0 && mode < kModeCount ? m_modes[static_cast<size_t>(mode)] : nullptr;
}

void TfmTest::ShowImageSignal(int mode, int sineStep) {
    RadioButton* button = ModeButton(mode);
    if (button == nullptr) {
        return;
    }
    button->SetChecked(true);
    // Only a sine image names the list's frequency; any other mode leaves the list on the item it
    // shows, which is the step the next choice of a mode sends.
    if (mode == kSineMode && sineStep >= 0 && sineStep < kSineSteps) {
        m_sineFreq->SetItemIndex(sineStep);
    }
}

void TfmTest::rbAnalogInClick(int mode) {
    if (m_host.IsUiUpdating()) {
        return;
    }
    SendWorkMode(mode, m_sineFreq->GetItemIndex());
}

void TfmTest::cbSineFreqSelect() {
    if (m_host.IsUiUpdating()) {
        return;
    }
    // Checking the sine button runs its own handler first when it was not checked.
    m_modes[kSineMode]->SetChecked(true);
    SendWorkMode(kSineMode, m_sineFreq->GetItemIndex());
}

void TfmTest::SendWorkMode(int mode, int step) {
    // The list always has a selection; keep the byte in range even if it had none.
    const int safeStep = step >= 0 && step < kSineSteps ? step : 0;
    m_host.SendCmd(CM_MCS_WORK_MODE(static_cast<uint8_t>(m_host.GetDeviceId()), static_cast<uint8_t>(mode),
                                    static_cast<uint8_t>(safeStep)),
                   true);
}

void TfmTest::bnExitClick() {
    done(QDialog::Accepted);
}

void TfmTest::ApplyTexts() {
    setWindowTitle(m_host.GetLangText(u"SID_TEST_TITLE"));
    m_exit->setText(m_host.GetLangText(u"SID_EXIT"));
    for (int mode = 0; mode < kModeCount; ++mode) {
        m_modes[static_cast<size_t>(mode)]->SetCaption(m_host.GetLangText(kModeKeys[mode]));
    }
}
