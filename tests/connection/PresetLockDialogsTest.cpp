// The preset and lock dialogs driving the conversation with the simulated processor over a
// pseudo-terminal: what goes over the wire, what the processor keeps, what the lists show.
#include "PresetCommandsFixture.h"
#include "dialogs/lock/LockDialogHost.h"
#include "dialogs/lock/TfmLockPassWord.h"
#include "dialogs/lock/TfmLockSetup.h"
#include "dialogs/presets/PresetDialogHost.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStoreName.h"
#include "dialogs/presets/TfmStorePreset.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Copies the characters as raw bytes, keeping embedded zero bytes when the view is given an
// explicit length: ("\0AB12", 5) gives the five bytes 0, 'A', 'B', '1', '2'.
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The dialogs' host is the test itself: it forwards to the preset exchange and the conversation,
// as the main window's adapters do.
class PresetLockDialogsTest : public PresetCommandsFixture, public PresetDialogHost, public LockDialogHost {
protected:
    // Both preset dialogs share one name box, so it must be given to each of them before any test
    // opens either one.
    PresetLockDialogsTest() {
        store->SetNameBox(nameBox);
        recall->SetNameBox(nameBox);
        // The unlock dialog opens modally in the middle of the connection's handshake, so each
        // test sets unlockInput before Connect to decide what is typed from inside the dialog's
        // loop; with none set, the dialog stays open until RunModalFor's guard closes it.
        host.onShowUnlockDialog = [this] {
            RunModalFor(*unlock, [this] {
                if (unlockInput) {
                    unlockInput();
                }
            });
        };
        // The verdict is narrowed to a byte and handed to the dialog, which takes it up at its
        // next check.
        host.onUnlockResult = [this](int verdict) {
            unlock->SetResult(static_cast<uint8_t>(verdict));
            // Checked at once, at the dialog's own pace.
            unlock->CheckTimer().SetInterval(TfmLockPassWord::kCheckMs);
        };
    }
    // The host's callbacks capture this and reach the dialogs, so they are cleared here, before
    // the dialogs and root are destroyed, so that nothing later can call into them.
    ~PresetLockDialogsTest() override {
        host.onShowUnlockDialog = nullptr;
        host.onUnlockResult = nullptr;
        nameBox->hide();
    }

    QString GetLangText(QStringView key) const override { return host.GetLangText(key); }
    bool IsLinkUp() const override { return conversation.IsLinkUp(); }
    void StorePreset(int index, const PresetNameBytes& name) override { presets.StorePreset(index, name); }
    void RecallPreset(int n) override { presets.RecallPreset(n); }
    int GetDeviceId() const override { return host.GetDeviceId(); }
    void SendCmd(const LCmd& command, bool append) override { conversation.SendCmd(command, append); }
    // With no open link the exchange counts as idle; with an open link it is idle only when
    // nothing is in flight and nothing is queued.
    bool IsLinkIdle() const override {
        const Link* link = conversation.OpenLink();
        return link == nullptr || (!link->IsBusy() && link->QueuedCount() == 0);
    }
    void Disconnect() override { conversation.Disconnect(); }
    // Texts are collected rather than shown, so tests can compare them afterwards.
    void ShowInformation(const QString& text) override { information << text; }
    // Besides recording the text, this hands it to onMessage; the wrong-password test uses that to
    // type a second try.
    void ShowMessage(const QString& text, QDialog&) override {
        messages << text;
        if (onMessage) {
            onMessage(text);
        }
    }

    // Shows `dialog` modally and runs `whileShown` from inside its loop; a dialog still open
    // after `ms` is closed and the test fails.
    static int RunModalFor(DialogWindow& dialog, const std::function<void()>& whileShown,
                           int ms = kWaitLimitMs) {
        // A zero-delay timer runs whileShown only once ShowModal's event loop is running; a direct
        // call would happen before the dialog is open.
        QTimer::singleShot(0, &dialog, whileShown);
        QTimer guard;
        guard.setSingleShot(true);
        // The guard lives on this stack frame and is captured by reference, which holds because
        // ShowModal does not return until the dialog is done.
        QObject::connect(&guard, &QTimer::timeout, &dialog, [&] {
            ADD_FAILURE() << dialog.objectName().toStdString() << " still open";
            dialog.done(QDialog::Rejected);
        });
        guard.start(ms);
        // Returns the dialog's result, for example QDialog::Accepted after OK, or Rejected when
        // the guard closed it.
        return dialog.ShowModal();
    }
    // gridRow counts from 1 and column 1 holds the name, so ClickRow(list, 20) clicks the item at
    // index 19.
    static void ClickRow(PresetListDialog& list, int gridRow) {
        auto* grid = list.findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
        QTableWidgetItem* item = grid->item(gridRow - 1, 1);
        // Scrolling first puts the item inside the viewport, so that its visual rectangle gives a
        // clickable point.
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    }
    void ClickOk(QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    }
    // The unlock box's check for the verdict, tick by tick, gives up after as long as any wait of a
    // test: only the test of that time-out checks at the dialog's own pace.
    static constexpr int kPatientCheckMs = kWaitLimitMs / TfmLockPassWord::kMaxChecks;

    // Types a password into the unlock box and confirms it with Enter; the box then checks for
    // the verdict every `checkMs` until it comes.
    void TypePassword(const QString& typed, int checkMs = kPatientCheckMs) {
        // The interval is set before Enter, so the check that Enter starts already runs at
        // checkMs.
        unlock->CheckTimer().SetInterval(checkMs);
        auto* edit = unlock->findChild<QLineEdit*>(QStringLiteral("edName"));
        // Selecting everything first makes the typed text replace whatever the box already held.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The requests a connection to a locked processor sends up to and including the password;
    // submitted is that password's payload.
    std::vector<Request> Handshake(std::vector<uint8_t> submitted) const {
        return {
            {cmd::kHello, {}}, {cmd::kIdentity, {}}, {cmd::kLockStatus, {}}, {cmd::kPassSubmit, submitted}};
    }

    // root is the Qt parent of every dialog and is declared first, so it exists before them; store
    // and recall are declared before nameBox, which takes references to both.
    QWidget root;
    TfmStorePreset* store = new TfmStorePreset(*this, &root);
    TfmRecallPreset* recall = new TfmRecallPreset(*this, &root);
    TfmStoreName* nameBox = new TfmStoreName(*this, *store, *recall, &root);
    TfmLockSetup* lockSetup = new TfmLockSetup(*this, LockSettings{}, &root);
    TfmLockPassWord* unlock = new TfmLockPassWord(*this, &root);
    std::function<void()> unlockInput;
    std::function<void(const QString&)> onMessage;
    QStringList information;
    QStringList messages;
};

TEST_F(PresetLockDialogsTest, StoreIntoU20WithANewName) {
    ConnectAndSettle();
    // Forgetting what the handshake sent leaves only this exchange's requests for comparison.
    sim.ClearReceived();
    RunModalFor(*store, [this] {
        ClickRow(*store, 20);
        nameBox->findChild<QLineEdit*>(QStringLiteral("edName"))->setText(QStringLiteral("Stage Left"));
        ClickOk(*nameBox);
    });
    // Each step waits for the processor's acknowledge; the last one starts the poll again.
    ASSERT_TRUE(WaitLinked(
        [this] { return conversation.GetAckState() == AckState::Idle && conversation.IsLevelPollRunning(); },
        "the exchange's end"));
    ASSERT_TRUE(WaitProgressClosed());
    ASSERT_TRUE(WaitNextPoll()); // the closing keep-alive, and nothing after it
    const PresetNameBytes name = NameBytes("Stage Left");
    // Level polls are left out because how many arrive depends on timing.
    EXPECT_EQ(RequestsWithout(cmd::kLevels),
              (std::vector<Request>{{cmd::kPresetName, {name.begin(), name.end()}},
                                    {cmd::kStore, {20}},
                                    {cmd::kKeepAlive, {}}}));
    EXPECT_EQ(sim.GetPresetName(20), name);
    EXPECT_TRUE(sim.IsPresetUsed(20));
    // The store dialog's list reports the new name at index 19, while the processor and the recall
    // dialog report it at 20.
    EXPECT_EQ(store->GetPresetName(19), name);
    EXPECT_EQ(recall->GetPresetName(20), name);
    EXPECT_EQ(store->GetPresetName(18), NameBytes("Default Preset"));
    EXPECT_FALSE(store->isVisible());
}

TEST_F(PresetLockDialogsTest, RecallOfTheFactoryPresetAndOfAUserPreset) {
    // Preset 3 and the processor's current image carry different marks, so an image read from the
    // wrong place fails the comparison below.
    sim.StorePreset(3, MarkedImage(9));
    sim.SetPresetName(3, "Choir");
    sim.LoadImage(MarkedImage(40));
    ConnectAndSettle();
    for (const int n : {0, 3}) {
        SCOPED_TRACE(n);
        sim.ClearReceived();
        const int shows = host.unitImageShows;
        RunModalFor(*recall, [this, n] {
            // Preset n sits on grid row n + 1: row 1 is the factory preset 0.
            ClickRow(*recall, n + 1);
            EXPECT_FALSE(nameBox->findChild<QLineEdit*>(QStringLiteral("edName"))->isEnabled());
            ClickOk(*nameBox);
        });
        ASSERT_TRUE(
            WaitLinked([&] { return host.unitImageShows > shows && conversation.IsLevelPollRunning(); },
                       "the image read"));
        ASSERT_TRUE(WaitProgressClosed());
        std::vector<Request> sent = RequestsWithout(cmd::kLevels);
        // Keep-alives are dropped as well, because how many fall between the reads varies.
        std::erase_if(sent, [](const Request& r) { return r.code == cmd::kKeepAlive; });
        // One recall followed by 19 chunk reads, numbered 0 to 18, makes the 20 requests checked
        // below.
        ASSERT_GE(sent.size(), 20u);
        EXPECT_EQ(sent[0], (Request{cmd::kRecall, {static_cast<uint8_t>(n)}}));
        EXPECT_EQ(sent[1], (Request{cmd::kReadImageChunk, {0}}));
        EXPECT_EQ(sent[19], (Request{cmd::kReadImageChunk, {18}}));
        EXPECT_EQ(host.presetNumber, n);
        const UnitImage expected = n == 0 ? sim.FactoryImage() : sim.PresetImage(3);
        // The comparison starts at byte 2, so the first two bytes of the image are not compared.
        EXPECT_TRUE(std::equal(expected.begin() + 2, expected.end(), host.model.GetImage().begin() + 2));
    }
}

TEST_F(PresetLockDialogsTest, LockedProcessorUnlockedWithTheRightPassword) {
    sim.SetLockPassword("AB12");
    // The password is typed in lower case, yet the expected payload below carries "AB12": what
    // goes out is upper case.
    unlockInput = [this] { TypePassword(QStringLiteral("ab12")); };
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(host.unlockDialogShows, 1);
    EXPECT_FALSE(unlock->isVisible());
    EXPECT_TRUE(conversation.HasLink());
    EXPECT_TRUE(messages.isEmpty());
    std::vector<Request> sent = Requests();
    // Keeps the four handshake requests and the one that follows the accepted password.
    sent.resize(5);
    std::vector<Request> expected = Handshake(Bytes(std::string_view("\0AB12", 5)));
    expected.push_back({cmd::kPresetFlags, {}});
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(host.unitImageShows, 1);
}

TEST_F(PresetLockDialogsTest, WrongPasswordIsRefusedAndAnotherTryUnlocks) {
    sim.SetLockPassword("AB12");
    unlockInput = [this] { TypePassword(QStringLiteral("ZZZZ")); };
    // The retry is posted with a zero delay, so it runs after ShowMessage has returned to the
    // dialog.
    onMessage = [this](const QString&) {
        QTimer::singleShot(0, unlock, [this] { TypePassword(QStringLiteral("AB12")); });
    };
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Password Error!!")});
    std::vector<Request> sent = Requests();
    sent.resize(6);
    std::vector<Request> expected = Handshake(Bytes(std::string_view("\0ZZZZ", 5)));
    expected.push_back({cmd::kPassSubmit, Bytes(std::string_view("\0AB12", 5))});
    expected.push_back({cmd::kPresetFlags, {}});
    // Trims to the six expected requests, whatever followed them.
    sent.resize(expected.size());
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(conversation.IsOnline());
}

TEST_F(PresetLockDialogsTest, NoVerdictTimesOutAndDisconnects) {
    sim.SetLockPassword("AB12");
    // The processor answers, but from another device: the verdict never reaches the dialog.
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.onlyCommand = cmd::kPassSubmit;
        f.replyFromId = 9;
    }));
    // Checking at the dialog's own pace lets the time-out come well within kWaitLimitMs; at
    // kPatientCheckMs it would arrive only as the wait itself ran out.
    unlockInput = [this] { TypePassword(QStringLiteral("AB12"), TfmLockPassWord::kCheckMs); };
    Connect(Transport::Serial);
    ASSERT_TRUE(
        WaitUntil([this] { return host.unlockDialogShows == 1 && !unlock->isVisible(); }, kWaitLimitMs));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Check Time Out!")});
    EXPECT_FALSE(conversation.HasLink());
    // Without a verdict, the read of the preset list never starts.
    EXPECT_EQ(CountRequests(cmd::kPresetFlags), 0u);
}

TEST_F(PresetLockDialogsTest, LockSetupLocksTheProcessorThenDisconnects) {
    struct Case {
        QString typed; // empty: the offered password stays
        std::string_view stored;
        QString unlockWith;
    };
    const Case cases[] = {
        {QString(), std::string_view("9208", 4), QStringLiteral("9208")},
        // A short password goes out zero-filled, so it can be given again.
        {QStringLiteral("ab"), std::string_view("AB\0\0", 4), QStringLiteral("AB")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlockWith.toStdString());
        // Each case starts from an unlocked processor, so the connection below reaches the lock
        // setup without the unlock dialog.
        sim.ClearLock();
        ConnectAndSettle();
        sim.ClearReceived();
        const int result = RunModalFor(*lockSetup, [&] {
            if (!c.typed.isEmpty()) {
                auto* edit = lockSetup->findChild<QLineEdit*>(QStringLiteral("edName"));
                edit->selectAll();
                QTest::keyClicks(edit, c.typed);
            }
            ClickOk(*lockSetup);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        // Once the lock is set, the dialog ends the connection.
        EXPECT_FALSE(conversation.HasLink());
        const std::optional<SimProcessor::Password> password = sim.LockPassword();
        ASSERT_TRUE(password.has_value());
        EXPECT_EQ(std::vector<uint8_t>(password->begin(), password->end()), Bytes(c.stored));
        const std::vector<Request> sent = RequestsWithout(cmd::kLevels);
        ASSERT_FALSE(sent.empty());
        // The lock command is the last request of the exchange, carrying the four stored bytes.
        EXPECT_EQ(sent.back(), (Request{cmd::kSetLock, Bytes(c.stored)}));

        // The next connection meets the unlock dialog, which takes the same password.
        const int shows = host.unlockDialogShows;
        // c is captured by reference; it names this iteration's case while Connect runs.
        unlockInput = [this, &c] { TypePassword(c.unlockWith); };
        Connect(Transport::Serial);
        ASSERT_TRUE(WaitSettled());
        EXPECT_EQ(host.unlockDialogShows, shows + 1);
        // Disconnecting lets the next case connect afresh.
        conversation.Disconnect();
    }
    // No case produced an information box.
    EXPECT_TRUE(information.isEmpty());
}

} // namespace
