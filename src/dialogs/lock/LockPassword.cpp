/*
 * Converts typed password text into the four zero-padded bytes the lock commands carry, and
 * prepares the line edits the lock dialogs use, capitalising input as it arrives.
 */
#include "dialogs/lock/LockPassword.h"

#include "dialogs/CodePageText.h"

#include <algorithm>
#include <string>

#include <QLineEdit>
#include <QValidator>

namespace {

// Turns what is typed into capitals before the box takes it.
class CapitalsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

PasswordBytes PasswordFromText(const QString& text) {
    PasswordBytes bytes{};
    const std::string cut = CodePageTextCut(text, kPasswordBytes);
    // The cut is at most four bytes, so the copy stays inside the array; empty text leaves all
    // four bytes zero.
    std::copy(cut.begin(), cut.end(), bytes.begin());
    return bytes;
}

void SetUpPasswordEdit(QLineEdit& edit) {
    edit.setMaxLength(static_cast<int>(kPasswordBytes));
    edit.setValidator(new CapitalsValidator(&edit));
    edit.setEchoMode(QLineEdit::Password);
    edit.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    edit.setMinimumWidth(120);
}
