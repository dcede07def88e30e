#pragma once

#include "controls/Tagged.h"

#include <QPixmap>
#include <QWidget>

// A picture scaled into its rectangle with its proportions kept and centred (the delay markers,
// the background pictures). Without a picture it is transparent.
class Picture : public QWidget, public Tagged {
    Q_OBJECT

public:
    explicit Picture(QWidget* parent = nullptr);

    const QPixmap& GetPixmap() const { return m_pixmap; }
    void SetPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
};
