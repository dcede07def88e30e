#pragma once

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// The OK and Cancel buttons of a one-line name dialog.
struct NameDialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Lays out a name dialog (a heading over a label and its name box, OK and Cancel centred below) and
// makes its buttons, named btnOK and bnCancel. Enter in the box is the box's own, so neither
// button is the dialog's default. A `message` goes under the box, over the buttons.
NameDialogButtons LayOutNameDialog(QDialog& dialog, QWidget* heading, QWidget* label, QLineEdit* edit,
                                   QWidget* message = nullptr);
