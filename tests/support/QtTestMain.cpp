#include <cstdlib>

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests need a QApplication. They run without a display (and test discovery may run the
// binary at build time), so fall back to the offscreen platform unless the caller chose one.
int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
