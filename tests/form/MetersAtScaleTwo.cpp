// The level meters at a scale factor of 2: every scale label stands beside the segment that the
// meter's geometry puts at its height, and the bottom zone ends at the meter's bottom edge.

#include "BuiltForm.h"
#include "controls/Label.h"
#include "plot/widgets/LProgressBar.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A colour of its own for every segment, so that a pixel tells which segment was drawn there.
TColor SegmentColour(int k) {
    return static_cast<TColor>(0x102030 + 0x0B0907 * k);
}

QColor AsQColor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The segment whose rectangle (in the meter's own coordinates) holds row y, away from the
// dividing lines; 0 for a row on a dividing line.
int SegmentAt(const LProgressBar& meter, int y) {
    for (int k = 1; k <= meter.SegmentCount(); ++k) {
        const QRect r = meter.SegmentRect(k);
        if (y > r.top() + 1 && y < r.bottom() - 1) {
            return k;
        }
    }
    return 0;
}

TEST(MetersAtScaleTwo, SegmentsStandBesideTheirScaleLabels) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    BuiltForm form;
    form.root->resize(1116, 673);
    int panels = 0;
    for (LProgressBar* meter : form.root->findChildren<LProgressBar*>()) {
        QWidget* panel = meter->parentWidget();
        // The meters of the dynamics pages stand in panels beside nine scale labels.
        QList<Label*> scale;
        for (Label* label : panel->findChildren<Label*>(Qt::FindDirectChildrenOnly)) {
            if (label->x() > meter->geometry().right() && label->y() > 15) {
                scale.push_back(label);
            }
        }
        if (scale.size() != 9 || meter->SegmentCount() < 2) {
            continue;
        }
        ++panels;
        for (int k = 1; k <= meter->SegmentCount(); ++k) {
            meter->SetSegmentColor(k, SegmentColour(k));
        }
        const QImage shot = panel->grab().toImage();
        ASSERT_EQ(shot.width(), panel->width() * 2);
        const int x = 2 * (meter->x() + meter->width() / 2);
        int checked = 0;
        for (Label* label : scale) {
            const int y = label->geometry().center().y();
            const int k = SegmentAt(*meter, y - meter->y());
            if (k == 0) {
                continue; // a label at the lamp above the meter or on a dividing line
            }
            ++checked;
            EXPECT_EQ(shot.pixelColor(x, 2 * y + 1), AsQColor(SegmentColour(k)))
                << meter->objectName().toStdString() << " label " << label->text().toStdString()
                << " segment " << k;
        }
        EXPECT_GE(checked, meter->SegmentCount() - 1) << meter->objectName().toStdString();
        // The bottom zone reaches the meter's bottom edge and no further.
        const int bottom = 2 * (meter->y() + meter->height()) - 6;
        EXPECT_EQ(shot.pixelColor(x, bottom), AsQColor(SegmentColour(meter->SegmentCount())))
            << meter->objectName().toStdString();
    }
    EXPECT_GE(panels, 10);
}

} // namespace
