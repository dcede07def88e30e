#include "controls/FontFace.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

QString Matched(const QString& face, QFont::StyleHint hint) {
    QFont font(face);
    font.setStyleHint(hint);
    return QFontInfo(font).family();
}

// A serif name never falls to the sans face that stands for every unknown name, as long as the
// machine has a serif face at all; a sans name gets what the font system gives it.
TEST(FontFace, ANamedFaceGetsTheClosestInstalledFaceOfItsKind) {
    const QString unknown = Matched(QStringLiteral("Narvo No Such Face"), QFont::AnyStyle);
    const QString anySerif = Matched(QStringLiteral("Narvo No Such Face"), QFont::Serif);
    if (anySerif == unknown) {
        GTEST_SKIP() << "no serif face installed";
    }
    for (const QString& serif : {QStringLiteral("Times New Roman"), QStringLiteral("新細明體")}) {
        EXPECT_NE(ClosestFaceFamily(serif), unknown) << serif.toStdString();
        EXPECT_EQ(QFontInfo(ClosestFace(serif, 20)).family(), ClosestFaceFamily(serif))
            << serif.toStdString();
    }
    // A face the font system knows under its own name is that face.
    EXPECT_EQ(ClosestFaceFamily(QStringLiteral("Times New Roman")),
              Matched(QStringLiteral("Times New Roman"), QFont::AnyStyle) == unknown
                  ? anySerif
                  : Matched(QStringLiteral("Times New Roman"), QFont::AnyStyle));
    EXPECT_EQ(ClosestFaceFamily(QStringLiteral("Tahoma")),
              Matched(QStringLiteral("Tahoma"), QFont::AnyStyle));
    EXPECT_EQ(ClosestFace(QStringLiteral("Tahoma"), 11).pixelSize(), 11);
}

} // namespace
