#pragma once

#include "windowbase/DialogWindow.h"

class ChannelCopyHost;
class GroupBox;
class QPushButton;
class Selector;

// fmCopy: copies one input onto the other, or one output onto another. Lists cbInSource,
// cbInDestination ("InA", "InB") and cbOutSource, cbOutDestination ("Out1" ... "Out6"); copy
// buttons bnInChCopy (Tag 0) and bnOutChCopy (Tag 1); bnExit. A copy stops the level-meter poll;
// leaving the window, by Exit or by its close box, starts it again.
class TfmCopy : public DialogWindow {
    Q_OBJECT

public:
    explicit TfmCopy(ChannelCopyHost& host, QWidget* parent = nullptr);

    // Both copy buttons: the sender's Tag tells the input pair (0) from the output pair (1).
    void bnInChCopyClick(int tag);
    void bnExitClick();

    Selector* List(const char* name) const;

protected:
    void ApplyTexts() override;
    // The close box and Escape leave the window like Exit.
    void reject() override;

private:
    ChannelCopyHost& m_host;
    GroupBox* m_inGroup = nullptr;
    GroupBox* m_outGroup = nullptr;
    Selector* m_inSource = nullptr;
    Selector* m_inDestination = nullptr;
    Selector* m_outSource = nullptr;
    Selector* m_outDestination = nullptr;
    QPushButton* m_inCopy = nullptr;
    QPushButton* m_outCopy = nullptr;
    QPushButton* m_exit = nullptr;
};
