/*
 * Swaps Qt's own translation to follow the interface language, keeping at most one translator
 * installed through a function-static QPointer.
 */
#include "window/QtTexts.h"

#include "lang/LanguageTables.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

bool FollowLanguageInQtTexts(QStringView language) {
    // One translation at a time, owned by the application.
    static QPointer<QTranslator> installed;
    // The previous translator always goes first, so choosing English ends with none installed;
    // QPointer turns null after the delete.
    if (!installed.isNull()) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (language != LanguageChineseGB) {
        return true;
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    // If loading fails, false is returned with no translator left installed.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
