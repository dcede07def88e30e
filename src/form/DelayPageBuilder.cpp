/*
 * Builds the delay page. The curve box gets one delay row per channel on two black panels: the
 * inputs' rows are 91 pixels apart, the outputs' 36 apart. The parameter box gets one slider
 * column per channel, 108 pixels apart, in an input group and an output group, followed by the
 * unit buttons. Row widgets are named from a side word ("In" or "Out") and the channel tail, so
 * other code can find the line, marker and time label of a channel. PlaceTimeLabel puts a time
 * label next to its marker wherever that marker now is, and flips it to the marker's left near the
 * panel's edge.
 */
#include "form/DelayPageBuilder.h"

#include "controls/Controls.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormNames.h"
#include "form/FormWidgets.h"
#include "form/Picture.h"
#include "model/Channels.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace delaypage {

namespace {

using formlook::Depth;

// Top of every delay slider's range, which starts at 0.
constexpr int kDelayMax = 65280;
constexpr int kColumnWidth = 104;
// Columns are 104 wide but 108 apart, which leaves 4 pixels between neighbours.
constexpr int kColumnStep = 108;
const QString kZeroDelay = QStringLiteral("0.00ms");

// The marker at the end of a channel's delay line: a disc in the channel's colour.
QPixmap MarkerPixmap(int ch) {
    constexpr int kSize = 60; // drawn at twice the marker size, so scaling keeps it smooth
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outer disc is outlined by a 5-pixel pen. It spans 6 to 54, 48 across, inside the
    // 60-pixel square.
    painter.setPen(QPen(QColor(0xfff3f4f6), 5));
    painter.setBrush(formlook::ChannelTextColor(ch));
    painter.drawEllipse(QRectF(6, 6, kSize - 12, kSize - 12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff15171a));
    // A dark dot 14 across, centred at 30 and so drawn from 23 to 37, over the coloured disc.
    painter.drawEllipse(QRectF(kSize / 2.0 - 7, kSize / 2.0 - 7, 14, 14));
    return pixmap;
}

// Channel label, line, marker and time label of one channel, at the given tops.
void BuildDelayRow(Panel& panel, int ch, int lineLeft, int lineWidth, int lineTop, int lineHeight,
                   int markerTop, int showTop) {
    // The side word goes into every name of the row; channel 0 gets "lbDelayLineIn" followed by
    // its tail.
    const QString side = IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out");
    Label* show = formw::MakeChannelTitle(&panel, QStringLiteral("lbDelayShow") + side + ChannelTail(ch), ch,
                                          QRect(4, showTop, 36, 16), 12, Qt::AlignLeft | Qt::AlignVCenter);
    show->SetTag(ch);
    Label* line =
        formw::MakeLabel(&panel, QStringLiteral("lbDelayLine") + side + ChannelTail(ch), QString(),
                         QRect(lineLeft, lineTop, lineWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter);
    line->SetTag(ch);
    line->setFont(formlook::SerifFont(16));
    line->SetFontColor(QColor(0x00, 0xff, 0x00));
    auto* marker = new Picture(&panel);
    marker->setObjectName(QStringLiteral("imDelay") + side + ChannelTail(ch));
    marker->setGeometry(formgeo::kDelayMarkerLeft, markerTop, formgeo::kDelayMarkerSize,
                        formgeo::kDelayMarkerSize);
    marker->SetPixmap(MarkerPixmap(ch));
    marker->setAttribute(Qt::WA_TransparentForMouseEvents); // presses reach the line under it
    // The same place PlaceTimeLabel picks when the label fits: right of the marker, a quarter of
    // the marker's height down.
    Label* time =
        formw::MakeLabel(&panel, QStringLiteral("lbFftDelayTime") + side + ChannelTail(ch), kZeroDelay,
                         QRect(formgeo::kDelayMarkerLeft + formgeo::kDelayMarkerSize,
                               markerTop + formgeo::kDelayMarkerSize / 4, 90, 16),
                         Qt::AlignLeft | Qt::AlignVCenter);
    time->setFont(formlook::SerifFont(13));
    time->SetFontColor(Qt::white);
}

void BuildDelayLines(GroupBox& box) {
    formw::MakeTitle(&box, QStringLiteral("lbFftDelayIn"), QStringLiteral("Input Delay"),
                     QRect(formgeo::kDelayPanelIn.left(), 10, formgeo::kDelayPanelIn.width(), 24),
                     QColor(formlook::kTitle), 14);
    Panel* inputs = formw::MakePanel(&box, QStringLiteral("plFftDelayIn"), formgeo::kDelayPanelIn, Qt::black);
    for (int i = 0; i < kInputCount; ++i) {
        // Input row i has its line at 41 + 91i, 49 tall, its marker 10 below the line's top and
        // its channel label 16 below. For i = 1 that gives 132, 142 and 148.
        const int base = 91 * i;
        BuildDelayRow(*inputs, i, formgeo::kDelayMarkerLeft, formgeo::kDelayLineWidth, base + 41, 49,
                      base + 51, base + 57);
    }
    formw::MakeTitle(&box, QStringLiteral("lbFftDelayOut"), QStringLiteral("Output Delay"),
                     QRect(formgeo::kDelayPanelOut.left(), 10, formgeo::kDelayPanelOut.width(), 24),
                     QColor(formlook::kTitle), 14);
    Panel* outputs =
        formw::MakePanel(&box, QStringLiteral("plFftDelayOut"), formgeo::kDelayPanelOut, Qt::black);
    for (int n = 1; n <= kOutputCount; ++n) {
        // The outputs are counted from 1, but their channel is n + 1, so Out1 is channel 2. Rows
        // start at 8, 44, 80 and so on. The line starts at x 46 rather than at the marker's left
        // edge, and the marker's top is the line's top.
        const int base = 36 * (n - 1) + 8;
        BuildDelayRow(*outputs, n + 1, 46, formgeo::kDelayLineWidth, base, 29, base, base + 6);
    }
}

void BuildDelayColumn(GroupBox& group, int ch, int left) {
    formw::MakeChannelTitle(&group, ChannelName(u"lbDelayName", ch), ch, QRect(left, 28, kColumnWidth, 18),
                            13);
    // The slider is centred in the column at left + 39.
    formw::MakeVerticalSlider(&group, ChannelName(u"isDelay", ch),
                              QRect(left + kColumnWidth / 2 - 13, 50, 26, 190), ch, {0, kDelayMax, 0}, 6);
    formw::MakeValueBox(&group, ChannelName(u"cvdDelay", ch), QRect(left + 4, 246, kColumnWidth - 8, 24), ch,
                        kZeroDelay, false);
}

void BuildDelayControls(GroupBox& box) {
    // With two inputs the group is 2·108 + 12 = 228 wide. From x 8 its right() is 235, so the
    // outputs group at right() + 9 = 244 leaves an 8-pixel gap.
    GroupBox* inputs = formw::MakeGroup(&box, QStringLiteral("rzgDelayInput"),
                                        QRect(8, 4, kInputCount * kColumnStep + 12, 282), Depth::Group);
    formw::MakeTitle(inputs, QStringLiteral("lbDelayInput"), QStringLiteral("Input"),
                     QRect(0, 5, inputs->width(), 18), QColor(formlook::kTitle), 13);
    for (int ch = 0; ch < kInputCount; ++ch) {
        BuildDelayColumn(*inputs, ch, 8 + ch * kColumnStep);
    }
    GroupBox* outputs = formw::MakeGroup(
        &box, QStringLiteral("rzgDelayOutput"),
        QRect(inputs->geometry().right() + 9, 4, kOutputCount * kColumnStep + 12, 282), Depth::Group);
    formw::MakeTitle(outputs, QStringLiteral("lbDelayOutput"), QStringLiteral("Output"),
                     QRect(0, 5, outputs->width(), 18), QColor(formlook::kTitle), 13);
    for (int ch = kInputCount; ch < kChannelCount; ++ch) {
        BuildDelayColumn(*outputs, ch, 8 + (ch - kInputCount) * kColumnStep);
    }
    const int unitLeft = outputs->geometry().right() + 9;
    // The unit group takes whatever width is left, keeping 8 pixels free at the box's right edge.
    GroupBox* units = formw::MakeGroup(&box, QStringLiteral("rzgDelayUnit"),
                                       QRect(unitLeft, 4, box.width() - unitLeft - 8, 282), Depth::Group);
    formw::MakeTitle(units, QStringLiteral("lbDelayUnit"), QStringLiteral("Unit"),
                     QRect(0, 5, units->width(), 18), QColor(formlook::kTitle), 13);
    const char* captions[] = {"ms", "m", "ft"};
    // Three buttons in one group, indices 0 to 2. "ms" starts pressed, matching the "0.00ms" text
    // every time label and delay box starts with.
    for (int unit = 0; unit < 3; ++unit) {
        BitmapButton* button = formw::MakeGroupButton(
            units, QStringLiteral("rzbUnit") + QString::number(unit), QString::fromLatin1(captions[unit]),
            QRect(12, 40 + unit * 40, units->width() - 24, 32), unit, 1);
        button->setFont(formlook::TitleFont(13));
        if (unit == 0) {
            button->SetDown(true);
        }
    }
}

} // namespace

// The top is a quarter of the marker's height below its top. The label fits when it can end within
// its parent's width; with no parent it counts as fitting. Example: a marker at x 100, 30 wide, a
// 90-wide label and a 200-wide panel give 130 + 90 = 220 > 200. The label then moves to 100 − 90 =
// 10 and is right-aligned, so its text ends at the marker.
void PlaceTimeLabel(QWidget& time, const QWidget& marker) {
    const int top = marker.y() + marker.height() / 4;
    const int right = marker.x() + marker.width();
    const QWidget* panel = time.parentWidget();
    const bool fits = panel == nullptr || right + time.width() <= panel->width();
    time.move(fits ? right : marker.x() - time.width(), top);
    // Only a QLabel has its alignment changed; any other widget is just moved.
    if (auto* label = qobject_cast<QLabel*>(&time)) {
        label->setAlignment((fits ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
}

void BuildDelayPage(GroupBox& curveBox, GroupBox& paramBox) {
    BuildDelayLines(curveBox);
    BuildDelayControls(paramBox);
}

} // namespace delaypage
