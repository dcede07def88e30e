#include "controls/FontFace.h"

#include <QFontInfo>
#include <QHash>
#include <QStringList>

namespace {

// The kind of the faces the editor's windows were drawn with, where their names do not say it.
QFont::StyleHint KindOf(const QString& face) {
    static const QStringList serif = {QStringLiteral("Times New Roman"), QStringLiteral("Times"),
                                      QStringLiteral("Georgia"),         QStringLiteral("新細明體"),
                                      QStringLiteral("細明體"),          QStringLiteral("PMingLiU"),
                                      QStringLiteral("MingLiU"),         QStringLiteral("宋体"),
                                      QStringLiteral("SimSun"),          QStringLiteral("NSimSun")};
    static const QStringList mono = {QStringLiteral("Courier New"), QStringLiteral("Courier"),
                                     QStringLiteral("Lucida Console"), QStringLiteral("Consolas")};
    const bool serifName = face.contains(QStringLiteral("Serif")) && !face.contains(QStringLiteral("Sans"));
    if (serif.contains(face, Qt::CaseInsensitive) || serifName) {
        return QFont::Serif;
    }
    if (mono.contains(face, Qt::CaseInsensitive) || face.contains(QStringLiteral("Mono"))) {
        return QFont::Monospace;
    }
    return QFont::SansSerif;
}

QString MatchedFamily(const QString& face, QFont::StyleHint hint) {
    QFont font(face);
    font.setStyleHint(hint);
    return QFontInfo(font).family();
}

} // namespace

QString ClosestFaceFamily(const QString& face) {
    static QHash<QString, QString> resolved;
    const auto it = resolved.constFind(face);
    if (it != resolved.constEnd()) {
        return it.value();
    }
    // What the font system makes of the name itself; a name it does not know comes back as the
    // face every unknown name gets, and then the kind chooses.
    QString family = MatchedFamily(face, QFont::AnyStyle);
    const QString unknown = MatchedFamily(QStringLiteral("Narvo No Such Face"), QFont::AnyStyle);
    const QFont::StyleHint kind = KindOf(face);
    if (family == unknown && kind != QFont::SansSerif) {
        family = MatchedFamily(face, kind);
    }
    resolved.insert(face, family);
    return family;
}

QFont ClosestFace(const QString& face, int pixelSize) {
    QFont font(ClosestFaceFamily(face));
    font.setStyleHint(KindOf(face));
    if (pixelSize > 0) {
        font.setPixelSize(pixelSize);
    }
    return font;
}
