#pragma once

#include "windowbase/DialogWindow.h"

#include <array>

class QPushButton;
class RadioButton;
class Selector;
class TestSignalHost;

// fmTest: switches the processor's inputs between the analogue inputs and its test signals.
// Radio buttons rbAnalogIn, rbPinkNoise, rbWhiteNoise, rbSineWave (Tag = the mode 0 to 3), the
// sine frequency list cbSineFreq (index = the sine step 0 to 30, "20Hz" ... "20KHz") and bnExit.
// Every choice is sent at once; the model's copy changes only when an image is read again.
class TfmTest : public DialogWindow {
    Q_OBJECT

public:
    static constexpr int kModeCount = 4;
    static constexpr int kSineSteps = 31;

    explicit TfmTest(TestSignalHost& host, QWidget* parent = nullptr);

    // The image's mode and step, shown while the main window's UiUpdating is set, so nothing is
    // sent. A mode or step out of range leaves that control as it is.
    void ShowImageSignal(int mode, int sineStep);

    // All four radio buttons: sends the button's mode with the list's step.
    void rbAnalogInClick(int mode);
    // The user's pick in the list: selects the sine button, then sends mode 3 with the step.
    void cbSineFreqSelect();
    void bnExitClick();

    RadioButton* ModeButton(int mode) const;
    Selector* SineList() const { return m_sineFreq; }

protected:
    void ApplyTexts() override;

private:
    void SendWorkMode(int mode, int step);

    TestSignalHost& m_host;
    std::array<RadioButton*, kModeCount> m_modes{};
    Selector* m_sineFreq = nullptr;
    QPushButton* m_exit = nullptr;
};
