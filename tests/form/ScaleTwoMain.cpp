#include <cstdlib>

#include <QApplication>

#include <gtest/gtest.h>

// Pixel checks of a HiDPI screen: every widget of this binary runs at a scale factor of 2, set
// before the application starts, as QT_SCALE_FACTOR=2 sets it for the editor.
int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    setenv("QT_SCALE_FACTOR", "2", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
