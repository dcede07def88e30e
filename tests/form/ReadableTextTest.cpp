// Texts of the form that must stay readable and whole: the open lists of the band tables (against
// those of the crossover filters), the longest delay texts at the end of their lines, channel names
// of eight wide letters on the Matrix page, and the connection's status labels.

#include "BuiltForm.h"
#include "controls/Controls.h"
#include "form/FormLayout.h"
#include "form/Shape.h"
#include "plot/widgets/BandBypassButton.h"
#include "plot/widgets/TMyPEQType8.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Converts an sRGB colour to its relative luminance: each channel is linearised, then the three
// are weighted with green weighing most, so white gives 1.0 and black 0.0.
double Wcag2Luminance(QRgb rgb) {
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// Divides the lighter luminance by the darker, each raised by 0.05, so the ratio runs from 1 for
// equal colours to 21: white on black gives 1.05 / 0.05 = 21. The tests below ask for at least
// 4.5.
double Contrast(QRgb a, QRgb b) {
    const double la = Wcag2Luminance(a);
    const double lb = Wcag2Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in rect: its background is the colour most of the rect shows, its text
// the pixel that differs most from it.
double TextContrast(const QImage& image, const QRect& rect) {
    // Counts each colour of the rect, its right and bottom edges included. Alpha is masked off, so
    // pixels that differ only in it share one count.
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            ++counts[image.pixel(x, y) & 0xFFFFFF];
        }
    }
    // On a tie the first maximum wins, which in the ordered map is the lowest colour value.
    const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
    // Starting at 1.0 makes a rect of one colour score 1, its contrast with itself. The result is
    // the maximum over all colours, so blended edge pixels between text and background cannot
    // lower it.
    double best = 1.0;
    for (const auto& [rgb, n] : counts) {
        best = std::max(best, Contrast(rgb, background));
    }
    return best;
}

// Opens the list and measures every item's text contrast, the highlighted one included.
std::vector<double> OpenListContrasts(Selector& list) {
    // The popup is shown and events processed so the open list is laid out and painted before its
    // viewport is grabbed.
    list.showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = list.view();
    const QImage shot = view->viewport()->grab().toImage();
    // The grab is in device pixels while visualRect is in logical ones, so each item rect is
    // scaled by this ratio. At ratio 2 an item spanning (0,20)-(99,39) is measured over
    // (0,40)-(198,78).
    const qreal ratio = shot.devicePixelRatio();
    std::vector<double> contrasts;
    for (int row = 0; row < list.count(); ++row) {
        const QRect item =
            view->visualRect(view->model()->index(row, 0)).intersected(view->viewport()->rect());
        // An item clipped by the viewport to under 8 logical pixels shows too little text to
        // measure. It is left out, so the result can hold fewer values than the list has rows.
        if (item.height() < 8) {
            continue; // scrolled out of the open list
        }
        const QRect pixels(QPoint(std::lround(item.left() * ratio), std::lround(item.top() * ratio)),
                           QPoint(std::lround(item.right() * ratio), std::lround(item.bottom() * ratio)));
        // Rounding can push the scaled rect past the image, so it is clipped to the grab before
        // pixels are read.
        contrasts.push_back(TextContrast(shot, pixels.intersected(shot.rect())));
    }
    list.hidePopup();
    return contrasts;
}

TEST(ReadableText, OpenTypeListsOfTheBandTablesReadLikeTheSlopeLists) {
    BuiltForm form;
    form.scroller->resize(1118, 700);
    form.scroller->show();
    QApplication::processEvents();
    auto* table = form.root->findChild<TMyPEQType8*>(QStringLiteral("peqPeqInA"));
    auto* slope = form.root->findChild<Selector*>(QStringLiteral("rzcLowCutSlopInA"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(slope, nullptr);
    // The tables are shown on the channel pages only; the lists open where they stand.
    table->window()->show();
    // Each ancestor is shown, not just the widget, because a widget is only visible when its whole
    // parent chain is shown.
    for (QWidget* w = table; w != nullptr; w = w->parentWidget()) {
        w->show();
    }
    for (QWidget* w = slope; w != nullptr; w = w->parentWidget()) {
        w->show();
    }
    QApplication::processEvents();

    const std::vector<double> slopes = OpenListContrasts(*slope);
    // At least five slope items must be measured, so a list scrolled down to a few rows cannot
    // pass by measuring almost nothing.
    ASSERT_GE(slopes.size(), 5u);
    for (double c : slopes) {
        EXPECT_GE(c, 4.5) << "slope list";
    }
    Selector* types = table->TypeList(0);
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), TMyPEQType8::kTypeCount);
    const std::vector<double> items = OpenListContrasts(*types);
    // Unlike the slope list, every type item must be measured: none may be left out as scrolled
    // away.
    ASSERT_EQ(items.size(), static_cast<size_t>(TMyPEQType8::kTypeCount));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_GE(items[i], 4.5) << "type list item " << i;
    }
}

// Every text of a band table draws in the table's face: the numbers, the boxes, the type lists and
// their open lists, and the bypass buttons.
TEST(ReadableText, TheBandTableDrawsInItsFace) {
    BuiltForm form;
    form.scroller->resize(1118, 700);
    form.scroller->show();
    auto* table = form.root->findChild<TMyPEQType8*>(QStringLiteral("peqPeqInA"));
    ASSERT_NE(table, nullptr);
    for (QWidget* w = table; w != nullptr; w = w->parentWidget()) {
        w->show();
    }
    QApplication::processEvents();
    const std::string face = QFontInfo(table->font()).family().toStdString();
    // If the table used the form's face, the per-part checks below would pass without showing that
    // the table sets a face of its own.
    ASSERT_NE(face, QFontInfo(form.root->font()).family().toStdString())
        << "the table's face is the form's own";
    // QFontInfo reports the family the font actually resolved to, not the name that was asked for.
    const auto familyOf = [](const QWidget* w) { return QFontInfo(w->font()).family().toStdString(); };
    for (int r = 0; r < table->GetChannelNumber(); ++r) {
        const std::vector<std::pair<const char*, QWidget*>> parts = {{"number", table->NumberLabel(r)},
                                                                     {"frequency", table->FreqEdit(r)},
                                                                     {"Q", table->QEdit(r)},
                                                                     {"gain", table->GainEdit(r)},
                                                                     {"type list", table->TypeList(r)},
                                                                     {"bypass", table->BypassButton(r)}};
        for (const auto& [what, widget] : parts) {
            ASSERT_NE(widget, nullptr) << what;
            EXPECT_EQ(familyOf(widget), face) << what << " of row " << r;
        }
    }
    Selector* list = table->TypeList(0);
    list->showPopup();
    QApplication::processEvents();
    EXPECT_EQ(familyOf(list->view()), face) << "open list";
    list->hidePopup();
    // A face given later reaches every part as well.
    QFont other = table->font();
    other.setFamily(QFontInfo(form.root->font()).family());
    table->setFont(other);
    EXPECT_EQ(familyOf(table->GainEdit(2)), QFontInfo(other).family().toStdString());
    EXPECT_EQ(familyOf(table->TypeList(2)->view()), QFontInfo(other).family().toStdString());
}

// The span of a label's text on its parent, as the label draws it.
std::pair<int, int> TextSpan(const Label& label) {
    // Measures the text and font the label actually draws, which can differ from its caption and
    // its own font. It places them on the parent by alignment: right first, then centre, else
    // left. With x 10, width 100 and a text 40 wide centred, left = 10 + (100 - 40) / 2 = 40 and
    // the span is 40..80.
    const int width = QFontMetrics(label.DrawnFont()).horizontalAdvance(label.DrawnText());
    // A negative indent counts as none.
    const int indent = std::max(0, label.indent());
    const int left = (label.alignment() & Qt::AlignRight)     ? label.x() + label.width() - indent - width
                     : (label.alignment() & Qt::AlignHCenter) ? label.x() + (label.width() - width) / 2
                                                              : label.x() + indent;
    return {left, left + width};
}

TEST(ReadableText, TheLongestDelayTextStaysOnItsPanel) {
    // Each size gets a fresh form. For each text the slider and caption are set first and the
    // resize lays them out afterwards, so the span is measured where the layout puts the label for
    // that text.
    for (const QSize size : {QSize(1118, 720), QSize(1400, 900)}) {
        BuiltForm form;
        for (const char* ch : {"InA", "InB", "Out1", "Out6"}) {
            const QString tail = QString::fromLatin1(ch);
            auto* slider = form.root->findChild<Slider*>(QStringLiteral("isDelay") + tail);
            auto* time = form.root->findChild<Label*>(QStringLiteral("lbFftDelayTime") + tail);
            auto* marker = form.root->findChild<QWidget*>(QStringLiteral("imDelay") + tail);
            ASSERT_TRUE(slider && time && marker) << ch;
            for (const char* text : {"680.000 ms", "766.329 ft", "233.580 m", "0.000 ms"}) {
                const int position = QByteArray(text) == "0.000 ms" ? 0 : 65280;
                slider->SetPosition(position);
                time->SetCaption(QString::fromLatin1(text));
                // The resize must complete, so that label and marker have their final places
                // before the span is measured.
                ASSERT_TRUE(ResizeMainForm(*form.scroller, size).outcome.completed);
                const auto [left, right] = TextSpan(*time);
                EXPECT_GE(left, 0) << ch << " " << text << " at " << size.width();
                EXPECT_LE(right, time->parentWidget()->width())
                    << ch << " " << text << " at " << size.width();
                // Beside the marker, not over it.
                EXPECT_TRUE(right <= marker->x() || left >= marker->x() + marker->width())
                    << ch << " " << text << " at " << size.width();
            }
        }
    }
}

TEST(ReadableText, AnEightLetterChannelNameStaysInsideItsBlock) {
    for (const QSize size : {QSize(1118, 720), QSize(1400, 900)}) {
        BuiltForm form;
        ASSERT_TRUE(ResizeMainForm(*form.scroller, size).outcome.completed);
        for (const char* ch : {"InA", "Out1", "Out6"}) {
            const QString tail = QString::fromLatin1(ch);
            auto* name = form.root->findChild<Label*>(QStringLiteral("lbMatrixChName") + tail);
            auto* block = form.root->findChild<Shape*>(QStringLiteral("spMatrixName") + tail);
            ASSERT_TRUE(name && block) << ch;
            // Eight wide Latin letters and four CJK characters are set against a short name. The
            // font drawn may shrink, but to no less than 7 pixels. Only for Sub must the drawn
            // text equal the caption.
            for (const QString& text : {QStringLiteral("WWWWWWWW"), QStringLiteral("MMMMMMMM"),
                                        QStringLiteral("低音低音"), QStringLiteral("Sub")}) {
                name->SetCaption(text);
                EXPECT_EQ(name->GetCaption(), text); // the caption itself stays whole
                const auto [left, right] = TextSpan(*name);
                EXPECT_GE(left, block->x()) << ch;
                EXPECT_LE(right, block->x() + block->width()) << ch << " " << text.toStdString();
                EXPECT_GE(QFontInfo(name->DrawnFont()).pixelSize(), 7) << ch;
                if (text == QStringLiteral("Sub")) {
                    EXPECT_EQ(name->DrawnText(), text);
                }
                // Nothing of it is drawn right of the block.
                QWidget* row = name->parentWidget();
                const QImage shot = row->grab().toImage();
                const qreal ratio = shot.devicePixelRatio();
                // Scans in device pixels from one pixel right of the block to the label's right
                // edge, capped at the grab's width. Every pixel there must stay dark, grey below
                // 60, so no stroke spills past the block. ASSERT_LT ends the test at the first
                // bright pixel instead of reporting each one.
                const int from = static_cast<int>((block->x() + block->width() + 1) * ratio);
                const int to = static_cast<int>((name->x() + name->width()) * ratio);
                for (int y = static_cast<int>(name->y() * ratio); y < (name->y() + name->height()) * ratio;
                     ++y) {
                    for (int x = from; x < std::min(to, shot.width()); ++x) {
                        ASSERT_LT(qGray(shot.pixel(x, y)), 60)
                            << ch << " " << text.toStdString() << " at " << x;
                    }
                }
            }
        }
    }
}

} // namespace
