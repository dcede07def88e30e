#pragma once

#include "windowbase/LangTextSource.h"

// What the connect window needs of the main window besides the conversation. The main window
// implements it.
class ConnectWindowHost : public LangTextSource {
public:
    // Enables or disables the link button rzbMenuLink and the Connect menu together ("Demo"
    // enables them).
    virtual void SetLinkControlsEnabled(bool enabled) = 0;
    // Clicks the main window's NetworkSetup menu item, which opens the network-setup window.
    virtual void ClickNetworkSetupItem() = 0;

protected:
    ConnectWindowHost() = default;
    ConnectWindowHost(const ConnectWindowHost&) = default;
    ConnectWindowHost& operator=(const ConnectWindowHost&) = default;
};
