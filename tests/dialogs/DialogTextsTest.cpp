/*
 * Checks that every dialog's caption and control texts match the English or ChineseGB text in
 * kTexts, and that the information box has a single button. The fixture builds six dialogs on one
 * FakeDialogHost, whose language the dialogs read when shown. The test sets the language, shows
 * all windows, reads each table row back with Window and TextOf, then hides all windows before the
 * next language. The English, ChineseGB, English order checks that switching back works as well as
 * first loading.
 */
#include "FakeDialogHost.h"
#include "dialogs/TfmAbout.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmMemo.h"
#include "dialogs/TfmPeqRst.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// One expected text: the window and control are object names, and the row is read in English or
// Chinese according to the current language.
struct TextCase {
    const char* window;
    const char* control; // empty: the window's caption
    const char* english;
    const char* chinese;
};

// What each window shows, in both languages (the about box's lines and the message list are fixed).
const TextCase kTexts[] = {
    {"fmFactory", "", "Information", "讯息"},
    {"fmFactory", "lbMessage", "Are you Sure to Return Factory Default?", "确定要恢复机器出厂设置?"},
    {"fmFactory", "btnOK", "OK", "确定"},
    {"fmFactory", "bnCancel", "Cancel", "取消"},
    {"fmPeqRst", "", "Information", "提示"},
    {"fmPeqRst", "lbReset", "Are you sure to RESET EQ ?", "您确定要重置均衡吗 ?"},
    {"fmPeqRst", "btnOK", "OK", "确定"},
    {"fmPeqRst", "btnExit", "Cancel", "取消"},
    {"fmExit", "", "Information", "讯息"},
    {"fmExit", "lbExit", "Are you sure to quit ?", "您确定要退出吗 ?"},
    {"fmExit", "btnOK", "OK", "确定"},
    {"fmExit", "btnExit", "Cancel", "取消"},
    {"fmInformation", "", "Information", "讯息"},
    {"fmInformation", "lbMessage", "set by the caller", "set by the caller"},
    {"fmInformation", "btnOK", "OK", "确定"},
    {"fmAbout", "", "About", "关于"},
    {"fmAbout", "lbTitle", "Narvo DSP Processor Editor", "Narvo DSP Processor Editor"},
    {"fmAbout", "lbVersion", "V2.0", "V2.0"},
    {"fmAbout", "btnOK", "OK", "OK"},
    {"fmMemo", "", "Message List", "Message List"},
    {"fmMemo", "Memo", "Memo", "Memo"},
    {"fmMemo", "bnClearMemo", "Clear", "Clear"},
};

// Tries a label, then any button, then a plain text edit, so one table can mix control kinds. A
// name that matches none of these returns a readable placeholder, so a typo appears in the failed
// comparison instead of crashing.
QString TextOf(const DialogWindow& window, const QString& control) {
    if (control.isEmpty()) {
        return window.windowTitle();
    }
    if (auto* label = window.findChild<QLabel*>(control)) {
        return label->text();
    }
    if (auto* button = window.findChild<QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* memo = window.findChild<QPlainTextEdit*>(control)) {
        return memo->toPlainText();
    }
    return QStringLiteral("<no control %1>").arg(control);
}

class DialogTexts : public testing::Test {
protected:
    // Looks up a dialog by object name among the six fixture windows; an unknown name gives
    // nullptr, which the test asserts against.
    DialogWindow* Window(const QString& name) {
        for (DialogWindow* window : m_windows) {
            if (window->objectName() == name) {
                return window;
            }
        }
        return nullptr;
    }

    // Declared before the dialogs because they take it by reference, so it is constructed first
    // and destroyed last.
    FakeDialogHost m_host;
    TfmFactory m_factory{m_host};
    TfmPeqRst m_peqRst{m_host};
    TfmExit m_exit{m_host};
    TfmInformation m_information{m_host};
    TfmAbout m_about{m_host};
    TfmMemo m_memo;
    // Each entry's objectName must equal a window name used in kTexts.
    DialogWindow* m_windows[6] = {&m_factory, &m_peqRst, &m_exit, &m_information, &m_about, &m_memo};
};

// Texts are taken at each showing, so switching the language between two showings switches them.
TEST_F(DialogTexts, EachShowingTakesTheCurrentLanguage) {
    // Set once before the loop; both table columns expect this exact text, so a showing must leave
    // the caller's message alone.
    m_information.SetMessage(QStringLiteral("set by the caller"));
    for (const char* language : {"English", "ChineseGB", "English"}) {
        m_host.SetLanguage(QString::fromLatin1(language));
        // Picks the table column: only "ChineseGB" selects the Chinese texts.
        const bool chinese = QLatin1String(language) == QLatin1String("ChineseGB");
        for (DialogWindow* window : m_windows) {
            window->Show();
        }
        for (const TextCase& c : kTexts) {
            DialogWindow* window = Window(QString::fromLatin1(c.window));
            // A missing window stops the test here rather than dereferencing nullptr in TextOf.
            ASSERT_NE(window, nullptr) << c.window;
            EXPECT_EQ(TextOf(*window, QString::fromLatin1(c.control)),
                      QString::fromUtf8(chinese ? c.chinese : c.english))
                << language << " " << c.window << " " << c.control;
        }
        for (DialogWindow* window : m_windows) {
            // Hiding ends the showing, so the next round's Show takes up the new language.
            window->hide();
        }
    }
}

TEST_F(DialogTexts, InformationBoxHasOnlyAnOkButton) {
    EXPECT_NE(m_information.OkButton(), nullptr);
    EXPECT_EQ(m_information.CancelButton(), nullptr);
    // Counts every button child, hidden ones included, so any extra button fails.
    EXPECT_EQ(m_information.findChildren<QAbstractButton*>().size(), 1);
}

} // namespace
