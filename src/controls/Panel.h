#pragma once

#include "controls/Tagged.h"

#include <QColor>
#include <QFrame>
#include <QString>

// A plain rectangle that holds controls, optionally filled with a colour and showing a centred
// caption (status fields, the black delay-line areas).
class Panel : public QFrame, public Tagged {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr);

    QString GetCaption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // An invalid colour leaves the panel transparent.
    void SetColor(const QColor& color);
    void SetFontColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QColor m_color;
    QColor m_fontColor;
};
