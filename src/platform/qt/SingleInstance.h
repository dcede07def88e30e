#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class QWidget;

// Keeps one editor per user and display session (an X display or a Wayland display): a user logged
// in on two displays sees an editor on each. The first editor of a session listens on a local
// socket that only its user may open; a later start on that display connects to it, which asks the running
// editor to bring its window to the front, and then ends. The connection carries nothing: the running editor
// reads no byte from it, so another program of the same user can at most make the editor's window come to the
// front. The listening editor writes its process id beside the socket ("<socket>.pid"). When it
// ends it removes the socket only while the name still leads to the very socket it made, and the
// process-id file only while that still holds its id: a later editor may have taken the name over,
// and the starts after it must still find that one. A start finding another program listening
// under the name says so and starts without the check.
// A start knows the listener for an editor by the process id the kernel reports for the socket's
// other end, which must be the one written beside it. An editor in another process-id namespace
// (a container or sandbox that shares the socket folder) wrote its id as its own namespace numbers
// it, which is not what this start is told: it is taken for another program, and this start warns
// and opens a second window.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // Uses DefaultServerName().
    explicit SingleInstance(QObject* parent = nullptr);
    // Tests give each pair of instances a name of their own.
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket path of this user's editor on this display: SocketNameIn(SocketFolder(), the
    // DisplaySession()); empty when there is no safe folder (the editor then starts unchecked).
    static QString DefaultServerName();
    // The socket in folder for a display session: a short name digested from the title text, the
    // user id and the session, so that the path fits a socket address (kMaxSocketPathBytes).
    static QString SocketNameIn(const QString& folder, const QString& session);
    // The longest socket path that can be listened on: a socket address holds 107 bytes, and a
    // socket only its user may open is first made in a folder beside the name, 9 bytes longer.
    static constexpr qsizetype kMaxSocketPathBytes = 107 - 9;
    // The display session as a part of a file name. platform is the Qt platform plugin's name;
    // x11Display and waylandDisplay are $DISPLAY and $WAYLAND_DISPLAY. An X display is named
    // without its screen number and a local host, so ":1", ":1.0" and "unix:1" are one session.
    static QString DisplaySession(const QString& platform, const QString& x11Display,
                                  const QString& waylandDisplay);
    // A folder that only this user can write: the runtime folder when it is one, else a folder of
    // this user's own under tempFolder, made with mode 0700 when missing. Either is taken only
    // when it is a directory (not a link) owned by the user with mode 0700: in a folder that
    // another user can write, that user could put the socket there first and every start would
    // end silently. A folder whose path leaves no room for the socket's name is passed over too.
    // Empty when neither qualifies.
    static QString SocketFolder(const QString& runtimeFolder, const QString& tempFolder);

    // True: no other editor runs and this one now listens (also when listening fails, when there
    // is no server name, or when something other than an editor's socket holds the name, which is
    // left as it is: a broken or unsafe socket folder never keeps the editor from starting). False:
    // another editor runs and has been asked to show itself; this one should end without showing a
    // window.
    bool TryBecomePrimary();

    // Whether this instance listens for later starts.
    bool IsListening() const { return m_listener >= 0; }
    const QString& ServerName() const { return m_serverName; }

    // What the main window does on activationRequested: restore it when minimised, else bring it
    // to the top, and make it the active window.
    static void ActivateWindow(QWidget* window);

signals:
    // Another start asked the editor to show itself.
    void activationRequested();

private:
    enum class Answer { Nobody, Editor, OtherProgram };
    Answer AskRunningEditor() const;
    void Listen();
    void TakeConnections();
    // Removes the socket and the process id beside it, each only while it is still this editor's.
    void RemoveWhatIsStillOurs();

    QString m_serverName;
    // The listening socket, and the socket file it was made as, held open (O_PATH) so that its
    // inode number cannot pass to another file while this editor runs. Qt's local server is not
    // used: closing it removes whatever file then has the name.
    int m_listener = -1;
    int m_socketFile = -1;
    QSocketNotifier* m_notifier = nullptr;
};
