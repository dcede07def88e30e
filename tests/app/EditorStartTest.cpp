#include "app/EditorStart.h"

#include "platform/CodePage.h"
#include "window/OfflineWindow.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

TEST(EditorStart, ASecondEditorEndsAtStart) {
    const QString name = QStringLiteral("narvo-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    EditorStart first(OfflineWindowOptions(), name);
    ASSERT_NE(first.Window(), nullptr);
    StopStartTimer(*first.Window());
    EditorStart second(OfflineWindowOptions(), name);
    EXPECT_EQ(second.Window(), nullptr);
    first.Window()->SetQuitFlag(1);
}

// The options the entry point hands the main window, with nothing of this machine reached: no USB
// device, no serial port, the network candidate on a loopback port nobody listens on.
MainWindowOptions EditorOptionsOffMachine() {
    MainWindowOptions options = EditorOptions();
    MainWindowOptions offline = OfflineWindowOptions();
    options.hidBackend = std::move(offline.hidBackend);
    options.connection = offline.connection;
    return options;
}

TEST(EditorStart, TheEditorsNamesTravelInTheCodePageOfTheInterfaceLanguage) {
    const QString name = QStringLiteral("narvo-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    EditorStart start(EditorOptionsOffMachine(), name);
    ASSERT_NE(start.Window(), nullptr);
    TfmMain& main = *start.Window();
    StopStartTimer(main);
    // 中文: "中文" goes out as D6 D0 CE C4 and "低音" arrives from B5 CD D2 F4.
    main.SelectLanguageByTag(0);
    EXPECT_EQ(AnsiCodePage(), "GBK");
    EXPECT_EQ(WideToAnsi(u"中文"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(AnsiNameToWide("\xB5\xCD\xD2\xF4"), u"低音");
    main.SelectLanguageByTag(2);
    EXPECT_EQ(AnsiCodePage(), "WINDOWS-1252");
    EXPECT_EQ(WideToAnsi(u"Höhe"), "H\xF6he");
    main.SetQuitFlag(1);
}

} // namespace
