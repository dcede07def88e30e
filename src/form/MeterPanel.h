#pragma once

#include <array>

#include <QRect>
#include <QString>

class Panel;
class QWidget;

// A black meter panel of the dynamics pages: a head label, an optional one-segment lamp, the level
// meter and nine scale labels beside it.
struct MeterPanelSpec {
    QString panel;    // plLevel...
    QRect place;      // in the curve box
    QString head;     // head label name
    QString headText; // its caption
    QString lamp;     // pbLimit..., empty for none
    int lampTop = 0;
    QString meter; // pbLevel...
    int meterTop = 0;
    int meterHeight = 0;
    std::array<QString, 9> scaleNames; // top label first
    std::array<QString, 9> scaleCaptions;
    std::array<int, 9> scaleTops{};
};

Panel* BuildMeterPanel(QWidget& parent, const MeterPanelSpec& spec);
