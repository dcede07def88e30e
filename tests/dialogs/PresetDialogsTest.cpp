// The preset lists and the name box: the lists' bytes, the rows they open, store and recall.
#include "CodePageScope.h"
#include "DialogDriver.h"
#include "FakePresetLockHosts.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStoreName.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "model/ValueCodes.h"
#include "platform/CodePage.h"
#include "support/WaitLimit.h"

#include <optional>
#include <string>
#include <string_view>

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

PresetNameBytes Name(std::string_view bytes) {
    PresetNameBytes name;
    name.fill(' ');
    std::copy_n(bytes.begin(), std::min(bytes.size(), name.size()), name.begin());
    return name;
}

std::string Row(const char* key, std::string_view name) {
    std::string row = std::string("     ") + key + "=  ";
    row.append(name);
    row.append(14 - name.size(), ' ');
    return row + "\r\n";
}

std::string RowOf(const PresetListDialog& list, int row) {
    return list.ListText().substr(static_cast<size_t>(row) * 27, 27);
}

// Where the keyboard is, for the message of a wait that failed.
std::string KeyboardPlace() {
    const auto name = [](const QWidget* widget) {
        return widget != nullptr ? widget->objectName().toStdString() : std::string("none");
    };
    return "active window " + name(QApplication::activeWindow()) + ", keyboard on " +
           name(QApplication::focusWidget());
}

// Counts the times a window is made the active one.
class ActivationCounter : public QObject {
public:
    explicit ActivationCounter(QWidget& window) { window.installEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) {
            ++m_count;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};

int DoubleClickInterval() {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// A time on the display server's clock for a press of a click of its own: past the double-click
// interval of every press sent so far. QTest's own clicks keep this clock too, and theirs come
// past the double-click interval of this one.
quint64 NextPressTime() {
    const int gap = 10 * DoubleClickInterval();
    QTest::lastMouseTimestamp += gap;
    const auto time = static_cast<quint64>(QTest::lastMouseTimestamp);
    QTest::lastMouseTimestamp += gap;
    return time;
}

// Sends `widget` a mouse event of the left button at `at` (in the widget), stamped `time`, as the
// display server's events come.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, quint64 time) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&widget, &event);
}

// A click at `at` in `widget`, pressed and released at `time`; as the second click of a double
// click, the double click comes after the press, as Qt sends it.
void Click(QWidget& widget, QPoint at, quint64 time, bool asDoubleClick = false) {
    SendMouse(widget, QEvent::MouseButtonPress, at, time);
    if (asDoubleClick) {
        SendMouse(widget, QEvent::MouseButtonDblClick, at, time);
    }
    SendMouse(widget, QEvent::MouseButtonRelease, at, time);
}

// Lets the double-click interval pass on the editor's own clock: what is handled from then on is
// handled late.
void WaitPastTheDoubleClickInterval() {
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return since.elapsed() > DoubleClickInterval(); }, kWaitLimitMs));
}

// The three windows as the program makes them, on a host of their own.
struct PresetWindows {
    FakePresetLockHost host;
    QWidget root;
    TfmStorePreset* store = new TfmStorePreset(host, &root);
    TfmRecallPreset* recall = new TfmRecallPreset(host, &root);
    TfmStoreName* nameBox = new TfmStoreName(host, *store, *recall, &root);

    PresetWindows() {
        store->SetNameBox(nameBox);
        recall->SetNameBox(nameBox);
    }
    ~PresetWindows() { nameBox->hide(); }

    QLineEdit* Edit() const { return nameBox->findChild<QLineEdit*>(QStringLiteral("edName")); }
    QString KeyLabel() const { return nameBox->findChild<QLabel*>(QStringLiteral("lTitle"))->text(); }

    static QTableWidget* Grid(PresetListDialog& list) {
        return list.findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
    }
    // Clicks grid row `gridRow` (1 = the first preset) of a list that is on screen, pressing at
    // `time` on the display server's clock (by default long after every press so far), and as the
    // second click of a double click when `asDoubleClick`. Returns the press's time.
    static quint64 ClickRow(PresetListDialog& list, int gridRow, std::optional<quint64> time = {},
                            bool asDoubleClick = false) {
        QTableWidget* grid = Grid(list);
        QTableWidgetItem* item = grid->item(gridRow - 1, 1);
        grid->scrollToItem(item);
        const quint64 at = time.value_or(NextPressTime());
        Click(*grid->viewport(), grid->visualItemRect(item).center(), at, asDoubleClick);
        return at;
    }
    // Where the middle of grid row `gridRow` is on the screen: where ClickRow clicks.
    static QPoint RowSpot(PresetListDialog& list, int gridRow) {
        QTableWidget* grid = Grid(list);
        return grid->viewport()->mapToGlobal(grid->visualItemRect(grid->item(gridRow - 1, 1)).center());
    }
    // A click at `time` on the spot of the opening click lands on `target` in the box, which the
    // window manager put over the row: with `target`'s middle on the spot.
    void ClickInTheBoxOnTheSpot(QWidget& target, QPoint spot, quint64 time, bool asDoubleClick) {
        const QPoint middle = target.rect().center();
        nameBox->move(nameBox->pos() + spot - target.mapToGlobal(middle));
        ASSERT_TRUE(QTest::qWaitFor([&] { return target.mapToGlobal(middle) == spot; }, kWaitLimitMs))
            << "the box did not move over the row";
        Click(target, middle, time, asDoubleClick);
    }
    // The window manager makes `window` the active one, as late as a busy desktop does: after the
    // double-click interval, so that nothing of the double click is still under way. A window that
    // is active already gets nothing more.
    static void ActivateLate(QWidget& window) {
        WaitPastTheDoubleClickInterval();
        if (QApplication::activeWindow() == &window) {
            return;
        }
        ActivationCounter activations(window);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return activations.Count() > 0; }, kWaitLimitMs))
            << window.objectName().toStdString() << " was not made the active window: " << KeyboardPlace();
    }
    // Waits until the box is the active window with the keyboard on `control`.
    bool BoxHasTheKeyboardOn(const QWidget* control) const {
        return QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == nameBox && QApplication::focusWidget() == control; },
            kWaitLimitMs);
    }
    // Chooses a row, types a name and confirms it with OK (or with a key in the box).
    void StoreThrough(int gridRow, const QString& typed, Qt::Key key = Qt::Key_unknown) {
        RunModal(*store, [&] {
            ClickRow(*store, gridRow);
            ASSERT_TRUE(nameBox->isVisible());
            Edit()->setText(typed);
            if (key == Qt::Key_unknown) {
                ClickButton(*nameBox, QStringLiteral("btnOK"));
            } else {
                QTest::keyClick(Edit(), key);
            }
        });
    }
};

TEST(PresetLists, StartWithDefaultRowsOf27Bytes) {
    PresetWindows w;
    ASSERT_EQ(w.store->ListText().size(), 20u * 27);
    ASSERT_EQ(w.recall->ListText().size(), 21u * 27);
    EXPECT_EQ(RowOf(*w.store, 0), Row("U01", "Default Preset"));
    EXPECT_EQ(RowOf(*w.store, 19), Row("U20", "Default Preset"));
    EXPECT_EQ(RowOf(*w.recall, 0), Row("F00", "Default Preset"));
    EXPECT_EQ(RowOf(*w.recall, 1), Row("U01", "Default Preset"));
    EXPECT_EQ(RowOf(*w.recall, 20), Row("U20", "Default Preset"));
    // The grids show every row, the last ones included.
    const struct {
        PresetListDialog* list;
        int rows;
        const char* first;
        const char* last;
    } grids[] = {{w.store, 20, "     U01", "     U20"}, {w.recall, 21, "     F00", "     U20"}};
    for (const auto& g : grids) {
        auto* grid = g.list->findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
        ASSERT_EQ(grid->rowCount(), g.rows);
        EXPECT_EQ(grid->item(0, 0)->text(), QLatin1StringView(g.first));
        EXPECT_EQ(grid->item(g.rows - 1, 0)->text(), QLatin1StringView(g.last));
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("  Default Preset"));
        EXPECT_EQ(grid->item(g.rows - 1, 1)->text(), QStringLiteral("  Default Preset"));
    }
}

struct NameCase {
    bool store;
    int row;
    std::string_view name; // 14 bytes
    bool taken;            // false: a row outside the list, nothing changes
    const char* key;       // the row's key, which stays
    QString shown;         // the grid's name column afterwards
};

// "低" is B5 CD and "音" D2 F4 in GBK: seven double-byte characters fill the 14 bytes exactly.
const NameCase kNameCases[] = {
    {true, 0, "Stage Left    ", true, "U01", QStringLiteral("  Stage Left    ")},
    {true, 19, "%s%n 100%     ", true, "U20", QStringLiteral("  %s%n 100%     ")},
    {false, 0, "Factory       ", true, "F00", QStringLiteral("  Factory       ")},
    {false, 20, "\xB5\xCD\xD2\xF4\xB5\xCD\xD2\xF4\xB5\xCD\xD2\xF4\xB5\xCD", true, "U20",
     QStringLiteral("  低音低音低音低")},
    {true, 20, "Nowhere       ", false, "", QString()},
    {true, -1, "Nowhere       ", false, "", QString()},
    {false, 21, "Nowhere       ", false, "", QString()},
};

TEST(PresetLists, SetPresetNameReplacesOnlyTheNameBytes) {
    CodePage gbk("GBK");
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(std::to_string(c.row) + (c.store ? " store" : " recall"));
        PresetWindows w;
        PresetListDialog& list = c.store ? static_cast<PresetListDialog&>(*w.store) : *w.recall;
        const std::string before = list.ListText();
        list.SetPresetName(c.row, Name(c.name));
        if (!c.taken) {
            EXPECT_EQ(list.ListText(), before);
            continue;
        }
        std::string expected = before;
        expected.replace(static_cast<size_t>(c.row) * 27, 27, Row(c.key, c.name));
        EXPECT_EQ(list.ListText(), expected);
        EXPECT_EQ(list.GetPresetName(c.row), Name(c.name));
        auto* grid = list.findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
        EXPECT_EQ(grid->item(c.row, 1)->text(), c.shown);
    }
}

struct OpenCase {
    bool store;
    int gridRow;
    const char* label;
    int index;
};

const OpenCase kOpenCases[] = {
    {true, 1, "U01 : ", 0},  {true, 20, "U20 : ", 19},  {false, 1, "F00 : ", 0},
    {false, 2, "U01 : ", 1}, {false, 21, "U20 : ", 20},
};

TEST(PresetNameBox, ARowOpensTheBoxOverTheListForThatPreset) {
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(std::to_string(c.gridRow) + (c.store ? " store" : " recall"));
        PresetWindows w;
        PresetListDialog& list = c.store ? static_cast<PresetListDialog&>(*w.store) : *w.recall;
        list.SetPresetName(c.index, Name("Abc"));
        RunModal(list, [&] {
            PresetWindows::ClickRow(list, c.gridRow);
            ASSERT_TRUE(w.nameBox->isVisible());
            // Transient for the list, so that the window manager keeps it above the list, and
            // blocking nothing.
            EXPECT_EQ(w.nameBox->windowModality(), Qt::NonModal);
            EXPECT_EQ(w.nameBox->parentWidget(), &list);
            EXPECT_TRUE(list.isVisible());
            EXPECT_EQ(w.KeyLabel(), QLatin1StringView(c.label));
            // The box shows the name without its padding; only a store may change it.
            EXPECT_EQ(w.Edit()->text(), QStringLiteral("Abc"));
            EXPECT_EQ(w.Edit()->isEnabled(), c.store);
            EXPECT_EQ(w.nameBox->PresetIndex(), c.index);
            EXPECT_EQ(w.nameBox->StoreMode(), c.store);
            if (c.store) {
                EXPECT_EQ(w.Edit()->selectedText(), QStringLiteral("Abc"));
            }
            list.done(QDialog::Rejected);
        });
    }
}

// The list stays usable beside its open name box: a click on another row there (a click on a
// window that a modal one blocks would not arrive) fills the same box with that row.
TEST(PresetNameBox, AnotherRowClickedWhileTheBoxIsOpenFillsTheBoxAnew) {
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store ? "store" : "recall");
        PresetWindows w;
        PresetListDialog& list = store ? static_cast<PresetListDialog&>(*w.store) : *w.recall;
        list.SetPresetName(store ? 4 : 5, Name("Fifth"));
        RunModal(list, [&] {
            PresetWindows::ClickRow(list, 2);
            ASSERT_TRUE(w.nameBox->isVisible());
            PresetWindows::ClickRow(list, store ? 5 : 6);
            EXPECT_TRUE(w.nameBox->isVisible());
            EXPECT_EQ(w.nameBox->PresetIndex(), store ? 4 : 5);
            EXPECT_EQ(w.KeyLabel(), QStringLiteral("U05 : "));
            EXPECT_EQ(w.Edit()->text(), QStringLiteral("Fifth"));
            list.done(QDialog::Rejected);
        });
    }
}

// The second click of a double click on a row activates the list again. On a busy desktop it can
// take the keyboard from the name first, as a click does, which clears the name's selection: the
// box comes back with its name selected all the same, so what is typed replaces it.
TEST(PresetNameBox, TheSecondClickOfADoubleClickLeavesTheNameReadyToBeTypedOver) {
    PresetWindows w;
    RunModal(*w.store, [&] {
        PresetWindows::ClickRow(*w.store, 3);
        ASSERT_TRUE(w.nameBox->isVisible());
        QFocusEvent clickedAway(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(w.Edit(), &clickedAway);
        ASSERT_FALSE(w.Edit()->hasSelectedText());
        QEvent listActive(QEvent::WindowActivate);
        QApplication::sendEvent(w.store, &listActive);
        EXPECT_EQ(w.Edit()->selectedText(), QStringLiteral("Default Preset"));
        QTest::keyClicks(w.Edit(), QStringLiteral("Evening"));
        EXPECT_EQ(w.Edit()->text(), QStringLiteral("Evening"));
        w.store->done(QDialog::Rejected);
    });
}

// What may follow the first click of a double click on a row, which opened the box: the second
// click, taken as a click of its own or as the second of a double click; the window manager making
// the box the active window; and the list made the active window by that second click. A busy
// desktop delivers them in any order and as late as it likes. Beside them, what the user may do of
// their own while the box is open.
enum class Then {
    // The second click of the double click, pressed within the double-click interval of the first.
    SecondClickAlone,
    SecondClickOfADoubleClick,
    // The box was put over the row: the second click lands in it.
    SecondClickInTheName,
    SecondClickOfADoubleClickInTheName,
    SecondClickOnOk,
    BoxActivated,
    ListActivatedLate,
    // The editor gets to what follows only after the double-click interval has passed.
    HandledLate,
    // The window manager makes the box the active window once more.
    BoxActivatedAgain,
    // Something takes the keyboard from the name, as a click elsewhere does: its selection goes.
    NameSelectionCleared,
    // The user's own clicks: on OK, which was put over the row, on the opening spot but pressed
    // only as the double-click interval ends; on the list, away from the rows.
    ClickOnOkAfterTheInterval,
    ClickOnTheList,
};

// Where the keyboard ends and what it does there.
enum class Ends {
    // In the box: in a store in the name, all of it selected, so that what is typed replaces it;
    // in a recall on OK. Typed where the keyboard is, the new name is the one stored.
    InTheBox,
    // OK was pressed: the name as shown is stored, or the preset recalled.
    OkPressed,
    // In the list: Down chooses the next row and Enter opens the box for it; nothing is stored.
    InTheList,
};

struct LateCase {
    const char* what;
    bool store;
    std::vector<Then> steps;
    Ends ends = Ends::InTheBox;
};

const LateCase kLateCases[] = {
    // The second click takes the keyboard from the name, as a click in the list does while the
    // box is not yet the active window, and only then does the box become it.
    {"store: a double click before the box is active",
     true,
     {Then::SecondClickOfADoubleClick, Then::BoxActivated}},
    {"store: a click of its own before the box is active",
     true,
     {Then::SecondClickAlone, Then::BoxActivated}},
    {"store: the box active, a click of its own, then the list activated",
     true,
     {Then::BoxActivated, Then::SecondClickAlone, Then::ListActivatedLate}},
    {"store: the box active, the list activated, then a click of its own",
     true,
     {Then::BoxActivated, Then::ListActivatedLate, Then::SecondClickAlone}},
    {"store: the box active, a double click, then the list activated",
     true,
     {Then::BoxActivated, Then::SecondClickOfADoubleClick, Then::ListActivatedLate}},
    {"store: the box active, the list activated, then a double click",
     true,
     {Then::BoxActivated, Then::ListActivatedLate, Then::SecondClickOfADoubleClick}},
    {"store: a click of its own in the name before the box is active",
     true,
     {Then::SecondClickInTheName, Then::BoxActivated}},
    {"store: the box active, then a click of its own in the name",
     true,
     {Then::BoxActivated, Then::SecondClickInTheName}},
    {"store: the box active, then a double click in the name",
     true,
     {Then::BoxActivated, Then::SecondClickOfADoubleClickInTheName}},
    {"store: the box active, then a click of its own on OK",
     true,
     {Then::BoxActivated, Then::SecondClickOnOk}},
    // However late the editor gets to it, the second press of a double click is known by its time.
    {"store: the box active, then a double click's second press on OK, handled late",
     true,
     {Then::BoxActivated, Then::HandledLate, Then::SecondClickOnOk}},
    {"store: the box active, then a double click handled late, then the list activated",
     true,
     {Then::BoxActivated, Then::HandledLate, Then::SecondClickOfADoubleClick, Then::ListActivatedLate}},
    // The window manager's late activation finds the name as it opened, whatever took it meanwhile.
    {"store: the box active, its name's selection cleared, then the box activated again",
     true,
     {Then::BoxActivated, Then::NameSelectionCleared, Then::BoxActivatedAgain}},
    // A press on the opening spot once the interval is over is no double click: it acts.
    {"store: the box active, then a click on OK on the opening spot after the interval",
     true,
     {Then::BoxActivated, Then::ClickOnOkAfterTheInterval},
     Ends::OkPressed},
    // The user turns to the list: it keeps the keyboard, whichever way round the window manager
    // makes it active, and the keys go to it.
    {"store: the box active, a click on the list, then the list activated",
     true,
     {Then::BoxActivated, Then::ClickOnTheList, Then::ListActivatedLate},
     Ends::InTheList},
    {"store: the box active, the list activated, then a click on the list",
     true,
     {Then::BoxActivated, Then::ListActivatedLate, Then::ClickOnTheList},
     Ends::InTheList},
    {"store: a click on the list before the box is active",
     true,
     {Then::ClickOnTheList, Then::ListActivatedLate},
     Ends::InTheList},
    {"recall: a double click before the box is active",
     false,
     {Then::SecondClickOfADoubleClick, Then::BoxActivated}},
    {"recall: the box active, then a click of its own on OK",
     false,
     {Then::BoxActivated, Then::SecondClickOnOk}},
    {"recall: the box active, a double click, then the list activated",
     false,
     {Then::BoxActivated, Then::SecondClickOfADoubleClick, Then::ListActivatedLate}},
    {"recall: the box active, then a double click's second press on OK, handled late",
     false,
     {Then::BoxActivated, Then::HandledLate, Then::SecondClickOnOk}},
    {"recall: the box active, then a click on OK on the opening spot after the interval",
     false,
     {Then::BoxActivated, Then::ClickOnOkAfterTheInterval},
     Ends::OkPressed},
    {"recall: the box active, a click on the list, then the list activated",
     false,
     {Then::BoxActivated, Then::ClickOnTheList, Then::ListActivatedLate},
     Ends::InTheList},
};

// However late and in whatever order the rest of a double click comes, the keyboard ends in the
// box; only what the user does of their own takes it elsewhere (see Ends).
TEST(PresetNameBox, TheRestOfADoubleClickHoweverLateLeavesTheKeyboardInTheBox) {
    for (const LateCase& c : kLateCases) {
        SCOPED_TRACE(c.what);
        PresetWindows w;
        PresetListDialog& list = c.store ? static_cast<PresetListDialog&>(*w.store) : *w.recall;
        list.SetPresetName(2, Name("Empty"));
        auto* ok = w.nameBox->findChild<QPushButton*>(QStringLiteral("btnOK"));
        QWidget* expected = c.store ? static_cast<QWidget*>(w.Edit()) : ok;
        auto* heading = list.findChild<QLabel*>(QStringLiteral("lPresetSelect"));
        ASSERT_NE(heading, nullptr);
        RunModal(list, [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }, kWaitLimitMs))
                << "the list did not become the active window: " << KeyboardPlace();
            // The first click opens the box; the window manager has yet to make it active.
            const quint64 opened = PresetWindows::ClickRow(list, 3);
            const QPoint spot = PresetWindows::RowSpot(list, 3);
            // When the second click of the double click is pressed: well within the interval.
            const quint64 second = opened + static_cast<quint64>(DoubleClickInterval()) / 2;
            for (const Then step : c.steps) {
                switch (step) {
                case Then::SecondClickAlone:
                    PresetWindows::ClickRow(list, 3, second);
                    break;
                case Then::SecondClickOfADoubleClick:
                    PresetWindows::ClickRow(list, 3, second, true);
                    break;
                case Then::SecondClickInTheName:
                    w.ClickInTheBoxOnTheSpot(*w.Edit(), spot, second, false);
                    break;
                case Then::SecondClickOfADoubleClickInTheName:
                    w.ClickInTheBoxOnTheSpot(*w.Edit(), spot, second, true);
                    break;
                case Then::SecondClickOnOk:
                    w.ClickInTheBoxOnTheSpot(*ok, spot, second, false);
                    break;
                case Then::BoxActivated:
                    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w.nameBox; },
                                                kWaitLimitMs))
                        << "the box was not made the active window: " << KeyboardPlace();
                    break;
                case Then::ListActivatedLate:
                    PresetWindows::ActivateLate(list);
                    break;
                case Then::HandledLate:
                    WaitPastTheDoubleClickInterval();
                    break;
                case Then::BoxActivatedAgain: {
                    QEvent activated(QEvent::WindowActivate);
                    QApplication::sendEvent(w.nameBox, &activated);
                    break;
                }
                case Then::NameSelectionCleared: {
                    QFocusEvent clickedAway(QEvent::FocusOut, Qt::MouseFocusReason);
                    QApplication::sendEvent(w.Edit(), &clickedAway);
                    ASSERT_FALSE(w.Edit()->hasSelectedText());
                    break;
                }
                case Then::ClickOnOkAfterTheInterval:
                    w.ClickInTheBoxOnTheSpot(*ok, spot, opened + static_cast<quint64>(DoubleClickInterval()),
                                             false);
                    break;
                case Then::ClickOnTheList:
                    Click(*heading, heading->rect().center(), NextPressTime());
                    break;
                }
            }
            switch (c.ends) {
            case Ends::InTheBox:
                ASSERT_TRUE(w.nameBox->isVisible()) << "the box was closed";
                ASSERT_TRUE(w.BoxHasTheKeyboardOn(expected))
                    << "the keyboard did not end in the box: " << KeyboardPlace();
                if (c.store) {
                    EXPECT_EQ(w.Edit()->selectedText(), QStringLiteral("Empty"));
                    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Evening"));
                    EXPECT_EQ(w.Edit()->text(), QStringLiteral("Evening"));
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                break;
            case Ends::OkPressed:
                EXPECT_FALSE(w.nameBox->isVisible());
                break;
            case Ends::InTheList: {
                QTableWidget* grid = PresetWindows::Grid(list);
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return QApplication::activeWindow() == &list && QApplication::focusWidget() == grid;
                    },
                    kWaitLimitMs))
                    << "the list did not keep the keyboard: " << KeyboardPlace();
                ASSERT_EQ(grid->currentRow(), 2);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EXPECT_EQ(grid->currentRow(), 3);
                EXPECT_TRUE(w.nameBox->isVisible());
                EXPECT_EQ(w.nameBox->PresetIndex(), 3);
                break;
            }
            }
            if (list.isVisible()) {
                list.done(QDialog::Rejected);
            }
        });
        const std::vector<FakePresetLockHost::Store> nothingStored;
        switch (c.ends) {
        case Ends::InTheBox:
            if (c.store) {
                EXPECT_EQ(w.host.stores, (std::vector<FakePresetLockHost::Store>{{2, Name("Evening")}}));
            } else {
                EXPECT_EQ(w.host.recalls, std::vector<int>{2});
            }
            break;
        case Ends::OkPressed:
            if (c.store) {
                EXPECT_EQ(w.host.stores, (std::vector<FakePresetLockHost::Store>{{2, Name("Empty")}}));
            } else {
                EXPECT_EQ(w.host.recalls, std::vector<int>{2});
            }
            break;
        case Ends::InTheList:
            EXPECT_EQ(w.host.stores, nothingStored);
            EXPECT_TRUE(w.host.recalls.empty());
            break;
        }
    }
}

// A click in the name places the cursor where it lands, as in any box, for good: neither the
// window manager making the box active again afterwards nor the list's activation selects the
// name again, and what is typed goes where the user put it. Only the rest of the click that opened
// the box, on its very spot, is no such click.
TEST(PresetNameBox, AClickInTheNameKeepsItsCursorThroughLaterActivations) {
    PresetWindows w;
    // Shorter than the field, which takes no more letters once it is full.
    w.store->SetPresetName(2, Name("Empty"));
    RunModal(*w.store, [&] {
        const quint64 opened = PresetWindows::ClickRow(*w.store, 3);
        ASSERT_TRUE(w.BoxHasTheKeyboardOn(w.Edit()))
            << "the box did not open with the keyboard: " << KeyboardPlace();
        w.ClickInTheBoxOnTheSpot(*w.Edit(), PresetWindows::RowSpot(*w.store, 3),
                                 opened + static_cast<quint64>(DoubleClickInterval()) / 2, false);
        ASSERT_EQ(w.Edit()->selectedText(), QStringLiteral("Empty"));
        // At the box's left edge: before the first letter.
        QTest::mouseClick(w.Edit(), Qt::LeftButton, {}, QPoint(1, w.Edit()->height() / 2));
        ASSERT_FALSE(w.Edit()->hasSelectedText());
        ASSERT_EQ(w.Edit()->cursorPosition(), 0);
        QEvent activatedAgain(QEvent::WindowActivate);
        QApplication::sendEvent(w.nameBox, &activatedAgain);
        EXPECT_FALSE(w.Edit()->hasSelectedText());
        PresetWindows::ActivateLate(*w.store);
        PresetWindows::ActivateLate(*w.nameBox);
        ASSERT_TRUE(w.BoxHasTheKeyboardOn(w.Edit()))
            << "the box did not get the keyboard back: " << KeyboardPlace();
        EXPECT_FALSE(w.Edit()->hasSelectedText());
        EXPECT_EQ(w.Edit()->cursorPosition(), 0);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("My "));
        EXPECT_EQ(w.Edit()->text(), QStringLiteral("My Empty"));
        w.store->done(QDialog::Rejected);
    });
}

// A recall's box opens with the keyboard on OK, and OK shows its focus mark at once, as a button
// reached with Tab does, not only once a key has been pressed.
TEST(PresetNameBox, ARecallBoxShowsOksFocusMarkWhenItOpens) {
    for (const char* language : {"English", "ChineseGB"}) {
        SCOPED_TRACE(language);
        PresetWindows w;
        w.host.language = QString::fromLatin1(language);
        auto* ok = w.nameBox->findChild<QPushButton*>(QStringLiteral("btnOK"));
        ASSERT_NE(ok, nullptr);
        RunModal(*w.recall, [&] {
            PresetWindows::ClickRow(*w.recall, 4);
            ASSERT_TRUE(w.BoxHasTheKeyboardOn(ok))
                << "the box did not open with the keyboard on OK: " << KeyboardPlace();
            // What the style draws the button from: the mark shows only with both.
            QStyleOptionButton option;
            option.initFrom(ok);
            EXPECT_TRUE(option.state.testFlag(QStyle::State_HasFocus));
            EXPECT_TRUE(option.state.testFlag(QStyle::State_KeyboardFocusChange));
            // And the mark is there to see: without the window's sign of a keyboard change, the
            // button looks different.
            const QImage marked = ok->grab().toImage();
            w.nameBox->setAttribute(Qt::WA_KeyboardFocusChange, false);
            EXPECT_NE(ok->grab().toImage(), marked);
            w.recall->done(QDialog::Rejected);
        });
    }
}

TEST(PresetNameBox, StoreWritesTheNameIntoBothListsOnlyWithALink) {
    for (const bool linkUp : {true, false}) {
        SCOPED_TRACE(linkUp ? "linked" : "no processor");
        PresetWindows w;
        w.host.linkUp = linkUp;
        const std::string recallBefore = w.recall->ListText();
        w.StoreThrough(20, QStringLiteral("Stage"));
        const PresetNameBytes sent = Name("Stage");
        EXPECT_EQ(w.host.stores, (std::vector<FakePresetLockHost::Store>{{19, sent}}));
        EXPECT_FALSE(w.store->isVisible());
        EXPECT_FALSE(w.nameBox->isVisible());
        // The box shows what went out: the name padded to its 14 bytes.
        EXPECT_EQ(w.Edit()->text(), QStringLiteral("Stage         "));
        if (linkUp) {
            EXPECT_EQ(RowOf(*w.store, 19), Row("U20", "Stage"));
            EXPECT_EQ(RowOf(*w.recall, 20), Row("U20", "Stage"));
        } else {
            EXPECT_EQ(RowOf(*w.store, 19), Row("U20", "Default Preset"));
            EXPECT_EQ(w.recall->ListText(), recallBefore);
        }
        // Chosen again, the row shows the name without its blanks.
        if (linkUp) {
            RunModal(*w.store, [&] {
                PresetWindows::ClickRow(*w.store, 20);
                EXPECT_EQ(w.Edit()->text(), QStringLiteral("Stage"));
                w.store->done(QDialog::Rejected);
            });
        }
    }
}

TEST(PresetNameBox, EnterInTheBoxActsAsOk) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        PresetWindows w;
        w.StoreThrough(3, QStringLiteral("Keys"), key);
        EXPECT_EQ(w.host.stores, (std::vector<FakePresetLockHost::Store>{{2, Name("Keys")}}));
    }
}

struct CutCase {
    const char* codePage;
    QString typed;
    std::string_view bytes; // what goes out before the padding
};

const CutCase kCutCases[] = {
    {"GBK", QStringLiteral("低音低音低音低"), "\xB5\xCD\xD2\xF4\xB5\xCD\xD2\xF4\xB5\xCD\xD2\xF4\xB5\xCD"},
    // 13 bytes: a blank pads the 14th.
    {"GBK", QStringLiteral("A低音低音低音"), "A\xB5\xCD\xD2\xF4\xB5\xCD\xD2\xF4\xB5\xCD\xD2\xF4"},
    {"GBK", QStringLiteral("主音箱 Main"), "\xD6\xF7\xD2\xF4\xCF\xE4 Main"},
    {"WINDOWS-1252", QStringLiteral("Höhenlautsprecher"), "H\xF6henlautsprec"},
    {"WINDOWS-1252", QString(), ""},
};

TEST(PresetNameBox, NamesGoOutInTheCodePageThenPadded) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.typed.toStdString());
        CodePage page(c.codePage);
        PresetWindows w;
        w.StoreThrough(5, c.typed);
        ASSERT_EQ(w.host.stores.size(), 1u);
        EXPECT_EQ(w.host.stores[0].name, Name(c.bytes));
        EXPECT_EQ(RowOf(*w.store, 4), Row("U05", c.bytes));
        EXPECT_EQ(RowOf(*w.recall, 5), Row("U05", c.bytes));
    }
}

TEST(PresetNameBox, OkInARecallBoxRecallsThatPreset) {
    for (const int gridRow : {1, 4, 21}) { // F00, U03 and the last row, U20
        PresetWindows w;
        const std::string before = w.recall->ListText();
        RunModal(*w.recall, [&] {
            PresetWindows::ClickRow(*w.recall, gridRow);
            ClickButton(*w.nameBox, QStringLiteral("btnOK"));
        });
        EXPECT_EQ(w.host.recalls, std::vector<int>{gridRow - 1});
        EXPECT_TRUE(w.host.stores.empty());
        EXPECT_FALSE(w.recall->isVisible());
        EXPECT_FALSE(w.nameBox->isVisible());
        EXPECT_EQ(w.recall->ListText(), before);
    }
}

TEST(PresetNameBox, CancelInTheListLeavesTheBoxAndCancelInTheBoxLeavesTheList) {
    PresetWindows w;
    RunModal(*w.store, [&] {
        PresetWindows::ClickRow(*w.store, 2);
        ClickButton(*w.nameBox, QStringLiteral("bnCancel"));
        EXPECT_FALSE(w.nameBox->isVisible());
        EXPECT_TRUE(w.store->isVisible());
        PresetWindows::ClickRow(*w.store, 7);
        ClickButton(*w.store, QStringLiteral("bnCancel"));
    });
    EXPECT_FALSE(w.store->isVisible());
    ASSERT_TRUE(w.nameBox->isVisible());
    // The box's OK still stores, and closes the list that is closed already.
    w.Edit()->setText(QStringLiteral("Late"));
    QTest::mouseClick(w.nameBox->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_EQ(w.host.stores, (std::vector<FakePresetLockHost::Store>{{6, Name("Late")}}));
    EXPECT_FALSE(w.nameBox->isVisible());
}

struct PresetTextCase {
    const char* window;
    const char* control; // empty: the caption; "#0"/"#1": the grid's column captions
    const char* english;
    const char* chinese;
};

const PresetTextCase kPresetTexts[] = {
    {"fmStorePreset", "", "Store Preset", "保存预设"},
    {"fmStorePreset", "lPresetSelect", "Store Preset", "保存预设"},
    {"fmStorePreset", "bnCancel", "Cancel", "取消"},
    {"fmStorePreset", "#0", "Number", "预设代码"},
    {"fmStorePreset", "#1", "Name", "预设名称"},
    {"fmRecallPreset", "", "Recall Preset", "调用预设"},
    {"fmRecallPreset", "lPresetSelect", "Recall Preset", "调用预设"},
    {"fmRecallPreset", "bnCancel", "Cancel", "取消"},
    {"fmRecallPreset", "#1", "Name", "预设名称"},
    {"fmStoreName", "", "Name", "预设名称"},
    {"fmStoreName", "lblPresetName", "Name", "预设名称"},
    {"fmStoreName", "btnOK", "OK", "确定"},
    {"fmStoreName", "bnCancel", "Cancel", "取消"},
};

TEST(PresetDialogs, TakeTheirTextsFromTheLanguageTableWhenShown) {
    for (const bool chinese : {false, true}) {
        PresetWindows w;
        w.host.language = chinese ? QStringLiteral("ChineseGB") : QStringLiteral("English");
        for (DialogWindow* window : std::initializer_list<DialogWindow*>{w.store, w.recall, w.nameBox}) {
            window->Show();
            window->hide();
        }
        for (const PresetTextCase& t : kPresetTexts) {
            SCOPED_TRACE(std::string(t.window) + "." + t.control);
            auto* window = w.root.findChild<QWidget*>(QLatin1StringView(t.window));
            ASSERT_NE(window, nullptr);
            const std::string_view control = t.control;
            QString text;
            if (control.empty()) {
                text = window->windowTitle();
            } else if (control[0] == '#') {
                auto* grid = window->findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
                text = grid->horizontalHeaderItem(control[1] - '0')->text();
            } else if (auto* label = window->findChild<QLabel*>(QLatin1StringView(t.control))) {
                text = label->text();
            } else if (auto* button = window->findChild<QPushButton*>(QLatin1StringView(t.control))) {
                text = button->text();
            }
            EXPECT_EQ(text, QString::fromUtf8(chinese ? t.chinese : t.english));
        }
    }
}

// "客厅音乐会模式" in GBK, all 14 bytes: it arrived while the interface was Chinese.
constexpr std::string_view kLivingRoom = "\xBF\xCD\xCC\xFC\xD2\xF4\xC0\xD6\xBB\xE1\xC4\xA3\xCA\xBD";

TEST(PresetNameBox, TheRowAndItsBoxShowTheSameTextAndAnUnchangedOkStoresTheSameBytes) {
    struct Case {
        const char* codePage;
        const char* language;
        QString shown;
    };
    const Case cases[] = {{"GBK", "ChineseGB", QStringLiteral("客厅音乐会模式")},
                          {"WINDOWS-1252", "English", QStringLiteral("¿ÍÌüÒôÀÖ»áÄ£Ê½")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        PresetWindows w;
        {
            CodePage arrival("GBK");
            w.store->SetPresetName(6, Name(kLivingRoom));
            w.recall->SetPresetName(7, Name(kLivingRoom));
        }
        CodePage page(c.codePage);
        w.host.language = QString::fromLatin1(c.language);
        RunModal(*w.store, [&] {
            auto* grid = w.store->findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
            EXPECT_EQ(grid->item(6, 1)->text().trimmed(), c.shown);
            PresetWindows::ClickRow(*w.store, 7);
            EXPECT_EQ(w.Edit()->text(), c.shown);
            QTest::keyClick(w.Edit(), Qt::Key_Return);
        });
        EXPECT_EQ(w.host.stores, (std::vector<FakePresetLockHost::Store>{{6, Name(kLivingRoom)}}));
        EXPECT_EQ(RowOf(*w.recall, 7), Row("U07", kLivingRoom));
    }
}

// The language switched while the box is open shows its name again in the new code page: still
// all selected, to be typed over, as long as the user has not begun.
TEST(PresetNameBox, ANameShownAgainInAnotherCodePageStaysReadyToBeTypedOver) {
    PresetWindows w;
    CodePage gbk("GBK");
    w.store->SetPresetName(6, Name(kLivingRoom));
    RunModal(*w.store, [&] {
        PresetWindows::ClickRow(*w.store, 7);
        ASSERT_TRUE(w.BoxHasTheKeyboardOn(w.Edit()))
            << "the box did not open with the keyboard: " << KeyboardPlace();
        ASSERT_EQ(w.Edit()->selectedText(), QStringLiteral("客厅音乐会模式"));
        ASSERT_TRUE(SetAnsiCodePage("WINDOWS-1252"));
        w.nameBox->ShowNameAgain();
        EXPECT_EQ(w.Edit()->selectedText(), QStringLiteral("¿ÍÌüÒôÀÖ»áÄ£Ê½"));
        w.store->done(QDialog::Rejected);
    });
}

TEST(PresetNameBox, ACharacterTheCodePageCannotKeepIsRefusedInTheCurrentLanguage) {
    for (const char* language : {"English", "ChineseGB"}) {
        SCOPED_TRACE(language);
        PresetWindows w;
        w.host.language = QString::fromLatin1(language);
        const QString expected = LanguageTables::Builtin()
                                     .GetLangText(u"SID_NAME_CHAR_REFUSED", w.host.language)
                                     .arg(QStringLiteral("低"));
        RunModal(*w.store, [&] {
            PresetWindows::ClickRow(*w.store, 2);
            w.Edit()->setText(QStringLiteral("Hall 低"));
            ClickButton(*w.nameBox, QStringLiteral("btnOK"));
            EXPECT_TRUE(w.nameBox->isVisible());
            auto* message = w.nameBox->findChild<QLabel*>(QStringLiteral("lbNameRefused"));
            EXPECT_TRUE(message->isVisible());
            EXPECT_EQ(message->text(), expected);
            EXPECT_EQ(w.Edit()->selectedText(), QStringLiteral("低"));
            w.nameBox->bnCancelClick();
            w.store->done(QDialog::Rejected);
        });
        EXPECT_TRUE(w.host.stores.empty());
        EXPECT_EQ(RowOf(*w.store, 1), Row("U02", "Default Preset"));
    }
    EXPECT_NE(LanguageTables::Builtin().GetLangText(u"SID_NAME_CHAR_REFUSED", u"English"),
              LanguageTables::Builtin().GetLangText(u"SID_NAME_CHAR_REFUSED", u"ChineseGB"));
}

// Tab and Shift+Tab go from the list to its Cancel button and back, wrapping round; the arrow
// keys move through the rows, and the row chosen stays chosen while the button has the keyboard.
TEST(PresetLists, TabMovesBetweenTheListAndItsButtonAndTheArrowsThroughTheRows) {
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store ? "store" : "recall");
        PresetWindows w;
        PresetListDialog& list = store ? static_cast<PresetListDialog&>(*w.store) : *w.recall;
        auto* grid = list.findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
        auto* cancel = list.findChild<QPushButton*>(QStringLiteral("bnCancel"));
        const int result = RunModal(list, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&list, kWaitLimitMs))
                << "the list did not become the active window: " << KeyboardPlace();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, kWaitLimitMs))
                << "the list's rows did not get the keyboard: " << KeyboardPlace();
            for (int i = 0; i < 2; ++i) {
                QTest::keyClick(grid, Qt::Key_Down);
            }
            const int row = grid->currentRow();
            EXPECT_EQ(row, 2);
            const struct {
                Qt::Key key;
                QWidget* lands;
            } steps[] = {{Qt::Key_Tab, cancel},
                         {Qt::Key_Tab, grid},
                         {Qt::Key_Backtab, cancel},
                         {Qt::Key_Backtab, grid},
                         {Qt::Key_Tab, cancel}};
            for (const auto& step : steps) {
                QTest::keyClick(QApplication::focusWidget(), step.key,
                                step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                EXPECT_EQ(QApplication::focusWidget(), step.lands)
                    << QApplication::focusWidget()->objectName().toStdString();
                EXPECT_EQ(grid->currentRow(), row);
            }
            EXPECT_FALSE(w.nameBox->isVisible());
            // Space on the button the keyboard reached cancels the list.
            QTest::keyClick(cancel, Qt::Key_Space);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_FALSE(w.nameBox->isVisible());
    }
}

struct PresetRefusalCase {
    const char* language;
    const char* codePage;
    QString typed;
    QString selected; // what cannot be kept, marked in the box
    QString message;
};

// A name of more bytes than the row's 14 (double-byte characters: the box holds 14 characters) is
// refused as too long, with what does not fit marked; only a character the code page lacks is
// named as such.
const PresetRefusalCase kPresetRefusals[] = {
    {"ChineseGB", "GBK", QStringLiteral("左声道主扩声音箱组"), QStringLiteral("箱组"),
     QStringLiteral("名称太长：占用 18 个字节，此栏最多容纳 14 个字节（每个汉字占 2 个字节）。名称未发送。")},
    {"ChineseGB", "GBK", QStringLiteral("Hall 低音低音低"), QStringLiteral("低"),
     QStringLiteral("名称太长：占用 15 个字节，此栏最多容纳 14 个字节（每个汉字占 2 个字节）。名称未发送。")},
    {"ChineseGB", "GBK", QStringLiteral("左声道主扩声音箱组ß"), QStringLiteral("ß"),
     QStringLiteral("当前语言的字符集不能在名称中保存“ß”，名称未发送。")},
};

TEST(PresetNameBox, ANameTheRowCannotKeepIsRefusedWithTheTrueReason) {
    for (const PresetRefusalCase& c : kPresetRefusals) {
        SCOPED_TRACE(c.typed.toStdString());
        CodePage page(c.codePage);
        PresetWindows w;
        w.host.language = QString::fromLatin1(c.language);
        RunModal(*w.store, [&] {
            PresetWindows::ClickRow(*w.store, 4);
            // As an input method commits it: the box takes the whole name, however long.
            w.Edit()->selectAll();
            w.Edit()->insert(c.typed);
            EXPECT_EQ(w.Edit()->text(), c.typed);
            QTest::keyClick(w.Edit(), Qt::Key_Return);
            EXPECT_TRUE(w.nameBox->isVisible());
            auto* message = w.nameBox->findChild<QLabel*>(QStringLiteral("lbNameRefused"));
            EXPECT_TRUE(message->isVisible());
            EXPECT_EQ(message->text(), c.message);
            EXPECT_EQ(w.Edit()->selectedText(), c.selected);
            EXPECT_EQ(w.Edit()->selectionStart(), c.typed.size() - c.selected.size());
            w.nameBox->bnCancelClick();
            w.store->done(QDialog::Rejected);
        });
        EXPECT_TRUE(w.host.stores.empty());
        EXPECT_EQ(RowOf(*w.store, 3), Row("U04", "Default Preset"));
    }
}

} // namespace
