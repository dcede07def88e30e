// Names are bytes: in the real main window, a name that arrived from the processor under one
// language and is confirmed unchanged under either language reaches the processor again with
// exactly its bytes or not at all, and every view of it reads it in the current code page.
#include "OfflineWindow.h"
#include "connection/Conversation.h"
#include "controls/Controls.h"
#include "dialogs/channels/TfmChannelName.h"
#include "dialogs/presets/TfmStoreName.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "form/MainForm.h"
#include "model/Channels.h"
#include "model/ImageLayout.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "platform/CodePage.h"
#include "platform/HidBackend.h"
#include "support/ChannelNumbers.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"
#include "window/AppWindows.h"
#include "window/TfmMain.h"

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QUuid>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

enum class Lang { English, Chinese };

const char* LangName(Lang lang) {
    return lang == Lang::English ? "English" : "中文";
}

constexpr int kPreset = 4; // U04, row 3 of the store list

// The processor holds Out1's name and preset U04's name as these bytes; the editor starts in
// `arrival` and only then links, so the names arrive under that language.
struct NamedEditor {
    SimProcessor sim;
    SimPtyRunner pty{sim};
    std::unique_ptr<TfmMain> main;

    NamedEditor(Lang arrival, const std::string& channelName, const std::string& presetName) {
        UnitImage image = sim.Image();
        const auto name = image.begin() + static_cast<std::ptrdiff_t>(layout::NameOffset(Out1));
        std::fill_n(name, layout::kChannelNameBytes, uint8_t{0});
        std::copy(channelName.begin(), channelName.end(), name);
        sim.LoadImage(image);
        sim.StorePreset(kPreset, sim.Image());
        sim.SetPresetName(kPreset, presetName);

        main = MakeOfflineWindow();
        main->show();
        Select(arrival);
        EXPECT_TRUE(pty.Start());
        ConnectToSimulatedProcessor(*main, pty.SlavePath());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return main->GetConversation().IsLevelPollRunning(); }, kWaitLimitMs));
    }
    ~NamedEditor() {
        main->SetQuitFlag(1);
        SetAnsiCodePage("WINDOWS-1252");
    }

    void Select(Lang lang) {
        main->MenuItem(lang == Lang::English ? QStringLiteral("English")
                                             : QStringLiteral("ChineseSimplified"))
            ->trigger();
    }

    // Everything the processor received since `from`, but the meter poll and keep-alives.
    std::vector<LCmd> SentSince(size_t from) const {
        const auto received = sim.ReceivedFrames();
        std::vector<LCmd> sent;
        for (size_t i = from; i < received.size(); ++i) {
            LCmd c(received[i]);
            if (c.GetCommand() != cmd::kLevels && c.GetCommand() != cmd::kKeepAlive) {
                sent.push_back(c);
            }
        }
        return sent;
    }

    // Until the link has sent, and heard the answer to, everything it holds and the level poll's
    // next request has then reached the processor: a frame the editor sent before it has arrived.
    bool WaitNextPoll() {
        const auto idle = [&] {
            const Link* link = main->GetConversation().OpenLink();
            return link != nullptr && !link->IsBusy() && link->QueuedCount() == 0;
        };
        const auto polls = [&] {
            size_t n = 0;
            for (const BSTM& frame : sim.ReceivedFrames()) {
                n += LCmd(frame).GetCommand() == cmd::kLevels ? 1 : 0;
            }
            return n;
        };
        if (!QTest::qWaitFor(idle, kWaitLimitMs)) {
            return false;
        }
        const size_t before = polls();
        return QTest::qWaitFor([&] { return polls() > before; }, kWaitLimitMs);
    }

    QString MatrixLabel() const {
        return main->findChild<Label*>(QStringLiteral("lbMatrixChNameOut1"))->GetCaption();
    }

    // From the Matrix page: a click on Out1's name opens the name box; Enter confirms it as shown.
    // Returns the text the box showed.
    QString ConfirmChannelNameUnchanged() {
        auto* matrix = main->findChild<BitmapButton*>(QStringLiteral("rzbMenuMatrix"));
        matrix->Click();
        TfmChannelName* box = main->Windows().fmChannelName;
        QString shown;
        QTimer::singleShot(0, box, [&] {
            auto* edit = box->findChild<QLineEdit*>(QStringLiteral("edName"));
            shown = edit->text();
            QTest::keyClick(edit, Qt::Key_Return);
        });
        main->findChild<Label*>(QStringLiteral("lbMatrixChNameOut1"))->Click();
        EXPECT_FALSE(box->isVisible());
        return shown;
    }

    // The store list's row for U04 and its name box, then OK as shown. Returns the row's text and
    // the box's text.
    std::pair<QString, QString> StorePresetNameUnchanged() {
        AppWindows& w = main->Windows();
        std::pair<QString, QString> shown;
        QTimer::singleShot(0, w.fmStorePreset, [&] {
            auto* grid = w.fmStorePreset->findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
            QTableWidgetItem* item = grid->item(kPreset - 1, 1);
            shown.first = item->text();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
            shown.second = w.fmStoreName->findChild<QLineEdit*>(QStringLiteral("edName"))->text();
            QTest::mouseClick(w.fmStoreName->findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
        });
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, w.fmStorePreset, [&] { w.fmStorePreset->reject(); });
        guard.start(kWaitLimitMs); // only a hang reaches it
        QTest::mouseClick(main->findChild<QWidget*>(QStringLiteral("bStore")), Qt::LeftButton);
        guard.stop();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return main->GetConversation().GetAckState() == AckState::Idle &&
                       main->GetConversation().IsLevelPollRunning();
            },
            kWaitLimitMs));
        return shown;
    }
};

struct NameCase {
    const char* what;
    std::string bytes;
    QString english; // the bytes read as Windows-1252
    QString chinese; // the bytes read as GBK
};

std::string Padded(const std::string& bytes, size_t size, char pad) {
    std::string field = bytes;
    field.resize(size, pad);
    return field;
}

// Language at arrival x language at OK x the stored bytes: the channel name box sends no name
// frame, the preset name box stores exactly the bytes the processor has.
TEST(NameBytesWindow, AnUnchangedNameKeepsItsBytesAcrossLanguages) {
    const NameCase cases[] = {
        {"ascii", "Bass", QStringLiteral("Bass"), QStringLiteral("Bass")},
        {"gbk", "\xB5\xCD\xD2\xF4", QStringLiteral("µÍÒô"), QStringLiteral("低音")},
        {"1252 letters", "H\xF6he", QStringLiteral("Höhe"), QString()}, // F6 68 is not GBK
    };
    for (const Lang arrival : {Lang::English, Lang::Chinese}) {
        for (const NameCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", arrived under " + LangName(arrival));
            const std::string presetName = Padded(c.bytes, layout::kPresetNameBytes, ' ');
            NamedEditor e(arrival, c.bytes, presetName);
            const Lang other = arrival == Lang::English ? Lang::Chinese : Lang::English;
            for (const Lang atOk : {arrival, other}) {
                SCOPED_TRACE(std::string("OK under ") + LangName(atOk));
                e.Select(atOk);
                const QString expected = atOk == Lang::English ? c.english : c.chinese;
                if (!expected.isNull()) {
                    EXPECT_EQ(e.MatrixLabel(), expected);
                }
                size_t from = e.sim.ReceivedFrames().size();
                EXPECT_EQ(e.ConfirmChannelNameUnchanged(), e.MatrixLabel());
                ASSERT_TRUE(e.WaitNextPoll());
                for (const LCmd& sent : e.SentSince(from)) {
                    EXPECT_NE(sent.GetCommand(), cmd::kChannelName);
                }
                const auto model = e.main->UnitControl().GetChannelName(Out1);
                EXPECT_EQ(std::string(model.begin(), model.end()), Padded(c.bytes, 8, '\0'));

                from = e.sim.ReceivedFrames().size();
                const auto [row, box] = e.StorePresetNameUnchanged();
                EXPECT_EQ(row.trimmed(), box); // the row shows the key's blanks and the padding too
                const std::vector<LCmd> sent = e.SentSince(from);
                ASSERT_FALSE(sent.empty());
                EXPECT_EQ(sent[0].GetCommand(), cmd::kPresetName);
                EXPECT_EQ(sent[0].GetData(), std::vector<uint8_t>(presetName.begin(), presetName.end()));
                const auto held = e.sim.GetPresetName(kPreset);
                EXPECT_EQ(std::string(held.begin(), held.end()), presetName);
            }
        }
    }
}

// A store puts the stored preset's number and name on the preset bar itself, without a new image
// view: the name bytes read in the current language's code page, as the image view reads them.
TEST(NameBytesWindow, AStoredPresetNameShowsOnThePresetBarInTheNamesCodePage) {
    const std::string gbk = "\xB5\xCD\xD2\xF4"; // 低音
    const struct {
        Lang lang;
        QString shown;
    } rows[] = {
        {Lang::Chinese, QStringLiteral("低音")},
        {Lang::English, QStringLiteral("µÍÒô")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(LangName(row.lang));
        NamedEditor e(row.lang, "Out", Padded(gbk, layout::kPresetNameBytes, ' '));
        auto* number = e.main->findChild<Label*>(QStringLiteral("lbPstNum"));
        auto* name = e.main->findChild<Label*>(QStringLiteral("lbPstName"));
        ASSERT_NE(number, nullptr);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(number->GetCaption(), QStringLiteral("U04")); // the bar showed another preset
        e.StorePresetNameUnchanged();
        EXPECT_EQ(number->GetCaption(), QStringLiteral("U04"));
        EXPECT_EQ(name->GetCaption(), row.shown + QString(10, u' '));
    }
}

// The user path: a Chinese name, typed under 中文, confirmed unchanged under English.
TEST(NameBytesWindow, ANameTypedInChineseSurvivesOkUnderEnglish) {
    NamedEditor e(Lang::Chinese, "Out", "Default Preset");
    TfmChannelName* box = e.main->Windows().fmChannelName;
    QTimer::singleShot(0, box, [&] {
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("edName"));
        edit->selectAll();
        edit->insert(QStringLiteral("低音")); // as an input method commits it
        QTest::keyClick(edit, Qt::Key_Return);
    });
    e.main->findChild<Label*>(QStringLiteral("lbMatrixChNameOut1"))->Click();
    const std::string gbk = "\xB5\xCD\xD2\xF4";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const UnitImage image = e.sim.Image();
            const auto at = image.begin() + static_cast<std::ptrdiff_t>(layout::NameOffset(Out1));
            return std::string(at, at + 4) == gbk;
        },
        kWaitLimitMs));
    e.Select(Lang::English);
    EXPECT_EQ(e.MatrixLabel(), QStringLiteral("µÍÒô"));
    const size_t from = e.sim.ReceivedFrames().size();
    EXPECT_EQ(e.ConfirmChannelNameUnchanged(), QStringLiteral("µÍÒô"));
    ASSERT_TRUE(e.WaitNextPoll());
    for (const LCmd& sent : e.SentSince(from)) {
        EXPECT_NE(sent.GetCommand(), cmd::kChannelName);
    }
    e.Select(Lang::Chinese);
    EXPECT_EQ(e.MatrixLabel(), QStringLiteral("低音"));
    EXPECT_EQ(e.main->findChild<QWidget*>(QStringLiteral("rzbMenuOut1"))->toolTip(), QStringLiteral("低音"));
}

// Chinese typed under English cannot be kept in Windows-1252: the box refuses it with the English
// message and nothing is sent.
TEST(NameBytesWindow, ACharacterTheCodePageLacksIsRefusedAndNothingIsSent) {
    NamedEditor e(Lang::English, "Out", "Default Preset");
    TfmChannelName* box = e.main->Windows().fmChannelName;
    const size_t from = e.sim.ReceivedFrames().size();
    QString message;
    bool stayedOpen = false;
    QTimer::singleShot(0, box, [&] {
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("edName"));
        edit->selectAll();
        edit->insert(QStringLiteral("A低音"));
        QTest::keyClick(edit, Qt::Key_Return);
        stayedOpen = box->isVisible();
        auto* refused = box->findChild<QLabel*>(QStringLiteral("lbNameRefused"));
        message = refused->isVisible() ? refused->text() : QString();
        EXPECT_EQ(edit->selectedText(), QStringLiteral("低"));
        box->findChild<QPushButton*>(QStringLiteral("bnCancel"))->click();
    });
    e.main->findChild<Label*>(QStringLiteral("lbMatrixChNameOut1"))->Click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(message, e.main->GetLangText(u"SID_NAME_CHAR_REFUSED").arg(QStringLiteral("低")));
    EXPECT_TRUE(message.startsWith(QStringLiteral("“低” cannot be kept")));
    ASSERT_TRUE(e.WaitNextPoll());
    for (const LCmd& sent : e.SentSince(from)) {
        EXPECT_NE(sent.GetCommand(), cmd::kChannelName);
    }
    EXPECT_EQ(e.MatrixLabel(), QStringLiteral("Out"));
}

// A name of more bytes than the field, typed on the routing page in 中文 (every character of it can
// be written, each in two bytes), is refused as too long, and nothing is sent. (In English the box
// holds no more characters than the field has bytes.)
TEST(NameBytesWindow, ANameLongerThanTheFieldIsRefusedAsTooLong) {
    const struct {
        Lang lang;
        QString typed;
        QString message;
    } cases[] = {
        {Lang::Chinese, QStringLiteral("左声道低音"),
         QStringLiteral(
             "名称太长：占用 10 个字节，此栏最多容纳 8 个字节（每个汉字占 2 个字节）。名称未发送。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LangName(c.lang));
        NamedEditor e(c.lang, "Out", "Default Preset");
        TfmChannelName* box = e.main->Windows().fmChannelName;
        const size_t from = e.sim.ReceivedFrames().size();
        QString message;
        QTimer::singleShot(0, box, [&] {
            auto* edit = box->findChild<QLineEdit*>(QStringLiteral("edName"));
            edit->selectAll();
            edit->insert(c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
            auto* refused = box->findChild<QLabel*>(QStringLiteral("lbNameRefused"));
            message = box->isVisible() && refused->isVisible() ? refused->text() : QString();
            box->findChild<QPushButton*>(QStringLiteral("bnCancel"))->click();
        });
        e.main->findChild<Label*>(QStringLiteral("lbMatrixChNameOut1"))->Click();
        EXPECT_EQ(message, c.message);
        ASSERT_TRUE(e.WaitNextPoll());
        for (const LCmd& sent : e.SentSince(from)) {
            EXPECT_NE(sent.GetCommand(), cmd::kChannelName);
        }
        EXPECT_EQ(e.MatrixLabel(), QStringLiteral("Out"));
    }
}

} // namespace
