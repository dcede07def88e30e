#include "controls/Contrast.h"

#include <gtest/gtest.h>

namespace {

struct BackdropCase {
    QRgb text;
    QRgb plate;
};

// Texts that read on black keep the dark look; every other text stands on the one light shade.
TEST(Contrast, ABackdropIsBlackOrTheOneLightShade) {
    const BackdropCase cases[] = {
        {0xffff0000, 0xff000000}, // red
        {0xffffff00, 0xff000000}, // yellow
        {0xff808080, 0xff000000}, // grey
        {0xff0000ff, 0xffffffff}, // blue
        {0xff800000, 0xffffffff}, // maroon
        {0xff008080, 0xffffffff}, // teal: reads on neither grey, only on white
    };
    for (const BackdropCase& c : cases) {
        const QColor plate = contrast::Backdrop(QColor(c.text));
        EXPECT_EQ(plate, QColor(c.plate)) << QColor(c.text).name().toStdString();
        EXPECT_GE(contrast::Ratio(QColor(c.text), plate), contrast::kText)
            << QColor(c.text).name().toStdString();
    }
}

} // namespace
