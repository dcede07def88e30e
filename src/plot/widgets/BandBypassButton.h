#pragma once

#include "controls/PushButton.h"

#include <QColor>

// The bypass button of a band table row: a push button whose face colour shows the band's bypass
// state instead of the control theme. Until a face colour is given it looks like any push button.
class BandBypassButton : public PushButton {
    Q_OBJECT

public:
    explicit BandBypassButton(QWidget* parent = nullptr);

    QColor GetFaceColor() const { return m_face; }
    void SetFaceColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_face;
};
