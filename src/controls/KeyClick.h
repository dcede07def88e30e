#pragma once

class QKeyEvent;

// The keys of a control that stands for a command, as on a push button: Space presses it and the
// command runs when Space is released; Enter runs it at once (not while Space or the mouse holds
// a press). Held keys repeat nothing, and keys with a modifier (other than the keypad's) are not
// the control's. The control keeps one of these and acts on what its key events return.
class KeyClick {
public:
    enum class Step {
        NotTaken, // not the control's key: pass the event on
        Taken,    // the control's key, and nothing to do
        Pressed,  // Space went down: show the control pressed
        Click,    // run the command (last: it may delete the control)
    };

    // `otherPressHeld`: the mouse holds a press on the control.
    Step OnPress(const QKeyEvent& event, bool otherPressHeld = false);
    Step OnRelease(const QKeyEvent& event);
    // The focus left: a held Space runs nothing. True when one was held.
    bool Cancel();

private:
    bool m_spaceDown = false; // Space held since it was pressed on the control
};
