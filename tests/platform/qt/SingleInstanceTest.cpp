#include "platform/qt/SingleInstance.h"

#include "support/WaitLimit.h"

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets a socket name of its own, so tests may run side by side with a real editor.
class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Name() const { return m_dir.filePath(QStringLiteral("editor")); }

    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, SecondInstanceAsksTheFirstToShowItself) {
    SingleInstance first(Name());
    SingleInstance second(Name());
    ASSERT_TRUE(first.TryBecomePrimary());
    EXPECT_TRUE(first.IsListening());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    EXPECT_FALSE(second.TryBecomePrimary());
    EXPECT_FALSE(second.IsListening());
    ASSERT_TRUE(asked.wait(kWaitLimitMs));
    EXPECT_EQ(asked.count(), 1);

    // Asking again is the same request again; the first stays primary.
    EXPECT_TRUE(first.TryBecomePrimary());
    EXPECT_FALSE(second.TryBecomePrimary());
    ASSERT_TRUE(asked.wait(kWaitLimitMs));
    EXPECT_EQ(asked.count(), 2);

    // Another name is another editor.
    SingleInstance other(m_dir.filePath(QStringLiteral("other")));
    EXPECT_TRUE(other.TryBecomePrimary());
}

TEST_F(SingleInstanceTest, NextStartAfterTheFirstEndedIsPrimary) {
    {
        SingleInstance first(Name());
        ASSERT_TRUE(first.TryBecomePrimary());
    }
    SingleInstance next(Name());
    EXPECT_TRUE(next.TryBecomePrimary());
    EXPECT_TRUE(next.IsListening());
}

// Whatever a connection sends is never read; it only asks for the window, and the editor goes on
// listening.
TEST_F(SingleInstanceTest, BytesSentOnTheConnectionAreIgnored) {
    SingleInstance first(Name());
    ASSERT_TRUE(first.TryBecomePrimary());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    QLocalSocket client;
    client.connectToServer(Name());
    ASSERT_TRUE(client.waitForConnected(kWaitLimitMs));
    client.write(QByteArray(256 * 1024, '\xff'));
    client.flush();
    ASSERT_TRUE(asked.wait(kWaitLimitMs));
    EXPECT_EQ(client.bytesAvailable(), 0);

    SingleInstance second(Name());
    EXPECT_FALSE(second.TryBecomePrimary());
    ASSERT_TRUE(asked.wait(kWaitLimitMs));
    EXPECT_EQ(asked.count(), 2);
}

// A second editor process ends at once, and the running editor is asked to show itself.
TEST_F(SingleInstanceTest, SecondProcessEnds) {
    SingleInstance first(Name());
    ASSERT_TRUE(first.TryBecomePrimary());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    QProcess second;
    second.start(QStringLiteral(NARVO_SINGLE_INSTANCE_PROBE), {Name()});
    ASSERT_TRUE(second.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 10);
    ASSERT_TRUE(asked.count() > 0 || asked.wait(kWaitLimitMs));
    EXPECT_EQ(asked.count(), 1);
}

// An editor killed without cleaning up leaves its socket file behind; the next start finds nobody
// answering there, clears it and becomes the editor that later starts find.
TEST_F(SingleInstanceTest, StaleSocketOfACrashedEditorIsReplaced) {
    QProcess crashed;
    crashed.start(QStringLiteral(NARVO_SINGLE_INSTANCE_PROBE), {Name()});
    ASSERT_TRUE(crashed.waitForReadyRead(kWaitLimitMs));
    ASSERT_EQ(crashed.readLine().trimmed(), QByteArray("primary"));
    crashed.kill();
    ASSERT_TRUE(crashed.waitForFinished(kWaitLimitMs));
    ASSERT_TRUE(QFile::exists(Name()));

    SingleInstance next(Name());
    ASSERT_TRUE(next.TryBecomePrimary());
    EXPECT_TRUE(next.IsListening());
    QSignalSpy asked(&next, &SingleInstance::activationRequested);
    SingleInstance later(Name());
    EXPECT_FALSE(later.TryBecomePrimary());
    EXPECT_TRUE(asked.wait(kWaitLimitMs));
}

// Only a socket is cleared: a file (or folder) of the same name is left as it was, and the
// editor starts without the check.
TEST_F(SingleInstanceTest, WhatIsNotASocketIsLeftAlone) {
    QFile file(Name());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    SingleInstance start(Name());
    EXPECT_TRUE(start.TryBecomePrimary());
    EXPECT_FALSE(start.IsListening());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));
    file.close();

    const QString folder = m_dir.filePath(QStringLiteral("folder"));
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    SingleInstance atFolder(folder);
    EXPECT_TRUE(atFolder.TryBecomePrimary());
    EXPECT_FALSE(atFolder.IsListening());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// What Qt's warnings said while one lives.
class WarningLog {
public:
    WarningLog() {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { *s_lines << text; });
    }
    ~WarningLog() {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList& Lines() const { return m_lines; }

private:
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// Another program listening under the name is no editor to hand over to: the start says why and
// goes on without the check, and that program's socket stays as it is, also beside the process id
// an editor that ended left there.
TEST_F(SingleInstanceTest, AnotherProgramListeningThereIsNamedAndTheEditorStarts) {
    for (const bool oldOwner : {false, true}) {
        SCOPED_TRACE(oldOwner);
        QLocalServer other;
        ASSERT_TRUE(other.listen(Name()));
        if (oldOwner) {
            QFile owner(Name() + QStringLiteral(".pid"));
            ASSERT_TRUE(owner.open(QIODevice::WriteOnly));
            owner.write("1");
        }
        WarningLog warnings;
        SingleInstance start(Name());
        EXPECT_TRUE(start.TryBecomePrimary());
        EXPECT_FALSE(start.IsListening());
        ASSERT_EQ(warnings.Lines().size(), 1);
        EXPECT_TRUE(warnings.Lines().front().contains(Name())) << warnings.Lines().front().toStdString();
        EXPECT_TRUE(warnings.Lines().front().contains(QStringLiteral("not this editor")));

        QLocalSocket client;
        client.connectToServer(Name());
        EXPECT_TRUE(client.waitForConnected(kWaitLimitMs)); // still that program's
        client.abort();
        other.close();
        QFile::remove(Name() + QStringLiteral(".pid"));
    }
}

// The listening editor's process id stands beside its socket while it listens. The socket is open
// to its user alone, and nothing else is left in the folder; an editor that ends takes both away.
TEST_F(SingleInstanceTest, TheListeningEditorsProcessIdStandsBesideItsSocket) {
    const QString owner = Name() + QStringLiteral(".pid");
    const QDir folder(m_dir.path());
    {
        SingleInstance first(Name());
        ASSERT_TRUE(first.TryBecomePrimary());
        QFile file(owner);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray::number(QCoreApplication::applicationPid()));
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(Name()).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("editor"), QStringLiteral("editor.pid")}));
    }
    EXPECT_FALSE(QFile::exists(owner));
    EXPECT_TRUE(
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

// An editor that ends removes its socket only while the name still leads to it. Here its socket
// file was cleared away (as a cleaner of temporary files might) and a later editor took the name
// over: when the first one ends, that editor's socket stays, and the next start still finds it.
TEST_F(SingleInstanceTest, AnEditorThatTookTheNameOverIsStillFoundAfterTheFirstEnds) {
    auto first = std::make_unique<SingleInstance>(Name());
    ASSERT_TRUE(first->TryBecomePrimary());
    ASSERT_TRUE(QFile::remove(Name()));

    QProcess taker;
    taker.start(QStringLiteral(NARVO_SINGLE_INSTANCE_PROBE), {Name()});
    ASSERT_TRUE(taker.waitForReadyRead(kWaitLimitMs));
    ASSERT_EQ(taker.readLine().trimmed(), QByteArray("primary"));
    first.reset();
    EXPECT_TRUE(QFile::exists(Name()));
    EXPECT_TRUE(QFile::exists(Name() + QStringLiteral(".pid")));

    SingleInstance third(Name());
    EXPECT_FALSE(third.TryBecomePrimary());
    ASSERT_TRUE(taker.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(taker.exitCode(), 11);
    EXPECT_EQ(taker.readAll().trimmed(), QByteArray("activated"));
}

// An editor that ends removes the process id beside the socket only while it is its own: once a
// later editor has taken the name over and written its id there, that id stays.
TEST_F(SingleInstanceTest, AnotherEditorsProcessIdStaysWhenThisOneEnds) {
    const QString owner = Name() + QStringLiteral(".pid");
    const QByteArray otherPid = QByteArray::number(QCoreApplication::applicationPid() + 1);
    {
        SingleInstance first(Name());
        ASSERT_TRUE(first.TryBecomePrimary());
        QFile file(owner);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(otherPid);
    }
    QFile file(owner);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), otherPid);
}

// A running editor in another process: a start in this one ends and that editor shows itself.
TEST_F(SingleInstanceTest, RunningEditorInAnotherProcessIsAsked) {
    QProcess running;
    running.start(QStringLiteral(NARVO_SINGLE_INSTANCE_PROBE), {Name()});
    ASSERT_TRUE(running.waitForReadyRead(kWaitLimitMs));
    ASSERT_EQ(running.readLine().trimmed(), QByteArray("primary"));

    SingleInstance start(Name());
    EXPECT_FALSE(start.TryBecomePrimary());
    ASSERT_TRUE(running.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(running.exitCode(), 11);
    EXPECT_EQ(running.readAll().trimmed(), QByteArray("activated"));
}

TEST(SingleInstanceName, DefaultNameIsPerUserAndDisplaySession) {
    // A runtime folder of the test's own: the caller's session may have none (a bare login), or
    // one that belongs to somebody else as seen from inside a user namespace.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const auto restore = qScopeGuard([&] {
        if (hadRuntime) {
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
    });

    const QString name = SingleInstance::DefaultServerName();
    const QString session =
        SingleInstance::DisplaySession(QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"),
                                       qEnvironmentVariable("WAYLAND_DISPLAY"));
    EXPECT_TRUE(name.startsWith(QLatin1Char('/'))) << name.toStdString();
    const QString folder = name.left(name.lastIndexOf(QLatin1Char('/')));
    EXPECT_EQ(folder, runtime.path());
    EXPECT_EQ(name, SingleInstance::SocketNameIn(folder, session));
    EXPECT_LE(QFile::encodeName(name).size(), SingleInstance::kMaxSocketPathBytes);
    EXPECT_EQ(SingleInstance().ServerName(), name);

    // One name per session, a short one.
    const QString other = SingleInstance::SocketNameIn(folder, session + QLatin1Char('x'));
    EXPECT_NE(other, name);
    EXPECT_EQ(other.size(), name.size());
    EXPECT_TRUE(name.mid(folder.size()).startsWith(QStringLiteral("/narvo-")));
    EXPECT_EQ(name.size() - folder.size(), 23);
}

// A long runtime folder (70 characters and more) still holds the socket: two editors started
// there find each other. One too long for any socket name is passed over for the fallback.
TEST(SingleInstanceName, ALongRuntimeFolderStillKeepsOneEditor) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const auto makeFolder = [&](qsizetype length) {
        QString folder = temp.path() + QLatin1Char('/');
        folder += QString(length - folder.size(), u'r');
        EXPECT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        return folder;
    };
    for (const qsizetype length : {70, 75}) {
        const QString runtime = makeFolder(length);
        ASSERT_EQ(SingleInstance::SocketFolder(runtime, temp.path()), runtime) << length;
        const QString name = SingleInstance::SocketNameIn(runtime, QStringLiteral("x11-_38"));
        EXPECT_LE(QFile::encodeName(name).size(), SingleInstance::kMaxSocketPathBytes);
        SingleInstance first(name);
        SingleInstance second(name);
        ASSERT_TRUE(first.TryBecomePrimary());
        EXPECT_TRUE(first.IsListening()) << length;
        EXPECT_FALSE(second.TryBecomePrimary()) << length;
    }
    const QString tooLong = makeFolder(76);
    EXPECT_NE(SingleInstance::SocketFolder(tooLong, temp.path()), tooLong);
}

// A user logged in on two displays gets an editor on each; the spellings of one display are one.
TEST(SingleInstanceName, DisplaySessionNamesOneDisplayOnce) {
    const struct {
        const char* platform;
        const char* display;
        const char* wayland;
        const char* session;
    } cases[] = {
        {"xcb", ":1", "", "x11-_1"},
        {"xcb", ":1.0", "", "x11-_1"},
        {"xcb", "unix:1.2", "", "x11-_1"},
        {"xcb", ":12", "", "x11-_12"},
        {"xcb", "localhost:10.0", "", "x11-localhost_10"}, // a forwarded display is another server
        {"xcb", "", "", "x11-_"},
        {"xcb", ":1", "wayland-1", "x11-_1"}, // an X client under Wayland goes by its X display
        {"wayland", ":1", "wayland-1", "wayland-wayland-1"},
        {"wayland-egl", "", "", "wayland-wayland-0"},
        {"wayland", "", "/run/x/my display", "wayland-%2Frun%2Fx%2Fmy%20display"},
        {"offscreen", ":1", "", "offscreen"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SingleInstance::DisplaySession(QString::fromLatin1(c.platform),
                                                 QString::fromLatin1(c.display),
                                                 QString::fromLatin1(c.wayland)),
                  QString::fromLatin1(c.session))
            << c.platform << " " << c.display << " " << c.wayland;
    }
    // A name too long for a socket path is shortened to a digest, still one per display.
    const QString longA =
        SingleInstance::DisplaySession(QStringLiteral("wayland"), QString(), QString(200, u'a'));
    const QString longB =
        SingleInstance::DisplaySession(QStringLiteral("wayland"), QString(), QString(200, u'b'));
    EXPECT_LE(longA.size(), 40);
    EXPECT_NE(longA, longB);
}

// Where the socket may go when the runtime folder is unusable: only a folder of this user's own.
TEST(SingleInstanceFolder, FallbackIsUsedOnlyWhenOwnedByTheUserWithMode0700) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString own = temp.path() + QStringLiteral("/narvo-dsp-processor-editor-%1").arg(::getuid());
    const QByteArray ownPath = QFile::encodeName(own);
    const auto reset = [&] {
        ::rmdir(ownPath.constData());
        ::unlink(ownPath.constData());
    };
    const auto dir = [&](mode_t mode) {
        ASSERT_EQ(::mkdir(ownPath.constData(), 0700), 0);
        ASSERT_EQ(::chmod(ownPath.constData(), mode), 0);
    };
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0700), 0);

    const struct {
        const char* name;
        std::function<void()> prepare;
        bool used;
    } cases[] = {
        {"missing: made 0700", [] {}, true},
        {"existing 0700", [&] { dir(0700); }, true},
        {"existing 0755", [&] { dir(0755); }, false},
        {"existing 0777", [&] { dir(0777); }, false},
        {"existing 1777", [&] { dir(01777); }, false},
        {"a link to a private folder",
         [&] {
             ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), ownPath.constData()), 0);
         },
         false},
        {"a plain file", [&] { ASSERT_TRUE(QFile(own).open(QIODevice::WriteOnly)); }, false},
        {"owned by another user",
         [&] {
             dir(0700);
             // Only real root can give it away; a normal user, or root of a user namespace where
             // that user id is not mapped, cannot: refuse it another way.
             if (::getuid() != 0 || ::chown(ownPath.constData(), 12345, 12345) != 0) {
                 ASSERT_EQ(::chmod(ownPath.constData(), 0750), 0);
             }
         },
         false},
    };
    const mode_t oldMask = ::umask(0277); // a mkdir alone would give 0500
    for (const auto& c : cases) {
        reset();
        c.prepare();
        const QString folder = SingleInstance::SocketFolder(QString(), temp.path());
        EXPECT_EQ(folder, c.used ? own : QString()) << c.name;
        if (c.used) {
            struct stat st {};
            ASSERT_EQ(::lstat(ownPath.constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u) << c.name;
        }
    }
    ::umask(oldMask);

    // A private runtime folder comes first; one that others can enter is passed over.
    reset();
    EXPECT_EQ(SingleInstance::SocketFolder(elsewhere.path(), temp.path()), elsewhere.path());
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755), 0);
    EXPECT_EQ(SingleInstance::SocketFolder(elsewhere.path(), temp.path()), own);
    reset();
    dir(0777);
    EXPECT_EQ(SingleInstance::SocketFolder(QString(), temp.path()), QString());
    reset();
}

TEST(SingleInstanceFolder, WithoutASafeFolderTheEditorStartsUnchecked) {
    SingleInstance first{QString()};
    SingleInstance second{QString()};
    EXPECT_TRUE(first.TryBecomePrimary());
    EXPECT_TRUE(second.TryBecomePrimary());
    EXPECT_FALSE(first.IsListening());
}

TEST(SingleInstanceWindow, ActivateRestoresAMinimisedWindow) {
    QWidget window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    SingleInstance::ActivateWindow(&window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());

    QWidget hidden;
    SingleInstance::ActivateWindow(&hidden);
    EXPECT_TRUE(hidden.isVisible());
}

} // namespace
