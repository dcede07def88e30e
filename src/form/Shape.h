#pragma once

#include "controls/Tagged.h"

#include <QColor>
#include <QWidget>

// A filled rounded rectangle behind a caption label (the blocks of the signal-flow rows).
class Shape : public QWidget, public Tagged {
    Q_OBJECT

public:
    explicit Shape(QWidget* parent = nullptr);

    QColor GetColor() const { return m_color; }
    void SetColor(const QColor& color);
    QColor GetBorderColor() const { return m_border; }
    void SetBorderColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QColor m_border;
};
