/*
 * Reads and writes a control's caption by trying class after class with qobject_cast. The setter
 * puts the editor's Label and GroupBox before QLabel and QGroupBox, which they derive from, so
 * their own SetCaption runs.
 */
#include "controls/ControlText.h"

#include "controls/Controls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

QString ControlCaption(const QObject& control) {
    // Label and GroupBox need no checks of their own here, since their captions are QLabel's
    // text() and QGroupBox's title().
    if (const auto* button = qobject_cast<const ButtonBase*>(&control)) {
        return button->GetCaption();
    }
    if (const auto* qlabel = qobject_cast<const QLabel*>(&control)) {
        return qlabel->text();
    }
    if (const auto* qgroup = qobject_cast<const QGroupBox*>(&control)) {
        return qgroup->title();
    }
    if (const auto* qbutton = qobject_cast<const QAbstractButton*>(&control)) {
        return qbutton->text();
    }
    return {};
}

bool SetControlCaption(QObject* control, const QString& text) {
    if (auto* button = qobject_cast<ButtonBase*>(control)) {
        button->SetCaption(text);
    } else if (auto* label = qobject_cast<Label*>(control)) {
        label->SetCaption(text);
    } else if (auto* group = qobject_cast<GroupBox*>(control)) {
        group->SetCaption(text);
    } else if (auto* qlabel = qobject_cast<QLabel*>(control)) {
        qlabel->setText(text);
    } else if (auto* qgroup = qobject_cast<QGroupBox*>(control)) {
        qgroup->setTitle(text);
    } else if (auto* qbutton = qobject_cast<QAbstractButton*>(control)) {
        qbutton->setText(text);
    } else {
        // Nothing was changed on a control of any other kind.
        return false;
    }
    return true;
}
