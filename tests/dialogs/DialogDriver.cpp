#include "DialogDriver.h"

#include "support/WaitLimit.h"
#include "windowbase/DialogWindow.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

int RunModal(DialogWindow& dialog, const std::function<void()>& whileShown) {
    bool ran = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] {
        ADD_FAILURE() << "dialog " << dialog.objectName().toStdString() << " still open " << kWaitLimitMs
                      << " ms after the steps run while it was shown: they did not close it";
        dialog.reject();
    });
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        whileShown();
        if (!dialog.isVisible()) {
            return;
        }
        // Steps that stopped at a failed assertion have said what went wrong: nothing more comes.
        if (::testing::Test::HasFatalFailure()) {
            dialog.reject();
            return;
        }
        // A bound for a hung loop only. It counts from the end of the steps: each wait in them has
        // a limit and a message of its own, which a guard closing the dialog in the middle of that
        // wait would cut short and mislead.
        guard.start(kWaitLimitMs);
    });
    const int result = dialog.ShowModal();
    EXPECT_TRUE(ran);
    return result;
}

void ClickButton(DialogWindow& dialog, const QString& name) {
    auto* button = dialog.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}
