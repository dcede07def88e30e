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

TEST(EditorStart, TheNamesCodePageFollowsTheInterfaceLanguage) {
    const QString name = QStringLiteral("narvo-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    EditorStart start(OfflineWindowOptions(), name);
    ASSERT_NE(start.Window(), nullptr);
    TfmMain& main = *start.Window();
    StopStartTimer(main);
    main.SelectLanguageByTag(0);
    EXPECT_EQ(AnsiCodePage(), "GBK");
    main.SelectLanguageByTag(2);
    EXPECT_EQ(AnsiCodePage(), "WINDOWS-1252");
    main.SetQuitFlag(1);
}

} // namespace
