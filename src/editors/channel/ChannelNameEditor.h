#pragma once

#include "editors/Editor.h"
#include "model/LUnitControl.h"

#include <functional>

// Channel names: the routing page's name labels and the page buttons' hints.
class ChannelNameEditor : public Editor {
public:
    // What a click on a routing-page name label opens: the channel name box for that channel.
    using NameLabelClick = std::function<void(int ch)>;

    using Editor::Editor;

    // The click handlers of the routing page's name labels lbMatrixChNameInA ... Out6.
    void Attach() override;
    // Every channel's name on its routing label and page-button hint.
    void ShowImage() override;

    LUnitControl::ChannelName GetChannelName(int ch) const;
    // Shows `name` on ch's routing label and page-button hint and stores it in the model.
    void RenameChannel(int ch, LUnitControl::ChannelName name);

    // The name box exists only once the dialogs are made; until then a click does nothing.
    void SetOnNameLabelClick(NameLabelClick handler) { m_onNameLabelClick = std::move(handler); }

private:
    NameLabelClick m_onNameLabelClick;
};
