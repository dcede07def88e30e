#pragma once

#include "connection/ConversationStateHost.h"
#include "connection/ConversationViewHost.h"
#include "connection/ConversationWindowsHost.h"
#include "connection/LevelMeterHost.h"

// The parts of the user interface that the conversation reaches, each behind its own narrow
// interface: the main window's state, the connection's view, the level meters and the windows it
// shows. The connect window is handed over later (Conversation::SetConnectWindow), once it exists.
struct ConversationHosts {
    ConversationStateHost& state;
    ConversationViewHost& view;
    LevelMeterHost& meters;
    ConversationWindowsHost& windows;
};
