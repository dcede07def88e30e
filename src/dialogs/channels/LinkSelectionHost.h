#pragma once

#include <QString>
#include <QStringView>

// What the link dialog needs of the main window: the model's link masks and the operations that
// apply a new grid (captions, copies, masks, the read-back, the overlay buttons, the gain page).
// Channels are ChannelIndex values.
class LinkSelectionHost {
public:
    virtual ~LinkSelectionHost() = default;

    virtual QString GetLangText(QStringView key) const = 0;
    // Channel ch's LinkMask as the model holds it.
    virtual int GetChannelLinkMask(int ch) const = 0;
    // Captions ch's page button for a group led by master ("Out3", or "3=1").
    virtual void SetLinkCaption(int master, int ch) = 0;
    virtual void CopyChannelSettings(int source, int destination, bool reread) = 0;
    // Stores (and with a processor sends) ch's new LinkMask.
    virtual void SetLinkGroup(int ch, int mask) = 0;
    // After changed groups: the whole image is read back, or shown again without a processor.
    virtual void ReloadAfterLink() = 0;
    virtual void SetOverlayButtonsVisible(int ch, bool visible) = 0;
    // Shows the gain page with its page button down.
    virtual void ShowGainPage() = 0;

protected:
    LinkSelectionHost() = default;
    LinkSelectionHost(const LinkSelectionHost&) = default;
    LinkSelectionHost& operator=(const LinkSelectionHost&) = default;
};
