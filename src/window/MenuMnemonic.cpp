/*
 * Builds and takes apart menu texts that carry Qt's '&' mnemonic marks, and keeps each action's
 * letter in a dynamic property so that a caption set later can be marked again. WithMnemonic
 * escapes literal ampersands first and then marks the letter in place or appends "(&X)".
 * WithoutMnemonic undoes both. SetLetter has to run before SetCaption for a letter to show.
 */
#include "window/MenuMnemonic.h"

#include <QAction>
#include <QVariant>

namespace menumnemonic {

namespace {

constexpr const char* kLetterProperty = "NarvoMnemonic";

// Only ASCII counts as Latin here: an accented letter above 0x7F sends the caption to the
// bracketed form. An empty caption counts as Latin.
bool IsLatin(const QString& caption) {
    for (const QChar c : caption) {
        if (c.unicode() > 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

QString WithMnemonic(const QString& caption, QChar letter, LetterPlace place) {
    QString text = caption;
    // Escaping comes before marking, so the one '&' inserted below stays a mark and is not
    // doubled.
    text.replace(QLatin1Char('&'), QLatin1StringView("&&"));
    if (letter.isNull()) {
        return text;
    }
    if (place == LetterPlace::InLatinCaptions && IsLatin(caption)) {
        // The first match in either case wins: "Disconnect" with 'c' gives index 3 and so
        // "Dis&connect".
        const qsizetype at = text.indexOf(letter, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            text.insert(at, QLatin1Char('&'));
            return text;
        }
    }
    // A non-Latin caption, the AfterCaption place, or a letter absent from the caption all end
    // here: "文件" with 'f' gives "文件(&F)".
    return text + QLatin1StringView("(&") + letter.toUpper() + QLatin1Char(')');
}

QString WithoutMnemonic(const QString& text) {
    QString caption = text;
    if (caption.size() >= 4 && caption.endsWith(QLatin1Char(')')) &&
        caption.at(caption.size() - 4) == QLatin1Char('(') &&
        caption.at(caption.size() - 3) == QLatin1Char('&')) {
        caption.chop(4);
    }
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone '&' at the very end fails the bound check and is kept as an ordinary character.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i; // "&&" is one '&'; "&x" is x
        }
        plain.append(caption.at(i));
    }
    return plain;
}

void SetCaption(QAction& item, const QString& caption, LetterPlace place) {
    // An item never given a letter reads an empty string, which turns into a null QChar and so no
    // mark.
    const QString letter = item.property(kLetterProperty).toString();
    item.setText(WithMnemonic(caption, letter.isEmpty() ? QChar() : letter.at(0), place));
}

void SetLetter(QAction& item, QChar letter) {
    item.setProperty(kLetterProperty, QString(letter));
}

} // namespace menumnemonic
