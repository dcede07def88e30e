/*
 * Creates the main window's dialogs once at start-up and stores them in its AppWindows, and shows
 * a dialog modally. Every dialog is parented to the main window. Windows without a class of their
 * own are PlaceholderWindow instances that carry an object name and a caption. The network window
 * is built around a scan link over the conversation and is then registered with the conversation
 * as its connect window.
 */
#include "shell/window/AppWindows.h"

#include "connection/Conversation.h"
#include "connection/ConversationScanLink.h"
#include "connection/TfmHidData.h"
#include "connection/TfmNetwork.h"
#include "connection/TfmNetworkSetup.h"
#include "connection/TfmProcess.h"
#include "dialogs/DialogWindow.h"
#include "dialogs/TfmAbout.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmMemo.h"
#include "dialogs/TfmPeqRst.h"
#include "shell/window/PlaceholderWindow.h"
#include "shell/window/TfmMain.h"

namespace {

QDialog* Placeholder(TfmMain& main, const char* name, const char* caption) {
    return new PlaceholderWindow(QLatin1StringView(name), QLatin1StringView(caption), &main);
}

// Sets the object name and returns the same pointer, so a window can be named inside its
// assignment.
template <class T> T* Named(T* window, const char* name) {
    window->setObjectName(QLatin1StringView(name));
    return window;
}

} // namespace

// A null dialog is ignored. A DialogWindow uses its own ShowModal; any other dialog runs
// QDialog::exec.
void ShowWindowModal(QDialog* dialog) {
    if (dialog == nullptr) {
        return;
    }
    if (auto* window = qobject_cast<DialogWindow*>(dialog)) {
        window->ShowModal();
    } else {
        dialog->exec();
    }
}

void CreateAppWindows(TfmMain& main) {
    AppWindows& w = main.Windows();
    w.fmHidData = Named(new TfmHidData(&main), "fmHidData");
    w.fmPeqRst = Named(new TfmPeqRst(main, &main), "fmPeqRst");
    w.fmAbout = Named(new TfmAbout(main, &main), "fmAbout");
    w.fmRs232Code = Placeholder(main, "fmRs232Code", "RS-232");
    w.fmRs232CodeEnglish = Placeholder(main, "fmRs232CodeEnglish", "RS-232");
    w.fmLockPassWord = Placeholder(main, "fmLockPassWord", "Password");
    w.fmLockSetup = Placeholder(main, "fmLockSetup", "Lock");
    // The scan link reports readiness while the main window holds a non-zero device IP, and its
    // lambda captures the main window by reference. Unlike most windows here, this one gets no
    // object name.
    w.fmNetwork = new TfmNetwork(main,
                                 std::make_unique<ConversationScanLink>(
                                     main.GetConversation(), [&main] { return main.GetDeviceIp() != 0; }),
                                 main.GetConnectionSettings().serialPorts, &main);
    // This must follow the assignment above, because the conversation is handed the fmNetwork
    // pointer itself.
    main.GetConversation().SetConnectWindow(w.fmNetwork);
    // The cast selects the main window's ConversationStateHost base for this constructor.
    w.fmProcess = Named(new TfmProcess(static_cast<const ConversationStateHost&>(main), &main), "fmProcess");
    w.fmInformation = Named(new TfmInformation(main, &main), "fmInformation");
    w.fmExit = Named(new TfmExit(main, &main), "fmExit");
    w.fmMemo = Named(new TfmMemo(&main), "fmMemo");
    w.fmRecallPreset = Placeholder(main, "fmRecallPreset", "Recall");
    w.fmChannelName = Placeholder(main, "fmChannelName", "Channel Name");
    w.fmStorePreset = Placeholder(main, "fmStorePreset", "Store");
    w.fmFactory = Named(new TfmFactory(main, &main), "fmFactory");
    w.fmTest = Placeholder(main, "fmTest", "Test Tone");
    w.fmLinkSel = Placeholder(main, "fmLinkSel", "Link");
    w.fmChNameList = Placeholder(main, "fmChNameList", "Channel Name");
    w.fmStoreName = Placeholder(main, "fmStoreName", "Preset Name");
    w.fmNetworkSetup = Named(new TfmNetworkSetup(main, &main), "fmNetworkSetup");
    w.fmCopy = Placeholder(main, "fmCopy", "Copy");
}
