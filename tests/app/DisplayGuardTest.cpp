#include "app/DisplayGuard.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// A fatal message while the guard lives ends the start with 1 and a plain text. Only a display
// that could not be opened is told as a missing desktop session; any other reason is Qt's own,
// told as it is.
TEST(DisplayGuardDeathTest, TellsTheDesktopSessionOnlyWhereTheDisplayFailed) {
    const struct {
        const char* what;
        const char* fatal;
        const char* told; // the whole of stderr
    } cases[] = {
        {"no platform plugin",
         "This application failed to start because no Qt platform plugin could be initialized. "
         "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: xcb.",
         "^narvo-editor: the display could not be opened \\(DISPLAY=:4711, WAYLAND_DISPLAY=\\)\\.\n"
         "Qt said: This application failed to start because no Qt platform plugin could be "
         "initialized\\. Reinstalling the application may fix this problem\\.\n"
         "The editor needs a desktop session: start it from one\\.\n$"},
        {"another reason", "QSharedMemory: out of resources",
         "^narvo-editor: Qt ended the editor as it started \\(DISPLAY=:4711, WAYLAND_DISPLAY=\\)\\.\n"
         "Qt said: QSharedMemory: out of resources\n$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                qputenv("DISPLAY", QByteArray(":4711"));
                qunsetenv("WAYLAND_DISPLAY");
                const DisplayGuard guard;
                qFatal("%s", c.fatal);
            },
            testing::ExitedWithCode(1), c.told);
    }
}

} // namespace
