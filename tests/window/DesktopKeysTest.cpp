// The editor on a desktop, through its real main window: the keyboard in the preset lists and
// their name box, the focus chain of the pages, and the folders the file dialogs open in.
#include "OfflineWindow.h"
#include "controls/Controls.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStoreName.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "form/MainForm.h"
#include "platform/HidBackend.h"
#include "window/AppWindows.h"
#include "window/TfmMain.h"

#include <functional>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The whole editor on its real form, offline, with a single-instance name of its own.
struct Editor {
    std::unique_ptr<TfmMain> main;

    Editor() {
        main = MakeOfflineWindow();
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    ~Editor() { main->SetQuitFlag(1); }
};

// Runs `inside` once the modal window that `open` shows is up; a window still open after a few
// seconds is closed and the test fails.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget&)>& inside) {
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || ran) {
            return;
        }
        ran = true;
        poll.stop();
        inside(*modal);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "still open: " << modal->objectName().toStdString();
            modal->close();
        }
    });
    poll.start();
    guard.start(8000);
    open();
    EXPECT_TRUE(ran);
}

// A row chosen with the arrow keys and Enter opens its name box over the list, transient for it, with
// the keyboard in it: the name to type over in a store, OK in a recall. Escape closes the box and
// then the list.
TEST(DesktopKeys, EnterOnAListRowOpensItsNameBoxWithTheKeyboard) {
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store ? "store" : "recall");
        Editor e;
        AppWindows& w = e.main->Windows();
        PresetListDialog* list = store ? static_cast<PresetListDialog*>(w.fmStorePreset) : w.fmRecallPreset;
        auto* button = e.main->findChild<QWidget*>(QStringLiteral("bRecall"));
        ASSERT_NE(button, nullptr);
        // Offline the Store button only says to connect first: the store list is opened directly.
        WithModal(
            [&] {
                if (store) {
                    list->ShowModal();
                } else {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            },
            [&](QWidget& modal) {
                ASSERT_EQ(&modal, list);
                ASSERT_TRUE(QTest::qWaitForWindowActive(list));
                auto* grid = list->findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
                // The focus follows the activation; on a busy machine a moment later.
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, 5000));
                for (int i = 0; i < 3; ++i) {
                    QTest::keyClick(grid, Qt::Key_Down);
                }
                EXPECT_FALSE(w.fmStoreName->isVisible()); // moving the highlight opens nothing
                QTest::keyClick(grid, Qt::Key_Return);
                ASSERT_TRUE(w.fmStoreName->isVisible());
                EXPECT_EQ(w.fmStoreName->windowModality(), Qt::NonModal);
                EXPECT_EQ(w.fmStoreName->parentWidget(), list);
                // Three rows down from the first.
                EXPECT_EQ(grid->currentRow(), 3);
                EXPECT_EQ(w.fmStoreName->PresetIndex(), 3);
                EXPECT_EQ(w.fmStoreName->StoreMode(), store);
                // The window manager makes the box the active window (the whole-program
                // test under one sees to that); in it the keyboard goes here.
                QWidget* focus = w.fmStoreName->focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_EQ(focus->objectName(), store ? QStringLiteral("edName") : QStringLiteral("btnOK"));
                QTest::keyClick(focus, Qt::Key_Escape);
                EXPECT_FALSE(w.fmStoreName->isVisible());
                EXPECT_TRUE(list->isVisible());
                QTest::keyClick(grid, Qt::Key_Escape);
            });
        EXPECT_FALSE(list->isVisible());
    }
}

// Tab and Backtab go round the controls of the page in front and the frame only: never to a
// control the user cannot see, on a fresh window and after the pages were switched.
TEST(DesktopKeys, TabStaysOnThePageInFront) {
    Editor e;
    const auto walk = [&](const char* when) {
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int i = 0; i < 120; ++i) {
                QWidget* focus = QApplication::focusWidget();
                if (focus == nullptr) {
                    focus = e.main.get();
                }
                QTest::keyClick(focus, key);
                QWidget* now = QApplication::focusWidget();
                ASSERT_NE(now, nullptr) << when;
                ASSERT_TRUE(now->isVisible())
                    << when << ": " << now->objectName().toStdString() << " in "
                    << (now->parentWidget() != nullptr ? now->parentWidget()->objectName().toStdString()
                                                       : std::string());
                ASSERT_EQ(now->window(), e.main.get()) << when;
            }
        }
    };
    walk("fresh");
    for (const char* page : {"rzbMenuInA", "rzbMenuOut3", "rzbMenuGain"}) {
        auto* button = e.main->findChild<QWidget*>(QString::fromLatin1(page));
        ASSERT_NE(button, nullptr) << page;
        QTest::mouseClick(button, Qt::LeftButton);
        walk(page);
    }
}

// Sets an environment variable for one test and puts the old value back.
struct EnvFor {
    EnvFor(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~EnvFor() {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// Answers the file dialog that `open` shows: notes the folder it opened in, then chooses `file`.
QString ChooseInFileDialog(const std::function<void()>& open, const QString& file) {
    QString folder;
    WithModal(open, [&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
        folder = dialog->directory().absolutePath();
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, which is protected there
    });
    return folder;
}

// The file dialogs open in the user's documents folder, then where a preset file was chosen last;
// the current folder stays where it was.
TEST(DesktopFiles, PresetDialogsOpenInTheUsersFolderThenWhereTheLastPresetWas) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir root(home.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Documents")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("shows/spring")));
    EnvFor homeVar("HOME", QFile::encodeName(home.path()));
    EnvFor config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral(".config"))));
    const QString before = QDir::currentPath();

    Editor e;
    QAction* save = e.main->MenuItem(QStringLiteral("Save"));
    QAction* open = e.main->MenuItem(QStringLiteral("Open"));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(open, nullptr);
    const QString file = root.filePath(QStringLiteral("shows/spring/stage.prs"));
    EXPECT_EQ(ChooseInFileDialog([&] { save->trigger(); }, file), root.filePath(QStringLiteral("Documents")));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(ChooseInFileDialog([&] { open->trigger(); }, file),
              root.filePath(QStringLiteral("shows/spring")));
    EXPECT_EQ(ChooseInFileDialog([&] { save->trigger(); }, root.filePath(QStringLiteral("Documents/b.prs"))),
              root.filePath(QStringLiteral("shows/spring")));
    EXPECT_EQ(ChooseInFileDialog([&] { open->trigger(); }, file), root.filePath(QStringLiteral("Documents")));
    EXPECT_EQ(QDir::currentPath(), before);
}

} // namespace
