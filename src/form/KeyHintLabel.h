#pragma once

#include "controls/Label.h"

#include <QStringList>

class QFontMetrics;

// The key hint under a channel's parametric sliders: items such as "Frequency  ( ← / → )" and
// "Q(＋/－)", kept apart by runs of three or more blanks. A hint wider than the label wraps between
// items, never inside one: the language's own line breaking would split "Gain (  ↑ / ↓  )" inside
// its brackets, and Chinese text may break between any two characters. The caption stays the text
// it was given; only the drawing is arranged in lines.
class KeyHintLabel : public Label {
    Q_OBJECT

public:
    using Label::Label;

    // The lines `text` is drawn in, at most `width` wide where an item fits: items joined with
    // the blanks between them while they fit, a new line before the item that does not.
    static QStringList HintLines(const QString& text, const QFontMetrics& metrics, int width);
    // The lines this label draws now.
    QStringList Lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
