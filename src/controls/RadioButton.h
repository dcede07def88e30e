#pragma once

#include "controls/Tagged.h"

#include <functional>

#include <QRadioButton>

// A radio button; the buttons under one parent exclude each other.
// The click handler runs whenever the button becomes checked: by the user's click or by
// SetChecked(true) from code (the image view selects the test-signal mode this way and relies on
// its guard flag to keep the handler quiet). Clicking a checked button, SetChecked on a checked
// button, and unchecking (also siblings released by a new choice) run nothing.
// SetChecked(false) unchecks even the checked button of a group, leaving none checked.
class RadioButton : public QRadioButton, public Tagged {
    Q_OBJECT

public:
    using ClickHandler = std::function<void(RadioButton& sender)>;

    explicit RadioButton(QWidget* parent = nullptr);

    bool IsChecked() const { return isChecked(); }
    void SetChecked(bool checked);
    QString GetCaption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    // Runs the click handler only; the checked state stays.
    void Click();
    void SetOnClick(ClickHandler handler) { m_onClick = std::move(handler); }

private:
    void Toggled(bool checked);

    ClickHandler m_onClick;
};
