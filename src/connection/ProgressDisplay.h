#pragma once

#include <QString>

class ConversationWindowsHost;
class ExchangeProgress;

// The progress window fmProcess as the preset commands and the unit transfer drive it. The range
// and position are the conversation's; the window shows them while it is made.
class ProgressDisplay {
public:
    ProgressDisplay(ExchangeProgress& conversation, ConversationWindowsHost& window);

    // Status text, range 0 to maximum, position 0.
    void Prepare(const QString& status, int maximum);
    // The position, held within the range: the bar stands at its end rather than ignore a
    // position past it (a unit download counts slots against the number of stored presets).
    void SetPosition(int position);
    int Position() const;
    // Modal, from the conversation's tmProcessShow once the caller has returned, so that the
    // replies that advance and close the window can arrive; closing it first withdraws the show.
    void ShowModalLater();
    // Shown without making it modal.
    void ShowModeless();
    void Close();
    void ClearStatus();

private:
    ExchangeProgress& m_conversation;
    ConversationWindowsHost& m_window;
};
