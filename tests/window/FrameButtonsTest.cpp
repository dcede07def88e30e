// Every button and menu item of the main window's frame, clicked on the real form: each opens the
// window it stands for, or does nothing where it has nothing to do.

#include "OfflineWindow.h"
#include "connection/Conversation.h"
#include "connection/windows/TfmNetwork.h"
#include "controls/Controls.h"
#include "form/FormGeometry.h"
#include "form/FormNames.h"
#include "form/MainForm.h"
#include "platform/HidBackend.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"
#include "window/AppWindows.h"
#include "window/MenuMnemonic.h"
#include "window/TfmMain.h"

#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QUuid>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Readable failures: a window list as its names.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The whole editor on its real form: no USB device, the network candidate on a loopback port
// nobody listens on, no serial ports, a single-instance name of its own.
struct FramedEditor {
    std::unique_ptr<TfmMain> main;

    FramedEditor() {
        main = MakeOfflineWindow();
        main->show();
    }
    ~FramedEditor() { main->SetQuitFlag(1); }

    template <class T> T* Find(const QString& name) const { return main->findChild<T*>(name); }
};

QString WindowName(const QWidget* window) {
    const QString name = window->objectName();
    return name.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : name;
}

QStringList VisibleWindows(const TfmMain& main) {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &main && w->isVisible() && !w->inherits("QMenu")) {
            names << WindowName(w);
        }
    }
    return names;
}

// What one click did: the modal windows it opened (each closed again as soon as it is up, the
// connect window through its "Demo" button) and the windows it left shown.
struct Outcome {
    QStringList modal;
    QStringList shown;
};

Outcome Observe(TfmMain& main, const std::function<void()>& click) {
    Outcome out;
    const QStringList before = VisibleWindows(main);
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        QString entry = WindowName(modal);
        if (auto* message = modal->findChild<QLabel*>(QStringLiteral("lbMessage"));
            message != nullptr && entry == QStringLiteral("fmInformation")) {
            entry += QStringLiteral(": ") + message->text();
        }
        out.modal << entry;
        if (auto* connect = qobject_cast<TfmNetwork*>(modal)) {
            connect->btnExitClick();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
    closer.start();
    click();
    // A window shown from a zero timer comes up before this marker: due timers fire in the order
    // of their deadlines, however busy the machine.
    bool passed = false;
    QTimer::singleShot(20, Qt::PreciseTimer, [&passed] { passed = true; });
    EXPECT_TRUE(WaitUntil([&passed] { return passed; }));
    closer.stop();
    for (const QString& name : VisibleWindows(main)) {
        if (!before.contains(name)) {
            out.shown << name;
        }
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &main && out.shown.contains(WindowName(w))) {
            w->hide();
        }
    }
    return out;
}

enum class Via { Menu, Button };

struct Row {
    const char* name;
    Via via;
    QStringList modal;
    QStringList shown;
    std::function<void(FramedEditor&)> check; // further effects, or null
};

void Click(FramedEditor& e, const Row& row) {
    const QString name = QLatin1StringView(row.name);
    if (row.via == Via::Menu) {
        QAction* item = e.main->MenuItem(name);
        ASSERT_NE(item, nullptr) << row.name;
        item->trigger();
    } else {
        auto* button = e.Find<QWidget>(name);
        ASSERT_NE(button, nullptr) << row.name;
        ASSERT_TRUE(button->isEnabled()) << row.name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

TEST(FrameButtons, EveryItemAndButtonHasItsEffect) {
    FramedEditor e;
    const QString connectFirst = QStringLiteral("fmInformation: You Must Connect First !!");
    const auto language = [](const char* expected) {
        return
            [expected](FramedEditor& ed) { EXPECT_EQ(ed.main->GetLanguage(), QLatin1StringView(expected)); };
    };
    const auto linkButtonBack = [](FramedEditor& ed) {
        // "Demo" hands the link button back, so the user can connect later. (The Connect menu is
        // hidden, and a hidden item always reads disabled.)
        auto* link = ed.Find<BitmapButton>(QStringLiteral("rzbMenuLink"));
        EXPECT_TRUE(link->isEnabled());
        EXPECT_FALSE(ed.main->IsOnline());
    };
    const Row rows[] = {
        {"Open",
         Via::Menu,
         {QStringLiteral("QFileDialog")},
         {},
         [](FramedEditor& ed) { EXPECT_FALSE(ed.main->IsUiUpdating()); }},
        {"Save", Via::Menu, {QStringLiteral("QFileDialog")}, {}, nullptr},
        {"Upload", Via::Menu, {connectFirst}, {}, nullptr},
        {"Download", Via::Menu, {connectFirst}, {}, nullptr},
        {"FactoryDefault",
         Via::Menu,
         {connectFirst},
         {},
         [](FramedEditor& ed) { EXPECT_EQ(ed.main->GetAckState(), 0); }},
        {"Exit",
         Via::Menu,
         {QStringLiteral("fmExit")},
         {},
         [](FramedEditor& ed) {
             EXPECT_EQ(ed.main->GetQuitFlag(), 0);
             EXPECT_TRUE(ed.main->isVisible());
         }},
        {"Link", Via::Menu, {QStringLiteral("fmLinkSel")}, {}, nullptr},
        {"Copy", Via::Menu, {QStringLiteral("fmCopy")}, {}, nullptr},
        {"Lock", Via::Menu, {QStringLiteral("fmLockSetup")}, {}, nullptr},
        {"SettingID", Via::Menu, {}, {}, nullptr},
        {"NetworkSetup", Via::Menu, {QStringLiteral("fmNetworkSetup")}, {}, nullptr},
        {"TestTone", Via::Menu, {QStringLiteral("fmTest")}, {}, nullptr},
        {"ChNameList", Via::Menu, {QStringLiteral("fmChNameList")}, {}, nullptr},
        {"Rs232Code", Via::Menu, {QStringLiteral("fmRs232CodeEnglish")}, {}, nullptr},
        {"MemoShow", Via::Menu, {}, {QStringLiteral("fmMemo")}, nullptr},
        {"HidData", Via::Menu, {}, {QStringLiteral("fmHidData")}, nullptr},
        {"LockSetup", Via::Menu, {QStringLiteral("fmLockSetup")}, {}, nullptr},
        {"BlockDiagram", Via::Menu, {}, {}, nullptr},
        {"ConnectHelp", Via::Menu, {}, {}, nullptr},
        {"About", Via::Menu, {QStringLiteral("fmAbout")}, {}, nullptr},
        {"bStore", Via::Button, {connectFirst}, {}, nullptr},
        {"bRecall", Via::Button, {QStringLiteral("fmRecallPreset")}, {}, nullptr},
        // Offline the link button opens the connect window; after "Demo" it does so again, and the
        // Connected item clicks it.
        {"rzbMenuLink", Via::Button, {QStringLiteral("fmNetwork")}, {}, linkButtonBack},
        {"rzbMenuLink", Via::Button, {QStringLiteral("fmNetwork")}, {}, linkButtonBack},
        {"Connected", Via::Menu, {QStringLiteral("fmNetwork")}, {}, linkButtonBack},
        {"ChineseSimplified", Via::Menu, {}, {}, language("ChineseGB")},
        {"bStore", Via::Button, {QStringLiteral("fmInformation: 请先连接机台 !!")}, {}, nullptr},
        {"Rs232Code", Via::Menu, {QStringLiteral("fmRs232Code")}, {}, nullptr},
        {"English", Via::Menu, {}, {}, language("English")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int page = e.main->GetCurrentPage();
        const QString lang = e.main->GetLanguage();
        const Outcome out = Observe(*e.main, [&] { Click(e, row); });
        EXPECT_EQ(out.modal, row.modal);
        EXPECT_EQ(out.shown, row.shown);
        EXPECT_EQ(e.main->GetCurrentPage(), page);
        if (row.check) {
            row.check(e);
        } else {
            EXPECT_EQ(e.main->GetLanguage(), lang);
        }
    }
}

TEST(FrameButtons, PageButtonsShowTheirPagesAndOpenNothing) {
    FramedEditor e;
    for (const formgeo::PageButtonPlace& place : formgeo::kPageButtons) {
        const QString name = QStringLiteral("rzbMenu") + PageName(place.page);
        SCOPED_TRACE(name.toStdString());
        const Outcome out = Observe(*e.main, [&] {
            auto* button = e.Find<BitmapButton>(name);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_TRUE(out.modal.isEmpty());
        EXPECT_TRUE(out.shown.isEmpty());
        EXPECT_EQ(e.main->GetCurrentPage(), place.page);
    }
}

// Online, the link button and the Connected item disconnect (300 ms later) and open nothing; the
// button then reads "OffLine", is enabled, and opens the connect window again.
TEST(FrameButtons, OnlineTheLinkButtonDisconnects) {
    for (const Via via : {Via::Button, Via::Menu}) {
        SCOPED_TRACE(via == Via::Button ? "link button" : "Connected item");
        FramedEditor e;
        SimProcessor sim;
        SimPtyRunner pty{sim};
        ASSERT_TRUE(pty.Start());
        ConnectToSimulatedProcessor(*e.main, pty.SlavePath());
        Conversation& conversation = e.main->GetConversation();
        ASSERT_TRUE(WaitUntil([&] { return conversation.IsOnline() && conversation.IsLevelPollRunning(); }));
        auto* link = e.Find<BitmapButton>(QStringLiteral("rzbMenuLink"));
        EXPECT_EQ(link->GetCaption(), QStringLiteral("OnLine"));
        EXPECT_EQ(menumnemonic::WithoutMnemonic(e.main->MenuItem(QStringLiteral("Connected"))->text()),
                  QStringLiteral("Disconnect"));

        const Row row{via == Via::Button ? "rzbMenuLink" : "Connected", via, {}, {}, nullptr};
        const Outcome out = Observe(*e.main, [&] {
            Click(e, row);
            EXPECT_TRUE(WaitUntil([&] { return !conversation.HasLink(); }));
        });
        EXPECT_TRUE(out.modal.isEmpty()) << out.modal.join(u',').toStdString();
        EXPECT_FALSE(conversation.IsOnline());
        EXPECT_EQ(link->GetCaption(), QStringLiteral("OffLine"));
        EXPECT_EQ(menumnemonic::WithoutMnemonic(e.main->MenuItem(QStringLiteral("Connected"))->text()),
                  QStringLiteral("Connect"));
        EXPECT_TRUE(link->isEnabled());
        EXPECT_FALSE(conversation.IsLevelPollRunning());

        const Outcome again = Observe(*e.main, [&] { QTest::mouseClick(link, Qt::LeftButton); });
        EXPECT_EQ(again.modal, QStringList{QStringLiteral("fmNetwork")});
    }
}

} // namespace
