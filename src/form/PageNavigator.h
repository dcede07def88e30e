#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QPointer>

class BitmapButton;
class PageHost;
class QShortcut;
class QWidget;

// Page switching of the main window: the click handler of the fifteen page buttons
// (rzbMenuInAClick). A channel that is a member of a link group shows the boxes of its group's
// first channel, labelled with its own name and with the total curve in its own colour.
//
// Only the front page's two boxes are shown: every other page's boxes are hidden, so that neither
// the keyboard focus nor a key reaches a control the user cannot see.
//
// Ctrl+PageDown / Ctrl+Tab step to the page of the next page button on the bar, Ctrl+PageUp /
// Ctrl+Shift+Tab to the previous one, round the ends.
//
// The navigator attaches itself to the page buttons of the form when it is made and detaches when
// it is destroyed; the main window owns it and makes it after BuildMainForm.
class PageNavigator {
public:
    PageNavigator(QWidget& formRoot, PageHost& host);
    ~PageNavigator();
    PageNavigator(const PageNavigator&) = delete;
    PageNavigator& operator=(const PageNavigator&) = delete;

    // The click handler: switches to the page of the sender's Tag.
    void PageButtonClick(BitmapButton& sender);

    // Switches to the page `step` buttons to the right on the bar (left when negative), as a click
    // on that button does.
    void StepPage(int step);

    // The channel whose boxes a channel page shows: ch itself when its LinkMask is not 0, otherwise
    // the first channel of its side whose LinkMask holds ch's bit. Nothing when none does (masks
    // that contradict each other, from a file or a processor) or ch is no channel.
    static std::optional<int> FindPageMaster(int ch, const std::function<int(int)>& linkMaskOf);

private:
    QWidget& m_root;
    PageHost& m_host;
    std::vector<QPointer<BitmapButton>> m_buttons; // in the bar's order, left to right
    std::vector<QPointer<QShortcut>> m_shortcuts;
};
