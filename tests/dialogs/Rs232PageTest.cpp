/*
 * Tests for the two RS232 protocol code pages, one English and one Chinese, which share the
 * ProtocolCodePage base. The tests cover how the text column is centred, where the English
 * pictures sit, and how keys and the wheel scroll the page. They also check that Escape rejects
 * the dialog and that closing restores the page's own size. Shown gives a narrow window that is
 * exposed, so both scroll bars have range. RunModal from DialogDriver runs each callback while the
 * page is modal.
 */
#include "DialogDriver.h"
#include "dialogs/rs232/ProtocolCodePage.h"
#include "support/WaitLimit.h"

#include <memory>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The table is consistent with a floor of 50 and otherwise half of the width beyond 650, rounded
// down: 752 gives 51, 1000 gives 175 and 1001 gives 175.
TEST(Rs232Page, ColumnStaysCentredInAWideWindow) {
    struct Case {
        int width;
        int left;
    };
    const Case cases[] = {{700, 50}, {749, 50}, {750, 50}, {751, 50}, {752, 51}, {1000, 175}, {1001, 175}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProtocolCodePage::ColumnLeft(c.width), c.left) << c.width;
    }
    // Both language variants are driven through the base pointer and must give the same column at
    // each width.
    for (ProtocolCodePage* page : {static_cast<ProtocolCodePage*>(new TfmRs232CodeEnglish),
                                   static_cast<ProtocolCodePage*>(new TfmRs232Code)}) {
        page->show();
        for (const Case& c : {Case{700, 50}, Case{750, 50}, Case{1000, 175}}) {
            page->resize(c.width, 600);
            // A window system may clamp the size, and the expected x values are only meaningful at
            // the requested width.
            ASSERT_EQ(page->width(), c.width);
            EXPECT_EQ(page->Label()->x(), c.left) << c.width;
            for (int i = 0; i < 10; ++i) {
                EXPECT_EQ(page->Picture(i)->x(), c.left) << c.width << " picture " << i;
            }
        }
        page->hide();
        delete page;
    }
}

TEST(Rs232Page, EnglishPicturesSitWhereThePageHasThem) {
    TfmRs232CodeEnglish page;
    // Index i describes the picture named AdvOfficeImage(i + 1); all pictures share x 52 and width
    // 630.
    const int tops[] = {72, 208, 363, 508, 648, 792, 940, 1145, 1294, 1427};
    const int heights[] = {113, 81, 70, 68, 99, 99, 99, 80, 98, 93};
    // At its own size of 755 x 666 the column starts at 50 + 5 / 2.
    ASSERT_EQ(page.size(), QSize(755, 666));
    for (int i = 0; i < 10; ++i) {
        const QWidget* picture = page.Picture(i);
        EXPECT_EQ(picture->objectName(), QStringLiteral("AdvOfficeImage%1").arg(i + 1));
        EXPECT_EQ(picture->geometry(), QRect(52, tops[i], 630, heights[i])) << i;
    }
    EXPECT_EQ(page.Label()->objectName(), QStringLiteral("RTFLabel"));
    EXPECT_EQ(page.Label()->geometry(), QRect(52, 24, 630, 1400));
    EXPECT_EQ(page.objectName(), QStringLiteral("fmRs232CodeEnglish"));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("RS232 Protocal Code"));
    // The Chinese page is built only to read its title.
    EXPECT_EQ(TfmRs232Code().windowTitle(), QStringLiteral("232通讯协议控制代码"));
}

struct Shown {
    TfmRs232CodeEnglish page;
    Shown() {
        page.resize(500, 400); // narrow and short: both scroll bars have room to move
        page.show();
        // Waits for exposure so the scroll bar maximums are settled before any test reads them.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
    }
    ~Shown() { page.hide(); }
    QScrollBar* V() { return page.Scroller()->verticalScrollBar(); }
    QScrollBar* H() { return page.Scroller()->horizontalScrollBar(); }
};

TEST(Rs232Page, KeysScrollByLinesAndByTheWindowsHeight) {
    Shown s;
    // These bounds keep every expected move inside the range: 500 plus or minus a height under 500
    // stays between 0 and 1000, and 100 plus or minus 30 stays under 150.
    ASSERT_GT(s.V()->maximum(), 1000);
    ASSERT_GT(s.H()->maximum(), 150);
    struct Case {
        Qt::Key key;
        int vertical, horizontal; // moves from the middle
    };
    // The page height is used as the PageUp and PageDown step.
    const int h = s.page.height();
    const Case cases[] = {{Qt::Key_Down, 30, 0},   {Qt::Key_Up, -30, 0},   {Qt::Key_PageDown, h, 0},
                          {Qt::Key_PageUp, -h, 0}, {Qt::Key_Right, 0, 30}, {Qt::Key_Left, 0, -30},
                          {Qt::Key_Home, 0, 0},    {Qt::Key_A, 0, 0}};
    for (const Case& c : cases) {
        // Both bars are reset before each key so that every move is measured from the same point;
        // Home and A must leave both bars unchanged.
        s.V()->setValue(500);
        s.H()->setValue(100);
        QTest::keyClick(&s.page, c.key);
        EXPECT_EQ(s.V()->value(), 500 + c.vertical) << c.key;
        EXPECT_EQ(s.H()->value(), 100 + c.horizontal) << c.key;
    }
    EXPECT_TRUE(s.page.isVisible());
}

// Escape closes the page, from wherever the focus is in it.
TEST(Rs232Page, EscapeClosesIt) {
    for (const bool chinese : {false, true}) {
        std::unique_ptr<ProtocolCodePage> page;
        if (chinese) {
            page = std::make_unique<TfmRs232Code>();
        } else {
            page = std::make_unique<TfmRs232CodeEnglish>();
        }
        const int result = RunModal(*page, [&] {
            // Escape is sent to whichever child holds the focus, or to the page itself when no
            // child does.
            QWidget* focus = page->focusWidget() != nullptr ? page->focusWidget() : page.get();
            QTest::keyClick(focus, Qt::Key_Escape);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_FALSE(page->isVisible()) << chinese;
    }
}

TEST(Rs232Page, TheWheelScrollsThirtyPixelsAStep) {
    Shown s;
    QWidget* viewport = s.page.Scroller()->viewport();
    auto wheel = [&](int delta) {
        const QPointF at(100, 100);
        // A vertical angle delta of 120 is one wheel step; a negative delta scrolls down.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    };
    s.V()->setValue(300);
    wheel(-120); // one step towards the user: down
    EXPECT_EQ(s.V()->value(), 330);
    // Two steps up from 330 gives 330 - 60 = 270.
    wheel(240);
    EXPECT_EQ(s.V()->value(), 270);
    wheel(60); // half a step waits for its other half
    EXPECT_EQ(s.V()->value(), 270);
    wheel(60);
    EXPECT_EQ(s.V()->value(), 240);
}

TEST(Rs232Page, ClosingBringsBackTheNormalSize) {
    TfmRs232CodeEnglish page;
    RunModal(page, [&] {
        page.resize(1200, 850);
        page.setWindowState(Qt::WindowMaximized);
        // The window system maximises in its own time (the state first, the size after it); the
        // user closes later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page.isMaximized() && page.size() != QSize(1200, 850); },
                                    kWaitLimitMs));
        page.close();
    });
    // After the maximised close, the page is back at 755 x 666 and is no longer maximised.
    EXPECT_EQ(page.size(), QSize(755, 666));
    EXPECT_EQ(page.windowState() & Qt::WindowMaximized, 0);
    // Shown again at that size, the column follows it.
    RunModal(page, [&] {
        EXPECT_EQ(page.size(), QSize(755, 666));
        // At 755 the column is at 52, matching the English geometry test.
        EXPECT_EQ(page.Label()->x(), 52);
        page.close();
    });
}

} // namespace
