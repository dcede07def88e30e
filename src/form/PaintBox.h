#pragma once

#include "controls/Tagged.h"

#include <functional>

#include <QWidget>

class QPainter;

// A transparent area that its owner draws on (the routing lines between the signal-flow rows).
// The paint handler runs inside every paint of the box with a painter on it; code that changed
// what is drawn calls update() (a repaint erases the old drawing).
class PaintBox : public QWidget, public Tagged {
    Q_OBJECT

public:
    using PaintHandler = std::function<void(PaintBox& sender, QPainter& painter)>;

    explicit PaintBox(QWidget* parent = nullptr);

    void SetOnPaint(PaintHandler handler);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintHandler m_onPaint;
};
