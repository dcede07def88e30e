#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Values of the main window's `Language` field.
inline constexpr QStringView LanguageEnglish = u"English";
inline constexpr QStringView LanguageChineseGB = u"ChineseGB";
// Named by the hidden traditional-Chinese menu item; there is no table for it, so it reads the
// English table.
inline constexpr QStringView LanguageChineseBig5 = u"ChineseBIG5";

// The two user-interface language tables, each an ordered list of lines: comment lines ("//..."),
// key lines ("SID_..."), each followed by its text line, and a final empty line.
class LanguageTables {
public:
    LanguageTables(QStringList english, QStringList simplified);

    // The tables compiled into the program (loaded once, on first use).
    static const LanguageTables& Builtin();

    // Splits a UTF-8 table file into its lines. Every line ends in LF, so the text after the last
    // LF is not a line; a CR before an LF is dropped so that a CRLF checkout reads the same.
    static QStringList SplitTableText(const QByteArray& utf8);
    // Reads a table file (a resource path or a file path); empty when it cannot be read.
    static QStringList LoadTable(const QString& path);

    // The line after the first line that equals `key` regardless of letter case. Lines of every
    // kind take part (a key equal to some text line yields the line after that text). A key that no
    // line equals yields the table's first line; so does a match on the last line, which has no
    // line after it.
    static QString LookUp(const QStringList& lines, QStringView key);

    // The text of `key` in the table that `language` names: "ChineseGB" reads the Simplified
    // Chinese table, every other name (English, ChineseBIG5, anything unknown) the English one.
    QString GetLangText(QStringView key, QStringView language) const;
    const QStringList& Lines(QStringView language) const;

    const QStringList& English() const { return m_english; }
    const QStringList& Simplified() const { return m_simplified; }

private:
    QStringList m_english;
    QStringList m_simplified;
};
