/*
 * Makes the application's dialog windows and wires them to the main window. CreateAppWindows
 * builds each dialog as a child of the main window in a fixed order, names some through Named, and
 * hands each its host: the main window itself or an adapter object forwarding to it. Dialogs that
 * take others are made after them, and ConnectChannelDialogs runs last to register the image views
 * and the name-label handler. ShowWindowModal shows any of these modally.
 */
#include "window/AppWindows.h"

#include "connection/Conversation.h"
#include "connection/ConversationScanLink.h"
#include "connection/windows/TfmHidData.h"
#include "connection/windows/TfmNetwork.h"
#include "connection/windows/TfmNetworkSetup.h"
#include "connection/windows/TfmProcess.h"
#include "dialogs/TfmAbout.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmMemo.h"
#include "dialogs/TfmPeqRst.h"
#include "dialogs/channels/TfmChNameList.h"
#include "dialogs/channels/TfmChannelName.h"
#include "dialogs/channels/TfmCopy.h"
#include "dialogs/channels/TfmLinkSel.h"
#include "dialogs/channels/TfmTest.h"
#include "dialogs/lock/TfmLockPassWord.h"
#include "dialogs/lock/TfmLockSetup.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStoreName.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "dialogs/rs232/ProtocolCodePage.h"
#include "editors/channel/ChannelNameEditor.h"
#include "editors/set/EditorSet.h"
#include "model/Channels.h"
#include "model/LUnitControl.h"
#include "window/ChannelDialogAdapters.h"
#include "window/ConnectionAdapters.h"
#include "window/PresetLockAdapters.h"
#include "window/TfmMain.h"

namespace {

// Returns the window it was given, so construction and naming fit in one assignment.
template <class T> T* Named(T* window, const char* name) {
    window->setObjectName(QLatin1StringView(name));
    return window;
}

// From now on every image shown also sets the link grid and the test-signal choice, and the
// routing page's name labels open the name box (on the name's stored bytes, not the label's text).
void ConnectChannelDialogs(TfmMain& main) {
    AppWindows& w = main.Windows();
    EditorSet& editors = main.Editors();
    TfmLinkSel* link = w.fmLinkSel;
    // Each registered view runs when an image is shown. This one copies every channel's link mask
    // into the link dialog, then refreshes its states and captions.
    editors.AddImageView([&main, link] {
        for (int ch = 0; ch < kChannelCount; ++ch) {
            link->SetLinkMask(ch, main.GetChannelLinkMask(ch));
        }
        link->UpdateChannelStates();
        link->UpdateLinkCaptions();
    });
    TfmTest* test = w.fmTest;
    editors.AddImageView([&main, test] {
        const LUnitControl& model = main.UnitControl();
        test->ShowImageSignal(model.GetTestMode(), model.GetSineIndex());
    });
    TfmChannelName* nameBox = w.fmChannelName;
    // The handler gets the channel of the clicked label, points the name box at it and opens it
    // modally.
    editors.Names().SetOnNameLabelClick([nameBox](int ch) {
        nameBox->SetChannel(ch);
        nameBox->ShowModal();
    });
}

} // namespace

void ShowWindowModal(QDialog* dialog) {
    if (dialog == nullptr) {
        return;
    }
    // Our dialog windows go through ShowModal; any other dialog falls back to QDialog::exec.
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
    w.fmRs232Code = new TfmRs232Code(&main);
    w.fmRs232CodeEnglish = new TfmRs232CodeEnglish(&main);
    // One lock adapter serves both lock dialogs.
    auto* lock = new LockDialogAdapter(main);
    w.fmLockPassWord = new TfmLockPassWord(*lock, &main);
    w.fmLockSetup = new TfmLockSetup(*lock, main.GetLockSettings(), &main);
    // The scan link gets a test that is true while the device address is nonzero, and the serial
    // port list comes from the connection settings.
    w.fmNetwork = new TfmNetwork(main.ConnectWindow(),
                                 std::make_unique<ConversationScanLink>(
                                     main.GetConversation(), [&main] { return main.GetDeviceIp() != 0; }),
                                 main.GetConnectionSettings().serialPorts, &main);
    // The conversation is given the connect window only once it exists.
    main.GetConversation().SetConnectWindow(w.fmNetwork);
    w.fmProcess = Named(new TfmProcess(main.ConversationState(), &main), "fmProcess");
    w.fmInformation = Named(new TfmInformation(main, &main), "fmInformation");
    w.fmExit = Named(new TfmExit(main, &main), "fmExit");
    w.fmMemo = Named(new TfmMemo(&main), "fmMemo");
    // One preset adapter is shared by the recall, store and store-name dialogs, and one names
    // adapter serves the name box and the name list.
    auto* presets = new PresetDialogAdapter(main);
    w.fmRecallPreset = new TfmRecallPreset(*presets, &main);
    auto* names = new ChannelNamesAdapter(main);
    w.fmChannelName = new TfmChannelName(*names, &main);
    w.fmStorePreset = new TfmStorePreset(*presets, &main);
    w.fmFactory = Named(new TfmFactory(main, &main), "fmFactory");
    w.fmTest = new TfmTest(*new TestSignalAdapter(main), &main);
    w.fmLinkSel = new TfmLinkSel(*new LinkSelectionAdapter(main), &main);
    w.fmChNameList = new TfmChNameList(*names, &main);
    // The store-name box takes both preset dialogs, so it is made after them; each of them then
    // gets it back as its name box.
    w.fmStoreName = new TfmStoreName(*presets, *w.fmStorePreset, *w.fmRecallPreset, &main);
    w.fmStorePreset->SetNameBox(w.fmStoreName);
    w.fmRecallPreset->SetNameBox(w.fmStoreName);
    w.fmNetworkSetup = Named(new TfmNetworkSetup(main.NetworkSetup(), &main), "fmNetworkSetup");
    w.fmCopy = new TfmCopy(*new ChannelCopyAdapter(main), &main);
    // Runs last because it reads the link, test and name dialogs from the window set.
    ConnectChannelDialogs(main);
}
