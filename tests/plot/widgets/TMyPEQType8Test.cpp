/*
 * Tests a band table widget whose rows each hold a coloured number label, frequency, Q and gain
 * value boxes, a filter type list, a bypass button and optional stepping buttons. The BandTable
 * fixture lays the table out in the main window form's order and counts every change event, with
 * an optional extra handler so a test can react inside the event. Setters and typed entry store
 * frequency and gain as signed steps and Q as an index, and the boxes show the text for the stored
 * step. Other tests pin which operations fire the change event, how the current-row highlight
 * moves, and how language texts, layout numbers and row-count limits behave.
 */
#include "plot/widgets/TMyPEQType8.h"

#include "controls/Label.h"
#include "controls/Selector.h"
#include "controls/UpDown.h"
#include "controls/ValueBox.h"
#include "model/ValueCodes.h"
#include "plot/FilterTables.h"
#include "plot/widgets/BandBypassButton.h"
#include "support/WaitLimit.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The bypass button's face colour while a band is not bypassed, as set in SetUp.
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kTitleColor = 0x808080;

// TColor keeps red in the low byte and blue in the high byte, so 0x0000FF becomes QColor(255, 0,
// 0).
QColor Q(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QStringList Items(const Selector& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        items << list.itemText(i);
    }
    return items;
}

// The padded type names the first layout puts in every list, in type-value order.
const QStringList kBuiltin = {
    QStringLiteral(" Peak       "), QStringLiteral(" Low Shelf  "), QStringLiteral(" High Shelf "),
    QStringLiteral(" LPF -6dB   "), QStringLiteral(" LPF -12dB  "), QStringLiteral(" HPF -6dB   "),
    QStringLiteral(" HPF -12dB  "), QStringLiteral(" Allpass 1  "), QStringLiteral(" Allpass 2  ")};
// Replacement names, one per type value, fed in through SetEqTypeString.
const QStringList kEnglish = {
    QStringLiteral("Peak"),     QStringLiteral("Low Shelf"), QStringLiteral("High Shelf"),
    QStringLiteral("LP -6dB"),  QStringLiteral("LP -12dB"),  QStringLiteral("HP -6dB"),
    QStringLiteral("HP -12dB"), QStringLiteral("Allpass1"),  QStringLiteral("Allpass2")};

// A table set up in the order the main window's form uses: size, row count, title colour (the first
// layout), box and button colours. The change handler counts.
class BandTable : public testing::Test {
protected:
    // The handler is installed before the sizing calls, so any change the layout fired would be
    // counted; it checks the sender and then runs onChange, which lets a test call setters from
    // inside the event.
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(600, 320);
        table = new TMyPEQType8(host.get());
        table->SetOnChange([this](TMyPEQType8& sender) {
            EXPECT_EQ(&sender, table);
            ++changes;
            if (onChange) {
                onChange();
            }
        });
        table->setGeometry(0, 0, 536, 270);
        table->SetChannelNumber(9);
        table->SetLabelColor(kTitleColor);
        table->SetEditBackColor(colors::clWhite);
        table->SetBypassBackColor(kSilver);
        // A second focusable box: giving it focus ends an entry in a value box.
        other = new QLineEdit(host.get());
        other->setGeometry(0, 290, 100, 24);
        // The counter is cleared so each test counts only its own events.
        changes = 0;
    }
    // Typed entry needs the window active for keys and focus changes to reach the boxes; the wait
    // is bounded by kWaitLimitMs.
    void Show() {
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get(), kWaitLimitMs));
    }
    // Types `text` into a box and ends the entry with `how` (a key, or 0 for leaving the box).
    void Type(ValueBox* box, const QString& text, int how) {
        // Selecting all first makes the typed text replace the box's text instead of adding to it.
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
        if (how == 0) {
            other->setFocus(Qt::TabFocusReason);
        } else {
            QTest::keyClick(box, static_cast<Qt::Key>(how));
        }
    }

    std::unique_ptr<QWidget> host;
    TMyPEQType8* table = nullptr;
    QLineEdit* other = nullptr;
    int changes = 0;
    std::function<void()> onChange;
};

// Before the first layout the table has 50 rows and empty type lists, so the type value reads -1
// and each frequency box shows its row number.
TEST(BandTableConstruction, RowsHoldTheirStartValues) {
    TMyPEQType8 table;
    EXPECT_EQ(table.size(), QSize(490, 420));
    EXPECT_EQ(table.GetChannelNumber(), 50);
    EXPECT_EQ(table.GetTopBottomSpace(), 15);
    EXPECT_FALSE(table.GetUpdownVisable());
    EXPECT_FALSE(table.GetTitleVisable());
    EXPECT_EQ(table.GetNowIndex(), 0);
    EXPECT_EQ(table.GetEqTypeString(0), QString());
    for (int k : {0, 1, 49}) {
        EXPECT_EQ(table.FreqEdit(k)->GetText(), QString::number(k));
        EXPECT_EQ(table.QEdit(k)->GetText(), QStringLiteral("0.40"));
        EXPECT_EQ(table.GainEdit(k)->GetText(), QStringLiteral("0dB"));
        EXPECT_EQ(table.TypeList(k)->count(), 0);
        EXPECT_EQ(table.GetTypeValue(k), -1);
        EXPECT_EQ(table.BypassButton(k)->GetCaption(), QString());
        EXPECT_EQ(table.GetFreqValue(k), 1000.0);
    }
    // Placed for 490 x 420: c = 84, h = 7.
    EXPECT_EQ(table.FreqEdit(2)->geometry().topLeft(), QPoint(40, 15 + 14 + 8 - 1));
    // Columns start c + 8 apart from x 40, so the gain box, the third column, is at 40 + 2 × 92 =
    // 224.
    EXPECT_EQ(table.GainEdit(0)->x(), 56 + 2 * 84);
    // Right after construction there is nothing to move the highlight from.
    table.SetNowIndex(0);
    // Row 0 stays black: a SetNowIndex to the row already current after construction lays no
    // highlight.
    EXPECT_EQ(table.GetColor(0), colors::clBlack);
}

TEST(BandTableConstruction, RowNumbersCycleThroughTheBandColours) {
    TMyPEQType8 table;
    for (int k = 0; k < TMyPEQType8::kRowCount; ++k) {
        EXPECT_EQ(table.NumberLabel(k)->GetCaption(), QString::number(k + 1));
        // Row k takes BandColors[k % 14]; row 42 wraps to entry 0, which is checked to be red.
        EXPECT_EQ(table.NumberLabel(k)->palette().color(QPalette::WindowText), Q(BandColors[k % 14])) << k;
    }
    EXPECT_EQ(table.NumberLabel(42)->palette().color(QPalette::WindowText), Q(colors::clRed));
}

TEST_F(BandTable, FirstLayoutFillsTheListsAndPlacesTheRows) {
    // c = (536 - 68) / 5 = 93, h = (270 - 15 - 16) / 9 = 26.
    for (int k = 0; k < 9; ++k) {
        // Number labels sit at 15 + 8 + 26k, and each row's controls start one pixel above that.
        const int y = 23 + 26 * k;
        EXPECT_EQ(table->NumberLabel(k)->pos(), QPoint(12, y));
        EXPECT_EQ(table->FreqEdit(k)->geometry(), QRect(40, y - 1, 93, 21));
        // With c = 93 the columns start at 40, 141, 242 and 343, each c + 8 after the previous.
        EXPECT_EQ(table->QEdit(k)->x(), 141);
        EXPECT_EQ(table->GainEdit(k)->x(), 242);
        EXPECT_EQ(table->TypeList(k)->geometry().topLeft(), QPoint(343, y - 1));
        EXPECT_EQ(table->TypeList(k)->width(), 101);
        EXPECT_EQ(table->BypassButton(k)->geometry(), QRect(450, y - 1, 79, 21));
        EXPECT_EQ(Items(*table->TypeList(k)), kBuiltin);
        EXPECT_EQ(table->GetTypeValue(k), 0);
        EXPECT_EQ(table->BypassButton(k)->GetCaption(), QStringLiteral("   BYPASS   "));
        EXPECT_EQ(table->BypassButton(k)->GetFaceColor(), Q(kSilver));
        EXPECT_FALSE(table->FreqEdit(k)->isHidden());
    }
    // Rows past the count of 9 are hidden, and their bypass buttons are moved to y 10000 - 1.
    for (int k = 9; k < TMyPEQType8::kRowCount; ++k) {
        EXPECT_TRUE(table->FreqEdit(k)->isHidden());
        EXPECT_TRUE(table->TypeList(k)->isHidden());
        EXPECT_EQ(table->BypassButton(k)->y(), 10000 - 1);
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(BandTable, SettersStoreStepsAndTexts) {
    // Frequencies are stored as signed steps, with 1 kHz at step 0; 100 Hz lands on step -100,
    // shown as 99.2Hz.
    table->SetFreqValue(0, 100.0);
    table->SetFreqValue(1, 1500.0);
    // The Q argument acts as a table index: 10.9 lands on index 10, which holds 0.71.
    table->SetQValue(2, 10.9);
    // Gain steps are 0.1 dB with the fraction dropped, so 0.35 is stored as step 3 and reads back
    // 0.3, while the box keeps the text 0.35dB.
    table->SetGainValue(3, 0.35);
    table->SetQValue(4, 150.0); // beyond the table: shown and read as its last entry
    // Each of the five setters fires exactly one change.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(table->GetFreqStep(0), -100);
    EXPECT_EQ(table->FreqEdit(0)->GetText(), QStringLiteral("99.2Hz"));
    EXPECT_EQ(table->GetFreqStep(1), 17);
    EXPECT_EQ(table->FreqEdit(1)->GetText(), QStringLiteral("1.48KHz"));
    EXPECT_EQ(table->GetQIndex(2), 10);
    EXPECT_EQ(table->QEdit(2)->GetText(), QStringLiteral("0.71"));
    EXPECT_DOUBLE_EQ(table->GetQValue(2), 0.71);
    EXPECT_EQ(table->GetGainStep(3), 3);
    EXPECT_DOUBLE_EQ(table->GetGainValue(3), 0.3);
    EXPECT_EQ(table->GainEdit(3)->GetText(), QStringLiteral("0.35dB"));
    EXPECT_EQ(table->QEdit(4)->GetText(), QStringLiteral("128.00"));
    EXPECT_EQ(table->GetQValue(4), 128.0);

    // Type 9 is past the last of the nine types, so no type is selected; Q index 35 shows 3.00.
    table->SetEqParamValue(5, 1000.0, 35, -3.0, 9, true);
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(table->GetTypeValue(5), -1); // no such type
    EXPECT_TRUE(table->GetBypassValue(5));
    EXPECT_EQ(table->BypassButton(5)->GetFaceColor(), Q(TMyPEQType8::kBypassedColor));
    EXPECT_EQ(table->QEdit(5)->GetText(), QStringLiteral("3.00"));
    EXPECT_EQ(table->GainEdit(5)->GetText(), QStringLiteral("-3dB"));
    EXPECT_EQ(table->GetNowIndex(), 0) << "the value interface leaves the current row alone";
}

TEST_F(BandTable, EveryCodeRoundTripsThroughTheTable) {
    // Each frequency code maps to step code - 170, and each gain code to step gain - 120 in 0.1 dB
    // steps; the row and type cycle through all nine.
    for (int code = 0; code <= kFreqCodeMax; ++code) {
        const int gain = code % (kEqGainCodeMax + 1);
        const int row = code % 9;
        const auto hz = static_cast<float>(FreqCodeToHz(code));
        table->SetEqParamValue(row, hz, code % 101, (gain - 120) * 0.1, code % 9, code % 2 == 1);
        EXPECT_EQ(table->GetFreqStep(row), code - 170) << code;
        EXPECT_EQ(table->GetGainStep(row), gain - 120) << code;
        EXPECT_EQ(table->GetQIndex(row), code % 101);
        EXPECT_EQ(table->GetTypeValue(row), code % 9);
        EXPECT_EQ(table->GetBypassValue(row), code % 2 == 1);
        EXPECT_EQ(HzToFreqCode(table->GetFreqValue(row)), code);
        // The gain read back is nudged by 1e-9 away from 0 dB before it is converted to a code.
        EXPECT_EQ(DbToEqGainCode(table->GetGainValue(row) + (gain >= 120 ? 1e-9 : -1e-9)), gain) << code;
    }
    for (int gain = 0; gain <= kEqGainCodeMax; ++gain) {
        table->SetGainValue(0, static_cast<double>(EqGainCodeToDb(gain)));
        EXPECT_EQ(table->GetGainStep(0), gain - 120) << gain;
    }
    // Every SetEqParamValue and SetGainValue fires once: 301 frequency codes and 241 gain codes.
    EXPECT_EQ(changes, 301 + 241);
}

// Which operations fire the change event, and how often.
TEST_F(BandTable, ChangeEventCountsPerOperation) {
    struct Case {
        const char* what;
        std::function<void(TMyPEQType8&)> run;
        int fired;
    };
    // The cases run in order on one table, so the second SetChannelNumber(8) finds 8 already set
    // and fires nothing; texts, layout, colours and the current row never fire.
    const std::vector<Case> cases = {
        {"SetFreqValue", [](TMyPEQType8& t) { t.SetFreqValue(1, 500.0); }, 1},
        {"SetQValue", [](TMyPEQType8& t) { t.SetQValue(1, 20); }, 1},
        {"SetGainValue", [](TMyPEQType8& t) { t.SetGainValue(1, 1.5); }, 1},
        {"SetTypeValue", [](TMyPEQType8& t) { t.SetTypeValue(1, 3); }, 1},
        {"SetBypassValue", [](TMyPEQType8& t) { t.SetBypassValue(1, true); }, 1},
        {"SetEqParamValue", [](TMyPEQType8& t) { t.SetEqParamValue(1, 500.0, 3, 1.0, 2, false); }, 1},
        {"SetChannelNumber(new)", [](TMyPEQType8& t) { t.SetChannelNumber(8); }, 1},
        {"SetChannelNumber(same)", [](TMyPEQType8& t) { t.SetChannelNumber(8); }, 0},
        {"SetNowIndex", [](TMyPEQType8& t) { t.SetNowIndex(3); }, 0},
        {"SetColor", [](TMyPEQType8& t) { t.SetColor(2, 0x123456); }, 0},
        {"texts",
         [](TMyPEQType8& t) {
             t.SetEqTypeString(QStringLiteral("x"), 0);
             t.SetBypassString(QStringLiteral("y"));
             t.ChangeLanguage();
         },
         0},
        {"layout",
         [](TMyPEQType8& t) {
             t.resize(500, 300);
             t.RePaint();
         },
         0},
        {"colours and visibility",
         [](TMyPEQType8& t) {
             t.SetLabelColor(0x1);
             t.SetEditBackColor(0x2);
             t.SetBypassBackColor(0x3);
             t.SetTitleVisable(true);
             t.SetUpdownVisable(true);
             t.SetTopBottomSpace(20);
         },
         0},
    };
    for (const Case& c : cases) {
        changes = 0;
        c.run(*table);
        EXPECT_EQ(changes, c.fired) << c.what;
    }
}

TEST_F(BandTable, HandlerMayCallTheSettersAgain) {
    // The editor's handler writes limited values back; each write fires again before it returns.
    int depth = 0;
    onChange = [&] {
        // Only the outermost event writes back; without the depth guard every write would fire
        // another event and recurse without end.
        if (++depth == 1) {
            table->SetGainValue(0, 12.0);
        }
    };
    // The outer write and the write made inside its handler each fire, giving two events, and the
    // inner write of 12 dB leaves step 120.
    table->SetGainValue(0, 20.0);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(table->GetGainStep(0), 120);
}

TEST_F(BandTable, CurrentRowHighlight) {
    table->SetNowIndex(2);
    EXPECT_EQ(table->GetColor(2), TMyPEQType8::kHighlightColor);
    EXPECT_EQ(table->GetColor(0), colors::clBlack);
    // Polishing first makes the box's palette final before its colours are read.
    table->QEdit(2)->ensurePolished();
    EXPECT_EQ(table->QEdit(2)->palette().color(QPalette::Text), Q(TMyPEQType8::kHighlightColor));
    table->GainEdit(1)->ensurePolished();
    EXPECT_EQ(table->GainEdit(1)->palette().color(QPalette::Text), Q(colors::clBlack));
    EXPECT_EQ(table->GainEdit(1)->palette().color(QPalette::Base), Q(colors::clWhite));
    // A row handler moves the current row without colours; SetNowIndex(GetNowIndex()) then moves them.
    QTest::mouseClick(table->BypassButton(5), Qt::LeftButton);
    EXPECT_EQ(table->GetNowIndex(), 5);
    EXPECT_EQ(table->GetColor(2), TMyPEQType8::kHighlightColor);
    table->SetNowIndex(table->GetNowIndex());
    EXPECT_EQ(table->GetColor(2), colors::clBlack);
    EXPECT_EQ(table->GetColor(5), TMyPEQType8::kHighlightColor);
    // The row that means "no band": never coloured; -1 takes the highlight off and keeps the row.
    table->SetNowIndex(15);
    table->SetNowIndex(-1);
    EXPECT_EQ(table->GetNowIndex(), 15);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(table->GetColor(k), colors::clBlack) << k;
    }
}

TEST_F(BandTable, BypassClickTogglesAndRecolours) {
    // Bypassing row 4 first means the click below turns bypass off and gives the button back its
    // silver face.
    table->SetBypassValue(4, true);
    changes = 0;
    QTest::mouseClick(table->BypassButton(4), Qt::LeftButton);
    EXPECT_FALSE(table->GetBypassValue(4));
    EXPECT_EQ(table->BypassButton(4)->GetFaceColor(), Q(kSilver));
    EXPECT_EQ(changes, 1);
    QTest::mouseClick(table->BypassButton(4), Qt::LeftButton);
    EXPECT_TRUE(table->GetBypassValue(4));
    EXPECT_EQ(table->BypassButton(4)->GetFaceColor(), Q(TMyPEQType8::kBypassedColor));

    // Without a handler only the clicked button changes colour; the others are not recoloured.
    table->SetOnChange(nullptr);
    // With no handler, turning bypass on by setter leaves button 6 silver.
    table->SetBypassValue(6, true);
    EXPECT_EQ(table->BypassButton(6)->GetFaceColor(), Q(kSilver));
    QTest::mouseClick(table->BypassButton(1), Qt::LeftButton);
    EXPECT_EQ(table->BypassButton(1)->GetFaceColor(), Q(TMyPEQType8::kBypassedColor));
    EXPECT_EQ(table->BypassButton(6)->GetFaceColor(), Q(kSilver));
}

TEST_F(BandTable, OnlyTheUsersPickInATypeListIsAChange) {
    table->SetTypeValue(3, 2);
    changes = 0;
    // Selecting an item from code moves the list without firing an event.
    table->TypeList(3)->SetItemIndex(4); // from code: no change
    EXPECT_EQ(changes, 0);
    // The Down key moves from type 4 to 5 as a user pick: it fires once, makes row 3 current and
    // leaves row 0 as the previous row.
    QTest::keyClick(table->TypeList(3), Qt::Key_Down); // the user's pick
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(table->GetTypeValue(3), 5);
    EXPECT_EQ(table->GetNowIndex(), 3);
    EXPECT_EQ(table->GetPrevIndex(), 0);
}

TEST_F(BandTable, WheelOverATypeListChangesNothing) {
    table->SetTypeValue(2, 1);
    changes = 0;
    int wheels = 0;
    bool handle = false;
    // The wheel handler decides through `handled` whether the event is accepted; in both cases the
    // list keeps type 1 and no change fires.
    table->SetOnPeqTypeMouseWheel(
        [&](Selector& sender, Qt::KeyboardModifiers, int delta, QPoint, bool& handled) {
            EXPECT_EQ(&sender, table->TypeList(2));
            EXPECT_EQ(delta, -120);
            ++wheels;
            handled = handle;
        });
    for (const bool handled : {false, true}) {
        handle = handled;
        const QPointF at(5, 5);
        // One wheel notch downwards: a delta of -120 on the vertical axis.
        QWheelEvent event(at, table->TypeList(2)->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(table->TypeList(2), &event);
        EXPECT_EQ(event.isAccepted(), handled);
    }
    EXPECT_EQ(wheels, 2);
    EXPECT_EQ(table->GetTypeValue(2), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(BandTable, MouseDownInABoxMovesTheCurrentRowOnly) {
    int seen = 0;
    table->SetOnEditMouseDown(
        [&](TMyPEQType8& sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
            EXPECT_EQ(&sender, table);
            EXPECT_EQ(button, Qt::LeftButton);
            EXPECT_EQ(x, 7);
            ++seen;
        });
    // Pressing in row 6's gain box passes the local x of 7 to the handler and makes row 6 current
    // without a change event.
    QTest::mousePress(table->GainEdit(6), Qt::LeftButton, Qt::NoModifier, QPoint(7, 5));
    QTest::mouseRelease(table->GainEdit(6), Qt::LeftButton, Qt::NoModifier, QPoint(7, 5));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(table->GetNowIndex(), 6);
    EXPECT_EQ(changes, 0);
}

// Typed entry through the boxes: the rules themselves are tested on BandValues; here the frame.
TEST_F(BandTable, TypedEntryTakesOrRefusesAndAlwaysFires) {
    Show();
    struct Case {
        int column; // 0 frequency, 1 Q, 2 gain
        const char* typed;
        int how; // key, or 0 for leaving the box
        const char* shown;
        int step;
    };
    // Each row starts at the setter values below: frequency step 0, Q index 20, gain step 0.
    const Case cases[] = {
        {0, "1.5kHz", Qt::Key_Return, "1.52KHz", 18},
        {0, "20k", Qt::Key_Enter, "20.16KHz", 130},
        {0, "10", 0, "19.7Hz", -170},
        {0, "100Hz", Qt::Key_Return, "99.2Hz", -100},
        {0, "0", Qt::Key_Return, "1.00KHz", 0},
        {0, "k", 0, "1.00KHz", 0},
        {0, "1.2.3", Qt::Key_Enter, "1.00KHz", 0},
        {0, "abc", Qt::Key_Return, "1.00KHz", 0},
        {1, "1.5", Qt::Key_Return, "1.50", 23},
        {1, "00", Qt::Key_Enter, "0.40", 0},
        {1, "200", 0, "128.00", 100},
        {1, "", Qt::Key_Return, "1.26", 20},
        {2, "3.25", Qt::Key_Return, "3.2dB", 32},
        {2, "-12.5", Qt::Key_Enter, "-12dB", -120},
        {2, "13", 0, "12dB", 120},
        {2, "5dB", Qt::Key_Return, "5dB", 50},
        {2, "3.", Qt::Key_Return, "0dB", 0},
        {2, "5 dB", 0, "0dB", 0},
        {2, "dB", Qt::Key_Return, "0dB", 0},
    };
    for (const Case& c : cases) {
        // Each column uses its own row: frequency on row 1, Q on row 3, gain on row 5.
        const int row = 1 + c.column * 2;
        // The row is reset before each case, and the focus is moved away before the counter is
        // cleared so the reset's own events are not counted.
        table->SetEqParamValue(row, 1000.0, 20, 0.0, 0, false);
        table->SetNowIndex(0);
        other->setFocus(Qt::TabFocusReason);
        changes = 0;
        ValueBox* box = c.column == 0   ? table->FreqEdit(row)
                        : c.column == 1 ? table->QEdit(row)
                                        : table->GainEdit(row);
        Type(box, QString::fromLatin1(c.typed), c.how);
        const int step = c.column == 0   ? table->GetFreqStep(row)
                         : c.column == 1 ? table->GetQIndex(row)
                                         : table->GetGainStep(row);
        EXPECT_EQ(box->GetText(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(step, c.step) << c.typed;
        // After an entry the cursor sits at the end of the shown text.
        EXPECT_EQ(box->cursorPosition(), box->GetText().size()) << c.typed;
        EXPECT_EQ(table->GetNowIndex(), row) << c.typed;
        // Enter, then leaving the box, runs the entry twice.
        EXPECT_EQ(changes, 1) << c.typed;
        other->setFocus(Qt::TabFocusReason);
        // A case that ended by leaving the box has lost focus already, so moving focus again fires
        // nothing more.
        EXPECT_EQ(changes, c.how == 0 ? 1 : 2) << c.typed;
        EXPECT_EQ(box->GetText(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(BandTable, TypingStopsAtSevenCharactersButLongerTextsStay) {
    Show();
    table->SetFreqValue(0, 20000.0);
    EXPECT_EQ(table->FreqEdit(0)->GetText(), QStringLiteral("20.16KHz"));
    ValueBox* box = table->FreqEdit(0);
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    // Typing stops after seven characters, so the last two digits are dropped.
    QTest::keyClicks(box, QStringLiteral("123456789"));
    EXPECT_EQ(box->GetText(), QStringLiteral("1234567"));
    // SetText is not held to the seven-character limit.
    box->SetText(QStringLiteral("12345678")); // the table's own texts are not cut
    EXPECT_EQ(box->GetText(), QStringLiteral("12345678"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("250"));
    // 250 lands on step -60 and is shown with one decimal as 250.0Hz.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->GetText(), QStringLiteral("250.0Hz"));
    EXPECT_EQ(table->GetFreqStep(0), -60);
}

TEST_F(BandTable, LanguageTextsReplaceTheBuiltInOnesKeepingSelections) {
    for (int k = 0; k < 9; ++k) {
        // Each row gets a different type, 8 down to 0, so keeping the selection by index shows up
        // row by row.
        table->SetTypeValue(k, 8 - k);
    }
    changes = 0;
    for (int i = 0; i < 9; ++i) {
        table->SetEqTypeString(kEnglish[i], i);
    }
    table->SetBypassString(QStringLiteral("Bypass"));
    // SetEqTypeString and SetBypassString only store texts; the lists keep the built-in names
    // until ChangeLanguage.
    EXPECT_EQ(Items(*table->TypeList(0)), kBuiltin) << "no list is refreshed before ChangeLanguage";
    table->ChangeLanguage();
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(Items(*table->TypeList(k)), kEnglish);
        EXPECT_EQ(table->GetTypeValue(k), 8 - k);
        EXPECT_EQ(table->BypassButton(k)->GetCaption(), QStringLiteral("Bypass"));
    }
    // A later layout keeps the types and the texts.
    table->resize(600, 300);
    table->RePaint();
    // A width of 600 gives c = (600 - 68) / 5 = 106.
    EXPECT_EQ(table->FreqEdit(0)->width(), (600 - 68) / 5) << "laid out again";
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(table->GetTypeValue(k), 8 - k);
        EXPECT_EQ(Items(*table->TypeList(k)), kEnglish);
    }
    EXPECT_EQ(changes, 0);
}

TEST(BandTableRows, RowCountIsLimitedAndNeverDividesByZero) {
    TMyPEQType8 table;
    int changes = 0;
    table.SetOnChange([&](TMyPEQType8&) { ++changes; });
    // 60 is above the limit of 50, so the count stays at its default of 50 and nothing fires.
    table.SetChannelNumber(60);
    EXPECT_EQ(table.GetChannelNumber(), 50);
    EXPECT_EQ(changes, 0) << "60 is stored as 50, the count it had";
    for (const int n : {0, -4}) {
        // Zero and negative counts are stored as 0.
        table.SetChannelNumber(n);
        EXPECT_EQ(table.GetChannelNumber(), 0);
    }
    // A layout with no rows must hide row 0 and not divide the height by a row count of zero.
    table.resize(536, 270); // a layout without rows
    table.RePaint();
    EXPECT_TRUE(table.FreqEdit(0)->isHidden());
    table.SetTopBottomSpace(300);
    // Only the low byte is kept, so 300 is stored as 44.
    EXPECT_EQ(table.GetTopBottomSpace(), 300 & 0xFF);
}

TEST_F(BandTable, SteppingButtonsStepTheRowsOwnValue) {
    // Step buttons are laid out only after RePaint, which narrows each box by 20 to 73; rows past
    // the count keep theirs hidden.
    table->SetUpdownVisable(true);
    table->resize(536, 271);
    table->RePaint();
    ASSERT_NE(table->StepButton(0, 0), nullptr);
    EXPECT_FALSE(table->StepButton(0, 0)->isHidden());
    EXPECT_TRUE(table->StepButton(9, 0)->isHidden());
    EXPECT_EQ(table->FreqEdit(0)->width(), 93 - 20);
    // Frequency and Q start at or near the top: 20158.7 Hz is step 130, Q index 99, gain 11.9 dB
    // as step 119.
    table->SetEqParamValue(2, 20158.7, 99, 11.9, 0, false);
    changes = 0;
    UpDown* freq = table->StepButton(2, 0);
    // A click near the top steps up; the frequency is already at its top step 130 and stays there,
    // yet the click still counts among the three changes.
    QTest::mouseClick(freq, Qt::LeftButton, Qt::NoModifier, QPoint(freq->width() / 2, 2)); // up, at the top
    EXPECT_EQ(table->GetFreqStep(2), 130);
    UpDown* q = table->StepButton(2, 1);
    QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, QPoint(q->width() / 2, 2));
    EXPECT_EQ(table->GetQIndex(2), 100);
    EXPECT_EQ(table->QEdit(2)->GetText(), QStringLiteral("128.00"));
    UpDown* gain = table->StepButton(2, 2);
    // A click near the bottom steps down, so the gain goes from 119 to 118, shown as 11.8dB.
    QTest::mouseClick(gain, Qt::LeftButton, Qt::NoModifier, QPoint(gain->width() / 2, gain->height() - 2));
    EXPECT_EQ(table->GetGainStep(2), 118);
    EXPECT_EQ(table->GainEdit(2)->GetText(), QStringLiteral("11.8dB"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(table->GetNowIndex(), 2);
}

} // namespace
