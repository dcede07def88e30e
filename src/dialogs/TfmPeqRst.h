#pragma once

#include "dialogs/MessageDialog.h"

// fmPeqRst: confirms an equaliser reset. Controls: `lbReset`, `btnOK`, `btnExit` (the Cancel
// button; its handler is btnExitClick).
class TfmPeqRst : public MessageDialog {
    Q_OBJECT

public:
    explicit TfmPeqRst(DialogHost& host, QWidget* parent = nullptr);

    // 0 to 7: the parametric equaliser of that ChannelIndex; 8 and 9: the graphic equaliser of
    // InA and InB. Set by the equaliser editors before they show the window.
    int ResetTarget() const { return m_resetTarget; }
    void SetResetTarget(int target) { m_resetTarget = target; }

    // OK: hides the window, resets the equaliser that ResetTarget names, then closes. The window
    // is gone from the screen before the reset's commands go out.
    void btnOKClick();
    // Cancel: closes.
    void btnExitClick();

private:
    int m_resetTarget = 0;
};
