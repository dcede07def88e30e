// The key hint under the parametric sliders wraps between its items, never inside one.

#include "form/KeyHintLabel.h"

#include "BuiltForm.h"
#include "controls/Controls.h"
#include "form/FormNames.h"
#include "lang/LanguageTables.h"
#include "model/Channels.h"

#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Removes all whitespace, so that the joined lines compare equal to the text even where blanks at
// a break are dropped.
QString WithoutBlanks(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Every bracket a line opens, it closes.
bool Balanced(const QString& line) {
    // Counts ASCII and full-width brackets alike, since the Chinese text uses the full-width ones.
    int depth = 0;
    for (const QChar c : line) {
        depth += c == u'(' || c == u'\uFF08' ? 1 : c == u')' || c == u'\uFF09' ? -1 : 0;
        // A close before its open fails at once, even if the counts even out later.
        if (depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// At width 1 every item gets its own line even though each is wider than 1. Items are never split,
// and the blanks between them are dropped at each break.
TEST(KeyHintLabel, LinesBreakOnlyAtTheGapsBetweenItems) {
    const QFontMetrics metrics{QFont()};
    const QString text = QStringLiteral("A ( x )     B(y)   C ( z )");
    const struct {
        int width;
        QStringList lines;
    } cases[] = {
        {10000, {text}}, // all fits: the text as it is, blanks and all
        {1, {QStringLiteral("A ( x )"), QStringLiteral("B(y)"), QStringLiteral("C ( z )")}},
        {metrics.horizontalAdvance(QStringLiteral("A ( x )     B(y)")),
         {QStringLiteral("A ( x )     B(y)"), QStringLiteral("C ( z )")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(KeyHintLabel::HintLines(text, metrics, c.width), c.lines);
    }
    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(KeyHintLabel::HintLines(QString(), metrics, 100).isEmpty());
}

// On the real form, in both languages, every channel's hint fits its label in whole items.
TEST(KeyHintLabel, TheHintFitsItsLabelInBothLanguages) {
    BuiltForm form;
    // Runs through both languages, because the Chinese hint has different widths and brackets.
    for (const QStringView language : {LanguageEnglish, LanguageChineseGB}) {
        const QString text = LanguageTables::Builtin().GetLangText(u"SID_PARAM_KEY", language);
        for (int ch = 0; ch < kChannelCount; ++ch) {
            SCOPED_TRACE(testing::Message() << language.toString().toStdString() << " channel " << ch);
            auto* hint = FindControl<KeyHintLabel>(form.root, ChannelName(u"lbFftParam", ch));
            ASSERT_NE(hint, nullptr);
            // The caption must read back unchanged; the lines are derived from it and never stored
            // in its place.
            hint->SetCaption(text);
            EXPECT_EQ(hint->GetCaption(), text);
            const QStringList lines = hint->Lines();
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(WithoutBlanks(lines.join(QString())), WithoutBlanks(text));
            // All lines stacked at one font height each must fit the label's contents height.
            EXPECT_LE(lines.size() * hint->fontMetrics().height(), hint->contentsRect().height());
            for (const QString& line : lines) {
                EXPECT_TRUE(Balanced(line)) << line.toStdString();
                EXPECT_LE(hint->fontMetrics().horizontalAdvance(line), hint->contentsRect().width())
                    << line.toStdString();
            }

            // What is painted: ink in each line's band of rows, centred in the label, and none
            // above or below them.
            const QImage image = hint->grab().toImage();
            // A pixel within 40 of the text colour in each channel counts as ink, which allows for
            // anti-aliasing.
            const QColor ink = hint->palette().color(QPalette::WindowText);
            const auto inked = [&](int y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (std::abs(c.red() - ink.red()) < 40 && std::abs(c.green() - ink.green()) < 40 &&
                        std::abs(c.blue() - ink.blue()) < 40) {
                        return true;
                    }
                }
                return false;
            };
            const int lineHeight = hint->fontMetrics().height();
            // Row where the block of lines starts when it is centred vertically; e.g. an image 40
            // high with two lines of 15 starts at (40 - 30) / 2 = 5.
            const int first = (image.height() - lineHeight * static_cast<int>(lines.size())) / 2;
            for (int y = 0; y < image.height(); ++y) {
                // Rows outside the centred band must be free of ink.
                if (y < first || y >= first + lineHeight * lines.size()) {
                    EXPECT_FALSE(inked(y)) << "row " << y;
                }
            }
            for (int i = 0; i < lines.size(); ++i) {
                bool any = false;
                // Each line's band must hold some ink; the loop stops at the first inked row.
                for (int y = first + i * lineHeight; y < first + (i + 1) * lineHeight && !any; ++y) {
                    any = inked(y);
                }
                EXPECT_TRUE(any) << "line " << i;
            }
        }
    }
}

} // namespace
