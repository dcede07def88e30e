#pragma once

class QWidget;

// A window opened while one that stays above every other window is up (the connect window) would
// open beneath it, out of sight. Follow(), called before each showing, gives the window the
// stays-on-top hint while the window it is opened from has it, and takes back a hint it gave
// earlier otherwise; a window that stays on top by its own design keeps its hint.
class OpenerOnTop {
public:
    void Follow(QWidget& window);
    // Gives the window the hint for this showing whatever its opener: the next Follow() takes it
    // back. A window on top by its own design is left as it is.
    void Give(QWidget& window);

private:
    bool m_given = false; // the window's hint is ours, not its own
};
