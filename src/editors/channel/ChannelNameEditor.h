#pragma once

#include "editors/Editor.h"
#include "model/LUnitControl.h"

// Channel names: the routing page's name labels and the page buttons' hints.
class ChannelNameEditor : public Editor {
public:
    using Editor::Editor;

    LUnitControl::ChannelName GetChannelName(int ch) const;
    // Shows `name` on ch's routing label and page-button hint and stores it in the model.
    void RenameChannel(int ch, LUnitControl::ChannelName name);
};
