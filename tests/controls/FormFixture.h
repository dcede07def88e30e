#pragma once

#include "support/WaitLimit.h"

#include <memory>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A top-level form for widget tests; Show() makes it visible and active when a test needs focus.
class FormFixture : public testing::Test {
protected:
    void SetUp() override {
        m_form = std::make_unique<QWidget>();
        m_form->resize(400, 300);
    }
    void TearDown() override { m_form.reset(); }

    QWidget* Form() { return m_form.get(); }

    void Show() {
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get(), kWaitLimitMs));
    }

private:
    std::unique_ptr<QWidget> m_form;
};
