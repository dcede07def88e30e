#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// Text typed for the processor goes out as a fixed-width byte field in the current 8-bit code
// page (channel names, preset names, passwords). These are the two directions of that road.

// The text in the current code page, cut to at most maxBytes at a character boundary: a
// double-byte character that does not fit whole is left out with everything after it, so the
// field never ends in a lone lead byte.
std::string CodePageTextCut(const QString& text, size_t maxBytes);
// Bytes of the current code page as text for the screen.
QString CodePageBytesToText(std::string_view bytes);

// How a typed name stands against a field of maxBytes in the current code page.
struct NameFit {
    // The first character the code page cannot keep (a surrogate pair stays one character): its
    // position in the text and the character itself; at -1 when it keeps them all.
    qsizetype lackingAt = -1;
    QString lacking;
    // When it keeps them all: the bytes the whole name takes, and the position of the first
    // character that no longer fits whole in the field (-1 when the name fits).
    size_t bytes = 0;
    qsizetype overAt = -1;
};
NameFit FitNameToField(const QString& text, size_t maxBytes);

// The two texts a refused name shows, in the current language: in characterLacking %1 is the
// character the code page cannot keep; in tooLong %1 is the bytes the name takes and %2 the
// bytes its field holds.
struct NameRefusalTexts {
    QString characterLacking;
    QString tooLong;
};
// A typed name must be kept whole or not at all. When the box holds a character the current code
// page cannot keep, its message shows on `message` with that character selected in the box; else,
// when the name takes more than maxBytes, the too-long message shows with the part that does not
// fit selected. Either way false comes back and nothing may be sent; otherwise the message hides.
bool CheckNameFitsField(QLineEdit& box, QLabel& message, const NameRefusalTexts& texts, size_t maxBytes);
// The hidden label a name dialog shows that message on ("lbNameRefused").
QLabel* MakeNameRefusedLabel(QWidget* parent);
