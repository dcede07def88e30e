#pragma once

#include "windowbase/DialogWindow.h"

class DialogHost;
class QPushButton;

// fmAbout: the about box. Its caption comes from the language table each time it is shown; the
// two information lines (`lbTitle`, `lbVersion`) and the button `btnOK` ("OK") are fixed.
class TfmAbout : public DialogWindow {
    Q_OBJECT

public:
    explicit TfmAbout(DialogHost& host, QWidget* parent = nullptr);

    QPushButton* OkButton() const { return m_ok; }

    // OK: closes.
    void btnOKClick();

protected:
    void ApplyTexts() override;

private:
    DialogHost& m_host;
    QPushButton* m_ok;
};
