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

// The first character of the text that the current code page cannot keep (a surrogate pair stays
// one character): its position in the text and the character itself; at -1 when there is none.
struct CodePageMiss {
    qsizetype at = -1;
    QString character;
};
CodePageMiss FirstCharOutsideCodePage(const QString& text);
// The first character that the current code page cannot keep, or that no longer fits whole in a
// field of maxBytes (a double-byte character after maxBytes - 1 bytes).
CodePageMiss FirstCharNotKept(const QString& text, size_t maxBytes);

// A typed name must be kept whole or not at all. When the box holds a character the current code
// page cannot keep, or one that does not fit whole in the name's maxBytes, the message
// (`refusedText` with %1 the character) shows on `message`, the character is selected in the box
// and false comes back; otherwise the message hides.
bool CheckNameFitsCodePage(QLineEdit& box, QLabel& message, const QString& refusedText, size_t maxBytes);
// The hidden label a name dialog shows that message on ("lbNameRefused").
QLabel* MakeNameRefusedLabel(QWidget* parent);
