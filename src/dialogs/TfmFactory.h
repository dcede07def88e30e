#pragma once

#include "dialogs/MessageDialog.h"

// fmFactory: confirms the factory reset of the processor. Controls: `lbMessage`, `btnOK`,
// `bnCancel` (its handler is bnCancelClick).
class TfmFactory : public MessageDialog {
    Q_OBJECT

public:
    explicit TfmFactory(DialogHost& host, QWidget* parent = nullptr);

    // OK: starts the factory reset, then closes.
    void btnOKClick();
    // Cancel: closes.
    void bnCancelClick();
};
