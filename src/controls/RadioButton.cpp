#include "controls/RadioButton.h"

RadioButton::RadioButton(QWidget* parent) : QRadioButton(parent) {
    connect(this, &QAbstractButton::toggled, this, &RadioButton::Toggled);
}

void RadioButton::SetChecked(bool checked) {
    if (checked == isChecked()) {
        return;
    }
    if (!checked && autoExclusive()) {
        // Qt keeps the checked button of an exclusive group checked; switch exclusion off briefly.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
        return;
    }
    setChecked(checked);
}

void RadioButton::Click() {
    if (auto handler = m_onClick) {
        handler(*this);
    }
}

void RadioButton::Toggled(bool checked) {
    if (checked) {
        Click();
    }
}
