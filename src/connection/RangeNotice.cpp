/*
 * Builds the range notice from the mended values, one line each from the fault's own description.
 * Unit-file lines first name the preset label and number. Both kinds go through one composer,
 * which puts the heading first and cuts the list short.
 */
#include "connection/RangeNotice.h"

#include "windowbase/LangTextSource.h"

#include <algorithm>

#include <QStringList>

namespace {

QString Compose(const LangTextSource& texts, const QStringList& lines) {
    QStringList shown{texts.GetLangText(u"SID_INFO_RANGE_MENDED")};
    const qsizetype listed = std::min<qsizetype>(lines.size(), RangeNotice::kListedValues);
    shown += lines.mid(0, listed);
    if (lines.size() > listed) {
        shown << texts.GetLangText(u"SID_INFO_RANGE_MORE").arg(lines.size() - listed);
    }
    return shown.join(QLatin1Char('\n'));
}

} // namespace

QString RangeNotice::PresetFileText(const LangTextSource& texts, std::span<const ImageRangeFault> mended) {
    QStringList lines;
    for (const ImageRangeFault& fault : mended) {
        lines << QString::fromStdString(fault.Describe());
    }
    return Compose(texts, lines);
}

QString RangeNotice::UnitFileText(const LangTextSource& texts, std::span<const RecordRangeFault> mended) {
    const QString preset = texts.GetLangText(u"SID_PRESET");
    QStringList lines;
    for (const RecordRangeFault& m : mended) {
        lines << QStringLiteral("%1 %2: %3")
                     .arg(preset)
                     .arg(m.preset)
                     .arg(QString::fromStdString(m.fault.Describe()));
    }
    return Compose(texts, lines);
}
