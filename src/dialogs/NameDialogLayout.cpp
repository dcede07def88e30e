/*
 * Places the parts of a name dialog in a grid: the heading across row 0, label and box in row 1,
 * the optional message across row 2 and the centred button row in row 3. It then returns the two
 * buttons it made, both owned by the dialog.
 */
#include "dialogs/NameDialogLayout.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

NameDialogButtons LayOutNameDialog(QDialog& dialog, QWidget* heading, QWidget* label, QLineEdit* edit,
                                   QWidget* message) {
    NameDialogButtons buttons{new QPushButton(&dialog), new QPushButton(&dialog)};
    buttons.ok->setObjectName(QStringLiteral("btnOK"));
    buttons.cancel->setObjectName(QStringLiteral("bnCancel"));
    // Neither button may take Enter from the box, so auto-default is turned off as well as
    // default.
    for (QPushButton* button : {buttons.ok, buttons.cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(heading, 0, 0, 1, 2);
    grid->addWidget(label, 1, 0);
    grid->addWidget(edit, 1, 1);
    if (message != nullptr) {
        grid->addWidget(message, 2, 0, 1, 2);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    row->addStretch();
    grid->addLayout(row, 3, 0, 1, 2);
    // One line to type: the window manager offers no resize or maximise.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    return buttons;
}
