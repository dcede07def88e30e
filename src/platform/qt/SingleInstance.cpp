#include "platform/qt/SingleInstance.h"

#include "model/ValueCodes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QLockFile>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QWidget>

namespace {
// A running editor accepts a connection from its socket's backlog even while it is busy, so this
// only has to cover a slow system.
constexpr int kConnectTimeoutMs = 1000;
// Starts that may wait in the socket's backlog while the editor is busy.
constexpr int kListenBacklog = 50;
// Two editors started at the same moment take turns at the check; a lock left by a crashed start
// is taken over once it is this old.
constexpr int kLockWaitMs = 3000;
constexpr int kStaleLockMs = 10000;
// A display name longer than this is replaced by a digest of it.
constexpr qsizetype kMaxSessionChars = 40;
// The socket's own name: "narvo-" and 16 hex digits of a digest.
constexpr qsizetype kDigestChars = 16;
constexpr qsizetype kSocketNameChars = 6 + kDigestChars;

// "Narvo DSP Processor Editor" -> "narvo-dsp-processor-editor".
QString SocketStem() {
    QString stem = QString::fromLatin1(TitleText.data(), static_cast<qsizetype>(TitleText.size())).toLower();
    stem.replace(QLatin1Char(' '), QLatin1Char('-'));
    return stem;
}

// The socket file of a name, where QLocalSocket looks for it; the lock file goes beside it.
QString SocketPath(const QString& serverName) {
    if (QDir::isAbsolutePath(serverName)) {
        return serverName;
    }
    return QDir::tempPath() + QLatin1Char('/') + serverName;
}
// Beside the socket, the process id of the editor that listens on it.
QString OwnerPath(const QString& serverName) {
    return SocketPath(serverName) + QStringLiteral(".pid");
}
// The process that listens on the other end of a connected local socket; 0 when not known.
qint64 ListeningProcess(const QLocalSocket& socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) !=
        0) {
        return 0;
    }
    return peer.pid;
}
// Whether a socket address can hold path.
bool FitsASocketAddress(const QByteArray& path) {
    return static_cast<size_t>(path.size()) < sizeof(sockaddr_un::sun_path);
}
// A directory itself (lstat: a link is refused), owned by this user, mode exactly 0700.
bool IsPrivateFolder(const QString& folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) {
        return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 07777) == 0700;
}
// Room in folder for the socket's name within a socket address.
bool LeavesRoomForTheSocket(const QString& folder) {
    return QFile::encodeName(folder).size() + 1 + kSocketNameChars <= SingleInstance::kMaxSocketPathBytes;
}
} // namespace

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(DefaultServerName(), parent) {}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName)) {}

SingleInstance::~SingleInstance() {
    if (m_listener < 0) {
        return;
    }
    delete m_notifier; // before the descriptor it watches is closed
    ::close(m_listener);
    RemoveWhatIsStillOurs();
    ::close(m_socketFile);
}

void SingleInstance::RemoveWhatIsStillOurs() {
    // Under the starts' lock: a start that finds this editor gone and takes the name over does it
    // wholly before or wholly after this check.
    QLockFile lock(SocketPath(m_serverName) + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    lock.tryLock(kLockWaitMs);
    // The name may lead to another editor's socket by now. The file this editor made is held open,
    // so no other file can have its inode number: the same device and inode is the same socket.
    const QByteArray path = QFile::encodeName(SocketPath(m_serverName));
    struct stat named {};
    struct stat made {};
    if (::lstat(path.constData(), &named) == 0 && ::fstat(m_socketFile, &made) == 0 &&
        named.st_dev == made.st_dev && named.st_ino == made.st_ino) {
        ::unlink(path.constData());
    }
    // The process id is this editor's to remove only while it is still the one written there.
    QFile owner(OwnerPath(m_serverName));
    if (owner.open(QIODevice::ReadOnly) &&
        owner.read(32).trimmed() == QByteArray::number(QCoreApplication::applicationPid())) {
        owner.close();
        owner.remove();
    }
}

QString SingleInstance::DefaultServerName() {
    const QString folder =
        SocketFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QDir::tempPath());
    if (folder.isEmpty()) {
        qWarning("No private folder for the single-instance socket: starting without the check");
        return {};
    }
    const QString session = DisplaySession(QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"),
                                           qEnvironmentVariable("WAYLAND_DISPLAY"));
    return SocketNameIn(folder, session);
}

QString SingleInstance::SocketNameIn(const QString& folder, const QString& session) {
    const QString whose =
        SocketStem() + QLatin1Char('-') + QString::number(::getuid()) + QLatin1Char('-') + session;
    const QByteArray digest = QCryptographicHash::hash(whose.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder + QStringLiteral("/narvo-") + QString::fromLatin1(digest.left(kDigestChars));
}

QString SingleInstance::DisplaySession(const QString& platform, const QString& x11Display,
                                       const QString& waylandDisplay) {
    QString session;
    if (platform.startsWith(QLatin1String("wayland"))) {
        // Without the variable a Wayland client connects to "wayland-0".
        session = QStringLiteral("wayland-") +
                  (waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay);
    } else if (platform == QLatin1String("xcb")) {
        // "host:display.screen": the screens of one display are one desktop session.
        QString host;
        QString number = x11Display;
        const qsizetype colon = x11Display.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            host = x11Display.left(colon);
            number = x11Display.mid(colon + 1);
        }
        const qsizetype dot = number.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            number.truncate(dot);
        }
        if (host == QLatin1String("unix")) {
            host.clear();
        }
        session = QStringLiteral("x11-") + host + QLatin1Char(':') + number;
    } else {
        // offscreen, minimal, eglfs...: one session per platform.
        session = platform.isEmpty() ? QStringLiteral("none") : platform;
    }
    QString encoded = QString::fromLatin1(session.toUtf8().toPercentEncoding("-._:"));
    encoded.replace(QLatin1Char(':'), QLatin1Char('_'));
    if (encoded.size() > kMaxSessionChars) {
        encoded = QString::fromLatin1(
            QCryptographicHash::hash(session.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    }
    return encoded;
}

QString SingleInstance::SocketFolder(const QString& runtimeFolder, const QString& tempFolder) {
    if (!runtimeFolder.isEmpty() && IsPrivateFolder(runtimeFolder) && LeavesRoomForTheSocket(runtimeFolder)) {
        return runtimeFolder;
    }
    if (tempFolder.isEmpty()) {
        return {};
    }
    const QString own =
        tempFolder + QLatin1Char('/') + SocketStem() + QLatin1Char('-') + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(own);
    if (::mkdir(path.constData(), 0700) == 0) {
        ::chmod(path.constData(), 0700); // whatever the umask took away
    }
    return IsPrivateFolder(own) && LeavesRoomForTheSocket(own) ? own : QString();
}

bool SingleInstance::TryBecomePrimary() {
    if (m_listener >= 0 || m_serverName.isEmpty()) {
        return true;
    }
    // Without the lock, two starts at the same moment could both find no editor and both listen.
    // When the lock cannot be had the check runs anyway: a second window is better than none.
    QLockFile lock(SocketPath(m_serverName) + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    lock.tryLock(kLockWaitMs);

    switch (AskRunningEditor()) {
    case Answer::Editor:
        return false;
    case Answer::OtherProgram:
        // Its socket is not ours to delete, nor can this editor listen under the name: it starts
        // unchecked, and says why.
        qWarning("Single-instance socket %s: a program that is not this editor listens there; it is left "
                 "as it is and this editor starts without the check",
                 QFile::encodeName(SocketPath(m_serverName)).constData());
        return true;
    case Answer::Nobody:
        break;
    }
    // Nobody answers: no socket, or the stale one of an editor that crashed. Clear it and listen.
    // Anything else under the name is not ours to delete: it stays, and this editor starts
    // unchecked.
    struct stat st {};
    const QByteArray path = QFile::encodeName(SocketPath(m_serverName));
    if (::lstat(path.constData(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
        qWarning(
            "Single-instance socket %s: something that is not a socket has that name; it is left as it is "
            "and this editor starts without the check",
            path.constData());
        return true;
    }
    ::unlink(path.constData());
    Listen();
    return true;
}

void SingleInstance::ActivateWindow(QWidget* window) {
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->show();
        window->raise();
    }
    window->activateWindow();
}

SingleInstance::Answer SingleInstance::AskRunningEditor() const {
    // An editor listening here has written its process id beside the socket. It is read before
    // connecting: the connection is the request, and an editor asked to show itself may end (and
    // take the file with it) at once, as the test's stand-in does.
    QByteArray ownerPid;
    if (QFile owner(OwnerPath(m_serverName)); owner.open(QIODevice::ReadOnly)) {
        ownerPid = owner.read(32).trimmed();
    }
    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return Answer::Nobody;
    }
    // Who listens is told by the kernel, not by an answer on the connection: a busy editor could
    // not answer in time.
    const qint64 listener = ListeningProcess(socket);
    const bool ours = listener > 0 && ownerPid == QByteArray::number(listener);
    // The connection itself is the request; nothing is sent.
    socket.disconnectFromServer();
    return ours ? Answer::Editor : Answer::OtherProgram;
}

void SingleInstance::Listen() {
    const QByteArray path = QFile::encodeName(SocketPath(m_serverName));
    const auto fail = [&](const char* step) {
        qWarning("Single-instance socket %s: %s: %s", path.constData(), step, std::strerror(errno));
    };
    if (!FitsASocketAddress(path)) {
        errno = ENAMETOOLONG;
        fail("listen");
        return;
    }
    // The socket is made in a new folder beside the name that only this user can enter, given its
    // mode there and only then moved to the name: nobody else can connect to it in between.
    QByteArray folder = path.left(path.lastIndexOf('/') + 1) + "XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        fail("a folder for the new socket");
        return;
    }
    const QByteArray made = folder + "/s";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int socketFile = -1;
    bool listening = false;
    if (listener < 0) {
        fail("socket");
    } else if (!FitsASocketAddress(made)) {
        errno = ENAMETOOLONG;
        fail("listen");
    } else {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, made.constData(), static_cast<size_t>(made.size()) + 1);
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            fail("bind");
        } else if (::listen(listener, kListenBacklog) != 0) {
            fail("listen");
        } else if (::chmod(made.constData(), S_IRWXU) != 0) {
            fail("chmod");
        } else if ((socketFile = ::open(made.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) < 0) {
            fail("open");
        } else if (::rename(made.constData(), path.constData()) != 0) {
            fail("rename");
        } else {
            listening = true;
        }
    }
    if (!listening) {
        ::unlink(made.constData());
        if (socketFile >= 0) {
            ::close(socketFile);
        }
        if (listener >= 0) {
            ::close(listener);
        }
    }
    ::rmdir(folder.constData());
    if (!listening) {
        return;
    }
    m_listener = listener;
    m_socketFile = socketFile;
    m_notifier = new QSocketNotifier(static_cast<qintptr>(listener), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::TakeConnections);
    QSaveFile owner(OwnerPath(m_serverName));
    if (!owner.open(QIODevice::WriteOnly) ||
        owner.write(QByteArray::number(QCoreApplication::applicationPid())) < 0 || !owner.commit()) {
        qWarning("Single-instance socket %s: its process id could not be written beside it; a later start "
                 "will take this editor for another program",
                 qPrintable(m_serverName));
    }
}

void SingleInstance::TakeConnections() {
    for (;;) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or the like: rather than being woken for it again and again,
                // the editor stops answering. Its socket stays, so later starts still end.
                qWarning("Single-instance socket %s: accept: %s", qPrintable(m_serverName),
                         std::strerror(errno));
                m_notifier->setEnabled(false);
            }
            return;
        }
        // Nothing is read: every connection means the same thing.
        ::close(connection);
        emit activationRequested();
    }
}
