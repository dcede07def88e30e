// The editor in 中文: every text it shows of its own changes with the language, and Qt's own texts
// (the file dialogs, the standard buttons) follow the language switch too.
#include "OfflineWindow.h"
#include "controls/Controls.h"
#include "window/AppWindows.h"
#include "window/TfmMain.h"

#include <map>
#include <memory>
#include <set>
#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kChineseTag = 0; // the language menu's Tags
constexpr int kEnglishTag = 2;

// The text a control shows of its own, or an empty text.
QString ShownText(const QObject& control) {
    if (const auto* button = qobject_cast<const ButtonBase*>(&control)) {
        return button->GetCaption();
    }
    if (const auto* panel = qobject_cast<const Panel*>(&control)) {
        return panel->GetCaption();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        return group->title();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return button->text();
    }
    return {};
}

// Every named control's text under `root`, by name (a name given to several controls, such as a
// title repeated on each channel's page, counts once per text).
std::multimap<QString, QString> Texts(const QWidget& root) {
    std::multimap<QString, QString> texts;
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        const QString text = ShownText(*control);
        // The preset name is the processor's, not a text of the editor.
        if (!control->objectName().isEmpty() && !text.trimmed().isEmpty() &&
            control->objectName() != QStringLiteral("lbPstName")) {
            texts.emplace(control->objectName(), text);
        }
    }
    return texts;
}

// A text in English words: a word of two letters or more that is neither a channel's name, a unit
// nor an abbreviation that Chinese texts write the same way.
bool HasEnglishWord(const QString& text) {
    static const std::set<QString> kSame = {
        // channels and inputs
        u"InA"_qs, u"InB"_qs, u"In"_qs, u"Out"_qs, u"A"_qs, u"B"_qs,
        // units and filter names as the processor's own tables write them
        u"dB"_qs, u"Hz"_qs, u"KHz"_qs, u"kHz"_qs, u"ms"_qs, u"BW"_qs, u"BL"_qs, u"LK"_qs, u"EQ"_qs, u"GEQ"_qs,
        u"PEQ"_qs, u"HPF"_qs, u"LPF"_qs, u"Q"_qs, u"ID"_qs, u"IP"_qs, u"USB"_qs, u"RS"_qs, u"Limit"_qs,
        u"U"_qs, u"F"_qs, u"OnLine"_qs, u"OffLine"_qs, u"Narvo"_qs, u"DSP"_qs, u"V"_qs};
    static const QRegularExpression kWord(QStringLiteral("[A-Za-z]{2,}"));
    for (auto it = kWord.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured();
        if (!kSame.contains(word) &&
            !QRegularExpression(QStringLiteral("^(In|Out)[A-B1-6]?$")).match(word).hasMatch()) {
            return true;
        }
    }
    return false;
}

// Each text of the main window's form that reads the same in English and in 中文 is one of
// the editor's own English texts left untranslated ("Graphic EQ", "Input" on the GEQ page).
TEST(ChineseTexts, EveryTextOfTheFormChangesWithTheLanguage) {
    std::unique_ptr<TfmMain> main = MakeOfflineWindow();
    const std::multimap<QString, QString> english = Texts(main->FormRoot());
    main->SelectLanguageByTag(kChineseTag);
    const std::multimap<QString, QString> chinese = Texts(main->FormRoot());
    QStringList same;
    for (const auto& [name, text] : english) {
        const auto [from, to] = chinese.equal_range(name);
        for (auto it = from; it != to; ++it) {
            if (it->second == text && HasEnglishWord(text)) {
                same << name + QStringLiteral(": ") + text;
                break;
            }
        }
    }
    same.removeDuplicates();
    EXPECT_TRUE(same.isEmpty()) << same.join(u'\n').toStdString();

    // And back: English again.
    main->SelectLanguageByTag(kEnglishTag);
    EXPECT_EQ(Texts(main->FormRoot()), english);
    main->SetQuitFlag(1);
}

// Qt's own texts: the file dialog's labels and the standard buttons read Chinese after the switch
// to 中文 and English again after the switch back.
TEST(ChineseTexts, QtsOwnTextsFollowTheLanguage) {
    std::unique_ptr<TfmMain> main = MakeOfflineWindow();
    const auto qt = [](const char* context, const char* text) {
        return QCoreApplication::translate(context, text);
    };
    const struct {
        const char* context;
        const char* text;
    } texts[] = {{"QFileDialog", "Look in:"}, {"QFileDialog", "File &name:"}, {"QPlatformTheme", "Cancel"}};
    for (const auto& t : texts) {
        EXPECT_EQ(qt(t.context, t.text), QLatin1StringView(t.text));
    }
    main->SelectLanguageByTag(kChineseTag);
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        const QString translated = qt(t.context, t.text);
        EXPECT_NE(translated, QLatin1StringView(t.text));
        EXPECT_TRUE(translated.contains(QRegularExpression(QStringLiteral("\\p{Han}"))))
            << translated.toStdString();
    }
    main->SelectLanguageByTag(kEnglishTag);
    for (const auto& t : texts) {
        EXPECT_EQ(qt(t.context, t.text), QLatin1StringView(t.text));
    }
    main->SetQuitFlag(1);
}

// In 中文 every menu title and item shows its letter after its caption, in brackets, as the
// Chinese titles do: the Language title's "Language" too, whose 'g' marked in place showed no line
// under its tail. In English a Latin caption has its letter marked in place and "语言" its letter
// after it. Alt and G open the Language menu in both.
TEST(ChineseTexts, MenuLettersStandAfterTheCaptionsAsTheChineseTitlesHaveThem) {
    std::unique_ptr<TfmMain> main = MakeOfflineWindow();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kWaitLimitMs))
        << "the main window did not become active";
    QAction* language = main->MenuItem(QStringLiteral("LanguageSel"));
    ASSERT_NE(language, nullptr);
    const struct {
        int tag;
        QString title;
        QString file;
    } languages[] = {{kChineseTag, QStringLiteral("Language(&G)"), QStringLiteral("文件(&F)")},
                     {kEnglishTag, QStringLiteral("语言(&G)"), QStringLiteral("&File")}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.title.toStdString());
        main->SelectLanguageByTag(l.tag);
        EXPECT_EQ(language->text(), l.title);
        EXPECT_EQ(main->MenuItem(QStringLiteral("File"))->text(), l.file);
        if (l.tag == kChineseTag) {
            QList<QAction*> items = main->menuBar()->actions();
            for (const QMenu* menu : main->menuBar()->findChildren<QMenu*>()) {
                items += menu->actions();
            }
            static const QRegularExpression kLetterAfter(QStringLiteral("\\(&[A-Z]\\)$"));
            QStringList inPlace;
            for (const QAction* item : items) {
                if (!item->isSeparator() && item->isVisible() &&
                    !kLetterAfter.match(item->text()).hasMatch()) {
                    inPlace << item->text();
                }
            }
            EXPECT_TRUE(inPlace.isEmpty()) << inPlace.join(u", ").toStdString();
        }
        QTest::keyClick(main.get(), Qt::Key_G, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == language->menu(); },
                                    kWaitLimitMs))
            << "Alt+G opened no Language menu";
        QTest::keyClick(language->menu(), Qt::Key_Escape);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, kWaitLimitMs))
            << "Escape left the Language menu open";
    }
    main->SetQuitFlag(1);
}

} // namespace
