#include "lang/LanguageTables.h"

#include <utility>

#include <QFile>

// Q_INIT_RESOURCE must stand outside any namespace. The resources live in a static library, so
// without this reference the linker may drop them from the program.
static void InitLanguageResources() {
    Q_INIT_RESOURCE(resources);
}

LanguageTables::LanguageTables(QStringList english, QStringList simplified)
    : m_english(std::move(english)), m_simplified(std::move(simplified)) {}

const LanguageTables& LanguageTables::Builtin() {
    static const LanguageTables tables = [] {
        InitLanguageResources();
        return LanguageTables(LoadTable(QStringLiteral(":/lang/english.txt")),
                              LoadTable(QStringLiteral(":/lang/simplified.txt")));
    }();
    return tables;
}

QStringList LanguageTables::SplitTableText(const QByteArray& utf8) {
    QStringList lines = QString::fromUtf8(utf8).split(QLatin1Char('\n'));
    // The text after the last LF (empty for a well-formed file) is not a line.
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    return lines;
}

QStringList LanguageTables::LoadTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return SplitTableText(file.readAll());
}

QString LanguageTables::LookUp(const QStringList& lines, QStringView key) {
    // The last line is left out: it has no text after it.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (QStringView(lines[i]).compare(key, Qt::CaseInsensitive) == 0) {
            return lines[i + 1];
        }
    }
    return lines.isEmpty() ? QString() : lines.front();
}

QString LanguageTables::GetLangText(QStringView key, QStringView language) const {
    return LookUp(Lines(language), key);
}

const QStringList& LanguageTables::Lines(QStringView language) const {
    return language == LanguageChineseGB ? m_simplified : m_english;
}
