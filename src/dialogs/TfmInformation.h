#pragma once

#include "dialogs/MessageDialog.h"

// fmInformation: reports a refused action or a failure. The caller puts the language text of its
// message into `lbMessage` (SetMessage) and shows the window modally. Controls: `lbMessage`,
// `btnOK`.
class TfmInformation : public MessageDialog {
    Q_OBJECT

public:
    explicit TfmInformation(DialogHost& host, QWidget* parent = nullptr);

    // A long path in the text is broken across lines, so the window stays narrower than the screen.
    void SetMessage(const QString& text);

    // OK: closes.
    void btnOKClick();
};
