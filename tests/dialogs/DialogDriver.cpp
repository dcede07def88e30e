#include "DialogDriver.h"

#include "windowbase/DialogWindow.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

int RunModal(DialogWindow& dialog, const std::function<void()>& whileShown) {
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        whileShown();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] {
        ADD_FAILURE() << "dialog " << dialog.objectName().toStdString() << " still open";
        dialog.reject();
    });
    guard.start(15000); // a bound for a hung loop only: a busy machine may take its time
    const int result = dialog.ShowModal();
    EXPECT_TRUE(ran);
    return result;
}

void ClickButton(DialogWindow& dialog, const QString& name) {
    auto* button = dialog.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}
