#pragma once

// The editor needs a desktop session. Without a display, or with one that does not answer, Qt
// would print its own platform messages and abort; the guard says it plainly and ends with 1.
//
// NoDisplayMessage(): before the application object exists, the text to print when the session
// has no display at all (DISPLAY and WAYLAND_DISPLAY empty and no Qt platform chosen), else empty.
// DisplayGuard: while it lives (around the application object's construction) Qt's messages are
// held; a fatal one ends the program with 1 and a plain text: where the display could not be
// opened (no platform plugin came up), what Qt said of it and that the editor needs a desktop
// session; for any other fatal message, Qt's own reason.
// When the guard ends, the held messages go out as usual.
const char* NoDisplayMessage();

class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};
