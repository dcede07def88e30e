#pragma once

#include <QChar>
#include <QString>

class QAction;

// Keyboard mnemonics of the menus. A caption in Latin letters gets its letter marked in place
// ("&File", "Dis&connect"); any other caption keeps its text and gets the letter after it in
// brackets ("文件(&F)"), as desktops write it. A Chinese interface writes every letter that way,
// its Latin captions' too ("Language(&G)"), so that each title shows its letter alike. A literal
// '&' in a caption stays a '&'.
namespace menumnemonic {

enum class LetterPlace {
    InLatinCaptions, // marked in a Latin caption, after any other
    AfterCaption,    // after every caption, in brackets
};

// The text for a menu item: `caption` with `letter` as its mnemonic; no letter marks none.
QString WithMnemonic(const QString& caption, QChar letter, LetterPlace place = LetterPlace::InLatinCaptions);

// The caption back from such a text: the mark and a bracketed letter at the end removed.
QString WithoutMnemonic(const QString& text);

// Puts `caption` on `item` with the mnemonic letter the item was given (SetLetter).
void SetCaption(QAction& item, const QString& caption, LetterPlace place = LetterPlace::InLatinCaptions);
void SetLetter(QAction& item, QChar letter);

} // namespace menumnemonic
