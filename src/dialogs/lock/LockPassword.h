#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <QString>

class QLineEdit;

inline constexpr size_t kPasswordBytes = 4;
using PasswordBytes = std::array<uint8_t, kPasswordBytes>;

// The password as the processor takes it: the text in the current code page, at most 4 bytes cut
// at a character boundary, the rest zero-filled (a short password can always be given again).
PasswordBytes PasswordFromText(const QString& text);

// A password box: 4 characters, letters turned into capitals as they are typed, every character
// shown as "*". The lock set-up box too: it opens holding the stored password, which is a secret
// and is not shown in the clear on screen.
void SetUpPasswordEdit(QLineEdit& edit);
