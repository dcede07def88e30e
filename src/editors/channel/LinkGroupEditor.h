#pragma once

#include "editors/Editor.h"

#include <functional>

// Applying link groups and copying channels: what the link and copy dialogs call.
class LinkGroupEditor : public Editor {
public:
    // showImage puts the whole image into the controls again (after an offline copy or link
    // change).
    LinkGroupEditor(EditorContext& context, std::function<void()> showImage);

    // Copies channel source onto destination: on the processor when a link is up (and re-reads the
    // image afterwards when reread), otherwise onto every channel of the destination's group.
    void CopyChannelSettings(int source, int destination, bool reread);
    // After the link groups changed: without a link the image is shown again; with one, the
    // processor's image is read again after its acknowledge.
    void ReloadAfterLink();
    // Stores ch's LinkMask (and sends it with a link).
    void SetLinkGroup(int ch, int mask);
    // Shows or hides ch's curve-overlay buttons on its side's gain overview and on the other
    // panels of its side; a hidden button is switched off and ch's curve leaves that panel. Nothing
    // happens without ch's page button; the first missing overlay button ends it.
    void SetOverlayButtonsVisible(int ch, bool visible);
    // ch's page button: "In"/"Out" and its tail when ch leads its group, else "B=A", "3=1"...
    void SetLinkCaption(int master, int ch);

private:
    std::function<void()> m_showImage;
};
