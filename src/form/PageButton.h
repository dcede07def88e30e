#pragma once

#include "controls/BitmapButton.h"

#include <QRect>

// A page button of the function bar. The page buttons are 74 pixels wide but stand 50 to 62
// pixels apart, so neighbours overlap; each shows and takes clicks only on its face, the part of
// its rectangle between the midpoints to its neighbours. Everything else is the bitmap button's.
class PageButton : public BitmapButton {
    Q_OBJECT

public:
    explicit PageButton(QWidget* parent = nullptr);

    // The face in the button's own coordinates; it also becomes the button's mask.
    QRect GetFaceRect() const { return m_face; }
    void SetFaceRect(const QRect& face);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect m_face;
};
