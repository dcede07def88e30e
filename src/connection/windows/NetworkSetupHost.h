#pragma once

#include "windowbase/LangTextSource.h"

#include <cstdint>

#include <QString>

// What the network-setup window needs of the main window. The main window implements it; the
// window knows nothing else of it, so it can be built and tested on its own.
class NetworkSetupHost : public LangTextSource {
public:
    // DeviceIp: the network candidate's IPv4 address, first octet in the highest byte; 0 for none.
    virtual std::uint32_t GetDeviceIp() const = 0;
    virtual void SetDeviceIp(std::uint32_t address) = 0;
    // From the hello reply until disconnection.
    virtual bool IsLinkUp() const = 0;
    // While the link button shows the online text.
    virtual bool IsOnline() const = 0;
    virtual int GetDeviceId() const = 0;
    // Takes the ID, shows it and passes it to the open link's keep-alive.
    virtual void SetDeviceId(int id) = 0;
    // Deactivates the network client socket, gives it `address` (dotted text) and activates it again.
    virtual void ReconnectSocket(const QString& address) = 0;
    // Caption of the main window's address label lbShowIp.
    virtual void SetShowIpText(const QString& text) = 0;
    // Shows `text` in the information window, modally.
    virtual void ShowInformation(const QString& text) = 0;

protected:
    NetworkSetupHost() = default;
    NetworkSetupHost(const NetworkSetupHost&) = default;
    NetworkSetupHost& operator=(const NetworkSetupHost&) = default;
};
