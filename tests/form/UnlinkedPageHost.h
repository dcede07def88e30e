/*
 * Plays the main window for page navigation: it keeps the current page, starting at the gain page,
 * links no channels and ignores every request.
 */
#pragma once

#include "form/FormNames.h"
#include "form/PageHost.h"

// Stands in for the main window: unlinked channels, nothing to redraw.
class UnlinkedPageHost : public PageHost {
public:
    int GetCurrentPage() const override { return m_page; }
    void SetCurrentPage(int page) override { m_page = page; }
    // Each channel holds only its own bit on its side: channel 4 gets 1 << 2.
    int GetChannelLinkMask(int ch) const override { return ch < 2 ? 1 << ch : 1 << (ch - 2); }
    void SetSerialExtraResends() override {}
    void RedrawTotalCurve(int, int) override {}
    void RefreshGainOverview() override {}
    void RefreshCurveOverlays(int) override {}

private:
    int m_page = menupage::kGain;
};
