/*
 * Tests a ValueBox placed on a form beside a plain QLineEdit, which gives the focus somewhere to
 * go. The fixture records each key that the OnKeyDown handler sees, together with the box's text
 * at that moment, and each OnExit call with the text then held. Each test drives keys or focus
 * changes and compares the recorded lists with the expected ones.
 */
#include "controls/ValueBox.h"

#include "controls/FormFixture.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// The defaulted operator== lets EXPECT_EQ compare whole vectors of these records.
struct KeySeen {
    int key;
    QString textAtKey; // the box's text when the handler ran
    bool operator==(const KeySeen&) const = default;
};

class ValueBoxTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        box = new ValueBox(Form());
        box->setGeometry(10, 10, 100, 24);
        other = new QLineEdit(Form());
        other->setGeometry(10, 50, 100, 24);
        box->SetOnKeyDown([this](ValueBox& sender, int& key, Qt::KeyboardModifiers) {
            EXPECT_EQ(&sender, box);
            keys.push_back({key, sender.GetText()});
            // Setting the key to 0 swallows it, and the box then does not act on it.
            if (key == swallow) {
                key = 0;
            }
        });
        box->SetOnExit([this](ValueBox& sender) {
            EXPECT_EQ(&sender, box);
            exits.push_back(sender.GetText());
        });
    }
    ValueBox* box = nullptr;
    QLineEdit* other = nullptr;
    std::vector<KeySeen> keys;
    std::vector<QString> exits;
    // Qt key codes are never -1, so no key is swallowed until a test sets this.
    int swallow = -1;
};

// The recorded text shows the order: "12" when 5 arrives, so the handler ran before the insertion,
// and "125" by the time Return arrives.
TEST_F(ValueBoxTest, KeyDownRunsBeforeTheBoxHandlesTheKey) {
    box->SetText(QStringLiteral("12"));
    box->setCursorPosition(2);
    QTest::keyClick(box, Qt::Key_5);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->GetText(), QStringLiteral("125"));
    EXPECT_EQ(keys, (std::vector<KeySeen>{{Qt::Key_5, QStringLiteral("12")},
                                          {Qt::Key_Return, QStringLiteral("125")}}));
}

TEST_F(ValueBoxTest, HandlerSeesEditingKeys) {
    const Qt::Key table[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Up,   Qt::Key_Down,
                             Qt::Key_Left,   Qt::Key_Right, Qt::Key_Plus, Qt::Key_Minus};
    for (const Qt::Key key : table) {
        QTest::keyClick(box, key);
    }
    ASSERT_EQ(keys.size(), std::size(table));
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].key, table[i]);
    }
}

// Plus is swallowed and Minus passes through, so "1.5" becomes "1.5-".
TEST_F(ValueBoxTest, HandlerCanSwallowAKey) {
    box->SetText(QStringLiteral("1.5"));
    swallow = Qt::Key_Plus;
    QTest::keyClick(box, Qt::Key_Plus);
    QTest::keyClick(box, Qt::Key_Minus);
    EXPECT_EQ(box->GetText(), QStringLiteral("1.5-"));
}

// Two focus losses with the text untouched still give two exits with "50ms". Typing "1" and then
// pressing Tab gives a third exit with "50ms1".
TEST_F(ValueBoxTest, ExitOnEveryFocusLossAlsoWithTheTextUnchanged) {
    Show();
    box->SetText(QStringLiteral("50ms"));
    for (int round = 0; round < 2; ++round) {
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(box->hasFocus());
        other->setFocus(Qt::TabFocusReason);
    }
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_1);
    QTest::keyClick(Form(), Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, (std::vector<QString>{QStringLiteral("50ms"), QStringLiteral("50ms"),
                                           QStringLiteral("50ms1")}));
}

// The window, popup and menu bar reasons give no exit, while OtherFocusReason gives exactly one.
TEST_F(ValueBoxTest, NoExitWhenTheWindowOrAPopupTakesTheFocus) {
    for (const Qt::FocusReason reason :
         {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(box, &out);
    }
    EXPECT_TRUE(exits.empty());
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(box, &out);
    EXPECT_EQ(exits.size(), 1u);
}

// SendEndKey also goes through the key handler, which records Key_End. The caret ends at 7, the
// length of "+10.0dB".
TEST_F(ValueBoxTest, SendEndKeyPutsTheCaretBehindTheText) {
    box->SetText(QStringLiteral("+10.0dB"));
    box->setCursorPosition(0);
    box->SendEndKey();
    EXPECT_EQ(box->cursorPosition(), 7);
    EXPECT_EQ(keys, (std::vector<KeySeen>{{Qt::Key_End, QStringLiteral("+10.0dB")}}));
}

} // namespace
