#pragma once

class QDialog;
class TfmAbout;
class TfmExit;
class TfmFactory;
class TfmInformation;
class TfmMemo;
class TfmPeqRst;
class TfmNetworkSetup;
class TfmNetwork;
class TfmProcess;
class TfmHidData;
class TfmLinkSel;
class TfmChannelName;
class TfmChNameList;
class TfmCopy;
class TfmTest;
class ProtocolCodePage;
class TfmStorePreset;
class TfmRecallPreset;
class TfmStoreName;
class TfmLockSetup;
class TfmLockPassWord;

// The dialog windows, each made once at start-up after the main window and kept until the program
// ends. Code that runs while the main window is being made finds them still null and skips them.
struct AppWindows {
    TfmHidData* fmHidData = nullptr;
    TfmPeqRst* fmPeqRst = nullptr;
    TfmAbout* fmAbout = nullptr;
    ProtocolCodePage* fmRs232Code = nullptr;
    ProtocolCodePage* fmRs232CodeEnglish = nullptr;
    TfmLockPassWord* fmLockPassWord = nullptr;
    TfmLockSetup* fmLockSetup = nullptr;
    TfmNetwork* fmNetwork = nullptr;
    TfmProcess* fmProcess = nullptr;
    TfmInformation* fmInformation = nullptr;
    TfmExit* fmExit = nullptr;
    TfmMemo* fmMemo = nullptr;
    TfmRecallPreset* fmRecallPreset = nullptr;
    TfmChannelName* fmChannelName = nullptr;
    TfmStorePreset* fmStorePreset = nullptr;
    TfmFactory* fmFactory = nullptr;
    TfmTest* fmTest = nullptr;
    TfmLinkSel* fmLinkSel = nullptr;
    TfmChNameList* fmChNameList = nullptr;
    TfmStoreName* fmStoreName = nullptr;
    TfmNetworkSetup* fmNetworkSetup = nullptr;
    TfmCopy* fmCopy = nullptr;
};

class TfmMain;
// Makes every dialog window once, in the order the program has always made them; windows whose
// content comes later exist as named, empty windows.
void CreateAppWindows(TfmMain& main);

// Shows a dialog modally: our dialog windows through their own ShowModal (a shown window stays as
// it is), other dialogs with exec. Null shows nothing.
void ShowWindowModal(QDialog* dialog);
