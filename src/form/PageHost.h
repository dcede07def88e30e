#pragma once

// What page navigation needs of the main window.
class PageHost {
public:
    virtual ~PageHost() = default;

    // CurrentPage, the MenuPage shown.
    virtual int GetCurrentPage() const = 0;
    virtual void SetCurrentPage(int page) = 0;
    // The LinkMask of channel ch as the parameter model holds it.
    virtual int GetChannelLinkMask(int ch) const = 0;
    // Sets the serial link's extra-resend count to 1; nothing without a serial link (USB and
    // network links are not touched).
    virtual void SetSerialExtraResends() = 0;
    // On the Plot of PanelNumber masterPanel: remove curve 33, draw section 33 (the total response)
    // as curve 33 in the colour of channel colourChannel, and copy the panel's plot area to the
    // screen (UpdateCurvePage).
    virtual void RedrawTotalCurve(int masterPanel, int colourChannel) = 0;
    // The gain overview curves, when the gain page is shown.
    virtual void RefreshGainOverview() = 0;
    // The overlays of a channel page's panel; nothing for the other pages.
    virtual void RefreshCurveOverlays(int page) = 0;

protected:
    PageHost() = default;
    PageHost(const PageHost&) = default;
    PageHost& operator=(const PageHost&) = default;
};
