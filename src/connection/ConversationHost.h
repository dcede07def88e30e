#pragma once

#include "model/LevelMeters.h"
#include "windowbase/LangTextSource.h"

#include <string_view>

#include <QString>

class LUnitControl;
class TfmHidData;
class TfmProcess;

// What the conversation with the processor needs of the main window. The main window implements
// it; the conversation reaches the user interface only through these operations, so it is built
// and tested without the window. Every call comes on the user-interface thread.
//
// The Show... operations leave a window that is already shown as it is (a second modal showing
// returns at once).
class ConversationHost : public LangTextSource {
public:
    // --- state the main window keeps ---
    virtual int GetDeviceId() const = 0;
    // DeviceId := id (already checked to lie in 1..254); lbShowIdNumber shows "ID : " and the id.
    virtual void StoreDeviceId(int id) = 0;
    virtual LUnitControl& UnitControl() = 0;
    // PresetNumber: 0 the factory preset F00, 1 to 20 the user presets U01 to U20.
    virtual int GetPresetNumber() const = 0;
    virtual void SetPresetNumber(int number) = 0;

    // --- the main window's own views ---
    // Puts the parameter model's image into every control.
    virtual void ShowUnitImage() = 0;
    // The curve panel that PendingGeqBand names stops showing its section parameters.
    virtual void HideSectionParameter() = 0;
    virtual bool IsMainWindowVisible() const = 0;
    virtual void SetMainWindowEnabled(bool enabled) = 0;
    // Caption := TitleText, a blank and VersionText.
    virtual void ResetCaption() = 0;
    // lbStatus: the USB device state ("Detect HID", "OffLine").
    virtual QString GetStatusText() const = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // lbConInterface: the port path, "USB" or "NET" while online; empty otherwise.
    virtual void SetInterfaceText(const QString& text) = 0;

    // --- the link button rzbMenuLink and the Connect menu ---
    virtual void SetLinkButtonText(const QString& text) = 0;
    virtual void SetLinkButtonDown(bool down) = 0;
    // Enables or disables the link button and the Connect menu together.
    virtual void SetLinkControlsEnabled(bool enabled) = 0;
    virtual void SetConnectMenuCaption(const QString& text) = 0;

    // --- level meters ---
    // Sets the meter or lamp of that name; false when the window has no control of that name.
    virtual bool SetMeterPosition(std::string_view name, int position) = 0;
    // The compressor-ratio positions and the channels chosen on the gate, compressor and limiter pages.
    virtual LevelMeterInputs GetLevelMeterInputs() const = 0;

    // --- windows ---
    // fmInformation with `text` in lbMessage, modally.
    virtual void ShowInformation(const QString& text) = 0;
    // fmProcess and fmHidData; null while the dialogs are not made yet.
    virtual TfmProcess* ProcessWindow() = 0;
    virtual TfmHidData* TraceWindow() = 0;
    // The unlock dialog fmLockPassWord, modally; it sends 0x22 once the processor took the password.
    virtual void ShowUnlockDialog() = 0;
    // The processor's verdict on the password (reply 0x2D, data byte 1), for the unlock dialog.
    virtual void SetUnlockResult(int verdict) = 0;

    // --- the connect window fmNetwork ---
    // The outcome of one attempt: 1 the identity reply came, 0 the attempt failed.
    virtual void ConnectResult(int result) = 0;
    // The connect result: 1 once an identity reply came, 0 after a failed attempt or EnterLinkBroken.
    virtual bool ScanSucceeded() const = 0;
    // Shows the broken-link state; also closes the progress window.
    virtual void EnterLinkBroken() = 0;
    // pbScan's position.
    virtual void SetScanPosition(int position) = 0;
    // lblScan: what the scan does (the network client's progress).
    virtual void SetScanText(const QString& text) = 0;
    virtual bool IsConnectWindowVisible() const = 0;
    virtual void HideConnectWindow() = 0;
    virtual void ShowConnectWindowModal() = 0;
    // Clicks the connect window's btnOK: starts the network client and a new scan.
    virtual void StartConnectScan() = 0;

protected:
    ConversationHost() = default;
    ConversationHost(const ConversationHost&) = default;
    ConversationHost& operator=(const ConversationHost&) = default;
};
